#include "protocol/table_definitions.h"

namespace {
QList<TableDefinition> make_tables() {
    using namespace table_names;
    const QString a = kAccountField, s = kStoreField;
    namespace b = boss_columns;
    namespace st = staff_columns;
    namespace i = item_columns;
    namespace m = member_columns;
    namespace d = account_columns;
    namespace c = consumption_columns;
    namespace g = goods_columns;
    namespace mc = merchant_columns;
    namespace l = log_columns;
    namespace lk = locker_columns;
    namespace o = online_purchase_columns;
    namespace r = reminder_columns;
    namespace se = settings_fields;
    namespace n = note_columns;
    namespace p = payment_detail_columns;
    namespace gb = group_buy_columns;
    namespace f = online_funds_columns;
    namespace w = withdrawal_columns;
    namespace re = renewal_columns;
    return {
        {boss, {b::user_name, b::password, b::mobile, b::code, b::store_name}},
        {staff, {st::user_name, st::password, st::name, st::post, a, s}},
        {item_settings,
         QStringList{i::item_name, i::item_price, i::item_discount, i::voucher_name, i::voucher_amount,
                     i::type_name, i::type_price, i::type_in_store_discount, i::type_term,
                     i::type_promotion_discount, i::type_items, i::ticket_name, i::ticket_amount, i::ticket_items}
             + hot_key_setting_fields()
             + QStringList{i::dianping_account, i::dianping_password, i::meituan_account, i::meituan_password,
                           i::nuomi_account, i::nuomi_password, a, s, i::card_kind}},
        {members, {m::card_number, m::name, m::mobile, m::birthday, m::receptionist, m::remark, m::card_password,
                   m::card_name, m::card_kind, m::card_price, m::issue_date, m::expiry_date, m::in_store_discount,
                   m::items, m::balance, m::state, m::points, m::issuer, a, s, m::freeze_reason, m::follow_up,
                   m::photo}},
        {accounts, {d::date, d::cash_count, d::cash_sum, d::pos_count, d::pos_sum, d::group_buy_count,
                    d::group_buy_sum, d::voucher_count, d::voucher_sum, d::trial_cards, d::new_members,
                    d::goods_sales, d::float_cash, a, s, d::member_sale_count, d::member_sale_sum,
                    d::walk_in_count, d::walk_in_sum, d::alipay_count, d::alipay_sum, d::wechat_count,
                    d::wechat_sum}},
        {member_consumption, {c::card_number, c::time, c::item, c::amount, c::items_left, c::balance,
                              c::points_added, c::operator_name, a, s}},
        {goods, {g::kind, g::category, g::bar_code, g::location, g::name, g::price, g::stock, g::remark,
                 g::shelf_life, a, s}},
        {merchants, {mc::date, mc::merchant, mc::ticket, mc::amount, mc::method, a, s}},
        {operation_log, {l::time, l::action, l::amount, l::operator_name, l::kind, a, s, l::commission}},
        {lockers, {lk::number, lk::rent_date, lk::state, lk::renter, lk::term, lk::rent, a, s}},
        {online_purchases, {o::item, o::price, o::date, o::buyer_info, o::verified, a, s, o::card_number}},
        {sms_reminders, {r::welcome, r::birthday, r::expiry, a, s}},
        {hot_keys, hot_key_setting_fields() + QStringList{a, s}},
        {system_settings, {se::stub, se::icon_size, se::logo, se::qr, se::paper_width, se::export_right, se::spare,
                           a, s}},
        {notebook, {n::date, n::author, n::content, a, s}},
        {alipay_wechat, {p::time, p::amount, p::kind, a, s}},
        {group_buy, {gb::time, gb::code, gb::amount, gb::platform, a, s}},
        {online_funds, {f::available, f::withdrawn, f::sold, a, s}},
        {withdrawals, {w::date, w::amount, w::paid_out, w::alipay_account, w::alipay_name, w::password_owner,
                       w::state, a, s}},
        {renewals, {re::date, re::amount, re::card_number, re::receptionist, a, s}},
    };
}
} // namespace

const QStringList& hot_key_setting_fields() {
    static const QStringList fields = [] {
        QStringList names;
        for (int key = 1; key <= 8; ++key)
            names << QStringLiteral("快捷键设置F%1").arg(key);
        return names;
    }();
    return fields;
}

const QList<TableDefinition>& shop_tables() {
    static const QList<TableDefinition> tables = make_tables();
    return tables;
}

const TableDefinition* find_table(const QString& name) {
    for (const TableDefinition& table : shop_tables())
        if (table.name == name)
            return &table;
    return nullptr;
}

const QStringList& member_export_fields() {
    static const QStringList fields = [] {
        const QStringList& all = find_table(table_names::members)->fields;
        return all.mid(0, all.indexOf(kAccountField)) + all.mid(all.indexOf(member_columns::freeze_reason));
    }();
    return fields;
}

const std::array<account_columns::MethodFields, 5>& account_columns::payment_method_fields() {
    static const std::array<MethodFields, 5> fields{{{cash_count, cash_sum},
                                                     {pos_count, pos_sum},
                                                     {alipay_count, alipay_sum},
                                                     {wechat_count, wechat_sum},
                                                     {group_buy_count, group_buy_sum}}};
    return fields;
}
