#pragma once
// Qt's own texts (buttons of message boxes, file dialogs, overwrite questions) in the chosen
// language, from the translations that Debian installs with Qt.
#include <QStyledItemDelegate>

// True when a translation was loaded (German and French); English needs none. Qt's own words
// that come from the locale rather than a catalogue (a file's kind, a size's unit) follow the
// chosen language too, and so does every file dialog the program shows (see below).
bool InstallQtTranslations(int languageIndex);

// The size and date columns of a file dialog's detail view: Qt writes a file's size and its day
// in the desktop's language whatever the program speaks ("760 bytes", "17 Dec 2026" in a French
// program); this writes them in the program's. Every Qt file dialog the program shows gets it
// when it is shown.
class TFileDialogDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The text a cell shows.
  QString Shown(const QModelIndex& index) const;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
