#pragma once
// The offline check of an operator: the local staff table keeps password hashes, and only a row of
// this store counts.
#include <QString>
#include <optional>

struct LocalStaffMember {
    QString name; // 姓名
    QString post; // 职务
};

// The first staff row of this store whose `field` holds `value` and whose stored hash matches the
// password; nullopt when there is none (a table that cannot be opened is shown).
std::optional<LocalStaffMember> find_local_staff(const QString& field, const QString& value, const QString& password);
