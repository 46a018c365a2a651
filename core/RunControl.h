#pragma once
// Run control: starting and stopping a run, the fast mode (a step loop that serves the message
// queue every 17 steps), the slow mode (one step per 1 ms timer event between two bursts of
// message passes), the 50 ms tick with the step rate, and the run-time value file.
//
// The controller knows no toolkit: the GUI gives it two timers and the message queue
// (TRunPlatform, RunSeams.h) and fills in TRunHost with what the main window and the front
// panel do around a run; tests drive it with fake timers and a fake clock.
#include <string>

#include <vector>

#include "core/Bauteil.h"
#include "platform/Graphics.h"

class Canvas;
class TBauteilPin;
class TPlatine;

// Process-wide run state that other parts read.
extern bool Running;   // a run is going on
extern bool FastMode;  // the speed box shows "Fast"
extern int StepRate;   // steps of the main board in the last second; 0 in a run's first second
// Stop or Esc came while a start prepared the run: the waits of the preparation end at once,
// and the start is given up as soon as the preparation returns.
extern bool StartCancelled;

// Where the run is, from the first step of its preparation to the last step of its stop. The
// controller moves it, and moves it before any window hears of the change: a window that asks
// while it shows the run (its commands, the recent list) already finds the run on. Running
// follows it (true in Stepping alone).
enum class TRunPhase { Stopped, Preparing, Stepping, Stopping };
TRunPhase RunPhase();
// A run is on: prepared, stepping or stopping. Nothing may replace, edit or save the project
// meanwhile, whichever road asks (commands, the recent list, the command line, another copy).
// Also true where a test sets Running itself.
bool RunIsOn();

// The heading and the name under which the run's notes tell that the start's backup could not
// be written.
std::string BackupNoteHeading();
std::string BackupNoteDevice();

// The run mode chosen in the speed box, kept in "Settings\SPEED.INI" [Speed] Fast (default
// fast).
bool ReadFastModeSetting();
void WriteFastModeSetting(bool fast);

// A timer that delivers its events in the GUI thread; the owner routes each event to the
// controller's handler.
class TRunTimer {
 public:
  virtual ~TRunTimer() = default;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
};

// What the main window and the front panel window do around a run. Every hook does nothing
// unless overridden, so a headless run needs none of them.
class TRunHost {
 public:
  virtual ~TRunHost() = default;
  // The global CompiledMode flag unless overridden.
  virtual bool CompiledMode() const;
  // What the program's windows will do outside the program during the run (the panel's help
  // file published to the web server), for the trust question; their Owner is null.
  virtual std::vector<TOutsideAction> OutsideActions() const { return {}; }
  // The project file ("" for an unnamed project).
  virtual std::string ProjectFile() const { return {}; }
  // Where an unnamed project keeps its run-time values (the program folder's stand-in).
  virtual std::string UnsavedFolder() const;
  // Start 1: the panel window remembers its edit-mode bounds.
  virtual void StoreEditBounds() {}
  // Start 2: the whole project goes to "Backup.prj"; the project name stays. Shows nothing:
  // answers why the backup could not be written ("" when it was), for the run's notes.
  virtual std::string SaveBackup() { return {}; }
  // Start 3, compiled mode: "Settings\HARDWARE.INI" into the hardware components.
  virtual void LoadHardwareSettings() {}
  // Start 4: the start button's pending click is spent.
  virtual void ClearStartRequest() {}
  virtual void ShowStatus(const std::string& text) {}
  virtual void SetBusyCursor(bool busy) {}
  // True disables, false enables the editing tools, menus, boards and library strip.
  virtual void EnableEditing(bool running) {}
  // Start 6: panel deselected and in run mode, board view cursor "LUPE", panel shown.
  virtual void EnterRunMode() {}
  virtual void RepaintBoard() {}
  // The front panel's "keep last settings" option.
  virtual bool PanelAutoSave() const { return false; }
  virtual void LoadPanelDefaultSet(const std::string& projectFile) {}
  virtual void SavePanelDefaultSet(const std::string& projectFile) {}
  // Every element of the main panel design back to its preset.
  virtual void ResetPanel() {}
  virtual void ShowPanel() {}
  // Start 10: transparent elements refreshed, design repainted, panel window updated.
  virtual void RefreshPanel() {}
  virtual void ConnectWebLink() {}
  // Stop 4: the panel window back in edit mode.
  virtual void LeaveRunMode() {}
  // Stop 5: board view cursor back, tool buttons follow the board's mode.
  virtual void AfterRunTools() {}
  // Stop 8: the panel window shows the current design.
  virtual void ShowDesign() {}
  // Stop 10: the web publish mode applied again.
  virtual void ApplyWebPublishMode() {}
  // Stop 12: panel window to the front, tool buttons updated.
  virtual void PanelToFront() {}
  // While a close waits for the run to end, both run timers do nothing.
  virtual bool CloseTimerEnabled() const { return false; }
  // The speed choice is stored (by default in "Settings\SPEED.INI").
  virtual void SaveSpeed(bool fast);
  // The hover hint of the board view during a run: shown with a text, or hidden.
  virtual void ShowHoverHint(const std::string& text) {}
  virtual void HideHoverHint() {}
  // A failure the user must hear of (the run-time value file could not be written).
  virtual void ShowError(const std::string& text) {}
};

