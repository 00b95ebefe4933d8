// The goods window end to end against the real qelmar-server: entry, the list and its search, the
// categories, the settings under the manager password, and the server's own refusals.
#include "goods/goods_list_window.h"

#include "app/offline_guard.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "goods/goods_form.h"
#include "goods/goods_settings_window.h"
#include "protocol/table_definitions.h"
#include "protocol/wire_codec.h"
#include "sales/staff_store.h"

#include "server/desk_sales.h"
#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Works through the goods window as an operator would, by typing, clicking and choosing rows, and
// compares messages, the lists on screen, the server's tables and the local ones. Most tests seed
// the same goods on both sides and then build a window, which reads its list and categories when
// it opens. Entry and settings share one form, so both are checked for the hidden field of each
// kind of goods. Other tests go past the window and send operations directly, to show that the
// server keeps the same rules by itself. Changes to existing goods need the manager password, and
// refusals must leave both sides as they were.
const QStringList kGoodsFields{"分类", "类目", "条码", "位置", "商品名称", "商品单价", "商品库存", "商品备注", "保质期",
                               "授权账号", "授权门店"};
const QStringList kLogFields{"行为", "金额", "类型", "授权账号", "授权门店"};
// The first nine values are the cells the list shows; the account and the store follow, which is
// why the tests compare with mid(0, 9). Goods with a bar code have no category here, and goods
// without one have no bar code.
const QStringList kCola{"有条码商品", "", "690001", "A架", "可乐", "3", "100", "冰镇", "12个月", "acct1", "总店"};
const QStringList kShirt{"无条码商品", "衣服", "", "B架", "衬衫", "88", "5", "", "", "acct1", "总店"};
const QStringList kSocks{"无条码商品", "袜子", "", "", "袜子", "9", "20", "", "", "acct1", "总店"};
// Belongs to another account and store, so neither its row nor its category may appear in the
// window.
const QStringList kOtherStore{"无条码商品", "别店类目", "", "", "别店商品", "1", "1", "", "", "acct2", "分店"};

// What the operator types into the entry form; the kind is chosen by its button.
struct Typed {
    // Tests fill these by position, so a new field in the middle would shift the values of every
    // case.
    QString kind = QStringLiteral("有条码商品");
    QString category;
    QString bar_code;
    QString name = QStringLiteral("雪碧");
    QString price = QStringLiteral("3");
    QString stock = QStringLiteral("10");
};

// Category and bar code are both typed whatever the kind is, so the field that the kind hides
// holds a text too. Location, remark and shelf life are the same for all, and the expected rows
// repeat them.
void type_into(GoodsListWindow& window, const Typed& typed) {
    (typed.kind == kGoodsWithBarCode ? window.with_bar_code_button() : window.without_bar_code_button())->click();
    GoodsForm& form = *window.entry_form();
    form.category_box()->setCurrentText(typed.category);
    form.bar_code_box()->setText(typed.bar_code);
    form.location_box()->setCurrentText(QStringLiteral("C架"));
    form.name_box()->setText(typed.name);
    form.price_box()->setText(typed.price);
    form.stock_box()->setText(typed.stock);
    form.remark_box()->setText(QStringLiteral("备注"));
    form.shelf_life_box()->setText(QStringLiteral("6个月"));
}

class GoodsWindowTest : public StoreTest {
protected:
    // The seeding order is the row order the tests rely on, both in the tables and in the window's
    // list.
    void seed(const QList<QStringList>& rows) {
        ASSERT_TRUE(server.insert_rows(table_names::goods, kGoodsFields, rows));
        for (const QStringList& row : rows)
            ASSERT_TRUE(seed_local_row(table_names::goods, kGoodsFields, row));
    }
    QList<QStringList> server_goods() { return server.rows(table_names::goods, kGoodsFields); }
    QList<QStringList> local_goods() { return local_rows(table_names::goods, kGoodsFields); }
    QList<QStringList> server_logs() { return server.rows(table_names::operation_log, kLogFields); }
    QList<QStringList> local_logs() { return local_rows(table_names::operation_log, kLogFields); }

    MessageRecorder recorder;
};
} // namespace

