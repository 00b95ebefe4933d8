#pragma once
// The program-wide objects: the server client, the shared record set of the last reply and the
// program's store session (start-up and the login fill it; windows are handed it).
#include "data/server_client.h"
#include "data/store_session.h"
#include "protocol/record_set.h"

void init_global_variables();
void free_global_variables();

ServerClient& server_client();
RecordSet& record_set_object();
StoreSession& program_session();
