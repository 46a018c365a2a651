/*
 * Fills, sizes and runs an options dialog whose rows edit variables owned by others. A caller sets
 * the caption and adds rows through Rows(), then calls ShowModal, which prepares the window in
 * FormShow, runs it and empties it again in FormClose. The rows write their values back only when
 * OK is pressed, so they must be in place before ShowModal and are gone when it returns. Whenever
 * the box reports changed rows, the dialog is measured anew.
 */
#include "app/dialogs/Dlg_Default.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWhatsThis>
#include <cmath>

#include "platform/DeviceNotes.h"
#include "app/dialogs/Props.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "panel/displays/messwerk.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"
#include "platform/ShownNames.h"

std::function<void(const std::string&)> TDefault_Dlg::PinDialog;
std::function<bool()> TDefault_Dlg::CompiledMode;

TDefault_Dlg::TDefault_Dlg(QWidget* parent) : QDialog(parent) {
  setObjectName("Default_Dlg");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setMinimumWidth(kMinWidth);
  // Holds only until the first FormShow, which sets the bound from the screen height.
  setMaximumHeight(400);
  Box = new TPropScrollbox(this);
  Box->OnRowsChanged = [this] { RowsChanged(); };
  Panel1 = new QWidget(this);
  PinBtn = new QToolButton(Panel1);
  PinBtn->setGeometry(5, 19, 24, 24);
  PinBtn->setAutoRaise(true);
  PinBtn->setText("...");
  PinBtn->hide();
  OKBtn = new QPushButton("&OK", Panel1);
  OKBtn->setDefault(true);
  OKBtn->setAutoDefault(true);
  CancelBtn = new QPushButton("&Abbrechen", Panel1);
  CancelBtn->setAutoDefault(false);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(PinBtn, &QToolButton::clicked, this, [this] {
    if (!PinDialog) return;
    std::string shown = caption_;  // as shown, its first CR a blank
    if (const std::size_t cr = shown.find('\r'); cr != std::string::npos) shown[cr] = ' ';
    PinDialog(shown);
  });
  Localize();
  resize(kMinWidth, kPanelHeight);
}

// Clears the rows while the dialog still exists; the box itself goes later, as a child widget.
TDefault_Dlg::~TDefault_Dlg() { Box->Clear(); }

void TDefault_Dlg::Localize() {
  int lang = LanguageIndex;
  CancelBtn->setText(Pick3(lang, "&Abbrechen", "&Cancel", "&Annuler"));
  PinBtn->setToolTip(Pick3(lang, "Anschlüsse...", "Pins connections...", "Raccordements..."));
}

void TDefault_Dlg::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  int w = width(), h = height();
  Box->setGeometry(0, 0, w, std::max(0, h - kPanelHeight));
  Panel1->setGeometry(0, h - kPanelHeight, w, kPanelHeight);
  // In a 192 wide panel OK stands at 35 and Cancel at 113, both anchored to the right edge.
  OKBtn->setGeometry(w - 157, 18, 75, 25);
  CancelBtn->setGeometry(w - 79, 18, 75, 25);
}

// The caption is kept unaltered for Caption() and the pin dialog; only the window title gets the
// one-line form.
void TDefault_Dlg::SetCaption(const std::string& caption) {
  caption_ = caption;
  setWindowTitle(ShownQ(files::Readable(devnotes::OneLine(caption))));
}

void TDefault_Dlg::ShowPinButton(bool show) { PinBtn->setVisible(show); }

TPropRows& TDefault_Dlg::Rows() { return *Box; }

