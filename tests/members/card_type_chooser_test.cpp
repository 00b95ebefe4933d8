// The card type texts, and the store's card types and the chooser from the real qelmar-server and,
// offline, from the local 项目设置表.
#include "data/server_link.h"
#include "members/card_type_chooser.h"
#include "members/card_type_store.h"
#include "members/card_type_text.h"
#include "members/member_registration_window.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/store_test.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {
const QString kItems = QStringLiteral("项目设置表");
// card_type_row fills its values in exactly this order; the two must be changed together.
const QStringList kCardTypeFields{"卡种名称", "卡种价格", "卡种场内折扣", "卡种活动折扣", "卡种包含项目",
                                  "卡种使用期限", "卡类型", "授权账号", "授权门店"};

// Included items are written as name, colon, count and the closing mark &丨, one after another. The
// initialisers follow the order name, price, in-store discount, promotion discount, items, months,
// kind.
const CardType kYearCard{"年卡", "1280", "8", "9", "洗车:10&丨打蜡:2&丨", "12", "次卡"};
// A stored-value card counts no uses, so its item carries 0. The 9.5 covers a discount with a
// decimal.
const CardType kValueCard{"vip储值卡", "500", "9.5", "10", "洗车:0&丨", "6", "储值卡"};

QStringList card_type_row(const CardType& type, const QString& account, const QString& store) {
    return {type.name, type.price, type.in_store_discount, type.promotion_discount, type.included_items,
            type.months, type.kind, account, store};
}

// The texts of a panel's labels, top to bottom.
QStringList panel_texts(QPushButton* button) {
    // Finds the labels through the button's parent, the panel itself. findChildren returns them in
    // child order, so the order in which the panel adds its labels matters to these tests.
    QStringList texts;
    for (const QLabel* label : button->parentWidget()->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}
} // namespace

TEST(CardTypeText, SelectionTagAndDescriptionOfTheYearCard) {
    // The tag is the whole card type in one string, each value set between fixed marks. Any change
    // to a mark breaks the reading back in card_type_from_tag.
    EXPECT_EQ(card_type_selection_tag(kYearCard),
              QStringLiteral("年卡价格:1280场内折扣:8活动折扣:9折洗车:10&丨打蜡:2&丨！11！12个月次卡￥"));
    // The description uses \r\n between lines and leaves out price, promotion discount and kind.
    const QStringList lines = card_type_description(kYearCard).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines, (QStringList{"包含项目:", "洗车 10次", "打蜡 2次", "", "卡种场内折扣: 8折", "卡片可使用期限: 12个月"}));
}

TEST(CardTypeText, ItemsReadAsTheKindCountsThem) {
    struct Case {
        QString items, kind, shown;
    };
    // The count is read by kind: shown for 次卡, 不限次 for 年限卡, left out for 储值卡. With no kind, 9999
    // means unlimited, 0 shows the bare name and other counts are shown, as in 洗车 3次. The last
    // closing mark adds no empty entry.
    const QList<Case> cases{
        {"洗车:10&丨打蜡:2&丨", "次卡", "洗车 10次，打蜡 2次"},
        {"洗车:9999&丨打蜡:9999&丨", "年限卡", "洗车 不限次，打蜡 不限次"},
        {"洗车:0&丨打蜡:0&丨", "储值卡", "洗车，打蜡"},
        // The settings list carries no kind: the counts tell it.
        {"洗车:9999&丨", "", "洗车 不限次"},
        {"洗车:0&丨", "", "洗车"},
        {"洗车:3&丨", "", "洗车 3次"},
        // Without markers the text is shown as it is.
        {"全部项目", "次卡", "全部项目"},
        {"", "次卡", ""},
    };
    for (const Case& c : cases) {
        CardType type = kYearCard;
        type.included_items = c.items;
        type.kind = c.kind;
        EXPECT_EQ(card_type_items_shown(type), c.shown) << c.items.toStdString();
    }
}

