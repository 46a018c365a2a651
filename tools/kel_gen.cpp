// Build-time generator of what ships beside the program and is made by the program's own code:
//   kel_gen examples <folder>  example projects in three languages (<folder>Beispiele/, Examples/,
//                              Exemples/), built on boards and saved by the project writer
//   kel_gen help <folder> <sources>
//                              help pages of every component class, from the class registry and
//                              the hand-written texts in <sources> (help/src)
// Both run headless (offscreen Qt) and touch no user settings.
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "core/BT_Makro.h"
#include "core/BiboKategorien.h"
#include "core/HelpText.h"
#include "examples/Book.h"
#include "examples/Catalog.h"
#include "examples/Expected.h"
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
#include "hardware/DeviceFamilies.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "panel/decor/FP_Deko.h"
#include "panel/displays/FP_Skale.h"
#include "panel/PanelDocument.h"
#include "panel/instruments/FP_Analyser.h"
#include "panel/instruments/Logikanalyser.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "platform/qt/QtCanvas.h"

namespace {

// ---- examples ------------------------------------------------------------------------------

// The panel painted once, as the program shows it before a user saves: elements framed like the
// panel take the panel's colour when they are painted, and the file keeps what the user saw.
bool Painted(ProjectRig& rig) {
  TDesign& d = *rig.panel.MainDesign();
  d.resize(800, 600);
  d.grab();
  return true;
}

// A shipped file depends on the sources alone, not on the folder it was made in: the panel
// options store the web server program's path, which is named beside the program. (A user
// library beside an example keeps the bare name its builder gave it.)
void FolderFree(ProjectRig& rig) { rig.panel.Options.WebServerPath = "ZEVevAruzuz\\ZEVevAruzuz10.exe"; }

// Two outputs on one net: a wire laid over another's end, or a pin's end on a wire, joined two
// nets that were meant apart. Nets as the run numbers them: segments joined where ends meet.
// Each board on its own (what crosses a macro's pins is meant).
bool OutputsApart(const TPlatine& b, const std::string& path) {
  std::vector<const TSegment*> segs;
  for (const auto& o : b.Objects())
    if (auto* s = dynamic_cast<const TSegment*>(o.get())) segs.push_back(s);
  std::vector<std::size_t> up(segs.size());
  for (std::size_t i = 0; i < up.size(); ++i) up[i] = i;
  auto root = [&](std::size_t i) {
    while (up[i] != i) i = up[i] = up[up[i]];
    return i;
  };
  std::map<std::pair<int, int>, std::size_t> firstAt;
  std::map<const TSegment*, std::size_t> index;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    index[segs[i]] = i;
    for (const TPoint& p : {segs[i]->P1, segs[i]->P2}) {
      auto [it, fresh] = firstAt.try_emplace({p.X, p.Y}, i);
      if (!fresh) up[root(i)] = root(it->second);
    }
  }
  bool ok = true;
  std::map<std::size_t, std::string> driven;
  for (const auto& o : b.Objects()) {
    auto* c = dynamic_cast<const TIOBauteil*>(o.get());
    if (!c) continue;
    if (auto* m = dynamic_cast<const TMakro*>(c); m && m->InnerBoard()) ok = OutputsApart(*m->InnerBoard(), path) && ok;
    for (int k = 0; k < c->OutputCount(); ++k) {
      auto it = c->Output(k).Stub ? index.find(c->Output(k).Stub) : index.end();
      if (it == index.end()) continue;
      const std::string name = c->GetLabel() + "." + c->Output(k).Name();
      auto [d, fresh] = driven.try_emplace(root(it->second), name);
      if (!fresh) {
        std::fprintf(stderr, "kel_gen: %s: %s and %s drive one net\n", path.c_str(), d->second.c_str(), name.c_str());
        ok = false;
      }
    }
  }
  return ok;
}

