#pragma once
// The project as the main window keeps it: the main board and the macro boards open as tabs,
// the copy buffer, the project's name and folders, and the project and macro files with their
// commands (new, open, save, save as, history, backup, save as macro, macro import, "comp.mod").
// It also makes every board and answers the board events that keep the front panel in step
// with the circuit; the front panel's side of both is TProjectPanel, which the panel layer
// implements. Questions and file dialogs go through the platform's UI services.
//
// File layout: [59 typed Integers, "comp.mod" only] 02 | 00 00 | 2C 00 (format version 44),
// the circuit section, the panel design section, the panel window section.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Stream.h"

class TPlatine;
class TIOBauteil;
class TMakro;
class TMakroDesign;

// The front panel's share of projects and boards.
class TProjectPanel {
 public:
  virtual ~TProjectPanel() = default;

  // ---- files ----------------------------------------------------------------------------
  // Before a file is written: the panel shows the main design (project files) and the
  // z-indices of the design that is written are renumbered.
  virtual void BeforeWrite(TPlatine& board, bool macroFile) {}
  // The design section of the board's design (the main design, or a macro board's design).
  virtual void WriteDesignSection(TWriter& w, TPlatine& board) = 0;
  virtual void WriteWindowSection(TWriter& w) = 0;
  // The window section as the save question compares it: without what the window manager or
  // the viewer changes (placement, state, the tab shown).
  virtual void WriteWindowContent(TWriter& w) { WriteWindowSection(w); }
  // After writing: the panel shows the design of the board shown again.
  virtual void AfterWrite() {}
  // Into the main design (its z-order restored), then the window section. A failing section
  // throws and leaves what it read of itself removed again.
  virtual void ReadDesignSection(TReader& r, int version) = 0;
  virtual void ReadWindowSection(TReader& r, int version) = 0;
  // After a project was read: the panel shown and its transparent elements refreshed.
  virtual void AfterRead() {}
  // A new project: every element of the main design removed (the components are gone
  // already), one panel, the new-project options, the default panel colour and title.
  virtual void Clear() = 0;

  // ---- board events -------------------------------------------------------------------------
  // A component was read (file, copy buffer, library drop): its element is made when it names
  // an element class, and the has-element Boolean (and the element's data) is read.
  virtual void ComponentCreated(TPlatine& board, TIOBauteil& c, int version, TReader& r) = 0;
  // Before a component is deleted: its element, or a macro's design, goes.
  virtual void ComponentRemoved(TPlatine& board, TIOBauteil& c) = 0;
  virtual void WriteElement(TPlatine& board, TIOBauteil& c, TWriter& w) = 0;
  // The component got a new number: its element takes the new name.
  virtual void NumberChanged(TIOBauteil& c) {}
  // The macro got a new name: its design is named after it.
  virtual void MakroRenamed(TMakro& m) {}
  // The nested design of a macro placed on the board, on the board's design.
  virtual std::unique_ptr<TMakroDesign> NewMakroDesign(TMakro& m, TPlatine& board) = 0;

  // ---- state the commands read --------------------------------------------------------------
  virtual int PanelCount() const { return 1; }
  // The panel shows a macro's design instead of the main design.
  virtual bool ShowsMakroDesign() const { return false; }
  // The panel shows the design of that board (tab change).
  virtual void ShowDesignOf(TPlatine& board) {}
  virtual void RefreshTransparent() {}
  // "Keep last settings": the panel's run-time values go to the project's run-time value file.
  virtual bool AutoSave() const { return false; }
  virtual void SaveDefaultSet(const std::string& projectFile) {}
  virtual void LoadDefaultSet(const std::string& projectFile) {}
  // Every element back to its preset.
  virtual void ResetElements() {}
  // The file rows of the panel's own elements and options (a picture, a template, its help
  // file), as its record keeps them.
  virtual std::vector<std::string> FileRows() const { return {}; }
};

class TProject {
 public:
  // The panel may be nullptr (a project without front panel: components that own an element
  // then cannot be read). The panel must outlive the project.
  explicit TProject(TProjectPanel* panel = nullptr);
  ~TProject();
  TProject(const TProject&) = delete;
  TProject& operator=(const TProject&) = delete;

  // ---- boards ---------------------------------------------------------------------------
  TPlatine& MainPlatine() { return *main_; }
  TPlatine* AktPlatine() const { return akt_; }
  // Boards open as tabs; entry 0 is the main board.
  const std::vector<TPlatine*>& PlatineList() const { return boards_; }
  std::string TabCaption(int i) const;
  int TabIndex() const;
  // A board wired to the project's events and sharing its copy buffer.
  std::unique_ptr<TPlatine> CreatePlatine();
  void MakroOpen(TMakro& m);
  void SwitchBoard(int i);
  void NextBoard();
  // Closes the shown macro tab (nothing on tab 0); the board stays with its macro.
  void CloseBoardTab();
  // A macro's design is visible exactly when it is not empty, up to the main board.
  void UpdateMakroDesigns(TPlatine& board);
  std::shared_ptr<ByteBuffer> CopyStream = std::make_shared<ByteBuffer>();

  // ---- name and folders -------------------------------------------------------------------
  const std::string& ProjectFile() const { return projectFile_; }
  // The project's file; its folder becomes the process's current directory (EnterFolderOf).
  void SetProjectName(const std::string& path);
  // The folder the program was started in: the current one while the project has no file.
  const std::string& StartFolder() const { return startFolder_; }
  // "Kelvanto 4.0", with " - [" + the path + "]" for a named project.
  std::string Caption() const;
  std::string MakroFolder;
  bool CompiledMode = false;
  // The stream being written or read is "comp.mod" (59 leading integers).
  bool CompModMode = false;
  // The version byte of the file being read (44 after writing).
  int FileVersion = 44;

