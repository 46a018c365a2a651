#pragma once
// The compiler: turns the project into a folder that runs without the designer - a copy of
// this program under the chosen name (which starts it in compiled mode), the project as
// "comp.mod", the settings and data files the project names, and "Settings/HARDWARE.INI".
// TCompileJob does the work and keeps the status lines; TCompiler is its dialog.
#include <QDialog>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Bauteil.h"
#include "core/FoundSettings.h"
#include "core/Publics.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TDesign;
class TPanelDocument;
class TPlatine;
class TProject;

class TCompileJob {
 public:
  TCompileJob(TProject& project, TPanelDocument& panel) : project_(project), panel_(panel) {}

  // The suggested target folder and program name for the project as it stands: the project
  // folder (else the fallback folder) + "compilation_<base name>/", and the base name in lower
  // case ("compilation" for an unsaved project).
  static std::string BaseName(const std::string& projectFile);
  static std::string DefaultCompilePath(const std::string& projectFolder, const std::string& projectFile);
  static std::string DefaultProgramName(const std::string& projectFile);

  // Creates the folder (with its parents) or, when it exists, asks whether to overwrite.
  bool PrepareCompileFolder(const std::string& folder);
  // Clears the status lines and compiles into the folder; the program's path on success, ""
  // when the folder was not created.
  std::string Compile(const std::string& compilePath, const std::string& programName);
  // The steps after the folder exists (target: the program file inside it). False when the
  // compile stopped: a found file the program would act on could not be set aside.
  bool CompileProject(const std::string& targetProgram);
  // Copies and logs the copy; a file the trust question listed is copied only when allowed.
  bool CopyFileLogged(const std::string& source, const std::string& target);
  // The trust question for the program and the files it takes along (CompileTrust.cpp); the
  // folder's "Settings/Trust.ini" carries nothing until CarryTrust. True on Yes (or allowed
  // before).
  bool AskTrust(const std::string& folder);
  // Once every file of the program is in the folder: the answer into its "Settings/Trust.ini",
  // each allowed act as the compiled program will see it from its own folder.
  bool CarryTrust(const std::string& folder);
  // The file a component's or panel element's row names and where in the program's folder its
  // copy goes (CompiledPlace; a maker's library beside the program).
  static TProgramFile PlaceInProgram(const std::string& row);
  // Copies a carried file to its place, unless that place is the program's own (its program,
  // "comp.mod", its settings) or its fate there is to be kept (and said).
  bool CopyCarried(const TProgramFile& file, const std::string& folder);
  // What a compile into the folder does with a carried file: place it where nothing or the same
  // bytes lie; replace what differs unless the compiled program writes that file itself and it
  // is not as the last compile left it (its recording), or it changed since the last compile
  // noted placing it although the program only reads it (a hand edit). ReadPlaced and
  // NoteWrittenFiles first.
  enum class Fate { Place, Replace, KeepWritten, KeepChanged };
  Fate FateOf(const TProgramFile& file, const std::string& folder) const;
  // Every file the project carries, where it goes, each once: the components' depth-first into
  // the macros, the panel's, its help file and icon.
  std::vector<TProgramFile> CarriedFiles() const;
  // The designer's files the project's components write during a run under fixed names.
  void NoteWrittenFiles();
  bool ProgramsOwnPlace(const std::string& place) const;
  // What an earlier compile placed in the folder (noted for this account outside it), and what
  // this one placed, noted so at its end.
  void ReadPlaced(const std::string& folder);
  bool WritePlaced(const std::string& folder);
  // The files program starts name relative to the project (a script beside it), found in the
  // project's tree: each goes to the same name in the program's folder, where the program runs.
  void CopyStartFiles(const std::string& folder);

  TProject& Project() const { return project_; }
  // The files the compiled program reads and acts on that the folder held before this compile
  // (CompileFound.cpp): the acts the trust question names for those neither this compile nor this
  // account's program wrote, and once answered each kept or set aside, as the log says.
  std::vector<TOutsideAction> FindFound(const std::string& folder);
  void SettleFound(const std::string& folder, bool allowed);
  // The installation's udev rules beside the program, where its device notes name them.
  void WriteOwnAdvice(const std::string& folder);
  // The device settings left in the folder, noted as this account's own outside it.
  void NoteOwnDevices(const std::string& folder);
  // A found file at a maker's library's place that is not the user's library, set aside before
  // his copy goes there.
  // False when it could not be set aside.
  bool SetAsideFoundLibrary(const TProgramFile& file, const std::string& folder);
  // After a found file could not be set aside: the log and a box say which and that nothing is
  // compiled; true then.
  bool RefuseNotSetAside();
  // The device settings found are the set-up made in the compiled program on this machine: the
  // user's own are not carried over them.
  bool DevicesProgramsOwn() const { return devicesProgramsOwn_; }

