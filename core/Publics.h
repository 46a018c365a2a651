#pragma once
// Helpers that nearly every part of the designer uses: the program and project folders, data
// file lookup, help topics, numbers as texts, safe file names, texts for time axes and web
// colours. None of them shows a message.
#include <cerrno>
#include <cstdint>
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
std::string FindDataFile(const std::string& name);
// Where a compiled program keeps the copy of a file a component names, relative to its folder:
// the one rule the compile copies by, its question names and the program finds by. A file found
// in a data folder (the user's or the program's own "Data") goes into the program's data folder
// ("Data/<name>"), where its writers write and its recorders record, so that a reader of a file
// they write reads what they write there, as it did here; any other file goes beside the program
// ("<name>"), where its readers look first, as they look into the project's folder here.
std::string CompiledPlace(const std::string& source);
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
