#pragma once
// Turns one request packet into its reply: checks the packet, the session and the identity, and runs
// the commands of the request in one transaction.
#include "data/wire_codec.h"

class Storage;

WireValues handle_packet(Storage& storage, const WireValues& packet);

struct ParsedRequest {
    int command = 0;
    QStringList fields;
};
// "{N}{f1}...{fn}"; nullopt when the text is not of that form.
std::optional<ParsedRequest> parse_request_text(const QString& text);
