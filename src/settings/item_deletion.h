#pragma once
// Deleting a service item from the item settings window, under the manager password.
class QTreeWidget;
struct StoreSession;

// The delete buttons of the item settings window: the selected row of `list` names the item (first
// column). Passes the manager-password gate (which refuses offline), deletes the item of this store on
// the server, logs it and removes the row.
void delete_selected_item(StoreSession& session, QTreeWidget& list);
