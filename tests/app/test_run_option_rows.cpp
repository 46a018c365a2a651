// Options rows during a run: the board keeps its pins while the run is on, so a row whose
// write-back would lay the component's pins anew is not offered then; after the stop it is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdio>
#include <map>
#include <set>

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
  // Devices whose port or module rows still lay the pins anew (their directions, widths or
  // channel counts): not yet left out during a run. The list may only shrink.
  const std::set<std::string> notYet = {
      "TAD12LC",         "TBMC_LIBADX",      "TDEDITEC_ReadDI",  "TDEDITEC_WriteDO", "THT_USB_8841",
      "TME4600",         "TOpenLayer_AD",    "TOpenLayer_DA",    "TOpenLayer_DIN",   "TOpenLayer_DOUT",
      "TQuancom_ReadDI", "TQuancom_WriteDO", "TRavar_USB_IO24",  "TSerai812_USB",    "TWasco"};
  std::set<std::string> seen;
  for (const std::string& f : found) {
    const std::string cls = f.substr(0, f.find(" / "));
    std::printf("offered during a run: %s\n", f.c_str());
    if (notYet.count(cls))
      seen.insert(cls);
    else
      ADD_FAILURE() << f;
  }
  for (const std::string& cls : notYet)
    EXPECT_TRUE(seen.count(cls)) << cls << " leaves its rows out now: take it off the list";
}

// The channel counts of the devices whose channels are the component's pins: not offered during
// a run (neither to change nor to see, as the pin-count rows of other components), offered again
// once the run has stopped, and then taken as before.
TEST(RunOptionRows, ChannelCountsOfDevicesAreLeftOutDuringARun) {
  UsePrivateHome();
  ScopedScriptedOptionsDialog dlg;
  ScopedDeviceDialogs devices(dlg);
  ui::ScopedScriptedUi ui;
  const std::string channels = Translate("Kan\xE4le");
  for (const char* cls : {"TIBP", "THT_Temp16", "TUserInterface"}) {
    SCOPED_TRACE(cls);
    RunningBoard rb;
    std::unique_ptr<TBauteil> made = TBTHardware::CreateForInterface(cls);
    ASSERT_TRUE(made);
    auto& c = static_cast<TIOBauteil&>(rb.board.AddBauteil(std::move(made)));
    c.RuntimeAdjustable = true;
    const Pins before{c.InputCount(), c.OutputCount()};
    auto countRow = [&](ScriptedOptionsDialog& d) -> ScriptedRow* {
      for (int i = 0; i < d.RowCount(); ++i)
        if (d.RowAt(i).Kind() == TPropKind::Spin && d.RowAt(i).Name() == channels) return &d.RowAt(i);
      return nullptr;
    };
    bool shown = true;
    rb.SetRun(true);
    dlg.OnShow = [&](ScriptedOptionsDialog& d) {
      shown = countRow(d) != nullptr;
      return static_cast<int>(mrOK);
    };
    EXPECT_EQ(rb.board.ShowOptions(c), mrOK) << "the dialog itself is offered";
    EXPECT_FALSE(shown) << "during the run";
    rb.SetRun(false);
    // After the stop the count is there, and OK taken unchanged keeps the pins.
    dlg.OnShow = [&](ScriptedOptionsDialog& d) {
      shown = countRow(d) != nullptr;
      return static_cast<int>(mrOK);
    };
    rb.board.ShowOptions(c);
    EXPECT_TRUE(shown) << "after the stop";
    EXPECT_TRUE((Pins{c.InputCount(), c.OutputCount()} == before));
    // and a new count lays the pins anew.
    dlg.OnShow = [&](ScriptedOptionsDialog& d) {
      ScriptedRow* r = countRow(d);
      if (!r) return static_cast<int>(mrCancel);
      r->SetIntValue(r->IntValue() + 1);
      return static_cast<int>(mrOK);
    };
    EXPECT_EQ(rb.board.ShowOptions(c), mrOK);
    EXPECT_GT(c.InputCount() + c.OutputCount(), before.in + before.out) << "a channel more";
    dlg.OnShow = nullptr;
  }
}
