/*
 * Converts the panel window's options to two stored forms and back: a binary section whose field
 * order is the format, and keys in one section of an ini file. The same ini file takes the
 * design's element values, which TDesign writes and reads under a common prefix. An EST file is
 * compared with the design before it is applied, and the user is asked on a mismatch; the default
 * set shares its file with the run controller's values and is merged into it. TPanelOptions does
 * not touch the window, so the caller copies the placement in before a save and applies the
 * options after a load.
 */
#include "panel/FP_Settings.h"

#include <algorithm>
#include <cstring>

#include "core/Limits.h"
#include "core/Publics.h"
#include "core/Shipped.h"
#include "core/RunControl.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "panel/FP_Designer.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

// Read by LoadEstFile and LoadDefaultSet at the moment of loading, so it has to be set before the
// call and reset after it.
bool KeepWindowPlacement = false;

namespace {

// EstFileMatches skips the section of this name, since it belongs to the window and to no element.
const char* const kSection = "Kelvanto";
const char* const kPrefix = "MainModul";


}  // namespace

TPanelOptions::TPanelOptions() : PanelTitle(DefaultTitle()), WebServerPath(DefaultWebServerPath()) {}

std::string TPanelOptions::DefaultTitle() {
  static const std::string t[3] = {"Frontplatte", "Front panel", "Panneau de contrôle"_a};
  return ByLanguage(t);
}

// The comparison is exact, case included. The three texts must stay the same as in DefaultTitle:
// one changed there alone would be taken for a title of the user's own and would no longer follow
// the language.
bool TPanelOptions::IsDefaultTitle(const std::string& title) {
  static const std::string t[3] = {"Frontplatte", "Front panel", "Panneau de contrôle"_a};
  return std::find(std::begin(t), std::end(t), title) != std::end(t);
}

std::string TPanelOptions::ShownTitle() const { return IsDefaultTitle(PanelTitle) ? DefaultTitle() : PanelTitle; }

std::string TPanelOptions::DefaultWebServerPath() { return ProgramFolder + "ZEVevAruzuz\\ZEVevAruzuz10.exe"; }

// ---- window section -------------------------------------------------------------------

void TPanelOptions::writeToStream(TWriter& w) const {
  // Four raw 16-bit fields, so the values have to lie within -32768 to 32767.
  w.RawI16(static_cast<std::int16_t>(Bounds.Left));
  w.RawI16(static_cast<std::int16_t>(Bounds.Top));
  w.RawI16(static_cast<std::int16_t>(Bounds.Width));
  w.RawI16(static_cast<std::int16_t>(Bounds.Height));
  // A field of fixed size: one length byte, then 50 bytes of text padded with zeros. A title of 60
  // bytes is stored with length 50 and loses its last ten. The reader takes 51 bytes whatever the
  // length says, so the size must not change.
  std::uint8_t title[51] = {};
  const size_t n = std::min<size_t>(PanelTitle.size(), 50);
  title[0] = static_cast<std::uint8_t>(n);
  std::memcpy(title + 1, PanelTitle.data(), n);
  w.Raw(title, sizeof title);
  w.Integer(static_cast<std::int32_t>(TabCaptions.size()));
  for (const auto& c : TabCaptions) w.String(c);
  w.Integer(TabIndex);
  w.Boolean(ShowDlgBtn);
  w.Boolean(ShowOpenBtn);
  w.Boolean(ShowSaveBtn);
  w.Boolean(ShowHelpBtn);
  w.Boolean(ToolTitel);
  w.Boolean(Skalierbar);
  w.Boolean(AutoSave);
  w.String(HelpFile);
  w.Boolean(ShowHints);
  w.Boolean(ShowHintBtn);
  w.Boolean(ShowPrintBtn);
  w.Boolean(ShowCopyBtn);
  w.String(IconFile);
  w.Boolean(ShowHWBtn);
  w.RawI32(PanelColor);
  w.Boolean(ShowInternalBtn);
  w.Integer(PrintOffset.X);
  w.Integer(PrintOffset.Y);
  w.Integer(PreviewOffset.X);
  w.Integer(PreviewOffset.Y);
  w.Integer(PrintZoomPosition);
  w.Float(PrintZoom);
  w.String(PrintHeadline);
  w.Boolean(PrintBlackWhite);
  w.Boolean(PrintCentre);
  w.Boolean(PrintBackground);
  w.Integer(PrinterIndex);
  w.Integer(PrintOrientation);
  w.Integer(static_cast<std::int32_t>(PrintComments.size()));
  for (const auto& c : PrintComments) w.String(c);
  w.Integer(ToolbarMode);
  w.String(WebServerPath);
  w.Integer(WebPublishMode);
  w.Integer(WebRefreshSeconds);
  // The last two fields are read back from version 44 on, the three web fields before them from
  // version 43 on. A new field goes after these, with a version test of its own in readFromStream;
  // put anywhere else it would shift what follows it in existing files.
  w.Integer(WindowState);
  w.Boolean(FullScreen);
}

