#include "core/RunControl.h"

#include "core/Publics.h"

#include "core/Iobt.h"
#include "core/MainFlags.h"
#include "core/RunSeams.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Shipped.h"
#include "core/Trust.h"
#include "platform/Files.h"
#include "platform/FilesBelow.h"
#include "platform/IniFile.h"
#include "platform/Locale.h"
#include "core/Publics.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "core/Translator.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>

bool Running = false;
bool FastMode = true;
int StepRate = 0;
bool StartCancelled = false;

namespace {
TRunPhase g_phase = TRunPhase::Stopped;
}  // namespace

TRunPhase RunPhase() { return g_phase; }
bool RunIsOn() { return g_phase != TRunPhase::Stopped || Running; }

namespace {

// Windows-1252 upper case (the file name part of the run-time value file).
char AnsiUpper(char ch) {
  auto c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
  switch (c) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: return ch;
  }
}

// The capital of a small letter the code page lacks, for the alphabets of the names people give
// their projects (Latin Extended-A, Greek, Cyrillic); any other character as it is.
char32_t UpperLetter(char32_t c) {
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 0 ? c - 1 : c;
  if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 0x20;
  switch (c) {
    case 0x3C2: return 0x3A3;  // final sigma
    case 0x3AC: return 0x386;
    case 0x3AD: return 0x388;
    case 0x3AE: return 0x389;
    case 0x3AF: return 0x38A;
    case 0x3CC: return 0x38C;
    case 0x3CD: return 0x38E;
    case 0x3CE: return 0x38F;
    default: break;
  }
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

// A name's letters in upper case, those the code page has and those its escapes keep alike
// ("Łódź" is "ŁÓDŹ", as the compiler names its folder); an OS byte kept as an escape stays.
std::string UpperName(const std::string& name, bool escapesToo) {
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    if (static_cast<unsigned char>(name[i]) == 0x81 && escapesToo) {
      const std::size_t close = name.find('\x8D', i + 1);
      const std::string body = close == std::string::npos ? std::string() : name.substr(i + 1, close - i - 1);
      if (body.size() >= 2 && body.size() <= 6 && body.find_first_not_of("0123456789ABCDEF") == std::string::npos) {
        const char32_t cp = static_cast<char32_t>(std::stoul(body, nullptr, 16));
        const char32_t up = UpperLetter(cp);
        char hex[12];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(up));
        out += up != cp && CodePointToAnsi(up) != '?' ? std::string(1, CodePointToAnsi(up)) : "\x81" + std::string(hex) + "\x8D";
        i = close + 1;
        continue;
      }
    }
    out += AnsiUpper(name[i]);
    ++i;
  }
  return out;
}

// A values file named before the name's every letter was upper-cased goes by its new name: its
// values stay the project's. Both names are in one folder, which a project brings along: a link
// at either name moves nothing.
void TakeOverOldSpelling(const std::string& path, const std::string& old) {
  if (path != old && files::FolderPart(path) == files::FolderPart(old) && !files::FileExists(path) && files::FileExists(old))
    files::RenameBelow(files::FolderPart(path), files::FileNamePart(old), files::FileNamePart(path));
}

// Failures of values files already shown this session: a folder that refuses the file is
// reported once, not at every stop.
std::set<std::string>& ReportedFailures() {
  static std::set<std::string> s;
  return s;
}

std::filesystem::file_time_type WriteTime(const std::string& path, bool& exists) {
  std::error_code ec;
  const std::filesystem::path p(files::OsPath(path));
  exists = std::filesystem::is_regular_file(p, ec);
  return exists ? std::filesystem::last_write_time(p, ec) : std::filesystem::file_time_type{};
}

// One message pass per call, as often as asked.
void Pump(int times) {
  for (int i = 0; i < times; ++i) RunPlatform().ProcessMessages(false);
}

}  // namespace

bool TRunHost::CompiledMode() const { return ::CompiledMode; }
std::string TRunHost::UnsavedFolder() const { return files::UserDir(); }
void TRunHost::SaveSpeed(bool fast) { WriteFastModeSetting(fast); }

