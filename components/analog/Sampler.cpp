/*
 * Runs a circuit component that passes its analog inputs through, records them or plays them back,
 * switched by edges of its first input. Calculate drives it: a rising edge picks the mode and
 * opens the scratch file as stream_, a falling edge closes it, and in between the performance
 * counter paces the samples. Both modes stream only to or from the scratch file; the named sample
 * file is touched just by LoadSampleFile before a playback and SaveSampleFile after a recording.
 * SimStart clears lastRun_, so an input that is already high at the first step counts as an edge.
 */
#include "components/analog/Sampler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "components/analog/AnalogCommon.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Trust.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Files.h"

KEL_REGISTER_CLASS(TBTSampler);

namespace {
// Close-on-exec ("e"): a program started while a recording runs must not hold its file.
std::FILE* OpenFile(const std::string& ansi, const std::string& mode) {
  return std::fopen(files::OsPath(ansi).c_str(), (mode + "e").c_str());
}
}  // namespace

TBTSampler::TBTSampler() {
  Prefix = "SMP";
  HasOptions = true;
  HelpContext = 18575;
  SampleFile = ProgramFolder + "DATA\\SAMPLE.SMP";
  // Sets the pin counts and names together with channels_, so a new component has 6 inputs and 6
  // outputs.
  SetChannels(4);
}

// The stream is closed before the file under it is removed. An empty scratch_ means that no
// scratch file was ever made.
TBTSampler::~TBTSampler() {
  CloseStream();
  if (!scratch_.empty()) files::RemoveFile(scratch_);
}

std::string TBTSampler::BiboName() const { return digital::ByLanguage("Sampler", "Sampler", "Sampleur"); }

void TBTSampler::SetChannels(int n) {
  if (n < 1) n = 1;
  if (n > kMaxChannels) n = kMaxChannels;
  // The counts must be set before the names, because NameInputs and NameOutputs derive n from the
  // pins present.
  channels_ = n;
  SetInputCount(n + 2);
  SetOutputCount(n + 2);
  NameInputs();
  NameOutputs();
}

void TBTSampler::NameInputs() {
  // n comes from the pins and not from channels_, so the names fit even while a record is being
  // read and channels_ is still the old value.
  const int n = InputCount() - 2;
  if (n < 0) return;
  Input(0).SetName("RUN");
  Input(1).SetName("P/R");
  for (int i = 1; i <= n; ++i) Input(i + 1).SetName("E" + std::to_string(i));
}

// "A" i faces "E" i: the outputs run from "An" down to "A1", then "PLY" and "REC".
void TBTSampler::NameOutputs() {
  const int n = OutputCount() - 2;
  if (n < 0) return;
  // With 4 channels, outputs 0 to 3 are named A4, A3, A2, A1, and PLY and REC are outputs 4 and 5.
  // Calculate relies on this order when it writes channel i to output n - i.
  for (int j = 0; j < n; ++j) Output(j).SetName("A" + std::to_string(n - j));
  Output(n).SetName("PLY");
  Output(n + 1).SetName("REC");
}

// mkostemp creates the file and replaces the X characters in tmpl with the name it chose. Only
// that name is kept, since each use opens the file again. If creation fails, scratch_ stays empty
// and the next call tries again, so callers test for an empty result.
const std::string& TBTSampler::ScratchFile() {
  if (scratch_.empty()) {
    std::string tmpl = files::OsPath(files::TempDir()) + "SMPXXXXXX";
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      scratch_ = files::FromOsPath(tmpl);
    }
  }
  return scratch_;
}

// Can be called with no stream open; clearing the pointer keeps a second call from closing the
// same stream twice.
void TBTSampler::CloseStream() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
}

// One path for the question and for the file itself: the file where it is found, else where
// the name puts it (a relative name, or one whose folder is missing, is a data file).
std::string TBTSampler::SamplePath() const {
  if (SampleFile.empty()) return {};
  const std::string found = FindDataFile(SampleFile);
  if (files::FileExists(found)) return DataPath(found);
  const std::string native = files::NativeSeparators(SampleFile);
  // A file that does not exist yet keeps its absolute place only if the folder is there:
  // "/rec/a.smp" stays in /rec when /rec exists.
  if (!native.empty() && native[0] == '/' && files::DirExists(files::FolderPart(native))) return DataPath(SampleFile);
  return DataPath(found);
}

