// The device settings dialog with its pin editor: direction and range edits, OK and Cancel,
// a device's own pin editor, rows left out in a run or a compiled program (the built-in and
// every device's own pin editor), and invalid ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "core/MainFlags.h"
#include "core/RunControl.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/Pin_edit.h"
#include "hardware/TestInterface.h"
#include "hardware/controls/LabJackU12.h"
#include "hardware/hid/Io_Oak.h"
#include "hardware/meilhaus/IO_Meilhaus_ME4600.h"
#include "hardware/relayio/Dlp.h"
#include "hardware/unilab/io_PMD.h"
#include "hardware/vendor/IO_LabJack_UE9.h"
#include "hardware/vendor/io_DT_OpenLayer.h"
#include "hardware/vendor/io_LabJack_U3.h"
#include "hardware/vendor/io_LabJack_U6.h"
#include "hardware/vendor/io_NorvexConverters.h"
#include "platform/Locale.h"
#include "platform/ScriptedUi.h"

namespace {

struct Dialogs {
  ScopedScriptedOptionsDialog shared;  // the one the pin editor's own dialogs use
  ScriptedOptionsDialog device;        // every device settings dialog
  ScopedDeviceDialogs forward{device};
  ui::ScopedScriptedUi ui;
  Dialogs() { InitTranslator(); }
  ~Dialogs() {
    SetPinDialogForm(nullptr);
    FreeTranslator();
  }
  // The device dialog opens the pin dialog, where `inPins` acts, and closes with `result`.
  void PinsThen(std::function<void(TPinEdit&)> inPins, int result) {
    SetPinDialogForm([inPins](TPinEdit& e, const std::string&) {
      inPins(e);
      return static_cast<int>(mrOK);
    });
    device.OnShow = [result](ScriptedOptionsDialog& d) {
      ShowPinDialog(d.Caption());
      return result;
    };
  }
};

struct FlagScope {
  FlagScope(bool& f, bool v) : flag(f), old(f) { f = v; }
  ~FlagScope() { flag = old; }
  bool& flag;
  bool old;
};

TTestInterface& Device(TBTHardware& h) { return *static_cast<TTestInterface*>(h.Interface()); }

}  // namespace

TEST(PinEdit, DirectionSwitchAndOKChangePinCountsCancelRestores) {
  Dialogs dlg;
  auto h = TBTHardware::CreateForInterface("TTestInterface");
  // OK after switching DO0 to an input.
  dlg.PinsThen(
      [&](TPinEdit& e) {
        e.PinSelected(0);
        dlg.shared.OnShow = [](ScriptedOptionsDialog& d) {
          EXPECT_EQ(d.RowNamed(Translate("Richtung")).ItemIndex(), 1) << "an output offers \"Ausgang\"";
          d.RowNamed(Translate("Richtung")).SetItemIndex(0);
          return static_cast<int>(mrOK);
        };
        e.EditPin();
        EXPECT_EQ(e.RangeText(), "0.000 ... 5.000 (Eingang)");
      },
      mrOK);
  EXPECT_EQ(h->Eigenschaften(), mrOK);
  EXPECT_TRUE(dlg.device.Last().PinButton);
  EXPECT_EQ(h->InputCount(), 7);
  EXPECT_EQ(h->OutputCount(), 5);
  EXPECT_EQ(h->Output(4).Name(), "DO0") << "the new input is the last hardware input";

  // Cancel after editing a description and a range in another port.
  dlg.PinsThen(
      [&](TPinEdit& e) {
        e.Grid[1].Description = "Pump";
        e.PortSelected(1);
        e.PinSelected(0);
        dlg.shared.OnShow = [](ScriptedOptionsDialog& d) {
          d.RowAt(0).SetRange("-1", "1");
          return static_cast<int>(mrOK);
        };
        e.EditPin();
        e.PortSelected(0);
        EXPECT_EQ(e.Grid[1].Description, "Pump") << "the edit survives switching ports";
      },
      mrCancel);
  EXPECT_EQ(h->Eigenschaften(), mrCancel);
  EXPECT_EQ(Device(*h).Port(0).Pin(1).Description, "Output 1");
  EXPECT_EQ(Device(*h).Port(1).Pin(0).Min, -10);
  EXPECT_EQ(h->InputCount(), 7);
  EXPECT_TRUE(PinEditor().Portliste().empty()) << "the editor forgets the ports with the dialog";
}

