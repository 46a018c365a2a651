/*
 * Tells an untouched row from an edited one by comparing the edit's text with what Show put there.
 * Show sets row, reference text and edit together, and the read-back methods depend on all three
 * agreeing.
 */
#include "app/dialogs/FileRow.h"

#include <QLineEdit>

#include "core/Publics.h"
#include "platform/Files.h"
#include "platform/qt/QtStrings.h"

void TStoredFileRow::Show(const std::string& row) {
  row_ = row;
  // The letters, not the escapes' bytes: the text is only read back once the user changed it.
  shown_ = ShownQ(row);
  edit_->setText(shown_);
}

bool TStoredFileRow::Choose(const std::string& chosen, const std::string& caption) {
  const auto stored = StorableChoice(chosen, caption);
  // Show makes the choice the new baseline, so Unchanged returns it afterwards.
  if (stored) Show(*stored);
  return stored.has_value();
}

std::optional<std::string> TStoredFileRow::Unchanged() const {
  // Text is compared, not an edit flag: typing and then undoing it yields the stored bytes again.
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
