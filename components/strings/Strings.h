#pragma once
// The string components: operations on texts that travel over "$" pins, the string hold,
// buffer and multiplexer, the splitter and number formatter, the text display, and the wiring
// helpers of the board (jump and jump target, test point, simulation stop).
// Texts are Windows-1252 bytes: every position and length counts bytes, positions are 1-based.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/GrundBT.h"
#include "core/formats.h"

class Canvas;
class TCustomIniFile;

namespace strings {

// One of three UTF-8 texts by the current language, as ANSI.
std::string ByLanguage(const char* de, const char* en, const char* fr);
// Windows-1252 upper case of one byte (the locale's mapping, accented letters included).
char AnsiUpper(char ch);
// The symbol text of the string components: "ARIAL" 38, centred, its top at the body centre - 24.
void DrawCentredText(Canvas& c, const TIOBauteil& b, const std::string& text);
// Names the first pins of a side from a list; pins beyond the list keep their names, names
// beyond the pins are dropped (a damaged record may give any count).
void NamePins(std::vector<TBauteilPin>& pins, std::initializer_list<const char*> names);
// No run is going on and the program is not a compiled program.
bool DesignTime();

// The text operations, apart from the pins, so that they can be checked on their own.
std::string Delete(const std::string& t, int p, int n);
std::string Index(const std::string& t, int i);
std::string Copy(const std::string& t, int p, int n);
std::string Insert(const std::string& t, const std::string& ins, int p);
int Pos(const std::string& m, const std::string& s);
std::string Replace(const std::string& t, const std::string& from, const std::string& to, bool all, bool caseSensitive);
// -1, 0, 1: byte order by code, a prefix is the smaller.
int Compare(const std::string& a, const std::string& b);
std::string Trim(const std::string& t, bool left, bool right);
std::string UpperLower(const std::string& t, bool upper);

}  // namespace strings

// ---- the fifteen operations -------------------------------------------------------------------

// The common frame of the string operations: a symbol text in the body, help context 35010,
// and a record of fixed pin counts.
class TBTStrOp : public TGrundBT {
  KEL_CLASS(TBTStrOp)
 public:
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;

 protected:
  TBTStrOp(const char* prefix, const char* symbolText, int inputs, int outputs);
  const char* symbolText_;
  int fixedInputs_, fixedOutputs_;  // -1: the count is the user's (concatenation)
};

#define KEL_STR_OP(Name)                       \
  class Name : public TBTStrOp {               \
    KEL_CLASS(Name)                            \
   public:                                     \
    Name();                                    \
    std::string BiboName() const override;     \
    void NameInputs() override;                \
    void NameOutputs() override;               \
    void Calculate() override;                 \
  };

KEL_STR_OP(TBTStrDelete)
KEL_STR_OP(TBTStrIndex)
KEL_STR_OP(TBTStrUpper)
KEL_STR_OP(TBTStrTrim)
KEL_STR_OP(TBTStrPos)
KEL_STR_OP(TBTStrLength)
KEL_STR_OP(TBTStrInsert)
KEL_STR_OP(TBTStrASCII)
KEL_STR_OP(TBTStrChr)
KEL_STR_OP(TBTStrCompare)
KEL_STR_OP(TBTStrReplace)
KEL_STR_OP(TBTStrCopy)
KEL_STR_OP(TBT_Str_Value)
#undef KEL_STR_OP

class TBTStrPlus : public TBTStrOp {
  KEL_CLASS(TBTStrPlus)
 public:
  TBTStrPlus();
  std::string BiboName() const override;
  void NameInputs() override;
  void NameOutputs() override;
  void Calculate() override;
  int Eigenschaften() override;
  void readFromStream(TReader& r, int fileVersion) override;
};

class TBT_Str_Fest : public TBTStrOp {
  KEL_CLASS(TBT_Str_Fest)
 public:
  TBT_Str_Fest();
  std::string BiboName() const override;
  void NameOutputs() override;
  void SimStart() override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;

  std::string Text;  // the constant
};

// ---- hold, buffer, multiplexer ------------------------------------------------------------------

class TBTStrHold : public TBTStrOp {
  KEL_CLASS(TBTStrHold)
 public:
  TBTStrHold();
  std::string BiboName() const override;
  void NameInputs() override;
  void NameOutputs() override;
  void Calculate() override;
  void SimStart() override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;