TEST_F(GoodsWindowTest, OfflineTheWindowDoesNotOpen) {
    session().offline = true;
    // The call has to come back by itself with the message; a window opened here would have nobody
    // to close it.
    open_goods_window(session());
    EXPECT_EQ(recorder.messages, QStringList{kOfflineOperationRefused});
}

TEST_F(GoodsWindowTest, OpensWithTheCategoriesInFirstEntryOrderAndTheListOnce) {
    // 衣服 comes first and again with the fourth row, but is listed once, at its first place. 可乐 has
    // no category and adds no empty entry.
    seed({kShirt, kCola, kSocks, {"无条码商品", "衣服", "", "", "裤子", "50", "3", "", "", "acct1", "总店"}, kOtherStore});
    GoodsListWindow window(session());
    EXPECT_EQ(item_texts(*window.category_list()), (QStringList{"衣服", "袜子"}));
    EXPECT_EQ(window.section_indicator()->text(), "商品列表");
    EXPECT_EQ(window.section_indicator()->property("section").toInt(), 1);
    const QList<QStringList> shown{kShirt.mid(0, 9), kCola.mid(0, 9), kSocks.mid(0, 9),
                                   {"无条码商品", "衣服", "", "", "裤子", "50", "3", "", ""}};
    EXPECT_EQ(list_rows(*window.goods_list()), shown);
    // Pressed twice, as a reload that added to the list instead of replacing it would double the
    // four rows.
    window.list_button()->click();
    window.list_button()->click();
    EXPECT_EQ(list_rows(*window.goods_list()), shown);
    EXPECT_EQ(window.section_indicator()->property("section").toInt(), 2);
    EXPECT_TRUE(window.list_button()->isEnabled());
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
}

TEST_F(GoodsWindowTest, SearchSelectsTheFirstRowByBarCodeOrName) {
    seed({kShirt, kCola, kSocks});
    GoodsListWindow window(session());
    // The numbers are rows in the seeded order. 690001 is a bar code, the next two are names, and
    // -1 stands for no current row.
    const QList<std::pair<QString, int>> cases{{"690001", 1}, {"袜子", 2}, {"衬衫", 0}, {"没有的", -1}};
    for (const auto& [text, row] : cases) {
        SCOPED_TRACE(text.toStdString());
        // Selection and tab are set back each time, so that a result can't be left over from the
        // search before.
        window.goods_list()->setCurrentItem(nullptr);
        window.tabs()->setCurrentIndex(0);
        window.search_box()->setText(text);
        window.search_button()->click();
        // The search turns to the list's tab even when it finds nothing.
        EXPECT_EQ(window.tabs()->currentIndex(), 1);
        QTreeWidgetItem* current = window.goods_list()->currentItem();
        EXPECT_EQ(current ? window.goods_list()->indexOfTopLevelItem(current) : -1, row);
    }
    window.goods_list()->setCurrentItem(nullptr);
    window.settings_button()->click();
    // The recorder was not cleared since the start, so this also proves that the four searches,
    // the failed one included, showed no message.
    EXPECT_EQ(recorder.messages, QStringList{"未选中项目！"});
}

TEST_F(GoodsWindowTest, TheMenuMarksTheCurrentRowAndTakesTheMarkOff) {
    seed({kShirt, kCola});
    GoodsListWindow window(session());
    QTreeWidget& list = *window.goods_list();
    EXPECT_EQ(list.contextMenuPolicy(), Qt::CustomContextMenu);
    QMenu* menu = window.goods_menu();
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{"刷新列表", "修改商品", "标记/取消标记"}));

    list.setCurrentItem(nullptr);
    // The menu must not block: the test goes on at once and finds it open. Without a current row
    // there is nothing to mark, so the last action is disabled.
    window.show_goods_menu(QPoint(5, 5));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->actions().last()->isEnabled());
    menu->close();

    QTreeWidgetItem* cola = list.topLevelItem(1);
    list.setCurrentItem(cola);
    window.show_goods_menu(list.visualItemRect(cola).center());
    // The menu's action and the direct call below switch the same mark, so on by one and off by
    // the other has to work.
    menu->actions().last()->trigger();
    EXPECT_TRUE(GoodsListWindow::row_marked(cola));
    EXPECT_FALSE(GoodsListWindow::row_marked(list.topLevelItem(0)));
    window.toggle_row_mark();
    EXPECT_FALSE(GoodsListWindow::row_marked(cola));
    // Qt draws a check box for any valid check state, even an unchecked one, so the value has to
    // be removed and not just set to unchecked.
    EXPECT_FALSE(cola->data(0, Qt::CheckStateRole).isValid()); // no empty box left behind
    window.toggle_row_mark();
    EXPECT_TRUE(GoodsListWindow::row_marked(cola));
    EXPECT_EQ(list_rows(list)[1], kCola.mid(0, 9)); // the cells stay as they were
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
}

