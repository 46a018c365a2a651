#include "Showcase.h"

#include <algorithm>
#include <map>
#include <memory>

#include "components/analog/Functions.h"
#include "components/digital/Clocks.h"
#include "components/strings/Strings.h"
#include "panel/FP_Element.h"
#include "panel/decor/FP_Deko.h"
#include "panel/displays/DisplayCommon.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/inputs/FP_Slider.h"

namespace examples {
namespace {

std::string Key(const Drive& d) {
  return std::to_string(d.kind) + "|" + d.name + "|" + std::to_string(static_cast<double>(d.value));
}

const char* SourceClass(Drive::Kind k) {
  switch (k) {
    case Drive::Clock: return "TBTTaktgeber";
    case Drive::Fast: return "TBTHiTakt";
    case Drive::Ground: return "TBTMasse";
    case Drive::Switch: return "TBTSchalter";
    case Drive::Button: return "TBTTaster";
    case Drive::Slider: return "TBTSlider";
    case Drive::Fixed: return "TBTFest";
    case Drive::Text: return "TBT_Str_Fest";
    case Drive::CounterBit: return "TBTCNT8";
    default: return "";
  }
}

const char* DisplayClass(Show s) {
  switch (s) {
    case Show::Led: return "TBTLed";
    case Show::Number: return "TBTNumDisplay";
    case Show::Text: return "TBTStrDisplay";
    default: return "";
  }
}

// A row header on the panel: the library name in lines of at most 30 characters, the room left
// of the row's elements. A longer name keeps its own line breaks and breaks between words, so
// that no word of it is cut.
std::vector<std::string> Header(const std::string& name) {
  constexpr std::size_t kRoom = 30;
  std::string joined = name;
  for (char& c : joined)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  if (joined.size() <= kRoom) return {joined};
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from <= name.size()) {
    std::size_t end = name.find_first_of("\r\n", from);
    if (end == std::string::npos) end = name.size();
    std::string line;
    for (std::size_t at = from; at < end;) {
      std::size_t stop = name.find(' ', at);
      if (stop == std::string::npos || stop > end) stop = end;
      const std::string word = name.substr(at, std::min(stop - at, kRoom));
      if (!line.empty() && line.size() + 1 + word.size() > kRoom) {
        lines.push_back(line);
        line.clear();
      }
      if (!word.empty()) line += (line.empty() ? "" : " ") + word;
      at = stop + 1;
    }
    if (!line.empty()) lines.push_back(line);
    from = end + 1;
  }
  return lines;
}

struct Link {
  Drive drive;
  int pin;
};

struct Planned {
  std::string cls;
  std::vector<Link> inputs;
  std::vector<std::pair<int, Show>> outputs;
  int width = 0;
};

}  // namespace

