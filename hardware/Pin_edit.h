#pragma once
// The pin assignment editor as model code sees it: a device's settings dialog hands its ports
// to the one editor (SetPortliste); the pin dialog shows the ports, the selected port's pins
// (short name and editable description) and the selected pin's range and direction, with a
// change button that edits range or direction, or calls the device's own editor (OnEditPin).
// It works on the ports' own pins; the device dialog's snapshot undoes its changes on cancel.
// The Qt form (app/dialogs/Dlg_Pin_Port) shows this model; tests drive it directly.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/RunData.h"

class TIOPort;
class TPin;

class TPinEdit {
 public:
  // Stores the ports (at least one), selects port 0 and shows it.
  void SetPortliste(const std::vector<TIOPort*>& ports);
  const std::vector<TIOPort*>& Portliste() const { return ports_; }

  // The grid of the port shown: row i is pin i (short name, description as edited).
  struct GridRow {
    std::string Name;
    std::string Description;
  };
  std::vector<GridRow> Grid;
  bool GridEnabled = false;

  void ShowPort(int index);
  void ShowPin(TPin* pin);
  // The descriptions of the grid go back into the port's pins.
  void StorePinDescriptions();
  // A click on a grid row (pin index) or on a port of the list.
  void PinSelected(int row);
  void PortSelected(int index);
  // The change button.
  void EditPin();

  // The info box of the pin shown.
  bool InfoVisible() const { return CurrentPin != nullptr; }
  std::string InfoCaption() const;
  std::string RangeText() const;
  // Whether the change button has anything to change for the pin shown. A running board keeps
  // its components' pins and a compiled program lays none anew, so then a pin whose only edit is
  // its direction (moving it between the component's inputs and outputs) offers none.
  bool ChangeEnabled() const;
  // A run is going on or the program is compiled: no edit may move a pin or change the pins.
  static bool PinsFixed();

  // A device dialog closed: its events and its ports are forgotten, so that nothing here
  // outlives them.
  void Clear();

  int CurrentRow = -1;
  int CurrentPort = 0;
  TPin* CurrentPin = nullptr;
  // When set, the change button calls it instead of the built-in editing.
  std::function<void(TPinEdit&)> OnEditPin;
  // Set with OnEditPin by a device whose editor has nothing to offer for some pins while the pins
  // are fixed: whether its editor can change the pin. Unset: an editable pin can be changed.
  std::function<bool(const TPin&)> OnCanEditPin;
  // After a pin is shown or edited.
  std::function<void(TPinEdit&)> OnChange;
  // A device's own text for the info box's range line (set by its OnChange); none: the range.
  std::optional<std::string> RangeTextOverride;
  // The view redraws (the model changed on its own).
  std::function<void()> OnRefresh;

 private:
  std::vector<TIOPort*> ports_;
  TIOPort* ShownPort() const;
};

// The one pin editor of the program.
TPinEdit& PinEditor();

// A float typed in the locale's notation ("1,5" only where the comma is the separator).
std::optional<Value> LocaleTextToFloat(const std::string& text);
// A float as the range row shows it (general notation, the locale's separator).
std::string LocaleFloatText(Value v);

// The pin dialog: the form shows the editor modally under a caption; 1 = OK. Without a form
// (headless) nothing is shown.
using PinDialogForm = std::function<int(TPinEdit& editor, const std::string& caption)>;
void SetPinDialogForm(PinDialogForm form);
// What the options dialog's pin button does: selects port 0, shows the form, and stores the
// descriptions whichever way it closes (the device dialog's cancel undoes them).
int ShowPinDialog(const std::string& caption);
