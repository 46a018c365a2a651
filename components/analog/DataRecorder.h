#pragma once
// The data recorder: at every falling edge of its clock input it appends one text line with the
// values of its 1 to 64 inputs (each in its own number format, or as text), optionally followed
// by the time and the date, to a file in the program's "Data" folder: one fixed file emptied at
// every run start, or a new numbered file per run.
#include <array>
#include <string>

#include "core/GrundBT.h"
#include "core/Trust.h"
#include "core/formats.h"

class TBTMesswertRecorder : public TGrundBT {
  KEL_CLASS(TBTMesswertRecorder)
 public:
  static constexpr int kMaxChannels = 64;
  static constexpr std::int32_t kDataVersion = 40;

  TBTMesswertRecorder();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void SimStop() override {}
  void OutsideActions(std::vector<TOutsideAction>& out) override;
  std::string BiboName() const override;
  // The one file every run writes anew; a numbered file is a new name each run.
  std::vector<std::string> WrittenFiles() const override;

  // Stores n (1 .. 64) and gives the component n + 2 inputs.
  void SetChannels(int n);
  int Channels() const { return channels_; }
  // The line of the current inputs, without its line end.
  std::string Line() const;
  // The file of this run ("" when the data folder cannot be made).
  const std::string& FileName() const { return fileName_; }
  // The prefix as it goes into a file name: no separator or other character a file name of the
  // data folder cannot hold.
  std::string SafePrefix() const;

  std::string FilePrefix;  // the file prefix ("Datei", "File", "Fichier")
  bool RecordTime = true;
  bool RecordDate = false;
  bool Overwrite = true;
  std::array<TFormat, kMaxChannels + 1> Formats;

 private:
  // The file a run started now writes: the fixed one, or the first free number.
  std::string FileOfRun(const std::string& dir) const;
  // Its numbered files in dir, as the question lists them.
  trust::ChosenFiles Numbered(const std::string& dir) const;
  int channels_ = 1;
  std::string fileName_;
  bool lastAdd_ = false, lastRst_ = false;
};