// Two elements of one page lying on each other: one hides the other's text or value, or takes
// the clicks meant for it. Frames, areas, scales and pictures are laid under elements on purpose.
bool ElementsApart(ProjectRig& rig, const std::string& path) {
  auto under = [](const TFP_Element* e) {
    return dynamic_cast<const TRahmen*>(e) || dynamic_cast<const TFlaeche*>(e) || dynamic_cast<const TSkale*>(e) ||
           dynamic_cast<const TLogo*>(e);
  };
  const std::vector<TFP_Element*> all = rig.panel.MainDesign()->Elements();
  bool ok = true;
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const TFP_Element* a = all[i];
      const TFP_Element* b = all[j];
      if (under(a) || under(b) || a->FrontplattenNR() != b->FrontplattenNR()) continue;
      if (!a->geometry().intersects(b->geometry())) continue;
      auto name = [](const TFP_Element* e) {
        const auto* l = dynamic_cast<const TBeschriftung*>(e);
        return l ? "\"" + l->Text() + "\"" : e->OwnerComponent ? e->OwnerComponent->ShownName() : std::string("?");
      };
      std::fprintf(stderr, "kel_gen: %s: %s and %s lie on each other\n", path.c_str(), name(a).c_str(), name(b).c_str());
      ok = false;
    }
  return ok;
}

// What the example shows is kept beside it, under the names the panel gives: every label its
// expectation names stands on the panel in this language, so that the examples' test reads
// the displays and inputs the user reads.
bool ExpectationFits(ProjectRig& rig, const examples::Example& e, int l, const std::string& path) {
  const examples::Expectation* x = examples::ExpectationOf(e.File[0]);
  if (!x) {
    std::fprintf(stderr, "kel_gen: %s: no expectation of what it shows (tools/examples/Expected.cpp)\n", path.c_str());
    return false;
  }
  bool ok = true;
  for (int k = 0; k < 3; ++k)
    if (e.File[k] != x->File[k]) {
      std::fprintf(stderr, "kel_gen: %s: its expectation names it %s\n", path.c_str(), x->File[k]);
      ok = false;
    }
  std::set<std::string> texts;
  for (const TFP_Element* el : rig.panel.MainDesign()->Elements())
  {
    if (auto* t = dynamic_cast<const TBeschriftung*>(el)) texts.insert(AnsiToUtf8(t->Text()));
    // An analyser names its channels in its own window.
    if (auto* a = dynamic_cast<const TFP_Analyser*>(el); a && a->Window())
      for (const TLabel_D* c : a->Window()->Labels) texts.insert(AnsiToUtf8(c->Text()));
  }
  auto there = [&](const examples::Said& s) {
    if (!*s.Text[l]) return true;  // not in this language's panel
    if (texts.count(s.Text[l])) return true;
    std::fprintf(stderr, "kel_gen: %s: no label \"%s\" that its expectation names\n", path.c_str(), s.Text[l]);
    return false;
  };
  for (const examples::Setting& s : x->Set) ok = there(s.Label) && ok;
  for (const examples::Showing& s : x->Shows) ok = there(s.Label) && ok;
  for (const examples::Then& t : x->Next) {
    for (const examples::Setting& s : t.Set) ok = there(s.Label) && ok;
    for (const examples::Showing& s : t.Shows) ok = there(s.Label) && ok;
  }
  return ok;
}

