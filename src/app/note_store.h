#pragma once
// The notebook: one note (记事本表: 日期, 录入者, 内容) written by add_note, offline queued.
#include "core/result.h"
#include "data/store_session.h"

#include <QDateTime>
#include <QString>

inline const QString kEmptyNoteMessage = QStringLiteral("请输入记录内容！");

namespace notes {

// "yyyy-MM-dd hh:mm:ss": the note's time.
QString time_text(const QDateTime& when);

// Writes the note of the session's operator; an empty content is refused (kEmptyNoteMessage).
Result<void> add(StoreSession& session, const QString& content, const QDateTime& when = QDateTime::currentDateTime());

} // namespace notes
