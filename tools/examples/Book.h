#pragma once
// The example projects that ship with the program. Each is built on a project the way a user
// builds it (components dropped as the library drops them, wires drawn pin to pin), once per
// language: the panel's title, the board's and the panel's texts and the file name follow the
// language the builder runs in (LanguageIndex).
#include <memory>
#include <string>
#include <vector>

#include "core/Iobt.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "panel/ProjectRig.h"

class TNumDisplay;

namespace examples {

struct Example {
  std::string File[3];  // German, English, French file names
  void (*Build)(ProjectRig& rig);
  // Files that ship beside it, written into its folder once it is saved there and read back.
  void (*Beside)(ProjectRig& rig, const std::string& folder) = nullptr;
};

// Every shipped example, in the order of the file names.
const std::vector<Example>& Book();

// The text of the current language, given as UTF-8 in the order German, English, French.
std::string Tx(const char* de, const char* en, const char* fr);

// A component's library name as the examples' panels show it. The library keeps the French
// counter name's old misspelling (the strip and the files show it so); a panel text the examples
// write does not repeat it.
std::string ShownName(const TIOBauteil& c);

// A text on the board (as the text tool places one).
void BoardText(TPlatine& b, const std::string& text, int x, int y);
// A text on the front panel's first page: what to do, or what the example shows; a panel text
// holds 60 characters, so a longer one takes more lines from y down.
void PanelText(ProjectRig& rig, const std::string& text, int x, int y, int w = 360);
// A label on the front panel beside the element of a component (right of it, above or below
// it), as wide as its text is in the label's own font, so that nothing of it is cut.
enum class LabelSide { Right, Above, Below };
void PanelLabel(ProjectRig& rig, const TIOBauteil& c, const std::string& text, LabelSide side = LabelSide::Right);
// The last touch of every example's panel: panel texts and number displays as wide as their
// texts, and a label beside each display or input element that has none: the component's board
// label, which says what the value means. An element that has neither fails the example.
// A row of alike elements that touch shares one label.
void LabelPanel(ProjectRig& rig);
// The width a number display needs for its value and unit in fixed cells.
int NumberWidth(const ::TNumDisplay& n);
// A number display for what is counted or coded, not measured: whole numbers of the given
// digits and no unit ("512", not "512.000 V").
void WholeNumber(::TNumDisplay& n, int digits);
// The panel's title in its caption.
void PanelTitle(ProjectRig& rig, const std::string& title);
// The note every example carries that acts outside its folder (mails, started programs, user
// libraries): the program asks before such a project runs.
void AsksBeforeRun(ProjectRig& rig, int x, int y);

// A component of the class added to a board at (x, y), deselected; no panel element is made.
template <class T>
T& Place(TPlatine& b, int x, int y) {
  auto o = std::make_unique<T>();
  o->MoveBy({x - o->X, y - o->Y});
  T& ref = static_cast<T&>(b.AddBauteil(std::move(o)));
  b.SelectAll(false);
  return ref;
}

// One segment drawn with the wire tool: the board tidies it into the wires it meets.
void Draw(TPlatine& b, TPoint p, TPoint q);
// A wire as a user draws it: across to midX, up or down, across to the pin.
void Wire(TPlatine& b, const TBauteilPin& from, const TBauteilPin& to, int midX);
// A branch from a wire's corner: down or up, then across to the pin.
void Branch(TPlatine& b, TPoint corner, const TBauteilPin& to);
// A component dropped as the library drops it, so that its panel element is made.
TIOBauteil* DropFront(TPlatine& b, const char* cls, int x, int y);
// An object made elsewhere (a hardware component with its device chosen), dropped the same way
// under its stored class name.
TIOBauteil* DropObject(TPlatine& b, std::unique_ptr<TBauteil> obj, const std::string& cls, int x, int y);
// A fixed value component dropped at (x, y).
TIOBauteil& Fixed(ProjectRig& rig, TPlatine& b, Value v, int x, int y);
// A failed step of a builder: the generator reports it and fails the build.
[[noreturn]] void Fail(const std::string& what);
inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

}  // namespace examples
