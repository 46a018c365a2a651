// The components of the set list and the selection list.
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_InputComponents.h"
#include "panel/inputs/FP_Setliste.h"
#include "panel/InputCommon.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTSetliste);
KEL_REGISTER_CLASS(TBTAuswahlliste);

namespace {
int CentreX(const TIOBauteil& k) { return (k.Body.Left + k.Body.Right) / 2; }
int CentreY(const TIOBauteil& k) { return (k.Body.Top + k.Body.Bottom) / 2; }
}  // namespace

// ---- set list ---------------------------------------------------------------------------------

TBTSetliste::TBTSetliste() {
  FPElementClass = "TSetliste";
  Prefix = "SL";
  HelpContext = 18140;
  SetInputCount(0);
  SetOutputCount(2);
}

std::string TBTSetliste::BiboName() const {
  static const std::string names[3] = {"Setliste", "Set list", "Liste de réglages"_a};
  return ByLanguage(names);
}

void TBTSetliste::NameOutputs() {
  if (OutputCount() < 2) return;
  Output(0).SetName("$");
  Output(1).SetName("i");
}

void TBTSetliste::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  element_ = qobject_cast<TSetliste*>(e);
}

void TBTSetliste::SimPrepare() {
  // The list is refreshed in the preparation, so that the steps of the run work on its refreshed
  // entries.
  if (element_) element_->RefreshList();
}

// Writes the index and the text of the selected entry in every step, without comparing. Without an
// element the index is -1 and the text is empty.
void TBTSetliste::Calculate() {
  if (OutputCount() < 2) return;
  const int i = element_ ? element_->SelectedIndex() : -1;
  SetOutputValue(1, i);
  SetOutputString(0, element_ ? element_->SelectedText() : std::string());
}

void TBTSetliste::Paint(Canvas& c) {
  TBTFront::Paint(c);
  c.Brush.SetStyle(bsClear);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(32);
  c.Font.SetStyle(fsBold);
  c.Font.SetColor(0x808080);
  c.TextOut(CentreX(*this) - 28, CentreY(*this) - 30, "SET");
  c.Font.SetStyle(0);
  c.Brush.SetStyle(bsSolid);
}

// ---- selection list ---------------------------------------------------------------------------

TBTAuswahlliste::TBTAuswahlliste() {
  FPElementClass = "TAuswahlliste";
  Prefix = "LI";
  HelpContext = 18125;
  HasOptions = true;
  SetInputCount(0);
  // Five outputs are the digital mode: the text and four index bits. AdjustOutputs fits the number
  // to the entries.
  SetOutputCount(5);
}

std::string TBTAuswahlliste::BiboName() const {
  static const std::string names[3] = {"Auswahlliste\rhexadezimal", "HEX selection", "Sélection HEX"_a};
  return ByLanguage(names);
}

// The number of outputs also tells the mode: exactly two means analog, with the index as a value
// on "Z". Otherwise the pins after "$" are index bits, highest first: with five outputs, output 1
// is "D3" and output 4 is "D0".
void TBTAuswahlliste::NameOutputs() {
  const int n = OutputCount();
  if (n == 0) return;
  Output(0).SetName("$");
  if (n == 2) {
    Output(1).SetName("Z");
    return;
  }
  for (int k = 1; k < n; ++k) Output(k).SetName("D" + std::to_string(n - 1 - k));
}

void TBTAuswahlliste::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  element_ = qobject_cast<TAuswahlliste*>(e);
  // A change of the list can need more or fewer index bits, so the element reports it here. The
  // handler captures this and must not outlive the component.
  if (element_) element_->OnListChanged = [this] { AdjustOutputs(); };
}

void TBTAuswahlliste::AdjustOutputs() {
  // Two outputs mark the analog mode, which has a fixed number of pins.
  if (OutputCount() == 2 || !element_) return;
  // One pin for the text and n - 1 for the index. Five entries do not fit the 4 values of two
  // bits, so n becomes 4, with three bits. The count starts at 3 because a result of 2 would be
  // taken for the analog mode.
  int n = 3;
  // An index of up to 31 bits; no list of entries needs more.
  while (n < 33 && element_->Count() > (1LL << (n - 1))) ++n;
  SetOutputCount(n);
}

int TBTAuswahlliste::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(18125);
  // The mode is not stored anywhere in this class; it is read back from the number of outputs.
  std::int32_t mode = OutputCount() == 2 ? 1 : 0;
  dlg.Rows().AddComboProp(Translate("Ausgang"), mode, 120, {Translate("Digital"), Translate("Analog")});
  const int result = dlg.ShowModal();
  if (result == mrOK) {
    if (mode == 1) {
      SetOutputCount(2);
    } else {
      // Three outputs are set first to leave the analog mode, because AdjustOutputs returns at
      // once while there are two.
      SetOutputCount(3);
      AdjustOutputs();
    }
  }
  return result;
}

void TBTAuswahlliste::SimStart() {
  TBTFront::SimStart();
  if (element_) {
    // The opened list shows all entries without scrolling; an empty list still asks for one row.
    element_->Combo()->setMaxVisibleItems(std::max(element_->Count(), 1));
    if (OutputCount() > 0) SetOutputString(0, element_->Text());
  }
  // The first step puts the choice out even when it did not change.
  LastIndex = -1;
}

void TBTAuswahlliste::Calculate() {
  if (!element_) return;
  const int i = element_->Wert;
  // Text and index are written together, and only when the index changes.
  if (i == LastIndex) return;
  const int n = OutputCount();
  if (n > 0) SetOutputString(0, element_->Text());
  if (n == 2) {
    SetOutputValue(1, i);
  } else {
    // Bit c - 1 goes to output n - c. Index 5 with five outputs sets output 4 ("D0") and output 2
    // ("D2") and clears outputs 3 and 1. The cast makes the shift work on plain bits.
    for (int c = 1; c < n; ++c) SetOutputBool(n - c, (static_cast<unsigned>(i) >> (c - 1)) & 1u);
  }
  LastIndex = i;
}

void TBTAuswahlliste::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = CentreX(*this), cy = CentreY(*this);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(Selected ? clRed : clBlack);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(Selected ? clRed : TColor(0xC0C0C0));
  c.Rectangle(cx - 26, cy - 55, cx + 26, cy + 7);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(clBlack);
  c.Brush.SetColor(clBlack);
  c.Polygon({TPoint{cx - 20, cy - 40}, TPoint{cx + 20, cy - 40}, TPoint{cx, cy - 5}});
  c.Brush.SetStyle(bsClear);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(32);
  c.Font.SetStyle(fsBold);
  c.Font.SetColor(0x808080);
  c.TextOut(cx - 28, cy + 10, "HEX");
  c.Font.SetStyle(0);
  c.Brush.SetStyle(bsSolid);
}
