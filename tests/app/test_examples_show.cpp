// Every shipped example shows what its labels say. Each is opened in the main window as a user
// opens it, started with F9, given the inputs its panel text asks for through its panel
// elements, run a few hundred steps on a fake clock, and then every labelled display is read
// as the user reads it: its value, state or trace must be the one kept beside the example's
// builder. The labels are checked in all three languages, the values in English.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QWheelEvent>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <dirent.h>
#include <sys/ioctl.h>

#include "app/MainWindow.h"
#include "app/QtRunLoop.h"
#include "common/PrivateHome.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/RunSeams.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "examples/Expected.h"
#include "hardware/BT_Hardware.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/IO_srial.h"
#include "hardware/PtyPeer.h"
#include "hardware/lines/IO_Com_D.h"
#include "panel/FP_Designer.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "panel/decor/FP_Deko.h"
#include "panel/displays/FP_ASCII_Display.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/displays/FP_PanelLED.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "panel/inputs/FP_Poti.h"
#include "panel/inputs/FP_Raendel.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/inputs/FP_Setliste.h"
#include "panel/inputs/FP_Slider.h"
#include "panel/instruments/FP_Analyser.h"
#include "panel/instruments/Logikanalyser.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "platform/UiServices.h"

namespace {

const char* const kDirs[3] = {"Beispiele", "Examples", "Exemples"};

// The example's file in the language's folder of the build.
std::string FileIn(const examples::Expectation& x, int language) {
  return std::string(KEL_BUILD_DIR) + "/" + kDirs[language] + "/" + x.File[language];
}

bool IsInput(const TFP_Element* e) {
  return qobject_cast<const TSchalter*>(e) || qobject_cast<const TSlider*>(e) || qobject_cast<const TPoti*>(e) ||
         qobject_cast<const TValueEdit*>(e) || qobject_cast<const THexInput*>(e) ||
         qobject_cast<const TAuswahlliste*>(e) || qobject_cast<const TSetliste*>(e) ||
         qobject_cast<const TFPRaendel*>(e) || qobject_cast<const TFPJoystick*>(e) || qobject_cast<const TTastatur*>(e);
}

bool Shown(const TFP_Element* e) { return e->OwnerComponent && !TDesign::IsDecoration(e) && !e->isHidden(); }

bool IsDisplay(const TFP_Element* e) {
  return Shown(e) && !IsInput(e) && !qobject_cast<const TFP_Analyser*>(e) && e->OwnerComponent->InputCount() > 0;
}

constexpr int kGap = 12;

// Each element's label: the panel text of its page nearest to it that lies within the gap the
// examples keep between an element and its label.
std::map<const TFP_Element*, std::string> LabelsOf(const TDesign& d) {
  std::map<const TFP_Element*, std::string> out;
  const auto all = d.Elements();
  for (const TFP_Element* e : all) {
    if (!Shown(e)) continue;
    double best = 1e9;
    for (const TFP_Element* o : all) {
      auto* l = qobject_cast<const TBeschriftung*>(o);
      if (!l || l->Text().empty() || l->FrontplattenNR() != e->FrontplattenNR()) continue;
      if (!l->geometry().adjusted(-kGap, -kGap, kGap, kGap).intersects(e->geometry())) continue;
      // The gap between the two, then how far their centres lie apart.
      const QRect a = l->geometry(), b = e->geometry();
      const int gx = std::max({0, a.left() - b.right(), b.left() - a.right()});
      const int gy = std::max({0, a.top() - b.bottom(), b.top() - a.bottom()});
      const QPointF ca = QRectF(a).center(), cb = QRectF(b).center();
      const double dist = std::hypot(gx, gy) * 1000 + std::hypot(ca.x() - cb.x(), ca.y() - cb.y());
      if (dist < best) {
        best = dist;
        out[e] = AnsiToUtf8(l->Text());
      }
    }
  }
  return out;
}

std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// What a display shows, as the user reads it.
std::string ShownValue(const TFP_Element* e) {
  if (auto* n = qobject_cast<const TNumDisplay*>(e); n && n->TextMode()) return AnsiToUtf8(n->NDUserText());
  if (auto* n = qobject_cast<const TNumDisplay*>(e)) {
    std::string s = AnsiToUtf8(n->ValueText());
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    const std::string unit = AnsiToUtf8(n->ShownUnit());
    return unit.empty() ? s : s + " " + unit;
  }
  if (auto* led = qobject_cast<const TPLED*>(e)) return led->Eingeschaltet() ? "on" : "off";
  if (auto* a = qobject_cast<const TASCII_Display*>(e)) return a->Memo()->toPlainText().toStdString();
  // Other displays by what they are given.
  const TIOBauteil& c = *e->OwnerComponent;
  std::string s;
  for (int i = 0; i < c.InputCount(); ++i) {
    if (i) s += ",";
    s += c.Input(i).IsStringPin() ? AnsiToUtf8(c.GetInputString(i)) : Number(static_cast<double>(c.GetInputValue(i)));
  }
  return s;
}

// An analyser channel: its level changes over the capture.
std::string Trace(const TKanalDisplay& t) {
  int changes = 0;
  for (int i = 2; i <= 100; ++i) changes += t.Samples[i] != t.Samples[i - 1];
  if (changes == 0) return t.Samples[1] ? "flat high" : "flat low";
  return std::to_string(changes) + (changes == 1 ? " change" : " changes");
}

// Labelled display -> what it shows, alike displays under one label joined left to right.
std::map<std::string, std::string> Readings(TDesign& d) {
  const auto labels = LabelsOf(d);
  std::map<std::string, std::vector<const TFP_Element*>> by;
  for (const auto& [e, text] : labels)
    if (IsDisplay(e)) by[text].push_back(e);
  std::map<std::string, std::string> out;
  for (auto& [text, es] : by) {
    std::sort(es.begin(), es.end(), [](const TFP_Element* a, const TFP_Element* b) {
      return std::make_pair(a->y(), a->x()) < std::make_pair(b->y(), b->x());
    });
    std::string v;
    for (const TFP_Element* e : es) v += (v.empty() ? "" : " ") + ShownValue(e);
    out[text] = v;
  }
  for (const TFP_Element* e : d.Elements())
    if (auto* a = qobject_cast<const TFP_Analyser*>(e); a && a->Window())
      for (int i = 0; i < 8; ++i) out[AnsiToUtf8(a->Window()->Labels[i]->Text())] = Trace(*a->Window()->Traces[i]);
  return out;
}

// The input element a label names; nullptr when there is none.
TFP_Element* InputLabelled(TDesign& d, const std::string& label) {
  for (const auto& [e, text] : LabelsOf(d))
    if (text == label && IsInput(e)) return const_cast<TFP_Element*>(e);
  return nullptr;
}

// The user's input through the element; `steps` runs the board while a key is held.
void Set(TFP_Element* e, const std::string& value, const std::function<void(int)>& steps) {
  if (auto* s = qobject_cast<TSchalter*>(e)) {
    // Held a few steps, as a hand holds it: a button is seen pressed by the board.
    const QPoint centre = s->rect().center();
    QWidget* target = s->childAt(centre) ? s->childAt(centre) : s;
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(s, centre));
    steps(5);
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(s, centre));
  } else if (auto* r = qobject_cast<TFPRaendel*>(e)) {
    // "up 3": three notches of the mouse wheel over the thumbwheel.
    const bool up = value.rfind("up", 0) == 0;
    const std::size_t space = value.find(' ');
    const int turns = space == std::string::npos ? 1 : std::stoi(value.substr(space + 1));
    EXPECT_TRUE(up || value.rfind("down", 0) == 0) << value;
    const QPointF at = QRectF(r->rect()).center();
    for (int i = 0; i < turns; ++i) {
      QWheelEvent wheel(at, r->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(r, &wheel);
      steps(5);
    }
  } else if (auto* sl = qobject_cast<TSlider*>(e)) {
    sl->SetWert(std::stod(value));
  } else if (auto* p = qobject_cast<TPoti*>(e)) {
    p->SetValue(std::stod(value));
  } else if (auto* v = qobject_cast<TValueEdit*>(e)) {
    QLineEdit* field = v->EditField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::fromStdString(value));
    QTest::keyClick(field, Qt::Key_Return);
  } else if (auto* h = qobject_cast<THexInput*>(e)) {
    h->SetStand(std::stoi(value, nullptr, 0));
  } else if (auto* list = qobject_cast<TAuswahlliste*>(e)) {
    const auto entries = list->Entries();
    const auto it = std::find(entries.begin(), entries.end(), Utf8ToAnsi(value));
    ASSERT_NE(it, entries.end()) << value;
    list->Select(static_cast<int>(it - entries.begin()));
  } else if (auto* set = qobject_cast<TSetliste*>(e)) {
    int found = -1;
    for (int i = 0; i < set->List()->count(); ++i)
      if (set->List()->item(i)->text() == QString::fromStdString(value)) found = i;
    ASSERT_GE(found, 0) << value;
    // A click on the entry, as the user picks it.
    QListWidget* l = set->List();
    const QPoint at = l->visualItemRect(l->item(found)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
  } else if (auto* k = qobject_cast<TTastatur*>(e)) {
    // Each key held for a few steps, as a hand holds it.
    for (char ch : value) {
      QTest::keyPress(k->Memo(), ch);
      steps(5);
      QTest::keyRelease(k->Memo(), ch);
      steps(5);
    }
  } else {
    ADD_FAILURE() << "no way to set " << e->ClassName();
  }
}

