#pragma once
// The card issue's confirm: the records through the card issue store, then the member's photo (kept
// and, online, put on the photo server) and the receipt.
#include "data/store_session.h"
#include "members/card_issue_store.h"

#include <QString>

struct CardIssueOutcome {
    bool success = false;
    QString message;           // the last message shown to the operator
    QString photo_error;       // set when a taken photo could not be saved or uploaded
    QString receipt_error;     // set when the receipt was not printed or its copy not written (shown too)
};

inline const QString kCardIssuedMessage = QStringLiteral("会员办理成功！");

// Writes the records; once they were applied or queued, saves and uploads the photo and prints the
// receipt (a receipt that did not come out is told). A refusal is shown once. True when the card was issued and "会员办理成功！" shown.
bool issue_member_card(StoreSession& session, const CardIssueInput& input,
                       CardIssueOutcome* outcome = nullptr);