class TRunController {
 public:
  // tickTimer fires every 50 ms, simTimer every 1 ms; the controller switches them.
  TRunController(TPlatine& mainBoard, TRunTimer& tickTimer, TRunTimer& simTimer, TRunHost& host);

  // F9, the start button, the panel's start, "/RUN". In fast mode it returns only when the
  // run stops or the mode changes to slow.
  void StartSimulation();
  // Esc, the stop button, the panel's stop, a close during a run. During the preparation of a
  // start it cancels that start (StartCancelled).
  void StopSimulation();
  // The fast loop: steps while running in fast mode, a message pass every 17th step.
  void RunFast();
  // The speed box: fast or slow, also during a run.
  void SetFastMode(bool fast);
  // Timer events.
  void SimTimerTimer();   // 1 ms
  void TickTimerTimer();  // 50 ms

  // The components' run-time values in the project's run-time value file.
  void SaveDefaultSet(const std::string& projectFile);
  void LoadDefaultSet(const std::string& projectFile);
  // folder of the project + NAME (upper case, no extension) + "_Default.set"; an unnamed
  // project is "UNSAVED.PRJ" in unsavedFolder.
  static std::string DefaultSetFile(const std::string& projectFile, const std::string& unsavedFolder);
  // Where the values are kept when DefaultSetFile's folder cannot take them (a read-only
  // folder, or the program's own tree with its examples): the per-user folder, "Values/", under
  // a name that tells projects of the same name in different folders apart.
  static std::string UserValuesFile(const std::string& projectFile, const std::string& unsavedFolder);
  static std::string UserValuesFileOf(const std::string& defaultSetFile);
  // The values file to read and to update: the per-user one for a project in the program's
  // tree, or when it is there and at least as new as the project folder's; else DefaultSetFile.
  static std::string ValuesFile(const std::string& projectFile, const std::string& unsavedFolder);
  // Writes the values read from ValuesFile back; when the project's folder refuses the file, it
  // goes to UserValuesFile. Throws only when that cannot be written either.
  static void WriteValuesFile(class TMemIniFile& ini, const std::string& projectFile, const std::string& unsavedFolder);

  // "537 Hz", "12.3 kHz" (with the locale's decimal separator).
  static std::string RateText(int rate);

  // Board view during a run: the driving output of the last wire under the mouse (a device
  // point of the board's canvas), or nullptr; the 50 ms tick shows it as a hint.
  static TBauteilPin* FindHoverPin(const TPlatine& board, const TPoint& devicePt, const Canvas& canvas);
  // "name = value" of a pin (its text for a string pin).
  static std::string PinHintText(const TBauteilPin& pin);
  TBauteilPin* HoverPin = nullptr;

  ~TRunController();
  TRunController(const TRunController&) = delete;
  TRunController& operator=(const TRunController&) = delete;

  // Preparation is going on (a start is refused, the caller should keep edits out).
  bool Preparing() const { return preparing_; }
  bool InFastLoop() const { return inFastLoop_; }
  int TickCounter() const { return tickCounter_; }
  TPlatine& MainBoard() { return main_; }

 private:
  TPlatine& main_;
  TRunTimer& tick_;
  TRunTimer& sim_;
  TRunHost& host_;
  int tickCounter_ = 0;
  bool simTimerBusy_ = false;
  bool preparing_ = false;
  bool inFastLoop_ = false;

  // A start cancelled during its preparation: what the preparation started is stopped again
  // and the window goes back to editing, without a run, a values file or device notes.
  void AbandonStart();
  // The preparation is over; the phase becomes `next` before held input reaches the window.
  void EndPreparation(TRunPhase next);
  // The one writer of the phase (and of Running, which follows it).
  void EnterPhase(TRunPhase phase);
  // The start's backup could not be written: said among the run's notes, under its own heading.
  void NoteBackupFailure(const std::string& failure);
  bool ownsPhase_ = false;
};