bool ReadFastModeSetting() {
  TIniFile ini(files::SettingsDir() + "SPEED.INI");
  return ini.ReadBool("Speed", "Fast", true);
}

void WriteFastModeSetting(bool fast) {
  try {
    TIniFile ini(files::SettingsDir() + "SPEED.INI");
    ini.WriteBool("Speed", "Fast", fast);
  } catch (const EIniFileException&) {
    // The choice holds for this session; a settings folder that cannot be written loses only it.
  }
}

TRunController::TRunController(TPlatine& mainBoard, TRunTimer& tickTimer, TRunTimer& simTimer, TRunHost& host)
    : main_(mainBoard), tick_(tickTimer), sim_(simTimer), host_(host) {}

TRunController::~TRunController() {
  // A controller that goes while its run is on takes the run with it: the next window's
  // commands must not find a run nobody steps.
  if (ownsPhase_) EnterPhase(TRunPhase::Stopped);
}

void TRunController::EnterPhase(TRunPhase phase) {
  g_phase = phase;
  Running = phase == TRunPhase::Stepping;
  ownsPhase_ = phase != TRunPhase::Stopped;
  // The board knows it too, and refuses every change of its objects while the run is on.
  main_.SetRunLock(phase != TRunPhase::Stopped);
}

void TRunController::StartSimulation() {
  // A start from a message pass of the preparation itself would build the lists twice at once.
  if (preparing_) return;
  host_.StoreEditBounds();
  // A backup that cannot be written holds nobody up: an unattended start ("/run") would wait
  // at a box before any device opened. It is said among the run's notes.
  std::string backupFailure;
  if (!host_.CompiledMode())
    backupFailure = host_.SaveBackup();
  else
    host_.LoadHardwareSettings();
  host_.ClearStartRequest();
  if (RunIsOn()) {
    // A second start within the run: its backup's failure joins the notes of the run.
    if (!backupFailure.empty()) NoteBackupFailure(backupFailure);
    return;
  }
  ResetWriteFailureReports();

  // Asked before anything of the run is prepared: a library is loaded during the preparation.
  // Before it asks, the check looks through the folders the project's starts use, which takes
  // seconds in a large tree: the window says meanwhile that the program is at work.
  host_.ShowStatus(ByLanguage("Das Projekt wird vor dem Start gepr\xFC" "ft ...", "Checking the project before the run ...",
                              "V\xE9rification du projet avant l'ex\xE9" "cution ..."));
  host_.SetBusyCursor(true);
  try {
    trust::ApplyBeforeRun(main_, host_.ProjectFile(), host_.CompiledMode(), host_.OutsideActions());
  } catch (...) {
    host_.SetBusyCursor(false);
    host_.ShowStatus("---");
    throw;
  }
  host_.SetBusyCursor(false);

  // Editing is off before the lists are built, not after: the preparation lets the message
  // queue run, and an edit then would leave the lists pointing at changed or freed objects.
  preparing_ = true;
  EnterPhase(TRunPhase::Preparing);
  StartCancelled = false;
  host_.EnableEditing(true);
  host_.ShowStatus("Start...");
  host_.SetBusyCursor(true);
  // From here to the end of the stop, what a device or peer has to say joins the run's one
  // list of notes: a box would hold every device and all logic until someone clicks it.
  devnotes::BeginRun(ByLanguage("Diese Ger\xE4te konnten nicht starten:", "These devices could not start:",
                                "Ces appareils n'ont pas pu d\xE9marrer :"),
                     ByLanguage("W\xE4hrend des Laufs:", "During the run:", "Pendant l'ex\xE9" "cution :"));
  try {
    devnotes::TCollect collect;
    if (!backupFailure.empty()) NoteBackupFailure(backupFailure);
    // A compiled program asks nobody: what it keeps idle is said among the run's notes.
    trust::NoteKeptIdle();
    main_.SimStart();
  } catch (...) {
    devnotes::EndRun();
    StartCancelled = false;
    EndPreparation(TRunPhase::Stopped);
    host_.SetBusyCursor(false);
    host_.ShowStatus("---");
    host_.EnableEditing(false);
    throw;
  }
  if (StartCancelled) {
    AbandonStart();
    return;
  }
  StepRate = 0;
  host_.SetBusyCursor(false);

  // The run is on before the windows show it and before the input held back during the
  // preparation reaches them: there is no moment between preparing and stepping in which a
  // command, the recent list or a key could find the project free to be replaced.
  main_.StepCounter = 0;
  tickCounter_ = 0;
  tick_.SetEnabled(true);
  main_.RunMode = true;
  EndPreparation(TRunPhase::Stepping);
  sim_.SetEnabled(true);
  host_.EnterRunMode();
  host_.RepaintBoard();
  // A stop made from a message pass of the windows' switch has undone the start already.
  if (!Running) return;

  if (host_.PanelAutoSave())
    host_.LoadPanelDefaultSet(host_.ProjectFile());
  else
    host_.ResetPanel();
  host_.ShowPanel();
  LoadDefaultSet(host_.ProjectFile());
  host_.RefreshPanel();

  {
    // A port that cannot listen is one of the start's refusals.
    devnotes::TCollect collect;
    ActivateNetServers();
  }
  host_.ConnectWebLink();

  devnotes::ShowRun();
  if (FastMode) RunFast();
}