void TPanelOptions::readFromStream(TReader& r, int version) {
  // The low byte alone is the version: 300 (0x12C) counts as 44.
  const int v = version & 0xFF;
  Bounds.Left = r.RawI16();
  Bounds.Top = r.RawI16();
  Bounds.Width = limits::Extent(r.RawI16());
  Bounds.Height = limits::Extent(r.RawI16());
  // The section holds one placement, so the bounds to return to after a run start out equal to the
  // window's.
  EditBounds = Bounds;
  std::uint8_t title[51];
  r.Raw(title, sizeof title);
  // A damaged length byte cannot reach past the 50 characters of the field.
  PanelTitle.assign(reinterpret_cast<const char*>(title + 1), std::min<size_t>(title[0], 50));
  TabCaptions.clear();
  // Before version 3 the section ends with the title. One tab named in the current language and
  // fixed values stand in for the fields up to PanelColor; the print, web and window state fields
  // are not touched.
  if (v < 3) {
    static const std::string first[3] = {"Frontplatte 1", "Front panel 1", "Panneau de contrôle 1"_a};
    TabCaptions.push_back(ByLanguage(first));
    TabIndex = 0;
    ShowDlgBtn = ShowOpenBtn = ShowSaveBtn = ShowHelpBtn = ToolTitel = false;
    ShowHintBtn = ShowPrintBtn = ShowCopyBtn = ShowHWBtn = false;
    ToolbarMode = 0;
    Skalierbar = true;
    AutoSave = true;
    HelpFile.clear();
    ShowHints = true;
    IconFile.clear();
    PanelColor = kDefaultPanelColor;
    return;
  }
  // One tab per panel: more than there are panel numbers is damage, and each tab is a widget.
  std::int32_t tabs = limits::Checked(r.Integer(), 0, limits::kMaxPanelNumber + 1);
  for (std::int32_t i = 0; i < tabs; ++i) TabCaptions.push_back(r.String());
  TabIndex = r.Integer();
  ShowDlgBtn = r.Boolean();
  ShowOpenBtn = r.Boolean();
  ShowSaveBtn = r.Boolean();
  ShowHelpBtn = r.Boolean();
  ToolTitel = r.Boolean();
  Skalierbar = r.Boolean();
  AutoSave = r.Boolean();
  HelpFile = r.String();
  ShowHints = r.Boolean();
  ShowHintBtn = r.Boolean();
  ShowPrintBtn = r.Boolean();
  ShowCopyBtn = r.Boolean();
  IconFile = r.String();
  ShowHWBtn = r.Boolean();
  PanelColor = r.RawI32();
  // Versions 3 to 39 end at the panel colour, and reading on would run past the section.
  if (v < 40) {
    ShowInternalBtn = false;
    return;
  }
  ShowInternalBtn = r.Boolean();
  PrintOffset.X = r.Integer();
  PrintOffset.Y = r.Integer();
  PreviewOffset.X = r.Integer();
  PreviewOffset.Y = r.Integer();
  PrintZoomPosition = r.Integer();
  PrintZoom = r.Float();
  PrintHeadline = r.String();
  PrintBlackWhite = r.Boolean();
  PrintCentre = r.Boolean();
  PrintBackground = r.Boolean();
  PrinterIndex = r.Integer();
  PrintOrientation = r.Integer();
  std::int32_t m = r.Integer();
  PrintComments.clear();
  for (std::int32_t i = 0; i < m; ++i) PrintComments.push_back(r.String());
  ToolbarMode = r.Integer();
  // Versions 40 to 42 end at ToolbarMode. Publishing mode 0 is the options dialog's entry for
  // never.
  if (v < 43) {
    WebServerPath = DefaultWebServerPath();
    WebPublishMode = 0;
    WebRefreshSeconds = 5;
  } else {
    WebServerPath = r.String();
    WebPublishMode = r.Integer();
    WebRefreshSeconds = r.Integer();
  }
  if (v < 44) {
    WindowState = wsNormal;
    FullScreen = false;
  } else {
    WindowState = r.Integer();
    FullScreen = r.Boolean();
  }
}

