// A local page on its road: a project with a browser element saved, opened, its run started and
// the answer given; the view then loads the page and what the page names as the page view does,
// each file through the check the view holds it to. A page of the project reads the project's
// tree; a page lying where everything else of the user's lies reads nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <cstdlib>
#include <filesystem>

#include "ProjectRig.h"
#include "common/PrivateHome.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "panel/media/BT_Media.h"
#include "panel/media/BrowserView.h"
#include "panel/media/FP_WebBrowser.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;

// A view that loads as the page view does: the page's folder tree is set by the address the
// program chose, the page and then every file its "src" names are requested, and a file loads
// only when the request check lets it through and it can be read.
struct LoadingView : TBrowserView {
  void SetGeometry(const QRect&) override {}
  void Navigate(const std::string& address, bool) override {
    const QUrl page = PageUrl(address);
    const QString folder = PageFolder(page);
    auto request = [&](const QUrl& url) {
      QFile f(url.toLocalFile());
      const bool ok = PageRequestAllowed(url, folder) && f.open(QIODevice::ReadOnly);
      (ok ? loaded : refused).push_back(url.toLocalFile().toStdString());
      return ok ? f.readAll() : QByteArray();
    };
    const QString html = QString::fromUtf8(request(page));
    static const QRegularExpression src("src=\"([^\"]*)\"");
    for (auto it = src.globalMatch(html); it.hasNext();) request(page.resolved(QUrl(it.next().captured(1))));
  }
  void Refresh() override {}
  void GoForward() override {}
  void GoBack() override {}
  bool Busy() const override { return false; }
  std::string LocationURL() const override { return {}; }
  std::string LocationName() const override { return {}; }
  std::vector<std::string> loaded, refused;
};

struct Views {
  Views() {
    SetBrowserViewFactory([this](QWidget*) {
      auto v = std::make_unique<LoadingView>();
      last = v.get();
      return v;
    });
  }
  ~Views() { SetBrowserViewFactory(nullptr); }
  LoadingView* last = nullptr;
};

void Put(const std::string& path, const std::string& text) {
  files::MakeDirs(files::FolderPart(path));
  ASSERT_TRUE(files::WriteAllAtomic(path, text)) << path;
}

// The project saved at `file` with a browser whose page is `page`, opened again and its run
// started with Yes: the question's texts, and the view that loaded the page (none when the page
// was held).
struct PageRun {
  PageRun(const std::string& file, const std::string& page) {
    {
      ProjectRig maker;
      auto& www = static_cast<TBTBrowser&>(maker.Drop(maker.project.MainPlatine(), "TBTBrowser", 300, 300));
      www.Element()->HomeAddress = www.Element()->CurrentAddress = "file://" + page;
      EXPECT_TRUE(maker.project.SaveProject(file));
    }
    EXPECT_TRUE(rig.project.OpenProject(file));
    TPlatine& b = rig.project.MainPlatine();
    TBTBrowser* www = nullptr;
    for (const auto& o : b.Objects())
      if (auto* w = dynamic_cast<TBTBrowser*>(o.get())) www = w;
    EXPECT_NE(www, nullptr);
    if (!www) return;
    rig.ui.Answers = {ui::idYes};
    trust::ApplyBeforeRun(b, file, false);
    www->SimStart();
    QCoreApplication::processEvents();
    for (const auto& box : rig.ui.Boxes) questions.push_back(box.Text);
    view = views.last;
  }
  ~PageRun() { ProjectFolder = keep; }
  std::string keep = ProjectFolder;
  Views views;
  ProjectRig rig;
  std::vector<std::string> questions;
  LoadingView* view = nullptr;
};

// An old project's page in a sub-folder with its pictures in "../img/": one question, which names
// the project's folder and everything below it, and the picture loads. A key in a hidden folder of
// the project stays unread.
TEST(BrowserRoads, APageInsideItsProjectReadsTheProjectsTree) {
  LanguageIndex = 1;
  const std::string dir = files::TempDir() + "browser_roads_site/";
  fs::remove_all(dir);
  Put(dir + "html/index.html", "<html><body><img src=\"../img/logo.png\"><script src=\"../.keys/id\"></script></body></html>");
  Put(dir + "img/logo.png", "PNG");
  Put(dir + ".keys/id", "KEY");
  const std::string real = fs::canonical(dir).string();
  {
    PageRun run(dir + "Site.prj", dir + "html/index.html");
    ASSERT_EQ(run.questions.size(), 1u);
    EXPECT_NE(run.questions[0].find("reads " + real + "/ and everything below it"), std::string::npos) << run.questions[0];
    ASSERT_NE(run.view, nullptr) << "the page loads after Yes";
    EXPECT_EQ(run.view->loaded, (std::vector<std::string>{dir + "html/index.html", dir + "img/logo.png"}));
    EXPECT_EQ(run.view->refused, std::vector<std::string>{dir + ".keys/id"});
  }
  fs::remove_all(dir);
  LanguageIndex = 0;
}

// A page lying in the home folder's root, or in the temporary folder, beside everything else of
// the user's (his keys, other accounts' files): after Yes it reads nothing there, itself included,
// and the question says so.
TEST(BrowserRoads, APageInTheHomeFolderOrTheTemporaryFolderReadsNothingThere) {
  LanguageIndex = 1;
  UsePrivateHome();
  const std::string home = files::TempDir() + "browser_roads_home/";
  fs::remove_all(home);
  files::MakeDirs(home);
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", home.c_str(), 1);
  const std::string tmp = fs::canonical(fs::temp_directory_path()).string() + "/";
  for (const std::string& where : {home, tmp}) {
    SCOPED_TRACE(where);
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    const std::string page = where + "browser_roads_page.html";
    Put(page, "<html><body><img src=\"browser_roads_id_rsa\"></body></html>");
    Put(where + "browser_roads_id_rsa", "PRIVATE KEY");
    {
      PageRun run(where + "BrowserRoads.prj", page);
      ASSERT_EQ(run.questions.size(), 1u);
      EXPECT_NE(run.questions[0].find(": nothing, no page reads the home folder"), std::string::npos) << run.questions[0];
      if (run.view) {
        EXPECT_TRUE(run.view->loaded.empty()) << run.view->loaded.front();
      }
    }
    for (const auto& e : fs::directory_iterator(where)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("browser_roads_", 0) == 0 || name.rfind("BrowserRoads", 0) == 0 || name.rfind("BROWSERROADS", 0) == 0)
        fs::remove(e.path());
    }
  }
  ::setenv("HOME", oldHome.c_str(), 1);
  fs::remove_all(home);
  LanguageIndex = 0;
}

}  // namespace