void TBTSampler::SaveSampleFile() {
  if (ScratchFile().empty() || SampleFile.empty()) return;
  const std::string target = SamplePath();
  // Permission is asked for the resolved target, before any folder or file is made.
  if (!trust::MayWrite(*this, target)) return;
  auto bytes = files::ReadAll(scratch_);
  // If the scratch file cannot be read, the old sample file stays as it was.
  if (!bytes) return;
  // Folders are made only where resolving changed the name, not for a path used exactly as
  // entered.
  if (target != SampleFile) files::MakeDirs(files::FolderPart(target));
  if (!files::WriteAllAtomic(target, *bytes, files::Links::Refuse)) ReportWriteFailure(target);
}

// Lists writing and reading both, because P/R decides only during the run whether the file is
// recorded to or played. The path comes from SamplePath, as it does in the copies themselves.
void TBTSampler::OutsideActions(std::vector<TOutsideAction>& out) {
  if (!UseFile || SampleFile.empty()) return;
  const std::string target = SamplePath();
  if (trust::OwnToWrite(target)) return;
  out.push_back(trust::WriteAction(target));
  out.push_back(trust::ReadAction(target));
}

void TBTSampler::LoadSampleFile() {
  // The name is resolved as every data file is, and the component keeps the name it resolved
  // to: a recording copied later goes where this playback found its file.
  SampleFile = FindDataFile(SampleFile);
  const std::string source = SamplePath();
  if (ScratchFile().empty()) return;
  // This must come before the open below, which empties the scratch file: a refused read leaves
  // the last recording there, and that is what then plays.
  if (!trust::MayRead(*this, source)) return;
  std::FILE* out = OpenFile(scratch_, "wb");
  if (!out) return;
  // A source that is empty or cannot be read leaves an empty scratch file.
  if (auto bytes = files::ReadAll(source); bytes && !bytes->empty()) std::fwrite(bytes->data(), 1, bytes->size(), out);
  std::fclose(out);
}

// At most one of PLY and REC is high, and both are low while nothing is active.
void TBTSampler::ShowState(bool rec) {
  const int n = OutputCount() - 2;
  SetOutputBool(n, active_ && !rec);
  SetOutputBool(n + 1, active_ && rec);
}

void TBTSampler::Calculate() {
  const int n = InputCount() - 2;
  if (n < 1 || OutputCount() != n + 2) return;
  const bool run = GetInputBool(0), rec = GetInputBool(1);
  // Only a change of RUN starts or ends anything. recording_ is set here and kept until the next
  // change, so moving P/R in the middle of a run does not switch between writing and reading.
  if (run != lastRun_) {
    lastRun_ = run;
    active_ = run;
    // Makes the first sample fall due at the edge itself instead of one interval later.
    sampleNow_ = true;
    if (!run) {
      CloseStream();
      // The stream is closed first, so the copy reads a completely written file. recording_ still
      // tells here which mode is ending, and is cleared afterwards.
      if (recording_ && UseFile) SaveSampleFile();
      recording_ = false;
    } else if (rec) {
      CloseStream();
      // Mode "wb" empties the file, so each recording replaces the one before.
      if (!ScratchFile().empty()) stream_ = OpenFile(scratch_, "wb");
      recording_ = true;
    } else {
      CloseStream();
      // Loading rewrites the scratch file and therefore has to finish before it is opened for
      // reading.
      if (UseFile) LoadSampleFile();
      if (!ScratchFile().empty()) stream_ = OpenFile(scratch_, "rb");
      recording_ = false;
    }
    ShowState(rec);
  }
  // E1 is input 2 and A1 is output n - 1, so with 4 channels input 2 goes to output 3 and input 5
  // to output 0. This runs on every step, not just when a sample is due.
  if (!active_ || recording_)
    for (int i = 1; i <= n; ++i) SetOutputValue(n - i, GetInputValue(i + 1));
  if (!active_) return;
  const std::int64_t now = PerformanceCounter();
  if (!sampleNow_) {
    const std::int64_t f = PerformanceFrequency();
    // Without a usable frequency the elapsed time stays 0, so with a positive interval only the
    // first sample is taken.
    const double elapsedMs = f > 0 ? static_cast<double>(now - lastSample_) * 1000.0 / static_cast<double>(f) : 0.0;
    if (IntervalMs > elapsedMs) return;
  }
  sampleNow_ = false;
  // The next interval counts from the actual time and not from the due time: at 100 ms, a sample
  // taken at 130 ms puts the next one at 230 ms. Late steps are not caught up.
  lastSample_ = now;
  if (recording_) {
    if (!stream_) return;
    for (int i = 1; i <= n; ++i) {
      const float v = static_cast<float>(GetInputValue(i + 1));
      std::uint8_t b[4];
      std::memcpy(b, &v, 4);  // little-endian, as the files are
      std::fwrite(b, 1, 4, stream_);
    }
    std::fflush(stream_);
    return;
  }
  for (int i = 1; i <= n; ++i) {
    std::uint8_t b[4];
    // The data carries no channel count, so it is simply cut into groups of n floats: a file
    // recorded with 4 channels and played with 2 gives two steps per recorded sample.
    if (!stream_ || std::fread(b, 1, 4, stream_) != 4) {
      // The end of the data: the rest of this sample is skipped.
      if (Loop && stream_) {
        std::clearerr(stream_);
        // The first sample of the new pass is read when the next interval is over; until then the
        // outputs keep their values.
        std::fseek(stream_, 0, SEEK_SET);
      } else {
        // From the next step on, the outputs follow the inputs again.
        active_ = false;
      }
      ShowState(rec);
      break;
    }
    float v;
    std::memcpy(&v, b, 4);
    SetOutputValue(n - i, v);
  }
}

