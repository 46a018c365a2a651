// The fifteen string operations. Each step reads the current inputs and writes its result;
// nothing survives from one step to the next.
#include "components/strings/Strings.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

using strings::ByLanguage;

// Text operations built as wired blocks of a simulator: a block takes texts, numbers or logic
// levels from its input pins and puts a text, a number or logic levels on its outputs.
// Constructors set the pin counts, the naming methods label the pins, and Calculate reads and
// writes them by index, mostly handing the work to the strings functions. Only the index ties
// these three together, so they must change together. Concatenation adds a selectable number of
// inputs; the constant has no inputs and writes its text in SimStart instead of Calculate.
KEL_REGISTER_CLASS(TBTStrDelete);
KEL_REGISTER_CLASS(TBTStrIndex);
KEL_REGISTER_CLASS(TBTStrUpper);
KEL_REGISTER_CLASS(TBTStrTrim);
KEL_REGISTER_CLASS(TBTStrPos);
KEL_REGISTER_CLASS(TBTStrLength);
KEL_REGISTER_CLASS(TBTStrInsert);
KEL_REGISTER_CLASS(TBTStrASCII);
KEL_REGISTER_CLASS(TBTStrChr);
KEL_REGISTER_CLASS(TBTStrCompare);
KEL_REGISTER_CLASS(TBTStrReplace);
KEL_REGISTER_CLASS(TBTStrCopy);
KEL_REGISTER_CLASS(TBTStrPlus);
KEL_REGISTER_CLASS(TBT_Str_Value);
KEL_REGISTER_CLASS(TBT_Str_Fest);

using strings::NamePins;

// The counts must cover the indexes used in Calculate and match the name lists: TBTStrReplace has
// 5 inputs, five names, and reads indexes 0 to 4. TBTStrPlus and TBT_Str_Fest have constructors of
// their own because they also set HasOptions.
#define STR_OP_CTOR(Cls, prefix, sym, nin, nout) \
  Cls::Cls() : TBTStrOp(prefix, sym, nin, nout) { \
    SetInputCount(nin);                           \
    SetOutputCount(nout);                         \
  }

STR_OP_CTOR(TBTStrDelete, "$DEL", "DEL", 3, 1)
STR_OP_CTOR(TBTStrIndex, "$Idx", "INDX", 2, 1)
STR_OP_CTOR(TBTStrUpper, "$UPP", "UPP", 2, 1)
STR_OP_CTOR(TBTStrTrim, "$TRM", "TRIM", 3, 1)
STR_OP_CTOR(TBTStrPos, "$POS", "POS", 2, 1)
STR_OP_CTOR(TBTStrLength, "$LEN", "LEN", 1, 1)
STR_OP_CTOR(TBTStrInsert, "$INS", "INS", 3, 1)
STR_OP_CTOR(TBTStrASCII, "$ASC", "ASC", 1, 1)
STR_OP_CTOR(TBTStrChr, "$CHR", "CHR", 1, 1)
STR_OP_CTOR(TBTStrCompare, "$CMP", "CMP", 2, 3)
STR_OP_CTOR(TBTStrReplace, "$RPL", "RPLCE", 5, 1)
STR_OP_CTOR(TBTStrCopy, "$C", "COPY", 3, 1)
STR_OP_CTOR(TBT_Str_Value, "$VAL", "VAL", 1, 1)
#undef STR_OP_CTOR

std::string TBTStrDelete::BiboName() const { return "$Delete"; }
std::string TBTStrIndex::BiboName() const { return "$Index"; }
std::string TBTStrUpper::BiboName() const { return "$Upper"; }
std::string TBTStrTrim::BiboName() const { return "$Trim"; }
std::string TBTStrPos::BiboName() const { return "$Position"; }
std::string TBTStrLength::BiboName() const { return "$Length"; }
std::string TBTStrInsert::BiboName() const { return "$Insert"; }
std::string TBTStrASCII::BiboName() const { return "$ASCII"; }
std::string TBTStrChr::BiboName() const { return "$Character"; }
std::string TBTStrCompare::BiboName() const { return "$Compare"; }
std::string TBTStrReplace::BiboName() const { return "$Replace"; }
std::string TBTStrCopy::BiboName() const { return "$Copy"; }
std::string TBT_Str_Value::BiboName() const { return "$Value"; }

