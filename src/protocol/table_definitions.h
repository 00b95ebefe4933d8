#pragma once
// The shop's tables: the same names and text fields, in the same order, in the local table files and
// on the store server.
#include "protocol/table_columns.h"

#include <QString>
#include <QStringList>
#include <QList>

// A field and its value: one equality condition, or one value to set.
struct FieldValue {
    QString field;
    QString value;
};

struct TableDefinition {
    QString name;
    QStringList fields;
};

// The tables in the order start-up creates their local files.
const QList<TableDefinition>& shop_tables();
// nullptr when no table of that name exists.
const TableDefinition* find_table(const QString& name);
// "快捷键设置F1" … "快捷键设置F8": the hot-key fields of 快捷键表 (and of 项目设置表), F1 first.
const QStringList& hot_key_setting_fields();

namespace table_names {
inline const QString boss = QStringLiteral("boss");
inline const QString staff = QStringLiteral("员工表");
inline const QString item_settings = QStringLiteral("项目设置表");
inline const QString members = QStringLiteral("会员资料表");
inline const QString accounts = QStringLiteral("账目数据");
inline const QString member_consumption = QStringLiteral("会员消费明细表");
inline const QString goods = QStringLiteral("商品管理表");
inline const QString merchants = QStringLiteral("商家信息表");
inline const QString operation_log = QStringLiteral("操作日志表");
inline const QString lockers = QStringLiteral("储物柜管理表");
inline const QString online_purchases = QStringLiteral("在线购买表");
inline const QString sms_reminders = QStringLiteral("短信提醒表");
inline const QString hot_keys = QStringLiteral("快捷键表");
inline const QString system_settings = QStringLiteral("系统设置表");
inline const QString notebook = QStringLiteral("记事本表");
inline const QString alipay_wechat = QStringLiteral("支付宝微信明细表");
inline const QString group_buy = QStringLiteral("团购明细表");
inline const QString online_funds = QStringLiteral("网络资金表");
inline const QString withdrawals = QStringLiteral("提现记录表");
inline const QString renewals = QStringLiteral("续费记录表");
} // namespace table_names

// A member as the member export lists it (member_export_page and the local rows), in the file's column
// order: 卡号 … 办理员, 冻结理由, 维护详情, 会员照片. 卡密码 only says whether one is set: kCardPasswordSet or empty.
const QStringList& member_export_fields();
inline const QString kCardPasswordSet = QStringLiteral("已设置");
