#pragma once
// The test store of the message tests: the real server with its clock in the sending hours (under
// faketime), the recording HTTP server as its message gateway, the front desk logged in as the store's
// manager, and a way to read what the outbox and the gateway got.
#include "core/http_client.h"
#include "protocol/table_definitions.h"

#include "support/python_server.h"
#include "support/test_server.h"

#include <QThread>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>

inline const QString kInHours = QStringLiteral("2026-03-02 10:00:00");

struct SmsTestStore {
    // Starts everything; the store's count starts at `quota`.
    bool open(const QString& quota, const QString& clock = kInHours) {
        if (!gateway.start(QStringLiteral("recording_http_server.py")))
            return false;
        qputenv("QELMAR_SERVER_SMS_GATEWAY_URL", gateway.url(QStringLiteral("/sms")).toUtf8());
        qputenv("QELMAR_SERVER_SMS_DELIVERY_INTERVAL_MS", "100");
        server.set_clock(clock);
        const bool opened = open_test_store(server) && server.add_sms_quota("acct1", "总店", quota);
        qunsetenv("QELMAR_SERVER_SMS_GATEWAY_URL");
        qunsetenv("QELMAR_SERVER_SMS_DELIVERY_INTERVAL_MS");
        return opened;
    }

    // Members of the store: card number and mobile number.
    bool add_members(const QList<QStringList>& members, const QStringList& fields = {"卡号", "客户手机号"}) {
        QList<QStringList> rows;
        for (const QStringList& member : members)
            rows << member + QStringList{"acct1", "总店"};
        return server.insert_rows(table_names::members, fields + QStringList{"授权账号", "授权门店"}, rows);
    }

    QList<QStringList> outbox() const { return server.rows("短信发件箱", {"手机号", "内容", "条数"}); }
    QString quota() const { return server.rows("门店短信", {"短信条数"}).value(0).value(0); }
    QList<QStringList> server_log() const { return server.rows("操作日志表", {"行为", "金额", "操作员", "类型"}); }

    // The forms the gateway received: mobile and text of each.
    QList<QStringList> gateway_messages() const {
        QList<QStringList> messages;
        for (const QByteArray& line : http_get(gateway.url(QStringLiteral("/bodies"))).split('\n')) {
            if (line.isEmpty())
                continue;
            const QUrlQuery form(QString::fromUtf8(line).replace(u'+', QStringLiteral("%20")));
            messages << QStringList{form.queryItemValue("mobile", QUrl::FullyDecoded),
                                    form.queryItemValue("text", QUrl::FullyDecoded)};
        }
        return messages;
    }
    // Waits until the condition holds, at most twenty seconds.
    static bool eventually(const std::function<bool()>& condition) {
        for (int i = 0; i < 200 && !condition(); ++i)
            QThread::msleep(100);
        return condition();
    }

    TestServer server;
    PythonServer gateway;
};