void TBTStrDelete::NameInputs() { NamePins(Inputs(), {"$", "P", "N"}); }
void TBTStrIndex::NameInputs() { NamePins(Inputs(), {"$", "[i]"}); }
void TBTStrUpper::NameInputs() { NamePins(Inputs(), {"$", "U/L"}); }
void TBTStrTrim::NameInputs() { NamePins(Inputs(), {"$", "L", "R"}); }
void TBTStrPos::NameInputs() { NamePins(Inputs(), {"$M", "$S"}); }
void TBTStrLength::NameInputs() { NamePins(Inputs(), {"$"}); }
void TBTStrInsert::NameInputs() { NamePins(Inputs(), {"$", "$Ins", "Pos"}); }
void TBTStrASCII::NameInputs() { NamePins(Inputs(), {"$CHR"}); }
void TBTStrChr::NameInputs() { NamePins(Inputs(), {"ASC"}); }
void TBTStrCompare::NameInputs() { NamePins(Inputs(), {"$A", "$B"}); }
// The place in the list is the pin index, so swapping two names relabels the pins without changing
// what Calculate reads from them.
void TBTStrReplace::NameInputs() { NamePins(Inputs(), {"$", "$Old", "$New", "All", "CS"}); }
void TBTStrCopy::NameInputs() { NamePins(Inputs(), {"$", "P", "N"}); }
void TBT_Str_Value::NameInputs() { NamePins(Inputs(), {"$"}); }

void TBTStrDelete::NameOutputs() { NamePins(Outputs(), {"$"}); }
void TBTStrIndex::NameOutputs() { NamePins(Outputs(), {"$Chr"}); }
void TBTStrUpper::NameOutputs() { NamePins(Outputs(), {"$"}); }
void TBTStrTrim::NameOutputs() { NamePins(Outputs(), {"$"}); }
void TBTStrPos::NameOutputs() { NamePins(Outputs(), {"Pos"}); }
void TBTStrLength::NameOutputs() { NamePins(Outputs(), {"L"}); }
void TBTStrInsert::NameOutputs() { NamePins(Outputs(), {"$"}); }
void TBTStrASCII::NameOutputs() { NamePins(Outputs(), {"ASC"}); }
void TBTStrChr::NameOutputs() { NamePins(Outputs(), {"$CHR"}); }
void TBTStrCompare::NameOutputs() { NamePins(Outputs(), {"A>B", "A=B", "A<B"}); }
void TBTStrReplace::NameOutputs() { NamePins(Outputs(), {"$"}); }
void TBTStrCopy::NameOutputs() { NamePins(Outputs(), {"$"}); }
void TBT_Str_Value::NameOutputs() { NamePins(Outputs(), {"V"}); }

void TBTStrDelete::Calculate() {
  std::string t = GetInputString(0);
  int p = GetInputWord(1);
  // P = 0 passes the text through, and N is then not read at all. Otherwise positions count from
  // 1: "ABCDEF" with P = 2 and N = 3 becomes "AEF".
  SetOutputString(0, p == 0 ? t : strings::Delete(t, p, GetInputWord(2)));
}

void TBTStrIndex::Calculate() { SetOutputString(0, strings::Index(GetInputString(0), GetInputWord(1))); }

void TBTStrUpper::Calculate() { SetOutputString(0, strings::UpperLower(GetInputString(0), GetInputBool(1))); }

void TBTStrTrim::Calculate() {
  std::string t = GetInputString(0);
  bool l = GetInputBool(1), r = GetInputBool(2);
  SetOutputString(0, strings::Trim(t, l, r));
}

void TBTStrPos::Calculate() { SetOutputValue(0, strings::Pos(GetInputString(0), GetInputString(1))); }

// size() counts bytes, which is the number of characters as long as the text uses a single-byte
// code page. Blanks and control characters count too.
void TBTStrLength::Calculate() { SetOutputValue(0, static_cast<Value>(GetInputString(0).size())); }

void TBTStrInsert::Calculate() {
  std::string t = GetInputString(0), ins = GetInputString(1);
  SetOutputString(0, strings::Insert(t, ins, GetInputWord(2)));
}

void TBTStrASCII::Calculate() {
  std::string t = GetInputString(0);
  // Where plain char is signed, "é" (0xE9) would come out as -23 without the cast; with it the
  // result is 233. An empty text gives 0, the same as a text that starts with character code 0.
  SetOutputValue(0, t.empty() ? 0 : static_cast<unsigned char>(t[0]));
}

// The mask keeps the low eight bits, so 321 becomes 65, "A". Code 0 gives a text of length one
// holding a zero character, not an empty text.
void TBTStrChr::Calculate() { SetOutputString(0, std::string(1, static_cast<char>(GetInputWord(0) & 0xFF))); }

void TBTStrCompare::Calculate() {
  // One comparison feeds all three outputs, so exactly one of them is true.
  int c = strings::Compare(GetInputString(0), GetInputString(1));
  SetOutputBool(0, c > 0);
  SetOutputBool(1, c == 0);
  SetOutputBool(2, c < 0);
}