TEST_F(GoodsWindowTest, EntryFormsAreCheckedStoredLoggedAndMirrored) {
    seed({kCola});
    struct Case {
        const char* what;
        Typed typed;
        QString message;
        QStringList stored; // the new server row; empty when nothing may be written
    };
    const QString ok = QStringLiteral("商品录入成功！");
    // The second case types 690001, the bar code of 可乐, into the hidden box and is still stored: a
    // hidden field is neither saved nor checked for duplicates. The case with the name 可乐 is
    // refused although its kind differs, so names are unique across both kinds.
    const QList<Case> cases{
        {"with bar code, the hidden category ignored", {kGoodsWithBarCode, "饮料", "690002", "雪碧", "3", "10"}, ok,
         {"有条码商品", "", "690002", "C架", "雪碧", "3", "10", "备注", "6个月", "acct1", "总店"}},
        {"without bar code, the hidden code ignored", {kGoodsWithoutBarCode, "衣服", "690001", "衬衫", "88.5", "0"}, ok,
         {"无条码商品", "衣服", "", "C架", "衬衫", "88.5", "0", "备注", "6个月", "acct1", "总店"}},
        {"no category", {kGoodsWithoutBarCode, "", "", "帽子", "3", "1"},
         "非扫码商品请输入一个类目，比如衣服，方便收银时查找！", {}},
        {"no bar code", {kGoodsWithBarCode, "", "", "雪碧", "3", "1"}, "扫码类商品需使用扫码枪扫描商品条码！", {}},
        {"no name", {kGoodsWithBarCode, "", "690003", "", "3", "1"}, "请输入商品名称！", {}},
        {"no price", {kGoodsWithBarCode, "", "690003", "芬达", "", "1"}, "请输入商品价格！", {}},
        {"no stock", {kGoodsWithBarCode, "", "690003", "芬达", "3", ""}, "请输入商品库存！", {}},
        {"a text price", {kGoodsWithBarCode, "", "690003", "芬达", "三元", "1"},
         "商品单价：请输入数字，最多2位小数，例如 10 或 12.5", {}},
        {"a negative stock", {kGoodsWithBarCode, "", "690003", "芬达", "3", "-1"},
         "商品库存：请输入整数，例如 1", {}},
        {"a name the server holds", {kGoodsWithoutBarCode, "饮料", "", "可乐", "3", "1"}, "商品名称重复！请修改！", {}},
        {"a name the category tree cannot hold", {kGoodsWithoutBarCode, "饮料", "", "芬达￥", "3", "1"},
         "商品名称不能包含“￥”！", {}},
        {"a bar code the server holds", {kGoodsWithBarCode, "", "690001", "芬达", "3", "1"}, "商品条码重复！请修改！", {}},
    };
    // Stored goods stay on the server from case to case. 可乐 has index 0, so after raising this
    // count it is also the index of the newest row.
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        // Counted before each case, so that only log rows written by this save are compared.
        const auto logs_before = server_logs().size();
        GoodsListWindow window(session());
        type_into(window, c.typed);
        window.save_button()->click();
        EXPECT_EQ(recorder.messages, QStringList{c.message});
        EXPECT_TRUE(window.save_button()->isEnabled());
        // A refused entry adds neither goods nor a log row, and the form keeps what was typed for
        // correction.
        if (c.stored.isEmpty()) {
            EXPECT_EQ(server_goods().size(), 1 + stored);
            EXPECT_EQ(server_logs().size(), logs_before);
            EXPECT_EQ(window.entry_form()->name_box()->text(), c.typed.name);
            continue;
        }
        ++stored;
        EXPECT_EQ(server_goods().value(stored), c.stored);
        EXPECT_EQ(local_goods().value(stored), c.stored);
        // For the first case this gives 雪碧 商品单价:3 库存:10. The server's log puts a colon before it
        // and the local one a hyphen, so the two texts are compared separately.
        const QString tail = c.stored[4] + " 商品单价:" + c.stored[5] + " 库存:" + c.stored[6];
        EXPECT_EQ(server_logs().mid(logs_before), (QList<QStringList>{{"增加商品:" + tail, "0", "系统设置", "acct1", "总店"}}));
        // No log existed at the start, so the first stored goods has its local log row at index 0.
        EXPECT_EQ(local_logs().value(stored - 1), (QStringList{"增加商品-" + tail, "0", "系统设置", "acct1", "总店"}));
        // Ready for the next goods of the same kind and category.
        const GoodsForm& form = *window.entry_form();
        for (const QLineEdit* box : {form.bar_code_box(), form.name_box(), form.price_box(), form.stock_box(),
                                     form.remark_box(), form.shelf_life_box()})
            EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(form.kind_label()->text(), c.typed.kind);
        // True for the bar code kind as well: its category was not stored, but the text stays in
        // the hidden box.
        EXPECT_EQ(form.category_box()->currentText(), c.typed.category);
        EXPECT_EQ(form.location_box()->currentText(), "C架");
        // The cursor returns to the bar code box, so the next goods can be scanned without a
        // click.
        if (c.typed.kind == kGoodsWithBarCode)
            EXPECT_EQ(window.focusWidget(), form.bar_code_box());
    }
}