TEST(CardTypeText, TagPartsComeBackOut) {
    CardType empty_items = kValueCard;
    empty_items.included_items.clear();
    CardType awkward_name = kYearCard;
    awkward_name.name = QStringLiteral("3个月折扣卡"); // holds two of the tag's own marks
    // Writes each type to a tag and reads it back. The wholly empty type is included, so missing
    // values must come back empty rather than shift into a neighbour.
    for (const CardType& type : {kYearCard, kValueCard, empty_items, awkward_name, CardType{}})
        EXPECT_EQ(card_type_from_tag(card_type_selection_tag(type)), type) << type.name.toStdString();
    // A null string is no error; it gives an empty card type.
    EXPECT_EQ(card_type_from_tag(QString()), CardType{});
    // A cut-off tag keeps what stands before the cut.
    const CardType cut = card_type_from_tag(QStringLiteral("年卡价格:1280场内折扣:8"));
    EXPECT_EQ(cut.name, QStringLiteral("年卡"));
    EXPECT_EQ(cut.price, QStringLiteral("1280"));
    // The 8 is in the text, but the mark that ends this value is cut off, so the discount counts
    // as missing. A half-read value is never taken for a whole one.
    EXPECT_TRUE(cut.in_store_discount.isEmpty());
    EXPECT_TRUE(cut.kind.isEmpty());
}

