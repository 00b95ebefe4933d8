#pragma once
// The member export: the store's right to export (备用4 of its 系统设置表 row: "否" refuses, no row or
// any other text allows) and the pages of its members; and the right as `qelmar-server export-right`
// sets it.
#include <QString>

class Storage;

// Sets the store's export right ("是" or "否"), making its settings row when it has none; false when
// the value is neither or the write fails.
bool set_export_right(Storage& storage, const QString& account, const QString& store, const QString& right);
