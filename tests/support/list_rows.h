#pragma once
// The texts a list or a drop-down shows, row by row.
#include <QComboBox>
#include <QList>
#include <QStringList>
#include <QTreeWidget>

// The first `columns` cells of every row; all of its columns when `columns` is negative.
inline QList<QStringList> list_rows(const QTreeWidget& list, int columns = -1) {
    const int count = columns < 0 ? list.columnCount() : columns;
    QList<QStringList> rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < count; ++column)
            cells << list.topLevelItem(row)->text(column);
        rows << cells;
    }
    return rows;
}

inline QStringList item_texts(const QComboBox& box) {
    QStringList texts;
    for (int index = 0; index < box.count(); ++index)
        texts << box.itemText(index);
    return texts;
}