bool Matches(const std::string& want, const std::string& got) {
  if (want == "*") return !got.empty();
  if (want.size() > 1 && want[0] == '>') {
    char* end = nullptr;
    const double v = std::strtod(got.c_str(), &end);
    return end != got.c_str() && v > std::stod(want.substr(1));
  }
  return want == got;
}

// A test plug on a COM port: each output line comes back on input lines of its own, RTS on
// CTS, DTR on DSR, the break (TXD held) on RI, and DTR with RTS on DCD, so that every lamp of
// the control lines has a cause no other lamp shares. Called from the port's threads.
struct LoopPlug : TLineDevice {
  void Lines(bool dtr, bool rts, bool brk) override {
    dtr_ = dtr;
    rts_ = rts;
    brk_ = brk;
  }
  int Outputs() const override {
    return (rts_ ? TIOCM_CTS : 0) | (dtr_ ? TIOCM_DSR : 0) | (brk_ ? TIOCM_RNG : 0) | (dtr_ && rts_ ? TIOCM_CAR : 0);
  }
  std::atomic<bool> dtr_{false}, rts_{false}, brk_{false};
};

// What stands at the far end of an example's port while it runs, as the user set it up under
// Configuration - Hardware...: the port's COM number mapped to a pseudo-terminal in the
// machine's device settings, and on it the named device. The shipped file is left as it is: a
// component that stores no COM is given one in the opened project only, as the dialog gives it.
class Bench {
 public:
  static std::unique_ptr<Bench> For(const std::string& device, TForm1& w) {
    auto b = std::unique_ptr<Bench>(new Bench);
    if (device == "COM loopback plug") {
      b->com_ = 8;
      b->lines_.Attach(&b->plug_);
      int given = 0;
      for (const auto& o : w.Project().MainPlatine().Objects())
        if (auto* hw = dynamic_cast<TBTHardware*>(o.get()))
          if (auto* com = dynamic_cast<TCOM_D*>(hw->Interface())) {
            com->BaseAddress = b->com_;
            com->UpdatePorts();
            ++given;
          }
      if (given != 1) return nullptr;
    } else if (device == "AN-80 on COM 1") {
      // The anemometer sends a frame of its own accord: 12.34 m/s, before the first reading.
      b->com_ = 1;
      b->stage_ = [peer = &b->peer_](std::size_t k) {
        if (k == 0) peer->Send(std::string("\x02" "41" "08" "0" "2" "00001234" "\r"));
      };
    } else {
      return nullptr;
    }
    b->peer_.MapCom(b->com_);
    FreeComPortTable();  // the port table reads the mapping anew
    return b;
  }
  // Before the inputs of stage k (0: the first reading, k: the k-th change after it).
  void Stage(std::size_t k) {
    if (stage_) stage_(k);
  }
  ~Bench() {
    lines_.Attach(nullptr);
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.DeleteKey("COM", "COM" + std::to_string(com_));
    FreeComPortTable();
  }

