// A run does not wait on another program: with the X11 clipboard held by a client that never
// answers (a frozen editor, a clipboard bridge that hangs), "kelvanto40 project /run" steps at
// once, and opening a menu, or a right click, Ctrl+V and a middle click into any panel element
// or text field of a run-time dialog, leave no gap in its steps. Needs an X server (the ctest entry
// ClipboardOnDisplay runs it under xvfb-run); elsewhere it is skipped.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/DeviceNotesWindow.h"
#include "platform/HangBound.h"
#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "app/dialogs/Dlg_Default.h"
#include "common/ExampleProject.h"
#include "common/HungClipboardOwner.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/QtUiServices.h"

namespace {

// Serves the window's queue until `cond` holds; false only after the hang bound.
bool Until(const std::function<bool()>& cond) {
  QElapsedTimer t;
  t.start();
  while (!cond() && t.elapsed() < kHangBoundMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return cond();
}

int Steps(TForm1& w) { return w.Project().MainPlatine().StepCounter; }

// The client that takes the clipboard, built only where X11 is; "" elsewhere.
QString ClipboardClient() {
#ifdef KEL_CLIPBOARD_HOG
  return QString::fromUtf8(KEL_CLIPBOARD_HOG);
#else
  return {};
#endif
}

}  // namespace

// A display whose clipboard another client can own, and the client. The notes a run shows of its
// devices are shown nowhere: these tests look at the clipboard alone.
class ClipboardOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ClipboardClient().isEmpty()) GTEST_SKIP() << "no X11 at build time";
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    UsePrivateHome();
    InitTranslator();
    devnotes::SetShower([](const std::string&) {});
  }
  void TearDown() override { devnotes::SetShower(nullptr); }
};

