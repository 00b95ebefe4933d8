#pragma once
// The writable folder that stands in for "beside the program": files the program writes for itself
// (such as the banned-words list) live here, not in the install folder.
#include <QString>

// Setting "program/folder"; by default ~/.local/share/qelmar/program.
QString program_folder();
// The default home of one of the program's own folders: ~/.local/share/qelmar/<sub>.
QString qelmar_data_location(const QString& sub);