 private:
  Bench() = default;
  int com_ = 0;
  TFakeLineBackend lines_;
  TPtyPeer peer_;
  LoopPlug plug_;
  std::function<void(std::size_t)> stage_;
};

class ExamplesShow : public ::testing::TestWithParam<std::size_t> {
 protected:
  static void SetUpTestSuite() {
    InitTranslator();
    // A home of the suite's own: the trust the examples are given here stays out of the
    // other tests' folder, which still ask the question.
    UsePrivateHome();
    home_ = std::getenv("KELVANTO_HOME");
    const std::string own = files::TempDir() + "examples_show_home/";
    files::MakeDirs(own);
    ::setenv("KELVANTO_HOME", own.c_str(), 1);
    files::RemoveFile(files::SettingsDir() + "EXPKEL.INI");
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    ui_ = std::make_unique<ui::ScopedScriptedUi>();
    program_ = std::exchange(ProgramFolder, std::string(KEL_BUILD_DIR) + "/");
    w_ = std::make_unique<TForm1>(false);
    w_->resize(1000, 700);
    w_->StartUp(TCommandLine{});
    w_->SetFastMode(false);
  }
  static void TearDownTestSuite() {
    w_->SetFastMode(true);
    w_->Project().NewProject();
    w_.reset();
    ui_.reset();
    ProgramFolder = program_;
    LanguageIndex = 0;
    ::setenv("KELVANTO_HOME", home_.c_str(), 1);
  }
  // `copy`: the example opened from a copy of its English file there, not from the build's.
  // `stepsPerMs`: board steps in each millisecond of the clock, as a run at the "Fast" speed
  // makes many where the test otherwise makes one.
  static std::vector<std::string> Differences(const examples::Expectation& x, const std::function<void(TForm1&)>& alter,
                                              const std::string& copy = {}, int stepsPerMs = 1);
  static std::unique_ptr<ui::ScopedScriptedUi> ui_;
  static std::unique_ptr<TForm1> w_;
  static std::string program_;
  static std::string home_;
};
std::unique_ptr<ui::ScopedScriptedUi> ExamplesShow::ui_;
std::unique_ptr<TForm1> ExamplesShow::w_;
std::string ExamplesShow::program_;
std::string ExamplesShow::home_;

