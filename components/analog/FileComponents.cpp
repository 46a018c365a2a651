#include "components/analog/FileComponents.h"

#include <cmath>
#include <filesystem>

#include "components/analog/AnalogCommon.h"
#include "components/analog/FileAccess.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Trust.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"

KEL_REGISTER_CLASS(TBTFileReadLine);
KEL_REGISTER_CLASS(TBTFileWrite);
KEL_REGISTER_CLASS(TBTFileRead);

// ---- common ---------------------------------------------------------------------------------

void TBTFileBase::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.String(FileName);
}

void TBTFileBase::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, InputPins(), OutputPins());
  FileName = r.String();
}

std::string TBTFileBase::GetHinweistext() const {
  std::string h = TGrundBT::GetHinweistext();
  std::string part = files::FileNamePart(FileName);
  if (!part.empty()) h += "\r" + part;
  return h;
}

std::string TBTFileBase::ShownFileName() const { return files::NativeSeparators(FileName); }

std::string TBTFileBase::StoredFileName(const std::string& chosen) const { return chosen; }

int TBTFileBase::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  const std::string name = Translate("Datei") + " [*.*]", filter = Translate("Datei") + " (*.*)|*.*";
  // The name stored stays as it is unless the user gives another: a project keeps the name it
  // came with, on whichever system it runs.
  const std::string shown = ShownFileName();
  std::string chosen = shown;
  if (SaveDialog())
    dlg.Rows().AddSaveFileProp(name, chosen, "", filter, 250, 0);
  else
    dlg.Rows().AddFileProp(name, chosen, "", filter, 250, 0);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  if (chosen != shown) FileName = StoredFileName(chosen);
  options.Apply(*this);
  return result;
}

void TBTFileBase::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::DrawMarkText(c, *this, analog::Mx(*this) - 20, analog::My(*this) - 34, 40, SymbolText());
}

// ---- line reader ----------------------------------------------------------------------------

TBTFileReadLine::TBTFileReadLine() {
  SetInputCount(2);
  SetOutputCount(2);
  Prefix = "RDLN";
  HasOptions = true;
  HelpContext = 18591;
  FileName = ProgramFolder + "Data\\Lines.txt";
}

std::string TBTFileReadLine::BiboName() const {
  return digital::ByLanguage("Datei\rReadLine", "File\rReadLine", "Fichier\rReadLine");
}
void TBTFileReadLine::NameInputs() { digital::NamePins(Inputs(), {"i", "|RST"}); }
void TBTFileReadLine::NameOutputs() { digital::NamePins(Outputs(), {"/EOF", "$LN"}); }

void TBTFileReadLine::Load() {
  bytes_.clear();
  lines_.clear();
  lastIndex_ = -1;
  const std::string path = FindDataFile(FileName);
  if (path.empty() || !trust::MayRead(*this, path)) return;
  auto b = files::ReadAll(path);
  if (!b) return;
  bytes_ = std::move(*b);
  // Lines end at CR, LF or CR LF; text after the last end is a line too.
  const std::size_t n = bytes_.size();
  std::size_t i = 0;
  while (i < n && lines_.size() < kMaxLines) {
    std::size_t end = i;
    while (end < n && bytes_[end] != '\r' && bytes_[end] != '\n') ++end;
    lines_.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(end - i));
    i = end;
    if (i < n && bytes_[i] == '\r') ++i;
    if (i < n && bytes_[i] == '\n' && (i == end || bytes_[i - 1] == '\r')) ++i;
  }
}

void TBTFileReadLine::Calculate() {
  const Value x = GetInputValue(0);
  const bool r = GetInputBool(1);
  if (r != lastRst_) {
    lastRst_ = r;
    if (!r) Load();
  }
  // Beyond the range of a line number any index is outside the lines.
  std::int64_t idx = -2;
  if (x >= -1e15L && x <= 1e15L) idx = static_cast<std::int64_t>(std::nearbyint(x));
  else if (x > 0) idx = static_cast<std::int64_t>(1e15);
  if (idx == lastIndex_) return;
  const bool out = idx < 0 || idx > static_cast<std::int64_t>(lines_.size()) - 1;
  SetOutputBool(0, out);
  if (out) {
    SetOutputString(1, std::string());
  } else {
    auto [start, len] = lines_[static_cast<std::size_t>(idx)];
    SetOutputString(1, std::string(reinterpret_cast<const char*>(bytes_.data()) + start, len));
  }
  lastIndex_ = idx;
}

// ---- byte writer ----------------------------------------------------------------------------

TBTFileWrite::TBTFileWrite() {
  SetInputCount(10);
  SetOutputCount(0);
  Prefix = "FileWrite";
  HasOptions = true;
  HelpContext = 18590;
  FileName = "DATA\\BYTES.TXT";
}

std::string TBTFileWrite::BiboName() const {
  return digital::ByLanguage("Datei\rBytes schreiben", "File\rWrite bytes", "Ecriture octets\rdans fichier");
}
void TBTFileWrite::NameInputs() { digital::NamePins(Inputs(), {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "|CLK", "/RST"}); }

void TBTFileWrite::SimStart() {
  lastClk_ = false;
  lastRst_ = true;
  enabled_ = true;
}

// The current folder follows the project opened last (or is wherever the program was started),
// so a relative folder is no folder the user chose: such a name is a data file like one whose
// folder is gone.
std::string TBTFileWrite::Target() {
  // The stored name stays as it came: resolved here on every write, a relative one means the
  // data folder of whichever program runs it, the designer's or a compiled program's.
  const std::string target = DataPath(TargetOf(FileName));
  // Only the project's and the data folder, or the file the user allowed, may be written.
  if (!trust::MayWrite(*this, target)) return {};
  return target;
}