// ---- window keys ----------------------------------------------------------------------

void TPanelOptions::WriteWindowSettings(TCustomIniFile& ini) const {
  // The title, the tabs, ShowDlgBtn and the print and web fields have no key here. Loading a
  // settings file therefore leaves them as the project set them.
  ini.WriteBool(kSection, "InternalBtn", ShowInternalBtn);
  ini.WriteBool(kSection, "OpenBtn", ShowOpenBtn);
  ini.WriteBool(kSection, "SaveBtn", ShowSaveBtn);
  ini.WriteBool(kSection, "HelpBtn", ShowHelpBtn);
  ini.WriteBool(kSection, "ToolTitel", ToolTitel);
  ini.WriteInteger(kSection, "ToolbarMode", ToolbarMode);
  ini.WriteBool(kSection, "Skalierbar", Skalierbar);
  ini.WriteBool(kSection, "AutoSave", AutoSave);
  ini.WriteString(kSection, "HelpFile", HelpFile);
  ini.WriteBool(kSection, "ShowHint", ShowHints);
  ini.WriteBool(kSection, "HintBtn", ShowHintBtn);
  ini.WriteBool(kSection, "PrintBtn", ShowPrintBtn);
  ini.WriteBool(kSection, "CopyBtn", ShowCopyBtn);
  ini.WriteString(kSection, "IconFile", IconFile);
  ini.WriteBool(kSection, "HWBtn", ShowHWBtn);
  ini.WriteInteger(kSection, "Color", PanelColor);
  ini.WriteBool(kSection, "FullScreen", FullScreen);
  ini.WriteInteger(kSection, "Window state", WindowState);
  // A maximised or minimised window writes no bounds. SaveEstFile has erased the old sections by
  // then, so loading such a file gives the defaults 10, 10, 600, 400; a default set is not erased
  // and keeps the bounds of an earlier save.
  if (WindowState == wsNormal) {
    ini.WriteInteger(kSection, "Left", Bounds.Left);
    ini.WriteInteger(kSection, "Top", Bounds.Top);
    ini.WriteInteger(kSection, "Width", Bounds.Width);
    ini.WriteInteger(kSection, "Height", Bounds.Height);
  }
}

