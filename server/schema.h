#pragma once
// The server's tables: the shop tables of the front desk (same names and text fields) and the
// server's own (sessions, handled request ids, failed logins, message outbox).
#include <QString>

class Storage;

namespace server_tables {
inline const QString sessions = QStringLiteral("会话");
inline const QString handled_requests = QStringLiteral("门店已处理请求"); // request ids by store
inline const QString failed_logins = QStringLiteral("登录失败");
inline const QString sms_accounts = QStringLiteral("门店短信");   // 短信条数, price and signatures per store
inline const QString sms_outbox = QStringLiteral("短信发件箱");
inline const QString sms_reminded = QStringLiteral("短信已提醒"); // numbers reminded per store, kind and year
inline const QString refund_requests = QStringLiteral("退款申请");  // online purchases to refund, for the platform
inline const QString fetched_orders = QStringLiteral("在线订单");   // the platform's 订单号 stored, once per store
} // namespace server_tables

// The collation of 时间 in the index of 操作日志表 by store and time, for the statements that read by it:
// byte order ("C") on PostgreSQL, as SQLite compares anyway.
QString log_time_collation(const Storage& storage);

// Creates the tables that are missing; false when a statement fails (the reason is storage.last_error()).
bool create_schema(Storage& storage);
