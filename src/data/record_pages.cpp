/*
 * Walks a paged query by row offset, handing over each page before asking for the next, and closes
 * the link on success and failure alike.
 */
#include "data/record_pages.h"

#include "data/server_link.h"

Result<int> request_pages(StoreSession& session, const PageRequest& request,
                          const std::function<void(const RecordSet&)>& page) {
    QString previous_first;
    int sent = 0;
    while (request.most_pages < 0 || sent < request.most_pages) {
        const qlonglong offset = qlonglong(sent) * request.page_size;
        const auto reply = request_record_set(session, request.command, {{QStringLiteral("偏移"), QString::number(offset)}});
        ++sent;
        if (!reply) {
            disconnect_server();
            return std::unexpected(reply.error());
        }
        const QString first = reply->field(request.key);
        // The sent > 1 guard keeps a first page whose key is empty from matching the still empty
        // previous_first.
        if (reply->record_count() == 0 || (sent > 1 && first == previous_first))
            break;
        previous_first = first;
        page(*reply);
        if (reply->record_count() < request.page_size)
            break;
    }
    disconnect_server();
    return sent;
}