std::string BackupNoteHeading() {
  return ByLanguage("Die Sicherung vor dem Start:", "The backup before the run:",
                    "La sauvegarde avant l'ex\xE9" "cution :");
}

std::string BackupNoteDevice() { return "Backup.prj"; }

void TRunController::NoteBackupFailure(const std::string& failure) {
  // The run goes on without it: the project itself is unchanged, only the copy beside it is
  // missing.
  std::string why = failure;
  if (!why.empty() && why.back() == '.') why.pop_back();
  const std::string text =
      why + ByLanguage(" - der Lauf startet ohne Sicherung.", " - the run starts without a backup.",
                           " - l'ex\xE9" "cution d\xE9marre sans sauvegarde.");
  // Under its own heading among a start's notes; a second start within the run adds it plainly.
  if (!devnotes::AddUnder(BackupNoteHeading(), BackupNoteDevice(), text)) devnotes::Add(BackupNoteDevice(), text);
}

void TRunController::EndPreparation(TRunPhase next) {
  preparing_ = false;
  EnterPhase(next);
  RunPlatform().EndPreparation();
}

void TRunController::AbandonStart() {
  // Still preparing while the components stop: a stop that waits on a device is ended by the
  // cancel as well, and no edit gets in between.
  main_.SimStop();
  ClearNetPools();
  devnotes::EndRun();
  StartCancelled = false;
  host_.SetBusyCursor(false);
  EndPreparation(TRunPhase::Stopped);
  host_.EnableEditing(false);
  host_.ShowStatus("---");
  host_.AfterRunTools();
  host_.RepaintBoard();
}

void TRunController::StopSimulation() {
  sim_.SetEnabled(false);
  if (preparing_) {
    StartCancelled = true;
    return;
  }
  if (!Running) return;
  tick_.SetEnabled(false);
  // Still on until the stop has ended: the components stop and the files are written on the
  // project the run ran, and a pass made meanwhile must not replace it.
  EnterPhase(TRunPhase::Stopping);

  // The values after the last step, before any stop operation resets them.
  // A file that cannot be written must not leave the run half stopped: the stop goes on and
  // the failure is shown at its end.
  std::string failure;
  try {
    if (host_.PanelAutoSave()) host_.SavePanelDefaultSet(host_.ProjectFile());
    SaveDefaultSet(host_.ProjectFile());
  } catch (const std::exception& e) {
    failure = e.what();
  }

  host_.LeaveRunMode();
  if (!host_.CompiledMode()) host_.EnableEditing(false);
  host_.ShowStatus("---");
  host_.AfterRunTools();
  if (main_.LineDisplay) main_.SetLineDisplay(false);  // the option itself stays for the next run

  main_.SimStop();
  // A recording kept open from one record to the next (a stick that writes on only through the
  // open that made the file) is closed with the run: the stick can be taken out once it stopped.
  files::CloseKeptAppends();
  main_.RunMode = false;
  host_.RepaintBoard();
  host_.ShowDesign();

  ClearNetPools();
  devnotes::EndRun();
  host_.ApplyWebPublishMode();
  if (!host_.PanelAutoSave()) host_.ResetPanel();
  HoverPin = nullptr;
  EnterPhase(TRunPhase::Stopped);
  host_.PanelToFront();
  if (!failure.empty() && ReportedFailures().insert(failure).second) host_.ShowError(failure);
}

