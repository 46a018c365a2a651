// Every seam the model layers (core, components, hardware, panel, platform) offer the program,
// and what the program puts there. The program is built as main() builds it (TProgramServices,
// TProgramWindow); each seam either holds the program's implementation afterwards, or the table
// says why the layer's own default is what the program wants. A seam a header declares that the
// table does not name fails the scan: a new one is bound, or its default explained, before it
// can be forgotten the way the board's live displays were.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "app/ProgramSetup.h"
#include "app/ProgressWindow.h"
#include "app/QtRunLoop.h"
#include "app/dialogs/Dlg_Default.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/BoundSeams.h"
#include "core/BT_Makro.h"
#include "core/BoundSeams.h"
#include "core/Bibo.h"
#include "core/PanelService.h"
#include "core/Project.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/RunSeams.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "hardware/BoundSeams.h"
#include "hardware/Io_ports.h"
#include "hardware/opc/OpcClientForm.h"
#include "panel/FP_Element.h"
#include "panel/FP_Registry.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "panel/dialogs/KommentarDlg.h"
#include "panel/graph/Graf.h"
#include "panel/inputs/FP_Schalter.h"
#include "platform/BoundSeams.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/ScriptedUi.h"
#include "platform/SecretStore.h"
#include "platform/UiServices.h"