TEST(PinEdit, ADevicesOwnEditorReplacesTheBuiltInOne) {
  Dialogs dlg;
  auto h = TBTHardware::CreateForInterface("TTestInterface");
  int own = 0, changes = 0;
  dlg.PinsThen(
      [&](TPinEdit& e) {
        e.OnEditPin = [&](TPinEdit&) { ++own; };
        e.OnChange = [&](TPinEdit&) { ++changes; };
        e.EditPin();
      },
      mrOK);
  h->Eigenschaften();
  EXPECT_EQ(own, 1);
  EXPECT_GE(changes, 1) << "after the edit (and whenever a pin is shown)";
  EXPECT_EQ(dlg.shared.ShowCount(), 0) << "no built-in dialog";
  EXPECT_FALSE(PinEditor().OnEditPin) << "the events do not outlive the device dialog";
}

TEST(PinEdit, RunTimeRowOnlyWhileDesigning) {
  Dialogs dlg;
  auto h = TBTHardware::CreateForInterface("TTestInterface");
  const std::string row = Translate("Zur Laufzeit einstellbar");
  dlg.device.Answer = mrCancel;
  h->Eigenschaften();
  EXPECT_TRUE(dlg.device.Last().Find(row));
  EXPECT_TRUE(dlg.device.Last().Find("Kommentar"));
  EXPECT_EQ(dlg.device.Last().HelpContext, kTestInterfaceHelp);
  {
    FlagScope run(Running, true);
    h->Eigenschaften();
    EXPECT_FALSE(dlg.device.Last().Find(row));
    EXPECT_FALSE(dlg.device.Last().Find("Kommentar")) << "the device leaves out its design-time rows";
  }
  {
    FlagScope compiled(CompiledMode, true);
    h->Eigenschaften();
    EXPECT_FALSE(dlg.device.Last().Find(row));
    EXPECT_EQ(dlg.device.Last().HelpContext, 0);
  }
}

TEST(PinEdit, RangeEntries) {
  Dialogs dlg;
  FixedLocale point(".");
  ScopedLocale locale(point);
  TTestInterface d;
  std::vector<TIOPort*> ports = {&d.Port(0), &d.Port(1)};
  TPinEdit& e = PinEditor();
  e.SetPortliste(ports);
  e.PortSelected(1);
  e.PinSelected(1);
  struct Case {
    const char *lo, *hi;
    Value min, max;
    bool message;
  } cases[] = {
      {"-10", "10", -10, 10, false},
      {"0.5", "2e1", 0.5L, 20, false},
      {"1,5", "3", 0.5L, 20, true},  // the comma is no separator here: refused, the old range stays
      {"", "3", 0.5L, 20, true},
  };
  for (const Case& c : cases) {
    dlg.shared.OnShow = [&](ScriptedOptionsDialog& s) {
      s.RowAt(0).SetRange(c.lo, c.hi);
      return static_cast<int>(mrOK);
    };
    const std::size_t boxes = dlg.ui.Boxes.size();
    e.EditPin();
    EXPECT_EQ(d.Port(1).Pin(1).Min, c.min) << c.lo;
    EXPECT_EQ(d.Port(1).Pin(1).Max, c.max) << c.hi;
    EXPECT_EQ(dlg.ui.Boxes.size() > boxes, c.message) << c.lo;
  }
  EXPECT_EQ(dlg.shared.Last().Caption, "Input 1");
  EXPECT_FALSE(dlg.shared.Last().PinButton);
  // A pin that is not editable: texts, no range, no change button.
  e.PinSelected(3);
  EXPECT_EQ(e.InfoCaption(), "Text input [$In]");
  EXPECT_EQ(e.RangeText(), "");
  EXPECT_FALSE(e.ChangeEnabled());
  e.Clear();
}

TEST(PinEdit, ASettingsFailureIsShownAndUndone) {
  Dialogs dlg;
  auto h = TBTHardware::CreateForInterface("TTestInterface");
  Device(*h).ThrowIn = TTestInterface::Throw::Settings;
  dlg.PinsThen([&](TPinEdit& e) { e.Grid[0].Description = "Lost"; }, mrOK);
  EXPECT_EQ(h->Eigenschaften(), mrCancel);
  ASSERT_EQ(dlg.ui.Boxes.size(), 1u);
  EXPECT_EQ(Device(*h).Port(0).Pin(0).Description, "Output 0");
}

