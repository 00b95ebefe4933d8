#pragma once
// The consumption lines of 会员消费明细表 that every card sale, fee and settlement writes: on the
// server in the sale's own operation, locally once it was applied or queued.
#include "data/server_link.h"

#include <QString>

// A line of 会员消费明细表: what was consumed, its amount text, and the card as the sale leaves it.
struct ConsumptionLine {
    QString card_number, day, content, amount, left_items, balance, points;
};

namespace consumption_lines {

// member_consumption and member_consumption_copy of the line. When the batch debited the card before
// them, the server writes the items and balance as the debit left the card instead of the ones sent.
void add(WriteOperation& operation, const ConsumptionLine& line);
// The line appended to the local 会员消费明细表.
void append_local(const StoreSession& session, const ConsumptionLine& line);

} // namespace consumption_lines
