/*
 * Turns the input values into text lines and appends them to a file that a run start or a reset
 * selects. SimStart picks the name, asks whether it may be written, and stores it in fileName_;
 * while that is empty, Calculate records nothing. Calculate finds its edges by comparing the
 * control inputs with lastAdd_ and lastRst_ from the previous pass. The two control inputs always
 * follow the channels, so the channel count and the number of pins have to change together through
 * SetChannels.
 */
#include "components/analog/DataRecorder.h"

#include <ctime>

#include "components/analog/AnalogCommon.h"
#include "components/analog/FileAccess.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Locale.h"

KEL_REGISTER_CLASS(TBTMesswertRecorder);

namespace {
std::tm Now() {
  WallTime w = WallNow();
  std::tm t{};
  // std::tm counts years from 1900 and months from 0: the year 2000 is stored as 100 and March as
  // 2.
  t.tm_year = w.Year - 1900;
  t.tm_mon = w.Month - 1;
  t.tm_mday = w.Day;
  t.tm_wday = w.DayOfWeek;
  t.tm_hour = w.Hour;
  t.tm_min = w.Minute;
  t.tm_sec = w.Second;
  return t;
}
}  // namespace

TBTMesswertRecorder::TBTMesswertRecorder() {
  ClassDataVersion = kDataVersion;
  // Sets the formats of unused channels as well, so a channel added later starts with the same
  // fixed two decimals.
  for (TFormat& f : Formats) {
    f.Options = TFormatOptions{TFormatOption::Fixed};
    f.Digits = 4;
    f.Decimals = 2;
  }
  FilePrefix = digital::ByLanguage("Datei", "File", "Fichier");
  Prefix = "REC";
  HasOptions = true;
  HelpContext = 18560;
  SetOutputCount(0);
  SetChannels(1);
}

std::string TBTMesswertRecorder::BiboName() const {
  return digital::ByLanguage("Messwert-\rRekorder", "Data recorder", "Enregistreur\rde données");
}

void TBTMesswertRecorder::SetChannels(int n) {
  if (n < 1) n = 1;
  if (n > kMaxChannels) n = kMaxChannels;
  channels_ = n;
  SetInputCount(n + 2);
  NameInputs();
}

void TBTMesswertRecorder::NameInputs() {
  // The control inputs move with the channel count: three channels put E1 to E3 at 0 to 2, |Add at
  // 3 and /RST at 4.
  const int n = InputCount() - 2;
  for (int i = 0; i < n; ++i) Input(i).SetName("E" + std::to_string(i + 1));
  // With fewer than two inputs n is negative and there is no place for the control inputs.
  if (n >= 0) {
    Input(n).SetName("|Add");
    Input(n + 1).SetName("/RST");
  }
}

void TBTMesswertRecorder::writeToStream(TWriter& w) {
  ClassDataVersion = kDataVersion;
  TGrundBT::writeToStream(w);
  w.Integer(channels_);
  w.String(FilePrefix);
  w.Boolean(RecordDate);
  w.Boolean(RecordTime);
  w.Boolean(Overwrite);
  // Writes only the formats of the channels in use; the reader takes their number from the count
  // written before.
  for (int i = 0; i < channels_; ++i) Formats[static_cast<std::size_t>(i)].writeToStream(w);
}

// There are 65 formats: a channel count beyond 64 is no record of ours, and the pins must be
// the channels and the two control inputs.
void TBTMesswertRecorder::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  const std::int32_t n = r.Integer();
  if (n < 1 || n > kMaxChannels || InputCount() != n + 2 || OutputCount() != 0)
    throw StreamError(StreamError::InvalidValue);
  std::string prefix = r.String();
  // The declarations run from left to right, which matches the order in which writeToStream puts
  // the three flags.
  bool date = r.Boolean(), time = r.Boolean(), overwrite = r.Boolean();
  // Starts from the present formats, so channels above n keep theirs, and so do all of them when a
  // record below version 40 brings none. Working on a copy also means that a throw while reading
  // leaves the recorder's own fields as they were.
  std::array<TFormat, kMaxChannels + 1> formats = Formats;
  if (ClassDataVersion >= 40)
    for (int i = 0; i < n; ++i) formats[static_cast<std::size_t>(i)].readFromStream(r);
  channels_ = n;
  FilePrefix = prefix;
  RecordDate = date;
  RecordTime = time;
  Overwrite = overwrite;
  Formats = formats;
  ClassDataVersion = kDataVersion;
  NameInputs();
}

std::string TBTMesswertRecorder::GetHinweistext() const {
  std::string h = TGrundBT::GetHinweistext();
  if (!FilePrefix.empty()) h += "\r\"" + FilePrefix + "\"";
  return h;
}

std::string TBTMesswertRecorder::SafePrefix() const {
  // An empty name also meets the test below and becomes "_", while ".." becomes "_..".
  std::string p = SafeNamePart(FilePrefix);
  // A name of dots alone would name a folder, not a file.
  if (p.find_first_not_of('.') == std::string::npos) p.insert(0, "_");
  return p;
}

std::string TBTMesswertRecorder::FileOfRun(const std::string& dir) const {
  const std::string prefix = SafePrefix();
  if (Overwrite) {
    // Takes over the spelling of an existing file, so that a file system that tells upper from
    // lower case does not get a second file beside it.
    if (auto f = files::FindNoCase(dir, prefix + ".TXT")) return *f;
    return dir + prefix + ".TXT";
  }
  // Takes the first gap, not the number after the highest: with 1 and 3 present the run gets 2.
  // Nothing is created here, so the answer stays the same until the file exists.
  for (int k = 1; k < 1000000; ++k) {
    std::string name = prefix + std::to_string(k) + ".TXT";
    if (!files::FindNoCase(dir, name)) return dir + name;
  }
  // All numbers are taken. SimStart and OutsideActions both test for this empty name.
  return {};
}

