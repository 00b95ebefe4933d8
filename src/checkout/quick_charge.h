#pragma once
// F1–F8 on the main window charge the item bound to that key (identifiers 33001–33008) as one cash
// sale to a walk-in customer and print its receipt.
#include "sales/hot_key_store.h"

#include <QString>

class PrintDevice;
struct StoreSession;

constexpr int kFirstHotKeyId = 33001;
constexpr int kHotKeyCount = 8;

// Books the key's item, then prints its receipt on the calling window's print object. While a charge
// runs another key press is refused with "请等待打印完成"; an identifier outside the eight does nothing.
void quick_charge_key(StoreSession& session, PrintDevice& device, int hot_key_id);

// The receipt of a quick charge: the checkout frame around the item and its amount.
QString quick_charge_receipt_text(const QString& store_name, const HotKeyItem& item, const QString& time_text,
                                  const QString& operator_name);
