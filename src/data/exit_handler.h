#pragma once
// Run when the operator ends the program: tells the server (exit_notice) and leaves the marker
// "On-line.dll" saying whether this exit reached it ("0") or not ("-1"). Offline runs leave it alone.
#include <QString>

QString online_marker_path();
struct StoreSession;

void exit_handler(const StoreSession& session);
