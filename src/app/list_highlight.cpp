/*
 * Colours single cells of a list and can give the list its earlier look back. The first colouring
 * saves the list's palette in a property of the widget and switches the default text to black.
 * That property is also the mark of a coloured list: while it is set the palette is not saved
 * again, and without it reset_list_cell_colours does nothing.
 */
#include "app/list_highlight.h"

#include <QPalette>
#include <QTreeWidget>

namespace {
// The list's palette from before its first colouring; unset while the list has its own colours.
const char* const kOwnPalette = "qelmar_own_palette";

// After the first colouring list.palette() is the changed one, so the list's own colours have to
// come from the saved copy.
QPalette own_palette(const QTreeWidget& list) {
    const QVariant saved = list.property(kOwnPalette);
    return saved.isValid() ? saved.value<QPalette>() : list.palette();
}

// The rows are painted on the viewport, so that is the widget to update.
void repaint(QTreeWidget& list) { list.viewport()->update(); }
} // namespace

void set_list_cell_colour(QTreeWidget& list, int row, int column, const QColor& text, const QColor& background,
                          bool use_background) {
    const QPalette own = own_palette(list);
    if (!list.property(kOwnPalette).isValid()) {
        list.setProperty(kOwnPalette, QVariant::fromValue(own));
        QPalette coloured = own;
        coloured.setColor(QPalette::Text, Qt::black);
        list.setPalette(coloured);
    }
    QTreeWidgetItem* item = list.topLevelItem(row);
    // A row or column outside the list colours no cell, though the palette has been saved and
    // switched by then.
    if (item && column >= 0 && column < list.columnCount()) {
        const QColor back = use_background ? background : own.color(QPalette::Base);
        // Asking for the list's own two colours clears the cell's entries instead of storing them;
        // an invalid QVariant leaves the cell to the list's current palette.
        const bool own_colours = text == own.color(QPalette::Text) && back == own.color(QPalette::Base);
        item->setData(column, Qt::ForegroundRole, own_colours ? QVariant() : QVariant(text));
        item->setData(column, Qt::BackgroundRole, own_colours ? QVariant() : QVariant(back));
    }
    repaint(list);
}

void reset_list_cell_colours(QTreeWidget& list) {
    const QVariant saved = list.property(kOwnPalette);
    if (!saved.isValid())
        return;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list.topLevelItem(row);
        for (int column = 0; column < list.columnCount(); ++column)
            if (item->data(column, Qt::ForegroundRole).isValid() || item->data(column, Qt::BackgroundRole).isValid()) {
                item->setData(column, Qt::ForegroundRole, QVariant());
                item->setData(column, Qt::BackgroundRole, QVariant());
            }
    }
    list.setPalette(saved.value<QPalette>());
    // An invalid value removes the property, so the next colouring saves the palette afresh.
    list.setProperty(kOwnPalette, QVariant());
    repaint(list);
}

void highlight_list_row(QTreeWidget& list, int row, int columns) {
    // A count above the list's columns does no harm to the cells: the range check in
    // set_list_cell_colour passes over the surplus.
    for (int column = 0; column < columns; ++column)
        set_list_cell_colour(list, row, column, kHighlightText, kHighlightBackground);
}