TEST_F(ClipboardOnDisplay, ARunDoesNotWaitOnAClipboardOwnerThatNeverAnswers) {
  const std::string folder = testfolders::Folder("clipboard_on_display");
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/25_Multiplexers_demultiplexers.prj");
  ASSERT_TRUE(bytes);
  const std::string project = folder + "Mux.prj";
  ASSERT_TRUE(files::WriteAllAtomic(project, *bytes));

  // From StartUp of "project /run" to the run's first step: on a display with no clipboard owner,
  // and again while the hung owner holds the clipboard.
  std::unique_ptr<ui::ScopedScriptedUi> uiP;
  std::unique_ptr<TForm1> wP;
  auto firstStep = [&] {
    uiP = std::make_unique<ui::ScopedScriptedUi>();
    wP = std::make_unique<TForm1>(false);
    wP->Project().SettingsIniPath = folder + "EXPKEL.INI";
    wP->SetFastMode(false);
    wP->setGeometry(0, 0, 1000, 700);
    TCommandLine cmd;
    cmd.Project = project;
    cmd.RunOnStart = true;
    QElapsedTimer start;
    start.start();
    wP->StartUp(cmd);
    while (!(Running && wP->Project().MainPlatine().StepCounter > 0) && start.elapsed() < kHangBoundMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(Running);
    EXPECT_GT(wP->Project().MainPlatine().StepCounter, 0);
    return start.elapsed();
  };
  auto close = [&] {
    if (Running) wP->Action("KeyStop")->trigger();
    uiP->Answers = {ui::idNo, ui::idNo};
    wP->close();
    wP.reset();
    uiP.reset();
  };
  const qint64 without = firstStep();
  close();

  // The owner never answers: it says each request and holds it.
  int changes = 0;
  QObject changesSeen;  // ends the count with the test
  QObject::connect(QApplication::clipboard(), &QClipboard::changed, &changesSeen, [&changes] { ++changes; });
  HungClipboardOwner hog;
  ASSERT_TRUE(hog.Start(ClipboardClient(), {"held", "4711"}));
  ASSERT_TRUE(Until([&] { return hog.SaidSince("owner", 0); }));
  // The toolkit hears of the new owner.
  ASSERT_TRUE(Until([&] { return changes > 0; }));
  EXPECT_FALSE(QApplication::clipboard()->ownsClipboard());

  {
    const qint64 with = firstStep();
    TForm1& w = *wP;
    std::printf("first step after %lld ms with the hung clipboard owner, %lld ms without an owner\n",
                static_cast<long long>(with), static_cast<long long>(without));
    // The run took its first steps, and the window's thread - the run's - asked the owner
    // nothing it could wait on (any question from there would be held to the toolkit's bound).
    for (const std::string& line : hog.AskedByTheWindowsThread(&w))
      ADD_FAILURE() << "the window's thread asked before the first step: " << line;

    // The largest gap between two passes of the window's queue, where the run steps, while a
    // menu is opened, shown and closed.
    qint64 gap = 0;
    QElapsedTimer last;
    last.start();
    QTimer sampler;
    sampler.setInterval(2);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
      gap = std::max(gap, last.restart());
    });
    sampler.start();
    QMenu* menu = w.Menu("Fenster1");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->menuAction()->isEnabled()) << "the window menu is on during a run";
    menu->popup(w.mapToGlobal(QPoint(50, 50)));
    ASSERT_TRUE(Until([&] { return menu->isVisible(); }));
    // The run steps on while the menu is open and the owner holds whatever it was asked.
    const int stepsOpen = Steps(w);
    EXPECT_TRUE(Until([&] { return Steps(w) >= stepsOpen + 20; })) << "the run stood still while the menu was open";
    menu->hide();
    sampler.stop();
    std::printf("largest step gap while a menu opened during the run: %lld ms\n", static_cast<long long>(gap));
    for (const std::string& line : hog.AskedByTheWindowsThread(&w))
      ADD_FAILURE() << "the window's thread asked while the menu opened: " << line;
    EXPECT_TRUE(Running);
    EXPECT_FALSE(w.Action("Einfgen1")->isEnabled()) << "Paste is off during a run";
    w.Action("KeyStop")->trigger();
    EXPECT_FALSE(Running);
    // Stopped, Paste is known without asking the clipboard: the copy buffer is empty and the
    // other program's data is not taken for a circuit.
    w.UpdateCommands();
    EXPECT_FALSE(w.Action("Einfgen1")->isEnabled());
    for (const std::string& line : hog.AskedByTheWindowsThread(&w))
      ADD_FAILURE() << "the window's thread asked for the commands: " << line;
    close();
  }
}

// Another copy of the program that copied a circuit (here a client that offers its format)
// turns Paste on here, known without a wait on the window's thread; a client that offers only
// other data does not.
TEST_F(ClipboardOnDisplay, AnotherProgramOfferingACircuitTurnsPasteOn) {
  struct Offer {
    const char* format;
    bool paste;
  };
  for (const Offer& o : {Offer{"application/x-kelvanto-circuit", true}, Offer{"text/plain", false}}) {
    SCOPED_TRACE(o.format);
    ui::ScopedScriptedUi ui;
    TForm1 w(false);
    w.Project().SettingsIniPath = testfolders::Folder("clipboard_offer") + "EXPKEL.INI";
    w.setGeometry(0, 0, 1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.UpdateCommands();
    EXPECT_FALSE(w.Action("Einfgen1")->isEnabled()) << "nothing copied yet";
    // The answers the window gets about another program's clipboard, and how many had come when
    // the clipboard last changed hands (the board view asks then; only the answer to the latest
    // question is given).
    int answers = 0, answersAtChange = -1;
    auto known = w.BoardView().OnClipboardKnown;
    w.BoardView().OnClipboardKnown = [&answers, known] {
      ++answers;
      if (known) known();
    };
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, &w, [&] { answersAtChange = answers; });
    HungClipboardOwner other;
    ASSERT_TRUE(other.Start(ClipboardClient(), {"offer", o.format}));
    ASSERT_TRUE(Until([&] { return other.SaidSince("owner", 0); }));
    // The answer comes by itself, from a thread that asked over a connection of its own. The
    // last case's owner leaving changes the clipboard too, and may be answered first: the answer
    // that counts is the one after this owner was asked.
    ASSERT_TRUE(Until([&] { return other.SaidSince("asked CLIPBOARD TARGETS", 0); })) << "the other program was asked";
    ASSERT_TRUE(Until([&] { return answersAtChange >= 0 && answers > answersAtChange; })) << "the answer came";
    EXPECT_EQ(w.Action("Einfgen1")->isEnabled(), o.paste);
    for (const std::string& line : other.AskedByTheWindowsThread(&w))
      ADD_FAILURE() << "the window's thread asked the other program: " << line;
    ui.Answers = {ui::idNo, ui::idNo};
    w.close();
  }
}

