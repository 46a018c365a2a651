// What ships with the program and is made by it at build time: every example of every language
// opens, runs and is written back byte for byte by the project writer, and every library class
// is in one of them; the help set has the program's pages and one per component context in all
// three languages; the about box and its splash.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <bit>
#include <set>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QPushButton>
#include <QTextBrowser>
#include <dirent.h>

#include "platform/ScriptedUi.h"
#include "app/BoardView.h"
#include "app/HelpViewer.h"
#include "app/InfoDlg.h"
#include "app/MainWindow.h"
#include "app/QtRunLoop.h"
#include "core/BT_Makro.h"
#include "core/BiboKategorien.h"
#include "core/Iobt.h"
#include "core/Publics.h"
#include "core/Project.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "panel/decor/FP_Deko.h"
#include "panel/Frontplatte.h"
#include "panel/displays/DisplayCommon.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/displays/FP_Zeigerinstrument.h"
#include "panel/PanelDocument.h"
#include "panel/ProjectRunHost.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "common/PrivateHome.h"
#include "platform/UiServices.h"

namespace {

const char* const kExampleDirs[3] = {"Beispiele", "Examples", "Exemples"};

// The example files the build wrote in the language's folder, sorted.
std::vector<std::string> Examples(int language = 0) {
  std::vector<std::string> out;
  const std::string dir = std::string(KEL_BUILD_DIR) + "/" + kExampleDirs[language] + "/";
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

// A run timer that only remembers its switch: the test ticks and steps the board itself.
struct FakeTimer : TRunTimer {
  void SetEnabled(bool on) override { enabled = on; }
  bool Enabled() const override { return enabled; }
  bool enabled = false;
};

// A program folder of the test's own while a run lasts, so that the run's data files stay out
// of the build (the library files are read from the real one).
struct ScratchProgramFolder {
  explicit ScratchProgramFolder(const std::string& dir) : keep(ProgramFolder) {
    ProgramFolder = dir + "prog/";
    files::MakeDirs(ProgramFolder + "Data");
  }
  ~ScratchProgramFolder() { ProgramFolder = keep; }
  std::string keep;
};

void Collect(const TPlatine& b, std::set<std::string>& classes) {
  for (const auto& o : b.Objects()) {
    classes.insert(o->ClassName());
    if (auto* m = dynamic_cast<const TMakro*>(o.get()); m && m->InnerBoard()) Collect(*m->InnerBoard(), classes);
  }
}

// A text as a reader compares it: line breaks and runs of blanks as one blank, no blank at
// either end, small letters, and the French counter's name spelt right.
std::string Plain(const std::string& t) {
  std::string out;
  for (char c : t) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  for (std::size_t at = out.find("coumpteur"); at != std::string::npos; at = out.find("coumpteur", at))
    out.replace(at, 9, "compteur");
  return out;
}

// The library's names, in all three languages, of the classes whose elements stand on the panel
// (a name's line break also read as no break at all, as a text that lost it shows it): a label
// that is one of them ("Led", "Numeric display", "Afficheur numérique") says which kind of
// element stands there, not what this one shows or sets.
std::set<std::string> ElementClassNames(const TDesign& d) {
  std::set<std::string> names;
  const std::uint8_t keep = LanguageIndex;
  for (const TFP_Element* e : d.Elements())
    if (e->OwnerComponent)
      for (std::uint8_t l = 0; l < 3; ++l) {
        LanguageIndex = l;
        std::string name = e->OwnerComponent->BiboName(), joined;
        for (char c : name)
          if (c != '\r' && c != '\n') joined += c;
        names.insert(Plain(name));
        names.insert(Plain(joined));
      }
  LanguageIndex = keep;
  names.insert("");  // an empty label says nothing either
  return names;
}

// What keeps a user from reading a running example's panel: a display or input element (one
// that belongs to a component) with no label, or a text cut off at its element's width,
// measured in the element's own font. A label is the element's own caption where it has one
// (a meter's), else a panel text on the same page within a few pixels of the element; a row of
// alike elements that touch (the LEDs of a byte) shares one. A label that is only the library's
// name of a display's or an input's class is none.
std::vector<std::string> UnreadablePanel(const TDesign& d) {
  std::vector<std::string> faults;
  constexpr int kLabelGap = 12;
  auto where = [](const TFP_Element& e) {
    return e.ClassName() + " at " + std::to_string(e.x()) + "," + std::to_string(e.y()) + " (" +
           std::to_string(e.width()) + "x" + std::to_string(e.height()) + ")";
  };
  auto fits = [&](const TFP_Element& e, const TFont& font, const std::string& text, int room) {
    const int need = MeasureTextWidth(font, text);
    if (need > room)
      faults.push_back(where(e) + ": \"" + text + "\" needs " + std::to_string(need) + " px of " + std::to_string(room));
  };
  auto near = [&](const TFP_Element& a, const TFP_Element& b) {
    return a.FrontplattenNR() == b.FrontplattenNR() &&
           a.geometry().adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap).intersects(b.geometry());
  };
  std::vector<const TFP_Element*> open, labelled;
  std::map<const TFP_Element*, std::string> named;
  const std::set<std::string> sayNothing = ElementClassNames(d);
  for (const TFP_Element* e : d.Elements()) {
    if (auto* l = dynamic_cast<const TBeschriftung*>(e)) {
      fits(*l, l->Font, l->Text(), l->width() - 2 * l->FrameWidth());
      continue;
    }
    if (!e->OwnerComponent || TDesign::IsDecoration(e) || !e->isVisibleTo(e->parentWidget())) continue;
    bool has = false;
    std::string nameOnly;  // a label found that is the library's name
    auto take = [&](const std::string& label) {
      if (!sayNothing.count(Plain(label))) has = true;
      else if (!label.empty()) nameOnly = label;
    };
    if (auto* m = dynamic_cast<const TMeter*>(e)) take(m->Caption());
    for (const TFP_Element* o : d.Elements())
      if (auto* l = dynamic_cast<const TBeschriftung*>(o); l && near(*l, *e)) take(l->Text());
    if (!has && !nameOnly.empty()) named[e] = nameOnly;
    (has ? labelled : open).push_back(e);
    if (auto* n = dynamic_cast<const TNumDisplay*>(e); n && n->NDEingeschaltet() && !n->LedMode()) {
      const int room = n->width() - 2 * n->FrameWidth();
      const bool unformatted = n->Format.Options.Has(TFormatOption::Unformatted);
      if (n->TextMode() || unformatted) {
        // Left or right aligned, the text keeps the width of an "I" from the frame.
        const int margin = n->Alignment == naCenter ? 0 : MeasureTextWidth(n->Font, "I");
        fits(*n, n->Font, unformatted ? n->Format.FormatString(n->NDUserText()) : n->NDUserText(), room - margin);
      } else {
        // Fixed cells, a quarter cell in from the frame, the unit two cells after the last one.
        const int cells = static_cast<int>(n->ValueText().size()) + 2;
        fits(*n, n->Font, n->ShownUnit(), room - cells * n->CellWidth() + 3 * n->CellWidth() / 4);
      }
    }
  }
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < open.size(); ++i)
      for (const TFP_Element* o : labelled)
        if (o->ClassName() == open[i]->ClassName() && near(*o, *open[i])) {
          labelled.push_back(open[i]);
          open.erase(open.begin() + static_cast<std::ptrdiff_t>(i--));
          grew = true;
          break;
        }
  }
  for (const TFP_Element* e : open)
    faults.push_back(where(*e) + " of " + e->OwnerComponent->ShownName() + " has no label" +
                     (named.count(e) ? " (\"" + named[e] + "\" is a library's name)" : ""));
  return faults;
}

