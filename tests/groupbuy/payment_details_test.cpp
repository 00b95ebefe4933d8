// The Alipay/WeChat payments of a day against the real qelmar-server, and offline from the local
// table: the day's lines of the store, the channel of each query, and the counts and sums.
#include "groupbuy/payment_details_window.h"

#include "data/global_objects.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/store_test.h"

#include <QDateEdit>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
const QStringList kFields{"时间", "金额", "类型", "授权账号", "授权门店"};

// Both time forms of the day, the first second of the next day, the day before, another store's and
// another account's line of the day, an amount that is no number.
const QList<QStringList> kLines{
    {"2026年12月31日23时59分59秒", "12.5", "微信支付", "acct1", "总店"},
    {"2026年12月31日 08:00:00", "30", "支付宝支付", "acct1", "总店"},
    {"2027年1月1日0时00分00秒", "100", "微信支付", "acct1", "总店"},
    {"2026年12月30日23时59分59秒", "100", "支付宝支付", "acct1", "总店"},
    {"2026年12月31日10时00分00秒", "100", "微信支付", "acct1", "分店"},
    {"2026年12月31日10时00分00秒", "100", "支付宝支付", "acct2", "总店"},
    {"2026年12月31日11时00分00秒", "abc", "支付宝支付", "acct1", "总店"},
    {"2026年12月31日12时00分00秒", "7.25", "微信支付", "acct1", "总店"},
};

struct Shown {
    QStringList times;
    QStringList totals; // Alipay count and sum, WeChat count and sum
    bool operator==(const Shown&) const = default;
};

Shown shown(const PaymentDetailsWindow& window) {
    Shown result;
    for (int i = 0; i < window.detail_list()->topLevelItemCount(); ++i)
        result.times << window.detail_list()->topLevelItem(i)->text(0);
    for (const QLabel* label : window.total_labels())
        result.totals << label->text();
    return result;
}

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << shown.times.join(u',').toStdString() << " / " << shown.totals.join(u',').toStdString();
}

class PaymentDetailsTest : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        ASSERT_TRUE(server.insert_rows(table_names::alipay_wechat, kFields, kLines));
        for (const QStringList& line : kLines)
            ASSERT_TRUE(seed_local_row(table_names::alipay_wechat, kFields, line));
    }

    MessageRecorder recorder;
};
} // namespace

TEST_F(PaymentDetailsTest, EachQueryListsItsChannelOfTheDayAndTotalsTheRowsShown) {
    const QString late = "2026年12月31日23时59分59秒", early = "2026年12月31日 08:00:00",
                  abc = "2026年12月31日11时00分00秒", noon = "2026年12月31日12时00分00秒";
    const Shown both{{late, early, abc, noon}, {"2", "30", "2", "19.75"}};
    const Shown wechat{{late, noon}, {"0", "0", "2", "19.75"}};
    const Shown alipay{{early, abc}, {"2", "30", "0", "0"}};
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        session().offline = offline;
        PaymentDetailsWindow window(session());
        window.day_picker()->setDate(QDate(2026, 12, 31));
        window.refresh_all_payment_details();
        EXPECT_EQ(shown(window), both);
        for (const QLabel* busy : window.busy_labels())
            EXPECT_TRUE(busy->isHidden());
        window.query_wechat_details();
        EXPECT_EQ(shown(window), wechat);
        window.query_alipay_details();
        EXPECT_EQ(shown(window), alipay);
        window.query_all_payment_details();
        EXPECT_EQ(shown(window), both);
        EXPECT_EQ(window.detail_list()->topLevelItem(0)->text(1), "12.5");
        EXPECT_EQ(window.detail_list()->topLevelItem(0)->text(2), "微信支付");

        // A day without payments: an empty list and four zeros.
        window.day_picker()->setDate(QDate(2026, 12, 29));
        window.query_all_payment_details();
        EXPECT_EQ(shown(window), (Shown{{}, {"0", "0", "0", "0"}}));
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    }
}

TEST_F(PaymentDetailsTest, WithoutTheServerTheListStaysEmptyAndTheLabelsKeepTheirTexts) {
    PaymentDetailsWindow window(session());
    window.day_picker()->setDate(QDate(2026, 12, 31));
    window.refresh_all_payment_details();
    server.stop();
    window.query_wechat_details();
    EXPECT_EQ(shown(window), (Shown{{}, {"2", "30", "2", "19.75"}}));
    EXPECT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(window.busy_labels()[0]->isHidden());
}
