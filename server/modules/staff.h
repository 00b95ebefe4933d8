#pragma once
// Sessions and staff: login, the manager-password checks, staff registration and the exit notice;
// and the staff accounts that `qelmar-server add-staff` makes.
#include <QString>

class Storage;

enum class StaffAdded { added, exists, failed };
// A staff row with the password hashed; an account name the store already has is not added again.
StaffAdded add_staff_row(Storage& storage, const QString& account, const QString& store, const QString& user,
                         const QString& password, const QString& name, const QString& post);
// The same with the password's hash made already.
StaffAdded insert_staff_row(Storage& storage, const QString& account, const QString& store, const QString& user,
                            const QString& password_hash, const QString& name, const QString& post);
