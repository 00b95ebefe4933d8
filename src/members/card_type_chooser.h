#pragma once
// The card type chooser: the first step of issuing a card. One panel per card type of the store, three
// to a row, each with the type's name, price and description and a choose button that carries the
// type's selection tag. The window is as large as its panels, within the screen.
#include "data/store_session.h"
#include "members/card_type_text.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QScrollArea;
class QTabWidget;
class QWidget;

class CardTypeChooser : public QDialog {
    Q_OBJECT
public:
    // Fills the panels with the store's card types.
    explicit CardTypeChooser(StoreSession& session, QWidget* parent = nullptr);

    // Takes the type out of the button's tag and opens the new member form with it; the chooser
    // closes as accepted once the card was issued.
    void choose_card_type(QPushButton* button);

    const QList<QPushButton*>& choose_buttons() const { return choose_buttons_; }
    QWidget* panel_host() const { return host_; }
    QScrollArea* panel_scroll() const { return scroll_; }
    QTabWidget* tab_control() const { return tabs_; }

private:
    void build_panels(const QList<CardType>& types);
    void fit_to_panels();
    void add_panel(int index, const QString& name, const QString& price, const QString& description,
                   const QString& tag);

    StoreSession& session_;
    QTabWidget* tabs_;
    QScrollArea* scroll_;
    QWidget* host_;
    QList<QPushButton*> choose_buttons_;
};
