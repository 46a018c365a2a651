#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "components/digital/Timing.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTVerzoegerung);

TBTVerzoegerung::TBTVerzoegerung() {
  SetInputCount(1);
  SetOutputCount(1);
  Prefix = "DLY";
  HasOptions = true;
  HelpContext = 18535;
}

std::string TBTVerzoegerung::BiboName() const { return digital::ByLanguage("Verzögerung", "Delay", "Délais"); }

void TBTVerzoegerung::NameInputs() { digital::NamePins(Inputs(), {"E"}); }
void TBTVerzoegerung::NameOutputs() { digital::NamePins(Outputs(), {"A"}); }

void TBTVerzoegerung::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Integer(N);
}

void TBTVerzoegerung::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 1, 1);
  std::int32_t n = r.Integer();
  // The ring holds 100 steps; any other delay would read outside it.
  if (n < 1 || n > kRing) throw StreamError(StreamError::InvalidValue);
  N = n;
}

void TBTVerzoegerung::SimStart() {
  WritePos = 1;
  Ring.fill(0.0L);
}

void TBTVerzoegerung::Calculate() {
  // With the write position within 1..N the read position is the write position itself: the
  // entry written N steps ago. After N was lowered during a run it is the entry N places back.
  int readPos = WritePos - N;
  if (readPos < 1) readPos += N;
  SetOutputLevel(0, Ring[static_cast<std::size_t>(readPos - 1)]);
  Ring[static_cast<std::size_t>(WritePos - 1)] = GetInputLevel(0);
  if (++WritePos > N) WritePos = 1;
}

int TBTVerzoegerung::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  dlg.Rows().AddSpinProp(Translate("Systemtakte"), N, 64, kRing, 1);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  options.Apply(*this);
  return result;
}

std::string TBTVerzoegerung::GetHinweistext() const { return TGrundBT::GetHinweistext() + "\r= " + std::to_string(N); }

void TBTVerzoegerung::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int cx = (Body.Left + Body.Right) / 2, cy = (Body.Top + Body.Bottom) / 2;
  digital::DrawMarkText(c, *this, cx - 22, cy - 54, 60, "...");
}
