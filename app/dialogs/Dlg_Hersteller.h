#pragma once
// The manufacturer information of a device: a maximised window, above three links the user may
// edit with a button each, below them a page view that shows the first link that is set when
// the dialog opens and any link whose button is pressed. Loading a page reaches another
// machine: as the web browser element does, the page view asks under the trust rule first
// (BrowserAddressActions; a Yes is kept for that page), and without a Yes the page stays empty.
// A link to a file is not shown in the page: its button opens it in its own program when it is
// a document, and a program is never run.
#include <QDialog>
#include <memory>

#include "hardware/Dlg_Hersteller40.h"
#include "panel/media/BrowserView.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class THerstellerDlg : public QDialog {
  Q_OBJECT
 public:
  explicit THerstellerDlg(QWidget* parent = nullptr);
  ~THerstellerDlg() override;

  void Fill(const THerstellerSetup& s);
  void Apply(THerstellerSetup& s) const;
  // The first link that is set (0..2); -1 when none is.
  int FirstLink() const;
  // Shows link i (0..2) as the edit holds it: a web page in the page view after the question,
  // a document file in its program. False when nothing was shown or opened.
  bool ShowLink(int i);
  // The page view (nullptr until a page was allowed, or on a system without one).
  TBrowserView* View() { return view_.get(); }

  QGroupBox* GroupBox1;
  QLineEdit* LinkEdit[3];
  QPushButton* LinkBtn[3];
  QWidget* Page;     // where the page is shown
  QLabel* PageNote;  // in the page's place while none is shown

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Note(const QString& text);
  void PlaceView();
  std::unique_ptr<TBrowserView> view_;
  bool opened_ = false;
};

// Makes the dialog the form of ShowHerstellerInfo.
void InstallHerstellerDlg();
