#include "app/note_store.h"

#include "data/server_link.h"

QString note_time_text(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

Result<void> add_note(StoreSession& session, const QString& content, const QDateTime& when) {
    if (content.isEmpty())
        return failure(kEmptyNoteMessage);
    WriteOperation operation(session);
    operation.add(command::add_note, {{QStringLiteral("日期"), note_time_text(when)},
                                      {QStringLiteral("录入者"), session.operator_name},
                                      {QStringLiteral("内容"), content}});
    return operation.commit();
}