// Which labelled displays show other than the expectation says, one line each, after the
// example was opened in English, `alter`ed on its board (the mutation test's rewiring), started
// with F9 and given its inputs, the first reading and then each change that follows.
std::vector<std::string> ExamplesShow::Differences(const examples::Expectation& x,
                                                   const std::function<void(TForm1&)>& alter, const std::string& copy,
                                                   int stepsPerMs) {
  TForm1& w = *w_;
  TDesign& d = *w.Panel().MainDesign();
  std::vector<std::string> out;
  LanguageIndex = 1;
  w.SetLanguage(1);
  ui_->Answers = {ui::idNo};
  w.Project().NewProject();
  const std::string file = copy.empty() ? FileIn(x, 1) : copy;
  // The examples that read the calendar run on a wall clock of their own, whenever the suite
  // runs: the clocks example switches by the time of day and the day of the week, so it is
  // checked on a Sunday morning before any of its switching times; the date and time example
  // on a moment whose every part differs from the others, so each display shows its own.
  std::optional<ScopedFakeWallClock> wall;
  if (std::string(x.File[1]) == "Clocks.prj") {
    WallTime sunday;
    sunday.Year = 2026, sunday.Month = 12, sunday.Day = 13, sunday.DayOfWeek = 0, sunday.Hour = 6;
    wall.emplace(sunday);
  } else if (std::string(x.File[1]) == "Date_and_time.prj") {
    WallTime tuesday;
    tuesday.Year = 2026, tuesday.Month = 11, tuesday.Day = 24, tuesday.DayOfWeek = 2;
    tuesday.Hour = 17, tuesday.Minute = 38, tuesday.Second = 52, tuesday.Millisecond = 469;
    wall.emplace(tuesday);
  }
  if (!w.Project().OpenProject(file)) return {"cannot open " + file};
  // The device at the far end of the example's port, where its expectation names one.
  std::unique_ptr<Bench> bench;
  if (x.Device) {
    bench = Bench::For(x.Device, w);
    if (!bench) return {std::string("no bench for ") + x.Device};
  }
  if (alter) alter(w);
  ScopedFakeClock time;
  // A device that waits (a relay's settling time, a module's answer) sleeps on the test's
  // clock: its wait ends after the time it asks for, as on a real one.
  struct SleepOnTheClock : TRunPlatform {
    SleepOnTheClock(TRunPlatform& real, FakeClock& c) : real_(real), clock_(c) { SetRunPlatform(this); }
    ~SleepOnTheClock() override { SetRunPlatform(&real_); }
    void ProcessMessages(bool excludeUserInput) override { real_.ProcessMessages(excludeUserInput); }
    bool ProcessPendingMessages() override { return real_.ProcessPendingMessages(); }
    void FastLoopPass() override { real_.FastLoopPass(); }
    void EndPreparation() override { real_.EndPreparation(); }
    void Sleep(int ms) override { clock_.AdvanceMs(ms); }
    TRunPlatform& real_;
    FakeClock& clock_;
  } sleeps(RunPlatform(), time);
  ui_->Answers = {ui::idYes};  // the trust question of an example that acts outside the program
  ui_->Boxes.clear();
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w);  // best effort: the key goes to the window itself
  QTest::keyClick(&w, Qt::Key_F9);
  if (!Running) return {"F9 started no run: " + (ui_->Boxes.empty() ? std::string() : ui_->Boxes.front().Text)};
  // The test steps the board itself, on its clock: the window's timers stay still.
  auto still = [&] {
    w.RunLoop().TickTimer().SetEnabled(false);
    w.RunLoop().SimTimer().SetEnabled(false);
  };
  still();
  auto steps = [&](int n) {
    for (int i = 1; i <= n && Running; ++i) {
      for (int k = 0; k < stepsPerMs && Running; ++k) {
        time.AdvanceMs(1.0 / stepsPerMs);
        w.Project().MainPlatine().Step();
      }
      if (i % 50 == 0) {
        w.RunLoop().Controller().TickTimerTimer();
        still();
        QApplication::processEvents();
      }
    }
  };
  auto act = [&](const std::vector<examples::Setting>& set, int n) {
    for (const examples::Setting& s : set)
      if (TFP_Element* e = InputLabelled(d, s.Label.Text[1])) {
        Set(e, s.Value, steps);
        steps(5);
      } else {
        out.push_back("no input labelled \"" + std::string(s.Label.Text[1]) + "\"");
      }
    steps(n);
    QApplication::processEvents();
  };
  auto compare = [&](const std::vector<examples::Showing>& shows, const std::string& when) {
    const auto readings = Readings(d);
    for (const examples::Showing& s : shows) {
      if (!*s.Label.Text[1]) continue;
      const auto it = readings.find(s.Label.Text[1]);
      if (it == readings.end()) {
        out.push_back("no display labelled \"" + std::string(s.Label.Text[1]) + "\"");
      } else if (!Matches(s.Value, it->second)) {
        out.push_back(when + "\"" + s.Label.Text[1] + "\" shows \"" + it->second + "\", not \"" + s.Value + "\"");
      }
    }
  };
  steps(20);
  if (bench) bench->Stage(0);
  act(x.Set, x.Steps);
  compare(x.Shows, "");
  for (std::size_t k = 0; k < x.Next.size() && Running; ++k) {
    if (bench) bench->Stage(k + 1);
    act(x.Next[k].Set, x.Next[k].Steps);
    compare(x.Next[k].Shows, "after change " + std::to_string(k + 1) + ": ");
  }
  if (!Running) out.push_back("the run ended by itself");
  QTest::keyClick(&w, Qt::Key_Escape);
  if (Running) out.push_back("Escape did not end the run");
  for (const auto& box : ui_->Boxes)
    if (box.Caption != "Trust this project?") out.push_back("message box: " + box.Caption + ": " + box.Text);
  ui_->Answers = {ui::idNo};
  w.Project().NewProject();
  w.SetLanguage(0);
  return out;
}

