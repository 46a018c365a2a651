#pragma once
// Qt's own texts (buttons of message boxes, file dialogs, overwrite questions) in the chosen
// language, from the translations that Debian installs with Qt.
// True when a translation was loaded (German and French); English needs none.
bool InstallQtTranslations(int languageIndex);
