#pragma once
// Helpers that nearly every part of the designer uses: the program and project folders, data
// file lookup, help topics, numbers as texts, safe file names, texts for time axes and web
// colours. None of them shows a message.
#include <cerrno>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "core/formats.h"

// A date and time as the class library keeps it: days since 30 December 1899, the time of day as
// the fraction.
using TDateTime = double;

// The folder of the running executable, ending in a separator; set by InitProgramFolder at
// start-up before anything else uses it. Read-only for the program.
extern std::string ProgramFolder;
// The folder of the current project; it may or may not end in a separator.
extern std::string ProjectFolder;
// While the compile judges what the program it makes will do (its question): the files it is
// about to put into that program's folder, as full names. FindDataFile finds them there as the
// compiled program will once they are there. Empty at every other time.
extern std::set<std::string> FilesToCome;
// ProgramFolder := the executable's folder.
void InitProgramFolder();

// TextToNumber (any "TRUE" gives 5).
Value StrToValue(const std::string& text);
// 8 significant digits with the locale's decimal separator ("3,5" under a German locale).
std::string ValueToStr(Value v);

// The folder the program writes its data files into at run time: files::DataDir, the per-user
// one, never the program's folder. Ends in "/".
std::string DataFolder();
// Where a data file that a project names is found: the project folder wins over the data
// folder, which wins over the program's own "Data" folder (files shipped with the program), which
// wins over the name as given; a name found nowhere is placed in the data folder. Only the file
// name part of the name counts for the folders. Names may use "\" or "/"; the folder and file
// names are matched without regard to case.
// A "./rest" row (BelowProjectRow) names the file at rest below the project's folder: there when
// it is there; an old ".\name" found nowhere else is looked for by its name in the data folders;
// one still to be written is made there while its folder is there, else in the data folder.
std::string FindDataFile(const std::string& name);
// The rest of a stored "./rest" or ".\rest" row, with "/" between its parts; none for any other
// row and for a rest that is no plain name below a folder (an empty part, "." or ".."): such a
// row is looked up by its name part as every other one.
std::optional<std::string> BelowProjectRow(const std::string& row);
// The file a row names that is taken as given, not looked up as a data file (a panel's help file,
// its icon): a "./rest" row the file at rest below the project's folder, none where
// BelowProjectRow finds no name there; any other row the name itself.
std::string FileOfRow(const std::string& row);
// A file the user chose for a row a project file keeps - through any dialog that stores a chosen
// file (a component's options, the memory editor, the projector's slides, a user library): the name as the project stores it - as
// chosen, or "./rest" where it lies below the project's folder and that is the current one - or
// nullopt after saying why it cannot be kept (to the run's notes during a run, else a message
// under caption). The caller keeps its old value then.
std::optional<std::string> StorableChoice(const std::string& chosen, const std::string& caption);
// A file a compile takes along for a stored row: where the designer finds it (Source,
// FindDataFile of the row) and where in the compiled program's folder the copy goes (Place,
// relative, "/" between its parts) - the place the compiled program's FindDataFile of the same
// row, its folder its project's, finds first. The one rule the compile copies by, its question
// names and the program finds by: a "./sub/name" row whose file lies below the project's folder
// there at "sub/name"; a file found in a data
// folder (the user's or the program's own "Data") in the program's data folder ("Data/<name>");
// any other beside the program ("<name>"). Both empty for a row that names no file.
struct TProgramFile {
  std::string Source, Place;
};
TProgramFile CompiledPlace(const std::string& row);
// A name in the program's own "Data" folder (the default of a component's file) stands for the
// same name in the data folder, where it is written; other names stay.
std::string DataPath(const std::string& path);
// A data file that could not be written: the first failure of a run is shown in a message box
// (during a run: the run's notes), and standard error tells each file and cause once a run, so
// none goes unnoticed and neither a box nor a line comes for every value.
// The cause goes with it (a missing folder, no permission, a full disk); error is the errno of
// the failed call, taken where the call failed.
void ReportWriteFailure(const std::string& path, int error = errno);
// The cause in the current language, empty when none can be told.
std::string WriteFailureReason(const std::string& path, int error);
// "Cannot write file "path": the disk is full." in the current language, the cause as above
// (error: the errno of the failed call, taken where it failed).
std::string CannotWriteFileMessage(const std::string& path, int error = errno);
// A new run shows its first failure again.
void ResetWriteFailureReports();
// The characters " * / : < > ? \ | become "_".
std::string SafeFileName(const std::string& text);
// A text from a record (an export prefix, a hint) made fit to be part of one file name in a
// given folder: SafeFileName, and no "..", so that it can name no other folder.
std::string SafeNamePart(const std::string& text);
// The folder that the web server add-on shares with us (ends in a separator).
std::string WebServerFolder();
// Opens a topic of the program's help file; nothing when no help viewer is registered.
void ShowHelpTopic(int context);

// The time of day of baseDate + seconds in the locale's long time format, then "," and the
// milliseconds when there are any (with cutZeros without trailing zeros). Empty for negative
// seconds.
std::string TimeToText(bool cutZeros, TDateTime baseDate, double seconds);
// The date of baseDate + seconds in the locale's short date format; empty for negative seconds.
std::string DateToText(TDateTime baseDate, double seconds);
// A compact duration: "59", "1:05", "1h 02:05.250", "1d 1h 01:01", "-1:05.500".
std::string DurationToText(double seconds);

// "#RRGGBB" of a colour (red in the low byte); a system colour (negative) shows as #ECE9D8.
std::string ColorToHtml(std::int32_t color);
