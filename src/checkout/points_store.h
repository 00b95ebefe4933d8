#pragma once
// A member's points: read for the points window (online points_card, offline the local row) and spent as one
// operation (spend_points takes them off the card under its row lock, points_consumption and its copy the
// consumption line, add_log_line the log line); the local card, consumption line and log row follow once it
// was applied or queued.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>
#include <optional>

struct PointsCard {
    QString points;  // 积分
    QString balance; // 卡片余额
    QString items;   // 包含项目
};

namespace points {

// nullopt when the store has no such card.
Result<std::optional<PointsCard>> load_card(StoreSession& session, const QString& card_number);

// The window's checks of the typed points against the card's current points: "请正确输入要消费的积分"
// for nothing typed, "请输入正数积分值" for no positive number, "输入积分大于现有积分" beyond the card's
// points; empty when they may be spent. The server checks again against the card as it stands.
QString refusal(const QString& typed, const QString& current);

// Spends the points; `card` is the card as the window loaded it (its items and balance go into the
// consumption line). Offline the local row is checked as the server checks it and a card with a
// password is not debited. A card with a password needs member_cards::verify_password first online.
Result<void> spend(StoreSession& session, const QString& card_number, const QString& points,
                   const PointsCard& card);

// "积分消费-额度:" + points + "  会员卡号:" + card number: the log line's action.
QString log_action(const QString& card_number, const QString& points);

} // namespace points
