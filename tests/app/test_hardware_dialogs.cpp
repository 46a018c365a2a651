// The device dialogs as a user sees them, offscreen: the settings dialog with its pin button,
// the pin dialog and the pin editor's own dialogs, and the manufacturer links.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <cstdlib>
#include <functional>

#include "app/dialogs/Dlg_Default.h"
#include "app/dialogs/Dlg_Hersteller.h"
#include "app/dialogs/Dlg_Pin_Port.h"
#include "app/dialogs/Props.h"
#include "core/MainFlags.h"
#include "core/RunControl.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "hardware/Pin_edit.h"
#include "hardware/TestInterface.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/qt/QtStrings.h"

namespace {

// Runs f on the next modal dialog of type T; a dialog f leaves open is cancelled.
template <class T>
void WhenModal(std::function<void(T&)> f) {
  QTimer::singleShot(0, [f] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr) << "no modal " << T::staticMetaObject.className();
    f(*w);
    if (w->isVisible()) w->reject();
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

// In place of the page the first link would show, the dialog opens on the list of the links
// that are set (the first current); none of them opens by itself.
TEST_F(HardwareDialogs, TheLinksDialogOpensOnItsListOfLinks) {
  std::vector<QUrl> opened;
  SetUrlOpener([&](const QUrl& u) {
    opened.push_back(u);
    return true;
  });
  const std::string path = files::TempDir() + "HardwareLinks.ini";
  files::RemoveFile(path);
  {
    TMemIniFile ini(path);
    ini.WriteString("TTestInterface", "Link1", "");
    ini.WriteString("TTestInterface", "Link2", "https://example.com/manual");
    ini.WriteString("TTestInterface", "Link3", "www.example.com/drivers");
    ini.UpdateFile();
  }
  OpenHardwareLinks(path);
  TTestInterface d;
  bool seen = false;
  WhenModal<THerstellerDlg>([&](THerstellerDlg& dlg) {
    seen = true;
    auto* list = dlg.findChild<QListWidget*>("LinkList");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "https://example.com/manual");
    EXPECT_EQ(list->item(1)->text(), "www.example.com/drivers");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(opened.empty()) << "nothing opens on show";
  });
  ShowHerstellerInfo(d);
  CloseHardwareLinks();
  EXPECT_TRUE(seen);
}

TEST_F(HardwareDialogs, LinksOpenOnlyWhenAskedAndClosingWritesThem) {
  std::vector<QUrl> opened;
  SetUrlOpener([&](const QUrl& u) {
    opened.push_back(u);
    return true;
  });
  const std::string path = files::TempDir() + "HardwareLinks.ini";
  files::RemoveFile(path);
  OpenHardwareLinks(path);
  TTestInterface d;
  WhenModal<THerstellerDlg>([&](THerstellerDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Test interface");
    EXPECT_TRUE(opened.empty()) << "nothing opens on show";
    dlg.LinkEdit[0]->setText("https://example.com/datasheet");
    dlg.LinkEdit[1]->setText("/bin/sh");
    Shot(dlg, "links_dialog");
    dlg.LinkBtn[1]->click();
    EXPECT_TRUE(opened.empty()) << "a program is never run";
    dlg.LinkBtn[0]->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), "https");
  });
  ShowHerstellerInfo(d);  // closed with the title bar's button: the links are kept all the same
  CloseHardwareLinks();
  TMemIniFile ini(path);
  EXPECT_EQ(ini.ReadSection("TTestInterface"), (std::vector<std::string>{"Link1", "Link2", "Link3"}));
  EXPECT_EQ(ini.ReadString("TTestInterface", "Link1", ""), "https://example.com/datasheet");
  EXPECT_EQ(ini.ReadString("TTestInterface", "Link2", ""), "/bin/sh");
}
