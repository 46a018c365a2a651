/*
 * Carries out the steps a run asks for by passing them on to the project, the panel document, the
 * panel window and the web link. The project and the panel are held by reference and must outlive
 * this object. WebLink and Window may be null, and the calls that need them then do nothing or
 * return an empty list. EnterRunMode and LeaveRunMode are counterparts: both switch the panel's
 * mode and renew the acknowledge budget.
 */
#include "panel/ProjectRunHost.h"

#include "core/HardwareSettings.h"
#include "core/Project.h"
#include "core/Schaltung.h"
#include "panel/FP_Designer.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "panel/web/WebLink.h"
#include "platform/Files.h"

bool TProjectRunHost::CompiledMode() const { return project_.CompiledMode; }

std::string TProjectRunHost::ProjectFile() const { return project_.ProjectFile(); }
std::vector<TOutsideAction> TProjectRunHost::OutsideActions() const {
  return WebLink ? WebLink->OutsideActions() : std::vector<TOutsideAction>{};
}

std::string TProjectRunHost::SaveBackup() { return project_.SaveBackup(); }

void TProjectRunHost::LoadHardwareSettings() {
  ReadHardwareIni(project_.MainPlatine(), files::SettingsDir() + "HARDWARE.INI");
}

bool TProjectRunHost::PanelAutoSave() const { return panel_.AutoSave(); }

void TProjectRunHost::LoadPanelDefaultSet(const std::string& projectFile) { panel_.LoadDefaultSet(projectFile); }

void TProjectRunHost::SavePanelDefaultSet(const std::string& projectFile) { panel_.SaveDefaultSet(projectFile); }

void TProjectRunHost::ResetPanel() { panel_.ResetElements(); }

void TProjectRunHost::EnterRunMode() {
  // The run shows the main panel, whichever board's tab is open: a macro's design alone holds
  // only that macro's elements (often none). The stop shows the board's design again.
  TDesign* shown = panel_.MainDesign();
  panel_.ShowDesign(shown);
  shown->Deselect(-1);
  shown->RestoreZOrder();
  panel_.SetRunMode(true);
  if (WebLink) WebLink->ResetAckBudget();
}

void TProjectRunHost::RefreshPanel() { panel_.RefreshTransparent(); }

void TProjectRunHost::LeaveRunMode() {
  panel_.SetRunMode(false);
  if (WebLink) WebLink->ResetAckBudget();
}

void TProjectRunHost::ConnectWebLink() {
  if (WebLink) WebLink->ConnectWebServer();
}

void TProjectRunHost::ApplyWebPublishMode() {
  // Sets the mode to the value it already has: the call is made for what the setter does with it,
  // not to choose another mode.
  if (WebLink) WebLink->SetWebPublishMode(WebLink->WebPublishMode());
}

// Looks up the board that is current at the time of the call, and so replaces the main design that
// EnterRunMode put on show.
void TProjectRunHost::ShowDesign() { panel_.ShowDesign(panel_.DesignOf(*project_.AktPlatine())); }

void TProjectRunHost::StoreEditBounds() {
  if (Window) Window->StoreEditBounds();
}

void TProjectRunHost::ShowPanel() {
  if (Window) Window->show();
}

void TProjectRunHost::PanelToFront() {
  if (!Window) return;
  Window->raise();
  Window->activateWindow();
}