  std::vector<std::string> StatusLines;
  // Called after every change of the status lines, so that the dialog can show progress.
  std::function<void()> OnStatusChanged;
  // Sets the main window's status label ("Compiling..." while compiling, "---" after).
  std::function<void(const std::string&)> OnMainStatus;
  // The running program that is copied; the program itself unless a test says otherwise.
  std::string SourceProgram;
  // How a found file is renamed aside in its folder without replacing anything there: the
  // exclusive rename (renameat2 with RENAME_NOREPLACE) unless a test stands in for a file system
  // that refuses it; 0 or -1 with errno.
  int (*RenameNoReplace)(int dir, const char* from, const char* to) = nullptr;

 private:
  void AddLine(const std::string& line);
  // A step's end in the log: "OK" when it wrote its file, or why not - a link on the way out of
  // the program's folder (the compile's guard refused it) or an error. The paths the guard
  // refused on the way get their own lines once the step's line is complete (AppendToLine).
  std::string Outcome(bool ok);
  static std::string Failure();
  static std::string NotWritten();
  // A line for each file a step without a line of its own could not write for a link.
  void SayRefused();
  void AppendToLine(const std::string& text);
  // Refused paths a step's outcome took, said after its line.
  std::vector<std::string> refusedOnTheWay_;
  // The folder box's words for what is replaced and kept there.
  std::string FolderFates(const std::string& folder);
  // Whether a maker's library came from the vendor folder.
  // Place in lower case -> hash of the bytes placed there: by the last compile, by this one.
  std::map<std::string, std::string> placedBefore_, placed_;
  // The designer's files, as the carried rows resolve them, that the project's components write.
  std::set<std::string> writtenSources_;
  bool vendorCopied_ = false;
  // The files the trust question listed, and those of them the user allowed.
  std::set<std::string> askedCopies_, allowedCopies_;
  // Of those, the files starts name relative to the project: each with its name there.
  std::map<std::string, std::string> startCopies_;
  // Every file the question listed -> where in the program's folder its copy goes.
  std::map<std::string, std::string> placesThere_;
  // The program's file in the folder being compiled (a start's name never stands for it).
  std::string programName_;
  bool trustAsked_ = false;
  // What FindFound met: each file's place, what it would make the program do, and whether this
  // compile writes a file of its own there.
  struct TFound {
    std::string Place;
    std::vector<found::TFoundKey> Keys;
    bool Replaced = false;
    // A file of the program's answers and choices, set aside unasked.
    bool Answers = false;
  };
  std::vector<TFound> found_;
  // The found files that could not be set aside: nothing more is compiled.
  std::vector<std::string> notSetAside_;
  bool devicesProgramsOwn_ = false;
  // The acts the question listed (the starts as the maker's project lists them, the rest as the
  // compiled program will), and those the maker allowed.
  std::vector<TOutsideAction> askedActs_, allowedActs_;
  TProject& project_;
  TPanelDocument& panel_;
};

class TCompiler : public QDialog {
  Q_OBJECT
 public:
  TCompiler(TProject& project, TPanelDocument& panel, QWidget* parent = nullptr);

  TCompileJob Job;
  QLabel* Label5;
  QLabel* Label1;
  QLineEdit* CompilePath;
  QToolButton* SpeedButton1;
  QLabel* Label2;
  QLineEdit* FileEdit;
  QLabel* Label4;
  QListWidget* StatusLines;
  QPushButton* CompileBtn;
  QPushButton* StartBtn;
  QPushButton* CancelBtn;

  // Compiles (and with start, runs the result detached, without a shell). A compile that made
  // its program is remembered for the project: the dialog proposes that folder next time.
  void RunCompile(bool start);
  // The folder the project was last compiled into from this account, "" for none (an unsaved
  // project has none).
  static std::string LastCompileFolder(const TProject& project);
  // The folder browser's choice: the folder + "compilation_<base name>/".
  void TakeBrowsedFolder(const std::string& folder);

 private:
  void ShowStatus();
  std::string folderName_;
};