namespace {

// What the pin dialog's change button offered for one pin.
struct ChangeSeen {
  bool enabled = false;            // the change button
  std::vector<std::string> rows;   // the rows of the dialog it opened (none: no dialog)
  bool Offers(const std::string& row) const { return std::find(rows.begin(), rows.end(), row) != rows.end(); }
};

// The settings dialog of `d` opens the pin dialog, selects `pin` and presses the change button;
// its dialog (the built-in one or the device's own) sets row `row` to `index` where it is
// offered and says OK, and so does the settings dialog. The interface learns the run state from
// the program's flags, as the settings dialog tells it.
ChangeSeen PressChange(TIOInterface& d, const TPin& pin, const std::string& row, int index) {
  ChangeSeen seen;
  ScriptedOptionsDialog settings, own;
  ScopedScriptedOptionsDialog shared;
  ScopedDeviceDialogs route(own);
  auto answer = [&](ScriptedOptionsDialog& s) {
    for (int i = 0; i < s.RowCount(); ++i) seen.rows.push_back(s.RowAt(i).Name());
    if (ScriptedRow* r = s.FindRow(row)) {
      r->SetItemIndex(index);
      if (r->OnChange) r->OnChange(*r);
    }
    for (int i = 0; i < s.RowCount(); ++i) s.RowAt(i).WriteBack();
    return static_cast<int>(mrOK);
  };
  own.OnShow = answer;
  shared.OnShow = answer;
  d.SimRunning = ::Running;
  d.CompiledMode = ::CompiledMode;
  d.KonfigDlg = &settings;
  d.getKonfigData();
  TPinEdit& e = PinEditor();
  const auto& ports = e.Portliste();
  for (int p = 0; p < static_cast<int>(ports.size()); ++p)
    for (int k = 0; k < ports[static_cast<std::size_t>(p)]->PinCount(); ++k)
      if (&ports[static_cast<std::size_t>(p)]->Pin(k) == &pin) {
        e.PortSelected(p);
        e.PinSelected(k);
      }
  EXPECT_EQ(e.CurrentPin, &pin) << "the pin is in the pin dialog";
  seen.enabled = e.ChangeEnabled();
  e.EditPin();  // even a press past a disabled button changes nothing
  for (int i = 0; i < settings.RowCount(); ++i) settings.RowAt(i).WriteBack();
  d.setKonfigData();
  d.KonfigDlg = nullptr;
  e.Clear();
  return seen;
}

TPin& FirstPin(TIOInterface& d, const std::function<bool(const TPin&)>& which) {
  for (int p = 0; p < static_cast<int>(d.Ports.size()); ++p)
    for (int k = 0; k < d.Port(p).PinCount(); ++k)
      if (which(d.Port(p).Pin(k))) return d.Port(p).Pin(k);
  throw std::logic_error("no such pin");
}

}  // namespace

