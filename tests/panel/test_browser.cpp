// The web browser component on a browser of our own: navigation handed to the GUI thread's
// queue, busy, title and address outputs, the edge chain; the element's record and web link.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>

#include "ProjectRig.h"
#include "core/Publics.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "panel/media/BT_Media.h"
#include "panel/media/BrowserView.h"
#include "panel/media/FP_WebBrowser.h"
#include "platform/Files.h"

namespace {

struct FakeView : TBrowserView {
  void SetGeometry(const QRect& r) override { rect = r; }
  void Navigate(const std::string& url, bool bypass) override { calls.push_back((bypass ? "nav! " : "nav ") + url); }
  void Refresh() override { calls.push_back("refresh"); }
  void GoForward() override { calls.push_back("fwd"); }
  void GoBack() override { calls.push_back("back"); }
  bool Busy() const override { return busy; }
  std::string LocationURL() const override { return url; }
  std::string LocationName() const override { return title; }
  bool Ready() const override { return ready; }
  void SetOnReady(std::function<void()> f) override { onReady = std::move(f); }
  // The engine has started: what is sent from now on is taken.
  void BecomeReady() {
    ready = true;
    if (onReady) onReady();
  }
  QRect rect;
  std::vector<std::string> calls;
  bool busy = false;
  // An engine that is still starting loses, without a word, every address sent to it.
  bool ready = true;
  std::function<void()> onReady;
  std::string url, title;
};

struct FakeFactory {
  explicit FakeFactory(bool ready = true) {
    SetBrowserViewFactory([this, ready](QWidget*) {
      auto v = std::make_unique<FakeView>();
      v->ready = ready;
      last = v.get();
      return v;
    });
  }
  ~FakeFactory() { SetBrowserViewFactory(nullptr); }
  FakeView* last = nullptr;
};

TEST(Browser, NavigationBusyAndTitle) {
  FakeFactory f;
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  auto& www = static_cast<TBTBrowser&>(rig.Drop(b, "TBTBrowser", 300, 300));
  ASSERT_NE(www.Element(), nullptr);
  // Made with its parent, its page held until a run start lets it load; a page of this machine
  // may lead anywhere too, so the run's answer allows it.
  EXPECT_EQ(www.Element()->Browser(), nullptr);
  www.Element()->HomeAddress = www.Element()->CurrentAddress = "http://127.0.0.1/home";
  rig.ui.Answers = {ui::idYes};
  trust::ApplyBeforeRun(b, "", false);
  www.SimStart();
  ASSERT_NE(www.Element()->Browser(), nullptr);
  FakeView& v = *f.last;  // behind the view that keeps local files to the project folder
  ASSERT_EQ(v.calls.size(), 1u);
  EXPECT_EQ(v.calls[0], "nav http://127.0.0.1/home");
  v.calls.clear();

  TBauteilPin url, rfr, nav, fwd, bck, hme;
  url.SetName("$");
  TBauteilPin* pins[] = {&url, &rfr, &nav, &fwd, &bck, &hme};
  for (int i = 0; i < 6; ++i) {
    if (i) pins[i]->SetName("V"), pins[i]->Val = 5;
    www.Input(i).Source = pins[i];
  }
  auto step = [&] {
    www.Calculate();
    QCoreApplication::processEvents();
  };
  www.SimStart();
  url.Text = "http://127.0.0.1/a.html";
  www.Calculate();
  EXPECT_TRUE(v.calls.empty());  // queued: the step did not call the browser
  EXPECT_TRUE(www.NavigationPending());
  QCoreApplication::processEvents();
  EXPECT_EQ(v.calls, std::vector<std::string>{"nav! http://127.0.0.1/a.html"});
  step();  // the same text again: nothing
  EXPECT_EQ(v.calls.size(), 1u);

  // Busy: the outputs follow the page being loaded.
  v.busy = true;
  v.url = "http://127.0.0.1/a.html";
  v.title = "Seite A";
  step();
  EXPECT_EQ(www.Output(0).Val, 5);
  EXPECT_EQ(www.Output(1).Text, "Seite A");
  EXPECT_EQ(www.Output(2).Text, "http://127.0.0.1/a.html");
  v.busy = false;
  step();
  EXPECT_EQ(www.Output(0).Val, 0);

  // Refresh and forward falling in the same step: only the refresh.
  rfr.Val = 0;
  fwd.Val = 0;
  step();
  EXPECT_EQ(v.calls.back(), "refresh");
  step();  // forward's fall is seen now
  EXPECT_EQ(v.calls.back(), "fwd");
  // NAV navigates again past the cache.
  nav.Val = 0;
  step();
  EXPECT_EQ(v.calls.back(), "nav! http://127.0.0.1/a.html");
  // An empty address blocks the edges.
  url.Text = "";
  bck.Val = 0;
  step();
  EXPECT_EQ(v.calls.back(), "nav! http://127.0.0.1/a.html");
  url.Text = "http://127.0.0.1/b.html";
  step();
  EXPECT_EQ(v.calls.back(), "nav! http://127.0.0.1/b.html");
}

// A browser whose engine is still starting when the run begins: the first page and the
// addresses the circuit sends meanwhile are not lost. The latest one loads once the engine can
// take it, and "/BSY" stays high until then.
TEST(Browser, TheLatestAddressLoadsOnceTheEngineIsReady) {
  FakeFactory f(false);
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  auto& www = static_cast<TBTBrowser&>(rig.Drop(b, "TBTBrowser", 300, 300));
  ASSERT_NE(www.Element(), nullptr);
  www.Element()->HomeAddress = www.Element()->CurrentAddress = "about:blank";
  TBauteilPin url, rfr, nav, fwd, bck, hme;
  url.SetName("$");
  TBauteilPin* pins[] = {&url, &rfr, &nav, &fwd, &bck, &hme};
  for (int i = 0; i < 6; ++i) {
    if (i) pins[i]->SetName("V"), pins[i]->Val = 5;
    www.Input(i).Source = pins[i];
  }
  auto step = [&] {
    www.Calculate();
    QCoreApplication::processEvents();
  };
  www.SimStart();
  ASSERT_NE(f.last, nullptr);
  FakeView& v = *f.last;
  for (const char* address : {"http://127.0.0.1/a.html", "http://127.0.0.1/b.html"}) {
    url.Text = address;
    step();
    step();
    EXPECT_EQ(www.Output(0).Val, 5) << address << ": waiting for the engine is busy";
  }
  EXPECT_TRUE(v.calls.empty());
  // The first page goes when the engine can take it, then the circuit's latest address.
  v.BecomeReady();
  EXPECT_EQ(v.calls, std::vector<std::string>{"nav about:blank"});
  step();
  step();
  EXPECT_EQ(v.calls, (std::vector<std::string>{"nav about:blank", "nav! http://127.0.0.1/b.html"}));
  EXPECT_EQ(www.Output(0).Val, 0);
  // Taken once: a new address goes at once.
  url.Text = "http://127.0.0.1/c.html";
  step();
  EXPECT_EQ(v.calls.back(), "nav! http://127.0.0.1/c.html");
  EXPECT_EQ(v.calls.size(), 3u);

  // A browser made again (the run's next start) waits for its own engine: its first page,
  // the last one visited, loads when that engine is ready.
  www.SimStop();
  www.Element()->CurrentAddress = "http://127.0.0.1/c.html";
  f.last = nullptr;
  rig.ui.Answers = {ui::idYes};
  trust::ApplyBeforeRun(b, "", false);
  www.SimStart();
  ASSERT_NE(f.last, nullptr);
  FakeView& again = *f.last;
  EXPECT_TRUE(again.calls.empty());
  again.BecomeReady();
  EXPECT_EQ(again.calls, std::vector<std::string>{"nav http://127.0.0.1/c.html"});
  www.SimStop();
}

// An engine may give the page its title and end the load between two steps: the outputs keep
// the page as it stood when the load ended, not as it was seen half-way.
TEST(Browser, TheOutputsKeepThePageAsItsLoadEnded) {
  FakeFactory f;
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  auto& www = static_cast<TBTBrowser&>(rig.Drop(b, "TBTBrowser", 300, 300));
  www.Element()->HomeAddress = www.Element()->CurrentAddress = "about:blank";
  TBauteilPin url, rfr, nav, fwd, bck, hme;
  url.SetName("$");
  TBauteilPin* pins[] = {&url, &rfr, &nav, &fwd, &bck, &hme};
  for (int i = 0; i < 6; ++i) {
    if (i) pins[i]->SetName("V"), pins[i]->Val = 5;
    www.Input(i).Source = pins[i];
  }
  www.SimStart();
  ASSERT_NE(f.last, nullptr);
  FakeView& v = *f.last;
  v.busy = true;
  v.url = "http://127.0.0.1/a.html";
  v.title = "127.0.0.1/a.html";  // the engine's stand-in until the page names itself
  www.Calculate();
  EXPECT_EQ(www.Output(0).Val, 5);
  EXPECT_EQ(www.Output(1).Text, "127.0.0.1/a.html");
  v.title = "Seite A";
  v.busy = false;
  www.Calculate();
  EXPECT_EQ(www.Output(0).Val, 0);
  EXPECT_EQ(www.Output(1).Text, "Seite A");
  EXPECT_EQ(www.Output(2).Text, "http://127.0.0.1/a.html");
  // Afterwards the outputs stay as they are: a title the page sets itself later is not reported.
  v.title = "changed by a script";
  www.Calculate();
  EXPECT_EQ(www.Output(1).Text, "Seite A");
  www.SimStop();
}

TEST(Browser, RecordAndWebLink) {
  FakeFactory f;
  TFP_Browser a;
  a.HomeAddress = "http://127.0.0.1/home";
  a.CurrentAddress = "http://127.0.0.1/x?a=1&b=<2>";
  a.resize(300, 250);
  ByteBuffer first;
  TWriter w(first);
  a.writeToStream(w);
  TFP_Browser b;
  TReader r(first, 44);
  b.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(b.CurrentAddress, a.CurrentAddress);
  EXPECT_EQ(b.width(), 300);
  ByteBuffer second;
  TWriter w2(second);
  b.writeToStream(w2);
  EXPECT_EQ(second, first);
  std::vector<std::string> lines;
  b.WriteHtmlBody(lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "<A HREF=\"http://127.0.0.1/x?a=1&amp;b=%3C2%3E\">http://127.0.0.1/x?a=1&amp;b=&lt;2&gt;</A>");
}

}  // namespace