// What a Windows-1252 text would show broken: a "?" that stood for a character the text's
// source did not encode (inside a word, or before a word that goes on in small letters), UTF-8
// read as Windows-1252 ("Ã©"), or a control character other than a line break or a tab.
bool Broken(const std::string& t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    const auto next = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : 0u;
    if (c == '?') {
      const auto after = next == ' ' && i + 2 < t.size() ? static_cast<unsigned char>(t[i + 2]) : next;
      if (std::islower(after) || after >= 0xDF || (next != ' ' && std::isalnum(after))) return true;
    }
    if ((c == 0xC3 || c == 0xC2) && next >= 0x80 && next <= 0xBF) return true;
    if (c < ' ' && c != '\r' && c != '\n' && c != '\t') return true;
  }
  return false;
}

// A letter or digit of a Windows-1252 text.
bool WordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u >= 0xC0;
}

class EveryExample : public ::testing::TestWithParam<int> {};

}  // namespace

// Each example of the language, as a user opens it from File - Examples: opened in the main
// window, written back byte for byte, run for two seconds (a fake clock, 10 ms steps and
// the 50 ms tick) and stopped, and not a single message box on the way, nor at File - New after
// the run, which finds the project unchanged; while it runs, every
// display and input on its panel carries a label and shows its text uncut.
TEST_P(EveryExample, OpensRunsTwoSecondsAndStopsWithoutAMessage) {
  const int language = GetParam();
  // The program fills its dictionary before any window or project exists; device ports name
  // themselves through it.
  InitTranslator();
  LanguageIndex = static_cast<std::uint8_t>(language);
  UsePrivateHome();
  files::RemoveFile(files::SettingsDir() + "EXPKEL.INI");
  const auto examples = Examples(language);
  // Every language has every example.
  ASSERT_EQ(examples.size(), Examples(0).size());
  ASSERT_GE(examples.size(), 30u);
  const std::string dir = files::TempDir() + "shipped" + std::to_string(language) + "/";
  files::MakeDirs(dir);
  ui::ScopedScriptedUi ui;  // every box is recorded and fails below
  TForm1 w(false);
  w.Project().SettingsIniPath = dir + "EXPKEL.INI";
  std::set<std::string> askedTrust;
  for (const std::string& shipped : examples) {
    const std::string name = files::FileNamePart(shipped);
    SCOPED_TRACE(name);
    const auto bytes = files::ReadAll(shipped);
    ASSERT_TRUE(bytes);
    w.Project().NewProject();
    ui.Answers = {ui::idYes};
    // Opened where it ships (file names in it resolve beside it), saved as a copy in a folder
    // of the test's own, where the run then writes its values files.
    ASSERT_TRUE(w.Project().OpenProject(shipped));
    TPlatine& b = w.Project().MainPlatine();
    EXPECT_GT(b.Count(), 2);
    EXPECT_GT(w.Panel().MainDesign()->ElementCount(), 0);
    {
      // A user reads the board: no component hides another. Bounds take in pin stubs and
      // labels, so neighbours in a column may touch; hiding is sharing more than a fifth.
      std::vector<std::pair<TRect, std::string>> parts;
      for (const auto& o : b.Objects())
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) parts.emplace_back(c->Bounds(), c->ClassName());
      auto area = [](const TRect& r) { return static_cast<long>(r.Width()) * r.Height(); };
      for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
          const TRect &p = parts[i].first, &q = parts[j].first;
          const TRect common{std::max(p.Left, q.Left), std::max(p.Top, q.Top), std::min(p.Right, q.Right),
                             std::min(p.Bottom, q.Bottom)};
          if (common.Width() > 0 && common.Height() > 0 && 5 * area(common) > std::min(area(p), area(q)))
            ADD_FAILURE() << parts[i].second << " hides " << parts[j].second << " at " << q.Left << "," << q.Top;
        }
    }

    {
      // Every text the example shows is whole in its language: the panel's title and texts,
      // the boards' texts and the components' labels.
      std::vector<std::string> texts = {w.Panel().Options.PanelTitle};
      for (const TFP_Element* e : w.Panel().MainDesign()->Elements())
        if (auto* l = dynamic_cast<const TBeschriftung*>(e)) texts.push_back(l->Text());
      std::vector<const TPlatine*> boards = {&b};
      for (std::size_t i = 0; i < boards.size(); ++i)
        for (const auto& o : boards[i]->Objects()) {
          if (auto* t = dynamic_cast<const TText*>(o.get())) texts.push_back(t->Text());
          if (auto* c = dynamic_cast<const TIOBauteil*>(o.get())) texts.push_back(c->GetLabel());
          if (auto* m = dynamic_cast<const TMakro*>(o.get()); m && m->InnerBoard()) boards.push_back(m->InnerBoard());
        }
      for (const std::string& t : texts) {
        if (Broken(t)) ADD_FAILURE() << "broken text \"" << t << "\"";
        // The program has a dialog for the vendor folder: a text names it, not the settings
        // file a user would have to edit by hand.
        if (t.find("Folder=") != std::string::npos || t.find("[Vendor]") != std::string::npos)
          ADD_FAILURE() << "text sends the user into the settings file: \"" << t << "\"";
      }
    }
    {
      // A user tells the controls apart: no two carry the same label.
      std::vector<const TFP_Element*> shown;
      for (const TFP_Element* e : w.Panel().MainDesign()->Elements())
        if (e->OwnerComponent && !TDesign::IsDecoration(e)) shown.push_back(e);
      std::map<std::string, int> controls;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const TIOBauteil& c = *shown[i]->OwnerComponent;
        std::string library = c.BiboName();
        for (char& ch : library)
          if (ch == '\r' || ch == '\n') ch = ' ';
        // A control still called by its library name has a panel label of its own instead.
        if (c.InputCount() == 0 && c.OutputCount() > 0 && !c.GetLabel().empty() && c.GetLabel() != library &&
            ++controls[c.GetLabel()] == 2)
          ADD_FAILURE() << "two controls are named \"" << c.GetLabel() << "\"";
      }
    }

    const std::string copy = dir + name;
    ASSERT_TRUE(w.Project().SaveProject(copy));
    const auto again = files::ReadAll(copy);
    ASSERT_TRUE(again);
    std::size_t at = 0;
    while (at < again->size() && at < bytes->size() && (*again)[at] == (*bytes)[at]) ++at;
    EXPECT_EQ(at, bytes->size()) << "written back differs at byte " << at;
    EXPECT_EQ(again->size(), bytes->size());

    {
      ScratchProgramFolder prog(dir);
      ScopedFakeClock time;
      // A device that waits (a relay's settling time) sleeps on the test's clock: its wait
      // ends after the time it asks for, however busy the machine is.
      struct SleepOnTheClock : TRunPlatform {
        SleepOnTheClock(TRunPlatform& real, FakeClock& c) : real_(real), clock_(c) { SetRunPlatform(this); }
        ~SleepOnTheClock() override { SetRunPlatform(&real_); }
        void ProcessMessages(bool excludeUserInput) override { real_.ProcessMessages(excludeUserInput); }
        bool ProcessPendingMessages() override { return real_.ProcessPendingMessages(); }
        void Sleep(int ms) override { clock_.AdvanceMs(ms); }
        TRunPlatform& real_;
        FakeClock& clock_;
      } sleeps(RunPlatform(), time);
      FakeTimer tick, sim;
      TProjectRunHost host(w.Project(), w.Panel());
      host.Window = &w.PanelView();
      TRunController run(b, tick, sim, host);
      FastMode = false;
      run.StartSimulation();
      ASSERT_TRUE(Running);
      {
        // Every output drives a net of its own: a wire that touches another bit's joins two
        // outputs, and the net then shows one of them for both.
        std::vector<const TPlatine*> boards = {&b};
        for (std::size_t i = 0; i < boards.size(); ++i)
          for (const auto& o : boards[i]->Objects()) {
            auto* c = dynamic_cast<const TIOBauteil*>(o.get());
            if (!c) continue;
            if (auto* m = dynamic_cast<const TMakro*>(c); m && m->InnerBoard()) boards.push_back(m->InnerBoard());
            for (int k = 0; k < c->OutputCount(); ++k)
              if (c->Output(k).Partners.size() > 1 && c->Output(k).Partners.front() == &c->Output(k)) {
                std::string with;
                for (const TBauteilPin* p : c->Output(k).Partners)
                  if (p != &c->Output(k))
                    with += " " + (p->Stub && p->Stub->PinOwner ? p->Stub->PinOwner->GetLabel() : std::string("?")) + "." +
                            p->Name();
                ADD_FAILURE() << c->GetLabel() << "." << c->Output(k).Name() << " shares its net with" << with;
              }
          }
      }
      for (int ms = 10; ms <= 2000 && Running; ms += 10) {
        time.AdvanceMs(10);
        b.Step();
        if (ms % 50 == 0) run.TickTimerTimer();
      }
      EXPECT_TRUE(Running) << "the run ended by itself";
      // An error code is a whole number of no unit: "512", not "512.000 V".
      for (const TFP_Element* e : w.Panel().MainDesign()->Elements())
        if (auto* n = dynamic_cast<const TNumDisplay*>(e); n && n->OwnerComponent && n->OwnerComponent->InputCount() > 0)
          for (const TBauteilPin* p : n->OwnerComponent->Input(0).Partners)
            if (p->Name() == "ERR" && (n->ValueText().find_first_of(".,") != std::string::npos || !n->ShownUnit().empty()))
              ADD_FAILURE() << "an error code shows as \"" << n->ValueText() << " " << n->ShownUnit() << "\"";
      for (const std::string& fault : UnreadablePanel(*w.Panel().MainDesign())) ADD_FAILURE() << fault;
      // A panel text that names a component by its library name names it in whole words (a
      // long name takes more lines; a short text, a pin's letter, is no name), and without the misspelling the library keeps in the
      // French counter's name.
      std::set<std::string> names;
      for (const auto& o : b.Objects())
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) {
          std::string n = c->BiboName();
          for (char& ch : n)
            if (static_cast<unsigned char>(ch) < ' ') ch = ' ';
          names.insert(n);
        }
      for (const TFP_Element* e : w.Panel().MainDesign()->Elements())
        if (auto* l = dynamic_cast<const TBeschriftung*>(e)) {
          const std::string& t = l->Text();
          if (t.find("Coumpteur") != std::string::npos) ADD_FAILURE() << "misspelt panel text \"" << t << "\"";
          if (names.count(t)) continue;  // one name may begin another (the P and PD controllers)
          for (const std::string& n : names)
            if (t.size() >= 12 && t.size() < n.size() && n.compare(0, t.size(), t) == 0 && WordChar(t.back()) &&
                WordChar(n[t.size()]))
              ADD_FAILURE() << "panel text \"" << t << "\" cuts \"" << n << "\"";
        }
      if (Running) {
        // Esc as the user gives it: through the message queue while the run steps - within a
        // device's wait when a step has one, after which the rest of that step goes on.
        QObject stopContext;
        QMetaObject::invokeMethod(&stopContext, [&run] { run.StopSimulation(); }, Qt::QueuedConnection);
        for (int n = 0; n < 100 && Running; ++n) {
          time.AdvanceMs(10);
          b.Step();
          if (Running) QCoreApplication::processEvents();
        }
      }
      if (Running) run.StopSimulation();
      EXPECT_FALSE(Running);
    }
    // A plain run leaves the project as it was: File - New after it asks nothing. (Each example
    // here starts from NewProject, which never asks, and was saved as a copy before its run:
    // without this look, a device that changed its record at the start or the stop went unseen.)
    EXPECT_FALSE(w.Project().Modified()) << "the run changed the project";
    ui.Answers = {ui::idNo};
    w.Action("DateiNeuBtn")->trigger();
    // The one question allowed: whether a project may act outside the program (mail, started
    // programs, the user library), which the panels of exactly those examples announce; it is
    // answered yes.
    bool asked = false;
    for (const auto& box : ui.Boxes) {
      if (box.Caption == "Projekt vertrauen?" || box.Caption == "Trust this project?" ||
          box.Caption == "Faire confiance au projet ?") {
        asked = true;
        continue;
      }
      // Devices say what they lack (port access, a maker's library) in the run's notes list, at
      // the start and at the stop alike: a box would hold the run.
      if (box.Caption != "DLL-Import" && box.Caption != "DLL import" && box.Caption != "Import DLL")
        ADD_FAILURE() << "message box: " << box.Caption << ": " << box.Text;
    }
    if (asked) askedTrust.insert(name);
    ui.Boxes.clear();
  }
  static const std::set<std::string> actOutside[3] = {
      {"E_Mail.prj", "Systemkomponenten.prj", "Benutzerbibliothek.prj"},
      {"E_mail.prj", "System_components.prj", "User_library.prj"},
      {"Courriel.prj", "Composants_systeme.prj", "Bibliotheque_utilisateur.prj"}};
  // The files example writes its data into the user's data folder, not beside itself, so the
  // program the system components' example starts (in the same folder) is not its concern.
  const std::set<std::string>& expected = actOutside[language];
  EXPECT_EQ(askedTrust, expected);
  w.Project().NewProject();
  LanguageIndex = 0;
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryExample, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(kExampleDirs[i.param]); });

