#pragma once
// The file components: the line reader outputs the line of a text file that its index input
// chooses; the byte writer appends the byte of its eight data inputs to a file at each rising
// clock edge; the byte reader puts the next byte of a file on its eight outputs at each falling
// clock edge. The writer and the reader open their file only for each access.
#include <cstdint>
#include <string>
#include <vector>

#include "core/GrundBT.h"
#include "core/Limits.h"

// The common part: one setting, the file name, with its options dialog, record and hint.
class TBTFileBase : public TGrundBT {
  KEL_CLASS(TBTFileBase)
 public:
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;

  std::string FileName;
  std::vector<std::string> FileRows() const override { return {FileName}; }

 protected:
  TBTFileBase() = default;
  virtual const char* SymbolText() const { return "RD"; }
  virtual bool SaveDialog() const { return false; }
  // The file name as the dialog shows it: the way this system writes a path, with "/" where a
  // project made on Windows has "\\".
  virtual std::string ShownFileName() const;
  // What is stored of a name the user gave in the dialog.
  virtual std::string StoredFileName(const std::string& chosen) const;
  virtual int InputPins() const { return 0; }
  virtual int OutputPins() const { return 0; }
  // Lists the file read when it lies outside the project's and the data folder.
  void ListRead(std::vector<TOutsideAction>& out) const;
};

class TBTFileReadLine : public TBTFileBase {
  KEL_CLASS(TBTFileReadLine)
 public:
  // The file it reads travels with a compiled program.
  std::vector<std::string> CompileFiles() const override;
  static constexpr std::size_t kMaxLines = limits::kMaxTextFileLines;

  TBTFileReadLine();
  void Calculate() override;
  void SimStart() override { Load(); }
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  void OutsideActions(std::vector<TOutsideAction>& out) override { ListRead(out); }

  // The lines of the file (FindDataFile of the name), none when it cannot be read.
  void Load();
  std::size_t LineCount() const { return lines_.size(); }

 protected:
  int InputPins() const override { return 2; }
  int OutputPins() const override { return 2; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> lines_;  // start and length in bytes_
  std::int64_t lastIndex_ = -1;
  bool lastRst_ = false;
};

class TBTFileWrite : public TBTFileBase {
  KEL_CLASS(TBTFileWrite)
 public:
  TBTFileWrite();
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void SimStop() override {}
  void OutsideActions(std::vector<TOutsideAction>& out) override;
  std::string BiboName() const override;
  // The file a row names to be written: one in a folder that is there as named, else the data
  // file FindDataFile gives (before the program's own "Data" is turned into the data folder).
  static std::string TargetOf(const std::string& name);
  std::vector<std::string> WrittenFiles() const override { return {FileName}; }

 protected:
  const char* SymbolText() const override { return "WR"; }
  bool SaveDialog() const override { return true; }
  std::string StoredFileName(const std::string& chosen) const override;
  int InputPins() const override { return 10; }

 private:
  // The name to write to: one in a folder that does not exist is looked up as a data file.
  std::string Target();
  bool lastClk_ = false, lastRst_ = true, enabled_ = true;
};

class TBTFileRead : public TBTFileBase {
  KEL_CLASS(TBTFileRead)
 public:
  // The file it reads travels with a compiled program.
  std::vector<std::string> CompileFiles() const override;
  TBTFileRead();
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  void SimStop() override {}
  std::string BiboName() const override;
  void OutsideActions(std::vector<TOutsideAction>& out) override { ListRead(out); }

  std::int64_t Position() const { return pos_; }

 protected:
  int InputPins() const override { return 2; }
  int OutputPins() const override { return 9; }

 private:
  std::int64_t pos_ = 0;
  bool lastClk_ = false, lastRst_ = true, enabled_ = true;
};
