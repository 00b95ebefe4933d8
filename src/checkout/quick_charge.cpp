#include "checkout/quick_charge.h"

#include "app/messages.h"
#include "checkout/quick_charge_store.h"
#include "core/date_text.h"
#include "printing/receipt_layout.h"

#include <QScopeGuard>

namespace {
// Set from the key press until its receipt is printed (or the charge ends otherwise).
bool charge_running = false;
} // namespace

QString quick_charge_receipt_text(const QString& store_name, const HotKeyItem& item, const QString& time_text,
                                  const QString& operator_name) {
    const QString lines = QStringLiteral("收费项目:    \r\n") + item.name + QStringLiteral("\r\n金额:") + item.price
                          + QStringLiteral("\r\n");
    return checkout_receipt_text({store_name, lines, item.price, time_text, operator_name, QString()});
}

void quick_charge_key(StoreSession& session, PrintDevice& device, int hot_key_id) {
    if (charge_running) {
        show_message(QStringLiteral("请等待打印完成"));
        return;
    }
    const int key = hot_key_id - kFirstHotKeyId + 1;
    if (key < 1 || key > kHotKeyCount)
        return;
    charge_running = true;
    const auto charge_ended = qScopeGuard([] { charge_running = false; });
    const auto item = quick_charges::charge_key(session, key);
    if (!item) {
        show_failure(item.error());
        return;
    }
    if (!*item) {
        show_message(QStringLiteral("未设置此快捷键！"));
        return;
    }
    // The sale stands whatever the printer does; the operator is told why there is no receipt.
    ReceiptWindow window = open_receipt_window(session.account);
    window.text = quick_charge_receipt_text(session.store, **item, time_text(), session.operator_name);
    (void)passed(print_checkout_receipt(device, window, {session.account, session.store, session.stub_flag}));
}