TEST_F(GoodsWindowTest, ANewCategoryJoinsTheListOnce) {
    seed({kShirt});
    GoodsListWindow window(session());
    // Both goods bring the same new category through one window, so the second save has to find it
    // in the list already.
    for (const QString& name : {"帽子", "围巾"}) {
        type_into(window, {kGoodsWithoutBarCode, "配饰", "", name, "10", "1"});
        window.save_button()->click();
    }
    EXPECT_EQ(item_texts(*window.category_list()), (QStringList{"衣服", "配饰"}));
    EXPECT_EQ(window.category_list()->currentText(), "配饰");
    EXPECT_EQ(recorder.messages, (QStringList{"商品录入成功！", "商品录入成功！"}));
}

TEST_F(GoodsWindowTest, TheServerRefusesWhatTheFormWouldHaveCaught) {
    const QStringList fields{"分类", "类目", "条码", "位置", "商品名称", "商品单价", "商品库存", "商品备注", "保质期"};
    // Pairs the values with the field names by position, so each row of cases needs all nine
    // values, empty ones included.
    const auto record = [&](const QStringList& values) {
        NamedFields named;
        for (int i = 0; i < fields.size(); ++i)
            named.insert(fields[i], values[i]);
        return named;
    };
    // Each row breaks one rule and is valid otherwise, so the message shows which check refused
    // it. The long name is 50 characters of two GBK bytes each, 100 bytes and one above the limit.
    const QList<std::pair<QStringList, QString>> cases{
        {{"其他商品", "", "1", "", "甲", "1", "1", "", ""}, "商品分类错误！"},
        {{"有条码商品", "", "1", "", "", "1", "1", "", ""}, "请输入商品名称！"},
        {{"有条码商品", "", "", "", "甲", "1", "1", "", ""}, "条码类商品必须输入条码！"},
        {{"有条码商品", "", "1", "", "甲", "三", "1", "", ""}, "商品单价输入错误！"},
        {{"有条码商品", "", "1", "", "甲", "1", "-2", "", ""}, "商品库存输入错误！"},
        {{"有条码商品", "", "1", "", QString(50, u'长'), "1", "1", "", ""}, "商品名称太长了，最多99个字节！"},
    };
    for (const auto& [values, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        // Sent without the form, whose own checks would have stopped most of these before they
        // reached the server.
        WriteOperation operation(session());
        operation.add(command::add_goods, record(values));
        const auto written = operation.commit();
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().message, message);
    }
    // Checked once after all the cases: a row left by any one of them would show here.
    EXPECT_TRUE(server_goods().isEmpty());
}

