#pragma once
// The manufacturer information of a device: three links per interface class that the user may
// edit, kept in "HardwareLinks.ini" in the settings folder (one section per interface class,
// keys "Link1" to "Link3"). The Qt form (app/dialogs/Dlg_Hersteller) edits them and shows the
// pages in a page view of its own, the first one when it opens, each after the trust question;
// a document file opens in its program only when the user asks, a program is never run.
#include <array>
#include <functional>
#include <string>

class TCustomIniFile;
class TIOInterface;

struct THerstellerSetup {
  std::string Caption;  // the device name
  std::array<std::string, 3> Links;
};

// The form; its result is always 1 (OK), however it is closed. Without a form (headless)
// nothing is shown and nothing written.
using HerstellerForm = std::function<int(THerstellerSetup&)>;
void SetHerstellerForm(HerstellerForm form);

// The links file, opened when the main window is made and kept to the end.
void OpenHardwareLinks(const std::string& path);
void CloseHardwareLinks();
TCustomIniFile* HardwareLinksIni();

void ShowHerstellerInfo(TIOInterface& itf);
