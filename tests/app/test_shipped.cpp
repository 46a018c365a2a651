// What ships with the program and is made by it at build time: every example opens, runs and
// is written back byte for byte by the project writer; the help set has the program's pages
// and one per component context in all three languages; the about box and its splash.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <dirent.h>

#include "platform/ScriptedUi.h"
#include "app/HelpViewer.h"
#include "app/InfoDlg.h"
#include "app/MainWindow.h"
#include "app/QtRunLoop.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/PanelDocument.h"
#include "platform/Files.h"
#include "common/PrivateHome.h"
#include "platform/UiServices.h"

namespace {

std::vector<std::string> Examples() {
  std::vector<std::string> out;
  const std::string dir = std::string(KEL_BUILD_DIR) + "/Beispiele/";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.substr(n.size() - 4) == ".prj") out.push_back(dir + n);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(Shipped, EveryExampleOpensRunsAndIsWrittenBackUnchanged) {
  LanguageIndex = 0;
  ui::ScopedScriptedUi ui;
  UsePrivateHome();
  files::RemoveFile(files::SettingsDir() + "EXPKEL.INI");
  const auto examples = Examples();
  ASSERT_GE(examples.size(), 10u);
  TForm1 w(false);
  std::string copy;
  for (const std::string& path : examples) {
    ui.Answers = {ui::idNo};
    ASSERT_TRUE(w.Project().OpenProject(path)) << path << (ui.Boxes.empty() ? std::string() : ": " + ui.Boxes.back().Text);
    TPlatine& b = w.Project().MainPlatine();
    EXPECT_GT(b.Count(), 2) << path;
    EXPECT_GT(w.Panel().MainDesign()->ElementCount(), 0) << path;
    copy = files::TempDir() + "copy_" + files::FileNamePart(path);
    ASSERT_TRUE(w.Project().SaveProject(copy));
    const auto a = files::ReadAll(copy), b0 = files::ReadAll(path);
    ASSERT_TRUE(a && b0);
    // KEL_EXAMPLES_OUT=<folder>: a shipped example that reading and saving changes is written
    // there as the program saves it, so the examples folder holds the program's own fix-point.
    if (const char* out = std::getenv("KEL_EXAMPLES_OUT"); out && *out && *a != *b0)
      files::WriteAllAtomic(std::string(out) + "/" + files::FileNamePart(path), *a);
    std::size_t at = 0;
    while (at < a->size() && at < b0->size() && (*a)[at] == (*b0)[at]) ++at;
    EXPECT_EQ(at, b0->size()) << path << ": written back differs at byte " << at << " of " << b0->size();
    EXPECT_EQ(a->size(), b0->size()) << path;
    // A short run: prepared, stepped, stopped.
    b.SimStart();
    for (int i = 0; i < 50; ++i) b.Step();
    b.SimStop();
  }
}

TEST(Shipped, TheClockDrivesTheCounterInTheSecondExample) {
  LanguageIndex = 0;
  ui::ScopedScriptedUi ui;
  UsePrivateHome();
  files::RemoveFile(files::SettingsDir() + "EXPKEL.INI");
  TForm1 w(false);
  ASSERT_TRUE(w.Project().OpenProject(std::string(KEL_BUILD_DIR) + "/Beispiele/02_Takt_Zaehler.prj"));
  TPlatine& b = w.Project().MainPlatine();
  TIOBauteil* counter = nullptr;
  for (const auto& o : b.Objects())
    if (std::string(o->ClassName()) == "TBTCNT4") counter = static_cast<TIOBauteil*>(o.get());
  ASSERT_NE(counter, nullptr);
  b.SimStart();
  std::set<int> seen;
  for (int t = 0; t < 40; ++t) {
    b.Tick();
    for (int i = 0; i < 3; ++i) b.Step();
    int v = 0;
    for (int o = 0; o < 4; ++o) v |= (counter->Output(o).Val >= 2.5L) << o;
    seen.insert(v);
  }
  b.SimStop();
  EXPECT_GE(seen.size(), 4u);
}

TEST(Shipped, HelpPagesInThreeLanguagesByContext) {
  const std::string help = std::string(KEL_BUILD_DIR) + "/help";
  THelpViewer viewer(help);
  for (int lang = 0; lang < 3; ++lang) {
    LanguageIndex = static_cast<std::uint8_t>(lang);
    for (int ctx : {kHelpContents, kHelpMainWindow, kHelpBoard, kHelpLibrary, kHelpPanel, kHelpRun})
      EXPECT_TRUE(files::FileExists(viewer.PageFor(ctx))) << lang << " " << ctx;
    // Every component class with a help context has its page.
    for (const std::string& cls : RegisteredBauteilClasses()) {
      auto o = CreateBauteil(cls);
      auto* c = dynamic_cast<TIOBauteil*>(o.get());
      if (!c || o->HelpContext <= 0 || cls == "TIOBauteil" || cls == "TGrundBT" || cls == "TBTFront") continue;
      EXPECT_NE(viewer.PageFor(o->HelpContext).find("/" + std::to_string(o->HelpContext) + ".html"),
                std::string::npos)
          << cls;
    }
    // A context without a page opens the contents.
    EXPECT_NE(viewer.PageFor(987654).find("/0.html"), std::string::npos);
  }
  LanguageIndex = 2;
  viewer.ShowTopic("Kelvanto40.CHM", kHelpRun);
  EXPECT_TRUE(viewer.Browser()->toPlainText().contains("simulation"));
  viewer.close();
  LanguageIndex = 0;
}

TEST(Shipped, AboutBoxAndSplash) {
  TInfoDlg about;
  about.show();
  EXPECT_EQ(about.L_Adresse->y(), 174);
  const int buttonTop = about.OKBtn->y();
  EXPECT_EQ(about.WebLabel->x(), (about.width() - about.WebLabel->width()) / 2);
  about.SetAddress("Kelvanto\nZeile 2\nZeile 3\nZeile 4\nZeile 5\nZeile 6");
  EXPECT_GT(about.OKBtn->y(), buttonTop);
  EXPECT_EQ(about.L_Adresse->x(), (about.width() - about.L_Adresse->width()) / 2);
  about.close();

  TInfoDlg splash;
  splash.MakeSplash();
  EXPECT_TRUE(splash.Splash());
  EXPECT_EQ(splash.size(), QSize(270, 150));
  EXPECT_FALSE(splash.OKBtn->isVisibleTo(&splash));
}