TEST_F(GoodsWindowTest, TwoDesksEnteringOneNameAtOnceLeaveOneGoods) {
    const QString a = session().account, s = session().store;
    const auto packets = [&](int desk, int) {
        // The values go by position, with account and store at the front and again at the end. The
        // bar codes differ, 700 and 701, so only the shared name can make the two desks collide.
        const QStringList values{a, s, "有条码商品", "", QString::number(700 + desk), "", "同名", "1", "1", "", "", a, s};
        return QList<WireValues>{make_request_packet(build_request_text(command::add_goods, values), session().token,
                                                     QByteArray::number(desk) + "-goods")};
    };
    // Two desks send one packet each and exactly one may succeed. Which one wins is open, so only
    // the name is compared below.
    EXPECT_EQ(run_desks({server.port()}, 2, 1, packets), 1);
    EXPECT_EQ(server.rows(table_names::goods, {"商品名称"}), (QList<QStringList>{{"同名"}}));
}

TEST_F(GoodsWindowTest, SettingsSaveChangesTheRowEverywhere) {
    seed({kCola, kShirt});
    ASSERT_TRUE(seed_local_row(table_names::goods, kGoodsFields, kShirt)); // an old copy: both follow the change
    GoodsListWindow window(session());
    window.goods_list()->setCurrentItem(window.goods_list()->topLevelItem(1));
    // Set up before the button is pressed, because the modal window holds the click until it
    // closes; the steps inside run while it is open.
    auto watcher = when_modal<GoodsSettingsWindow>([](GoodsSettingsWindow* settings) {
        GoodsForm& form = *settings->form();
        EXPECT_EQ(form.kind_label()->text(), "无条码商品");
        EXPECT_EQ(form.code_caption()->text(), "类目");
        EXPECT_EQ(form.category_box()->currentText(), "衣服");
        // The box offers the categories the main window knows, here just the one, as 可乐 has none.
        EXPECT_EQ(item_texts(*form.category_box()), QStringList{"衣服"});
        form.category_box()->setCurrentText(QStringLiteral("上衣"));
        form.bar_code_box()->setText(QStringLiteral("999")); // hidden: not saved
        form.name_box()->setText(QStringLiteral("长袖衬衫"));
        form.price_box()->setText(QStringLiteral("99"));
        settings->password_box()->setText(QStringLiteral("pw123"));
        // Return is sent to the window itself in place of a click on its save button, so the key
        // has to start the save.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(settings, &enter);
    });
    window.settings_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{"商品修改成功！"});
    // Location and stock were not touched and have to come back as they were, B架 and 5.
    const QStringList changed{"无条码商品", "上衣", "", "B架", "长袖衬衫", "99", "5", "", "", "acct1", "总店"};
    EXPECT_EQ(server_goods(), (QList<QStringList>{kCola, changed}));
    // The local change goes by the goods' old name and reaches every copy, so 可乐 stays and both
    // shirt rows change.
    EXPECT_EQ(local_goods(), (QList<QStringList>{kCola, changed, changed}));
    // The row on screen changes with the save, without reloading the list.
    EXPECT_EQ(list_rows(*window.goods_list()).value(1), changed.mid(0, 9));
    // The new category is added at the end. 衣服 stays listed even though no goods uses it any more.
    EXPECT_EQ(item_texts(*window.category_list()), (QStringList{"衣服", "上衣"}));
    const QStringList log{"修改商品:长袖衬衫 商品单价:99 库存:5", "0", "系统设置", "acct1", "总店"};
    EXPECT_EQ(server_logs(), QList<QStringList>{log});
    // Unlike the entry of new goods, a change writes the same log text on both sides.
    EXPECT_EQ(local_logs(), QList<QStringList>{log});
}

