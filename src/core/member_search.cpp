#include "core/member_search.h"

bool member_found(const QString& card_number, const QString& name, const QString& mobile, const QString& text) {
    return !text.isEmpty() && (card_number.startsWith(text) || name.contains(text) || mobile.contains(text));
}
