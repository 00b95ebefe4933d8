#include "lockers/locker_store.h"

#include "core/date_text.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "sales/booking_store.h"

#include <algorithm>

namespace {
const QStringList kListFields{locker_columns::number, locker_columns::rent_date, locker_columns::renter,
                              locker_columns::term,   locker_columns::rent,      locker_columns::state};
const QString kLockerLogType = QStringLiteral("办理租赁柜");
const QString kSettingsLogType = QStringLiteral("系统设置");

const QString kInUse = QStringLiteral("错误！已被使用！");
const QString kMarkedDamaged = QStringLiteral("错误！已标记为损坏，如维修完成请点击收回！");

Locker locker_of(const QStringList& row) { return {row[0], row[1], row[2], row[3], row[4], row[5]}; }

void sort_by_number(QList<Locker>& lockers) {
    std::stable_sort(lockers.begin(), lockers.end(),
                     [](const Locker& a, const Locker& b) { return a.number.toLongLong() < b.number.toLongLong(); });
}

Result<QList<Locker>> local_lockers(const StoreSession& session) {
    const auto rows = read_local_rows(table_names::lockers, kListFields, store_filter(session));
    if (!rows)
        return std::unexpected(rows.error());
    QList<Locker> lockers;
    for (const QStringList& row : *rows)
        lockers << locker_of(row);
    sort_by_number(lockers);
    return lockers;
}

// The reply's lockers; the fields it lacks stay empty.
Result<QList<Locker>> server_lockers(StoreSession& session) {
    const auto reply = query_once(session, command::long_term_lockers);
    if (!reply)
        return std::unexpected(reply.error());
    QList<Locker> lockers;
    for (int row = 0; row < reply->record_count(); ++row) {
        QStringList cells;
        for (const QString& field : kListFields)
            cells << reply->field_of(row, field);
        lockers << locker_of(cells);
    }
    return lockers;
}

struct ChangeSteps {
    int command;
    QString word; // the log's action word
    QList<FieldValue> local_set;
};

ChangeSteps steps_of(LockerChange change) {
    const QList<FieldValue> damaged{{locker_columns::state, kLockerDamaged}};
    const QList<FieldValue> emptied{{locker_columns::rent_date, {}},
                                    {locker_columns::renter, {}},
                                    {locker_columns::term, {}},
                                    {locker_columns::rent, {}},
                                    {locker_columns::state, kLockerFree}};
    switch (change) {
    case LockerChange::rent_short:
        return {command::rent_locker,
                QStringLiteral("办理短租柜"),
                {{locker_columns::rent_date, date_text(QDate::currentDate())},
                 {locker_columns::state, kLockerUsed}}};
    case LockerChange::damage_short: return {command::damage_locker, QStringLiteral("报损短租柜"), damaged};
    case LockerChange::damage_long: return {command::damage_long_term_locker, QStringLiteral("报损长租柜"), damaged};
    case LockerChange::take_back_short: return {command::take_back_locker, QStringLiteral("收回短租柜"), emptied};
    case LockerChange::take_back_long: break;
    }
    return {command::take_back_long_term_locker, QStringLiteral("收回长租柜"), emptied};
}

// Offline the local row is the truth: it must exist and allow the change.
Result<void> local_change_allowed(const StoreSession& session, LockerChange change, const QString& number) {
    const auto rows = read_local_rows(table_names::lockers, {locker_columns::state},
                                      store_filter(session, {{locker_columns::number, number}}));
    if (!rows)
        return std::unexpected(rows.error());
    if (rows->isEmpty())
        return failure(kNoLockerChosen);
    const QString refusal = lockers::change_refusal(change, rows->first()[0]);
    return refusal.isEmpty() ? Result<void>() : failure(refusal);
}

// Commits the operation, its local mirror run after, and leaves the connection closed.
Result<void> commit_locker_operation(WriteOperation& operation) {
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}
} // namespace