TEST_F(GoodsWindowTest, RefusedSettingsChangeNothing) {
    struct Case {
        const char* what;
        QString password;
        QString name;
        QString category;
        bool stock_changed_meanwhile;
        QString message;
        // The category list as it must look afterwards. It differs between the cases because a new
        // category is added once the password has been accepted, whether or not the save then
        // succeeds.
        QStringList categories_after;
    };
    const QList<Case> cases{
        {"no password", "", "衬衫", "衣服", false, "请输入管理密码！", {"衣服"}},
        {"wrong password", "wrong", "衬衫", "上衣", false, kWrongManagerPassword, {"衣服"}},
        {"no name", "pw123", "", "衣服", false, "请输入商品名称！", {"衣服"}},
        {"no category", "pw123", "衬衫", "", false, "请输入类目！", {"衣服"}},
        {"a banned word", "pw123", "衬衫 OR 1", "衣服", false, "商品名称：包含系统屏蔽字:  OR  请删除！", {"衣服"}},
        // The password was right: the new category stays listed though the save fails.
        {"rename onto another goods", "pw123", "可乐", "上衣", false, "商品名称设置重复！", {"衣服", "上衣"}},
        {"stock changed meanwhile", "pw123", "衬衫", "衣服", true, "商品库存已变化，请刷新后再修改！", {"衣服"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the server's table is emptied. The local one gains two rows with each case, so it
        // is compared with a copy taken beforehand and not with fixed rows.
        ASSERT_TRUE(server.clear_table(table_names::goods));
        seed({kCola, kShirt});
        recorder.messages.clear();
        GoodsListWindow window(session());
        window.goods_list()->setCurrentItem(window.goods_list()->topLevelItem(1));
        const auto before_local = local_goods();
        // Built directly and never run as a modal window, so the test can fill the form and press
        // save in plain order. It works on the row and the lists of the main window, which is why
        // those are checked as well.
        GoodsSettingsWindow settings(session(), window.goods_list()->currentItem(), window.category_list(),
                                     window.goods_list());
        settings.password_box()->setText(c.password);
        settings.form()->name_box()->setText(c.name);
        settings.form()->category_box()->setCurrentText(c.category);
        // The settings window has read a stock of 5 by now, and the sale leaves 4 on the server.
        // Saving 5 would undo the sale, so the save has to be refused.
        if (c.stock_changed_meanwhile) {
            WriteOperation sale(session());
            sale.add(command::sell_goods, {{"商品名称", "衬衫"}, {"数量", "1"}, {"离线", ""}});
            ASSERT_TRUE(sale.commit());
        }
        // Taken after the sale, so that the 4 it left is the state that has to stay.
        const auto before_server = server_goods();
        settings.save_button()->click();
        EXPECT_EQ(recorder.messages, QStringList{c.message});
        EXPECT_TRUE(settings.save_button()->isEnabled());
        EXPECT_EQ(server_goods(), before_server);
        EXPECT_EQ(local_goods(), before_local);
        EXPECT_EQ(list_rows(*window.goods_list()).value(1), kShirt.mid(0, 9));
        EXPECT_EQ(item_texts(*window.category_list()), c.categories_after);
        // No case leaves a log row, and the sale writes none into this table either.
        EXPECT_TRUE(server_logs().isEmpty());
    }
}

TEST_F(GoodsWindowTest, AChangeNeedsAFreshManagerCheck) {
    seed({kShirt});
    // The two fields with 原 in front tell which goods is meant and what stock the sender last saw;
    // the others are the new values.
    NamedFields fields{{"分类", "无条码商品"}, {"类目", "衣服"}, {"商品名称", "新名"}, {"商品单价", "1"},
                       {"商品库存", "5"}, {"原商品名称", "衬衫"}, {"原商品库存", "5"}};
    WriteOperation unapproved(session());
    unapproved.add(command::change_goods, fields);
    const auto refused = unapproved.commit();
    ASSERT_FALSE(refused);
    // The fields are all acceptable and the goods exists, so the missing approval is the only
    // reason left.
    EXPECT_EQ(refused.error().message, kManagerApprovalNeeded);
    EXPECT_EQ(server_goods(), QList<QStringList>{kShirt});

    // With the approval given, the next refusal is about the goods, which shows that the manager
    // check was passed.
    ASSERT_TRUE(staff::check_manager_post(session(), QStringLiteral("pw123")));
    // Replaces the old name in the same fields, so the second attempt differs from the first in
    // this value and the approval alone.
    fields.insert(QStringLiteral("原商品名称"), QStringLiteral("没有的"));
    WriteOperation unknown(session());
    unknown.add(command::change_goods, fields);
    const auto not_found = unknown.commit();
    ASSERT_FALSE(not_found);
    EXPECT_EQ(not_found.error().message, "未找到该商品！");
    EXPECT_EQ(server_goods(), QList<QStringList>{kShirt});
}
