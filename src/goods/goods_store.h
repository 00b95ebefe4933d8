#pragma once
// The store's goods (商品管理表): the record, its categories, the list, entry and change, and the batch
// outbound. Each write is one operation with its log line; the local goods table follows it.
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QString>
#include <QStringList>

inline const QString kGoodsWithBarCode = QStringLiteral("有条码商品");
inline const QString kGoodsWithoutBarCode = QStringLiteral("无条码商品");

struct GoodsRecord {
    QString kind;     // 分类: kGoodsWithBarCode or kGoodsWithoutBarCode
    QString category; // 类目, empty for goods with a bar code
    QString bar_code; // 条码, empty for goods without one
    QString place;
    QString name;
    QString price;
    QString stock;
    QString remark;
    QString shelf_life;

    // The nine values in the table's order.
    QStringList values() const;
    static GoodsRecord from_values(const QStringList& values);
    // The hidden one of category and bar code emptied, as the kind says.
    GoodsRecord as_kind() const;
    bool operator==(const GoodsRecord&) const = default;
};

struct OutboundLine {
    QString name;
    QString stock_before; // the listed stock
    QString quantity;
};

namespace goods {

// The store's distinct categories in first-entry order (goods_categories); online only.
Result<QStringList> categories(StoreSession& session);
// The store's goods in entry order (goods_list); online only.
Result<QList<GoodsRecord>> list(StoreSession& session);

// A new goods: refused with "商品名称重复！请修改！" or, for goods with a bar code, "商品条码重复！请修改！";
// the record and its log line, then the local row. Online only.
Result<void> enter_record(StoreSession& session, const GoodsRecord& record);

// The goods of `old_name` takes the record while its stock is still `old_stock`; the manager's post
// (manager_post) must have been checked just before. Log line, then every local row of the old name.
// Online only.
Result<void> change_record(StoreSession& session, const QString& old_name, const QString& old_stock,
                           const GoodsRecord& record);

// Why the quantity cannot be taken out of the listed stock (not a whole number ≥ 1, or above it);
// empty when it can.
QString outbound_refusal(const OutboundLine& line);
// Every line's stock lowered (goods_outbound) and the log line "商品批量出库", as one operation after the
// manager check (manager_check); the local stock follows. Online only.
Result<void> take_out(StoreSession& session, const QList<OutboundLine>& lines);

// Lowers the stock of the store's local goods rows of that name by the quantity (never written absolute).
void lower_local_stock(const StoreSession& session, const QString& name, const QString& quantity);

} // namespace goods
