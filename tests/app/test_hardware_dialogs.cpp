// The device dialogs as a user sees them, offscreen: the settings dialog with its pin button,
// the pin dialog and the pin editor's own dialogs, and the manufacturer links.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <array>
#include <cstdlib>
#include <functional>

#include "platform/HangBound.h"
#include "app/dialogs/Dlg_Default.h"
#include "app/dialogs/Dlg_Hersteller.h"
#include "app/dialogs/Dlg_Pin_Port.h"
#include "app/dialogs/Props.h"
#include "common/PrivateHome.h"
#include "core/MainFlags.h"
#include "core/RunControl.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "hardware/Pin_edit.h"
#include "hardware/TestInterface.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/QtStrings.h"
#include "platform/qt/QtUiServices.h"

namespace {

// Runs f on the next modal dialog of type T, once what it does as it opens has run; a dialog f
// leaves open is cancelled.
template <class T>
void WhenModal(std::function<void(T&)> f) {
  QTimer::singleShot(0, [f] {
    QTimer::singleShot(0, [f] {
      auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr) << "no modal " << T::staticMetaObject.className();
      f(*w);
      if (w->isVisible()) w->reject();
    });
  });
}

template <class W>
W* Control(TPropScrollbox& box, const std::string& row, int n = 0) {
  TProp* p = box.FindProp(row);
  if (!p) return nullptr;
  auto list = p->Editor->PropPanel->findChildren<W*>();
  return n < list.size() ? list[n] : nullptr;
}

// Saves a picture of a dialog for a person to look at (KEL_SHOT_DIR).
void Shot(QWidget& w, const char* name) {
  if (const char* dir = std::getenv("KEL_SHOT_DIR")) w.grab().save(QString(dir) + "/" + name + ".png");
}

class HardwareDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTranslator();
    language_ = LanguageIndex;
    LanguageIndex = 0;
    InstallOptionsDialog(&shared_);
    InstallPinPortDlg(&pins_);
    InstallHerstellerDlg();
  }
  void TearDown() override {
    InstallOptionsDialog(nullptr);
    InstallPinPortDlg(nullptr);
    SetHerstellerForm(nullptr);
    SetUrlOpener(nullptr);
    LanguageIndex = language_;
  }
  TDefault_Dlg shared_;
  TPinPortDlg pins_;
  std::uint8_t language_ = 0;
};

TTestInterface& Device(TBTHardware& h) { return *static_cast<TTestInterface*>(h.Interface()); }

}  // namespace

TEST_F(HardwareDialogs, DirectionSwitchAndOKChangePinCounts) {
  auto h = TBTHardware::CreateForInterface("TTestInterface");
  WhenModal<TDefault_Dlg>([&](TDefault_Dlg& device) {
    EXPECT_FALSE(device.PinBtn->isHidden());
    EXPECT_TRUE(device.HelpButtonShown());
    EXPECT_NE(device.Box->FindProp(Translate("Zur Laufzeit einstellbar")), nullptr);
    WhenModal<TPinPortDlg>([&](TPinPortDlg& p) {
      EXPECT_EQ(p.windowTitle(), "Test interface");
      EXPECT_EQ(p.PinEdit->PortList->count(), 2);
      EXPECT_EQ(p.PinEdit->Grid->rowCount(), 8);
      EXPECT_EQ(p.PinEdit->RangeLabel->text(), "0.000 ... 5.000 (Ausgang)");
      Shot(p, "pin_dialog");
      WhenModal<TDefault_Dlg>([&](TDefault_Dlg& d) {
        auto* combo = Control<QComboBox>(*d.Box, Translate("Richtung"));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentIndex(), 1);
        combo->setCurrentIndex(0);
        Shot(d, "direction_dialog");
        d.OKBtn->click();
      });
      p.PinEdit->ChangeBtn->click();
      EXPECT_EQ(p.PinEdit->RangeLabel->text(), "0.000 ... 5.000 (Eingang)");
      p.OKBtn->click();
    });
    device.PinBtn->click();
    device.OKBtn->click();
  });
  EXPECT_EQ(h->Eigenschaften(), mrOK);
  EXPECT_EQ(h->InputCount(), 7);
  EXPECT_EQ(h->OutputCount(), 5);
}

