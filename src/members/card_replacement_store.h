#pragma once
// A lost card replaced by a new card number: the member row, its consumption lines and its renewal and
// online-purchase records renumbered (replace_card, replace_card_consumption, replace_card_records), the
// fee's consumption line (member_consumption and its copy), the fee booked as cash on the day line and the
// log line, as one privileged operation (online after the manager's approval, offline queued and approved
// again at the replay); the local rows follow once.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>

inline const QString kCardReplacedMessage = QStringLiteral("补卡成功！请刷新查看！");
inline const QString kNewCardTakenMessage = QStringLiteral("新卡号重复使用，请修改！");
inline const QString kOldCardMissingMessage = QStringLiteral("您输入的原卡号不存在！");
inline const QString kBadFeeMessage = QStringLiteral("补卡费输入错误！");
inline const QString kNegativeFeeMessage = QStringLiteral("补卡费不能为负数！");

struct CardReplacement {
    QString old_card;
    QString new_card;
    QString fee; // a money text
};

namespace card_replacements {

// The typed fee as the operation books it: empty is "0"; refused with kBadFeeMessage when it is no
// money text and with kNegativeFeeMessage when it is below zero.
Result<QString> fee(const QString& typed);

// Refused with kNewCardTakenMessage when the store has the new number (so also when both numbers are the
// same) and with kOldCardMissingMessage when it lacks the old one: online by card_lookup, offline by the
// local rows; the server checks again within its writes. On a failure nothing was written.
Result<void> replace_lost(StoreSession& session, const CardReplacement& replacement);

} // namespace card_replacements
