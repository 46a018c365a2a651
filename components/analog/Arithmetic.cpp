/*
 * Four arithmetic components that fold their inputs from left to right into one output. The shared
 * base sets up the pins, checks the pin counts after loading, lets the user choose the number of
 * inputs and paints the sign; each derived class adds its Calculate and its name. Calculate asks
 * for the input count on every step, so it follows a count that was loaded or chosen in the
 * dialog.
 */
#include "components/analog/Arithmetic.h"

#include <vector>

#include "components/digital/DigitalCommon.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTAdd);
KEL_REGISTER_CLASS(TBTSub);
KEL_REGISTER_CLASS(TBTMul);
KEL_REGISTER_CLASS(TBTDiv);

TBTArithBase::TBTArithBase(const char* prefix, int helpContext, const char* sign) : sign_(sign) {
  SetInputCount(2);
  SetOutputCount(1);
  Prefix = prefix;
  HasOptions = true;
  HelpContext = helpContext;
}

void TBTArithBase::NameInputs() {
  for (int i = 0; i < InputCount(); ++i) Input(i).SetName("E" + std::to_string(i));
}
void TBTArithBase::NameOutputs() { digital::NamePins(Outputs(), {"A"}); }

void TBTArithBase::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // The step reads every input there is and writes the one output.
  if (OutputCount() != 1 || InputCount() < 1) throw StreamError(StreamError::InvalidValue);
}

int TBTArithBase::Eigenschaften() {
  std::vector<std::string> counts;
  for (int n = 2; n <= 16; ++n) counts.push_back(std::to_string(n));
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(HelpContext);
  // Entry 0 stands for two inputs, so five inputs show as index 3. A loaded component may have a
  // single input; that gives -1, nothing selected, and the range check below then keeps its count.
  std::int32_t index = InputCount() - 2;
  dlg.Rows().AddComboProp(Translate("Eingänge"_a), index, 64, counts);
  int result = dlg.ShowModal();
  // A list with nothing selected answers -1, which is no count.
  if (index >= 0 && index < static_cast<int>(counts.size())) SetInputCount(index + 2);
  return result;
}

void TBTArithBase::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  digital::DrawMarkText(c, *this, cx - 20, cy - 50, 80, sign_);
  c.Brush.SetStyle(bsSolid);
}

void TBTAdd::Calculate() {
  Value s = 0;
  for (int i = 0, n = InputCount(); i < n; ++i) s += GetInputValue(i);
  SetOutputValue(0, s);
}

void TBTSub::Calculate() {
  // The first input is the start value, so 10, 3, 2 gives 5; a single input passes through
  // unchanged.
  Value v = GetInputValue(0);
  for (int i = 1, n = InputCount(); i < n; ++i) v -= GetInputValue(i);
  SetOutputValue(0, v);
}

void TBTMul::Calculate() {
  Value v = GetInputValue(0);
  for (int i = 1, n = InputCount(); i < n; ++i) v *= GetInputValue(i);
  SetOutputValue(0, v);
}

// A zero divisor gives +1e12 whatever the dividend's sign, and the inputs after it are not read.
void TBTDiv::Calculate() {
  // Divides in turn: 12, 3, 2 gives 4, then 2.
  Value v = GetInputValue(0);
  for (int i = 1, n = InputCount(); i < n; ++i) {
    Value d = GetInputValue(i);
    if (d == 0) {
      v = 1e12L;
      // Without leaving the loop, a later divisor would scale the substitute value: 12, 0, 5 would
      // end at 2e11 instead of 1e12.
      break;
    }
    v /= d;
  }
  SetOutputValue(0, v);
}

std::string TBTAdd::BiboName() const { return digital::ByLanguage("Addierer", "Addition", "Addition"); }
std::string TBTSub::BiboName() const { return digital::ByLanguage("Subtrahierer", "Subtraction", "Soustraction"); }
std::string TBTMul::BiboName() const {
  return digital::ByLanguage("Multiplizierer", "Multiplication", "Multiplication");
}
std::string TBTDiv::BiboName() const { return digital::ByLanguage("Dividierer", "Division", "Division"); }
