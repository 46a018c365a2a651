#pragma once
// The section "Optionen" that ends the options dialogs of the configurable digital components:
// the component's name and whether its dialog is reachable during a run. Both only make sense
// while designing, so the section is left out during a run and in a compiled program.
#include <string>

#include "core/Iobt.h"

class TPropRows;

namespace digital {

// No run is going on and the program is not a compiled program.
bool DesignTime();

// The number as the class library's standard float-to-text conversion writes it (15
// significant digits, the locale's decimal separator).
std::string FloatToStr(Value v);

class TOptionenSection {
 public:
  // Adds the header, the name row and the run-time check row, when DesignTime().
  void Add(TPropRows& rows, TIOBauteil& b);
  // After the dialog: a name the OK button wrote back becomes the label. A cancelled dialog
  // leaves the text as it was, so nothing changes.
  void Apply(TIOBauteil& b) const;
  bool Shown() const { return shown_; }

 private:
  bool shown_ = false;
  std::string label_;
};

}  // namespace digital
