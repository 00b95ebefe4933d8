#pragma once
// Deleting a service item from the item settings window, under the manager password, and the
// refund guard of the network ticket window.
#include <QString>

class QTreeWidget;
struct StoreSession;

// The delete buttons of the item settings window: the selected row of `list` names the item (first
// column). Passes the manager-password gate (which refuses offline), deletes the item of this store on
// the server, logs it and removes the row.
void delete_selected_item(StoreSession& session, QTreeWidget& list);

// The refund button of the network ticket window, given the selected ticket's verification column:
// false, after telling the operator, for a ticket already verified.
bool ticket_refund_allowed(const QString& verification_text);
