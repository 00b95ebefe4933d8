#pragma once
// Card passwords as requests, the queue and the tables hold them: the salted hash of the typed password,
// written as hex digits so that it passes the request keyword filter (which refuses "$" and words that
// Base64 text holds). An empty password stays empty: no password is set.
#include <QString>

QString card_password_text(const QString& typed_password);
bool card_password_matches(const QString& typed_password, const QString& stored_text);
