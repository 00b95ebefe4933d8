// How often an operation asks the real qelmar-server, counted by a relay between the desk and the
// server: each operation reads what it must once and writes in one batch.
#include "core/date_text.h"
#include "goods/goods_sale_store.h"
#include "lockers/locker_store.h"
#include "lockers/locker_window.h"
#include "sales/card_payment_store.h"
#include "members/member_recharge_store.h"
#include "sales/member_store.h"
#include "protocol/table_definitions.h"

#include "support/counting_relay.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/store_test.h"

#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Each test runs one store operation with a relay between desk and server, then compares the
// relay's count with a fixed number of requests. The fixture puts a card, a product and two free
// lockers into the server first and only then turns the desk towards the relay, so seeding is not
// counted. Counts add up until reset_counts(), so a test that measures a later step resets them
// just before it.
const QStringList kCardFields{"卡号", "卡名称", "卡类型", "到期日期", "包含项目", "卡片余额", "积分", "状态", "授权账号", "授权门店"};
const QStringList kGoodsFields{"分类", "类目", "条码", "商品名称", "商品单价", "商品库存", "授权账号", "授权门店"};
const QStringList kLockerFields{"柜子编号", "柜子状态", "授权账号", "授权门店"};

class ExchangeCount : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        const QStringList card{"C1", "储值卡B", "储值卡", date_text(QDate::currentDate().addYears(1)), "", "100", "0",
                               "正常", "acct1", "总店"};
        const QStringList goods{"无条码商品", "衣服", "", "衬衫", "88", "10", "acct1", "总店"};
        // Card and product go into the server and the desk's local tables with the same values;
        // the lockers below go to the server alone.
        for (const auto& [table, fields, row] : {std::tuple{table_names::members, kCardFields, card},
                                                 std::tuple{table_names::goods, kGoodsFields, goods}}) {
            ASSERT_TRUE(server.insert_row(table, fields, row));
            ASSERT_TRUE(seed_local_row(table, fields, row));
        }
        for (const QString& number : {QStringLiteral("1"), QStringLiteral("2")})
            ASSERT_TRUE(server.insert_row(table_names::lockers, kLockerFields, {number, kLockerFree, "acct1", "总店"}));
        relay = std::make_unique<CountingRelay>(server.port());
        ASSERT_TRUE(relay->ok());
        relay->point_desk_here();
    }

    MessageRecorder recorder;
    std::unique_ptr<CountingRelay> relay; // once the server has its port
};
} // namespace

TEST_F(ExchangeCount, ARechargeIsOneBatchOnOneConnection) {
    const auto recharged = member_recharges::record(session(), {"C1", "50", "5", "现金"});
    ASSERT_TRUE(recharged) << recharged.error().message.toStdString();
    // The seeded 100 plus the 50 paid; the 5 does not enter the balance.
    EXPECT_EQ(recharged->balance, "150");
    EXPECT_EQ(relay->requests(), 1);
    EXPECT_EQ(relay->connections(), 1);
}

TEST_F(ExchangeCount, AGoodsSaleIsOneBatchAfterTheCardIsReadOnce) {
    // No card is attached, so there is nothing to read first and the one request is the batch of
    // writes itself.
    const GoodsSale walk_in{{{"衬衫", "88", "1", "10", "88"}}, "10", "88", "现金", "老板", std::nullopt, std::nullopt};
    ASSERT_TRUE(goods_sale::settle(session(), walk_in));
    EXPECT_EQ(relay->requests(), 1);

    // Drops the walk-in sale's request, so the 2 expected below are the card's read and the sale's
    // batch.
    relay->reset_counts();
    const auto card = card_payments::card_to_pay(session(), "C1", 88);
    ASSERT_TRUE(card) << card.error().message.toStdString();
    GoodsSale member_sale = walk_in;
    member_sale.card = *card;
    const auto balance = goods_sale::settle(session(), member_sale);
    ASSERT_TRUE(balance) << balance.error().message.toStdString();
    // 100 on the card less the 88 of the sale.
    EXPECT_EQ(*balance, "12");
    EXPECT_EQ(relay->requests(), 2);
}

TEST_F(ExchangeCount, ALockerChangeIsFollowedByOneReload) {
    LockerWindow window(session());
    EXPECT_EQ(relay->requests(), 1); // the window's first load
    // Matches the whole cell text, so just locker 2 is picked; locker 1 stays free and the label
    // must count one in use.
    const auto items = window.grid()->findItems("2", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    window.grid()->setCurrentItem(items.first());
    // The window's first load is already counted; from here the 2 are the write and the reload
    // after it.
    relay->reset_counts();
    window.rent_short_term();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u' ').toStdString();
    EXPECT_EQ(window.used_label()->text(), QStringLiteral("已使用1个储物柜"));
    EXPECT_EQ(relay->requests(), 2);
}

TEST_F(ExchangeCount, TheMemberCountIsOneCountQuery) {
    const auto count = members::count(session());
    ASSERT_TRUE(count) << count.error().message.toStdString();
    EXPECT_EQ(*count, 1);
    EXPECT_EQ(relay->requests(), 1);
}