TEST(CardTypeText, PriceAfterDiscountIsRoundedHalfAwayFromZero) {
    // The discount is in tenths of the price: 99 at 8.5 is 84.15 and gives 84, 398 at 7 is 278.6
    // and gives 279, and 5 at 9 is exactly 4.5 and goes up to 5. An empty or unreadable price or
    // discount gives 0.
    const struct {
        const char *price, *discount, *expected;
    } cases[] = {{"1280", "9", "1152"}, {"99", "8.5", "84"}, {"100", "10", "100"}, {"100", "8.5", "85"},
                 {"99", "9.5", "94"},   {"398", "7", "279"}, {"100", "", "0"},    {"", "9", "0"},
                 {"5", "9", "5"},       {"abc", "9", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(price_after_discount(c.price, c.discount), QString::fromUtf8(c.expected)) << c.price << " " << c.discount;
}

namespace {
// Offers the same seed rows for the server table and the local one, and one set of checks for the
// chooser whichever road filled it.
class CardTypeChooserTest : public StoreTest {
protected:
    void seed_server(const QStringList& row) { ASSERT_TRUE(server.insert_row(kItems, kCardTypeFields, row)); }
    void seed_local(const QStringList& row) { ASSERT_TRUE(seed_local_row(kItems, kCardTypeFields, row)); }
    // The store's two card types among rows of another store, another account and a voucher row.
    void seed(const std::function<void(const QStringList&)>& add) {
        // The two wanted types stand first and last with the unwanted rows between them. A filter
        // that misses the store, the account or the empty name therefore adds a panel and fails
        // the count.
        add(card_type_row(kYearCard, "acct1", "总店"));
        add(card_type_row({"分店卡", "1", "1", "1", "", "1", "次卡"}, "acct1", "分店"));
        add(card_type_row({"别家卡", "1", "1", "1", "", "1", "次卡"}, "acct2", "总店"));
        add(card_type_row({"", "10", "", "", "", "", ""}, "acct1", "总店"));
        add(card_type_row(kValueCard, "acct1", "总店"));
    }
    void expect_store_types(CardTypeChooser& chooser) {
        // Fatal, because the lines below index both buttons.
        ASSERT_EQ(chooser.choose_buttons().size(), 2);
        // The tag travels as a property of the button, so it must belong to the same card type as
        // the labels beside it.
        EXPECT_EQ(chooser.choose_buttons()[0]->property("card_type_tag").toString(), card_type_selection_tag(kYearCard));
        EXPECT_EQ(chooser.choose_buttons()[1]->property("card_type_tag").toString(), card_type_selection_tag(kValueCard));
        EXPECT_EQ(panel_texts(chooser.choose_buttons()[0]),
                  (QStringList{"年卡", "1280", card_type_description(kYearCard)}));
        EXPECT_EQ(panel_texts(chooser.choose_buttons()[1]),
                  (QStringList{"vip储值卡", "500", card_type_description(kValueCard)}));
        // Side by side, 20 pixels apart, and the window shows them all without scrolling.
        chooser.show();
        // Lets the pending layout work run, since the positions read below are not settled until
        // then.
        QCoreApplication::processEvents();
        const QWidget* first = chooser.choose_buttons()[0]->parentWidget();
        const QWidget* second = chooser.choose_buttons()[1]->parentWidget();
        EXPECT_EQ(second->x(), first->x() + first->width() + 20);
        EXPECT_FALSE(chooser.panel_scroll()->verticalScrollBar()->isVisible());
        EXPECT_FALSE(chooser.panel_scroll()->horizontalScrollBar()->isVisible());
    }

    MessageRecorder recorder;
};
} // namespace

// The two roads read different tables and filter in different places; for the same rows they must agree.
TEST_F(CardTypeChooserTest, OnlineAndOfflineGiveTheSameCardTypes) {
    seed([this](const QStringList& row) { seed_server(row); });
    seed([this](const QStringList& row) { seed_local(row); });
    const auto online = card_types::list(session());
    // Switched only after the online read, so the two lists really come from different roads.
    session().offline = true;
    const auto offline = card_types::list(session());
    ASSERT_TRUE(online);
    ASSERT_TRUE(offline);
    EXPECT_EQ(*online, (QList<CardType>{kYearCard, kValueCard}));
    EXPECT_EQ(*offline, *online);
}

TEST_F(CardTypeChooserTest, OnlineListsTheStoresCardTypesInServerOrder) {
    seed([this](const QStringList& row) { seed_server(row); });
    // The chooser loads its types while it is built, so the rows have to be seeded first.
    CardTypeChooser chooser(session());
    expect_store_types(chooser);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(CardTypeChooserTest, OfflineListsTheStoresCardTypesFromTheLocalTable) {
    // The server stays unseeded here, so both types can only come from the local table.
    seed([this](const QStringList& row) { seed_local(row); });
    session().offline = true;
    CardTypeChooser chooser(session());
    expect_store_types(chooser);
}

TEST_F(CardTypeChooserTest, WithoutCardTypesTheSamplePanelSaysSo) {
    // The store has a row, but one without a card type name, and that must count as no card type.
    seed_server(card_type_row({"", "10", "", "", "", "", ""}, "acct1", "总店"));
    CardTypeChooser chooser(session());
    ASSERT_EQ(chooser.choose_buttons().size(), 1);
    EXPECT_EQ(panel_texts(chooser.choose_buttons()[0]).mid(0, 2), (QStringList{"vip尊贵300元储值卡", "￥1280"}));
    bool form_opened = false;
    // The watcher has to stay in a variable, as it works only while it lives. If the form did
    // open, rejecting it would keep the click from waiting for ever, and the flag would then fail
    // the test.
    const auto watcher = when_modal<MemberRegistrationWindow>([&](MemberRegistrationWindow* form) {
        form_opened = true;
        form->reject();
    });
    chooser.choose_buttons()[0]->click();
    EXPECT_EQ(recorder.messages,
              QStringList{QStringLiteral("这只是个例子，您还没有设置会员种类，请在系统设置中设置吧！")});
    EXPECT_TRUE(chooser.choose_buttons()[0]->isEnabled());
    EXPECT_FALSE(form_opened);
}

TEST_F(CardTypeChooserTest, ALostLinkIsShownOnceAndLeavesTheSamplePanel) {
    // Stopped before the chooser is built, so its very first request fails.
    server.stop();
    CardTypeChooser chooser(session());
    EXPECT_EQ(recorder.messages, QStringList{kConnectFailedMessage});
    EXPECT_EQ(chooser.choose_buttons().size(), 1);
}

TEST_F(CardTypeChooserTest, ChoosingATypeHandsItOverAndOpensTheNewMemberForm) {
    seed([this](const QStringList& row) { seed_server(row); });
    CardTypeChooser chooser(session());
    chooser.show();
    QStringList shown;
    CardType handed_over;
    bool button_enabled = false;
    // The form is modal, so click() returns only after it closes. Everything about the open form
    // has to be read inside this callback, which also closes it.
    const auto watcher = when_modal<MemberRegistrationWindow>([&](MemberRegistrationWindow* form) {
        handed_over = form->card_type();
        shown = {form->card_name_label()->text(), form->price_label()->text(), form->in_store_discount_label()->text(),
                 form->promotion_discount_label()->text(), form->discounted_price_label()->text()};
        // Read while the form is still open: the button must not wait for the form to end before
        // it is usable again.
        button_enabled = chooser.choose_buttons()[1]->isEnabled();
        form->reject();
    });
    chooser.choose_buttons()[1]->click();
    EXPECT_EQ(handed_over, kValueCard);
    // The last text is the price after the promotion discount; at 10 the full 500 is due.
    EXPECT_EQ(shown, (QStringList{"vip储值卡", "500", "9.5", "10", "500"}));
    EXPECT_TRUE(button_enabled);
    EXPECT_TRUE(chooser.isVisible()); // the form was closed without an issue
    EXPECT_TRUE(recorder.messages.isEmpty());
}
