#pragma once
// The one sort of every report list: re-orders the rows of a list in report view (a QTreeWidget) by the
// texts of one column. Whole rows move, with their colours and data.
#include <QString>

class QAbstractItemView;

namespace sort_type {
inline constexpr int integer = 3; // compared as a decimal number
inline constexpr int decimal = 6;
inline constexpr int date_time = 8;
inline constexpr int text = 10;
} // namespace sort_type

inline const QString kSortDone = QStringLiteral("排序完成");
inline const QString kNotReportList = QStringLiteral("该超级列表框不是报表类型");
inline const QString kWrongColumn = QStringLiteral("错误的列索引");
inline const QString kWrongSortType = QStringLiteral("排序类型不对");

// Text keys compare as GBK bytes, without case_sensitive after upper-casing ASCII letters; decimals
// rounded to 7 places; date-times as text_to_date_time reads them. Among equal keys the row that stood
// lower comes first, in both directions. kSortDone, or why the list was left as it was.
QString report_list_sort(QAbstractItemView& list, int column, bool ascending = true, bool case_sensitive = false,
                         int type = sort_type::text);
