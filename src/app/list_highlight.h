#pragma once
// Coloured cells of one report list (the search hits of the log, staff and locker lists). The colours
// live in the list's own items and palette, so two lists never share them. While a list has been
// coloured since its last reset, its other cells draw in black on the list's background.
#include <QColor>

class QTreeWidget;

inline const QColor kHighlightText = QColor(255, 255, 255);
inline const QColor kHighlightBackground = QColor(0, 0, 0);

// One colour pair per cell, the latest wins; the list's own text and background colours remove the
// cell's entry. Without use_background the list's own background takes the background's place.
void set_list_cell_colour(QTreeWidget& list, int row, int column, const QColor& text, const QColor& background,
                          bool use_background = true);
// Drops every cell colour and gives the list its own colours back; nothing when it has none.
void reset_list_cell_colours(QTreeWidget& list);
// A search hit: the row's cells 0 … columns − 1 white on black.
void highlight_list_row(QTreeWidget& list, int row, int columns);