// Every pin editor, the built-in one and each device's own: during a run and in a compiled
// program it offers no row that moves a pin between the component's inputs and outputs or
// changes what it is (the running board keeps its pins and the run lock would refuse the change
// without a word), and the pins stay; the rows that keep the pins stay offered. Between runs the
// row is there and moves the pin.
TEST(PinEdit, NoRowThatRelaysPinsDuringARunOrCompiled) {
  Dialogs dlg;
  using Make = std::function<std::unique_ptr<TIOInterface>()>;
  using Pick = std::function<TPin&(TIOInterface&)>;
  auto byIndex = [](int port, int pin) -> Pick {
    return [port, pin](TIOInterface& d) -> TPin& { return d.Port(port).Pin(pin); };
  };
  auto firstEditable = [](TIOInterface& d) -> TPin& { return FirstPin(d, [](const TPin& p) { return p.Editable; }); };
  auto letter = [](char port, int pin) -> Pick {
    return [port, pin](TIOInterface& d) -> TPin& { return static_cast<TLabJackFlex&>(d).PortOf(port).Pin(pin); };
  };
  const std::string dir = Translate("Richtung"), off = Translate("Kanal deaktivieren");
  struct Case {
    const char* editor;
    Make make;
    Pick pin;
    std::vector<std::string> relaying;  // the first one moves the pin between runs
    int index;                          // the item that moves it
    std::vector<std::string> kept;      // rows that keep the pins
  } cases[] = {
      {"built-in", [] { return std::make_unique<TTestInterface>(); }, byIndex(0, 0), {dir}, 0, {}},
      {"PMD-1608FS line", [] { return std::make_unique<TPMD1608>(); }, byIndex(3, 3), {dir}, 1, {}},
      {"PMD-1608FS analog input", [] { return std::make_unique<TPMD1608>(); }, byIndex(0, 2), {}, 0,
       {Translate("Bereich")}},
      {"LabJack U12", [] { return std::make_unique<TLabJack_U12>(); }, firstEditable, {}, 0,
       {"Modus", Translate("Bereich")}},
      {"LabJack UE9 line", [] { return std::make_unique<TLabJack_UE9>(); },
       [](TIOInterface& d) -> TPin& { return FirstPin(d, [](const TPin& p) { return p.PinKind == 1 && p.Direction == 0; }); },
       {dir}, 1, {off}},
      {"LabJack U3 line", [] { return std::make_unique<TLabJack_U3>(); }, letter('C', 3), {dir}, 1, {off}},
      {"LabJack U3 flexible line", [] { return std::make_unique<TLabJack_U3>(); }, letter('F', 1), {"Flexible mode"}, 1,
       {"Neg. Channel", off}},
      {"LabJack U6 line", [] { return std::make_unique<TLabJack_U6>(); },
       [](TIOInterface& d) -> TPin& {
         return FirstPin(d, [](const TPin& p) { return p.Params[ljpin::kKind] == 1 && p.Direction == 0; });
       },
       {dir}, 1, {off}},
      {"Oak DIO", [] { return std::make_unique<TOak_DIO>(); }, byIndex(0, 2), {dir}, 1, {"Output mode"}},
      {"ME-4600 analog input", [] { return std::make_unique<TME4600>(); }, byIndex(0, 0), {}, 0,
       {Translate("Bereich"), Translate("Polarit\xE4t"), Translate("Modus")}},
      {"DLP-IO8 channel",
       [] {
         auto d = std::make_unique<TDLP_IO8>();
         d->SetChannel(0, dlpDigital, 0, false);
         return d;
       },
       byIndex(0, 0), {dir, Translate("Modus")}, 1, {Translate("Sensor"), Translate("Einheit"), off}},
      {"Norvex ADC", [] { return std::make_unique<TNORVEX_ADC>(); }, byIndex(0, 0), {}, 0, {off}},
      {"Open Layers A/D", [] { return std::make_unique<TOpenLayer_AD>(); }, firstEditable, {}, 0,
       {Translate("Bereich") + " [min/max]"}},
  };
  for (const Case& c : cases) {
    for (int state = 0; state < 3; ++state) {
      FlagScope run(Running, state == 1);
      FlagScope compiled(CompiledMode, state == 2);
      const char* when = state == 0 ? "between runs" : state == 1 ? "during a run" : "compiled";
      SCOPED_TRACE(std::string(c.editor) + ", " + when);
      auto d = c.make();
      TPin& pin = c.pin(*d);
      const std::uint8_t direction = pin.Direction;
      const int outputs = d->OutputCount, pins = static_cast<int>(d->Pins.size());
      const ChangeSeen seen = PressChange(*d, pin, c.relaying.empty() ? std::string() : c.relaying.front(), c.index);
      std::printf("%-26s %-13s change %-3s rows:", c.editor, when, seen.enabled ? "on" : "off");
      for (const auto& r : seen.rows) std::printf(" [%s]", r.c_str());
      std::printf("\n");
      for (const auto& r : c.kept) EXPECT_TRUE(seen.Offers(r)) << r;
      EXPECT_EQ(seen.enabled, state == 0 || !c.kept.empty()) << "nothing to change leaves the button off";
      EXPECT_EQ(static_cast<int>(d->Pins.size()), pins) << "no pin comes or goes";
      if (state == 0 && !c.relaying.empty()) {
        for (const auto& r : c.relaying) EXPECT_TRUE(seen.Offers(r)) << r;
        EXPECT_NE(pin.Direction, direction) << "the row moves the pin";
        EXPECT_EQ(d->OutputCount, outputs + (direction == 0 ? 1 : -1));
        continue;
      }
      for (const auto& r : c.relaying) EXPECT_FALSE(seen.Offers(r)) << r;
      EXPECT_EQ(pin.Direction, direction);
      EXPECT_EQ(d->OutputCount, outputs);
    }
  }
}
