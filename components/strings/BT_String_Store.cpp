// String hold, string buffer (a character queue) and string multiplexer.
#include "components/strings/Strings.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"

// Keeps texts from step to step (hold and buffer) or selects one of several (multiplexer). Hold
// and buffer carry their state in members that SimStart empties and that SaveDefaultSet and
// LoadDefaultSet pass through an ini section named per component. Values loaded before SimStart
// would therefore be lost. The multiplexer stores no size of its own: SizeIndex derives it from
// the input count, and naming, selection and the dialog rely on that.
KEL_REGISTER_CLASS(TBTStrHold);
KEL_REGISTER_CLASS(TBTStrBuffer);
KEL_REGISTER_CLASS(TBTStrMux);

namespace {
// Section "S", Prefix "P" and Number 3 give "S.P3". Saving and loading both build the name here,
// so a component whose Prefix or Number has changed no longer finds its old values.
std::string ValueSection(const std::string& section, const TIOBauteil& b) {
  return section + "." + b.Prefix + std::to_string(b.Number);
}
}  // namespace

// ---- hold -------------------------------------------------------------------------------------

TBTStrHold::TBTStrHold() : TBTStrOp("$HLD", "HOLD", 2, 1) {
  SetInputCount(2);
  SetOutputCount(1);
}

std::string TBTStrHold::BiboName() const { return "$Hold"; }
void TBTStrHold::NameInputs() { strings::NamePins(Inputs(), {"$", "/Hld"}); }
void TBTStrHold::NameOutputs() { strings::NamePins(Outputs(), {"$"}); }

void TBTStrHold::Calculate() {
  // Works on the level, not on an edge: while input 1 is high Held is overwritten in each step,
  // and once it is low the last text stays.
  if (GetInputBool(1)) Held = GetInputString(0);
  SetOutputString(0, Held);
}

void TBTStrHold::SimStart() {
  Held.clear();
  SetOutputString(0, {});
}

void TBTStrHold::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(ValueSection(section, *this), "Hold", Held);
}

void TBTStrHold::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  Held = ini.ReadString(ValueSection(section, *this), "Hold", "");
  // Puts the restored text out at once, without waiting for the next Calculate.
  SetOutputString(0, Held);
}

// ---- buffer -----------------------------------------------------------------------------------

TBTStrBuffer::TBTStrBuffer() : TBTStrOp("$BUF", "BUFFER", 5, 2) {
  SetInputCount(5);
  SetOutputCount(2);
}

std::string TBTStrBuffer::BiboName() const { return "$Buffer"; }
void TBTStrBuffer::NameInputs() { strings::NamePins(Inputs(), {"$", "|W", "|R", "/CLR", "N"}); }
void TBTStrBuffer::NameOutputs() { strings::NamePins(Outputs(), {"$Buf", "$Data"}); }

// Text is appended and taken out when |W or |R falls. Writing comes first, so a text appended in
// this step can be read in the same step: with "ab" stored, "cd" on the input, N = 3 and both
// edges falling, $Data becomes "abc" and "d" remains.
void TBTStrBuffer::Calculate() {
  bool w = GetInputBool(1), r = GetInputBool(2);
  int n = GetInputWord(4);
  if (!GetInputBool(3)) {
    // Also resets LastW and LastR. An edge input that is high when the clear ends is first
    // recorded as high and acts at its next fall.
    SimStart();
    return;
  }
  if (w != LastW) {
    LastW = w;
    if (!w) Buffer += GetInputString(0);
  }
  if (r != LastR) {
    LastR = r;
    if (!r) {
      std::size_t take = std::min(static_cast<std::size_t>(n), Buffer.size());
      Data = Buffer.substr(0, take);
      SetOutputString(1, Data);
      Buffer.erase(0, take);
    }
  }
  SetOutputString(0, Buffer);
}

void TBTStrBuffer::SimStart() {
  Buffer.clear();
  Data.clear();
  LastW = LastR = false;
  SetOutputString(0, {});
  SetOutputString(1, {});
}