void TBTStrReplace::Calculate() {
  std::string t = GetInputString(0), from = GetInputString(1), to = GetInputString(2);
  bool all = GetInputBool(3), cs = GetInputBool(4);
  SetOutputString(0, strings::Replace(t, from, to, all, cs));
}

void TBTStrCopy::Calculate() {
  std::string t = GetInputString(0);
  int p = GetInputWord(1), n = GetInputWord(2);
  // Unlike TBTStrDelete, P = 0 gets no special treatment here; the limits of P and N are left to
  // strings::Copy.
  SetOutputString(0, strings::Copy(t, p, n));
}

void TBT_Str_Value::Calculate() { SetOutputValue(0, StrToValue(GetInputString(0))); }

// ---- concatenation ----------------------------------------------------------------------------

TBTStrPlus::TBTStrPlus() : TBTStrOp("$ADD", "ADD", -1, 1) {
  HasOptions = true;
  SetInputCount(2);
  SetOutputCount(1);
}

std::string TBTStrPlus::BiboName() const { return "$Add"; }

void TBTStrPlus::NameInputs() {
  // Pin names count from 1 and indexes from 0, so input 0 is "$1".
  for (int i = 0; i < InputCount(); ++i) Input(i).SetName("$" + std::to_string(i + 1));
}

void TBTStrPlus::NameOutputs() { NamePins(Outputs(), {"$"}); }

void TBTStrPlus::Calculate() {
  std::string r;
  // Pin order is text order; an input that reads as an empty text adds nothing.
  for (int i = 0; i < InputCount(); ++i) r += GetInputString(i);
  SetOutputString(0, r);
}

int TBTStrPlus::Eigenschaften() {
  std::vector<std::string> items;
  for (int i = 2; i <= 16; ++i) items.push_back(std::to_string(i));
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(35010);
  // The list starts at 2, so entry and input count differ by two: three inputs select entry 1,
  // which reads "3".
  std::int32_t index = InputCount() - 2;
  dlg.Rows().AddComboProp(Translate("Eingänge"_a), index, 64, items);
  int result = dlg.ShowModal();
  // Entries 0 to 14 stand for 2 to 16 inputs. An index outside the list, such as -1 for no
  // selection, leaves the count as it is.
  if (index >= 0 && index <= 14) SetInputCount(index + 2);
  return result;
}

void TBTStrPlus::readFromStream(TReader& r, int fileVersion) {
  TBTStrOp::readFromStream(r, fileVersion);
  // The base class must read first, since the counts tested here come from its part of the stream.
  // The limits repeat those of the dialog; widening one without the other would make saved
  // circuits unreadable.
  if (InputCount() < 2 || InputCount() > 16 || OutputCount() != 1) throw StreamError(StreamError::InvalidValue);
}

// ---- text constant ----------------------------------------------------------------------------

TBT_Str_Fest::TBT_Str_Fest() : TBTStrOp("$CNST", "CNST", 0, 1) {
  HasOptions = true;
  SetInputCount(0);
  SetOutputCount(1);
}

std::string TBT_Str_Fest::BiboName() const { return "$Const"; }

void TBT_Str_Fest::NameOutputs() { NamePins(Outputs(), {"$"}); }

// The output is written only here, so a text edited during a run shows up at the next start.
void TBT_Str_Fest::SimStart() { SetOutputString(0, Text); }

// The quotes make leading and trailing blanks visible, and an empty text still shows as a pair of
// quotes.
std::string TBT_Str_Fest::GetHinweistext() const { return TBTStrOp::GetHinweistext() + "\r= \"" + Text + "\""; }

int TBT_Str_Fest::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(35010);
  TPropRows& rows = dlg.Rows();
  rows.AddEditProp(Translate("String"), Text, 200, 0);
  bool design = strings::DesignTime();
  // The dialog edits this copy, so the old label is still there to compare with after it closes.
  // Text and RuntimeAdjustable are handed over directly and need no copying back.
  std::string label = GetLabel();
  if (design) {
    rows.AddCaptionProp(Translate("Optionen"));
    rows.AddEditProp(Translate("Name"), label, 120, 0);
    rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), RuntimeAdjustable);
  }
  int result = dlg.ShowModal();
  // An untouched name stays the library name, which follows the language.
  if (design && label != GetLabel()) SetLabel(label);
  return result;
}

void TBT_Str_Fest::writeToStream(TWriter& w) {
  TBTStrOp::writeToStream(w);
  // Text follows the base class data, and readFromStream must keep the same order, or it would
  // take other bytes for the text.
  w.String(Text);
}

void TBT_Str_Fest::readFromStream(TReader& r, int fileVersion) {
  TBTStrOp::readFromStream(r, fileVersion);
  Text = r.String();
}