// Every example in every language, into <folder>Beispiele/, Examples/ and Exemples/. Each is
// saved, read back and saved once more, so that the shipped file is exactly what the program
// writes for what it reads (the reader settles the wires' junctions itself). A builder that
// fails or a message box on the way fails the build.
int Examples(const std::string& folder) {
  static const char* const dirs[3] = {"Beispiele", "Examples", "Exemples"};
  int failed = 0, written = 0;
  for (int l = 0; l < 3; ++l) {
    LanguageIndex = static_cast<std::uint8_t>(l);
    const std::string dir = folder + dirs[l] + "/";
    files::MakeDirs(dir);
    // The user library example's library ships beside it; it is there before the examples are
    // read back, so that the name each one keeps is the one beside it.
    if (const char* lib = std::getenv("KEL_EXAMPLE_USERLIB"); lib && *lib) {
      const auto bytes = files::ReadAll(lib);
      if (!bytes || !files::WriteAllAtomic(dir + examples::kUserLibrary, *bytes)) {
        std::fprintf(stderr, "kel_gen: %s cannot be copied\n", lib);
        ++failed;
      }
    }
    for (const examples::Example& e : examples::Book()) {
      const std::string path = dir + e.File[l];
      bool ok = false;
      try {
        auto boxes = [&](const ui::TScriptedUi& u) {
          for (const auto& box : u.Boxes) std::fprintf(stderr, "kel_gen: %s: %s\n", path.c_str(), box.Text.c_str());
          return u.Boxes.empty();
        };
        {
          ProjectRig rig;
          e.Build(rig);
          examples::LabelPanel(rig);
          rig.project.MainPlatine().SelectAll(false);
          Painted(rig);
          FolderFree(rig);
          ok = ElementsApart(rig, path) && ExpectationFits(rig, e, l, path) && rig.project.SaveProject(path) && boxes(rig.ui);
        }
        // Read into a project of its own, as a user opens it: without a single message.
        ProjectRig again;
        ok = ok && again.project.OpenProject(path) && Painted(again) && OutputsApart(again.project.MainPlatine(), path);
        if (ok) FolderFree(again);
        ok = ok && again.project.SaveProject(path) && boxes(again.ui);
        if (ok && e.Beside) {
          e.Beside(again, dir);
          ok = boxes(again.ui);
        }
      } catch (const std::exception& x) {
        std::fprintf(stderr, "kel_gen: %s: %s\n", path.c_str(), x.what());
      }
      if (ok) {
        ++written;
      } else {
        std::fprintf(stderr, "kel_gen: %s failed\n", path.c_str());
        ++failed;
      }
    }
  }
  LanguageIndex = 0;
  std::printf("kel_gen: %d examples\n", written);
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
  bool OwnDialog = false;  // set up in a dialog of its own, which has no rows to list
};

// The help texts name an example by its German file; a reader of another language has that
// language's folder, where the same example has its own name. Every "<name>.prj" of a shipped
// German example becomes the language's name (names of other files stay as written).
std::string LocalExamples(const std::string& text, int l) {
  if (l == 0) return text;
  static const std::map<std::string, const examples::Example*> german = [] {
    std::map<std::string, const examples::Example*> m;
    for (const examples::Example& e : examples::Book()) m.emplace(e.File[0], &e);
    return m;
  }();
  auto nameChar = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  };
  std::string out;
  std::size_t done = 0;
  for (std::size_t at = text.find(".prj"); at != std::string::npos; at = text.find(".prj", at + 4)) {
    std::size_t begin = at;
    while (begin > done && nameChar(text[begin - 1])) --begin;
    const auto it = german.find(text.substr(begin, at + 4 - begin));
    if (it == german.end()) continue;
    out.append(text, done, begin - done);
    out += it->second->File[l];
    done = at + 4;
  }
  return out.append(text, done, std::string::npos);
}

const char* const kLinuxPage[3] = {"Ger\u00e4te unter Linux anschlie\u00dfen", "Connecting devices on Linux",
                                   "Connecter des appareils sous Linux"};