void TPanelOptions::ReadWindowSettings(TCustomIniFile& ini, bool keepPlacement) {
  // A missing key does not keep the present value: switches become false, file names empty, the
  // toolbar mode 1 (auto) and the colour the default one. Key names and section must match
  // WriteWindowSettings.
  ShowInternalBtn = ini.ReadBool(kSection, "InternalBtn", false);
  ShowOpenBtn = ini.ReadBool(kSection, "OpenBtn", false);
  ShowSaveBtn = ini.ReadBool(kSection, "SaveBtn", false);
  ShowHelpBtn = ini.ReadBool(kSection, "HelpBtn", false);
  ToolTitel = ini.ReadBool(kSection, "ToolTitel", false);
  ToolbarMode = ini.ReadInteger(kSection, "ToolbarMode", 1);
  Skalierbar = ini.ReadBool(kSection, "Skalierbar", false);
  AutoSave = ini.ReadBool(kSection, "AutoSave", false);
  HelpFile = ini.ReadString(kSection, "HelpFile", "");
  ShowHints = ini.ReadBool(kSection, "ShowHint", false);
  ShowHintBtn = ini.ReadBool(kSection, "HintBtn", false);
  ShowPrintBtn = ini.ReadBool(kSection, "PrintBtn", false);
  ShowCopyBtn = ini.ReadBool(kSection, "CopyBtn", false);
  IconFile = ini.ReadString(kSection, "IconFile", "");
  ShowHWBtn = ini.ReadBool(kSection, "HWBtn", false);
  PanelColor = ini.ReadInteger(kSection, "Color", kDefaultPanelColor);
  // Full screen and window state count as placement, so they stay as they are too.
  if (keepPlacement) return;
  FullScreen = ini.ReadBool(kSection, "FullScreen", false);
  TPanelBounds b;
  b.Left = limits::PanelCoord(ini.ReadInteger(kSection, "Left", 10));
  b.Top = limits::PanelCoord(ini.ReadInteger(kSection, "Top", 10));
  b.Width = limits::Extent(ini.ReadInteger(kSection, "Width", 600));
  b.Height = limits::Extent(ini.ReadInteger(kSection, "Height", 400));
  // In full screen the edit placement keeps its old value, and the file's bounds go to Bounds
  // alone.
  if (!FullScreen) EditBounds = b;
  int state = ini.ReadInteger(kSection, "Window state", wsNormal);
  Bounds = b;
  // A state outside 0 to 2 is read as normal.
  WindowState = (state >= wsNormal && state <= wsMaximized) ? state : wsNormal;
}

// ---- settings files -------------------------------------------------------------------

std::string DefaultSetFileName(const std::string& projectPath) {
  // The same file the run controller keeps the components' values in.
  return TRunController::ValuesFile(projectPath, files::UserDir());
}

ui::FileDialogSetup EstFileDialogSetup(const std::string& projectPath) {
  ui::FileDialogSetup s;
  s.Filter = ByLanguage("Einstellungen (*.EST)|*.EST", "Settings (*.EST)|*.EST", "R\xE9glages (*.EST)|*.EST");
  s.DefaultExt = "EST";
  const std::string folder = files::FolderPart(projectPath);
  // An unsaved project, or one whose folder no longer exists, starts in the folder for saved
  // projects.
  s.InitialDir = !projectPath.empty() && files::DirExists(folder) ? folder : ProjectSaveFolder();
  return s;
}

void SaveEstFile(const std::string& path, const std::string& projectPath, TDesign& mainDesign,
                 const TPanelOptions& options) {
  TMemIniFile ini(path);
  // An existing file is emptied first. Sections of elements that have since been removed or
  // renamed would otherwise stay and make EstFileMatches fail at the next load.
  for (const auto& s : ini.ReadSections()) ini.EraseSection(s);
  // LoadEstFile knows a settings file by this key, so it must be written even for an unsaved
  // project.
  ini.WriteString(kSection, "Project", TDesign::ProjectBaseName(projectPath));
  options.WriteWindowSettings(ini);
  mainDesign.EinstellungenSpeichern(ini, kPrefix);
  ini.UpdateFile();
}

bool EstFileMatches(TCustomIniFile& ini, TDesign& mainDesign) {
  // Checks in both directions: first that no section is foreign to the design, then, through
  // EinstellungenLaden with true as its last argument, that the design finds its values.
  // LoadEstFile passes false there to apply them.
  for (const auto& s : ini.ReadSections()) {
    if (s == kSection) continue;
    if (!mainDesign.MatchSection(kPrefix, s)) return false;
  }
  return mainDesign.EinstellungenLaden(ini, kPrefix, true);
}

