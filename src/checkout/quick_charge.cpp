#include "checkout/quick_charge.h"

#include "app/messages.h"

namespace {
bool receipt_printing = false;
}

void set_receipt_printing(bool printing) { receipt_printing = printing; }

int quick_charge_hot_key_handler(int hot_key_id) {
    if (receipt_printing) {
        show_message(QStringLiteral("请等待打印完成"));
        return 0;
    }
    const int key = hot_key_id - kFirstHotKeyId + 1;
    return key >= 1 && key <= kHotKeyCount ? key : 0;
}