void TBTStrBuffer::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  std::string s = ValueSection(section, *this);
  ini.WriteString(s, "Buffer", Buffer);
  ini.WriteString(s, "Data", Data);
}

void TBTStrBuffer::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  std::string s = ValueSection(section, *this);
  Buffer = ini.ReadString(s, "Buffer", "");
  Data = ini.ReadString(s, "Data", "");
  SetOutputString(0, Buffer);
  SetOutputString(1, Data);
}

// ---- multiplexer ------------------------------------------------------------------------------

namespace {
// Each count is EN, the select inputs and the texts: 1+1+2, 1+2+4, 1+3+8 and 1+4+16. SizeIndex,
// SetSize and the stream check share this table.
constexpr int kMuxInputs[4] = {4, 7, 12, 21};
}

TBTStrMux::TBTStrMux() : TBTStrOp("$MUX", "MUX", -1, 1) {
  HasOptions = true;
  SetSize(2);
}

std::string TBTStrMux::BiboName() const { return strings::ByLanguage("$Multiplexer", "$Multiplexer", "$Multiplexeur"); }

int TBTStrMux::SizeIndex() const {
  for (int i = 0; i < 4; ++i)
    if (InputCount() == kMuxInputs[i]) return i;
  return 0;
}

void TBTStrMux::SetSize(int sizeIndex) {
  if (sizeIndex < 0 || sizeIndex > 3) return;
  SetOutputCount(1);
  SetInputCount(kMuxInputs[sizeIndex]);
  NameInputs();
  NameOutputs();
}

void TBTStrMux::NameInputs() {
  int size = SizeIndex();
  int controls = size + 2;
  // SizeIndex answers 0 for a count not in the table, so with fewer than two inputs there would be
  // no pins to name.
  if (InputCount() < controls) return;
  const char* names[] = {"EN", "S0", "S1", "S2", "S3"};
  for (int i = 0; i < controls; ++i) Input(i).SetName(names[i]);
  for (int k = 0; controls + k < InputCount(); ++k) Input(controls + k).SetName("$" + std::to_string(k));
}

void TBTStrMux::NameOutputs() {
  if (OutputCount() > 0) Output(0).SetName("$");
}

void TBTStrMux::Calculate() {
  int size = SizeIndex();
  bool en = GetInputBool(0);
  int i = GetInputBool(1) ? 1 : 0;
  if (size >= 1 && GetInputBool(2)) i += 2;
  if (size >= 2 && GetInputBool(3)) i += 4;
  if (size >= 3 && GetInputBool(4)) i += 8;
  // The texts start behind EN and the size + 1 select inputs. With 8 channels (size 2) and S0 and
  // S2 high, i is 5 and input 9 is read, which NameInputs calls "$5".
  SetOutputString(0, en ? GetInputString(i + size + 2) : std::string());
}

void TBTStrMux::SimStart() { SetOutputString(0, {}); }

int TBTStrMux::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(Prefix);
  dlg.SetHelpContext(35010);
  std::int32_t index = SizeIndex();
  dlg.Rows().AddComboProp(Translate("Kanäle"_a), index, 64, {"2", "4", "8", "16"});
  int result = dlg.ShowModal();
  // An index outside 0 to 3 leaves the size as it was.
  SetSize(index);
  return result;
}

void TBTStrMux::readFromStream(TReader& r, int fileVersion) {
  TBTStrOp::readFromStream(r, fileVersion);
  bool known = false;
  for (int n : kMuxInputs) known |= InputCount() == n;
  // An unknown count must not get through, because SizeIndex would treat it as the two-channel
  // size.
  if (!known || OutputCount() != 1) throw StreamError(StreamError::InvalidValue);
  // An older French library spelt the name "$Multipléxeur", and a multiplexer nobody named kept
  // that as its label: it takes the name the library has now, as one placed today has.
  if (GetLabel() == "$Multipléxeur"_a) SetLabel(BiboName());
}
