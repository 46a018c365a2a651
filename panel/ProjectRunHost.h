#pragma once
// What a run asks of the project and its front panel: the backup before the start, the
// project's name for the run-time value file, the panel's part of that file (with "keep last
// settings") or the reset of its elements, and the panel's run and edit modes. The main window
// derives from it for what it shows itself (status, cursors, tool buttons, timers).
#include "core/RunControl.h"

class TProject;
class TPanelDocument;
class TWebServerLink;
class TFrontplatte;

class TProjectRunHost : public TRunHost {
 public:
  TProjectRunHost(TProject& project, TPanelDocument& panel) : project_(project), panel_(panel) {}

  bool CompiledMode() const override;
  std::string ProjectFile() const override;
  std::vector<TOutsideAction> OutsideActions() const override;
  // The backup, and whether the project is unchanged as the run starts.
  std::string SaveBackup() override;
  // Compiled program: "Settings\HARDWARE.INI" beside it into the main board's hardware.
  void LoadHardwareSettings() override;
  bool PanelAutoSave() const override;
  void LoadPanelDefaultSet(const std::string& projectFile) override;
  void SavePanelDefaultSet(const std::string& projectFile) override;
  void ResetPanel() override;
  // The main design is shown, deselected and restacked; every design leaves editing.
  void EnterRunMode() override;
  void RefreshPanel() override;
  void LeaveRunMode() override;
  void ShowDesign() override;
  // The web link follows the run: opened at the start, the publish mode applied at the stop,
  // the acknowledge budget renewed at every mode switch.
  void ConnectWebLink() override;
  void ApplyWebPublishMode() override;

  // The panel's web server link; set by the window that owns it (none: nothing is published).
  TWebServerLink* WebLink = nullptr;
  // The panel window: its edit bounds kept at the start, shown for the run, brought forward at
  // the stop.
  void StoreEditBounds() override;
  void ShowPanel() override;
  void PanelToFront() override;
  TFrontplatte* Window = nullptr;

 protected:
  TProject& project_;
  TPanelDocument& panel_;
};
