#include "data/exit_handler.h"

#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/server_link.h"

#include <QDir>
#include <QSaveFile>

namespace {
void write_marker(const QByteArray& text) {
    QDir().mkpath(data_folder());
    QSaveFile file(online_marker_path());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text);
        file.commit();
    }
}
} // namespace

QString online_marker_path() { return data_folder() + QStringLiteral("/On-line.dll"); }

void exit_handler() {
    if (runtime().offline_mode)
        return;
    if (!connect_server()) {
        write_marker("-1");
        return;
    }
    WireValues reply;
    server_client().send_and_receive(make_request_packet(build_request_text(207, identity_fields()),
                                                         runtime().session_token),
                                     reply);
    disconnect_server();
    write_marker("0");
}
