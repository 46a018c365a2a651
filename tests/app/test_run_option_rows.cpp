// Options rows during a run: the board keeps its pins while the run is on, so a row whose
// write-back would lay the component's pins anew is not offered then; after the stop it is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "common/PrivateHome.h"
#include "core/Iobt.h"
#include "core/MainFlags.h"
#include "core/Project.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/Io_ports.h"
#include "panel/PanelDocument.h"
#include "platform/ScriptedUi.h"

namespace {

struct Pins {
  int in = 0, out = 0;
  friend bool operator==(const Pins&, const Pins&) = default;
};

// A board of a project whose run is on, as the run control leaves it: the run flag set and the
// board locked.
struct RunningBoard {
  TPanelDocument panel;
  TProject project{&panel};
  TPlatine& board = project.MainPlatine();
  void SetRun(bool on) {
    Running = on;
    board.SetRunLock(on);
  }
  ~RunningBoard() { SetRun(false); }
};

// Components whose dialog is a form of its own, not the options dialog, are closed as a user
// who cancels it.
struct CancelForms {
  QTimer t;
  CancelForms() {
    t.setInterval(0);
    QObject::connect(&t, &QTimer::timeout, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    t.start();
  }
};

// The component of a class as the library makes it: a plain class by its name, a device by its
// interface's.
std::unique_ptr<TBauteil> Make(const std::string& cls, bool device) {
  return device ? std::unique_ptr<TBauteil>(TBTHardware::CreateForInterface(cls)) : CreateBauteil(cls);
}

// What the user changes in a row: another item, the next number, the other state.
bool Change(ScriptedRow& r) {
  switch (r.Kind()) {
    case TPropKind::Combo:
    case TPropKind::ImageCombo:
      if (r.Items().size() < 2) return false;
      r.SetItemIndex((r.ItemIndex() + 1) % static_cast<int>(r.Items().size()));
      return true;
    case TPropKind::Spin:
      if (r.Maximum <= r.Minimum) return false;
      r.SetIntValue(r.IntValue() < r.Maximum ? r.IntValue() + 1 : r.IntValue() - 1);
      return true;
    case TPropKind::Check:
      r.SetChecked(!r.Checked());
      return true;
    default:
      return false;
  }
}

}  // namespace

// Every row a dialog offers during a run is changed and taken with OK; once the run has
// stopped, the dialog taken again unchanged must leave the pins as they are: the run kept them,
// so a row that asked for others would have been refused without a word.
TEST(RunOptionRows, NoRowOfferedDuringARunAsksForOtherPins) {
  UsePrivateHome();
  ScopedScriptedOptionsDialog dlg;
  ScopedDeviceDialogs devices(dlg);
  ui::ScopedScriptedUi ui;
  CancelForms forms;
  std::vector<std::pair<std::string, bool>> classes;
  for (const std::string& c : RegisteredBauteilClasses()) classes.emplace_back(c, false);
  for (const TInterfaceClassInfo& i : RegisteredInterfaceClasses()) classes.emplace_back(i.Name, true);
  std::vector<std::string> found;
  int checked = 0;
  for (const auto& entry : classes) {
    const std::string& cls = entry.first;
    const bool device = entry.second;
    SCOPED_TRACE(cls);
    // The rows the run offers.
    std::vector<std::string> rows;
    {
      RunningBoard rb;
      std::unique_ptr<TBauteil> made = Make(cls, device);
      auto* c = dynamic_cast<TIOBauteil*>(made.get());
      if (!c || !c->HasOptions) continue;
      c->RuntimeAdjustable = true;
      rb.board.AddBauteil(std::move(made));
      rb.SetRun(true);
      dlg.OnShow = [&](ScriptedOptionsDialog& d) {
        for (int i = 0; i < d.RowCount(); ++i)
          if (d.RowAt(i).Visible()) rows.push_back(d.RowAt(i).Name());
        return static_cast<int>(mrCancel);
      };
      rb.board.ShowOptions(*c);
      dlg.OnShow = nullptr;
    }
    // What taking the dialog unchanged during the run and again after it does to the pins: a
    // row counts when changing it ends elsewhere.
    auto after = [&](int row) {
      RunningBoard rb;
      std::unique_ptr<TBauteil> made = Make(cls, device);
      auto* c = dynamic_cast<TIOBauteil*>(made.get());
      c->RuntimeAdjustable = true;
      rb.board.AddBauteil(std::move(made));
      rb.SetRun(true);
      bool changed = row < 0;
      dlg.OnShow = [&](ScriptedOptionsDialog& d) {
        int seen = 0;
        for (int i = 0; i < d.RowCount(); ++i)
          if (d.RowAt(i).Visible() && seen++ == row) changed = Change(d.RowAt(i));
        return static_cast<int>(mrOK);
      };
      rb.board.ShowOptions(*c);
      rb.SetRun(false);
      dlg.OnShow = [](ScriptedOptionsDialog&) { return static_cast<int>(mrOK); };
      rb.board.ShowOptions(*c);
      dlg.OnShow = nullptr;
      return std::make_pair(changed, Pins{c->InputCount(), c->OutputCount()});
    };
    const Pins plain = after(-1).second;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const auto [changed, now] = after(static_cast<int>(k));
      if (!changed) continue;
      ++checked;
      if (!(now == plain))
        found.push_back(cls + " / " + rows[k] + ": " + std::to_string(plain.in) + "/" + std::to_string(plain.out) +
                        " -> " + std::to_string(now.in) + "/" + std::to_string(now.out));
    }
  }
  std::printf("%d rows changed during a run\n", checked);
  for (const std::string& f : found) ADD_FAILURE() << "offered during a run: " << f;
}

