#include "app/Compiler.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <strings.h>
#include <utility>
#include <sys/stat.h>

#include "core/BT_Makro.h"
#include "core/HardwareSettings.h"
#include "core/MainFlags.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Shipped.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "hardware/HardwareConnections.h"
#include "hardware/vendor/VendorFamilies.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "panel/FP_Settings.h"
#include "panel/PanelDocument.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/FilesBelow.h"
#include "platform/IniFile.h"
#include "platform/ProgramStart.h"
#include "platform/UiServices.h"
#include "platform/Sha256.h"
#include "platform/qt/QtStrings.h"
#include "platform/ShownNames.h"

namespace {

// The files the compile itself puts into the program's settings folder, and those the compiled
// program reads from there (a web server program it starts, the notes of started folders, the
// kept answers, its lock files): no carried file takes their place.
const char* const kOwnSettings[] = {"trust.ini",     "hardware.ini",   "devices.ini",       "colors.dat",
                                    "speed.ini",     "placed.txt",     "webserver.ini",     "trustnotes.ini",
                                    "expkel.ini",    "hardwarelinks.ini", "recent_config.therma", "kelvanto.lock"};
// Beside it as well: the web server program it starts and the rules its device notes advise - a
// carried file there would be started or installed as administrator, not merely read.
const char* const kOwnBeside[] = {"comp.mod", "sprache.ini", "zevevaruzuz/zevevaruzuz10", "udev/70-kelvanto-devices.rules"};

std::string Hash(const std::vector<std::uint8_t>& bytes) { return sha256::Hex(bytes.data(), bytes.size()); }

// A name's case changed on its letters, as the disk names them: the crossing's escapes keep their
// own spelling.
std::string LowerAnsi(const std::string& s) { return FromPathQ(PathQ(s).toLower()); }

}  // namespace

// ---- the job ------------------------------------------------------------------------------------

std::string TCompileJob::BaseName(const std::string& projectFile) {
  std::string name = files::FileNamePart(projectFile);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return FromPathQ(PathQ(name).toUpper());
}

std::string TCompileJob::DefaultCompilePath(const std::string& projectFolder, const std::string& projectFile) {
  // Only the part we add is lower case: the folders above belong to the user, and on a file
  // system that tells cases apart a lower-cased parent would be another folder.
  // An example's folder (the program's, even where it may be written) or one the user may not
  // write to proposes the folder a save of the project starts in: the user's own, where the
  // program is found again, not a hidden settings or data folder.
  std::string folder = projectFolder.empty() ? files::UserDir()
                       : IsShippedFolder(projectFolder) ||
                               (files::DirExists(projectFolder) && !files::WritableDir(projectFolder))
                           ? ProjectSaveFolder()
                           : projectFolder;
  folder = folder.empty() ? files::UserDir() : files::WithSlash(folder);
  return folder + LowerAnsi("Compilation_" + BaseName(projectFile)) + "/";
}

std::string TCompileJob::DefaultProgramName(const std::string& projectFile) {
  const std::string base = LowerAnsi(BaseName(projectFile));
  return base.empty() ? "compilation" : base;
}

void TCompileJob::AddLine(const std::string& line) {
  StatusLines.push_back(line);
  if (OnStatusChanged) OnStatusChanged();
}

void TCompileJob::AppendToLine(const std::string& text) {
  if (StatusLines.empty()) StatusLines.emplace_back();
  StatusLines.back() += text;
  if (OnStatusChanged) OnStatusChanged();
  // A step that wrote its own file may have met a link on the way to another (the values a save
  // of the panel keeps beside it): each such file is named, under the step's line, and none
  // twice where the step's own file was the one refused.
  for (const std::string& path : std::exchange(refusedOnTheWay_, {}))
    if (StatusLines.back().rfind(path + " ... ", 0) != 0) AddLine(path + " ... " + NotWritten());
}

