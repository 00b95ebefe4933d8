#pragma once
// Fetches a picture over HTTP into a local file.
#include <QString>

// The local file is replaced only by a fetched picture; on a failed fetch or bytes that are not a
// picture the previous file stays as it was. Returns whether the file was replaced.
bool download_picture(const QString& url, const QString& local_path);
