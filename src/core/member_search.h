#pragma once
// The member search of the store server and of the desk's offline road: a card number found by its
// start, a name or a mobile by any part of it, the text taken as it is (never as a pattern); at most
// a page of members, in row order.
#include <QString>

inline constexpr int kMemberSearchRows = 500;

// Whether the member's card number begins with `text` or its name or mobile holds it; an empty text
// finds no one.
bool member_found(const QString& card_number, const QString& name, const QString& mobile, const QString& text);
