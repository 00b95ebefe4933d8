#pragma once
// The operator's side of the offline replay: runs it and tells how it went. When the server refused an
// operation, it offers to set that operation aside under the manager password, so the rest is replayed.
#include <QDialog>

class QPushButton;
struct StoreSession;

// Replays the queue and shows the report; after each refusal the question below, then the manager
// password window; once both accept, the operation is set aside and the replay goes on with the rest.
// A privileged operation asks for the manager password once and is sent again.
void run_data_sync(StoreSession& session, QWidget* parent = nullptr);

// Whether to set the refused operation aside: accepted by its set-aside button, rejected otherwise.
class SetAsideQuestion : public QDialog {
    Q_OBJECT
public:
    explicit SetAsideQuestion(const QString& operation, QWidget* parent = nullptr);

    QPushButton* set_aside_button() const { return set_aside_button_; }

private:
    QPushButton* set_aside_button_;
};
