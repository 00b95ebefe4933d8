#pragma once
// Turns one request packet into its reply: checks the packet, the session and the identity, and runs
// the commands of the request in one transaction.
#include "protocol/wire_codec.h"

class Storage;

WireValues handle_packet(Storage& storage, const WireValues& packet);