// The rows that lay a device's pins (its channel count, a port's direction, a converter's mode
// that sets how many inputs it has): not offered during a run (neither to change nor to see,
// as the pin-count rows of other components), offered again once the run has stopped, and
// then taken as before: OK unchanged keeps the pins, a change lays them anew.
TEST(RunOptionRows, RowsThatLayADevicesPinsAreLeftOutDuringARun) {
  UsePrivateHome();
  ScopedScriptedOptionsDialog dlg;
  ScopedDeviceDialogs devices(dlg);
  ui::ScopedScriptedUi ui;
  CancelForms forms;
  InitTranslator();  // the rows are told apart by their names
  const std::string channels = Translate("Kan\xE4le");
  struct Case {
    std::string cls, name;
  };
  const std::vector<Case> cases = {
      {"TIBP", channels},
      {"THT_Temp16", channels},
      {"TUserInterface", channels},
      {"TME4600", channels},
      {"TME4600", "Port C"},
      {"TOpenLayer_AD", channels},
      {"TOpenLayer_DA", channels},
      {"TOpenLayer_DIN", channels},
      {"TOpenLayer_DOUT", channels},
      {"TAD12LC", Translate("Digital")},
      {"TRavar_USB_IO24", "Port B"},
      {"TSerai812_USB", "Port C"},
      {"THT_USB_8841", Translate("Modus")},
  };
  for (const Case& k : cases) {
    const std::string& name = k.name;
    SCOPED_TRACE(k.cls + " / " + name);
    RunningBoard rb;
    std::unique_ptr<TBauteil> made = TBTHardware::CreateForInterface(k.cls);
    ASSERT_TRUE(made);
    auto& c = static_cast<TIOBauteil&>(rb.board.AddBauteil(std::move(made)));
    c.RuntimeAdjustable = true;
    const Pins before{c.InputCount(), c.OutputCount()};
    auto row = [&](ScriptedOptionsDialog& d) -> ScriptedRow* {
      for (int i = 0; i < d.RowCount(); ++i) {
        ScriptedRow& r = d.RowAt(i);
        if ((r.Kind() == TPropKind::Spin || r.Kind() == TPropKind::Combo) && r.Name() == name) return &r;
      }
      return nullptr;
    };
    bool shown = true;
    rb.SetRun(true);
    dlg.OnShow = [&](ScriptedOptionsDialog& d) {
      shown = row(d) != nullptr;
      return static_cast<int>(mrOK);
    };
    EXPECT_EQ(rb.board.ShowOptions(c), mrOK) << "the dialog itself is offered";
    EXPECT_FALSE(shown) << "during the run";
    rb.SetRun(false);
    // After the stop the row is there, and OK taken unchanged keeps the pins.
    dlg.OnShow = [&](ScriptedOptionsDialog& d) {
      shown = row(d) != nullptr;
      return static_cast<int>(mrOK);
    };
    rb.board.ShowOptions(c);
    EXPECT_TRUE(shown) << "after the stop";
    EXPECT_TRUE((Pins{c.InputCount(), c.OutputCount()} == before));
    // and a change lays the pins anew.
    dlg.OnShow = [&](ScriptedOptionsDialog& d) {
      ScriptedRow* r = row(d);
      return static_cast<int>(r && Change(*r) ? mrOK : mrCancel);
    };
    EXPECT_EQ(rb.board.ShowOptions(c), mrOK);
    EXPECT_FALSE((Pins{c.InputCount(), c.OutputCount()} == before)) << "other pins";
    dlg.OnShow = nullptr;
  }
}

