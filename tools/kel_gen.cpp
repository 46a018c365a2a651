// Build-time generator of what ships beside the program and is made by the program's own code:
//   kel_gen examples <folder>  example projects, built on boards and saved by the project writer
//   kel_gen help <folder>      help pages of every component class, from the class registry
// Both run headless (offscreen Qt) and touch no user settings.
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/digital/Clocks.h"
#include "core/BiboKategorien.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/ScriptedOptionsDialog.h"
#include "platform/ScriptedUi.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "hardware/DeviceDialogs.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "panel/PanelDocument.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "platform/qt/QtCanvas.h"

namespace {

ui::TScriptedUi* g_ui = nullptr;

// ---- examples ------------------------------------------------------------------------------

class Builder {
 public:
  Builder() : panel_(&host_), project_(&panel_) { project_.SettingsIniPath = files::TempDir() + "gen.ini"; }
  TPlatine& Board() { return project_.MainPlatine(); }

  // A component read from a stream as a library drop is, so that its panel element is made.
  TIOBauteil& Place(const std::string& cls, int x, int y) {
    std::unique_ptr<TBauteil> obj = CreateBauteil(cls);
    obj->MoveBy({x - obj->X, y - obj->Y});
    if (auto* clock = dynamic_cast<TBTTaktgeber*>(obj.get())) clock->N = clockN;
    ByteBuffer stream;
    TWriter w(stream);
    w.Integer(1);
    w.String(cls);
    obj->writeToStream(w);
    w.Boolean(false);
    Board().PasteFromStream(stream, 44);
    Board().EndDrag(TPlatine::kButtonLeft);  // dropped where it is
    Board().SelectAll(false);
    // The component is the last one on the board; its pin stubs may follow it.
    TIOBauteil* c = nullptr;
    for (int i = Board().Count() - 1; i >= 0 && !c; --i) c = dynamic_cast<TIOBauteil*>(Board().Object(i));
    if (!c) throw std::runtime_error("no component: " + cls);
    if (c->FPElement) PlaceElement(*c);
    return *c;
  }

  // Inputs' elements (switches) in the top row, displays (LEDs) below, eight to a row; a
  // new display group (NextDisplayRow) starts a row of its own.
  void PlaceElement(TIOBauteil& c) {
    const bool input = c.OutputCount() > 0;
    int& n = input ? inCol_ : outCol_;
    const int col = n % 8, row = n / 8;
    c.FPElement->move(16 + col * 64, input ? 16 + row * 80 : 140 + row * 70);
    ++n;
  }
  void NextDisplayRow() { outCol_ = (outCol_ + 7) / 8 * 8; }

  // An orthogonal wire from an output's end to an input's end, bending at bendX.
  void Wire(const TBauteilPin& from, const TBauteilPin& to, int bendX) {
    TPoint a{from.X, from.Y}, b{to.X, to.Y};
    auto seg = [&](TPoint p, TPoint q) {
      if (p == q) return;
      Board().AddBauteil(std::make_unique<TSegment>(p, q));
    };
    seg(a, {bendX, a.Y});
    seg({bendX, a.Y}, {bendX, b.Y});
    seg({bendX, b.Y}, b);
    Board().SelectAll(false);
  }

  void Label(const std::string& text, int x, int y) {
    auto t = std::make_unique<TText>();
    t->SetText(text);
    t->MoveBy({x - t->X, y - t->Y});
    Board().AddBauteil(std::move(t));
    Board().SelectAll(false);
  }

  // Saved, then read back and saved once more, so that the shipped file is exactly what the
  // program writes for what it reads (the reader settles the wires' junctions itself).
  bool Save(const std::string& path, const std::string& title) {
    Board().TidyAllWires();
    panel_.Options.PanelTitle = title;
    // The front panel opens to the right of the board, clear of the menus and tool bars.
    panel_.Options.Bounds = {660, 160, 600, 420};
    if (!project_.SaveProject(path)) return false;
    g_ui->Answers = {ui::idNo};  // should the reader ask to save what was just saved
    const bool ok = project_.OpenProject(path) && project_.SaveProject(path);
    g_ui->Answers.clear();
    return ok;
  }

