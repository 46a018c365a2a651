/*
 * Holds the state of the one pin editor that device dialogs share: a borrowed list of ports, the
 * port and pin shown, and a grid with a copy of that port's pin names and descriptions.
 * SetPortliste fills it; ShowPort and ShowPin move the view and report through OnRefresh and
 * OnChange. Typed descriptions stay in the grid until StorePinDescriptions writes them to the
 * pins, so this has to happen before the grid is refilled. Range and direction go straight into
 * the pin from EditPin.
 */
#include "hardware/Pin_edit.h"
#include "hardware/BoundSeams.h"

#include <charconv>
#include <cstdio>

#include "core/MainFlags.h"
#include "core/Props.h"
#include "core/RunControl.h"
#include "core/Translator.h"
#include "core/formats.h"
#include "hardware/Io_ports.h"
#include "platform/Locale.h"
#include "platform/UiServices.h"

TPinEdit& PinEditor() {
  static TPinEdit editor;
  return editor;
}

// Trims spaces, turns the locale's separator into a point and lets from_chars parse the rest,
// which must be used up completely. With a comma as separator " 1,5 " gives 1.5, but "1,2,3" gives
// nothing: only the first comma is replaced and the parse stops at the second. Empty text and
// numbers out of range give nothing too.
std::optional<Value> LocaleTextToFloat(const std::string& text) {
  std::size_t a = text.find_first_not_of(' ');
  std::size_t b = text.find_last_not_of(' ');
  if (a == std::string::npos) return std::nullopt;
  std::string t = text.substr(a, b - a + 1);
  const std::string sep = Locale().DecimalSeparator();
  // Only the locale's separator separates: the other one makes the text invalid.
  if (sep != ".") {
    if (t.find('.') != std::string::npos) return std::nullopt;
    if (auto at = t.find(sep); at != std::string::npos) t.replace(at, sep.size(), ".");
  }
  // from_chars takes a minus sign but no plus sign, so a leading plus has to go first.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  Value v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

std::string LocaleFloatText(Value v) { return LocalizeDecimal(FloatToGeneral(v, 15, 0)); }

TIOPort* TPinEdit::ShownPort() const {
  if (CurrentPort < 0 || CurrentPort >= static_cast<int>(ports_.size())) return nullptr;
  return ports_[static_cast<std::size_t>(CurrentPort)];
}

// OnRefresh is the one callback kept, since it serves the view and not the device; it is called
// last so that the view redraws the emptied state.
void TPinEdit::Clear() {
  OnEditPin = nullptr;
  OnCanEditPin = nullptr;
  OnChange = nullptr;
  RangeTextOverride.reset();
  ports_.clear();
  Grid.clear();
  GridEnabled = false;
  CurrentPin = nullptr;
  CurrentRow = -1;
  CurrentPort = 0;
  if (OnRefresh) OnRefresh();
}

void TPinEdit::SetPortliste(const std::vector<TIOPort*>& ports) {
  ports_ = ports;
  CurrentPort = 0;
  ShowPort(0);
}

// An index out of range is shown like a port without pins. CurrentRow is -1 while ShowPin runs
// OnChange, so a PinSelected called from there stores nothing.
void TPinEdit::ShowPort(int index) {
  Grid.clear();
  TIOPort* port = index >= 0 && index < static_cast<int>(ports_.size()) ? ports_[static_cast<std::size_t>(index)] : nullptr;
  GridEnabled = port && !port->Pins.empty();
  if (port)
    for (auto& p : port->Pins) Grid.push_back({p->Name, p->Description});
  if (!GridEnabled) {
    CurrentRow = -1;
    ShowPin(nullptr);
  } else {
    CurrentRow = -1;
    ShowPin(port->Pins.front().get());
    CurrentRow = 0;
  }
  if (OnRefresh) OnRefresh();
}

void TPinEdit::ShowPin(TPin* pin) {
  CurrentPin = pin;
  if (OnChange) OnChange(*this);
}

std::string TPinEdit::InfoCaption() const {
  return CurrentPin ? CurrentPin->Description + " [" + CurrentPin->Name + "]" : std::string();
}

std::string TPinEdit::RangeText() const {
  if (RangeTextOverride) return *RangeTextOverride;
  if (!CurrentPin || !CurrentPin->Editable) return {};
  auto fixed = [](Value v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.3Lf", v);
    return LocalizeDecimal(b);
  };
  const std::string dir = CurrentPin->Direction == 0 ? ByLanguage("(Eingang)", "(input)", "(Entr\xE9" "e)")
                                                     : ByLanguage("(Ausgang)", "(output)", "(Sortie)");
  return fixed(CurrentPin->Min) + " ... " + fixed(CurrentPin->Max) + " " + dir;
}

bool TPinEdit::PinsFixed() { return ::Running || ::CompiledMode; }

// With a device's own editor OnCanEditPin decides, even while pins are fixed. Without one, only
// pins of kind 1 are held back then; the range of other pins can still be changed.
bool TPinEdit::ChangeEnabled() const {
  if (!CurrentPin || !CurrentPin->Editable) return false;
  if (OnEditPin) return !OnCanEditPin || OnCanEditPin(*CurrentPin);
  return !(CurrentPin->PinKind == 1 && PinsFixed());
}

void TPinEdit::StorePinDescriptions() {
  TIOPort* port = ShownPort();
  if (!port) return;
  for (std::size_t i = 0; i < port->Pins.size() && i < Grid.size(); ++i) port->Pins[i]->Description = Grid[i].Description;
}

void TPinEdit::PinSelected(int row) {
  if (CurrentRow >= 0) StorePinDescriptions();
  TIOPort* port = ShownPort();
  if (!port || row < 0 || row >= static_cast<int>(port->Pins.size())) return;
  ShowPin(port->Pins[static_cast<std::size_t>(row)].get());
  CurrentRow = row;
}

void TPinEdit::PortSelected(int index) {
  // The grid must go back into the old port before ShowPort refills it, while CurrentPort still
  // names that port.
  StorePinDescriptions();
  if (index < 0 || index >= static_cast<int>(ports_.size())) return;
  ShowPort(index);
  CurrentPort = index;
}

void TPinEdit::EditPin() {
  const std::vector<std::string> items = {Translate("Eingang"), Translate("Ausgang")};
  if (OnEditPin) {
    if (OnCanEditPin && !(CurrentPin && OnCanEditPin(*CurrentPin))) return;
    OnEditPin(*this);
    if (OnChange) OnChange(*this);
    if (OnRefresh) OnRefresh();
    return;
  }
  TPin* pin = CurrentPin;
  if (!pin) return;
  // The direction is the built-in editor's only edit of such a pin; the button is off then.
  if (pin->PinKind == 1 && PinsFixed()) return;
  TOptionsDialog& d = OptionsDialog();
  d.SetHelpContext(0);
  d.SetCaption(pin->Description);
  d.ShowPinButton(false);
  if (pin->PinKind == 1) {
    std::int32_t index = pin->Direction == 0 ? 0 : 1;
    d.Rows().AddComboProp(Translate("Richtung"), index, 200, items);
    if (d.ShowModal() == mrOK) {
      pin->Direction = index == 0 ? 0 : 1;
      ShowPin(pin);
    }
  } else {
    std::string minText = LocaleFloatText(pin->Min), maxText = LocaleFloatText(pin->Max);
    d.Rows().AddRangeProp(Translate("Bereich") + " [min/max]", minText, 0, maxText);
    if (d.ShowModal() == mrOK) {
      // Both texts must parse before either limit is written, so one wrong text leaves both limits
      // as they were.
      const auto lo = LocaleTextToFloat(minText), hi = LocaleTextToFloat(maxText);
      if (lo && hi) {
        pin->Min = *lo;
        pin->Max = *hi;
      } else {
        // A typing error must not silently turn the range into 0 .. 5: the old one stays.
        ui::Ui().MessageBox(pin->Description,
                            ByLanguage("Ung\xFCltiger Bereich: ", "Invalid range: ", "Gamme invalide : ") + minText +
                                " / " + maxText,
                            ui::Buttons::OK, ui::Icon::Error);
      }
      ShowPin(pin);
    }
  }
  if (OnRefresh) OnRefresh();
}

namespace {
PinDialogForm& Form() {
  static PinDialogForm f;
  return f;
}
}  // namespace

void SetPinDialogForm(PinDialogForm form) { Form() = std::move(form); }
bool PinDialogFormBound() { return static_cast<bool>(Form()); }

int ShowPinDialog(const std::string& caption) {
  TPinEdit& e = PinEditor();
  if (e.Portliste().empty()) return mrCancel;
  e.CurrentRow = -1;
  e.PortSelected(0);
  const int result = Form() ? Form()(e, caption) : mrCancel;
  // Selecting the current row again serves to store the grid, which PinSelected does first. For a
  // port without pins CurrentRow is -1 and nothing happens.
  e.PinSelected(e.CurrentRow);
  return result;
}
