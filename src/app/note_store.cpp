#include "app/note_store.h"

#include "data/server_link.h"

namespace notes {
QString time_text(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

Result<void> add(StoreSession& session, const QString& content, const QDateTime& when) {
    if (content.isEmpty())
        return failure(kEmptyNoteMessage);
    WriteOperation operation(session);
    operation.add(command::add_note, {{QStringLiteral("日期"), time_text(when)},
                                      {QStringLiteral("录入者"), session.operator_name},
                                      {QStringLiteral("内容"), content}});
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}
} // namespace notes