  int clockN = 5;  // a period of one second

 private:
  QWidget host_;
  TPanelDocument panel_;
  TProject project_;
  int inCol_ = 0, outCol_ = 0;
};

bool IsClockInput(const std::string& name) {
  return !name.empty() && (name[0] == '|' || name == "C" || name == "CLK" || name == "T" || name == "CP");
}

// The component with a switch on each input (a clock on clock inputs) and an LED on each
// output.
bool FamilyExample(const std::string& path, const std::string& cls, const std::string& title) {
  Builder b;
  b.Label(title, 40, 20);
  TIOBauteil& c = b.Place(cls, 400, 120);
  const int inputs = c.InputCount(), outputs = c.OutputCount();
  for (int i = 0; i < inputs; ++i) {
    const std::string name = c.Input(i).Name();
    TIOBauteil& src = b.Place(IsClockInput(name) ? "TBTTaktgeber" : "TBTSchalter", 100, 80 + i * 80);
    b.Wire(src.Output(0), c.Input(i), c.Input(i).X - 40 - 8 * (i % 4));
  }
  for (int o = 0; o < outputs; ++o) {
    TIOBauteil& led = b.Place("TBTLed", 700, 80 + o * 70);
    b.Wire(c.Output(o), led.Input(0), c.Output(o).X + 40 + 8 * (o % 4));
  }
  return b.Save(path, title);
}

bool FirstSteps(const std::string& path) {
  Builder b;
  b.Label("Schalter, UND-Gatter, LED", 40, 20);
  TIOBauteil& s1 = b.Place("TBTSchalter", 100, 100);
  TIOBauteil& s2 = b.Place("TBTSchalter", 100, 220);
  TIOBauteil& g = b.Place("TBTAnd", 360, 140);
  TIOBauteil& led = b.Place("TBTLed", 600, 150);
  b.Wire(s1.Output(0), g.Input(0), g.Input(0).X - 60);
  b.Wire(s2.Output(0), g.Input(1), g.Input(1).X - 40);
  b.Wire(g.Output(0), led.Input(0), g.Output(0).X + 40);
  return b.Save(path, "Erste Schritte");
}

bool ClockCounter(const std::string& path) {
  Builder b;
  b.clockN = 3;
  b.Label("Takt, 4-Bit-Zähler, 7-Segment-Dekoder"_a, 40, 20);
  TIOBauteil& clock = b.Place("TBTTaktgeber", 80, 160);
  TIOBauteil& cnt = b.Place("TBTCNT4", 300, 120);
  for (int i = 0; i < cnt.InputCount(); ++i)
    if (IsClockInput(cnt.Input(i).Name())) b.Wire(clock.Output(0), cnt.Input(i), cnt.Input(i).X - 40);
  TIOBauteil& dec = b.Place("TBTSeg7Decoder", 620, 120);
  b.NextDisplayRow();
  for (int o = 0; o < cnt.OutputCount() && o < 4; ++o) {
    TIOBauteil& led = b.Place("TBTLed", 520, 420 + o * 60);
    b.Wire(cnt.Output(o), led.Input(0), cnt.Output(o).X + 20 + 10 * o);
    if (o < dec.InputCount()) b.Wire(cnt.Output(o), dec.Input(o), cnt.Output(o).X + 20 + 10 * o);
  }
  b.NextDisplayRow();
  for (int o = 0; o < dec.OutputCount(); ++o) {
    TIOBauteil& led = b.Place("TBTLed", 900, 80 + o * 60);
    b.Wire(dec.Output(o), led.Input(0), dec.Output(o).X + 30 + 6 * o);
  }
  return b.Save(path, "Takt und Zähler"_a);
}

int Examples(const std::string& folder) {
  files::MakeDirs(folder);
  struct F {
    const char* file;
    const char* cls;
    const char* title;
  };
  const F families[] = {
      {"10_Gatter.prj", "TBTOr", "ODER-Gatter"},
      {"11_Inverter.prj", "TBTInverter", "Inverter"},
      {"12_Flipflop.prj", "TBTJKFF", "JK-Flipflop"},
      {"13_Multiplexer.prj", "TBTMUX2", "Multiplexer"},
      {"14_Addierer.prj", "TBTADD2", "Addierer"},
      {"15_Vergleicher.prj", "TBTVGL4", "Vergleicher"},
      {"16_Dekoder.prj", "TBTBCDDekoder", "BCD-Dekoder"},
      {"17_Monoflop.prj", "TBTMonoFlop", "Monoflop"},
      {"18_Zaehler.prj", "TBTCNT4", "4-Bit-Zähler"},
      {"19_Register.prj", "TBTREG4", "4-Bit-Register"},
      {"20_Schieberegister.prj", "TBTSREG", "Schieberegister"},
  };
  int failed = 0;
  if (!FirstSteps(folder + "01_Erste_Schritte.prj")) ++failed;
  if (!ClockCounter(folder + "02_Takt_Zaehler.prj")) ++failed;
  for (const F& f : families)
    if (!FamilyExample(folder + f.file, f.cls, Utf8ToAnsi(f.title))) {
      std::fprintf(stderr, "kel_gen: %s failed\n", f.file);
      ++failed;
    }
  return failed;
}

// ---- help pages ---------------------------------------------------------------------------

std::string Html(const std::string& ansi) {
  std::string s = AnsiToUtf8(ansi), o;
  for (char c : s) {
    if (c == '<') o += "&lt;";
    else if (c == '>') o += "&gt;";
    else if (c == '&') o += "&amp;";
    else if (c == '\r' || c == '\n') o += ' ';
    else o += c;
  }
  return o;
}

struct ClassInfo {
  std::string Name, Library, Prefix;
  std::vector<std::string> Inputs, Outputs, Options;
};

int HelpPages(const std::string& folder) {
  static const char* const lang[3] = {"de", "en", "fr"};
  static const char* const words[3][8] = {
      {"Klasse", "Namenspräfix", "Eingänge", "Ausgänge", "Einstellungen", "keine", "Inhalt",
       "Dieses Bauteil wird aus der Bibliothek auf die Platine gezogen und mit seinen Anschlüssen verdrahtet."},
      {"Class", "Name prefix", "Inputs", "Outputs", "Settings", "none", "Contents",
       "Drag this component from the library onto the board and wire its pins."},
      {"Classe", "Préfixe du nom", "Entrées", "Sorties", "Réglages", "aucun", "Sommaire",
       "Glissez ce composant de la librairie sur le circuit et câblez ses broches."}};
  int written = 0;
  for (int l = 0; l < 3; ++l) {
    LanguageIndex = static_cast<std::uint8_t>(l);
    std::map<int, std::vector<ClassInfo>> byContext;
    // Every component class, and every device interface in its hardware component.
    std::vector<std::string> names = RegisteredBauteilClasses();
    for (const std::string& n : LibraryClassNames())
      if (n.rfind("Hardware", 0) == 0) names.push_back(n);
    for (const std::string& name : names) {
      std::unique_ptr<TBauteil> o;
      const bool device = name.rfind("Hardware", 0) == 0 && !FindBauteilClass(name);
      try {
        o = device ? CreateLibraryClass(name) : CreateBauteil(name);
      } catch (const std::exception&) {
        continue;
      }
      auto* c = dynamic_cast<TIOBauteil*>(o.get());
      if (!c || o->HelpContext <= 0 || name == "TIOBauteil" || name == "TGrundBT" || name == "TBTFront") continue;
      ClassInfo info;
      info.Name = device ? name.substr(8) : name;
      info.Library = c->BiboName().empty() ? name : c->BiboName();
      info.Prefix = c->Prefix;
      for (int i = 0; i < c->InputCount(); ++i) info.Inputs.push_back(c->Input(i).Name());
      for (int i = 0; i < c->OutputCount(); ++i) info.Outputs.push_back(c->Output(i).Name());
      if (o->HasOptions) {
        ScopedScriptedOptionsDialog d;
        ScopedDeviceDialogs devices(d);  // a device's dialog is a fresh one of its own
        d.Answer = mrCancel;
        try {
          o->Eigenschaften();
          for (const auto& row : d.Last().Rows)
            if (!row->Name().empty()) info.Options.push_back(row->Name());
        } catch (const std::exception&) {
        }
      }
      byContext[o->HelpContext].push_back(std::move(info));
    }
    const std::string dir = folder + lang[l] + "/";
    files::MakeDirs(dir);
    for (auto& [ctx, list] : byContext) {
      std::ofstream f(dir + std::to_string(ctx) + ".html", std::ios::binary);
      f << "<html><head><meta charset=\"utf-8\"><title>" << Html(list.front().Library) << "</title></head><body>\n";
      for (const ClassInfo& i : list) {
        f << "<h1>" << Html(i.Library) << "</h1>\n<p>" << words[l][7] << "</p>\n<table>\n";
        f << "<tr><td>" << words[l][0] << "</td><td><code>" << i.Name << "</code></td></tr>\n";
        f << "<tr><td>" << words[l][1] << "</td><td>" << (i.Prefix.empty() ? words[l][5] : Html(i.Prefix))
          << "</td></tr>\n";
        auto list_ = [&](const char* head, const std::vector<std::string>& v) {
          f << "<tr><td>" << head << "</td><td>";
          bool named = false;
          for (const std::string& n : v) named = named || !n.empty();
          const bool options = head == words[l][4];
          if (v.empty()) {
            f << words[l][5];
          } else {
            if (!options) f << v.size() << (named ? ": " : "");
            if (named || options)
              for (std::size_t k = 0; k < v.size(); ++k) f << (k ? ", " : "") << Html(v[k]);
          }
          f << "</td></tr>\n";
        };
        list_(words[l][2], i.Inputs);
        list_(words[l][3], i.Outputs);
        list_(words[l][4], i.Options);
        f << "</table>\n";
      }
      f << "<p><a href=\"0.html\">" << words[l][6] << "</a></p>\n</body></html>\n";
      ++written;
    }
    // The contents page (written by hand) gets the list of components at its marker.
    std::string items;
    for (auto& [ctx, list] : byContext)
      for (const ClassInfo& i : list) items += "<li><a href=\"" + std::to_string(ctx) + ".html\">" + Html(i.Library) + "</a></li>\n";
    if (auto page = files::ReadAll(dir + "0.html")) {
      std::string text(page->begin(), page->end());
      const std::string marker = "<!--COMPONENTS-->";
      if (auto at = text.find(marker); at != std::string::npos) {
        text.replace(at, marker.size(), items);
        files::WriteAllAtomic(dir + "0.html", text);
      }
    }
  }
  std::printf("kel_gen: %d help pages\n", written);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kel_gen examples|help <folder>\n");
    return 2;
  }
  QApplication app(argc, argv);
  InstallQtCanvas();
  InitProgramFolder();
  InitTranslator();
  ui::ScopedScriptedUi ui;  // no question reaches a person
  g_ui = &ui;
  const std::string what = argv[1];
  const std::string folder = files::WithSlash(Utf8ToAnsi(argv[2]));
  int rc = what == "examples" ? Examples(folder) : what == "help" ? HelpPages(folder) : 2;
  FreeTranslator();
  return rc;
}
