/*
 * Shows one of 16 stored texts on a panel display, chosen by four logic inputs. Calculate forms
 * the index from the inputs and sends the text when the element shows a different one. The texts
 * are edited in Eigenschaften and stored in the part's record, where writing and reading must keep
 * the same order and length limit.
 */
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Stream.h"
#include "panel/InputCommon.h"
#include "panel/displays/BT_Displays.h"
#include "panel/displays/FP_NumDisplay.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTTextDisplay);

TBTTextDisplay::TBTTextDisplay() {
  FPElementClass = "TTDisplay";
  Prefix = "TD";
  HelpContext = 18035;
  HasOptions = true;
  SetInputCount(4);
}

std::string TBTTextDisplay::BiboName() const {
  static const std::string names[3] = {"Text-Display", "Text display", "Afficheur texte"};
  return ByLanguage(names);
}

void TBTTextDisplay::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  text_ = qobject_cast<TNumDisplay*>(e);
  // The element shows the selected text, whatever its record said.
  if (text_) text_->SetTextMode(true);
}

void TBTTextDisplay::NameInputs() {
  for (int i = 0; i < InputCount(); ++i) Input(i).SetName("E" + std::to_string(i));
}

void TBTTextDisplay::SimStart() {
  if (text_) text_->SetNDUserText(Translate("Text"));
}

void TBTTextDisplay::Calculate() {
  int index = 0;
  const int n = InputCount() < 4 ? InputCount() : 4;
  // Input i has the weight 2^i: E0 and E2 high give 1 + 4 = 5, so Texts[5] is shown. The limit of
  // four inputs keeps the index within 0 to 15.
  for (int i = 0; i < n; ++i) index |= GetInputBool(i) ? 1 << i : 0;
  const std::string& t = Texts[static_cast<std::size_t>(index)];
  if (text_ && t != text_->NDUserText()) text_->SetNDUserText(t);
}

void TBTTextDisplay::Paint(Canvas& c) {
  TBTFront::Paint(c);
  DrawDisplayBox(c, Body, Selected, -35, -27, 35, 5);
  const int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  c.Font.SetName("ARIAL");
  c.Font.SetColor(0xC0C0C0);
  c.Font.SetHeight(32);
  c.Font.SetStyle(fsBold);
  c.Brush.SetStyle(bsClear);
  c.TextOut(cx - 25, cy - 27, "TXT");
  c.Font.SetStyle(0);
  c.Brush.SetStyle(bsSolid);
}

int TBTTextDisplay::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  rows.AddCaptionProp(Translate("Text"));
  // The rows work on a copy, so Texts keeps its old contents while the dialog is open.
  std::array<std::string, 16> texts = Texts;
  for (std::size_t i = 0; i < texts.size(); ++i)
    rows.AddEditProp("E = " + std::to_string(i), texts[i], 180, static_cast<int>(kTextLength));
  digital::TOptionenSection options;
  options.Add(rows, *this);
  const int result = dlg.ShowModal();
  // Each text is cut to the length that the record can hold.
  for (std::size_t i = 0; i < texts.size(); ++i) Texts[i] = texts[i].substr(0, kTextLength);
  options.Apply(*this);
  return result;
}

void TBTTextDisplay::writeToStream(TWriter& w) {
  TBTFront::writeToStream(w);
  for (const std::string& t : Texts) WriteShortString(w, t, kTextLength);
}

void TBTTextDisplay::readFromStream(TReader& r, int fileVersion) {
  TBTFront::readFromStream(r, fileVersion);
  // All 16 texts are read before Texts is replaced, so an exception halfway leaves the old ones
  // whole.
  std::array<std::string, 16> texts;
  for (std::string& t : texts) t = ReadShortString(r, kTextLength);
  Texts = std::move(texts);
}
