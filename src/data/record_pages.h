#pragma once
// The paged queries: a command asked again with its field "偏移" moved on by a page each time.
#include "core/result.h"
#include "data/store_session.h"
#include "protocol/record_set.h"

#include <QString>
#include <functional>

struct PageRequest {
    int command = 0;
    int page_size = 0;
    QString key;         // a page whose first value of this field repeats the page before's ends the loop
    int most_pages = -1; // below 0: no limit
};

// Asks for the pages and hands each to `page`, until a page is empty, short or repeats the one before,
// or `most_pages` were asked for. Answers how many requests were sent; the connection is closed after.
Result<int> request_pages(StoreSession& session, const PageRequest& request,
                          const std::function<void(const RecordSet&)>& page);