bool TCompileJob::PrepareCompileFolder(const std::string& folder) {
  // The folder the dialog proposes ("compilation_" and the project's name, beside the project or
  // in a folder the user browsed to) may be a link an archive shipped beside its project, leading
  // to the home folder: "the folder exists" answered Yes would compile into wherever it leads. A
  // link in the folder's own place is refused, not followed: the real place shown in the question
  // would be read past by a user who answers Yes as he always does, and a refusal costs him no
  // more than choosing the real folder himself.
  std::string own = files::NativeSeparators(folder);
  while (own.size() > 1 && own.back() == '/') own.pop_back();
  struct stat st {};
  if (::lstat(files::OsPath(own).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const std::string to = files::FromOsPath(std::filesystem::read_symlink(files::OsPath(own), ec).string());
    std::string text = ByLanguage(
        "Der Zielordner %F ist ein Link auf %T und wird nicht verwendet: ein Link an dieser Stelle kann aus einem Archiv "
        "stammen und anderswohin führen. Wählen Sie den Ordner, in den compiliert werden soll, selbst aus."_a,
        "The destination directory %F is a link to %T and is not used: a link in that place may come from an archive and "
        "lead elsewhere. Choose the folder to compile into yourself.",
        "Le dossier de destination %F est un lien vers %T et n'est pas utilisé : un lien à cet endroit peut venir d'une "
        "archive et mener ailleurs. Choisissez vous-même le dossier où compiler."_a);
    // %T first: %F stands before it in each language, so neither name is taken for the other.
    text.replace(text.find("%T"), 2, to);
    text.replace(text.find("%F"), 2, own);
    ui::Ui().MessageBox(ByLanguage("Compiler", "Compiler", "Compilateur"), text, ui::Buttons::OK, ui::Icon::Error);
    return false;
  }
  if (files::DirExists(folder)) {
    const std::string q =
        ByLanguage("Das Zielverzeichnis existiert schon. Das Programm, sein Projekt und seine Einstellungen werden neu "
                   "geschrieben."_a,
                   "The destination directory already exists! The program, its project and its settings are written anew.",
                   "Le dossier de destination existe déjà ! Le programme, son projet et ses réglages sont écrits à nouveau."_a) +
        FolderFates(folder) + "\n" +
        ByLanguage("Möchten Sie das Projekt trotzdem compilieren?"_a, "Continue compilation?", "Continuer la compilation?");
    return ui::Ui().MessageBox("Compiler", q, ui::Buttons::YesNo, ui::Icon::Question) == ui::idYes;
  }
  if (files::MakeDirs(folder) && files::DirExists(folder)) return true;
  ui::Ui().MessageBox(ByLanguage("Compiler", "Compiler", "Compilateur"),
                      ByLanguage("Zielverzeichnis konnte nicht angelegt werden.", "Error in creation of destination directory.",
                           "Erreur dans la création du dossier de destination."_a),
                      ui::Buttons::OK, ui::Icon::Error);
  return false;
}

std::string TCompileJob::FolderFates(const std::string& folder) {
  // The user answers for the files already there: which of them the designer's files replace and
  // which stay, by the rule the copies then follow.
  ReadPlaced(folder);
  NoteWrittenFiles();
  std::vector<std::string> replaced, written, changed;
  for (const TProgramFile& f : CarriedFiles()) {
    if (ProgramsOwnPlace(f.Place)) continue;
    switch (FateOf(f, folder)) {
      case Fate::Replace: replaced.push_back(f.Place); break;
      case Fate::KeepWritten: written.push_back(f.Place); break;
      case Fate::KeepChanged: changed.push_back(f.Place); break;
      case Fate::Place: break;
    }
  }
  std::string text;
  const auto list = [&text](const std::string& heading, const std::vector<std::string>& places) {
    if (places.empty()) return;
    text += "\n\n" + heading;
    // A box has no scroll bar: a long list ends in its count.
    constexpr std::size_t kShown = 8;
    for (std::size_t i = 0; i < places.size() && i < kShown; ++i) text += "\n    " + trust::Readable(places[i]);
    if (places.size() > kShown) {
      std::string more = ByLanguage("... und %N weitere", "... and %N more", "... et %N autres");
      more.replace(more.find("%N"), 2, std::to_string(places.size() - kShown));
      text += "\n    " + more;
    }
  };
  list(ByLanguage("Durch die Dateien des Projekts ersetzt:", "Replaced by the project's files:",
                  "Remplacés par les fichiers du projet :"_a),
       replaced);
  list(ByLanguage("Behalten, da das Programm sie selbst schreibt:", "Kept, as the program writes them itself:",
                  "Conservés, car le programme les écrit lui-même :"_a),
       written);
  list(ByLanguage("Behalten, da seit dem letzten Compilieren geändert (das Programm liest sie nur):"_a,
                  "Kept, as changed since the last compile (the program only reads them):",
                  "Conservés, car modifiés depuis la dernière compilation (le programme les lit seulement) :"_a),
       changed);
  return text.empty() ? text : text + "\n";
}

std::string TCompileJob::Compile(const std::string& compilePath, const std::string& programName) {
  // The main window's status label tells that a compilation runs, and goes back however it ends.
  if (OnMainStatus) OnMainStatus(ByLanguage("Wird compiliert...", "Compiling...", "Compilation en cours..."));
  struct StatusBack {
    TCompileJob& job;
    ~StatusBack() {
      if (job.OnMainStatus) job.OnMainStatus("---");
    }
  } back{*this};
  StatusLines.clear();
  if (OnStatusChanged) OnStatusChanged();
  const std::string folder = files::WithSlash(compilePath);
  // A compiled program's folder is written whole: never the program's own one or one inside it.
  if (!MayWriteTarget(folder, ByLanguage("Compiler", "Compiler", "Compilateur")) || !PrepareCompileFolder(folder)) {
    AddLine(compilePath + ByLanguage(" ... *** NICHT ERSTELLT ***", " ... *** NOT CREATED ***", " ... *** NON CREE ***"));
    return {};
  }
  AddLine(compilePath + " ... OK");
  // Whatever the folder holds (an archive may ship one with links in it), nothing the compile
  // writes lands outside it.
  files::GuardedFolder guard(folder);
  files::TakeRefusedBelow();
  for (const char* own : {"Settings", "Data"})
    if (!files::MakeDirs(folder + own)) AddLine(folder + own + "/ ... " + Failure());
  // The name is the user's, but it names a file in this folder and nothing else.
  const std::string program = folder + SafeFileName(programName);
  return CompileProject(program) ? program : std::string();
}

std::string TCompileJob::NotWritten() {
  return ByLanguage("*** NICHT GESCHRIEBEN: ein Link auf dem Weg f\xFChrt aus dem Programmordner hinaus ***",
                    "*** NOT WRITTEN: a link on the way leads out of the program's folder ***",
                    "*** NON \xC9" "CRIT : un lien sur le chemin m\xE8ne hors du dossier du programme ***");
}

std::string TCompileJob::Failure() {
  // A refusal says why: the user answered Yes to the folder and to the question and looks for
  // his file there.
  if (!files::TakeRefusedBelow().empty()) return NotWritten();
  return ByLanguage("*** FEHLER ***", "*** ERROR ***", "*** ERREUR ***");
}

void TCompileJob::SayRefused() {
  for (const std::string& path : files::TakeRefusedBelow()) AddLine(path + " ... " + NotWritten());
}

std::string TCompileJob::Outcome(bool ok) {
  refusedOnTheWay_ = files::TakeRefusedBelow();
  if (ok) return "OK";
  return refusedOnTheWay_.empty() ? ByLanguage("*** FEHLER ***", "*** ERROR ***", "*** ERREUR ***") : NotWritten();
}

bool TCompileJob::CopyFileLogged(const std::string& source, const std::string& target) {
  // The name as it is written: on this system the letter case tells files apart.
  AddLine(target + " ... ");
  if (trustAsked_ && askedCopies_.count(source) && !allowedCopies_.count(source)) {
    AppendToLine(ByLanguage("*** NICHT ERLAUBT ***", "*** NOT ALLOWED ***", "*** NON AUTORISÉ ***"));
    return false;
  }
  // A file named without its folder (a maker's library while no vendor folder is set) is not
  // looked for in the working folder: it cannot be copied.
  const bool ok = !files::FolderPart(source).empty() && files::CopyFileNow(source, target);
  AppendToLine(Outcome(ok));
  return ok;
}

TProgramFile TCompileJob::PlaceInProgram(const std::string& row) {
  // A maker's library goes beside the program, whose device settings then name that folder.
  const std::string vendorFolder = VendorFolderPath();
  if (!vendorFolder.empty() && files::FolderPart(row) == vendorFolder) return {row, files::FileNamePart(row)};
  return CompiledPlace(row);
}

bool TCompileJob::ProgramsOwnPlace(const std::string& place) const {
  // A row may name any file: its copy never takes the place of the program, its project or its
  // settings, which the compile has written before. Letter case counts as on a disk that ignores
  // it (a FAT stick): there "./Dateien" names the program "dateien". A project's own "settings"
  // folder is no settings of the program's but for the files the program keeps there.
  // Nor does a part's trailing dot tell it apart: FAT and exFAT drop it, so "Settings./Trust.ini."
  // is the program's "Settings/Trust.ini" there.
  const auto asDiskReads = [](const std::string& lowered) {
    std::string out;
    for (std::size_t at = 0; at <= lowered.size();) {
      std::size_t end = lowered.find('/', at);
      if (end == std::string::npos) end = lowered.size();
      std::string part = lowered.substr(at, end - at);
      while (!part.empty() && part.back() == '.') part.pop_back();
      out += part;
      if (end < lowered.size()) out += '/';
      at = end + 1;
    }
    return out;
  };
  const std::string p = asDiskReads(LowerAnsi(files::NativeSeparators(place)));
  if (p == asDiskReads(LowerAnsi(files::FileNamePart(programName_)))) return true;
  for (const char* own : kOwnBeside)
    if (p == own) return true;
  const std::string settings = "settings/";
  if (p.compare(0, settings.size(), settings) != 0) return false;
  const std::string name = p.substr(settings.size());
  for (const char* own : kOwnSettings)
    if (name == own) return true;
  // The kept answers' folder, and any lock file, are the program's whatever their name.
  return name.compare(0, 10, "trustkept/") == 0 || (name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0);
}

TCompileJob::Fate TCompileJob::FateOf(const TProgramFile& file, const std::string& folder) const {
  const auto there = files::ReadBelow(folder, file.Place);
  const auto here = files::ReadAll(file.Source);
  if (!there || (here && *there == *here)) return Fate::Place;
  // The notes say what the last compile placed; a folder compiled before them (or a file no
  // compile placed) has none, and then only what the program writes is told from a stale copy:
  // the designer's data the program merely reads is taken as it is now.
  const auto last = placedBefore_.find(LowerAnsi(files::NativeSeparators(file.Place)));
  const bool asPlaced = last != placedBefore_.end() && Hash(*there) == last->second;
  if (writtenSources_.count(LowerAnsi(file.Source))) return asPlaced ? Fate::Replace : Fate::KeepWritten;
  return last != placedBefore_.end() && !asPlaced ? Fate::KeepChanged : Fate::Replace;
}

bool TCompileJob::CopyCarried(const TProgramFile& file, const std::string& folder) {
  const std::string target = folder + file.Place;
  if (ProgramsOwnPlace(file.Place)) {
    AddLine(target + " ... " + ByLanguage("*** FEHLER ***", "*** ERROR ***", "*** ERREUR ***"));
    return false;
  }
  const std::string key = LowerAnsi(files::NativeSeparators(file.Place));
  const Fate fate = FateOf(file, folder);
  if (fate == Fate::KeepWritten || fate == Fate::KeepChanged) {
    // The reason on a line of its own: beside the path it would run out of the log's width.
    AddLine(target + " ... " + ByLanguage("BEHALTEN", "KEPT", "CONSERV\xC9"));
    AddLine(fate == Fate::KeepWritten
                ? ByLanguage("    vom Programm selbst geschrieben", "    written by the program itself",
                             "    \xE9" "crit par le programme lui-m\xEAme")
                : ByLanguage("    seit dem letzten Compilieren ge\xE4ndert, nur gelesen",
                             "    changed since the last compile, only read by the program",
                             "    modifi\xE9 depuis la derni\xE8re compilation, seulement lu"));
    // Still noted as the designer's bytes last placed: the next compile keeps it as well.
    if (const auto last = placedBefore_.find(key); last != placedBefore_.end()) placed_[key] = last->second;
    return false;
  }
  const auto here = files::ReadAll(file.Source);
  files::MakeDirs(files::FolderPart(target));
  const bool ok = CopyFileLogged(file.Source, target);
  if (ok && here) placed_[key] = Hash(*here);
  return ok;
}

void TCompileJob::NoteWrittenFiles() {
  writtenSources_.clear();
  const std::function<void(TPlatine&)> note = [&](TPlatine& board) {
    for (const auto& o : board.Objects()) {
      // Resolved as a carried row is, so that a reader of the same file finds it here.
      for (const std::string& row : o->WrittenFiles())
        if (const TProgramFile f = CompiledPlace(row); !f.Source.empty()) writtenSources_.insert(LowerAnsi(f.Source));
      if (auto* m = dynamic_cast<TMakro*>(o.get()))
        if (TPlatine* inner = m->InnerBoard()) note(*inner);
    }
  };
  note(project_.MainPlatine());
}

std::vector<TProgramFile> TCompileJob::CarriedFiles() const {
  std::vector<TProgramFile> out;
  std::set<std::string> seen;
  // Several components naming one file at one place (two boards of a family) carry it once.
  const auto take = [&](const TProgramFile& f) {
    if (!f.Place.empty() && seen.insert(f.Source + '\n' + f.Place).second) out.push_back(f);
  };
  const std::function<void(TPlatine&)> board = [&](TPlatine& b) {
    for (const auto& o : b.Objects())
      for (const std::string& row : o->CompileFiles()) take(PlaceInProgram(row));
    // Depth-first into the macros, as the board lists them.
    for (const auto& o : b.Objects())
      if (auto* m = dynamic_cast<TMakro*>(o.get()))
        if (TPlatine* inner = m->InnerBoard()) board(*inner);
  };
  const std::function<void(TDesign&)> design = [&](TDesign& d) {
    for (TFP_Element* e : d.Elements()) {
      if (auto* nested = dynamic_cast<TDesign*>(e); nested && e->ClassName() == "TDesign") {
        design(*nested);
        continue;
      }
      for (const std::string& row : e->CompileFiles()) take(PlaceInProgram(row));
    }
  };
  board(project_.MainPlatine());
  if (TDesign* d = panel_.MainDesign()) design(*d);
  // Carried beside the program by their names as every other carried file: a name the program
  // keeps beside itself ("comp.mod", the program's own) is not taken, and a recompile keeps what
  // the program changed.
  const TPanelOptions& o = panel_.Options;
  for (const std::string* row : {&o.HelpFile, &o.IconFile})
    if (const std::string f = FileOfRow(*row); !f.empty() && files::FileExists(f)) take({f, files::FileNamePart(f)});
  return out;
}

void TCompileJob::ReadPlaced(const std::string& folder) {
  // Noted outside the folder: a folder from anywhere may bring a "Settings/Placed.txt" that names
  // an archive's bytes as placed, so that they stay where the program only reads. One this
  // account has no notes of (compiled elsewhere, or by a version that kept them in the folder)
  // takes the designer's data and keeps what the program writes.
  placedBefore_ = found::PlacedBefore(folder);
  placed_.clear();
}

bool TCompileJob::WritePlaced(const std::string& folder) { return found::NotePlaced(folder, placed_); }

void TCompileJob::CopyStartFiles(const std::string& folder) {
  // A folder of that name already in the program's folder may lead elsewhere through a link: the
  // guard of the compile holds the copy below the program's folder.
  for (const auto& [source, name] : startCopies_) {
    const std::string target = folder + name;
    if (ProgramsOwnPlace(name)) {
      AddLine(target + " ... " + ByLanguage("*** FEHLER ***", "*** ERROR ***", "*** ERREUR ***"));
      continue;
    }
    files::MakeDirs(files::FolderPart(target));
    CopyFileLogged(source, target);
  }
}

bool TCompileJob::CompileProject(const std::string& targetProgram) {
  const std::string t = files::FolderPart(targetProgram);
  programName_ = targetProgram;
  files::GuardedFolder guard(t);
  AskTrust(t);
  // Nothing the user was not asked about, or said No to, is left where the program reads it.
  if (RefuseNotSetAside()) return false;
  // The steps that write without a line of their own say each file they could not write.
  SayRefused();
  ui::Ui().SetBusyCursor(true);
  const std::string source = SourceProgram.empty() ? files::ProgramDir() + files::ExecutableName() : SourceProgram;
  CopyFileLogged(source, targetProgram);
  CopyStartFiles(t);
  // The copy runs with its own folder as its settings home, so the user's settings travel.
  if (auto f = files::FindNoCase(files::UserDir(), "Sprache.ini")) CopyFileLogged(*f, t + "Sprache.ini");
  if (auto f = files::FindNoCase(files::SettingsDir(), "Colors.dat")) CopyFileLogged(*f, t + "Settings/Colors.dat");
  if (auto f = files::FindNoCase(files::SettingsDir(), "Speed.ini")) CopyFileLogged(*f, t + "Settings/Speed.ini");
  // This machine's device settings (serial ports, vendor folders ...) travel with the program.
  if (auto f = files::FindNoCase(files::SettingsDir(), "Devices.ini"); f && !DevicesProgramsOwn()) {
    CopyFileLogged(*f, t + "Settings/Devices.ini");
    // With the adapters this machine's COM numbers met, and only those: a first start after a
    // renumbering follows its maker's adapters; on another machine their mark leaves them aside.
    CarryKeptAdapters(t + "Settings/Devices.ini");
    SayRefused();
  }

  AddLine(t + "comp.mod ... ");
  AppendToLine(Outcome(project_.SaveCompMod(t + "comp.mod")));

  ReadPlaced(t);
  NoteWrittenFiles();
  vendorCopied_ = false;
  const std::string vendorFolder = VendorFolderPath();
  for (const TProgramFile& f : CarriedFiles()) {
    const bool library = !vendorFolder.empty() && files::FolderPart(f.Source) == vendorFolder;
    if (library && !SetAsideFoundLibrary(f, t)) continue;
    if (CopyCarried(f, t) && library) vendorCopied_ = true;
  }
  // No device settings name the folder as the vendor folder while a library found there stays.
  if (RefuseNotSetAside()) {
    ui::Ui().SetBusyCursor(false);
    return false;
  }
  // The makers' libraries of the project's devices travel beside the program, and its device
  // settings name that folder as its vendor folder (no port driver or maker's program goes).
  if (vendorCopied_) {
    bool ok = true;
    try {
      TIniFile devices(t + "Settings/Devices.ini");
      devices.WriteString("Vendor", "Folder", files::WithSlash(t));
    } catch (const EIniFileException&) {
      ok = false;
    }
    AddLine(t + "Settings/Devices.ini [Vendor] ... " + Outcome(ok));
  }
  NoteOwnDevices(t);
  WriteOwnAdvice(t);
  const TPanelOptions& o = panel_.Options;

  const std::string ini = t + "Settings/HARDWARE.INI";
  AddLine(ini + " ... ");
  AppendToLine(Outcome(WriteHardwareIni(project_.MainPlatine(), ini)));
  if (!WritePlaced(t))
    AddLine(ByLanguage("Notizen des Compilierens ... *** FEHLER ***: das n\xE4" "chste Compilieren wei\xDF nicht, was dieses ablegte",
                       "Notes of the compile ... *** ERROR ***: the next compile will not know what this one placed",
                       "Notes de la compilation ... *** ERREUR *** : la prochaine compilation ne saura pas ce que celle-ci a plac\xE9"));

  if (o.AutoSave) {
    TDesign* shown = panel_.ActiveDesign();
    panel_.SetRunMode(true);
    panel_.SaveDefaultSet(t + "comp.mod");
    panel_.SetRunMode(false);
    panel_.ShowDesign(shown);
    SayRefused();
  }
  AddLine(t + "Settings/Trust.ini ... ");
  AppendToLine(Outcome(CarryTrust(t)));
  // The answers it carries are this account's: a later compile keeps them, and what the program's
  // user answers there after them.
  found::NoteWritten(t, found::kTrustPlace, found::Writer::Compile);
  ui::Ui().SetBusyCursor(false);
  AddLine("");
  AddLine(ByLanguage("Fertig.", "Completed.", "Terminé."_a));
  return true;
}

// ---- the dialog ---------------------------------------------------------------------------------

TCompiler::TCompiler(TProject& project, TPanelDocument& panel, QWidget* parent)
    : QDialog(parent), Job(project, panel) {
  setWindowTitle("Compiler");
  setObjectName("Compiler");
  auto* v = new QVBoxLayout(this);
  Label5 = new QLabel(this);
  Label5->setWordWrap(true);
  Label1 = new QLabel(this);
  Label1->setWordWrap(true);
  CompilePath = new QLineEdit(this);
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setText("...");
  Label2 = new QLabel(this);
  FileEdit = new QLineEdit(this);
  // French sets a blank before the colon, as every French caption of the program does.
  Label4 = new QLabel(ToQ(ByLanguage("Status:", "Status:", "État :"_a)), this);
  StatusLines = new QListWidget(this);
  CompileBtn = new QPushButton(this);
  StartBtn = new QPushButton(this);
  CancelBtn = new QPushButton(this);
  Label5->setText(ToQ(ByLanguage("Der Compiler macht aus Ihrem Projekt ein eigenständiges Programm, das auch ohne Kelvanto "_a
                           "lauffähig ist..."_a,
                           "The compiler creates an executable file from your project, that can be run without having "
                           "Kelvanto installed.",
                           "Le compilateur crée un fichier exécutable à partir de votre projet, lequel pourra être "_a
                           "lancé sans avoir besoin de disposer de Kelvanto."_a)));
  Label1->setText(ToQ(ByLanguage("Das Projekt wird in diesen Ordner compiliert. Der Ordner wird ggf. angelegt.",
                           "The project is compiled to this directory. The directory will be created, if necessary.",
                           "Le projet est compilé dans ce répertoire. Le répertoire sera créé, si nécessaire."_a)));
  Label2->setText(ToQ(ByLanguage("Name der ausführbaren Datei: (ohne Endung)"_a, "Name of executable file. (without extension)",
                           "Nom du fichier exécutable. (sans extension)"_a)));
  CancelBtn->setText(ToQ(ByLanguage("&Schließen"_a, "&Close", "&Fermer")));
  CompileBtn->setText(ToQ(ByLanguage("&Compilieren", "C&ompile", "C&ompiler")));
  StartBtn->setText(ToQ(ByLanguage("Compilieren + &Starten", "Compile + &Run", "Compiler + &Exécuter"_a)));
  v->addWidget(Label5);
  v->addWidget(Label1);
  auto* row = new QHBoxLayout;
  row->addWidget(CompilePath, 1);
  row->addWidget(SpeedButton1);
  v->addLayout(row);
  v->addWidget(Label2);
  // Programs here carry no extension, so the name stands alone.
  v->addWidget(FileEdit);
  v->addWidget(Label4);
  v->addWidget(StatusLines, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CompileBtn);
  buttons->addWidget(StartBtn);
  buttons->addStretch();
  buttons->addWidget(CancelBtn);
  v->addLayout(buttons);
  resize(520, 420);

  const std::string file = project.ProjectFile();
  folderName_ = LowerAnsi("Compilation_" + TCompileJob::BaseName(file));
  const std::string last = LastCompileFolder(project);
  CompilePath->setText(PathQ(last.empty() ? TCompileJob::DefaultCompilePath(ProjectFolder, file) : last));
  FileEdit->setText(PathQ(TCompileJob::DefaultProgramName(file)));
  Job.OnStatusChanged = [this] { ShowStatus(); };
  connect(CompileBtn, &QPushButton::clicked, this, [this] { RunCompile(false); });
  connect(StartBtn, &QPushButton::clicked, this, [this] { RunCompile(true); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] {
    const QString d = QFileDialog::getExistingDirectory(this, QString(), CompilePath->text());
    if (!d.isEmpty()) TakeBrowsedFolder(FromPathQ(d));
  });
}

void TCompiler::TakeBrowsedFolder(const std::string& folder) {
  CompilePath->setText(PathQ(files::WithSlash(folder) + folderName_ + "/"));
}

void TCompiler::ShowStatus() {
  StatusLines->clear();
  for (const std::string& l : Job.StatusLines) StatusLines->addItem(ShownQ(files::Readable(l)));
  StatusLines->scrollToBottom();
  // The dialog shows each step while the copies go on.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {

// The account's settings keep each project's last compile folder under a digest of the project's
// name: a path as a key could hold the characters that end one.
constexpr const char* kCompileFolders = "CompileFolders";

std::string CompileFolderKey(const TProject& project) {
  const std::string& file = project.ProjectFile();
  return file.empty() ? std::string() : sha256::Hex(file);
}

}  // namespace

std::string TCompiler::LastCompileFolder(const TProject& project) {
  const std::string key = CompileFolderKey(project);
  if (key.empty()) return {};
  try {
    return TIniFile(project.SettingsIniPath).ReadString(kCompileFolders, key, "");
  } catch (const EIniFileException&) {
    return {};
  }
}

void TCompiler::RunCompile(bool start) {
  const std::string program = Job.Compile(FromPathQ(CompilePath->text()), FromPathQ(FileEdit->text()));
  // Not in a compiled program's own settings (it compiles nothing), and not for an unsaved project,
  // which every other unsaved project would find.
  if (const std::string key = CompileFolderKey(Job.Project()); !program.empty() && !key.empty() && !CompiledMode) {
    try {
      TIniFile(Job.Project().SettingsIniPath).WriteString(kCompileFolders, key, files::FolderPart(program));
    } catch (const EIniFileException&) {
      // The compile stands; only the folder is proposed anew next time.
    }
  }
  if (start && !program.empty())
    sys::StartDetached(program, {}, files::FolderPart(program));
}
