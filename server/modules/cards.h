#pragma once
// Card types and package tickets (rows of 项目设置表); and the card types that
// `qelmar-server add-card-type` makes.
#include "protocol/command_catalogue.h"

#include <QString>

class Storage;

// The card type kinds: "次卡", "储值卡", "年限卡".
bool is_card_kind(const QString& kind);

// Adds a card type of the kind from the fields of the add_*_card_type commands (卡种名称 … 卡种包含项目), with the
// same checks; the refusal's text, or empty when the row was added.
QString add_card_type_row(Storage& storage, const QString& account, const QString& store, const QString& kind,
                          const NamedFields& fields);
