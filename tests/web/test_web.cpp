// The web browser element on Qt WebEngine against a small HTTP server of the test on
// 127.0.0.1: a new address navigates, "/BSY" goes high while the page loads, "$NME" and "$URL"
// report the page. Needs a display (run under xvfb-run with QT_QPA_PLATFORM=xcb); skipped
// on the offscreen platform, where the engine cannot draw. Under AddressSanitizer the engine
// needs ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0 (its own mismatch and caches).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "panel/ProjectRig.h"
#include "panel/media/BT_Media.h"
#include "panel/media/FP_WebBrowser.h"
#include "panel/media/web/WebEngineBrowser.h"

namespace fs = std::filesystem;

namespace {

TEST(WebBrowser, NavigatesReportsBusyAndTitle) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a display: run under xvfb-run";
  ProjectRig rig;
  std::ofstream(rig.dir + "index.html") << "<html><head><title>Testseite</title></head><body>Hallo</body></html>";
  // A free port, then the system's Python serving the folder.
  int port = 0;
  {
    FILE* p = popen("/usr/bin/python3 -c 'import socket;s=socket.socket();s.bind((\"127.0.0.1\",0));print(s.getsockname()[1])'", "r");
    ASSERT_EQ(std::fscanf(p, "%d", &port), 1);
    pclose(p);
  }
  std::string cmd = "/usr/bin/python3 -m http.server " + std::to_string(port) + " --bind 127.0.0.1 --directory " +
                    rig.dir + " >/dev/null 2>&1 & echo $!";
  FILE* p = popen(cmd.c_str(), "r");
  int pid = 0;
  ASSERT_EQ(std::fscanf(p, "%d", &pid), 1);
  pclose(p);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));

  InstallWebEngineBrowser();
  TPlatine& b = rig.project.MainPlatine();
  auto& www = static_cast<TBTBrowser&>(rig.Drop(b, "TBTBrowser", 300, 300));
  ASSERT_NE(www.Element(), nullptr);
  // The shipped home page is outside; with no network its load can outlast the test, and a
  // loading page holds back the next address, so the element starts on a blank page here.
  auto* fp = static_cast<TFP_Browser*>(www.Element());
  fp->HomeAddress = fp->CurrentAddress = "about:blank";
  fp->CreateBrowser();
  QWidget* top = www.Element()->window();
  top->resize(400, 400);
  top->show();
  TBauteilPin url;
  url.SetName("$");
  url.Text = "http://127.0.0.1:" + std::to_string(port) + "/index.html";
  www.Input(0).Source = &url;
  www.SimStart();
  bool sawBusy = false;
  QElapsedTimer t;
  t.start();
  // The engine starts its GPU process first; on a loaded machine with software GL that alone
  // took over half a minute.
  while (t.elapsed() < 120000) {
    www.Calculate();
    sawBusy = sawBusy || www.Output(0).Val != 0;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (www.Output(0).Val == 0 && www.Output(1).Text == "Testseite") break;
  }
  const char* shots = std::getenv("KEL_RENDER_DIR");
  if (shots && *shots) {
    for (int i = 0; i < 50; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(std::string(shots) + "/browser.png"));
  }
  EXPECT_TRUE(sawBusy);
  EXPECT_EQ(www.Output(1).Text, "Testseite");
  EXPECT_EQ(www.Output(2).Text, url.Text);
  SetBrowserViewFactory(nullptr);
  std::system(("kill " + std::to_string(pid)).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  PrepareWebEngine();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
