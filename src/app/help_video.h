#pragma once
// A help-video button: its address is a setting, opened in the default web browser.
#include <QString>

// Opens the address of the setting when it is an http or https address; anything else (empty, a file,
// a program) is not opened. True when it was handed to the browser.
bool open_help_video(const QString& setting_key);
