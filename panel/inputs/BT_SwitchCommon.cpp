/*
 * Common base of the switch components: it links the panel element, reads its state for the step
 * and repaints the symbol when that state changes. Paint sets up the pen and leaves the contact to
 * the derived class's PaintContact, which can use one of the three contact drawings below. The
 * drawings take their x positions from InsideInput and InsideOutput, so a mirrored component needs
 * no drawing of its own.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SwitchComponents.h"
#include "panel/inputs/FP_Schalter.h"
#include "platform/Canvas.h"

// Components owning an element show the element's hint below their own.
static const bool g_hintProvider = [] {
  // The bool exists only to have this call made during static initialization, before any component
  // asks for a hint through it.
  SetFPElementHintProvider([](const TFP_Element& e) { return e.Hint; });
  return true;
}();

TSwitchComponent::TSwitchComponent(int helpContext, const char* const prefixes[3]) {
  FPElementClass = "TSchalter";
  // The array must hold three entries; a language index beyond them falls back to the first.
  Prefix = prefixes[LanguageIndex < 3 ? LanguageIndex : 0];
  HelpContext = helpContext;
}

void TSwitchComponent::SetFPElement(TFP_Element* e) {
  TSwitchComponentBase::SetFPElement(e);
  // The step reads the element through this link; the class is checked once, here.
  element_ = qobject_cast<TSchalter*>(e);
}

// Without an element the switch counts as off.
bool TSwitchComponent::ElementState() const { return element_ && element_->GetEingeschaltet(); }

// Gives the x position d units inside the body from the output side. For a body from 100 to 200
// and d = 15 that is 185, or 115 when mirrored. InsideInput measures from the opposite side.
int TSwitchComponent::InsideOutput(int d) const { return Mirrored() ? Body.Left + d : Body.Right - d; }
int TSwitchComponent::InsideInput(int d) const { return Mirrored() ? Body.Right - d : Body.Left + d; }

void TSwitchComponent::Circle(Canvas& c, int x, int y) { c.Ellipse(x - 6, y - 6, x + 6, y + 6); }

void TSwitchComponent::Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

void TSwitchComponent::Paint(Canvas& c) {
  TSwitchComponentBase::Paint(c);
  c.Brush.SetStyle(bsClear);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(Selected ? clRed : clBlack);
  // Width 2 and the selection colour are set before this call, so the contact drawings inherit
  // them. The state drawn is shown_, which DrawStatus keeps up to date.
  PaintContact(c, shown_);
  c.Pen.SetWidth(1);
}

void TSwitchComponent::DrawStatus(Canvas& c) {
  const bool s = element_ && element_->Eingeschaltet();
  if (s != shown_) {
    // Stored before the repaint, because Paint draws shown_ and would otherwise show the old
    // state.
    shown_ = s;
    Paint(c);
  }
  TSwitchComponentBase::DrawStatus(c);
}

static int CentreX(const TSwitchComponent& k) { return (k.Body.Left + k.Body.Right) / 2; }
static int CentreY(const TSwitchComponent& k) { return (k.Body.Top + k.Body.Bottom) / 2; }

// The push-button mark: a bar with two legs above the contact and a plunger down to the lever.
static void Plunger(Canvas& c, int cx, int barY, int half, int legY, int tipY) {
  TSwitchComponent::Line(c, cx - half, barY, cx + half, barY);
  TSwitchComponent::Line(c, cx - half, barY, cx - half, legY);
  TSwitchComponent::Line(c, cx + half, barY, cx + half, legY);
  // The plunger is a thin line; the caller's pen width is kept and put back for the lines that
  // follow.
  const int w = c.Pen.Width();
  c.Pen.SetWidth(1);
  TSwitchComponent::Line(c, cx, barY, cx, tipY);
  c.Pen.SetWidth(w);
}

void PaintLogicContact(TSwitchComponent& k, Canvas& c, bool on, bool pushButton) {
  const int py = k.Output(0).Y, cy = CentreY(k), cx = CentreX(k);
  TSwitchComponent::Line(c, k.InsideOutput(15), py, k.InsideOutput(30), py);
  TSwitchComponent::Line(c, k.InsideInput(15), cy, k.InsideInput(30), cy);
  // The lever is hinged at the output side. It lies level when on, and its free end stands 18
  // units higher when off.
  TSwitchComponent::Line(c, k.InsideOutput(30), py, k.InsideInput(30), on ? py : py - 18);
  TSwitchComponent::Circle(c, k.InsideOutput(30), py);
  TSwitchComponent::Circle(c, k.InsideInput(30), cy);
  // The plunger's tip meets the middle of the lever, hence 9, half of the 18 units by which the
  // open end rises.
  if (pushButton) Plunger(c, cx, cy - 30, 10, cy - 24, on ? py : py - 9);
}

void PaintSplitContact(TSwitchComponent& k, Canvas& c, bool on, bool pushButton) {
  const int a = k.Input(0).Y, b = k.Output(0).Y, d = k.Output(1).Y;
  const int target = on ? b : d;
  // The lever ends 14 units from the input's height, on the side of the chosen output. With the
  // input at 100 and outputs at 80 and 120, on gives 86 and off gives 114. The comparison keeps
  // this right when the outputs lie the other way round.
  const int end = target > a ? a + 14 : a - 14;
  TSwitchComponent::Line(c, k.InsideInput(0), a, k.InsideInput(20), a);
  TSwitchComponent::Line(c, k.InsideOutput(0), b, k.InsideOutput(20), b);
  TSwitchComponent::Line(c, k.InsideOutput(0), d, k.InsideOutput(20), d);
  TSwitchComponent::Line(c, k.InsideInput(20), a, k.InsideOutput(20), end);
  TSwitchComponent::Circle(c, k.InsideInput(20), a);
  TSwitchComponent::Circle(c, k.InsideOutput(20), b);
  TSwitchComponent::Circle(c, k.InsideOutput(20), d);
  if (pushButton) Plunger(c, CentreX(k), CentreY(k) - 40, 15, CentreY(k) - 34, target > a ? a + 7 : a - 7);
}

void PaintMergeContact(TSwitchComponent& k, Canvas& c, bool on, bool pushButton) {
  const int a = k.Output(0).Y, b = k.Input(0).Y, d = k.Input(1).Y;
  // Here on selects the second input, whereas the split contact selects its first output when on.
  const int target = on ? d : b;
  const int end = target > a ? a + 14 : a - 14;
  TSwitchComponent::Line(c, k.InsideOutput(0), a, k.InsideOutput(20), a);
  TSwitchComponent::Line(c, k.InsideInput(0), b, k.InsideInput(20), b);
  TSwitchComponent::Line(c, k.InsideInput(0), d, k.InsideInput(20), d);
  // The lever is hinged at the single output and points to the chosen input, the split contact
  // reversed.
  TSwitchComponent::Line(c, k.InsideOutput(20), a, k.InsideInput(20), end);
  TSwitchComponent::Circle(c, k.InsideOutput(20), a);
  TSwitchComponent::Circle(c, k.InsideInput(20), b);
  TSwitchComponent::Circle(c, k.InsideInput(20), d);
  if (pushButton) Plunger(c, CentreX(k), CentreY(k) - 40, 15, CentreY(k) - 34, target > a ? a + 7 : a - 7);
}

void PreparePanelElement(TIOBauteil& component, TFP_Element& element) {
  const std::string cls = component.ClassName();
  // The push-button classes are recognized by their exact names, so a new one has to be added
  // here. For the other components the element keeps its setting.
  if (cls == "TBTTaster" || cls == "TBTAnalogTaster" || cls == "TBTAnalogTaster2")
    if (auto* s = qobject_cast<TSchalter*>(&element)) s->SetTaster(true);
}