void TRunController::RunFast() {
  // One loop at a time: a start or a switch to fast made from a message pass of a running
  // loop leaves the stepping to that loop, which re-reads the state after every step.
  if (inFastLoop_) return;
  inFastLoop_ = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{inFastLoop_};
  while (Running && FastMode) {
    main_.Step();
    if (main_.StepCounter % 17 == 0) RunPlatform().FastLoopPass();
  }
}

void TRunController::SetFastMode(bool fast) {
  FastMode = fast;
  host_.SaveSpeed(fast);
  if (FastMode)
    RunFast();
  else
    sim_.SetEnabled(Running);
}

void TRunController::SimTimerTimer() {
  if (simTimerBusy_ || host_.CloseTimerEnabled()) return;
  simTimerBusy_ = true;
  sim_.SetEnabled(false);
  struct Leave {
    TRunController& c;
    ~Leave() {
      c.simTimerBusy_ = false;
      if (Running) c.sim_.SetEnabled(true);
    }
  } leave{*this};
  if (FastMode) {
    // The fast loop does the stepping; here the passes only serve the queue, and once a pass
    // finds nothing to do the rest would change nothing but cost the loop a fifth of its time.
    for (int i = 0; i < 100 && RunPlatform().ProcessPendingMessages(); ++i) {
    }
    return;
  }
  Pump(100);
  if (Running && !FastMode) {
    main_.Step();
    Pump(100);
  }
}

void TRunController::TickTimerTimer() {
  if (host_.CloseTimerEnabled() || !Running) return;
  if (++tickCounter_ >= 20) {
    StepRate = main_.StepCounter;
    host_.ShowStatus(RateText(StepRate));
    tickCounter_ = 0;
    main_.StepCounter = 0;
  }
  main_.Tick();
  if (HoverPin)
    host_.ShowHoverHint(PinHintText(*HoverPin));
  else
    host_.HideHoverHint();
}

std::string TRunController::DefaultSetFile(const std::string& projectFile, const std::string& unsavedFolder) {
  std::string path = projectFile.empty() ? files::WithSlash(unsavedFolder) + "UNSAVED.PRJ" : projectFile;
  std::string folder = files::FolderPart(path);
  std::string name = files::FileNamePart(path);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return folder + UpperName(name, true) + "_Default.set";
}

namespace {
// DefaultSetFile as it was spelled while only the code page's letters were upper-cased.
std::string OldDefaultSetFile(const std::string& projectFile, const std::string& unsavedFolder) {
  std::string path = projectFile.empty() ? files::WithSlash(unsavedFolder) + "UNSAVED.PRJ" : projectFile;
  std::string name = files::FileNamePart(path);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return files::FolderPart(path) + UpperName(name, false) + "_Default.set";
}
}  // namespace

std::string TRunController::UserValuesFile(const std::string& projectFile, const std::string& unsavedFolder) {
  return UserValuesFileOf(DefaultSetFile(projectFile, unsavedFolder));
}

