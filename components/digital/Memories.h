#pragma once
// ROM and RAM of 256 bytes to 64 KB (8 to 16 address inputs, 8 data outputs "D7".."D0"). Both
// keep their whole contents inside the component and store it with its record; at every run
// start (and at its end, through the stop) they may reload it from a memory text file. The RAM
// adds the data inputs "Di0".."Di7" and "|R/W": it reads while "|R/W" is high and writes once
// at each high-to-low change of it. Their options dialog is the memory editor (DialogSeams.h).
#include <cstdint>
#include <string>
#include <vector>

#include "core/GrundBT.h"

class TBTMemory : public TGrundBT {
 public:
  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void SimStart() override;
  void SimStop() override;
  void NameOutputs() override;

  // Number of address inputs (8..16) and the memory size in bytes (2^k).
  virtual int AddressBits() const = 0;
  int Size() const { return 1 << AddressBits(); }
  // Sets the size by the number of address inputs, 8..16.
  void SetAddressBits(int k);
  // The contents from the memory text file, as the run start reads them; the count taken.
  int LoadContentsFile();
  // The contents file, when the memory loads its contents from one at the run start.
  std::vector<std::string> CompileFiles() const override;
  std::vector<std::string> FileRows() const override { return {FileName}; }

  std::int32_t ShownValue = -1;  // the byte on the outputs, -1 when none since the run start
  std::vector<std::uint8_t> Contents = std::vector<std::uint8_t>(65536, 0);
  std::uint8_t DisplayMode = 0;  // the editor's view; not stored
  std::string FileName;
  bool LoadAtStart = false;

 protected:
  TBTMemory(const char* prefix, int helpContext);
  // The address of the inputs 0..k-1 that read high.
  int ReadAddress() const;
  // Shows the byte on the outputs when it differs from the shown one.
  void Show(int byte);
  // The input count of a memory with k address inputs.
  virtual int InputsFor(int k) const = 0;
  void CheckShape() const;
  // The save question compares the contents the user gave, not what a run left in them (a file
  // loaded at the start, bytes the circuit wrote): see WritingForSaveQuestion.
  const std::vector<std::uint8_t>& ContentsForRecord() const;
  // Read from a record: the contents are the project's again.
  void ForgetRuns() { ran_ = false; }

 private:
  std::vector<std::uint8_t> beforeRuns_, afterRun_;
  bool ran_ = false;       // the contents are what runs made of beforeRuns_
  bool stopping_ = false;  // the stop's own call of the start operation
};

class TBTROM : public TBTMemory {
  KEL_CLASS(TBTROM)

 public:
  TBTROM();
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void NameInputs() override;
  std::string BiboName() const override { return "ROM"; }
  int AddressBits() const override { return InputCount(); }

 protected:
  int InputsFor(int k) const override { return k; }
};

class TBTRAM : public TBTMemory {
  KEL_CLASS(TBTRAM)

 public:
  TBTRAM();
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  std::string BiboName() const override { return "RAM"; }
  int AddressBits() const override { return InputCount() - 9; }

  bool PrevReadWrite = false;  // the level of "|R/W" in the previous step

 protected:
  int InputsFor(int k) const override { return k + 9; }
};