namespace {

// The program as main() makes it, on a board it shows: the main board, or a macro's inner
// board opened in its tab.
struct Program {
  TProgramServices& services;
  TProgramWindow& program;
  TForm1& w() { return program.Window(); }
  TPlatine& Shown() { return *w().BoardView().Board(); }
};

using Probe = std::function<bool(Program&)>;

struct Seam {
  std::string key;  // "<header>:<name>" as the header declares it
  Probe bound;      // what the program put there; empty where the default is right
  const char* why;  // who binds it, or why the layer's default is the program's
};

Probe Is(bool (*f)()) {
  return [f](Program&) { return f(); };
}
// The shown board's (and with it every shown board's) member seam.
template <class M>
Probe Board(M TPlatine::*m) {
  return [m](Program& p) { return static_cast<bool>(p.Shown().*m); };
}
template <class M>
Probe ProjectHas(M TProject::*m) {
  return [m](Program& p) { return static_cast<bool>(p.w().Project().*m); };
}
template <class M>
Probe PanelHas(M TPanelDocument::*m) {
  return [m](Program& p) { return static_cast<bool>(p.w().Panel().*m); };
}

// main() alone links the browser engine: the table reads main() for the call.
std::string MainSource() {
  std::ifstream in(std::string(KEL_SOURCE_DIR) + "/app/main.cpp");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* const kTestsOnly = "the default is the program's (the real device, dialog or system call); tests put theirs here";
const char* const kNotASeam = "an operation or a setting of its own layer, named like a seam; nothing to bind";

std::vector<Seam> Table() {
  return {
      // ---- core: process-wide ----
      {"core/Bauteil.h:SetRepaintObjectHandler", Is(RepaintObjectHandlerBound), "the main window"},
      {"core/Bibo.h:SetBiboHardwareHooks",
       [](Program&) {
         const TBiboHardwareHooks& h = BiboHardwareHooks();
         return h.Query && h.CreateFor && h.ShowHerstellerInfo && h.InterfaceClasses && h.ForgetSharedDevices;
       },
       "the hardware layer, at static initialisation"},
      {"core/GrundBT.h:SetFPElementHintProvider", Is(FPElementHintProviderBound), "the panel layer"},
      {"core/PanelService.h:SetPanelService",
       [](Program& p) { return &PanelService() == static_cast<TPanelService*>(&p.w().PanelView()); },
       "the panel window"},
      {"core/Props.h:SetOptionsDialog",
       [](Program&) { return dynamic_cast<TDefault_Dlg*>(&OptionsDialog()) != nullptr; }, "the dialog forms"},
      {"core/Props.h:SetOptionsDialogFactory", Is(OptionsDialogFactoryBound), "the dialog forms"},
      {"core/Registry.h:RegisterBauteilClass",
       [](Program&) { return FindBauteilClass("TBTAnd") && FindBauteilClass("TBTLed") && FindBauteilClass("TBTStrPlus"); },
       "every class layer, linked whole"},
      {"core/Registry.h:SetHardwareResolver", Is(HardwareResolverBound), "the hardware layer"},
      {"core/RunSeams.h:SetDdeConversationFactory",
       [](Program&) { return static_cast<bool>(GetDdeConversationFactory()); }, "the DDE layer"},
      {"core/RunSeams.h:SetRunPlatform",
       [](Program& p) { return &RunPlatform() == static_cast<TRunPlatform*>(&p.w().RunLoop().Platform()); },
       "the main window's run loop"},
      {"core/Schaltung.h:SetProgressWindow",
       [](Program&) { return dynamic_cast<TProgressWindowForm*>(GetProgressWindow()) != nullptr; },
       "the program window"},
      {"core/SimStopRequest.h:SetSimStopPoster", Is(SimStopPosterBound), "the main window's run loop"},
      {"core/Trust.h:SetProjectFile", nullptr, kNotASeam},
      // ---- core: the boards the view shows ----
      {"core/Schaltung.h:View", Board(&TPlatine::View), "the board view"},
      {"core/Schaltung.h:RunView", Board(&TPlatine::RunView), "the board view"},
      {"core/Schaltung.h:OnChange", Board(&TPlatine::OnChange), "the board view"},
      {"core/Schaltung.h:OnPopupRequest", Board(&TPlatine::OnPopupRequest), "the board view"},
      {"core/Schaltung.h:OnModeChange", Board(&TPlatine::OnModeChange), "the board view"},
      {"core/Schaltung.h:OnSyncPanelSelection", Board(&TPlatine::OnSyncPanelSelection), "the board view"},
      {"core/Schaltung.h:OnEntferneBauteil", Board(&TPlatine::OnEntferneBauteil), "the project"},
      {"core/Schaltung.h:OnInvalidate", Board(&TPlatine::OnInvalidate), "the board view"},
      {"core/Schaltung.h:OnRepaint", Board(&TPlatine::OnRepaint), "the board view"},
      {"core/Schaltung.h:OnModified", nullptr,
       "the project tells a change by comparing its content with what was saved, not by this event"},
      {"core/Schaltung.h:OnNumberChanged", Board(&TPlatine::OnNumberChanged), "the project"},
      {"core/Schaltung.h:OnNeuesBauteil", Board(&TPlatine::OnNeuesBauteil), "the project"},
      {"core/Schaltung.h:OnWriteFPDaten", Board(&TPlatine::OnWriteFPDaten), "the project"},
      {"core/Schaltung.h:OnNeuesMakro", nullptr, "without it the board reads a macro itself (LoadMakro), as the program wants"},
      {"core/Schaltung.h:MakroDesignFactory", Board(&TPlatine::MakroDesignFactory), "the project"},
      {"core/Schaltung.h:OnAktTools", Board(&TPlatine::OnAktTools), "the board view"},
      {"core/Schaltung.h:OnQuestion", Board(&TPlatine::OnQuestion), "the board view"},
      {"core/Schaltung.h:OnCopyPicture", Board(&TPlatine::OnCopyPicture), "the board view"},
      {"core/Schaltung.h:OnShowHint", Board(&TPlatine::OnShowHint), "the board view"},
      {"core/Schaltung.h:OnElementInfo", nullptr, "the object tree lends it to the boards while it fills itself"},
      // ---- core: the project ----
      {"core/Project.h:OnCaptionChanged", ProjectHas(&TProject::OnCaptionChanged), "the main window"},
      {"core/Project.h:OnProjectReplaced", ProjectHas(&TProject::OnProjectReplaced), "the main window"},
      {"core/Project.h:OnHistoryChanged", ProjectHas(&TProject::OnHistoryChanged), "the main window"},
      {"core/Project.h:OnBoardsChanged", ProjectHas(&TProject::OnBoardsChanged), "the main window"},
      {"core/Project.h:OnMakroFolderChanged", ProjectHas(&TProject::OnMakroFolderChanged), "the library strip"},
      {"core/Project.h:OnPlaceAtMouse", ProjectHas(&TProject::OnPlaceAtMouse), "the main window"},
      {"core/Project.h:OnZoomToObjects", ProjectHas(&TProject::OnZoomToObjects), "the main window"},
      {"core/Project.h:OnAktTools", ProjectHas(&TProject::OnAktTools), "the main window"},
      {"core/Project.h:OnShowHint", nullptr,
       "the board view shows the hints of the board it shows through that board's own OnShowHint; a board not shown has none"},
      // ---- components ----
      {"components/analog/CorrectionTable.h:SetKorrekturtabelleForm", Is(KorrekturtabelleFormBound), "the dialog forms"},
      {"components/digital/DialogSeams.h:SetHexEditorForm", Is(HexEditorFormBound), "the dialog forms"},
      {"components/digital/DialogSeams.h:SetI2CProgramForm", Is(I2CProgramFormBound), "the dialog forms"},
      {"components/strings/Strings.h:SetTextDisplayAccess", Is(TextDisplayAccessBound), "the panel layer"},
      {"components/strings/SystemComponents.h:SetDLLDialog", Is(DLLDialogBound), "the dialog forms"},
      {"components/strings/SystemComponents.h:SetScreenFactsReader", Is(ScreenFactsReaderBound), "the panel layer"},
      {"components/strings/SystemComponents.h:SetSystemFacts", nullptr, kTestsOnly},
      // ---- hardware ----
      {"hardware/DLG_Byte.h:SetByteSequenceForm", Is(ByteSequenceFormBound), "the dialog forms"},
      {"hardware/DeviceAdvice.h:InstallHidAdvice", Is(hid::OpenRefusedHandlerBound), "the hardware layer"},
      {"hardware/DeviceAdvice.h:InstallSerialAdvice",
       [](Program&) {
         return serial::OpenRefusedHandlerBound() && serial::SettingsLockTextMakerBound() &&
                serial::SettingsLockedHandlerBound() && serial::AdapterFollowedHandlerBound();
       },
       "the hardware layer"},
      {"hardware/DeviceAdvice.h:SetCompiledHardwareButton", nullptr, kNotASeam},
      {"hardware/DeviceReport.h:InstallSerialDropReport", Is(serial::OutputDropReporterBound), "the hardware layer"},
      {"hardware/Dlg_Hersteller40.h:SetHerstellerForm", Is(HerstellerFormBound), "the dialog forms"},
      {"hardware/HardwareConnections.h:SetJoystickProvider", Is(JoystickProviderBound), "the joystick interface"},
      {"hardware/HardwareConnections.h:SetMidiListProvider", Is(MidiListProviderBound), "the MIDI interface"},
      {"hardware/Io_ports.h:RegisterInterfaceClass",
       [](Program&) { return !RegisteredInterfaceClasses().empty(); }, "every interface, linked whole"},
      {"hardware/Pin_edit.h:SetPinDialogForm", Is(PinDialogFormBound), "the dialog forms"},
      {"hardware/dmm/Multimeter.h:RegisterMeterDecoder", nullptr,
       "a table the meter decoders fill at static initialisation, inside the hardware layer"},
      {"hardware/lcd/LcdDialog.h:SetLcdForm", Is(LcdFormBound), "the dialog forms"},
      {"hardware/lcd/LcdDialog.h:SetLcdFormatForm", Is(LcdFormatFormBound), "the dialog forms"},
      {"hardware/norvex/ThermaConfigSeam.h:SetThermaConfigEditor", Is(ThermaConfigEditorBound), "the dialog forms"},
      {"hardware/opc/OpcClientForm.h:SetOpcClientDialog", [](Program&) { return OpcClientDialog() != nullptr; },
       "the dialog forms"},
      {"hardware/unilab/UniLab.h:SetChannelCount", nullptr, kNotASeam},
      {"hardware/vendor/VendorBinding.h:RegisterVendorEntries", nullptr,
       "a table the vendor bindings fill at static initialisation, inside the hardware layer"},
      // ---- panel ----
      {"panel/BT_SystemComponents.h:SetLocalMessageSender", nullptr, kTestsOnly},
      {"panel/FP_Element.h:FrameDialogHook", [](Program&) { return static_cast<bool>(TFP_Element::FrameDialogHook); },
       "the dialog forms (the panel dialog)"},
      {"panel/FP_Registry.h:RegisterElementClass", [](Program&) { return !RegisteredElementClasses().empty(); },
       "every element class, linked whole"},
      {"panel/Frontplatte.h:PreviewRunner", [](Program&) { return static_cast<bool>(TFrontplatte::PreviewRunner); },
       "the main window"},
      {"panel/Frontplatte.h:SetPanelDocumentOpener", nullptr, kTestsOnly},
      {"panel/PanelDocument.h:OnShowDesign", PanelHas(&TPanelDocument::OnShowDesign), "the panel window"},
      {"panel/PanelDocument.h:OnOptionsRead", PanelHas(&TPanelDocument::OnOptionsRead), "the panel window"},
      {"panel/PanelDocument.h:OnRunMode", PanelHas(&TPanelDocument::OnRunMode), "the panel window"},
      {"panel/PanelDocument.h:OnWriteWindow", PanelHas(&TPanelDocument::OnWriteWindow), "the panel window"},
      {"panel/PanelDocument.h:OnTabChanged", PanelHas(&TPanelDocument::OnTabChanged), "the panel window"},
      {"panel/dialogs/DLG_DLL.h:InstallDLLDialog", Is(DLLDialogBound), "the dialog forms"},
      {"panel/dialogs/DLG_Projektor.h:SetProjektorDlgRunner", nullptr, kTestsOnly},
      {"panel/dialogs/DLG_Schalter_Taster.h:InstallSchalterDlg",
       [](Program&) { return static_cast<bool>(TSchalter::SettingsDialogHook); }, "the dialog forms"},
      {"panel/dialogs/DLG_Schalter_Taster.h:PictureError", nullptr, kTestsOnly},
      {"panel/dialogs/DLG_Schalter_Taster.h:PictureFileChooser", nullptr, kTestsOnly},
      {"panel/dialogs/DLG_Schalter_Taster.h:SetSchalterDlgRunner", nullptr, kTestsOnly},
      {"panel/dialogs/DLG_WochenUhr.h:SetWochenUhrDlgRunner", nullptr, kTestsOnly},
      {"panel/dialogs/KommentarDlg.h:ExecHook", nullptr, kTestsOnly},
      {"panel/dialogs/KommentarDlg.h:FontHook", nullptr, kTestsOnly},
      {"panel/dialogs/PanelDlg.h:InstallPanelDlg",
       [](Program&) { return static_cast<bool>(TFP_Element::FrameDialogHook); }, "the dialog forms"},
      {"panel/dialogs/PanelDlg.h:SetPanelDlgRunner", nullptr, kTestsOnly},
      {"panel/graph/Graf.h:PreviewExec", nullptr, kTestsOnly},
      {"panel/inputs/FP_Schalter.h:SettingsDialogHook",
       [](Program&) { return static_cast<bool>(TSchalter::SettingsDialogHook); }, "the dialog forms"},
      {"panel/instruments/FP_Oszillograph.h:SetComboIndex", nullptr, kNotASeam},
      {"panel/media/AudioInput.h:SetSoundPlayer", nullptr, kTestsOnly},
      {"panel/media/AudioInput.h:SetWaveInFactory", nullptr, kTestsOnly},
      {"panel/media/BrowserView.h:SetBrowserViewFactory",
       [](Program&) { return MainSource().find("  InstallWebEngineBrowser();") != std::string::npos; },
       "main() through InstallWebEngineBrowser: the engine's library is the program's alone"},
      {"panel/media/MediaDevice.h:SetMediaDeviceFactory", nullptr, kTestsOnly},
      {"panel/media/web/WebEngineBrowser.h:InstallWebEngineBrowser",
       [](Program&) { return MainSource().find("  InstallWebEngineBrowser();") != std::string::npos; }, "main()"},
      // ---- platform ----
      {"platform/Canvas.h:SetBitmapCanvasFactory", Is(BitmapCanvasFactoryBound), "the program's services"},
      {"platform/Clock.h:SetClockSource", nullptr, kTestsOnly},
      {"platform/Clock.h:SetWallClockSource", nullptr, kTestsOnly},
      {"platform/DeviceNotes.h:SetHeadingEndSource", Is(devnotes::HeadingEndSourceBound), "the translator"},
      {"platform/DeviceNotes.h:SetShower", Is(devnotes::ShowerBound), "the program window (the notes window)"},
      {"platform/Graphics.h:SetSysColor", nullptr, "the built-in colour table is the program's; nothing adopts the desktop's"},
      {"platform/Help.h:SetHelpService", [](Program& p) { return &Help() == static_cast<HelpService*>(&p.services.Help()); },
       "the program's services"},
      {"platform/Locale.h:SetLocaleService", nullptr,
       "the environment's locale is the program's; numbers follow the chosen language through SetNumberLanguage"},
      {"platform/NumberLanguage.h:SetNumberLanguage", nullptr, kNotASeam},
      {"platform/ProgramStart.h:SetShellExecutor", nullptr, kTestsOnly},
      {"platform/SecretStore.h:SetStore",
       [](Program& p) { return &secrets::Store() == static_cast<secrets::SecretStore*>(&p.services.Secrets()); },
       "the program's services"},
      {"platform/UiServices.h:SetUi", [](Program& p) { return &ui::Ui() == static_cast<ui::UiServices*>(&p.services.Ui()); },
       "the program's services"},
      {"platform/WindowState.h:SetFirstWindowState", nullptr, kNotASeam},
      {"platform/WorkingFolder.h:SetCurrentDir", nullptr, kNotASeam},
      {"platform/devices/Hid.h:SetOpenRefusedHandler", Is(hid::OpenRefusedHandlerBound), "the hardware layer"},
      {"platform/devices/Joystick.h:SetBackend", nullptr, kTestsOnly},
      {"platform/devices/LocalLink.h:SetFolder", nullptr, kNotASeam},
      {"platform/devices/Midi.h:SetBackend", nullptr, kTestsOnly},
      {"platform/devices/NetSocket.h:SetWaitPump", nullptr,
       "per thread: the network pools install it around their own waits"},
      {"platform/devices/Opc.h:SetBackend", nullptr,
       "no OPC on this system: the default back end says so, as the program must"},
      {"platform/devices/SerialIdentity.h:SetDeviceTreeRoot", nullptr, kNotASeam},
      {"platform/devices/SerialIdentity.h:SetSharedSerials", nullptr, kNotASeam},
      {"platform/devices/SerialPort.h:SetEventPoster", Is(serial::EventPosterBound), "the program's services"},
      {"platform/devices/SerialPort.h:SetLineBackend", nullptr, kTestsOnly},
      {"platform/devices/SerialPort.h:SetOutputDropReporter", Is(serial::OutputDropReporterBound), "the hardware layer"},
      {"platform/devices/SerialPort.h:SetRunNumberSource", Is(serial::RunNumberSourceBound), "the hardware layer"},
      {"platform/devices/SerialPortList.h:SetAdapterFollowedHandler", Is(serial::AdapterFollowedHandlerBound),
       "the hardware layer"},
      {"platform/devices/SerialPortList.h:SetComDevicePath", nullptr, kNotASeam},
      {"platform/devices/SerialPortList.h:SetMachineIdFile", nullptr, kNotASeam},
      // Bound by a compiled program only, where main() notes its own device set-up for the next
      // compile (found::WatchOwnDevices); the designer's settings are no folder a compile finds.
      {"platform/devices/SerialPortList.h:SetDevicesWrittenHook", nullptr,
       "bound in compiled mode by main(); the designer has no compiled folder to note"},
      {"platform/devices/SerialPortList.h:SetSettingsLockTextMaker", Is(serial::SettingsLockTextMakerBound),
       "the hardware layer"},
      {"platform/devices/SerialPortList.h:SetSettingsLockedHandler", Is(serial::SettingsLockedHandlerBound),
       "the hardware layer"},
      {"platform/devices/SerialRefusal.h:SetOpenRefusedHandler", Is(serial::OpenRefusedHandlerBound), "the hardware layer"},
  };
}

// What the model layers' headers declare as seams: registrations at namespace scope (Set..,
// Install.., Register.. followed by a capital; ..ForTests is a test's by its name), hooks held in
// static std::function members, and the callbacks and interface pointers of the objects the
// program's windows hold (the boards, the project, the panel document).
std::set<std::string> DeclaredSeams() {
  namespace fs = std::filesystem;
  const std::string root = KEL_SOURCE_DIR;
  const QRegularExpression reg(R"(^[A-Za-z_][A-Za-z0-9_:<>]*[&*]? +((?:Set|Install|Register)[A-Z0-9][A-Za-z0-9_]*)\()");
  const QRegularExpression hook(R"(^\s+static (?:inline )?std::function<.*> ([A-Za-z0-9_]+);)");
  const QRegularExpression member(R"(^\s+(?:std::function<.*>|(?:class )?(?:Host|TRunView)\*) ([A-Za-z0-9_]+)(?: = nullptr)?;)");
  const std::set<std::string> objects = {"core/Schaltung.h", "core/Project.h", "panel/PanelDocument.h"};
  std::set<std::string> out;
  for (const char* layer : {"core", "components", "hardware", "panel", "platform"}) {
    for (const auto& e : fs::recursive_directory_iterator(root + "/" + layer)) {
      if (!e.is_regular_file() || e.path().extension() != ".h") continue;
      const std::string rel = fs::relative(e.path(), root).generic_string();
      if (rel.rfind("platform/qt/", 0) == 0) continue;  // the program's own side
      std::ifstream in(e.path());
      std::string line;
      while (std::getline(in, line)) {
        const QString l = QString::fromLatin1(line.c_str());
        if (auto m = reg.match(l); m.hasMatch() && !m.captured(1).endsWith("ForTests"))
          out.insert(rel + ":" + m.captured(1).toStdString());
        if (auto m = hook.match(l); m.hasMatch()) out.insert(rel + ":" + m.captured(1).toStdString());
        if (objects.count(rel))
          if (auto m = member.match(l); m.hasMatch() && !l.contains("static ")) out.insert(rel + ":" + m.captured(1).toStdString());
      }
    }
  }
  return out;
}

struct Built {
  Built() {
    UsePrivateHome();
    InitTranslator();
  }
  TProgramServices services{false, std::string(KEL_BUILD_DIR) + "/help"};
  TProgramWindow program{services, false};
};

}  // namespace

TEST(ProgramSeams, EverySeamTheModelLayersDeclareIsInTheTable) {
  std::set<std::string> table;
  for (const Seam& s : Table()) {
    EXPECT_TRUE(table.insert(s.key).second) << s.key << " twice";
    EXPECT_TRUE(s.bound || (s.why && *s.why)) << s.key << ": neither bound nor explained";
  }
  const std::set<std::string> declared = DeclaredSeams();
  ASSERT_GT(declared.size(), 50u) << "the scan reads the headers";
  for (const std::string& d : declared)
    EXPECT_TRUE(table.count(d)) << d << " is a seam the table does not name: bind it where the program starts "
                                   "(app/ProgramSetup.cpp, the main window) or say why its default is right";
  for (const std::string& t : table) EXPECT_TRUE(declared.count(t)) << t << " is in the table but no header declares it";
}

TEST(ProgramSeams, TheProgramAsMainBuildsItBindsEverySeamItNeeds) {
  Built b;
  Program p{b.services, b.program};
  for (const Seam& s : Table()) {
    if (s.bound) {
      EXPECT_TRUE(s.bound(p)) << s.key << " is not bound; " << s.why << " should bind it";
    }
  }

  // A macro's board in its tab is shown by the same view and holds the same seams.
  const std::string dir = testfolders::Folder("program_seams");
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/Macro_half_adder.prj");
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(files::WriteAllAtomic(dir + "Macro_half_adder.prj", *bytes));
  ui::ScopedScriptedUi scripted;
  ASSERT_TRUE(p.w().Project().OpenProject(dir + "Macro_half_adder.prj"));
  TMakro* m = nullptr;
  for (const auto& o : p.w().Project().MainPlatine().Objects())
    if (auto* x = dynamic_cast<TMakro*>(o.get())) m = x;
  ASSERT_TRUE(m && m->InnerBoard());
  p.w().Project().MakroOpen(*m);
  ASSERT_EQ(&p.Shown(), m->InnerBoard());
  for (const Seam& s : Table()) {
    if (s.bound && s.key.rfind("core/Schaltung.h:", 0) == 0 && s.key.find(":Set") == std::string::npos) {
      EXPECT_TRUE(s.bound(p)) << s.key << " on the macro's board in its tab";
    }
  }
}