namespace lockers {

Result<QList<Locker>> list(StoreSession& session) {
    if (session.offline)
        return local_lockers(session);
    return server_lockers(session);
}

LockerCounts counts(const QList<Locker>& lockers) {
    LockerCounts counts;
    counts.all = int(lockers.size());
    for (const Locker& locker : lockers) {
        counts.used += locker.state == kLockerUsed;
        counts.free += locker.state == kLockerFree;
        counts.damaged += locker.state == kLockerDamaged;
    }
    return counts;
}

bool rental_ends_soon(const Locker& locker, const QDate& today) {
    if (locker.rent_date.isEmpty() || locker.renter.isEmpty())
        return false;
    const QDate start = date_from_text(locker.rent_date);
    if (!start.isValid())
        return false;
    const QDate end = start.addDays(locker.term.toLongLong());
    return today.daysTo(end) <= 7;
}

QString change_refusal(LockerChange change, const QString& state) {
    switch (change) {
    case LockerChange::rent_short:
        if (state == kLockerDamaged)
            return kMarkedDamaged;
        [[fallthrough]];
    case LockerChange::damage_short:
    case LockerChange::damage_long: return state == kLockerUsed ? kInUse : QString();
    case LockerChange::take_back_short:
    case LockerChange::take_back_long: break;
    }
    return {};
}

Result<void> change(StoreSession& session, LockerChange change, const QString& number) {
    if (number.isEmpty())
        return failure(kNoLockerChosen);
    if (session.offline)
        if (auto allowed = local_change_allowed(session, change, number); !allowed)
            return allowed;
    const ChangeSteps steps = steps_of(change);
    WriteOperation operation(session);
    NamedFields fields{{locker_columns::number, number}};
    if (change == LockerChange::rent_short)
        fields.insert(locker_columns::rent_date, steps.local_set.first().value);
    operation.add(steps.command, fields);
    add_operation_log(operation, steps.word + u':' + number, steps.word + u'-' + number, QStringLiteral("0"),
                      kLockerLogType, LocalLogRow::always);
    const QList<FieldValue> filter = store_filter(session, {{locker_columns::number, number}});
    operation.after_commit([filter, steps] { (void)modify_local_rows(table_names::lockers, filter, steps.local_set); });
    return commit_locker_operation(operation);
}

Result<void> create(StoreSession& session, int count) {
    const QString count_text = QString::number(count);
    WriteOperation operation(session);
    operation.add(command::create_lockers, {{QStringLiteral("柜子数量"), count_text}});
    add_operation_log(operation, QStringLiteral("创建租赁柜:") + count_text + u'个',
                      QStringLiteral("创建租赁柜-") + count_text + u'个', QStringLiteral("0"), kSettingsLogType,
                      LocalLogRow::always);
    QList<QStringList> rows;
    for (int number = 1; number <= count; ++number)
        rows << new_store_row(
            session, table_names::lockers,
            {{locker_columns::number, QString::number(number)}, {locker_columns::state, kLockerFree}});
    const QList<FieldValue> store = store_filter(session);
    operation.after_commit([store, rows] {
        (void)delete_local_rows(table_names::lockers, store);
        (void)append_local_rows(table_names::lockers, rows);
    });
    return commit_locker_operation(operation);
}

Result<void> remove(StoreSession& session, const QString& number) {
    if (number.isEmpty())
        return failure(kNoLockerChosen);
    WriteOperation operation(session);
    operation.add(command::delete_locker, {{locker_columns::number, number}});
    add_operation_log(operation, QStringLiteral("删除租赁柜:") + number, QStringLiteral("删除租赁柜-") + number,
                      QStringLiteral("0"), kSettingsLogType, LocalLogRow::always);
    const QList<FieldValue> filter = store_filter(session, {{locker_columns::number, number}});
    operation.after_commit([filter] { (void)delete_local_rows(table_names::lockers, filter); });
    return commit_locker_operation(operation);
}

Result<void> rent_long_term(StoreSession& session, const LongTermRental& rental) {
    const std::optional<PaymentMethod> method = bookings::payment_method_from_text(rental.method);
    if (!method)
        return failure(QStringLiteral("请选择收银方式！"));
    if (session.offline)
        if (auto allowed = local_change_allowed(session, LockerChange::rent_short, rental.number); !allowed)
            return allowed;
    WriteOperation operation(session);
    const QList<FieldValue> set{{locker_columns::rent_date, rental.rent_date},
                                {locker_columns::state, kLockerUsed},
                                {locker_columns::renter, rental.renter},
                                {locker_columns::term, rental.term},
                                {locker_columns::rent, rental.amount}};
    NamedFields fields{{locker_columns::number, rental.number}};
    for (const FieldValue& value : set)
        fields.insert(value.field, value.value);
    operation.add(command::rent_long_term_locker, fields);
    const QString details = rental.number + QStringLiteral(" 姓名:") + rental.renter + QStringLiteral(" 期限:")
        + rental.term + QStringLiteral("天 金额:") + rental.amount;
    const QString word = QStringLiteral("办理长租柜");
    // Offline the local line keeps the server's colon.
    add_operation_log(operation, word + u':' + details, word + (session.offline ? u':' : u'-') + details,
                      rental.amount, kLockerLogType + u'/' + rental.method, LocalLogRow::always);
    if (auto booked = bookings::add(operation, {*method, rental.amount, QDate::currentDate(), kSaleTakings}); !booked) {
        disconnect_server();
        return booked;
    }
    const QList<FieldValue> filter = store_filter(session, {{locker_columns::number, rental.number}});
    operation.after_commit([filter, set] { (void)modify_local_rows(table_names::lockers, filter, set); });
    return commit_locker_operation(operation);
}

} // namespace lockers