  std::string Held;
};

class TBTStrBuffer : public TBTStrOp {
  KEL_CLASS(TBTStrBuffer)
 public:
  TBTStrBuffer();
  std::string BiboName() const override;
  void NameInputs() override;
  void NameOutputs() override;
  void Calculate() override;
  void SimStart() override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;

  std::string Buffer, Data;
  bool LastW = false, LastR = false;
};

class TBTStrMux : public TBTStrOp {
  KEL_CLASS(TBTStrMux)
 public:
  TBTStrMux();
  std::string BiboName() const override;
  void NameInputs() override;
  void NameOutputs() override;
  void Calculate() override;
  void SimStart() override;
  int Eigenschaften() override;
  void readFromStream(TReader& r, int fileVersion) override;

  // 0..3 for 2, 4, 8, 16 channels, from the input count.
  int SizeIndex() const;
  void SetSize(int sizeIndex);
};

// ---- splitter, formatter, display ---------------------------------------------------------------

class TBTStrParts : public TBTStrOp {
  KEL_CLASS(TBTStrParts)
 public:
  TBTStrParts();
  std::string BiboName() const override;
  void NameInputs() override;
  void NameOutputs() override;
  void Calculate() override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;

  unsigned char Separator = ';';
};

class TBTStrFormat : public TBTStrOp {
  KEL_CLASS(TBTStrFormat)
 public:
  TBTStrFormat();
  std::string BiboName() const override;
  void NameInputs() override;
  void NameOutputs() override;
  void Calculate() override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;

  TFormat Format;
};

// The text display element as this component sees it; the panel layer installs the access to
// its text display element (a model component cannot see panel elements). Without it the
// component runs and shows nothing.
struct TTextDisplayAccess {
  // The element's shown text; false when the element is no text display.
  bool (*GetText)(const TFP_Element& element, std::string& text) = nullptr;
  void (*SetText)(TFP_Element& element, const std::string& text) = nullptr;
};
void SetTextDisplayAccess(const TTextDisplayAccess& access);

class TBTStrDisplay : public TBTFront {
  KEL_CLASS(TBTStrDisplay)
 public:
  TBTStrDisplay();
  std::string BiboName() const override;
  void NameInputs() override;
  void Calculate() override;
  void SimStart() override;
  void SimStop() override;
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
};

// ---- jump, jump target, test point, simulation stop ---------------------------------------------

class TBTJump : public TGrundBT {
  KEL_CLASS(TBTJump)
 public:
  TBTJump();
  std::string BiboName() const override;
  void NameInputs() override;
  void Calculate() override;
  int Eigenschaften() override;
  void Paint(Canvas& c) override;
  void GetBounds(TRect& r) const override;
  void readFromStream(TReader& r, int fileVersion) override;

  std::string Stored;  // the input's text at the jump's latest step
};

class TBTJumpTarget : public TGrundBT {
  KEL_CLASS(TBTJumpTarget)
 public:
  TBTJumpTarget();
  std::string BiboName() const override;
  void NameOutputs() override;
  void Calculate() override;
  void SimStart() override;
  int Eigenschaften() override;
  void Paint(Canvas& c) override;
  void GetBounds(TRect& r) const override;
  void readFromStream(TReader& r, int fileVersion) override;

  TBTJump* Source = nullptr;  // resolved at run start
};

class TBTTestpunkt : public TGrundBT {
  KEL_CLASS(TBTTestpunkt)
 public:
  TBTTestpunkt();
  std::string BiboName() const override;
  void NameInputs() override;
  void Calculate() override;
  void SimStart() override;
  void Paint(Canvas& c) override;
  void DrawStatus(Canvas& c) override;
  void GetBounds(TRect& r) const override;
  void readFromStream(TReader& r, int fileVersion) override;
  // The text the symbol shows during a run: 3 significant digits.
  static std::string ValueText(Value v);

  Value Current = 0;
  Value LastDrawn = 0;
};

class TBTStop : public TGrundBT {
  KEL_CLASS(TBTStop)
 public:
  TBTStop();
  std::string BiboName() const override;
  void NameInputs() override;
  void Calculate() override;
  void SimStart() override;
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;

  bool Previous = false;
};
