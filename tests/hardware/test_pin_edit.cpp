// The device settings dialog with its pin editor: direction and range edits, OK and Cancel,
// a device's own pin editor, rows left out in a run or a compiled program, and invalid ranges.
#include <gtest/gtest.h>

#include "core/MainFlags.h"
#include "core/RunControl.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/Pin_edit.h"
#include "hardware/TestInterface.h"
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
