/*
 * Turns the level on a single input into the slide number of the projector element on the front
 * panel. SetFPElement binds that element; while none is bound, or one of another class, Calculate
 * still tracks levels but shows nothing. SimStart resets the remembered level that Calculate
 * compares with.
 */
#include "core/Registry.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "panel/media/BT_Media.h"
#include "panel/media/FP_Projektor.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTProjektor);

TBTProjektor::TBTProjektor() {
  FPElementClass = "TProjektor";
  Prefix = "PJ";
  HelpContext = 18085;
  SetInputCount(1);
  SetOutputCount(0);
}

std::string TBTProjektor::BiboName() const {
  static const std::string names[3] = {"Diaprojektor", "Slide projector", "Projecteur\rSlide-Show"};
  return ByLanguage(names);
}

void TBTProjektor::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  projektor_ = qobject_cast<TProjektor*>(e);
}

void TBTProjektor::NameInputs() {
  for (TBauteilPin& p : Inputs()) p.SetName("");
}

void TBTProjektor::SimStart() {
  // A clamped level is never negative, so the first Calculate of a run cannot match this and
  // passes its number on.
  last_ = -1;
  if (projektor_) projektor_->SetPictureIndex(0);
}

void TBTProjektor::Calculate() {
  if (InputCount() < 1) return;
  Value v = GetInputLevel(0);
  if (v > 1000) v = 1000;
  if (!(v >= 0)) v = 0;  // also a value that is not a number
  if (v == last_) return;
  // The cast drops the fraction, so 2.9 selects 2; a later 2.4 differs from last_ and sends 2
  // again.
  if (projektor_) projektor_->SetPictureIndex(static_cast<int>(v));
  last_ = v;
}

void TBTProjektor::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetColor(0x808080);
  c.Pen.SetWidth(2);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  c.Rectangle(cx - 7, cy - 33, cx + 23, cy - 9);
  c.Rectangle(cx - 15, cy - 26, cx + 15, cy - 2);
  c.Rectangle(cx - 23, cy - 19, cx + 7, cy + 5);
}

// Names go out as stored, without empty rows, so positions here can differ from slide numbers.
std::vector<std::string> TBTProjektor::CompileFiles() const {
  if (!projektor_) return {};
  std::vector<std::string> r;
  for (const std::string& f : projektor_->Slides)
    if (!f.empty()) r.push_back(f);
  return r;
}
