#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Artwork.h"
#include "app/HelpViewer.h"
#include "app/InfoDlg.h"
#include "app/MainWindow.h"
#include "app/ProgramSetup.h"
#include "app/ProgramOptions.h"
#include "app/QtTranslations.h"
#include "app/SelfCheck.h"
#include "panel/Frontplatte.h"
#include "panel/media/web/WebEngineBrowser.h"
#include "app/dialogs/Dialogs.h"
#include "core/FoundSettings.h"
#include "core/MainSettings.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/FilesBelow.h"
#include "platform/WorkingFolder.h"
#include "app/DeviceNotesWindow.h"
#include "platform/DeviceNotes.h"
#include "platform/Help.h"
#include "platform/ProgramStart.h"
#include "platform/qt/QtStrings.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/KeychainStore.h"
#include "platform/qt/QtUiServices.h"
#include "platform/qt/TextPaste.h"
#include "platform/devices/PortGrant.h"
#include "platform/devices/SerialPort.h"
#include "app/dialogs/DLG_Hardware.h"
#include "app/dialogs/Dlg_SupportedHardware.h"
#include "hardware/DeviceFamilies.h"

namespace {
// "--devices": the supported-hardware table with this machine's state, for a user without a
// display; no window and no Qt platform is needed for it.
bool PrintDevices(int argc, char** argv) {
  bool asked = false;
  for (int i = 1; i < argc; ++i) asked = asked || std::string(argv[i]) == "--devices";
  if (!asked) return false;
  InitProgramFolder();
  InitTranslator();
  LanguageIndex = static_cast<std::uint8_t>(ReadLanguageSetting());
  std::fputs(AnsiToUtf8(DevicesReport()).c_str(), stdout);
  FreeTranslator();
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  // First of all, while this is the only thread and nothing but the program's own libraries is
  // loaded: the ports root permits are granted and CAP_SYS_RAWIO is given up, so that no plug-in
  // or library loaded later runs with it. A capability that cannot be dropped stops the program.
  // The command line is only read here: nothing is loaded or started before the capability is
  // given up.
  const TStartOptions start = ParseStartOptions(std::vector<std::string>(argv + 1, argv + argc));
  // A terminal answer (usage, version, a refused option) reaches no port, so it grants none and
  // prints nothing but its answer.
  if (!devices::SecureStart(start.Request == TStartRequest::Run)) {
    std::fputs("kelvanto: CAP_SYS_RAWIO could not be dropped; the program does not start.\n", stderr);
    return 1;
  }
  // The desktop's opener and every other program are found in absolute folders only, also those
  // Qt starts on its own: an empty or "." entry of PATH would let the current folder supply them.
  sys::DropRelativeSearchPath();
  // Opening a project makes its folder the current one: the settings and temporary folders the
  // environment names relative to where the program was started stay where they were.
  files::AnchorEnvironmentFolders();
  // Answered before Qt, the libraries or a display are touched: a user asking for the usage
  // from a terminal gets it, and nothing else, even without a display.
  {
    if (start.Request != TStartRequest::Run) {
      InitProgramFolder();
      const int language = ReadLanguageSetting();
      if (start.Request == TStartRequest::Version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
      }
      if (start.Request == TStartRequest::Help) {
        std::fputs(UsageText(language).c_str(), stdout);
        return 0;
      }
      if (start.Request == TStartRequest::UnknownLanguage) {
        std::fputs(UnknownLanguageText(start.Refused, language).c_str(), stderr);
        return 2;
      }
      std::fputs(RefusedText(start.Refused, language).c_str(), stderr);
      std::fputs(UsageText(language).c_str(), stderr);
      return 2;
    }
  }
  if (PrintDevices(argc, argv)) return 0;
  // Without any display that answers, Qt would abort the process with its own message: the user
  // is told instead how to start the program.
  std::string silent;
  if (const std::vector<std::string> given(argv + 1, argv + argc);
      NoDisplayReachable(given, CurrentDisplayEnvironment(), &silent)) {
    InitProgramFolder();
    std::fputs(NoDisplayText(argv[0], given, ReadLanguageSetting(), silent).c_str(), stderr);
    return 1;
  }
  PrepareWebEngine();
  QApplication app(argc, argv);
  // Before the first window: no text field of the program may paste by waiting on another one.
  textpaste::Install();
  InstallWebEngineBrowser();
  QApplication::setApplicationName("Kelvanto 4.0");
  // The splash draws pictures before the services below are made.
  InstallQtCanvas();
  InitProgramFolder();
  std::vector<std::string> args;
  // A project named on the command line may lie in a folder named in letters the code page lacks.
  for (int i = 1; i < argc; ++i) args.push_back(files::FromOsPath(argv[i]));
  const TSelfCheckOptions selfCheck = ParseSelfCheck(args);
  const bool compiled = IsCompiledModeName(files::ExecutableName());
  if (compiled) {
    // A compiled program keeps its settings beside itself ("Settings/", "Sprache.ini"), as
    // the compiler laid them out; it never touches the designer's own.
    ::setenv("KELVANTO_HOME", files::OsPath(ProgramFolder).c_str(), 1);
    // Its folder may have come in an archive with links planted in it: what it writes there (its
    // values, settings, data) stays there.
    static files::GuardedFolder ownFolder(ProgramFolder);
    // The hardware set-up made here is this account's own: the next compile into the folder keeps
    // it, where it sets aside device settings nobody on this machine chose.
    found::WatchOwnDevices(ProgramFolder);
    std::fprintf(stderr, "kelvanto: running in compiled mode\n");
  }
  // Every later window may translate from its constructor, so the language comes first.
  InitTranslator();
  LanguageIndex = static_cast<std::uint8_t>(selfCheck.Language >= 0 ? selfCheck.Language : ReadLanguageSetting());
  InstallQtTranslations(LanguageIndex);

  std::unique_ptr<TInfoDlg> splash;
  if (!compiled && !selfCheck.Active) {
    splash = std::make_unique<TInfoDlg>();
    splash->SetPicture(TitlePicture(ProgramFolder));
    splash->MakeSplash();
    splash->show();
    QApplication::processEvents();
  }

  int rc;
  {
    TProgramServices services(selfCheck.Active, ProgramFolder + "help");
    TProgramWindow program(services, compiled);
    TForm1& w = program.Window();
    splash.reset();
    if (selfCheck.Active) {
      w.StartUp(TCommandLine{});
      rc = RunSelfCheck(w, services.Help(), selfCheck);
    } else {
      w.StartUp(ParseCommandLine(args));
      rc = app.exec();
    }
    // Whatever else of the program changed its device settings during the run (an adapter it
    // noted) is its own as well.
    if (compiled) found::NoteWritten(ProgramFolder, found::kDevicesPlace, found::Writer::Program);
  }
  FreeTranslator();
  return rc;
}