  // ---- framing -------------------------------------------------------------------------
  void WriteHeader(TWriter& w);
  // The header must be 02 00 00 v 00 with v from 1 to 44; "comp.mod" first needs its 59
  // integers. Sets FileVersion; false for anything else.
  bool ReadHeader(TReader& r);
  // The whole project (project file) or the shown board with its design (macro file).
  ByteBuffer WriteProjectStream(bool macroFile);

  // ---- while a run is on -------------------------------------------------------------------
  // Every road that replaces the project, reads into it from a file or saves it asks this first
  // (New, Open, Examples, a recent entry, OpenProject - the road of the command line and of any
  // file handed over from outside -, Save, Save as, macro import and save as macro): while a
  // run is on the project is refused to it before anything is asked or shown, the run's notes
  // say so, and true is answered. The step loop runs on this project's boards.
  bool RefusedDuringRun() const;

  // ---- commands -------------------------------------------------------------------------
  // Writes a project file, or a macro file when the extension is ".mak" in any case; through a
  // temporary file. False (after a message) when it could not be written.
  bool SaveProject(const std::string& path);
  // Asks to save, then reads the file; a file that fails leaves the open project as it was.
  bool OpenProject(const std::string& path);
  // Asks only when the project was changed since it was opened, saved or made new.
  bool AskSave();
  // The project as it would be written differs from what was last opened, saved or made new;
  // only where the windows stand does not count. What a run set in the run-time dialogs stays
  // in the project and counts; values the run keeps in the values file are not in it.
  bool Modified();
  void NewProject();
  // The menu commands.
  void New();
  bool Open();
  bool Examples();
  bool Save();
  bool SaveAs();
  bool SaveAsMacro();
  bool ImportMacro();
  void OpenHistory(int index);  // 1..4
  // Reads a macro file onto the board as a new macro; with placeAtMouse it goes through a
  // private copy stream and follows the mouse. nullptr after a message when it failed.
  TMakro* ImportMakro(const std::string& path, bool placeAtMouse, TPlatine& board);
  // Run start: the whole project into the backup file; the project name stays. Shows nothing:
  // answers why it could not be written ("" when it was), which the run says among its notes.
  std::string SaveBackup();
  static std::string BackupFile();
  static bool IsBackupFile(const std::string& path);
  // "comp.mod" of a compiled program.
  bool SaveCompMod(const std::string& path);
  bool LoadCompMod(const std::string& path);

  // ---- history ------------------------------------------------------------------------
  const std::array<std::string, 4>& History() const { return history_; }
  void AddHistory(const std::string& path);
  void ReadHistory();
  // "&1 " + the path; empty for an entry that is not shown.
  std::string HistoryCaption(int index) const;
  // "Settings\EXPKEL.INI".
  std::string SettingsIniPath;

  // ---- what the main window does around these -----------------------------------------------
  std::function<void()> OnCaptionChanged;
  // The project was replaced by an empty one (New, and the start of every open): what was said
  // about the previous project (the run's notes) is no longer about this one.
  std::function<void()> OnProjectReplaced;
  std::function<void()> OnHistoryChanged;
  // The tabs or the shown board changed.
  std::function<void()> OnBoardsChanged;
  // A macro file was saved: the library strip shows the macro library of MakroFolder.
  std::function<void()> OnMakroFolderChanged;
  // The pasted selection of the board follows the mouse (paste mode of the board view).
  std::function<void(TPlatine&)> OnPlaceAtMouse;
  // After a project was read: the view zooms to the board's objects.
  std::function<void(TPlatine&)> OnZoomToObjects;
  // Any board's selection or the copy buffer changed: the tool buttons follow.
  std::function<void(TPlatine&)> OnAktTools;
  // A board shows a component hint; an empty text hides it.
  std::function<void(const std::string&)> OnShowHint;

 private:
  // The one place the process's current directory moves: to the folder of the project's file,
  // or, for a project without a file, back to the folder the program was started in.
  void EnterFolderOf(const std::string& projectFile);
  void WireBoard(TPlatine& b);
  void ComponentCreated(TPlatine& board, TIOBauteil& c, int version, TReader& r);
  void ComponentRemoved(TPlatine& board, TIOBauteil& c);
  void MakroRenamed(TMakro& m);
  void BindMakro(TMakro& m);
  void RemoveBoardTabs(TPlatine* inner);
  void ReadSections(TReader& r);
  TMakro* ReadMakro(TReader& r, const std::string& path, int version, TPlatine& board);
  bool CheckFile(const std::string& path, const std::string& caption, ByteBuffer& data);
  void WriteHistory();
  void MacroRefusal(const std::string& text);
  void ShowError(const std::string& text);
  // Save As into another folder: false, after saying which, when a component names a file from
  // the project's folder ("./name"), which from the new folder would name another file.
  bool NamesFromTheFolderStay(const std::string& path);
  ByteBuffer WriteStream(bool macroFile, bool content);
  ByteBuffer ContentState();
  void MarkUnchanged();

  TProjectPanel* panel_;
  std::unique_ptr<TPlatine> main_;
  TPlatine* akt_ = nullptr;
  std::vector<TPlatine*> boards_;
  std::string projectFile_;
  // The current directory when the project was made: a fresh start's, which a project without a
  // file goes back to.
  std::string startFolder_;
  std::array<std::string, 4> history_;
  // SHA-256 of the project as last opened, saved or made new, for the save question; empty
  // when it could not be written, which counts as changed.
  std::string unchanged_;
};
