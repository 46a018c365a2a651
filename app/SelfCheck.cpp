#include "app/SelfCheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <strings.h>

#include "app/BiboView.h"
#include "app/HelpViewer.h"
#include "app/ProgramOptions.h"
#include "app/MainWindow.h"
#include "core/Bibo.h"
#include "core/BiboKategorien.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/qt/QtStrings.h"

ui::Answer TSelfCheckUi::MessageBox(const std::string& caption, const std::string& text, ui::Buttons buttons,
                                    ui::Icon) {
  std::fprintf(stderr, "self-check: message box \"%s\": %s\n", AnsiToUtf8(caption).c_str(), files::Shown(text).c_str());
  Boxes.push_back(text);
  return ui::DefaultAnswer(buttons);
}

TSelfCheckOptions ParseSelfCheck(const std::vector<std::string>& args) {
  TSelfCheckOptions o;
  if (args.empty() || args[0] != "--self-check") return o;
  o.Active = true;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--lang" && hasValue) {
      o.Language = LanguageOfCode(args[++i]);
    } else if (a == "--shot" && hasValue) {
      o.Screenshot = args[++i];
    } else if (a == "--seconds" && hasValue) {
      o.RunSeconds = std::clamp(std::atof(args[++i].c_str()), 0.0, 60.0);
    } else {
      o.Example = a;
    }
  }
  return o;
}

namespace {

int failures = 0;

void Report(bool ok, const std::string& what) {
  std::fprintf(stderr, "self-check: %s %s\n", ok ? "ok  " : "FAIL", files::Shown(what).c_str());
  if (!ok) ++failures;
}

// Lets the program's timers and events run for a while, as the event loop would.
void Spin(double seconds) {
  QElapsedTimer t;
  t.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  } while (t.elapsed() < seconds * 1000);
}

// The first project (by name) in the language's examples folder or one folder below it.
std::string FirstExample() {
  static const std::string t[3] = {"Beispiele", "Examples", "Exemples"};
  std::vector<std::string> found;
  std::vector<std::string> folders;
  if (auto f = files::FindNoCase(ProgramFolder, ByLanguage(t)); f && files::DirExists(*f))
    folders.push_back(files::WithSlash(*f));
  for (std::size_t k = 0; k < folders.size(); ++k) {
    DIR* d = opendir(files::OsPath(folders[k]).c_str());
    if (!d) continue;
    while (dirent* e = readdir(d)) {
      const std::string n = files::FromOsPath(e->d_name);
      if (n == "." || n == "..") continue;
      const std::string path = folders[k] + n;
      if (k == 0 && files::DirExists(path)) folders.push_back(path + "/");
      else if (n.size() > 4 && (n.substr(n.size() - 4) == ".prj" || n.substr(n.size() - 4) == ".PRJ"))
        found.push_back(path);
    }
    closedir(d);
  }
  std::sort(found.begin(), found.end());
  return found.empty() ? std::string() : found.front();
}

}  // namespace

int RunSelfCheck(TForm1& w, THelpViewer& help, const TSelfCheckOptions& opt) {
  auto* boxes = dynamic_cast<TSelfCheckUi*>(&ui::Ui());
  auto boxCount = [&] { return boxes ? boxes->Boxes.size() : 0u; };
  Spin(0.2);
  Report(boxCount() == 0, "start-up without a message box");

  // The library strip: every category whose file holds classes shows them all.
  TBiboPanel& bibo = w.Bibo();
  const auto& contents = BiboFileContents();
  int empty = 0;
  std::size_t before = boxCount();
  for (int k = 0; k < kKategorieCount; ++k) {
    const TBiboKategorie& kat = bibo.Kategorien()[static_cast<std::size_t>(k)];
    std::size_t expected = 0;
    for (const auto& [file, classes] : contents)
      if (strcasecmp(file.c_str(), kat.Datei.c_str()) == 0) expected = classes.size();
    bibo.LoadKategorie(k);
    const int shown = bibo.Bibo().Count();
    if (shown < static_cast<int>(expected) || (expected > 0 && shown == 0)) {
      ++empty;
      Report(false, "category \"" + kat.Caption + "\" (" + kat.Datei + ") shows " + std::to_string(shown) + " of " +
                        std::to_string(expected) + " entries");
    }
  }
  Report(empty == 0 && boxCount() == before,
         "library strip: " + std::to_string(kKategorieCount) + " categories list their entries");
  bibo.LoadKategorie(kStartKategorie);
  Spin(0.2);
  if (!opt.Screenshot.empty()) {
    const bool saved = w.grab().save(QString::fromUtf8(opt.Screenshot.c_str()), "PNG");
    Report(saved, "screenshot " + Utf8ToAnsi(opt.Screenshot));
  }

  // An example: opened, run, stopped, without a message box.
  const std::string example = opt.Example.empty() ? FirstExample()
                              : opt.Example[0] == '/' ? opt.Example
                                                      : ProgramFolder + opt.Example;
  Report(!example.empty(), "an example in the examples folder");
  if (!example.empty()) {
    before = boxCount();
    const bool opened = w.Project().OpenProject(example);
    Report(opened && boxCount() == before, "example opens: " + example);
    if (opened) {
      // The fast mode steps inside the start until something stops the run, the slow mode on the
      // event loop: either way a timer ends the run. Its seconds count from the run's first
      // step, not from the start: a busy machine may take long to prepare a run, and what the
      // example does in its seconds (files written, values shown) is to happen whatever that took.
      bool stopped = false, ranAtStop = false, startReturned = false;
      QElapsedTimer stepping;
      QTimer watch;
      watch.setInterval(20);
      QObject::connect(&watch, &QTimer::timeout, &w, [&] {
        if (stopped) return;
        if (!stepping.isValid() && RunPhase() == TRunPhase::Stepping) stepping.start();
        const bool ended = startReturned && !Running;  // refused, or ended by itself
        if (!ended && (!stepping.isValid() || stepping.elapsed() < opt.RunSeconds * 1000)) return;
        ranAtStop = Running;
        if (Running) w.FPStop();
        stopped = true;
      });
      watch.start();
      w.FPStart();
      startReturned = true;
      // Bounded only against a run that hangs.
      QElapsedTimer t;
      t.start();
      while (!stopped && t.elapsed() < opt.RunSeconds * 1000 + 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
      watch.stop();
      Report(ranAtStop, "example runs");
      Spin(0.2);
      Report(!Running && boxCount() == before, "example stops without a message box");

      // The help key on a component of the example shows that component's page.
      TPlatine& b = w.Project().MainPlatine();
      TIOBauteil* c = nullptr;
      for (const auto& o : b.Objects())
        if (auto* io = dynamic_cast<TIOBauteil*>(o.get()); io && io->HelpContext > 0) {
          c = io;
          break;
        }
      Report(c != nullptr, "a component with a help page in the example");
      if (c) {
        b.SelectAll(false);
        b.Select(c, true);
        w.ShowHelp();
        const std::string page = help.PageFor(c->HelpContext);
        const std::string own = "/" + std::to_string(c->HelpContext) + ".html";
        Report(page.size() > own.size() && page.compare(page.size() - own.size(), own.size(), own) == 0 &&
                   help.isVisible() && !help.Browser()->toPlainText().trimmed().isEmpty(),
               "help key shows the page of " + std::string(c->ClassName()) + ": " + page);
        help.close();
      }
    }
  }
  std::fprintf(stderr, "self-check: %s\n", failures == 0 ? "passed" : "FAILED");
  return failures == 0 ? 0 : 1;
}
