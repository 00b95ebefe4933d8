#pragma once
// F1–F8 on the main window charge the item set for that key (identifiers 33001–33008).
constexpr int kFirstHotKeyId = 33001;
constexpr int kHotKeyCount = 8;

// Set while the receipt-printing window is open; a key press then waits for it.
void set_receipt_printing(bool printing);
// Returns the key number 1–8 that was charged, 0 when refused or not a hot key.
int quick_charge_hot_key_handler(int hot_key_id);