// Like the category test: a library class that no example uses fails, and the message names it.
TEST(Shipped, EveryLibraryClassIsInAnExample) {
  ui::ScopedScriptedUi ui;
  std::set<std::string> used;
  for (const std::string& path : Examples()) {
    TPanelDocument panel;
    TProject project{&panel};
    ASSERT_TRUE(project.OpenProject(path)) << path;
    Collect(project.MainPlatine(), used);
  }
  std::vector<std::string> missing;
  std::size_t library = 0;
  for (const auto& [file, classes] : BiboFileContents())
    for (const std::string& cls : classes)
      if (FindBauteilClass(cls)) {
        ++library;
        if (!used.count(cls)) missing.push_back(cls + " (" + file + ")");
      }
  EXPECT_GT(library, 150u);
  std::string list;
  for (const std::string& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " of " << library << " library classes are in no example:" << list;
}

// The second example as a user meets it: opened in the main window, shown with its board, started
// with F9. The LEDs (Q3 at the top of the board) must count through all sixteen values one by
// one, and the digit must show each count below ten and stay dark above.
class ClockCounter : public ::testing::TestWithParam<int> {};

TEST_P(ClockCounter, TheClockDrivesTheCounterInTheSecondExample) {
  const int kClockLanguage = GetParam();
  static const char* const kFile[3] = {"/Beispiele/02_Takt_Zaehler.prj", "/Examples/02_Clock_counter.prj",
                                       "/Exemples/02_Horloge_compteur.prj"};
  const std::string file = std::string(KEL_BUILD_DIR) + kFile[kClockLanguage];
  LanguageIndex = static_cast<std::uint8_t>(kClockLanguage);
  ui::ScopedScriptedUi ui;
  UsePrivateHome();
  files::RemoveFile(files::SettingsDir() + "EXPKEL.INI");
  // The examples lie in the program's own tree, as they do beside kelvanto40: the run keeps
  // its values in the user's folder, not beside the shipped file.
  struct ProgramHere {
    std::string old = std::exchange(ProgramFolder, std::string(KEL_BUILD_DIR) + "/");
    ~ProgramHere() { ProgramFolder = old; }
  } here;
  TForm1 w(false);
  w.resize(1000, 700);
  w.StartUp(TCommandLine{file, false});
  ASSERT_EQ(w.Project().ProjectFile(), file);
  TPlatine& b = w.Project().MainPlatine();
  ASSERT_EQ(w.BoardView().Board(), &b);
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w);
  TIOBauteil* display = nullptr;
  std::vector<TIOBauteil*> leds;
  for (const auto& o : b.Objects()) {
    if (std::string(o->ClassName()) == "TBT7Segment") display = static_cast<TIOBauteil*>(o.get());
    if (std::string(o->ClassName()) == "TBTLed") leds.push_back(static_cast<TIOBauteil*>(o.get()));
  }
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(leds.size(), 4u);
  std::sort(leds.begin(), leds.end(), [](const TIOBauteil* l, const TIOBauteil* r) { return l->Y < r->Y; });
  auto shown = [&] {
    int v = 0;
    for (const TIOBauteil* led : leds) v = v << 1 | led->GetInputBool(0);
    return v;
  };
  auto segments = [&] {
    std::string lit;
    for (int i = 0; i < display->InputCount(); ++i)
      if (display->GetInputBool(i)) lit += display->Input(i).Name();
    return lit;
  };
  const std::string kDigits[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};

  w.SetFastMode(false);
  QTest::keyClick(&w, Qt::Key_F9);
  ASSERT_TRUE(Running) << (ui.Boxes.empty() ? std::string() : ui.Boxes.front().Text);
  // Every count the LEDs show follows the one before; the digit is checked once a count has
  // stood for a while (the decoder follows the counter a step later).
  std::vector<int> counts{shown()};
  std::set<int> seen{counts.back()};
  QElapsedTimer t;
  t.start();
  bool digitChecked = false;
  while (seen.size() < 16 && t.elapsed() < 60000 && Running) {
    QTest::qWait(20);
    const int v = shown();
    if (v != counts.back()) {
      EXPECT_EQ(v, (counts.back() + 1) % 16) << "after " << counts.back();
      counts.push_back(v);
      seen.insert(v);
      digitChecked = false;
    } else if (!digitChecked) {
      EXPECT_EQ(segments(), v < 10 ? kDigits[v] : "") << "the digit at count " << v;
      digitChecked = true;
    }
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(seen.size(), 16u) << "counts shown: " << ::testing::PrintToString(counts);
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(Running);
  EXPECT_TRUE(ui.Boxes.empty());
  EXPECT_FALSE(files::FileExists(TRunController::DefaultSetFile(file, ""))) << "values written beside the shipped file";
  w.SetFastMode(true);
  ui.Answers = {ui::idNo};
  w.close();
  LanguageIndex = 0;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ClockCounter, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(kExampleDirs[i.param]); });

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
  // A section of a page that holds many classes is titled by its own heading.
  LanguageIndex = 1;
  constexpr int kModbusPage = 36010;  // every Modbus interface class's section lies on it
  viewer.ShowSection("Kelvanto40.CHM", kModbusPage, "TModbus_ReadRegs");
  EXPECT_EQ(viewer.windowTitle().toStdString(), "Function 03 Read Holding Registers");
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
