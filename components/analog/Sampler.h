#pragma once
// The sampler: records 1 to 16 analog channels at a fixed interval into a scratch file of its
// own and plays them back on its outputs, once or in a loop; while it does not play, the
// outputs follow the inputs. A recording can be copied to a named sample file when it ends, and
// a playback can load that file first. Sample data, scratch and sample file alike, is a
// sequence of 4-byte little-endian floats, one per channel per sample, without a header.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/GrundBT.h"

class TBTSampler : public TGrundBT {
  KEL_CLASS(TBTSampler)
 public:
  static constexpr int kMaxChannels = 16;

  TBTSampler();
  ~TBTSampler() override;
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override;
  void SimStart() override { lastRun_ = false; }
  void NameInputs() override;
  void NameOutputs() override;
  void SimStop() override;
  void OutsideActions(std::vector<TOutsideAction>& out) override;
  std::string BiboName() const override;

  // Stores n (1 .. 16) and gives the component n + 2 inputs and n + 2 outputs.
  void SetChannels(int n);
  int Channels() const { return channels_; }
  // The scratch file (made on first use, deleted with the component).
  const std::string& ScratchFile();
  // The scratch file copied to the sample file, and back (the name resolved as a data file
  // first and kept). Errors end the copy silently.
  void SaveSampleFile();
  void LoadSampleFile();
  // The sample file as it is read and written (and listed before a run).
  std::string SamplePath() const;
  bool Active() const { return active_; }
  bool Recording() const { return recording_; }

  std::int32_t IntervalMs = 1000;
  bool Loop = true;
  // The sample file, when the sampler uses one, travels with a compiled program.
  std::vector<std::string> CompileFiles() const override;
  std::vector<std::string> FileRows() const override { return {SampleFile}; }
  // A recording goes back into the file it plays from.
  std::vector<std::string> WrittenFiles() const override { return CompileFiles(); }
  bool UseFile = false;
  std::string SampleFile;

 private:
  void CloseStream();
  void ShowState(bool rec);

  int channels_ = 4;
  std::string scratch_;
  std::FILE* stream_ = nullptr;
  bool lastRun_ = false, active_ = false, recording_ = false;
  bool sampleNow_ = true;
  std::int64_t lastSample_ = 0;
};
