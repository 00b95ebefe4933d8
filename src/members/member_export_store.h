#pragma once
// The member export's data: whether the store may export, its members in the file's columns page by
// page, and the log line. Online the server answers (and holds the right); offline the local
// 会员资料表 and the right as the last online answer left it in the local settings record.
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QStringList>
#include <functional>

inline const QString kNoExportRight = QStringLiteral("没有导出会员权限！");

namespace member_exports {

// The file's 21 column names; 维护详情 stands under "维护情况".
const QStringList& header();

// Online the server's export_right, its answer mirrored into the local settings record; offline that record.
// A store without a record may export.
Result<bool> allowed(StoreSession& session);

// Every member of the store in the header's columns (卡密码 "已设置" or empty), handed to `page` one page at a
// time: online the pages of member_export_page (100 members each) as the server names them, offline the local
// rows as one page. Answers how many pages were asked for (0 offline).
Result<int> list_members(StoreSession& session,
                         const std::function<void(const QList<QStringList>&)>& page);

// "导出会员资料": online add_log_line and the local row; offline the local row and the queue.
Result<void> log(StoreSession& session);

} // namespace member_exports
