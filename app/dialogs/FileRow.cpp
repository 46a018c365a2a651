#include "app/dialogs/FileRow.h"

#include <QLineEdit>

#include "core/Publics.h"
#include "core/Translator.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "platform/qt/QtStrings.h"

// The project file keeps the name in a Windows-1252 field: a name it cannot hold is kept
// relative to the project's folder where it lies there (a run's current folder is that one),
// else refused now - nothing reaches the project.
std::optional<std::string> StorableChoice(const std::string& chosen, const std::string& caption) {
  const std::string projectFolder = files::WithSlash(ProjectFolder);
  const bool folderIsCurrent = !projectFolder.empty() && files::CurrentDir() == projectFolder;
  if (auto stored = files::Storable(chosen, folderIsCurrent ? projectFolder : std::string())) return stored;
  const std::string text = ByLanguage(
      "Dieser Name enth\xE4lt Buchstaben, die eine Projektdatei nicht speichern kann: " + chosen +
          "; bitte einen anderen Namen w\xE4hlen",
      "This name holds letters a project file cannot store: " + chosen + "; choose another name",
      "Ce nom contient des lettres qu'un fichier de projet ne peut pas enregistrer : " + chosen +
          " ; choisissez un autre nom");
  if (!devnotes::Add(caption, text)) ui::Ui().MessageBox(caption, text, ui::Buttons::OK, ui::Icon::Warning);
  return std::nullopt;
}

void TStoredFileRow::Show(const std::string& row) {
  row_ = row;
  // The letters, not the escapes' bytes: the text is only read back once the user changed it.
  shown_ = ShownQ(row);
  edit_->setText(shown_);
}

bool TStoredFileRow::Choose(const std::string& chosen, const std::string& caption) {
  const auto stored = StorableChoice(chosen, caption);
  if (stored) Show(*stored);
  return stored.has_value();
}

std::optional<std::string> TStoredFileRow::Unchanged() const {
  if (edit_->text() == shown_) return row_;
  return std::nullopt;
}

std::string TStoredFileRow::Typed() const {
  const QString typed = edit_->text();
  if (auto kept = KeptQ(typed)) return *kept;
  return FromPathQ(QString(typed).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

std::string TStoredFileRow::Current() const { return Unchanged().value_or(Typed()); }

std::optional<std::string> TStoredFileRow::Take(const std::string& caption) const {
  if (auto kept = Unchanged()) return kept;
  return StorableChoice(Typed(), caption);
}