TEST_F(HardwareDialogs, CancelRestoresDescriptionsAndRanges) {
  auto h = TBTHardware::CreateForInterface("TTestInterface");
  WhenModal<TDefault_Dlg>([&](TDefault_Dlg& device) {
    WhenModal<TPinPortDlg>([&](TPinPortDlg& p) {
      p.PinEdit->Grid->item(1, 1)->setText("Pump");
      PinEditor().PortSelected(1);
      ASSERT_EQ(p.PinEdit->Grid->rowCount(), 4);
      p.PinEdit->Grid->setCurrentCell(0, 1);
      WhenModal<TDefault_Dlg>([&](TDefault_Dlg& d) {
        auto* lo = Control<QLineEdit>(*d.Box, Translate("Bereich") + " [min/max]", 0);
        auto* hi = Control<QLineEdit>(*d.Box, Translate("Bereich") + " [min/max]", 1);
        ASSERT_TRUE(lo && hi);
        lo->setText("-1");
        hi->setText("1");
        d.OKBtn->click();
      });
      p.PinEdit->ChangeBtn->click();
      EXPECT_EQ(p.PinEdit->RangeLabel->text(), "-1.000 ... 1.000 (Eingang)");
      PinEditor().PortSelected(0);
      EXPECT_EQ(p.PinEdit->Grid->item(1, 1)->text(), "Pump") << "the edit survives switching ports";
      p.CancelBtn->click();  // keeps the edits; the device dialog's cancel undoes them
    });
    device.PinBtn->click();
    EXPECT_EQ(Device(*h).Port(0).Pin(1).Description, "Pump");
    device.CancelBtn->click();
  });
  EXPECT_EQ(h->Eigenschaften(), mrCancel);
  EXPECT_EQ(Device(*h).Port(0).Pin(1).Description, "Output 1");
  EXPECT_EQ(Device(*h).Port(1).Pin(0).Min, -10);
  EXPECT_EQ(Device(*h).Port(1).Pin(0).Max, 10);
}

TEST_F(HardwareDialogs, NoRunTimeRowInARunOrACompiledProgram) {
  auto h = TBTHardware::CreateForInterface("TTestInterface");
  const std::string row = Translate("Zur Laufzeit einstellbar");
  for (int k = 0; k < 2; ++k) {
    bool& flag = k == 0 ? Running : CompiledMode;
    const bool old = flag;
    flag = true;
    TDefault_Dlg::CompiledMode = [] { return CompiledMode; };
    WhenModal<TDefault_Dlg>([&](TDefault_Dlg& device) {
      EXPECT_EQ(device.Box->FindProp(row), nullptr) << k;
      EXPECT_EQ(device.Box->FindProp("Kommentar"), nullptr) << k;
      if (k == 1) {
        EXPECT_FALSE(device.HelpButtonShown());
      }
    });
    h->Eigenschaften();
    flag = old;
    TDefault_Dlg::CompiledMode = nullptr;
  }
}

namespace {

// A page view instead of the program's web engine: what it was asked to load.
struct PageViews {
  struct View : TBrowserView {
    explicit View(std::vector<std::string>& loads) : loads(loads) {}
    void SetGeometry(const QRect&) override {}
    void Navigate(const std::string& url, bool) override { loads.push_back(url); }
    void Refresh() override {}
    void GoForward() override {}
    void GoBack() override {}
    bool Busy() const override { return false; }
    std::string LocationURL() const override { return {}; }
    std::string LocationName() const override { return {}; }
    std::vector<std::string>& loads;
  };
  PageViews() {
    SetBrowserViewFactory([this](QWidget*) { return std::make_unique<View>(loads); });
  }
  ~PageViews() { SetBrowserViewFactory(nullptr); }
  std::vector<std::string> loads;
};

std::string LinksFile(const std::array<std::string, 3>& links) {
  const std::string path = files::TempDir() + "HardwareLinks.ini";
  files::RemoveFile(path);
  TMemIniFile ini(path);
  for (int i = 0; i < 3; ++i) ini.WriteString("TTestInterface", "Link" + std::to_string(i + 1), links[static_cast<std::size_t>(i)]);
  ini.UpdateFile();
  return path;
}

}  // namespace

// The dialog opens maximised on the page of the first link that is set; the page reaches
// another machine, so it loads only after the question (Yes is kept for that page), and a
// link's button shows its page the same way.
TEST_F(HardwareDialogs, TheLinksDialogShowsTheFirstPageAfterTheQuestion) {
  UsePrivateHome();
  files::RemoveFile(files::SettingsDir() + "Trust.ini");  // nothing allowed before
  ui::ScopedScriptedUi ui;
  PageViews pages;
  std::vector<QUrl> opened;
  SetUrlOpener([&](const QUrl& u) {
    opened.push_back(u);
    return true;
  });
  OpenHardwareLinks(LinksFile({"", "https://example.com/manual", "www.example.com/drivers"}));
  TTestInterface d;
  ui.Answers = {ui::idYes, ui::idYes};
  bool seen = false;
  WhenModal<THerstellerDlg>([&](THerstellerDlg& dlg) {
    seen = true;
    EXPECT_TRUE(dlg.isMaximized());
    // Over the whole free area of its screen, whatever the window manager made of the state.
    QApplication::processEvents();
    const QRect avail = dlg.screen()->availableGeometry(), frame = dlg.frameGeometry();
    EXPECT_TRUE(frame.contains(avail)) << frame.width() << "x" << frame.height() << " on " << avail.width() << "x"
                                       << avail.height();
    EXPECT_EQ(pages.loads, std::vector<std::string>{"https://example.com/manual"});
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Caption, "Seite laden?");
    EXPECT_NE(ui.Boxes[0].Text.find("example.com:443"), std::string::npos) << ui.Boxes[0].Text;
    EXPECT_FALSE(dlg.PageNote->isVisible());
    Shot(dlg, "links_dialog");
    dlg.LinkBtn[2]->click();
    EXPECT_EQ(pages.loads, (std::vector<std::string>{"https://example.com/manual", "http://www.example.com/drivers"}));
    EXPECT_EQ(ui.Boxes.size(), 2u) << "another page, another question";
  });
  ShowHerstellerInfo(d);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(opened.empty()) << "the pages show in the dialog";
  // Opened again: the page allowed before loads without a question.
  WhenModal<THerstellerDlg>([&](THerstellerDlg&) {});
  ShowHerstellerInfo(d);
  CloseHardwareLinks();
  EXPECT_EQ(pages.loads.back(), "https://example.com/manual");
  EXPECT_EQ(pages.loads.size(), 3u);
  EXPECT_EQ(ui.Boxes.size(), 2u);
}