std::vector<std::string> TBTMesswertRecorder::WrittenFiles() const {
  if (!Overwrite) return {};
  return {FileOfRun(fileaccess::DataFolder())};
}

void TBTMesswertRecorder::SimStart() {
  // Cleared first, so that each early return below leaves the recorder without a file.
  fileName_.clear();
  const std::string dir = fileaccess::MadeDataFolder();
  if (dir.empty()) return;
  // The data folder may hold a script another project starts, which may read what lies beside
  // it: there the recorder writes as the byte writer does, only what the question allowed. The
  // question listed its numbered files, whichever number this start or a reset takes.
  const std::string name = FileOfRun(dir);
  if (name.empty() || !(Overwrite ? trust::MayWriteSaid(this, name) : trust::MayWriteSaid(this, name, Numbered(dir)))) return;
  fileName_ = name;
  // The name stays set even when creation fails, so Calculate still tries to append and reports
  // each failure.
  if (!fileaccess::CreateEmpty(fileName_)) ReportWriteFailure(fileName_);
}

trust::ChosenFiles TBTMesswertRecorder::Numbered(const std::string& dir) const { return {dir, SafePrefix(), ".TXT", true}; }

void TBTMesswertRecorder::OutsideActions(std::vector<TOutsideAction>& out) {
  // Announces the write that SimStart later checks with MayWriteSaid. Both use FileOfRun or
  // Numbered for it, so the two methods have to stay in step.
  const std::string dir = fileaccess::DataFolder();
  if (!Overwrite) {
    if (auto a = trust::ChosenWriteAction(Numbered(dir))) out.push_back(*a);
    return;
  }
  const std::string name = FileOfRun(dir);
  if (name.empty() || trust::OwnToWrite(name)) return;
  out.push_back(trust::WriteAction(name));
}

std::string TBTMesswertRecorder::Line() const {
  std::string line;
  for (int i = 0; i < channels_ && i < InputCount(); ++i) {
    // The separator goes before each value except the first, and time and date bring their own, so
    // no line ends in a semicolon.
    if (i) line += ";";
    const TFormat& f = Formats[static_cast<std::size_t>(i)];
    line += f.Options.Has(TFormatOption::Unformatted) ? GetInputString(i) : f.FormatValue(GetInputValue(i));
  }
  if (RecordTime || RecordDate) {
    // One clock reading serves both fields, so time and date cannot come from different sides of
    // midnight.
    const std::tm t = Now();
    if (RecordTime) line += ";" + Locale().FormatTime(Locale().LongTimeFormat(), t);
    if (RecordDate) line += ";" + Locale().FormatTime(Locale().ShortDateFormat(), t);
  }
  return line;
}

void TBTMesswertRecorder::Calculate() {
  const int n = InputCount() - 2;
  if (n < 0) return;
  const bool add = GetInputBool(n), rst = GetInputBool(n + 1);
  // /RST is active when low: lines are recorded only while it is high.
  if (rst) {
    // True only in the pass where |Add goes from high to low.
    if (lastAdd_ && !add && !fileName_.empty()) {
      const std::string line = Line() + "\r\n";
      if (!fileaccess::Append(fileName_, line.data(), line.size())) ReportWriteFailure(fileName_);
    }
  } else if (lastRst_) {
    if (Overwrite) {
      if (!fileName_.empty() && !fileaccess::CreateEmpty(fileName_)) ReportWriteFailure(fileName_);
    } else {
      // The file of this run normally exists by now, so FileOfRun moves on to the next free
      // number.
      SimStart();
    }
  }
  // Stored during a reset as well, so a clock edge that falls while /RST is low is not recorded
  // afterwards.
  lastAdd_ = add;
  lastRst_ = rst;
}

int TBTMesswertRecorder::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  const bool design = digital::DesignTime();
  // The row edits a copy, because a new count must go through SetChannels to adjust the pins.
  // During a run there is no such row, and n keeps the old count.
  std::int32_t n = channels_;
  if (design) dlg.Rows().AddSpinProp(Translate("Kanäle"_a), n, 64, kMaxChannels, 1);
  dlg.Rows().AddEditProp(Translate("Dateipräfix"_a), FilePrefix, 120, 0);
  dlg.Rows().AddCheckProp(Translate("Datei überschreiben"_a), Overwrite);
  dlg.Rows().AddCheckProp(Translate("Zeit aufzeichnen"), RecordTime);
  dlg.Rows().AddCheckProp(Translate("Datum aufzeichnen"), RecordDate);
  dlg.Rows().AddCaptionProp(Translate("Format"));
  // Lists the channels that exist when the dialog opens; channels added in it get their format
  // rows the next time.
  for (int i = 0; i < channels_; ++i)
    dlg.Rows().AddFormatProp(Translate("Kanal") + " " + std::to_string(i + 1), Formats[static_cast<std::size_t>(i)]);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  options.Apply(*this);
  SetChannels(n);
  return result;
}

void TBTMesswertRecorder::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::DrawMarkText(c, *this, analog::Mx(*this) - 38, analog::My(*this) - 32, 36, LanguageIndex == 0 ? "MWR" : "REC");
}
