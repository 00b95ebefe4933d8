// The withdrawal window: the store's withdrawable amount from the local funds row, the amount checked
// against it and the amount paid out after the 3 % fee.
#include "groupbuy/withdrawal_window.h"

#include "core/online_purchase_rules.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "protocol/table_definitions.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Checks the rule without a window. An amount equal to what is available is still allowed, 0 of 0
// included, and a refused amount pays out 0.
TEST(Withdrawals, AtMostTheAmountThereIsLessTheFee) {
    struct Case {
        double amount, available;
        bool allowed;
        double paid_out;
    };
    // What is paid out is rounded to one decimal: 33.33 less 3 % is 32.3301 and gives 32.3, while
    // 1.5 less 3 % is 1.455 and gives 1.5 again, so on small amounts the fee can vanish.
    const QList<Case> cases{{100, 100, true, 97},      {100.01, 100, false, 0}, {10, 100, true, 9.7},
                            {33.33, 100, true, 32.3},  {0, 0, true, 0},         {0.01, 0, false, 0},
                            {1.5, 100, true, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " of " << c.available);
        const Withdrawal withdrawal = withdrawal_of(c.amount, c.available);
        EXPECT_EQ(withdrawal.allowed, c.allowed);
        EXPECT_DOUBLE_EQ(withdrawal.paid_out, c.paid_out);
    }
}

class WithdrawalWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Set before the folders and tables are made, so that they land in the temporary folder
        // and not in the data of an installed program.
        qputenv("QELMAR_DATA_FOLDER", folder.path().toLocal8Bit());
        ASSERT_TRUE(ensure_data_folders() && define_local_tables());
        program_session().account = QStringLiteral("acct1");
        program_session().store = QStringLiteral("总店");
        // The other store's row comes first and holds another amount: a lookup that took the first
        // row of the account would show 500 instead of 100.
        ASSERT_TRUE(seed_local_row(table_names::online_funds, {"可提现金额", "授权账号", "授权门店"}, {"500", "acct1", "分店"}));
        ASSERT_TRUE(seed_local_row(table_names::online_funds, {"可提现金额", "授权账号", "授权门店"}, {"100", "acct1", "总店"}));
    }
    void TearDown() override { qunsetenv("QELMAR_DATA_FOLDER"); }

    QApplication& app = test_application();
    QTemporaryDir folder;
    MessageRecorder recorder;
};

TEST_F(WithdrawalWindowTest, OpensOnItsFirstPageWithTheStoresAmountAndChecksWhatIsTyped) {
    open_withdrawal_window(program_session());
    // The window is found among the top-level widgets. The QPointer turns null when the window is
    // deleted, which the last check relies on.
    QPointer<WithdrawalWindow> window;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<WithdrawalWindow*>(widget))
            window = found;
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pages()->currentIndex(), 0);
    EXPECT_EQ(window->pages()->tabText(0), "提现");
    EXPECT_EQ(window->pages()->tabText(1), "明细");
    EXPECT_EQ(window->available_label()->text(), "100");

    // Each row holds the text typed, the text left in the field, the amount paid out and the
    // messages. The keys arrive one by one, so 100.01 passes through 100 and 100.0, and only its
    // last digit goes over the limit. The field then falls back to 0 with a single message.
    const QList<std::tuple<QString, QString, QString, QStringList>> typed{
        {"10", "10", "9.7", {}},
        {"100", "100", "97", {}},
        {"100.01", "0", "0", {"提现金额不能大于现有金额！"}},
        {"", "", "0", {}},
    };
    for (const auto& [text, left, paid, messages] : typed) {
        SCOPED_TRACE(text.toStdString());
        recorder.messages.clear();
        window->amount_field()->clear();
        QTest::keyClicks(window->amount_field(), text);
        // Typing an empty text sends no key, so the handler is called directly to cover the empty
        // field.
        if (text.isEmpty())
            window->amount_changed();
        EXPECT_EQ(window->amount_field()->text(), left);
        EXPECT_EQ(window->paid_out_label()->text(), paid);
        EXPECT_EQ(recorder.messages, messages);
    }
    window->close();
    // A deferred deletion waits for the event loop, which does not run here, so the pending one is
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}
