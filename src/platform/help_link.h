#pragma once
// The help links of the windows: each address is a setting, opened in the default web browser.
#include <QString>

// Opens the address the setting holds; only an http or https address is opened. False when the setting
// holds none or another kind of address.
bool open_help_link(const QString& setting_key);
// Opens an http or https address in the default web browser; false for any other.
bool open_web_address(const QString& address);