// A file the user chose in the data folder is stored as the default "DATA\\BYTES.TXT" is, by its
// name alone: it then means the data folder of whichever program runs it. The full name of this
// machine's folder would have a compiled program here write into the designer's folder, and one
// on another machine write nowhere. A file below the data folder or elsewhere keeps its full
// name; a name typed without a folder stays as typed.
std::string TBTFileWrite::StoredFileName(const std::string& chosen) const {
  const std::string native = files::NativeSeparators(chosen);
  const std::string name = files::FileNamePart(native);
  if (native.empty() || native[0] != '/' || name.empty()) return chosen;
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(files::FolderPart(native)).lexically_normal();
  const fs::path data = fs::path(files::NativeSeparators(DataFolder())).lexically_normal();
  if (folder != data) return chosen;
  return "DATA\\" + name;
}

std::string TBTFileWrite::TargetOf(const std::string& name) {
  const std::string native = files::NativeSeparators(name);
  const std::string folder = files::FolderPart(native);
  if (native.empty() || native[0] != '/' || !files::DirExists(folder)) return FindDataFile(name);
  return name;
}

void TBTFileWrite::OutsideActions(std::vector<TOutsideAction>& out) {
  if (FileName.empty()) return;
  const std::string target = DataPath(TargetOf(FileName));
  if (trust::OwnToWrite(target)) return;
  out.push_back(trust::WriteAction(target));
}

// What a reader reads is the file FindDataFile gives at run time; outside its own folders it is
// an act of its own (a key file read and sent on).
void TBTFileBase::ListRead(std::vector<TOutsideAction>& out) const {
  if (FileName.empty()) return;
  const std::string path = FindDataFile(FileName);
  if (!path.empty() && !trust::InsideOwnFolders(path)) out.push_back(trust::ReadAction(path));
}

void TBTFileWrite::Calculate() {
  const bool c = GetInputBool(8);
  if (c == lastClk_) return;
  if (c) {
    if (enabled_) {
      std::uint8_t b = 0;
      for (int i = 0; i < 8; ++i)
        if (GetInputBool(i)) b = static_cast<std::uint8_t>(b | (1u << i));
      const std::string path = Target();
      if (!path.empty() && !fileaccess::Append(path, &b, 1)) ReportWriteFailure(path);
    }
  } else {
    enabled_ = GetInputBool(9);
    if (enabled_ != lastRst_ && !enabled_) {
      const std::string path = Target();
      if (!path.empty()) {
        files::RemoveFile(path);
        if (!fileaccess::CreateEmpty(path)) ReportWriteFailure(path);
      }
    }
    lastRst_ = enabled_;
  }
  lastClk_ = c;
}

// ---- byte reader ----------------------------------------------------------------------------

TBTFileRead::TBTFileRead() {
  SetInputCount(2);
  SetOutputCount(9);
  Prefix = "FileRead";
  HasOptions = true;
  HelpContext = 18585;
  FileName = ProgramFolder + "Data\\Bytes.txt";
}

std::string TBTFileRead::BiboName() const {
  return digital::ByLanguage("Datei\rBytes lesen", "File\rRead bytes", "Fichier\rLecture octets");
}
void TBTFileRead::NameInputs() { digital::NamePins(Inputs(), {"|CLK", "/RST"}); }
void TBTFileRead::NameOutputs() { digital::NamePins(Outputs(), {"/EOF", "D7", "D6", "D5", "D4", "D3", "D2", "D1", "D0"}); }

void TBTFileRead::SimStart() {
  for (int i = 1; i <= 8; ++i) SetOutputBool(i, false);
  lastClk_ = false;
  lastRst_ = true;
  enabled_ = true;
  pos_ = 0;
}

void TBTFileRead::Calculate() {
  const bool c = GetInputBool(0);
  if (c == lastClk_) return;
  if (!c) {
    // Resolved at each read and not stored: a run leaves the project as it was.
    const std::string path = FindDataFile(FileName);
    const bool may = trust::MayRead(*this, path);
    const auto size = may ? fileaccess::Size(path) : std::nullopt;
    const bool atEnd = !size || static_cast<std::uint64_t>(pos_) >= *size;
    SetOutputBool(0, !atEnd);
    if (enabled_) {
      std::uint8_t b = 0;
      if (!atEnd) {
        auto got = fileaccess::ReadAt(path, static_cast<std::uint64_t>(pos_), 1);
        if (got && !got->empty()) {
          b = (*got)[0];
          ++pos_;
        }
      }
      for (int i = 0; i < 8; ++i) SetOutputBool(8 - i, ((b >> i) & 1) != 0);
    }
  } else {
    enabled_ = GetInputBool(1);
    if (enabled_ != lastRst_ && !enabled_) {
      for (int i = 1; i <= 8; ++i) SetOutputBool(i, false);
      pos_ = 0;
    }
    lastRst_ = enabled_;
  }
  lastClk_ = c;
}

std::vector<std::string> TBTFileReadLine::CompileFiles() const {
  return FileName.empty() ? std::vector<std::string>{} : std::vector<std::string>{FileName};
}

std::vector<std::string> TBTFileRead::CompileFiles() const {
  return FileName.empty() ? std::vector<std::string>{} : std::vector<std::string>{FileName};
}
