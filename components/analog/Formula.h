#pragma once
// The formula engine and the universal formula component.
//
// The engine works on text alone: every value travels between its steps as a "number text" of
// 23 characters (sign or blank, d.dddddddddddddd, "E", exponent sign, 4 exponent digits), and
// the formula is rewritten stage by stage (functions, "^", "/", "*", parentheses, "-", "+")
// until one number is left. The fixed stage order and the 15-digit texts decide rounding and
// the order of operations, so they are kept exactly; "#" first in a result means error.
#include <string>

#include "core/GrundBT.h"

// The value as a number text (rounded to 15 significant digits). A value that is not finite
// has no number text: the result is "#".
std::string FormelZahlText(long double v);
// The number an operand text begins with: leading blanks, an optional sign, digits with an
// optional "." and digits, an optional "E" with optional sign and digits. 0 when the text does
// not begin with a number.
long double FormelZahlLesen(const std::string& text);

// The number text of the formula's value, or "#".
std::string FormelAuswerten(const std::string& text);
// The argument of the first call of name (a function name with its "(", or "(" alone), or "#".
std::string FormelKlammerInhalt(const std::string& name, const std::string& text);
// The left and right operand of the first occurrence of the operator, or "#".
std::string FormelLinkerOperand(const std::string& op, const std::string& text);
std::string FormelRechterOperand(const std::string& op, const std::string& text);
// Removes blanks and folds the sign pairs "++", "+-", "-+", "--" (each pass once, in order).
void FormelVorzeichenNormieren(std::string& text);
// "E+" -> "EP", "E-" -> "EM", so that exponent signs are not taken for operators; and back.
void FormelExponentSchuetzen(std::string& text);
void FormelExponentZurueck(std::string& text);
// The first occurrence of oldText replaced by newText; false (and no change) when there is none.
bool FormelErsetzeErstes(std::string& text, const std::string& oldText, const std::string& newText);

class TBTFormel : public TGrundBT {
  KEL_CLASS(TBTFormel)
 public:
  TBTFormel();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  // As the user typed it, upper-cased with "," turned into "." when the dialog closes.
  std::string Formel;
  // Upper case and "." for ",": what the dialog does to a typed formula.
  static std::string StoredForm(const std::string& typed);

 private:
  std::string working_;
  std::string lastEvaluated_;
};