TEstLoadResult LoadEstFile(const std::string& path, TDesign& mainDesign, TPanelOptions& options,
                           TSettingsPrompts& prompts) {
  TMemIniFile ini(path);
  // The key just has to exist; its value is not compared with the open project. An ini file
  // without it yields the default "ERROR".
  if (ini.ReadString(kSection, "Project", "ERROR") == "ERROR") {
    static const std::string t[3] = {"Diese Datei enthält keine gültigen Einstellungen!"_a,
                                     "No valid setting found in this file!",
                                     "Aucun réglage valide trouvé dans ce fichier !"_a};
    prompts.Warning(options.PanelTitle, ByLanguage(t));
    return TEstLoadResult::NoSettings;
  }
  // Decided before either load call below, so that answering No returns with options and design
  // unchanged. The result is needed again at the end, where a mismatch that was loaded anyway
  // brings the advice to check and save.
  const bool matches = EstFileMatches(ini, mainDesign);
  if (!matches) {
    static const std::string cap[3] = {"Warnung", "Warning", "Warning"};
    static const std::string t[3] = {
        "Die Einstellungsdatei stimmt nicht mit dem Projekt überein.\rDas Laden kann zu unerwarteten "
        "Einstellungen führen.\r\rMöchten Sie die Einstellung trotzdem laden?"_a,
        "The setting in this file does not match the project.\rUnexpected settings can occur.\r\rLoad setting "
        "file anyway?",
        "Les réglages de ce fichier ne correspondent pas à ce fichier.\rDes réglages inappropriés peuvent "
        "survenir.\r\rCharger tout de même les réglages ?"_a};
    if (!prompts.AskYesNo(ByLanguage(cap), ByLanguage(t))) return TEstLoadResult::Declined;
  }
  options.ReadWindowSettings(ini, KeepWindowPlacement);
  mainDesign.EinstellungenLaden(ini, kPrefix, false);
  if (matches) return TEstLoadResult::Loaded;
  static const std::string cap[3] = {"Hinweis", "Information", "Information"};
  static const std::string t[3] = {
      "Bitte überprüfen Sie die Einstellungen und\rspeichern Sie die Einstellungsdatei neu ab."_a,
      "Please verify all settings and \rsave the setting file again.",
      "Vérifiez s'il vous plait tous les réglages et \rsauvegardez à nouveau le fichier des réglages."_a};
  prompts.Information(ByLanguage(cap), ByLanguage(t));
  return TEstLoadResult::LoadedNotMatching;
}

void SaveDefaultSet(const std::string& projectPath, TDesign& mainDesign, const TPanelOptions& options) {
  // The file is read, changed and written back whole, because the run controller keeps the
  // components' values in it; starting from an empty ini would lose them.
  TMemIniFile ini;
  trust::ReadOwnIni(ini, DefaultSetFileName(projectPath));
  options.WriteWindowSettings(ini);
  mainDesign.EinstellungenSpeichern(ini, kPrefix);
  TRunController::WriteValuesFile(ini, projectPath, files::UserDir());
}

void SaveDefaultSetWindow(const std::string& projectPath, const TPanelOptions& options) {
  // Changes the window keys alone. Element values already in the file stay, so confirming the
  // options dialog does not store the elements' present state.
  TMemIniFile ini;
  trust::ReadOwnIni(ini, DefaultSetFileName(projectPath));
  options.WriteWindowSettings(ini);
  TRunController::WriteValuesFile(ini, projectPath, files::UserDir());
}

void LoadDefaultSet(const std::string& projectPath, TDesign& mainDesign, TPanelOptions& options) {
  TMemIniFile ini;
  // Unlike LoadEstFile this neither checks the sections nor asks the user; what is missing falls
  // to the defaults of the two readers.
  trust::ReadOwnIni(ini, DefaultSetFileName(projectPath));
  options.ReadWindowSettings(ini, KeepWindowPlacement);
  mainDesign.EinstellungenLaden(ini, kPrefix, false);
}