std::string TRunController::UserValuesFileOf(const std::string& primary) {
  // FNV-1a of the folder: stable between starts, so the file is found again. A folder inside the
  // per-user folder counts by its place there: a compiled program's per-user folder is its own,
  // and its values go with it when it is copied or moved.
  std::string folder = files::FolderPart(primary);
  if (const std::string user = files::UserDir(); folder.rfind(user, 0) == 0) folder.erase(0, user.size());
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : folder) h = (h ^ c) * 1099511628211ull;
  char tag[20];
  std::snprintf(tag, sizeof tag, "%08X_", static_cast<unsigned>(h ^ (h >> 32)));
  return files::UserDir() + "Values/" + tag + files::FileNamePart(primary);
}

std::string TRunController::ValuesFile(const std::string& projectFile, const std::string& unsavedFolder) {
  const std::string primary = DefaultSetFile(projectFile, unsavedFolder);
  const std::string user = UserValuesFile(projectFile, unsavedFolder);
  if (IsShippedFile(primary)) return user;
  const std::string old = OldDefaultSetFile(projectFile, unsavedFolder);
  if (!trust::InStartedTree(primary)) TakeOverOldSpelling(primary, old);
  TakeOverOldSpelling(user, UserValuesFileOf(old));
  bool userThere = false, primaryThere = false;
  const auto userTime = WriteTime(user, userThere);
  const auto primaryTime = WriteTime(primary, primaryThere);
  return userThere && (!primaryThere || userTime >= primaryTime) ? user : primary;
}

void TRunController::WriteValuesFile(TMemIniFile& ini, const std::string& projectFile, const std::string& unsavedFolder) {
  const std::string primary = DefaultSetFile(projectFile, unsavedFolder);
  // The project's folder refuses it (read-only, or a link in the file's place), or a program a
  // project starts runs there: the per-user folder keeps the values instead.
  if (ValuesFile(projectFile, unsavedFolder) == primary && !trust::InStartedTree(primary) &&
      trust::WriteOwnFile(primary, ini.GetText()))
    return;
  const std::string user = UserValuesFile(projectFile, unsavedFolder);
  files::MakeDirs(files::FolderPart(user));
  // Said at the run's end or the save, with its cause: a link planted in a compiled program's
  // folder is refused by the program itself.
  if (!trust::WriteOwnFile(user, ini.GetText())) throw EIniFileException(CannotWriteFileMessage(user, errno));
}

void TRunController::SaveDefaultSet(const std::string& projectFile) {
  // Read once, written once: the panel's sections in the same file stay as they are.
  TMemIniFile ini;
  trust::ReadOwnIni(ini, ValuesFile(projectFile, host_.UnsavedFolder()));
  main_.SaveDefaultSet(ini);
  WriteValuesFile(ini, projectFile, host_.UnsavedFolder());
}

void TRunController::LoadDefaultSet(const std::string& projectFile) {
  TMemIniFile ini;
  trust::ReadOwnIni(ini, ValuesFile(projectFile, host_.UnsavedFolder()));
  main_.LoadDefaultSet(ini, 0);
}

std::string TRunController::RateText(int rate) {
  if (rate < 10000) return std::to_string(rate) + " Hz";
  // Tenths of a kHz, halves to the even neighbour.
  long long tenths = rate / 100, rest = rate % 100;
  if (rest > 50 || (rest == 50 && tenths % 2 != 0)) ++tenths;
  return std::to_string(tenths / 10) + Locale().DecimalSeparator() + std::to_string(tenths % 10) + " kHz";
}

TBauteilPin* TRunController::FindHoverPin(const TPlatine& board, const TPoint& devicePt, const Canvas& canvas) {
  TBauteilPin* found = nullptr;
  for (const auto& up : board.Objects())
    if (auto* s = dynamic_cast<TSegment*>(up.get()); s && s->Driver && s->HitTest(devicePt, canvas))
      found = s->Driver;
  return found;
}

std::string TRunController::PinHintText(const TBauteilPin& pin) {
  return pin.Name() + " = " + (pin.IsStringPin() ? pin.Text : PinValueToText(pin.Val));
}
