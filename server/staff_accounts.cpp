/*
 * Adds a staff row to a store after looking for the user name there, and reports an existing name
 * without touching its row. The password passes through hash_password before it is stored.
 */
#include "server/staff_accounts.h"

#include "core/password_hash.h"
#include "server/command_table.h"
#include "server/storage.h"

StaffAdded add_staff_row(Storage& storage, const QString& account, const QString& store, const QString& user,
                         const QString& password, const QString& name, const QString& post) {
    const TableDefinition& staff = shop_table(table_names::staff);
    const auto existing = storage.select_rows(staff, {QStringLiteral("用户名")},
                                              {{QStringLiteral("用户名"), user}, {kAccountField, account},
                                               {kStoreField, store}});
    // A failed lookup does not show that the name is free, so nothing is inserted.
    if (!existing)
        return StaffAdded::failed;
    if (existing->record_count() > 0)
        return StaffAdded::exists;
    // insert_row matches values to fields by position, so this order must follow the staff table's
    // definition.
    return storage.insert_row(staff, {user, hash_password(password), name, post, account, store}) ? StaffAdded::added
                                                                                                  : StaffAdded::failed;
}