// On a display with a window manager (ctest PanelOnDisplay): the links window is maximised also
// when its first page asks its question first. The question's own event loop used to run before
// the window was mapped, and the window stayed at its normal size.
TEST(PanelOnDisplay, TheLinksWindowIsMaximisedWhenItsFirstPageAsksFirst) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X11 display with a window manager";
  UsePrivateHome();
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  InstallHerstellerDlg();
  PageViews pages;
  QtUiServices real;
  ui::SetUi(&real);
  OpenHardwareLinks(LinksFile({"https://example.com/manual", "", ""}));
  TTestInterface d;
  // The user answers Yes as soon as the question is there, then looks at the window.
  bool answered = false, looked = false;
  QRect frame, avail;
  QElapsedTimer since;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* dlg = qobject_cast<THerstellerDlg*>(modal)) {
      if (!answered) return;
      if (!since.isValid()) since.start();
      avail = dlg->screen()->availableGeometry();
      frame = dlg->frameGeometry();
      if (frame.contains(avail) || since.elapsed() > kHangBoundMs) {
        looked = true;
        dlg->reject();
      }
      return;
    }
    if (auto* row = modal->findChild<QDialogButtonBox*>())
      if (QPushButton* yes = row->button(QDialogButtonBox::Yes)) {
        answered = true;
        yes->click();
      }
  });
  user.start(100);
  ShowHerstellerInfo(d);
  user.stop();
  CloseHardwareLinks();
  ui::SetUi(nullptr);
  SetHerstellerForm(nullptr);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(looked);
  EXPECT_EQ(pages.loads, std::vector<std::string>{"https://example.com/manual"});
  EXPECT_TRUE(frame.contains(avail)) << frame.width() << "x" << frame.height() << " on " << avail.width() << "x"
                                     << avail.height();
}

// No keeps the page empty; a file never shows by itself and opens by its button only when it
// is a document (a program is never run); closing writes the links as edited.
TEST_F(HardwareDialogs, WithoutYesThePageStaysEmptyAndFilesOpenOnlyByTheirButton) {
  UsePrivateHome();
  files::RemoveFile(files::SettingsDir() + "Trust.ini");  // nothing allowed before
  ui::ScopedScriptedUi ui;
  PageViews pages;
  std::vector<QUrl> opened;
  SetUrlOpener([&](const QUrl& u) {
    opened.push_back(u);
    return true;
  });
  const std::string doc = files::TempDir() + "datenblatt.pdf";
  ASSERT_TRUE(files::WriteAllAtomic(doc, std::string("%PDF-1.4\n")));
  const std::string path = LinksFile({"https://example.com/datasheet", "", ""});
  OpenHardwareLinks(path);
  TTestInterface d;
  ui.Answers = {ui::idNo};
  WhenModal<THerstellerDlg>([&](THerstellerDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Test interface");
    EXPECT_TRUE(pages.loads.empty());
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_TRUE(dlg.PageNote->isVisible());
    EXPECT_EQ(dlg.PageNote->text(), "Die Seite wurde nicht geladen.");
    dlg.LinkEdit[1]->setText("/bin/sh");
    dlg.LinkBtn[1]->click();
    EXPECT_TRUE(opened.empty()) << "a program is never run";
    dlg.LinkEdit[2]->setText(QString::fromStdString(doc));
    dlg.LinkBtn[2]->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_TRUE(pages.loads.empty());
  });
  ShowHerstellerInfo(d);  // closed with the title bar's button: the links are kept all the same
  CloseHardwareLinks();
  TMemIniFile ini(path);
  EXPECT_EQ(ini.ReadSection("TTestInterface"), (std::vector<std::string>{"Link1", "Link2", "Link3"}));
  EXPECT_EQ(ini.ReadString("TTestInterface", "Link1", ""), "https://example.com/datasheet");
  EXPECT_EQ(ini.ReadString("TTestInterface", "Link2", ""), "/bin/sh");
  EXPECT_EQ(ini.ReadString("TTestInterface", "Link3", ""), doc);
}
