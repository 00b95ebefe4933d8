#include "protocol/table_definitions.h"

namespace {
QList<TableDefinition> make_tables() {
    using namespace table_names;
    const QString a = kAccountField, s = kStoreField;
    return {
        {boss, {"用户名", "密码", "手机号", "验证码", "门店名"}},
        {staff, {"用户名", "密码", "姓名", "职务", a, s}},
        {item_settings,
         QStringList{"项目名称", "项目价格", "项目折扣", "代金券名称", "代金券金额", "卡种名称", "卡种价格",
                     "卡种场内折扣", "卡种使用期限", "卡种活动折扣", "卡种包含项目", "套票名称", "套票金额",
                     "套票包含项目"}
             + hot_key_setting_fields()
             + QStringList{"大众点评账号", "大众点评密码", "美团账号", "美团密码", "百度糯米账号",
                           "百度糯米密码", a, s, "卡类型"}},
        {members, {"卡号", "客户姓名", "客户手机号", "客户生日", "接待客服", "备注", "卡密码", "卡名称",
                   "卡类型", "办卡价格", "办理日期", "到期日期", "场内折扣", "包含项目", "卡片余额", "状态",
                   "积分", "办理员", a, s, "冻结理由", "维护详情", "会员照片"}},
        {accounts, {"日期", "现金笔数", "现金金额", "pos笔数", "pos金额", "团购笔数", "团购金额", "代金券数",
                    "代金券金额", "体验卡数", "新增会员", "商品销售", "底钱", a, s, "会员消费数量",
                    "会员消费金额", "非会员消费数量", "非会员消费金额", "支付宝笔数", "支付宝金额", "微信笔数",
                    "微信金额"}},
        {member_consumption,
         {"卡号", "时间", "消费项目", "消费金额", "剩余项目", "卡片余额", "增加积分", "操作员", a, s}},
        {goods, {"分类", "类目", "条码", "位置", "商品名称", "商品单价", "商品库存", "商品备注", "保质期", a, s}},
        {merchants, {"日期", "商家名称", "票据号", "金额", "收银方式", a, s}},
        {operation_log, {"时间", "行为", "金额", "操作员", "类型", a, s, "提成人员"}},
        {lockers, {"柜子编号", "租赁日期", "柜子状态", "租赁人", "租赁期限", "收取租金", a, s}},
        {online_purchases, {"购买项目", "项目价格", "购买日期", "购买人预留信息", "是否验证", a, s, "卡号"}},
        {sms_reminders, {"会员办理提醒", "会员生日提醒", "会员到期提醒", a, s}},
        {hot_keys, hot_key_setting_fields() + QStringList{a, s}},
        {system_settings, {settings_fields::stub, settings_fields::icon_size, settings_fields::logo,
                           settings_fields::qr, settings_fields::paper_width, "备用4", "备用5", a, s}},
        {notebook, {"日期", "录入者", "内容", a, s}},
        {alipay_wechat, {"时间", "金额", "类型", a, s}},
        {group_buy, {"时间", "团购码", "金额", "类型", a, s}},
        {online_funds, {"可提现金额", "累计提现金额", "卖出次数", a, s}},
        {withdrawals, {"提现日期", "提现金额", "实际到账", "支付宝账号", "支付宝姓名", "管理密码归属", "状态", a, s}},
        {renewals, {"日期", "续费金额", "续费卡号", "接待客服", a, s}},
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
        return all.mid(0, all.indexOf(kAccountField)) + all.mid(all.indexOf(QStringLiteral("冻结理由")));
    }();
    return fields;
}
