#pragma once
// The parts list window: the list of the project's components as plain text, which the user
// prints, saves as a text file or loads from one. The main window fills it; the two check boxes
// ask it to build the list again.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPrinter;
class QToolButton;

class TSList : public QDialog {
  Q_OBJECT
 public:
  explicit TSList(QWidget* parent = nullptr);

  // The memo's lines (ANSI texts).
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);
  void Clear();
  void AddLine(const std::string& line);
  void ScrollToTop();

  // Text file with CR LF line ends; false (after the error message) when it cannot be written
  // or read.
  bool SaveToFile(const std::string& path);
  bool LoadFromFile(const std::string& path);
  // Three empty lines, then every line indented by one tab, in the memo's font at a seventh of
  // an inch; as many pages as the lines need.
  bool PrintTo(QPrinter& printer);

  bool Makros() const;
  bool Gruppen() const;
  void SetHintsOn(bool on);
  // The memo now holds the list the program built (not a loaded or edited text): a change of
  // language builds it again in the new language.
  void MarkGenerated();

  // The list options changed (bound by the main window to its list-building command).
  std::function<void(TSList&)> Aktualisieren;

  QPlainTextEdit* Memo = nullptr;
  QToolButton* SB_Print = nullptr;
  QToolButton* SB_Load = nullptr;
  QToolButton* SB_Save = nullptr;
  QCheckBox* CB_Makros = nullptr;
  QCheckBox* CB_Gruppen = nullptr;

  void SB_PrintClick();
  void SB_LoadClick();
  void SB_SaveClick();

 protected:
  // A change of language: the window's own texts again.
  void changeEvent(QEvent* e) override;

 private:
  void Localize();
  void OptionsClicked();
  bool generated_ = false;
};
