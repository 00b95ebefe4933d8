#pragma once
// How many members the store has: online the rows of command 63, offline the local member records.
// -1 when the server cannot be reached (the caller then changes nothing).
int member_count();
