#pragma once
// A date box that takes the date as typed ("1990-5-6", "1990/5/6", "19900506" or "1990年5月6日") or as
// picked from the calendar behind its button. It starts empty: a date is only there once one is given.
#include <QLineEdit>
#include <optional>

class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(const QString& date_text = {}, QWidget* parent = nullptr);

    // The date as the tables hold it ("1990年5月6日"); empty for an empty box; nullopt when the typed
    // text is no date.
    std::optional<QString> date_text() const;

private:
    void pick_from_calendar();
    // A date is shown in the tables' form: the given one at once, a typed one once the operator leaves the box.
    void tidy();
};

// True when the box holds a text that is no date (refused at the box, naming it: "label：…").
bool refuse_bad_date(DateField* field, const QString& label);
