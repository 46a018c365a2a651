#pragma once
// What the front panel window keeps in files: its options, tabs, window placement and print
// and web settings (the window section, the last block of a project or macro file), the window
// keys of the run-time settings files, and the settings files themselves (".EST" files and the
// project's "<PROJECT>_Default.set"). The window applies these values to itself; this part
// holds, writes, reads and checks them.
#include <string>
#include <vector>

#include "core/Stream.h"
#include "platform/UiServices.h"

class TCustomIniFile;
class TDesign;

// Window state: 0 normal, 1 minimised, 2 maximised.
enum TPanelWindowStateKind { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

struct TPanelBounds {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const TPanelBounds&, const TPanelBounds&) = default;
};

struct TPanelPoint {
  int X = 0, Y = 0;
  friend bool operator==(const TPanelPoint&, const TPanelPoint&) = default;
};

// The panel's options and the rest of the window section. PanelColor itself is the
// process-wide value of the element base.
struct TPanelOptions {
  TPanelOptions();

  TPanelBounds Bounds{0, 0, 600, 400};  // the window's present placement
  int WindowState = wsNormal;
  TPanelBounds EditBounds{0, 0, 600, 400};  // restored when run mode ends
  std::string PanelTitle;
  std::vector<std::string> TabCaptions;
  int TabIndex = 0;
  bool ShowDlgBtn = true, ShowOpenBtn = true, ShowSaveBtn = true, ShowHelpBtn = false;
  bool ShowPrintBtn = true, ShowCopyBtn = true, ShowHWBtn = false, ShowHintBtn = false;
  bool ShowInternalBtn = false;
  bool ToolTitel = false, Skalierbar = false, AutoSave = false, FullScreen = false;
  bool ShowHints = true;  // the window's hints
  std::string HelpFile;
  std::string IconFile;
  int ToolbarMode = 0;  // 0 open, 1 auto, 2 closed
  // Print settings, kept for the printing part.
  TPanelPoint PrintOffset, PreviewOffset;
  int PrintZoomPosition = 100;
  Value PrintZoom = 1;
  std::string PrintHeadline;
  bool PrintBlackWhite = false, PrintCentre = true, PrintBackground = false;
  int PrinterIndex = -1;
  int PrintOrientation = 0;
  std::vector<std::string> PrintComments;
  // Web link settings.
  std::string WebServerPath;
  int WebPublishMode = 0;
  int WebRefreshSeconds = 5;

  // The language's default title: "Frontplatte", "Front panel", "Panneau de contrôle".
  static std::string DefaultTitle();
  // Whether a title is the default one of any of the three languages: the user has not named
  // the panel, and its title follows the language chosen.
  static bool IsDefaultTitle(const std::string& title);
  // The title the panel shows: its own, or the current language's default for a default one.
  // PanelTitle itself keeps what the file holds, so that a language switch changes nothing the
  // project writes.
  std::string ShownTitle() const;
  static std::string DefaultWebServerPath();

  // The window section, always in the current layout (version 44).
  void writeToStream(TWriter& w) const;
  // Reads the window section of a file of the given version; fields an older version lacks
  // get the values that version implies. PanelColor is set too.
  void readFromStream(TReader& r, int version);

  // The window keys of section "Kelvanto", in the order of the file.
  void WriteWindowSettings(TCustomIniFile& ini) const;
  // keepPlacement: the set list's load, which leaves the window where it is.
  void ReadWindowSettings(TCustomIniFile& ini, bool keepPlacement);
};

// While set, loading settings leaves the window's placement alone (the set list sets it).
extern bool KeepWindowPlacement;

// "<folder of P><PROJECT>_Default.set"; an unsaved project (empty P) uses "UNSAVED.PRJ" in
// the per-user folder, since the program folder is not writable.
std::string DefaultSetFileName(const std::string& projectPath);

// The questions and notes of loading a settings file; the window shows them as message boxes,
// tests answer them.
class TSettingsPrompts {
 public:
  virtual ~TSettingsPrompts() = default;
  virtual void Warning(const std::string& caption, const std::string& text) = 0;
  virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
  virtual void Information(const std::string& caption, const std::string& text) = 0;
};

enum class TEstLoadResult { NoSettings, Declined, Loaded, LoadedNotMatching };

// The file dialog of the panel's load and save buttons for a settings file ("*.EST"): it starts
// in the folder of `projectPath`, the project the panel belongs to ("" = unsaved: the folder
// the user saves projects in), not wherever the last file dialog of the program was left.
ui::FileDialogSetup EstFileDialogSetup(const std::string& projectPath);

// The panel's run-time settings files. `projectPath` is the current project ("" = unsaved).
// Saving writes through a temporary file; a failure throws EIniFileException.
void SaveEstFile(const std::string& path, const std::string& projectPath, TDesign& mainDesign,
                 const TPanelOptions& options);
// Whether the file's sections all belong to the design's elements and every element finds
// its keys there.
bool EstFileMatches(TCustomIniFile& ini, TDesign& mainDesign);
TEstLoadResult LoadEstFile(const std::string& path, TDesign& mainDesign, TPanelOptions& options,
                           TSettingsPrompts& prompts);
void SaveDefaultSet(const std::string& projectPath, TDesign& mainDesign, const TPanelOptions& options);
void SaveDefaultSetWindow(const std::string& projectPath, const TPanelOptions& options);
void LoadDefaultSet(const std::string& projectPath, TDesign& mainDesign, TPanelOptions& options);
