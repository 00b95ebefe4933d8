#pragma once
// Staff accounts of a store, as the registration command and `qelmar-server add-staff` make them.
#include <QString>

class Storage;

enum class StaffAdded { added, exists, failed };
// A staff row with the password hashed; an account name the store already has is not added again.
StaffAdded add_staff_row(Storage& storage, const QString& account, const QString& store, const QString& user,
                         const QString& password, const QString& name, const QString& post);