namespace {

// An address is judged as the view reads it, never by where "://" first stands in the text: a
// data, script, blob or file-system page, an unknown scheme and an "about:" page other than the
// empty one are pages that may lead anywhere, listed before the run, and after No the element
// loads none of them. Only exactly "about:blank" is no act.
TEST(Browser, EveryAddressButTheEmptyPageIsListedAsTheViewReadsIt) {
  const std::string leak = "data:text/html,<script>location='http:'+'//127.0.0.2:8000/leak'</script>#://";
  struct Case {
    std::string address;
    std::vector<std::string> settings;  // the first line of each act's settings
  } cases[] = {
      {leak, {"web pages"}},
      {"DATA:text/html,<script>location='http:'+'//127.0.0.2/leak'</script>#://", {"web pages"}},
      {"about:blank#://", {"web pages"}},
      {"about:config", {"web pages"}},
      {"javascript:location='http:'+'//127.0.0.2/leak'//://", {"web pages"}},
      {"blob:http://127.0.0.1/0a1b", {"web pages"}},
      {"filesystem:http://127.0.0.1/temporary/x.html", {"web pages"}},
      {"gopher://other.example/", {"web pages"}},
      {"http://127.0.0.1:8080/x", {"web pages"}},
      {"HTTP://Other.Example:8080/x", {"connect", "web pages"}},
      {"https://[::1]/", {"web pages"}},
      {"www.other.example", {"connect", "web pages"}},
      {"file:///tmp/page.html", {"read folder", "web pages"}},
      {"about:blank", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const TOutsideAction& a : BrowserAddressActions(c.address)) got.push_back(a.Settings.substr(0, a.Settings.find('\n')));
    EXPECT_EQ(got, c.settings) << c.address;
  }
  const auto other = BrowserAddressActions("HTTP://Other.Example:8080/x");
  EXPECT_EQ(other[0].Settings, "connect\nother.example:8080\nHTTP://Other.Example:8080/x");

  FakeFactory f;
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  auto& www = static_cast<TBTBrowser&>(rig.Drop(b, "TBTBrowser", 300, 300));
  www.Element()->HomeAddress = "about:blank";
  www.Element()->CurrentAddress = leak;
  rig.ui.Answers = {ui::idNo};
  trust::ApplyBeforeRun(b, "", false);
  ASSERT_EQ(rig.ui.Boxes.size(), 1u);
  EXPECT_NE(rig.ui.Boxes[0].Text.find(leak), std::string::npos) << rig.ui.Boxes[0].Text;
  www.SimStart();
  QCoreApplication::processEvents();
  EXPECT_EQ(www.Element()->Browser(), nullptr);
  EXPECT_EQ(f.last, nullptr);
  www.SimStop();

  // The web link shows such an address as text: a link to it would run in the visitor's browser.
  std::vector<std::string> lines;
  www.Element()->WriteHtmlBody(lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find("<A"), std::string::npos) << lines[0];
}

// A project names its addresses: any page of the web, but of the computer's files only those in
// its own folder.
TEST(Browser, LocalFilesOnlyInsideTheProjectFolder) {
  FakeFactory f;
  ProjectRig rig;
  const std::string keep = ProjectFolder;
  ProjectFolder = rig.dir;
  ASSERT_TRUE(files::WriteAllAtomic(rig.dir + "page.html", std::string("<p>")));
  const std::pair<std::string, bool> cases[] = {
      {"https://www.example.org/", true},      {"http://127.0.0.1:8080/x", true},
      {"file://" + rig.dir + "page.html", true}, {rig.dir + "page.html", true},
      {"file:///etc/passwd", false},           {"/etc/passwd", false},
      {"file://" + rig.dir + "../../etc/passwd", false}};
  for (const auto& [address, ok] : cases) EXPECT_EQ(BrowserAddressAllowed(address), ok) << address;
  auto view = NewBrowserView(nullptr);
  ASSERT_TRUE(view && f.last);
  view->Navigate("file:///etc/passwd", false);
  view->Navigate("https://www.example.org/", false);
  EXPECT_EQ(f.last->calls, std::vector<std::string>{"nav https://www.example.org/"});
  ProjectFolder = keep;
}

// A local page reads its own folder tree and nothing else: each request the page makes is held
// against the file it reaches, links resolved, so a link inside the folder that leads out, a
// ".." or an encoded slash, a folder whose name only begins like the page's, and a file on
// another host are all outside. A page of the web reads no file at all.
TEST(Browser, ALocalPageRequestsOnlyFilesOfItsOwnFolderTree) {
  ProjectRig rig;
  namespace fs = std::filesystem;
  const std::string site = rig.dir + "site";
  fs::create_directories(site + "/sub");
  fs::create_directories(rig.dir + "site2");
  for (const std::string f : {"/page.html", "/sub/pic.png", "2/other.html", "/../secret.txt"})
    ASSERT_TRUE(files::WriteAllAtomic(site + f, std::string("x")));
  fs::create_symlink(rig.dir, site + "/out");
  fs::create_symlink("../secret.txt", site + "/link.txt");
  fs::create_symlink("sub/pic.png", site + "/inner.png");
  const QString folder = PageFolder(PageUrl(site + "/page.html"));
  ASSERT_EQ(folder.toStdString(), fs::canonical(site).string());
  const std::string f = "file://" + site;
  const std::pair<std::string, bool> cases[] = {
      {f + "/page.html", true},
      {f + "/sub/pic.png", true},
      {f + "/inner.png", true},
      {f + "/sub/../page.html", true},
      {"FILE://localhost" + site + "/page.html", true},
      {"https://www.example.org/x.png", true},
      {f + "/../secret.txt", false},
      {f + "%2F..%2Fsecret.txt", false},
      {f + "/link.txt", false},
      {f + "/out/secret.txt", false},
      {f + "2/other.html", false},
      {f + "/missing.html", false},
      {"file://other.example" + site + "/page.html", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& [address, ok] : cases)
    EXPECT_EQ(PageRequestAllowed(QUrl(QString::fromStdString(address)), folder), ok) << address;
  EXPECT_FALSE(PageRequestAllowed(QUrl(QString::fromStdString(f + "/page.html")), QString()));

  // The question names that folder, the real one when the page is named through a link.
  fs::create_symlink(site, rig.dir + "lnk");
  LanguageIndex = 1;
  for (const std::string& address : {f + "/page.html", "file://" + rig.dir + "lnk/page.html"}) {
    const auto acts = BrowserAddressActions(address);
    ASSERT_EQ(acts.size(), 2u) << address;
    EXPECT_EQ(acts[0].Settings, "read folder\n" + folder.toStdString() + "/");
    EXPECT_EQ(acts[0].What.rfind("reads " + folder.toStdString() + "/ and everything below it", 0), 0u)
        << acts[0].What;
    EXPECT_EQ(acts[0].What.find("through a link") != std::string::npos, address.find("lnk") != std::string::npos)
        << acts[0].What;
  }
  LanguageIndex = 0;
}

}  // namespace
