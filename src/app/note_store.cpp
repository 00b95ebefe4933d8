/*
 * Turns a note into one add_note write, stamped with the time and the session's operator, and
 * hands back the result of the commit.
 */
#include "app/note_store.h"

#include "data/server_link.h"

namespace notes {

QString time_text(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

Result<void> add(StoreSession& session, const QString& content, const QDateTime& when) {
    // Checked before the WriteOperation is made, so a refused note starts no write.
    if (content.isEmpty())
        return failure(kEmptyNoteMessage);
    WriteOperation operation(session);
    operation.add(command::add_note, {{note_columns::date, time_text(when)},
                                      {note_columns::author, session.operator_name},
                                      {note_columns::content, content}});
    return operation.commit();
}

} // namespace notes