void Showcase(ProjectRig& rig, const Family& f, const std::string& title, const std::string& note) {
  TPlatine& b = rig.project.MainPlatine();
  // First the plan from components made aside: their pins, their drives, the shared sources.
  std::vector<Planned> plan;
  std::vector<Drive> sources;  // in the order of first use
  std::map<std::string, int> sourceIndex;
  int inWires = 0, outWires = 0, compWidth = 0;
  std::function<void(const Drive&)> use = [&](const Drive& d) {
    const std::string k = Key(d);
    if (!sourceIndex.count(k)) {
      // The counter runs on the clock; its reset, enables and direction stay open, and an
      // open input reads high: not reset, enabled, counting up.
      if (d.kind == Drive::CounterBit) use(Clock());
      sourceIndex[k] = static_cast<int>(sources.size());
      sources.push_back(d);
    }
  };
  for (const std::string& cls : f.classes) {
    std::unique_ptr<TBauteil> o = CreateBauteil(cls);
    auto* c = dynamic_cast<TIOBauteil*>(o.get());
    Check(c != nullptr, cls.c_str());
    if (f.setUp) f.setUp(*c);
    Planned p;
    p.cls = cls;
    p.width = c->Body.Right - c->Body.Left;
    compWidth = std::max(compWidth, p.width);
    for (int i = 0; i < c->InputCount(); ++i) {
      Drive d = f.in ? f.in(cls, c->Input(i).Name(), i) : Open();
      if (c->Input(i).IsStringPin() && d.kind != Drive::Text && d.kind != Drive::Open) d = Text(d.name);
      if (d.kind == Drive::Open) continue;
      if (d.kind == Drive::CounterBit) {
        Drive counter = d;
        counter.bit = 0;
        use(counter);
      } else {
        Drive shared = d;
        shared.inverted = false;
        use(shared);
      }
      p.inputs.push_back({d, i});
      ++inWires;
    }
    for (int o = 0; o < c->OutputCount(); ++o) {
      const std::string& name = c->Output(o).Name();
      Show s = f.out ? f.out(cls, name)
                     : c->Output(o).IsStringPin() ? Show::Text : f.numeric ? Show::Number : Show::Led;
      if (c->Output(o).IsStringPin() && s != Show::None) s = Show::Text;
      if (s == Show::None) continue;
      p.outputs.push_back({o, s});
      ++outWires;
    }
    plan.push_back(std::move(p));
  }

  // Columns: sources, the lanes of the input wires, the components, the lanes of the output
  // wires, the displays. Every object in a band of its own from the top down, so that no two
  // pins share a height and no wire runs over a pin of another.
  const int srcX = 200, compX = srcX + 600 + 20 * inWires, dispX = compX + compWidth + 400 + 20 * outWires;
  int nextY = 100;
  auto band = [&](TIOBauteil& c) { nextY = c.Body.Bottom + 80; };
  std::vector<TIOBauteil*> placed(sources.size(), nullptr);
  // The panel: the note, the controls, then a row per component.
  PanelTitle(rig, title);
  PanelText(rig, note, 16, 8, 600);
  int ctrlX = 16, ctrlY = 52, ctrlRow = 0;
  auto control = [&](TIOBauteil& c, const std::string& label, int w, int h) {
    if (!c.FPElement) return;
    if (ctrlX + w > 620) {
      ctrlX = 16;
      ctrlY += ctrlRow + 24;
      ctrlRow = 0;
    }
    c.FPElement->setGeometry(ctrlX, ctrlY, w, h);
    PanelText(rig, label, ctrlX, ctrlY + h + 2, std::max(w + 24, 64));
    ctrlX += std::max(w, 48) + 32;
    ctrlRow = std::max(ctrlRow, h + 18);
  };
  for (std::size_t s = 0; s < sources.size(); ++s) {
    const Drive& d = sources[s];
    TIOBauteil& c = rig.Drop(b, SourceClass(d.kind), srcX, nextY);
    placed[s] = &c;
    switch (d.kind) {
      case Drive::Clock: static_cast<TBTTaktgeber&>(c).N = static_cast<int>(d.value); break;
      case Drive::Fast: static_cast<TBTHiTakt&>(c).Frequency = 50; break;
      case Drive::Fixed: static_cast<TBTFest&>(c).Wert = d.value; break;
      case Drive::Text: static_cast<TBT_Str_Fest&>(c).Text = d.name; break;
      case Drive::Switch:
      case Drive::Button:
        c.SetLabel(d.name);
        control(c, d.name, 24, 40);
        break;
      case Drive::Slider:
        if (auto* sr = qobject_cast<TSlider*>(c.FPElement)) {
          sr->SetMinWert(0);
          sr->SetMaxWert(static_cast<std::int16_t>(d.value));
          sr->GanzWert = false;
          sr->SetSenkrecht(false);
          control(c, d.name, 160, 40);
          sr->Relayout();
          sr->Vorgabe = static_cast<int>(d.value / 2);
          sr->SetzeVorgabe();
        }
        c.SetLabel(d.name);
        break;
      default: break;
    }
    band(c);
  }
  // The counter's clock, once it stands.
  int inLane = compX - 200, outLane = compX + compWidth + 200;
  auto wire = [&](const TBauteilPin& from, const TBauteilPin& to, int& lane, int step) {
    rig.Connect(b, from, to, lane);
    lane += step;
  };
  for (std::size_t s = 0; s < sources.size(); ++s) {
    if (sources[s].kind != Drive::CounterBit) continue;
    TIOBauteil& cnt = *placed[s];
    for (int i = 0; i < cnt.InputCount(); ++i) {
      const std::string& n = cnt.Input(i).Name();
      if (n.find("CK") != std::string::npos)
        wire(placed[static_cast<std::size_t>(sourceIndex[Key(Clock())])]->Output(0), cnt.Input(i), inLane, -20);
    }
  }

  int rowY = ctrlY + ctrlRow + 16;
  for (const Planned& p : plan) {
    TIOBauteil& c = rig.Drop(b, p.cls, compX, nextY);
    if (f.setUp) f.setUp(c);
    band(c);
    const std::string own = c.FPElement && f.ownLabel ? f.ownLabel(p.cls) : std::string();
    const std::vector<std::string> header = Header(ShownName(c));
    for (std::size_t i = 0; i < header.size(); ++i) {
      PanelText(rig, header[i], 16, rowY + 4 + 18 * static_cast<int>(i), 180);
      // Beside an element with a label of its own, the header is no wider than its text: it
      // names the kind of the row, the label says what the element sets or shows.
      if (own.empty()) continue;
      auto* h = dynamic_cast<TBeschriftung*>(rig.panel.MainDesign()->Elements().back());
      Check(h != nullptr, "row header");
      h->resize(MeasureTextWidth(h->Font, h->Text()) + 2 * h->FrameWidth() + 2, h->height());
      Check(h->geometry().right() + 12 < 200, "a row header reaches the element it does not label");
    }
    int x = 200, rowH = std::max(24, 18 * static_cast<int>(header.size()) + 4);
    if (c.FPElement) {  // a component with an element of its own shows it first
      c.FPElement->move(x, rowY);
      x += c.FPElement->width() + 16;
      rowH = std::max(rowH, c.FPElement->height());
      if (!own.empty()) {
        c.SetLabel(own);
        PanelLabel(rig, c, own);
        x = rig.panel.MainDesign()->Elements().back()->geometry().right() + 16;
      }
    }
    for (const Link& w : p.inputs) {
      TIOBauteil& src = *placed[static_cast<std::size_t>(
          sourceIndex[Key(w.drive.kind == Drive::CounterBit ? MakeDrive(Drive::CounterBit)
                                                              : MakeDrive(w.drive.kind, w.drive.name, w.drive.value))])];
      // The counter's outputs are /RCO, Q7 .. Q0.
      const TBauteilPin& out = w.drive.kind == Drive::CounterBit ? src.Output(8 - w.drive.bit % 8) : src.Output(0);
      wire(out, c.Input(w.pin), inLane, -20);
      if (w.drive.inverted) c.Input(w.pin).Inverted = true;
    }
    for (const auto& [o, show] : p.outputs) {
      TIOBauteil& d = rig.Drop(b, DisplayClass(show), dispX, nextY);
      band(d);
      wire(c.Output(o), d.Input(0), outLane, 20);
      if (!d.FPElement) continue;
      const int w = show == Show::Led ? 16 : show == Show::Number ? 110 : 160;
      if (x + w > 640) {
        x = 200;
        rowY += rowH + 4;
      }
      int width = w;
      // A number display as wide as its value and unit need, so that the next one stands beside
      // it, not on it.
      if (auto* n = qobject_cast<TNumDisplay*>(d.FPElement); n && !n->LedMode() && !n->TextMode())
        width = std::max(w, NumberWidth(*n));
      if (x + width > 640 && x > 200) {
        x = 200;
        rowY += rowH + 4;
      }
      d.FPElement->setGeometry(x, rowY + (show == Show::Led ? 4 : 0), width, show == Show::Led ? 16 : 24);
      x += width + (show == Show::Led ? 6 : 8);
      if (const std::string said = f.outLabel ? f.outLabel(p.cls, c.Output(o).Name()) : ""; !said.empty()) {
        d.SetLabel(said);
        PanelLabel(rig, d, said, LabelSide::Below);
        rowH = std::max(rowH, d.FPElement->height() + 20);
      }
    }
    rowY += rowH + 10;
  }
  // The window as large as the panel's elements reach, the tool bar above them: a user sees
  // the whole family at once, without scroll bars, and the window still fits a small screen.
  int right = 0, bottom = 0;
  for (const TFP_Element* e : rig.panel.MainDesign()->Elements()) {
    right = std::max(right, e->geometry().right());
    bottom = std::max(bottom, e->geometry().bottom());
  }
  rig.panel.Options.Bounds = {660, 160, std::min(std::max(600, right + 24), 1000), std::min(std::max(400, bottom + 72), 740)};
  b.SelectAll(false);
}

}  // namespace examples