namespace {

// One thing the user does during the run, and what it waits for before the next (checked on every
// pass of the window's queue, as the run serves it).
struct Step {
  std::function<void()> act;
  std::function<bool()> done = [] { return true; };
};

// Plays the steps from a timer: a fast run returns from F9 only at its end and serves the queue
// only from its loop, and a run-time dialog holds the window in a loop of its own; both serve
// this timer. Gives up (and says so) only against a hang.
class Player {
 public:
  explicit Player(std::vector<Step> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Pass(); });
    timer_.start(5);
    since_.start();
  }
  bool Finished() const { return next_ == steps_.size(); }
  bool GaveUp() const { return gaveUp_; }

 private:
  void Pass() {
    if (busy_ || Finished()) return;
    busy_ = true;
    // Each step has the hang bound; the whole play takes as long as a busy machine needs.
    if (since_.elapsed() > kHangBoundMs) {
      gaveUp_ = true;
      next_ = steps_.size();
    }
    while (!Finished()) {
      Step& s = steps_[next_];
      if (!started_) {
        started_ = true;
        s.act();
      }
      if (!s.done()) break;
      started_ = false;
      ++next_;
      since_.restart();
    }
    busy_ = false;
  }
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool started_ = false;
  bool busy_ = false;
  bool gaveUp_ = false;
  QElapsedTimer since_;
  QTimer timer_;
};

// How long this thread has waited for a processor while it could have run, in ns (0 where the
// kernel does not say): a busy machine's delay, which is no wait on another program.
qint64 RunQueueDelay() {
  std::ifstream in("/proc/thread-self/schedstat");
  long long onCpu = 0, waiting = 0;
  return in >> onCpu >> waiting ? waiting : 0;
}

// The largest gap between two passes of the window's queue: the run steps on that thread between
// them (the slow run from its timer, the fast one around its passes), so a pass held by a wait on
// another program is a gap in the steps. Time the thread only waited for a processor of a busy
// machine is not counted.
struct GapWatch {
  GapWatch() {
    QObject::connect(&timer, &QTimer::timeout, [this] { Take(); });
  }
  void Start() {
    gap = 0;
    last.start();
    lastDelay = RunQueueDelay();
    timer.start(2);
  }
  qint64 Stop() {
    Take();
    timer.stop();
    return gap;
  }
  void Take() {
    const qint64 wall = last.nsecsElapsed(), delay = RunQueueDelay();
    last.restart();
    gap = std::max(gap, (wall - std::max<qint64>(delay - lastDelay, 0)) / 1000000);
    lastDelay = delay;
    ++passes;
  }
  QTimer timer;
  QElapsedTimer last;
  qint64 lastDelay = 0;
  qint64 gap = 0;
  int passes = 0;
};

QWidget* TextFieldIn(QWidget* w) {
  if (!w) return nullptr;
  for (QLineEdit* l : w->findChildren<QLineEdit*>())
    if (l->isVisible() && l->isEnabled() && !l->isReadOnly()) return l;
  for (QPlainTextEdit* p : w->findChildren<QPlainTextEdit*>())
    if (p->isVisible()) return p;
  if (auto* c = w->findChild<QComboBox*>()) return c;
  return nullptr;
}

QString TextOf(QWidget* w) {
  if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
  return {};
}

bool Editable(QWidget* w) {
  if (auto* l = qobject_cast<QLineEdit*>(w)) return !l->isReadOnly();
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return !p->isReadOnly();
  return false;
}

