#pragma once
// Code converters: BCD to 7 segments, BCD to 1 of 10, an address decoder that signals an
// address within a set range, and a bus driver that passes its lines while enabled. Codes and
// addresses are the inputs read as levels, input i weighing 2^i.
#include <cstdint>
#include <string>

#include "core/GrundBT.h"

namespace digital {
// The last four characters of a text as a hexadecimal number, 0 to 65535; a character that is
// no hexadecimal digit counts as 0, characters before the last four are ignored.
int HexToWord(const std::string& text);
// Four upper-case hexadecimal digits.
std::string Hex4(std::int32_t v);
}  // namespace digital

// BCD to 7-segment decoder. Inputs S0..S3; outputs g, f, e, d, c, b, a (segment a at the top).
// Writes only when the code changes; codes 10 to 15 darken every segment.
class TBTSeg7Decoder : public TGrundBT {
  KEL_CLASS(TBTSeg7Decoder)

 public:
  TBTSeg7Decoder();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  bool StepKernel(TStepKernel& k) const override;
  template <class P>
  void Eval(const P& p);
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  void SetSegments(bool a, bool b, bool c, bool d, bool e, bool f, bool g);

  int LastCode = -1;  // -1: none, so the next step writes
};

// BCD to 1-of-10 decoder. Inputs B0..B3; outputs D9 first down to D0 (D0 at the top).
class TBTBCDDekoder : public TGrundBT {
  KEL_CLASS(TBTBCDDekoder)

 public:
  TBTBCDDekoder();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  bool StepKernel(TStepKernel& k) const override;
  template <class P>
  void Eval(const P& p);
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};

// Address decoder: "CS" is high while the address on A0..A(n-1) lies within [start, end].
// n = 2, 4, 8 or 16. The range follows the component record as 8 raw bytes.
class TBTAdressdekoder : public TGrundBT {
  KEL_CLASS(TBTAdressdekoder)

 public:
  TBTAdressdekoder();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override;
  bool StepKernel(TStepKernel& k) const override;
  template <class P>
  void Eval(const P& p);
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  // 0..3 for 2, 4, 8, 16 address inputs.
  void SetSizeIndex(int index);
  int GetSizeIndex() const;

  std::int32_t RangeStart = 0;
  std::int32_t RangeEnd = 0;
};

// Bus driver: inputs D0..D(n-1) and EN last; outputs D(n-1) first down to D0, so that each
// output sits level with its input. n = 2, 4, 8 or 16. While EN is low every output is released
// (0 V whatever its inversion), so several drivers can share a wired-OR bus.
class TBTBustreiber : public TGrundBT {
  KEL_CLASS(TBTBustreiber)

 public:
  TBTBustreiber();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  // 0..3 for 2, 4, 8, 16 channels.
  void SetSizeIndex(int index);
  int GetSizeIndex() const;
};