TEST_P(ExamplesShow, EveryLabelledDisplayShowsWhatItsTextSays) {
  const examples::Expectation& x = examples::Expectations()[GetParam()];
  TForm1& w = *w_;
  TDesign& d = *w.Panel().MainDesign();
  // The labels, in every language: each input and each display the expectation names is there,
  // and every labelled display is in the expectation.
  for (int l = 0; l < 3; ++l) {
    SCOPED_TRACE(kDirs[l]);
    const std::string file = FileIn(x, l);
    LanguageIndex = static_cast<std::uint8_t>(l);
    ui_->Answers = {ui::idNo};
    w.Project().NewProject();
    ASSERT_TRUE(w.Project().OpenProject(file)) << file;
    std::vector<const examples::Setting*> inputs;
    for (const examples::Setting& s : x.Set) inputs.push_back(&s);
    for (const examples::Then& t : x.Next)
      for (const examples::Setting& s : t.Set) inputs.push_back(&s);
    for (const examples::Setting* s : inputs)
      EXPECT_NE(InputLabelled(d, s->Label.Text[l]), nullptr) << "no input labelled \"" << s->Label.Text[l] << "\"";
    const auto readings = Readings(d);
    std::set<std::string> expected;
    for (const examples::Showing& s : x.Shows) {
      if (!*s.Label.Text[l]) continue;
      expected.insert(s.Label.Text[l]);
      EXPECT_TRUE(readings.count(s.Label.Text[l])) << "no display labelled \"" << s.Label.Text[l] << "\"";
    }
    for (const auto& [label, value] : readings)
      EXPECT_TRUE(expected.count(label)) << "\"" << label << "\" (now \"" << value << "\") has no expectation";
  }

  // The values, in English: F9 as the key does, the inputs, the steps, each change after.
  for (const std::string& difference : Differences(x, nullptr)) ADD_FAILURE() << difference;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExamplesShow, ::testing::Range<std::size_t>(0, examples::Expectations().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                           std::string n = examples::Expectations()[i.param].File[1];
                           n = n.substr(0, n.find('.'));
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// Two displays of one class trade places on the board, each pin's stub going with it: each now
// hangs on the other's wire, as a display wired to the wrong output does, while the panel keeps
// its labels where they were.
void SwapOnBoard(TForm1& w, const std::string& one, const std::string& other) {
  TIOBauteil* c[2] = {nullptr, nullptr};
  for (const auto& [e, text] : LabelsOf(*w.Panel().MainDesign()))
    if (IsDisplay(e)) {
      if (text == one) c[0] = e->OwnerComponent;
      if (text == other) c[1] = e->OwnerComponent;
    }
  ASSERT_TRUE(c[0] && c[1]) << one << ", " << other;
  ASSERT_EQ(c[0]->ClassName(), c[1]->ClassName());
  const TPoint delta{c[1]->X - c[0]->X, c[1]->Y - c[0]->Y};
  for (int k = 0; k < 2; ++k) {
    c[k]->MoveBy(k == 0 ? delta : TPoint{-delta.X, -delta.Y});
    for (const TBauteilPin& p : c[k]->Inputs())
      if (p.Stub) p.Stub->P1 = p.Stub->P2 = {p.X, p.Y};
  }
}

// The default speed is "Fast": the board steps as fast as the machine goes, many times in a
// millisecond. An example that shows what it shows on its clocks shows the same then; one whose
// lamps follow the board's steps has long gone dark before anybody could see them.
TEST_F(ExamplesShow, TheI2CMasterShowsItsProgramAtTheFastSpeedToo) {
  const examples::Expectation* x = examples::ExpectationOf("I2C_Master.prj");
  ASSERT_NE(x, nullptr);
  for (const std::string& difference : Differences(*x, nullptr, {}, 50)) ADD_FAILURE() << difference;
}

// French sets a space before its colon, semicolon, question and exclamation mark: in every text
// of every French example, on its panel and on its board. A sign inside a word ("http://",
// "14:05") is no such sign.
TEST_F(ExamplesShow, FrenchTextsSetASpaceBeforeTheirColons) {
  TForm1& w = *w_;
  LanguageIndex = 2;
  auto spaced = [](const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!std::strchr(":;?!", text[i]) || (i + 1 < text.size() && text[i + 1] != ' ')) continue;
      const bool space = i > 0 && text[i - 1] == ' ';
      const bool noBreak = (i >= 2 && text.compare(i - 2, 2, "\xC2\xA0") == 0) ||
                           (i >= 3 && text.compare(i - 3, 3, "\xE2\x80\xAF") == 0);
      if (!space && !noBreak) return false;
    }
    return true;
  };
  int texts = 0;
  for (const examples::Expectation& x : examples::Expectations()) {
    const std::string file = FileIn(x, 2);
    SCOPED_TRACE(file);
    ui_->Answers = {ui::idNo};
    w.Project().NewProject();
    ASSERT_TRUE(w.Project().OpenProject(file));
    std::vector<std::string> shown{w.Panel().Options.PanelTitle};
    for (const TFP_Element* e : w.Panel().MainDesign()->Elements())
      if (auto* l = qobject_cast<const TBeschriftung*>(e)) shown.push_back(l->Text());
    for (const auto& o : w.Project().MainPlatine().Objects())
      if (auto* t = dynamic_cast<const TText*>(o.get())) shown.push_back(t->Text());
    for (const std::string& text : shown) {
      ++texts;
      EXPECT_TRUE(spaced(AnsiToUtf8(text))) << AnsiToUtf8(text);
    }
  }
  EXPECT_GT(texts, 300);
  ui_->Answers = {ui::idNo};
  w.Project().NewProject();
  LanguageIndex = 0;
}

