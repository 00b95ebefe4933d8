#include "app/local_staff.h"

#include "core/password_hash.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/table_definitions.h"

std::optional<LocalStaffMember> find_local_staff(const QString& field, const QString& value, const QString& password) {
    LocalTable table;
    if (!open_local_table(table, table_names::staff))
        return std::nullopt;
    for (bool more = table.go_to(1); more; more = table.skip())
        if (table.field(field) == value && is_store_record(table)
            && password_matches(password, table.field(QStringLiteral("密码"))))
            return LocalStaffMember{table.field(QStringLiteral("姓名")), table.field(QStringLiteral("职务"))};
    return std::nullopt;
}
