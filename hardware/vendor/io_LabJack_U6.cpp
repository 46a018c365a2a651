/*
 * Builds the U6 as six ports of pins, one per kind letter, and gives the shared base class the
 * values in which the U6 differs. The port constructor picks names, ranges and the ljpin kind and
 * mode from its letter; the device constructor adds the ports and tells the base which timer port
 * pins hold reads and values. The pin dialog then changes the options of a single pin. Pin order
 * within the timer port is therefore fixed, because the base finds those pins by number.
 */
#include "hardware/vendor/io_LabJack_U6.h"

#include <algorithm>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/Pin_edit.h"

using namespace ljpin;

TU6FlexiblePort::TU6FlexiblePort(char letter) : TLJFlexPort(letter) {
  const std::string l(1, letter);
  switch (letter) {
    case 'T':
      Name = "Timer/Counter";
      Add("Counter 0 Read", "CNT0", 0, 5, false, 0, 5, false);
      Add("Counter 1 Read", "CNT1", 0, 5, false, 0, 5, false);
      Add("Counter 0 Reset", "|RST0", 0, 5, false, 0, 5, true);
      Add("Counter 1 Reset", "|RST1", 0, 5, false, 0, 5, true);
      for (int n = 0; n < 4; ++n) {
        // Pins 0 to 3 are the counter pins, so timer n reads at pin 4 + 2n and takes its value at
        // 5 + 2n: timer 1 has pins 6 and 7.
        const std::string d = std::to_string(n);
        Add("Timer " + d + " Read", "T" + d + "R", 0, 5, false, 0, 5, false);
        Add("Timer " + d + " Value", "T" + d + "V", 0, 255, false, 0, 5, true);
      }
      break;
    case 'D':
      Name = "DAC";
      for (int i = 0; i < 2; ++i)
        Add("DAC " + std::to_string(i), "DAC" + std::to_string(i), 0.01L, 4.86L, true, 2, 3, true);
      break;
    case 'A':
      Name = "AIN";
      for (int i = 0; i < 14; ++i) Add("AIN " + std::to_string(i), "AIN" + std::to_string(i), 0, 10, true, 0, 2, false);
      Add("Temperature [K]", "TK", 0, 300, false, 0, 2, false);
      break;
    default:  // C, F, E
      Name = l + "IO";
      for (int i = 0; i < (letter == 'C' ? 4 : 8); ++i)
        Add("Digital " + l + "IO " + std::to_string(i), l + "IO" + std::to_string(i), 0, 5, true, 1, 0, false);
      break;
  }
}

TLabJack_U6::TLabJack_U6() : TLabJackFlex(lj::kU6, 4, kWaitMs) {
  Name = "LabJack U6";
  Caption = "LabJack U6";
  for (char c : {'T', 'D', 'A', 'C', 'F', 'E'}) AddPort(std::make_unique<TU6FlexiblePort>(c));
  timerPort_ = &PortOf('T');
  // These indices repeat the order of the Add calls under 'T'; moving a pin there means changing
  // them here.
  readPin_ = {4, 6, 8, 10};
  valuePin_ = {5, 7, 9, 11};
  timerValueOnChange_ = true;
  resetTouchesQuadrature_ = false;
  BuildPinList();
  BaseAddress = 1;
  Address = "1";
  UpdatePorts();
  HelpContext = 41453;
}

void TLabJack_U6::EditPin(TPinEdit& editor) {
  TPin* pin = editor.CurrentPin;
  if (!pin || LJEditDigitalOrDac(editor, *pin, SimRunning || CompiledMode)) return;
  auto dlg = LJPinDialog(*pin);
  // The dialog works on local copies, so cancelling leaves the pin as it was.
  std::int32_t neg = pin->Params[kNeg] != 0 ? 1 : 0;
  bool disabled = pin->Params[kDisabled] != 0;
  TPropRow* n = &dlg->Rows().AddComboProp("Neg. Channel", neg, 150, {"Single ended", "Differential"});
  TPropRow* c = &dlg->Rows().AddCheckProp(Translate("Kanal deaktivieren"), disabled);
  auto apply = [n, c](TPropRow&) { n->SetEnabled(!c->Checked()); };
  c->OnChange = apply;
  // Called once by hand, so that a line already switched off opens with its channel row greyed.
  apply(*c);
  if (dlg->ShowModal() != mrOK) return;
  pin->Params[kNeg] = neg;
  pin->Params[kDisabled] = disabled ? 1 : 0;
  pin->Direction = pin->Params[kMode] == 1 ? 1 : 0;
  pin->PinKind = pin->Params[kMode] != 2 ? 1 : 0;
  editor.ShowPin(pin);
}

KEL_REGISTER_INTERFACE(TLabJack_U6, "labjack.bib");
