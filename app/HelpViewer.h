#pragma once
// The help window: the program's own help pages (HTML in "help/<language>/" of the program
// folder), opened by context number. A context without a page of its own opens the contents.
#include <QWidget>
#include <string>

#include "platform/Help.h"

class QTextBrowser;

class THelpViewer : public QWidget, public HelpService {
  Q_OBJECT
 public:
  explicit THelpViewer(const std::string& helpFolder, QWidget* parent = nullptr);
  bool Available() const override { return true; }
  // The file argument names the old help file; our pages are found by the context alone.
  void ShowTopic(const std::string& file, int context) override;
  void ShowSection(const std::string& file, int context, const std::string& section) override;
  // The page a context opens in the current language (a path), "" when there is none at all.
  std::string PageFor(int context) const;
  QTextBrowser* Browser() const { return browser_; }

 protected:
  // An open help window turns to the same page in the language just chosen.
  void changeEvent(QEvent* e) override;

 private:
  void PlaceOnScreen();
  void Load(int context, const std::string& section);
  std::string folder_;
  int context_ = kNoContext;
  std::string section_;
  static constexpr int kNoContext = -1;
  QTextBrowser* browser_;
};

// Context numbers of the program's own pages.
enum : int {
  kHelpContents = 0,
  kHelpMainWindow = 1,
  kHelpBoard = 2,
  kHelpLibrary = 3,
  kHelpPanel = 4,
  kHelpRun = 5,
};