int HelpPages(const std::string& folder, const std::string& sources) {
  THelpTexts texts;
  if (std::string error; !texts.Load(sources, error)) {
    std::fprintf(stderr, "kel_gen: %s\n", error.c_str());
    return 1;
  }
  static const char* const lang[3] = {"de", "en", "fr"};
  static const char* const words[3][9] = {
      {"Überblick", "Namenspräfix", "Eingänge", "Ausgänge", "Einstellungen", "keine", "Inhalt",
       "Zu diesem Bauteil gibt es noch keine Beschreibung.",
       "in einem eigenen Dialog (Doppelklick auf das Bauteil)"},
      {"Overview", "Name prefix", "Inputs", "Outputs", "Settings", "none", "Contents",
       "This component has no description yet.", "in a dialog of its own (double-click the component)"},
      {"Aperçu", "Préfixe du nom", "Entrées", "Sorties", "Réglages", "aucun", "Sommaire",
       "Ce composant n'a pas encore de description.",
       "dans une boîte de dialogue propre (double clic sur le composant)"}};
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
        info.OwnDialog = info.Options.empty();
      }
      byContext[o->HelpContext].push_back(std::move(info));
    }
    const std::string dir = folder + lang[l] + "/";
    files::MakeDirs(dir);
    for (auto& [ctx, list] : byContext) {
      std::ofstream f(files::OsPath(dir + std::to_string(ctx) + ".html"), std::ios::binary);
      f << "<html><head><meta charset=\"utf-8\"><title>" << Html(list.front().Library) << "</title></head><body>\n";
      for (const ClassInfo& i : list) {
        f << "<h1 id=\"" << Html(i.Name) << "\"><a name=\"" << Html(i.Name) << "\"></a>" << Html(i.Library) << "</h1>\n";
        if (const THelpText* t = texts.Find(i.Name); t && !t->Text[l].empty())
          f << LocalExamples(t->Text[l], l) << "\n";
        else
          f << "<p>" << words[l][7] << "</p>\n";
        // A device's page says how it connects on this system, and links the page for all.
        if (const std::string onLinux = LinuxHelpText(i.Name); !onLinux.empty())
          f << "<p>" << Html(onLinux) << " <a href=\"5601.html\">" << kLinuxPage[l] << "</a></p>\n";
        // What the program itself says of the class: kept in step with the code.
        f << "<h2>" << words[l][0] << "</h2>\n<table>\n";
        f << "<tr><td>" << words[l][1] << "</td><td>" << (i.Prefix.empty() ? words[l][5] : Html(i.Prefix))
          << "</td></tr>\n";
        auto list_ = [&](const char* head, const std::vector<std::string>& v) {
          f << "<tr><td>" << head << "</td><td>";
          bool named = false;
          for (const std::string& n : v) named = named || !n.empty();
          const bool options = head == words[l][4];
          if (v.empty()) {
            f << (options && i.OwnDialog ? words[l][8] : words[l][5]);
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
    // Dialogs and windows that answer a help context of their own.
    std::string pageItems;
    for (const THelpText& p : texts.PagesWithoutClass()) {
      if (byContext.count(p.Context)) continue;  // a component's page already answers it
      std::ofstream f(files::OsPath(dir + std::to_string(p.Context) + ".html"), std::ios::binary);
      f << "<html><head><meta charset=\"utf-8\"><title>" << p.Title[l] << "</title></head><body>\n<h1>"
        << p.Title[l] << "</h1>\n" << LocalExamples(p.Text[l], l) << "\n<p><a href=\"0.html\">" << words[l][6]
        << "</a></p>\n</body></html>\n";
      pageItems += "<li><a href=\"" + std::to_string(p.Context) + ".html\">" + p.Title[l] + "</a></li>\n";
      ++written;
    }
    // The contents page (written by hand) gets the list of components at its marker.
    std::string items;
    for (auto& [ctx, list] : byContext)
      for (const ClassInfo& i : list)
        items += "<li><a href=\"" + std::to_string(ctx) + ".html#" + Html(i.Name) + "\">" + Html(i.Library) + "</a></li>\n";
    items += pageItems;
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
  const std::string what = argc > 1 ? argv[1] : "";
  if (!(what == "examples" && argc == 3) && !(what == "help" && argc == 4)) {
    std::fprintf(stderr, "usage: kel_gen examples <folder> | kel_gen help <folder> <sources>\n");
    return 2;
  }
  QApplication app(argc, argv);
  InstallQtCanvas();
  InitProgramFolder();
  InitTranslator();
  ui::ScopedScriptedUi ui;  // no question reaches a person
  const std::string folder = files::WithSlash(files::FromOsPath(argv[2]));
  int rc = what == "examples" ? Examples(folder) : HelpPages(folder, argv[3]);
  FreeTranslator();
  return rc;
}
