#pragma once
// Qt's own texts (the standard buttons, the input prompts, the file dialog) in Chinese, from the Qt
// translations the system installs (Debian's qt6-translations-l10n). Without them Qt speaks English.

// False when the translations are not installed (Qt's texts then stay English).
bool install_qt_chinese_texts();