// Takes the width from the first row's editor and the height from all rows plus the button panel.
// With a bound of 576, rows of 300 give a height of 347 and no scroll bar; rows of 700 give 576,
// which leaves 529 for the box, so 18 is added to the width for the scroll bar.
void TDefault_Dlg::FitToRows() {
  Box->ArrangeRows();
  Box->FitNameColumn();
  Box->FitWidth();
  int w = width();
  if (!Box->Rows.empty()) w = Box->Rows.front()->Editor->width();
  w = std::max(w, kMinWidth);
  int h = std::min(Box->TotalHeight + kPanelHeight, maximumHeight());
  setMaximumWidth(QWIDGETSIZE_MAX);
  resize(w, h);
  if (h - kPanelHeight < Box->TotalHeight) resize(w + kScrollBarWidth, h);
}

void TDefault_Dlg::RowsChanged() {
  // The first pass may resize the dialog and with it the box; the second measures the rows at that
  // new size.
  FitToRows();
  FitToRows();
}

void TDefault_Dlg::FocusFirstEditor() {
  for (auto& r : Box->Rows) {
    if (!r->Visible()) continue;
    for (QWidget* w : r->Editor->PropPanel->findChildren<QWidget*>()) {
      // Tests isHidden rather than isVisible, because FormShow calls this before the dialog is on
      // screen, when no child counts as visible yet.
      if (w->isHidden() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

bool TDefault_Dlg::HelpButtonShown() const { return help_ != 0 && !(CompiledMode && CompiledMode()); }

void TDefault_Dlg::FormShow() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  int sh = screen ? screen->geometry().height() : 768;
  // Three quarters of the screen height: 1080 gives 810, and the fallback of 768 gives 576.
  // FitToRows reads this bound, so it is set first.
  setMaximumHeight(sh - sh / 4);
  setWindowTitle(ShownQ(files::Readable(devnotes::OneLine(caption_))));
  // Changing a window flag hides a window that is already shown, so this belongs before exec.
  setWindowFlag(Qt::WindowContextHelpButtonHint, HelpButtonShown());
  FitToRows();
  Box->Prepare();
  if (screen) {
    QRect a = screen->availableGeometry();
    // Centring uses the size FitToRows has just set and must follow it.
    move(a.center() - QPoint(width() / 2, height() / 2));
  }
  FocusFirstEditor();
}

void TDefault_Dlg::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::LanguageChange) Localize();
}

bool TDefault_Dlg::event(QEvent* e) {
  if (e->type() == QEvent::EnterWhatsThisMode) {
    // The title bar's help button serves as a plain help call, so the what's-this mode is left at
    // once and the event goes no further.
    QWhatsThis::leaveWhatsThisMode();
    if (help_ != 0) ShowHelpTopic(help_);
    return true;
  }
  return QDialog::event(e);
}

void TDefault_Dlg::OKBtnClick() {
  if (!Box->WriteBack()) return;  // a row refused its text and said why; the dialog stays open
  accept();
}

// Leaves the shared dialog without rows and pin button, so that the next caller starts from an
// empty one.
void TDefault_Dlg::FormClose() {
  Box->Clear();
  PinBtn->hide();
}

int TDefault_Dlg::ShowModal() {
  FormShow();
  int r = exec() == QDialog::Accepted ? mrOK : mrCancel;
  FormClose();
  return r;
}

// ---- pictures and installation -----------------------------------------------------------

void RegisterOptionsDialogPictures() {
  // The pointer instrument's eight styles, each drawn by the meter movement itself.
  std::vector<QPixmap> meters;
  for (const QImage& face : MeterBitmaps()) meters.push_back(QPixmap::fromImage(face));
  RegisterPropImageList("MeterBitmaps", std::move(meters));
  RegisterPropImageList("ImageList1", {});
}

// The dialog is not owned here. Passing nullptr withdraws both the dialog and the factory, which
// has to happen before the dialog is deleted.
void InstallOptionsDialog(TDefault_Dlg* dialog) {
  RegisterOptionsDialogPictures();
  SetOptionsDialog(dialog);
  if (dialog)
    SetOptionsDialogFactory([] { return std::make_unique<TDefault_Dlg>(); });
  else
    SetOptionsDialogFactory(nullptr);
}
