// The store's lockers (储物柜管理表), each known by its 柜子编号. A change reads its locker locked and
// checks the state in its own transaction, so a stale grid, a second desk or a replay cannot rent a
// used or damaged locker.
#include "server/modules/modules.h"

#include "core/field_rules.h"
#include "core/number_text.h"

#include <algorithm>

namespace {
const QString kCount = QStringLiteral("柜子数量"); // a request field, never a column

// These texts are both written to the state column and compared with what is read back, so
// rewording one would leave rows already stored matching none of the rules below.
const QString kFree = QStringLiteral("空闲");
const QString kUsed = QStringLiteral("已使用");
const QString kDamaged = QStringLiteral("损坏");

const QString kNoSuchLocker = QStringLiteral("请选创建柜子");
const QString kInUse = QStringLiteral("错误！已被使用！");
const QString kMarkedDamaged = QStringLiteral("错误！已标记为损坏，如维修完成请点击收回！");
const QString kBadCount = QStringLiteral("请输入柜子数量！");
// create_lockers inserts one row per locker within a single request, and this bounds that loop:
// 1000 is accepted, 1001 is refused.
constexpr int kMaxLockers = 1000;

const TableDefinition& lockers() { return shop_table(table_names::lockers); }

// The row condition shared by reads, updates and deletes of a single locker. The number alone is
// not enough, since each store counts its lockers from 1.
QList<FieldValue> locker_of(const CommandContext& context) {
    return QList<FieldValue>{{locker_columns::number, context.field(locker_columns::number)}}
           + store_of(context);
}

// The store's lockers with the given fields (柜子编号 first), in the order of their numbers.
CommandResult lockers_in_order(CommandContext& context, const QStringList& fields) {
    const auto rows = context.storage.select_rows(lockers(), fields, store_of(context));
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    QList<QStringList> sorted = rows->rows();
    // The numbers are stored as text, so they are compared as integers: "10" comes after "2",
    // where a text sort would put it before. Text that is no number counts as 0 and comes first,
    // and equal keys keep the order they were read in. The comparison reads column 0, hence the
    // rule that 柜子编号 leads the fields.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QStringList& a, const QStringList& b) { return a[0].toLongLong() < b[0].toLongLong(); });
    return CommandResult::rows(RecordSet(rows->fields(), sorted));
}

CommandResult locker_states(CommandContext& context) {
    return lockers_in_order(context, {locker_columns::number, locker_columns::state});
}

CommandResult long_term_lockers(CommandContext& context) {
    return lockers_in_order(context,
                            {locker_columns::number, locker_columns::rent_date, locker_columns::renter,
                             locker_columns::term, locker_columns::rent, locker_columns::state});
}

// The refusal of a change for the locker's state as the server holds it; empty when it may go on.
using StateRule = QString (*)(const QString& state);
QString free_only(const QString& state) {
    if (state == kUsed)
        return kInUse;
    // Any text other than used or damaged, an empty one included, counts as free.
    return state == kDamaged ? kMarkedDamaged : QString();
}
// A damaged locker passes, so marking it damaged again is accepted.
QString not_in_use(const QString& state) { return state == kUsed ? kInUse : QString(); }
QString any_state(const QString&) { return {}; }

// Reads the locker locked, checks its state, then sets the fields.
CommandResult change_locker(CommandContext& context, StateRule rule, const QList<FieldValue>& set) {
    // The row lock keeps the state from changing between the rule's check and the update below; a
    // plain read would let two desks both see 空闲 and both rent the locker.
    const auto locker =
        context.storage.select_rows_for_update(lockers(), {locker_columns::state}, locker_of(context));
    if (!locker)
        return CommandResult::refused(kReadFailedMessage);
    if (locker->record_count() == 0)
        return CommandResult::refused(kNoSuchLocker);
    const QString refusal = rule(locker->field_of(0, locker_columns::state));
    if (!refusal.isEmpty())
        return CommandResult::refused(refusal);
    // Zero rows changed is refused just like a failed write, so success means that the locker's
    // row was really updated.
    return context.storage.update_rows(lockers(), set, locker_of(context)) > 0
        ? CommandResult{}
        : CommandResult::refused(kWriteFailedMessage);
}

// Only the date and the state are set. The renter, term and rent keep what they hold, which is why
// take_back_locker has to blank them.
CommandResult rent_locker(CommandContext& context) {
    return change_locker(context, free_only,
                         {{locker_columns::rent_date, context.field(locker_columns::rent_date)},
                          {locker_columns::state, kUsed}});
}

// A long-term rental: a renter, a term of whole days (at least 1) and a rent of 0 or more.
CommandResult rent_long_term_locker(CommandContext& context) {
    // The request's fields are checked before change_locker runs, so an incomplete form is refused
    // without reading or locking the locker.
    const QString term = context.field(locker_columns::term), rent = context.field(locker_columns::rent);
    if (context.field(locker_columns::renter).isEmpty())
        return CommandResult::refused(QStringLiteral("请填写姓名/手机号/或会员卡号等记录信息！"));
    // Two rules are tried in turn so that the desk gets the fitting message: text failing
    // kCountRule is asked for a term, and text that passes it but fails kWholeDaysRule is told the
    // minimum is one day.
    if (!ruled_number(term, kCountRule))
        return CommandResult::refused(QStringLiteral("请填写办理期限，例如20天！"));
    if (!ruled_number(term, kWholeDaysRule))
        return CommandResult::refused(QStringLiteral("办理期限最小1天！"));
    // The text is tested first because text that is no number would convert to 0 and pass as a
    // free rental. "0" is accepted, "-5" is refused.
    if (!is_number_text(rent) || text_to_number(rent) < 0)
        return CommandResult::refused(QStringLiteral("金额填写错误！"));
    return change_locker(context, free_only,
                         {{locker_columns::rent_date, context.field(locker_columns::rent_date)},
                          {locker_columns::state, kUsed},
                          {locker_columns::renter, context.field(locker_columns::renter)},
                          {locker_columns::term, term},
                          {locker_columns::rent, rent}});
}

// A used locker must be taken back before it can be marked damaged.
CommandResult damage_locker(CommandContext& context) {
    return change_locker(context, not_in_use, {{locker_columns::state, kDamaged}});
}

// Applies in any state, so it ends a rental and also returns a repaired locker to use. Blanking
// the rental fields keeps the last renter's details off the next short rental.
CommandResult take_back_locker(CommandContext& context) {
    return change_locker(context, any_state,
                         {{locker_columns::rent_date, {}},
                          {locker_columns::renter, {}},
                          {locker_columns::term, {}},
                          {locker_columns::rent, {}},
                          {locker_columns::state, kFree}});
}

// The store's lockers replaced by 1 … n, all free; other stores keep theirs.
CommandResult create_lockers(CommandContext& context) {
    bool whole = false;
    // toInt gives 0 for empty, fractional or overflowing text, and 0 is a valid count that removes
    // all of the store's lockers. Only the flag tells the two apart: "0" goes on, "3.5" is refused
    // before anything is deleted.
    const int count = context.field(kCount).toInt(&whole);
    if (!whole || count < 0 || count > kMaxLockers)
        return CommandResult::refused(kBadCount);
    // Deleting no rows is fine here, as for a store that has no lockers yet; only a negative
    // result is a failure.
    if (context.storage.delete_rows(lockers(), store_of(context)) < 0)
        return CommandResult::refused(kWriteFailedMessage);
    for (int number = 1; number <= count; ++number)
        if (!insert_store_row(
                context, lockers(),
                {{locker_columns::number, QString::number(number)}, {locker_columns::state, kFree}}))
            return CommandResult::refused(kWriteFailedMessage);
    return {};
}

// Follows the same locked read and checks as change_locker, but ends in a delete. Free and damaged
// lockers may go, a used one may not.
CommandResult delete_locker(CommandContext& context) {
    const auto locker =
        context.storage.select_rows_for_update(lockers(), {locker_columns::state}, locker_of(context));
    if (!locker)
        return CommandResult::refused(kReadFailedMessage);
    if (locker->record_count() == 0)
        return CommandResult::refused(kNoSuchLocker);
    if (locker->field_of(0, locker_columns::state) == kUsed)
        return CommandResult::refused(kInUse);
    return context.storage.delete_rows(lockers(), locker_of(context)) > 0 ? CommandResult{}
                                                                          : CommandResult::refused(kWriteFailedMessage);
}
} // namespace

// Several commands share a handler because short and long rentals live in the same rows: damaging
// or taking back works alike for both, and the counts and the grid are both drawn from the same
// number and state pairs.
void register_locker_commands(HandlerTable& table) {
    table.insert(command::locker_counts, locker_states);
    table.insert(command::locker_grid, locker_states);
    table.insert(command::long_term_lockers, long_term_lockers);
    table.insert(command::rent_locker, rent_locker);
    table.insert(command::rent_long_term_locker, rent_long_term_locker);
    table.insert(command::damage_locker, damage_locker);
    table.insert(command::damage_long_term_locker, damage_locker);
    table.insert(command::take_back_locker, take_back_locker);
    table.insert(command::take_back_long_term_locker, take_back_locker);
    table.insert(command::create_lockers, create_lockers);
    table.insert(command::delete_locker, delete_locker);
}
