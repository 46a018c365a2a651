// The text input component.
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_String_Edit.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "panel/InputCommon.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTStrEdit);

TBTStrEdit::TBTStrEdit() {
  FPElementClass = "TFP_Str_Edit";
  Prefix = "$EDT";
  HelpContext = 18180;
  SetInputCount(0);
  SetOutputCount(1);
}

std::string TBTStrEdit::BiboName() const {
  static const std::string names[3] = {"$Eingabe", "$Edit", "$Entrée"_a};
  return ByLanguage(names);
}

void TBTStrEdit::NameOutputs() { Output(0).SetName("$"); }

void TBTStrEdit::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  // Null when e is null or of another class; SimStart then leaves the output alone.
  element_ = qobject_cast<TFP_Str_Edit*>(e);
}

void TBTStrEdit::SimStart() {
  if (!element_) return;
  // This class has no Calculate of its own, so the text reaches "$" through this handler. It is
  // set before SetWert, so that a commit reported by that call is put out at the start. element_
  // is tested again because the link may have changed by the time the handler runs.
  element_->OnSetWert = [this](TValueEdit&) {
    if (element_) SetOutputString(0, element_->Wert);
  };
  element_->SetWert();
}

void TBTStrEdit::Paint(Canvas& c) {
  TBTFront::Paint(c);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(35);
  c.Font.SetStyle(0);
  c.Font.SetColor(Selected ? clRed : clBlack);
  c.Brush.SetStyle(bsClear);
  c.TextOut((Body.Left + Body.Right) / 2 - 35, (Body.Top + Body.Bottom) / 2 - 24, "$EDT");
  // The solid brush is put back after the text, which was drawn without a background.
  c.Brush.SetStyle(bsSolid);
}