// A choice whose items lay different pins offers during a run the items that keep them, and
// the one chosen is taken at once: another function that reads (or writes) the one pin, 32
// lines read as inputs or as the outputs' read-back, another analogue function. With no other
// item keeping the pins the row is left out. After the stop every item is offered again.
TEST(RunOptionRows, AChoiceOffersDuringARunTheItemsThatKeepThePins) {
  UsePrivateHome();
  ScopedScriptedOptionsDialog dlg;
  ScopedDeviceDialogs devices(dlg);
  ui::ScopedScriptedUi ui;
  InitTranslator();  // the rows are told apart by their names
  const std::string function = Translate("Funktion");
  using Items = std::vector<std::string>;
  struct Case {
    const char* cls;
    std::string row;
    int before;     // the item chosen before the run
    Items offered;  // the row's items during the run (none: left out)
    int choose;     // the item offered that is chosen during the run
    int after;      // the item the dialog shows after the stop
    std::size_t all;
  };
  const std::vector<Case> cases = {
      {"TBMC_LIBADX", "Function", 0, {"AnalogIn [index, range]", "DigitalIn [index]", "DigitalInLine [index, line]"}, 2, 4, 7},
      {"TBMC_LIBADX", "Function", 5,
       {"AnalogOut [index, range]", "DigitalOut [index]", "DigitalOutLine [index, line]", "DigitalDirection [index]"}, 3, 6, 7},
      {"TDEDITEC_ReadDI", function, 3, {"DapiDIGet32", "DapiDOReadback32"}, 1, 4, 5},
      {"TDEDITEC_ReadDI", function, 2, {}, -1, 2, 5},
      {"TDEDITEC_WriteDO", function, 3, {}, -1, 3, 4},
      {"TDEDITEC_WriteDA", function, 1, {"DASet", "DASetVolt", "DASetmA", "DASetMode"}, 3, 3, 4},
      {"TQuancom_ReadDI", function, 4, {}, -1, 4, 5},
      {"TQuancom_WriteDO", function, 0, {}, -1, 0, 5},
      {"TQuancom_WriteDA", function, 0, {"WriteDA", "WriteDA + LatchDA"}, 1, 1, 2},
      {"TWasco", function, 4, {}, -1, 4, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.cls) + " from item " + std::to_string(k.before));
    RunningBoard rb;
    std::unique_ptr<TBTHardware> made = TBTHardware::CreateForInterface(k.cls);
    ASSERT_TRUE(made);
    TIOInterface& itf = *made->Interface();
    auto& c = static_cast<TIOBauteil&>(rb.board.AddBauteil(std::move(made)));
    c.RuntimeAdjustable = true;
    auto row = [&](ScriptedOptionsDialog& d) -> ScriptedRow* {
      for (int i = 0; i < d.RowCount(); ++i)
        if (d.RowAt(i).Kind() == TPropKind::Combo && d.RowAt(i).Name() == k.row) return &d.RowAt(i);
      return nullptr;
    };
    dlg.OnShow = [&](ScriptedOptionsDialog& d) {
      ScriptedRow* r = row(d);
      if (!r) return static_cast<int>(mrCancel);
      r->SetItemIndex(k.before);
      return static_cast<int>(mrOK);
    };
    ASSERT_EQ(rb.board.ShowOptions(c), mrOK) << "the item before the run";
    // The device's own pins: the component's are held by the running board whatever it asks.
    auto devicePins = [&itf] {
      const int in = itf.InputPinCount();  // rebuilds the list, which counts the outputs
      return Pins{itf.OutputCount, in};
    };
    const Pins pins = devicePins();
    rb.SetRun(true);
    Items offered;
    dlg.OnShow = [&](ScriptedOptionsDialog& d) {
      if (ScriptedRow* r = row(d)) {
        offered = r->Items();
        if (k.choose >= 0) r->SetItemIndex(k.choose);
      }
      return static_cast<int>(mrOK);
    };
    EXPECT_EQ(rb.board.ShowOptions(c), mrOK);
    EXPECT_EQ(offered, k.offered) << "during the run";
    EXPECT_TRUE(devicePins() == pins) << "the device kept its pins";
    rb.SetRun(false);
    int shown = -1;
    std::size_t all = 0;
    dlg.OnShow = [&](ScriptedOptionsDialog& d) {
      if (ScriptedRow* r = row(d)) {
        shown = r->ItemIndex();
        all = r->Items().size();
      }
      return static_cast<int>(mrCancel);
    };
    rb.board.ShowOptions(c);
    dlg.OnShow = nullptr;
    EXPECT_EQ(shown, k.after) << "the item taken during the run";
    EXPECT_EQ(all, k.all) << "every item after the stop";
  }
}