QPoint Centre(QWidget* w) { return w->mapTo(w->window(), w->rect().center()); }

// The mouse and the keys as the display gives them to the window: the toolkit makes the context
// menu event of a right press itself, and the paste keys reach the field with the focus through
// the shortcuts' turn.
void RightClick(QWidget* w) {
  QTest::mouseClick(w->window()->windowHandle(), Qt::RightButton, Qt::NoModifier, Centre(w));
}
void MiddleClick(QWidget* w) {
  QTest::mouseClick(w->window()->windowHandle(), Qt::MiddleButton, Qt::NoModifier, Centre(w));
}
void CtrlV(QWidget* w) {
  QApplication::setActiveWindow(w->window());
  w->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(w->window()->windowHandle(), Qt::Key_V, Qt::ControlModifier);
}

void RejectModal() {
  if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
}

}  // namespace

// During a run started by F9, slow and fast, a right click, Ctrl+V and a middle click (the
// selection's paste) into every kind of panel element (the example of every value input, list,
// thumbwheel, joystick and keyboard) and into the text field of every dialog a run shows (an
// element's run-time settings, the password a mail needs, a file to load, a message too long
// for a box, the device notes) ask nothing from the run's thread while another program holds the
// clipboard and the selection and never answers (the largest gap in the run's steps is printed);
// once it answers, Ctrl+V and the field's menu paste its text.
TEST_F(ClipboardOnDisplay, NoFieldOfARunWaitsOnAClipboardOwnerThatNeverAnswers) {
  struct Shipped {
    std::string saved = ProgramFolder;
    Shipped() { ProgramFolder = std::string(KEL_BUILD_DIR) + "/"; }
    ~Shipped() { ProgramFolder = saved; }
  } shipped;
  LanguageIndex = 1;
  ui::ScopedScriptedUi ui;
  TDefault_Dlg options;
  InstallOptionsDialog(&options);
  TForm1 form(false);
  TForm1* w = &form;
  w->Project().SettingsIniPath = testfolders::Folder("clipboard_fields") + "EXPKEL.INI";
  w->setGeometry(0, 0, 1000, 700);
  w->show();
  w->SetFastMode(false);
  ui.Files = {example::ShippedExamplesDir(1) + "Input_elements.prj"};
  w->Action("Beispiele1")->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w->PanelView()));
  TDesign& design = *w->Panel().MainDesign();
  QtUiServices dialogs(w);
  TDeviceNotesWindow notes(w);
  {
    // The first menu of the process costs its style and fonts, which is no wait on anybody.
    QMenu warm;
    warm.addAction("x");
    warm.popup(QPoint(10, 10));
    warm.close();
  }

  // The cases: each opens what it needs and names the widget the user works in.
  struct Case {
    std::string name;
    std::function<void()> open;
    std::function<QWidget*()> target;
    std::function<void()> close;
  };
  std::vector<Case> cases;
  std::set<std::string> kinds;
  TNumEingabe* number = nullptr;
  TFP_Str_Edit* text = nullptr;
  for (TFP_Element* e : design.Elements()) {
    if (auto* n = qobject_cast<TNumEingabe*>(e); n && !number) number = n;
    if (auto* t = qobject_cast<TFP_Str_Edit*>(e); t && !text) text = t;
    if (!kinds.insert(e->ClassName()).second) continue;
    QPointer<TFP_Element> el(e);
    cases.push_back({"panel " + e->ClassName(), [] {},
                     [el]() -> QWidget* {
                       if (!el) return nullptr;
                       QWidget* f = TextFieldIn(el);
                       return f ? f : el.data();
                     },
                     [] {}});
  }
  for (const char* k : {"TNumEingabe", "TFP_Str_Edit", "THexInput", "TTastatur", "TSetliste"})
    EXPECT_TRUE(kinds.count(k)) << k << " is on the example's panel";
  ASSERT_NE(number, nullptr);
  ASSERT_NE(text, nullptr);
  // The run-time dialogs, each opened from a timer: it holds the window in its own loop.
  auto modalField = [] { return TextFieldIn(QApplication::activeModalWidget()); };
  cases.push_back({"dialog: run-time settings of an element (double click)",
                   [number] {
                     QTimer::singleShot(0, [number] {
                       QTest::mouseDClick(number->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                          Centre(number->EditField()));
                     });
                   },
                   modalField, RejectModal});
  cases.push_back({"dialog: password",
                   [&dialogs] { QTimer::singleShot(0, [&dialogs] { (void)dialogs.PasswordQuery("Mail", "Password"); }); },
                   modalField, RejectModal});
  cases.push_back({"dialog: file to load",
                   [&dialogs] {
                     QTimer::singleShot(0, [&dialogs] {
                       ui::FileDialogSetup s;
                       s.Filter = "*.txt|*.txt";
                       s.InitialDir = files::TempDir();
                       (void)dialogs.OpenFileDialog(s);
                     });
                   },
                   modalField, RejectModal});
  cases.push_back({"dialog: a message too long for a box",
                   [&dialogs] {
                     QTimer::singleShot(0, [&dialogs] {
                       (void)dialogs.MessageBox("Note", std::string(4000, 'x'), ui::Buttons::OK, ui::Icon::Information);
                     });
                   },
                   modalField, RejectModal});
  cases.push_back({"window: device notes", [&notes] { notes.ShowText("COM 9: no answer"); },
                   [&notes] { return TextFieldIn(&notes); }, [&notes] { notes.hide(); }});

  // Hung until told: every request stays unread, and once it answers it says each request it
  // got, with the window that asked.
  HungClipboardOwner hog;
  ASSERT_TRUE(hog.Start(ClipboardClient(), {"late", "4711"}));
  ASSERT_TRUE(Until([&] { return hog.SaidSince("owner", 0); }));

  GapWatch watch;
  qint64 worst = 0;
  int queuePasses = 0;
  QTimer passCounter;
  QObject::connect(&passCounter, &QTimer::timeout, [&queuePasses] { ++queuePasses; });
  passCounter.start(2);
  // A menu that holds the click in a loop of its own long after it opened (as a field menu that
  // waits on the owner can) is closed by this, so that such a field is found by who asked the
  // owner rather than hanging the test.
  QTimer popupCloser;
  QElapsedTimer clicked;
  QObject::connect(&popupCloser, &QTimer::timeout, [&clicked] {
    if (clicked.elapsed() < 1500) return;
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
  });
  number->Einstellbar = true;

  auto hungSteps = [&](const char* mode, std::vector<Step>& steps) {
    for (const Case& c : cases) {
      auto menuShown = std::make_shared<bool>(false);
      steps.push_back({c.open, [&c] {
                         QWidget* t = c.target();
                         return t && t->isVisible();
                       }});
      // A dialog just opened still lays itself out and reads its folder: that is not measured.
      auto settled = std::make_shared<int>(0);
      steps.push_back({[&, settled] { *settled = queuePasses; }, [&, settled] { return queuePasses >= *settled + 20; }});
      steps.push_back({[&, menuShown] {
        QWidget* t = c.target();
        watch.Start();
        clicked.start();
        popupCloser.start(50);
        RightClick(t);
        popupCloser.stop();
        if (QWidget* p = QApplication::activePopupWidget()) {
          *menuShown = true;
          p->close();
        }
        CtrlV(t);
        MiddleClick(t);
      }});
      // Passes enough for a request to the owner to show as a gap in them.
      auto passes = std::make_shared<int>(0);
      steps.push_back({[&, passes] { *passes = watch.passes; }, [&, passes] { return watch.passes >= *passes + 25; }});
      steps.push_back({[&, mode, menuShown] {
        const qint64 gap = watch.Stop();
        worst = std::max(worst, gap);
        std::printf("%s run, %s: largest step gap %lld ms\n", mode, c.name.c_str(), static_cast<long long>(gap));
        std::fflush(stdout);
        QWidget* t = c.target();
        if (qobject_cast<QLineEdit*>(t) || qobject_cast<QPlainTextEdit*>(t)) {
          EXPECT_TRUE(*menuShown) << c.name << ": the field's menu opened";
        }
        EXPECT_EQ(RunPhase(), TRunPhase::Stepping) << c.name;
        c.close();
      }, [] { return QApplication::activeModalWidget() == nullptr; }});
    }
  };

  // Stops the run from the steps: a fast run returns from F9 only then.
  auto stopSteps = [&](std::vector<Step>& steps) {
    steps.push_back({[&] { w->Action("KeyStop")->trigger(); }, [] { return !Running; }});
  };
  auto f9 = [&] {
    QApplication::setActiveWindow(w);
    QTest::keyClick(w, Qt::Key_F9);
  };

  for (const bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "slow");
    const char* mode = fast ? "fast" : "slow";
    std::vector<Step> steps;
    steps.push_back({[] {}, [] { return Running && RunPhase() == TRunPhase::Stepping; }});
    hungSteps(mode, steps);
    if (fast) {
      // The owner comes back: what the user pastes now is its text.
      steps.push_back({[&] { hog.Say("answer"); }, [&] { return hog.SaidSince("answering", 0); }});
      for (const Case& c : cases) {
        auto before = std::make_shared<int>(0);
        steps.push_back({c.open, [&c] {
                           QWidget* t = c.target();
                           return t && t->isVisible();
                         }});
        steps.push_back({[&c, before] {
                           QWidget* t = c.target();
                           *before = static_cast<int>(TextOf(t).count("4711"));
                           if (Editable(t)) CtrlV(t);
                         },
                         [&c, before] {
                           QWidget* t = c.target();
                           return !Editable(t) || TextOf(t).count("4711") > *before;
                         }});
        steps.push_back({[&c] { c.close(); }, [] { return QApplication::activeModalWidget() == nullptr; }});
      }
      // The field's own menu: Paste is on once the text is known, and pastes it.
      auto menu = std::make_shared<QPointer<QMenu>>();
      steps.push_back({[&, menu] {
                         RightClick(text->EditField());
                         *menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                       },
                       [menu] {
                         if (!*menu) return true;
                         for (QAction* a : (*menu)->actions())
                           if (a->shortcut() == QKeySequence(QKeySequence::Paste)) return a->isEnabled();
                         return true;
                       }});
      steps.push_back({[&, menu] {
        ASSERT_TRUE(*menu) << "the field's menu opened";
        QLineEdit* f = text->EditField();
        const auto before = f->text().count("4711");
        bool found = false;
        for (QAction* a : (*menu)->actions())
          if (a->shortcut() == QKeySequence(QKeySequence::Paste)) {
            found = true;
            a->trigger();
          }
        (*menu)->close();
        EXPECT_TRUE(found) << "the menu has Paste";
        EXPECT_EQ(f->text().count("4711"), before + 1) << "the menu's Paste pasted the owner's text";
      }});
    }
    stopSteps(steps);
    w->SetFastMode(fast);
    Player player(std::move(steps));
    f9();
    while (!player.Finished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(player.GaveUp()) << "the cases were played to the end";
    EXPECT_FALSE(Running);
  }
  std::printf("largest step gap over every field, slow and fast, with the hung clipboard owner: %lld ms\n",
              static_cast<long long>(worst));
  // The gaps above are the run's whole cost, load included; what shows that the run waited on
  // nobody is who asked: a request from a window of the test's own display connection is one the
  // run's thread would have waited on. The owner says every request it held once it answered.
  ASSERT_TRUE(Until([&] { return hog.SaidSince("asked", 0); })) << "the owner said the requests it got";
  for (const std::string& line : hog.AskedByTheWindowsThread(w))
    ADD_FAILURE() << "the window's thread asked the clipboard's owner: " << line;

  number->Einstellbar = false;
  InstallOptionsDialog(nullptr);
  ui.Answers = {ui::idNo, ui::idNo, ui::idNo};
  w->close();
  LanguageIndex = 0;
}
