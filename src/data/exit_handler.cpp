#include "data/exit_handler.h"

#include "core/atomic_file.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/server_link.h"

#include <QDebug>

namespace {
// The program is ending: nobody is left to tell but the log.
void write_marker(const QByteArray& text) {
    if (!write_file_atomically(online_marker_path(), text))
        qWarning() << "online marker not written:" << online_marker_path();
}
} // namespace

QString online_marker_path() { return data_folder() + QStringLiteral("/On-line.dll"); }

void exit_handler(const StoreSession& session) {
    if (session.offline)
        return;
    if (!connect_server()) {
        write_marker("-1");
        return;
    }
    WireValues reply;
    server_client().send_and_receive(
        make_request_packet(request_text(session, command::exit_notice), session.token), reply);
    disconnect_server();
    write_marker("0");
}