class ExamplesRewired : public ExamplesShow {};

// A display wired to another output than its label names is caught: the example's own
// expectation fails on the label of the display that moved.
TEST_F(ExamplesRewired, ADisplayOnAnotherOutputFailsTheExpectation) {
  const struct {
    const char* example;
    const char* one;
    const char* other;
  } cases[] = {
      {"15_Vergleicher.prj", "A>B", "A<B"},
      {"14_Addierer.prj", "S0", "S1"},
      {"25_Multiplexer_Demultiplexer.prj", "2-Channel Demultiplexer", "4-Channel Demultiplexer"},
      // Bits of one word: a counter's, a register's and a shift register's LEDs swapped.
      {"18_Zaehler.prj", "Q2", "Q1"},
      {"19_Register.prj", "Q3", "Q0"},
      {"20_Schieberegister.prj", "Q3", "Q0"},
      {"23_Register_Latches.prj", "Register (2 bit)", "Register (8 bit)"},
      // Parts of one date on the test's wall clock; lamps of one port on its test plug.
      {"Datum_Uhrzeit.prj", "Day", "Month"},
      {"COM_Steuerleitungen.prj", "CTS: clear to send", "DCD: carrier detect"},
      {"Handmessgeraete.prj", "AN-80: air speed", "IR-365 RF: temperature"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.example);
    const examples::Expectation* x = examples::ExpectationOf(c.example);
    ASSERT_NE(x, nullptr);
    // A copy of its own: the altered board stays out of what the other tests open.
    const std::string copy = files::TempDir() + "rewired_" + x->File[1];
    const auto bytes = files::ReadAll(FileIn(*x, 1));
    ASSERT_TRUE(bytes && files::WriteAllAtomic(copy, *bytes));
    const auto rewired = Differences(*x, [&](TForm1& w) { SwapOnBoard(w, c.one, c.other); }, copy);
    files::RemoveFile(copy);
    const bool caught = std::any_of(rewired.begin(), rewired.end(), [&](const std::string& d) {
      return d.find("\"" + std::string(c.one) + "\" shows") != std::string::npos ||
             d.find("\"" + std::string(c.other) + "\" shows") != std::string::npos;
    });
    EXPECT_TRUE(caught) << "the rewired " << c.one << " and " << c.other << " still pass";
    // Nothing but the displays' values: the run itself went as the example's does.
    for (const std::string& d : rewired) EXPECT_NE(d.find(" shows \""), std::string::npos) << d;
  }
}

// Every example the build wrote has its expectation.
TEST(ExamplesShowAll, EveryExampleHasAnExpectation) {
  std::string missing;
  int count = 0;
  if (DIR* dir = opendir((std::string(KEL_BUILD_DIR) + "/Beispiele").c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string n = e->d_name;
      if (n.size() < 5 || n.substr(n.size() - 4) != ".prj") continue;
      ++count;
      if (!examples::ExpectationOf(n)) missing += " " + n;
    }
    closedir(dir);
  }
  ASSERT_GE(count, 30);
  EXPECT_TRUE(missing.empty()) << "examples without expectation:" << missing;
}

}  // namespace
