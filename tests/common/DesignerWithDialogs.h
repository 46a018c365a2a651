#pragma once
// The designer's main window with its options dialog and memory editor installed as the program
// installs them, for the tests that drive a component's dialogs as its user does.
#include <QTest>
#include <set>
#include <string>

#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "app/dialogs/DLG_RAM_ROM.h"
#include "app/dialogs/Dlg_Default.h"
#include "common/MainWindowDriving.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/digital/DialogSeams.h"
#include "core/Iobt.h"
#include "core/MainFlags.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/ScriptedUi.h"

struct DesignerWithDialogs {
  ui::ScopedScriptedUi ui;
  TDefault_Dlg options;
  TForm1 w{false};
  // Its settings in the test's folder `name`; a run started goes slow, so that a key stops it.
  explicit DesignerWithDialogs(const std::string& name) {
    UsePrivateHome();
    InitTranslator();
    InstallOptionsDialog(&options);
    InstallHexEditor();
    ShowMainWindow(w, testfolders::Folder(name), 1100, 760);
    w.SetFastMode(false);
  }
  ~DesignerWithDialogs() {
    if (Running) QTest::keyClick(&w, Qt::Key_Escape);
    SetHexEditorForm(nullptr);
    InstallOptionsDialog(nullptr);
    LanguageIndex = 0;
    ui.Answers = {ui::idNo};
    w.close();
  }
  DesignerWithDialogs(const DesignerWithDialogs&) = delete;
  DesignerWithDialogs& operator=(const DesignerWithDialogs&) = delete;

  TPlatine& Board() { return w.Project().MainPlatine(); }
  // As the library strip places a component: it follows the mouse, a click drops it. The one it
  // dropped, nullptr when none came.
  TIOBauteil* Place(const std::string& cls, int x, int y) {
    std::set<const TBauteil*> before;
    for (const auto& o : Board().Objects()) before.insert(o.get());
    EXPECT_TRUE(w.BoardView().PlaceComponent(cls)) << cls;
    const TPoint at = Board().ToDevice(TPoint{x, y});
    QTest::mouseMove(&w.BoardView(), {at.X, at.Y});
    QTest::mouseClick(&w.BoardView(), Qt::LeftButton, {}, {at.X, at.Y});
    for (const auto& o : Board().Objects())
      if (!before.count(o.get()) && std::string(o->ClassName()) == cls) return dynamic_cast<TIOBauteil*>(o.get());
    return nullptr;
  }
};