// The base stop is the start reset.
void TBTSampler::SimStop() {
  SimStart();
  active_ = false;
  recording_ = false;
  const int n = OutputCount() - 2;
  if (n >= 0) {
    SetOutputBool(n, false);
    SetOutputBool(n + 1, false);
  }
  // Only the stream is closed. The scratch file stays until the component is destroyed, so a later
  // run can play it.
  CloseStream();
}

void TBTSampler::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  // readFromStream takes these five fields in the same order, so both must change together.
  w.Integer(channels_);
  w.Integer(IntervalMs);
  w.Boolean(UseFile);
  w.Boolean(Loop);
  w.String(SampleFile);
}

void TBTSampler::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  const std::int32_t n = r.Integer();
  // The base part has been read by now, and the stored channel count must agree with its pins: 4
  // channels need exactly 6 inputs and 6 outputs.
  if (n < 1 || n > kMaxChannels || InputCount() != n + 2 || OutputCount() != n + 2)
    throw StreamError(StreamError::InvalidValue);
  // The remaining fields go into locals first, and the members are set only once all of them have
  // been read.
  std::int32_t interval = r.Integer();
  bool useFile = r.Boolean(), loop = r.Boolean();
  std::string name = r.String();
  channels_ = n;
  IntervalMs = interval;
  UseFile = useFile;
  Loop = loop;
  SampleFile = name;
  NameInputs();
  NameOutputs();
}

std::string TBTSampler::GetHinweistext() const {
  std::string h = TGrundBT::GetHinweistext();
  const std::string part = files::FileNamePart(SampleFile);
  if (UseFile && !part.empty()) h += "\r" + part;
  return h + "\rT = " + std::to_string(IntervalMs) + " ms";
}

int TBTSampler::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  // The dialog edits a copy, because a new channel count has to go through SetChannels to change
  // the pins as well.
  std::int32_t n = channels_;
  if (digital::DesignTime()) dlg.Rows().AddSpinProp(Translate("Kanäle"_a), n, 64, kMaxChannels, 1);
  dlg.Rows().AddSpinProp(Translate("Abtastrate") + " [ms]", IntervalMs, 64, 1000, 1);
  dlg.Rows().AddCheckProp(Translate("Wiedergabeschleife"), Loop);
  dlg.Rows().AddCheckProp(Translate("Aufzeichnung in Datei"), UseFile);
  dlg.Rows().AddSaveFileProp(Translate("Datei") + " [*.smp]", SampleFile, "SMP", "Sample (*.smp)|*.smp", 200, 0);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  options.Apply(*this);
  // Runs whatever the dialog returned. Outside design time n has no row and still equals
  // channels_, so the counts stay the same.
  SetChannels(n);
  return result;
}

void TBTSampler::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::DrawMarkText(c, *this, analog::Mx(*this) - 38, analog::My(*this) - 32, 36, "SMP");
}

std::vector<std::string> TBTSampler::CompileFiles() const {
  if (!UseFile || SampleFile.empty()) return {};
  return {SampleFile};
}
