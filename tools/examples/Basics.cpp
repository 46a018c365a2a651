// The first steps, the clock and counter, and one example per digital family: the component
// with a switch on each input (a clock on clock inputs) and an LED on each output.
#include "Book.h"
#include "Catalog.h"

#include <algorithm>

#include "components/digital/Clocks.h"
#include "panel/FP_Element.h"

namespace examples {
namespace {

class Builder {
 public:
  explicit Builder(ProjectRig& rig) : rig_(rig) {}
  TPlatine& Board() { return rig_.project.MainPlatine(); }

  TIOBauteil& Place(const std::string& cls, int x, int y) {
    TIOBauteil& c = rig_.Drop(Board(), cls, x, y);
    if (auto* clock = dynamic_cast<TBTTaktgeber*>(&c)) clock->N = clockN;
    if (c.FPElement) PlaceElement(c);
    return c;
  }

  // Inputs' elements (switches) in the top row, displays (LEDs) below, eight to a row; a
  // new display group (NextDisplayRow) starts a row of its own.
  void PlaceElement(TIOBauteil& c) {
    const bool input = c.OutputCount() > 0;
    int& n = input ? inCol_ : outCol_;
    const int col = n % 8, row = n / 8;
    // Displays start below the last row of inputs and its labels.
    const int inputRows = std::max(1, (inCol_ + 7) / 8);
    c.FPElement->move(16 + col * 64, input ? 40 + row * 80 : 84 + inputRows * 80 + row * 70);
    ++n;
  }
  // A placed component moved, before any wire reaches it: its pins' stubs go with it.
  static void Shift(TIOBauteil& c, TPoint d) {
    c.MoveBy(d);
    for (int input = 0; input < 2; ++input)
      for (const TBauteilPin& p : input ? c.Inputs() : c.Outputs())
        if (p.Stub) p.Stub->P1 = p.Stub->P2 = {p.X, p.Y};
  }
  void NextDisplayRow() { outCol_ = (outCol_ + 7) / 8 * 8; }

  // An orthogonal wire from an output's end to an input's end, bending at bendX.
  void Wire(const TBauteilPin& from, const TBauteilPin& to, int bendX) {
    TPoint a{from.X, from.Y}, b{to.X, to.Y};
    Segment(a, {bendX, a.Y});
    Segment({bendX, a.Y}, {bendX, b.Y});
    Segment({bendX, b.Y}, b);
    Board().SelectAll(false);
  }
  // One straight piece of wire; the board's tidy-up joins it where its ends meet others.
  void Segment(TPoint p, TPoint q) {
    if (p == q) return;
    auto s = std::make_unique<TSegment>(p, q);
    s->Normalize();
    Board().AddBauteil(std::move(s));
  }

  // The label under an element: the pin it sets or shows.
  void Label(TIOBauteil& c, const std::string& text) { labels_.emplace_back(&c, text); }

  void Finish(const std::string& title, const std::string& note) {
    Board().TidyAllWires();
    for (const auto& [c, text] : labels_)
      if (c->FPElement) PanelLabel(rig_, *c, text, LabelSide::Below);
    PanelTitle(rig_, title);
    // The front panel opens to the right of the board, clear of the menus and tool bars.
    rig_.panel.Options.Bounds = {660, 160, 600, 420};
    TDesign& d = *rig_.panel.MainDesign();
    const std::size_t before = d.Elements().size();
    PanelText(rig_, note, 16, 12, 520);
    // A note of more than one line (in the language's words) pushes the elements down below it.
    const std::vector<TFP_Element*> all = d.Elements();
    int noteBottom = 0, top = 1 << 20;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (i < before) top = std::min(top, all[i]->y());
      else noteBottom = std::max(noteBottom, all[i]->geometry().bottom());
    if (const int down = noteBottom + 11 - top; down > 0)
      for (std::size_t i = 0; i < before; ++i) all[i]->move(all[i]->x(), all[i]->y() + down);
  }

  int clockN = 5;  // half a period of five 50 ms ticks: a period of half a second

 private:
  ProjectRig& rig_;
  int inCol_ = 0, outCol_ = 0;
  std::vector<std::pair<TIOBauteil*, std::string>> labels_;
};

bool IsClockInput(const std::string& name) {
  return !name.empty() && (name[0] == '|' || name == "C" || name == "CLK" || name == "T" || name == "CP");
}

// A pin as a label names it: without the edge mark of a clock input; a pin without a name by
// its letter (inputs) or as the output.
std::string PinLabel(const TBauteilPin& pin, int index, bool input) {
  std::string name = pin.Name();
  if (!name.empty() && name[0] == '|') name.erase(0, 1);
  if (!name.empty()) return name;
  return input ? std::string(1, static_cast<char>('A' + index)) : Tx("Ausgang", "Output", "Sortie");
}

std::string SwitchNote() {
  return Tx("Start mit F9, dann die Schalter anklicken.", "Start with F9, then click the switches.",
            "Démarrez avec F9, puis cliquez sur les interrupteurs.");
}

void Family(ProjectRig& rig, const std::string& cls, const std::string& title) {
  Builder b(rig);
  BoardText(b.Board(), title, 40, 20);
  TIOBauteil& c = b.Place(cls, 400, 120);
  const int inputs = c.InputCount(), outputs = c.OutputCount();
  // Each wire bends in a lane of its own: two wires in one lane would overlap and join their
  // switches (or LEDs) into one net.
  int step = 8;
  for (int i = 0; i < inputs; ++i) {
    const std::string name = c.Input(i).Name();
    TIOBauteil& src = b.Place(IsClockInput(name) ? "TBTTaktgeber" : "TBTSchalter", 100, 80 + i * 100);
    // Many inputs take narrower lanes, all between the sources and the component.
    if (i == 0) step = std::min(8, (c.Input(0).X - 40 - src.Output(0).X - 8) / std::max(1, inputs - 1));
    // The lower a switch, the nearer its lane to the component: no wire crosses another.
    const int lane = c.Input(i).X - 40 - step * (inputs - 1 - i);
    Check(lane > src.Output(0).X, "the input wires' lanes run into the switches");
    b.Wire(src.Output(0), c.Input(i), lane);
    b.Label(src, PinLabel(c.Input(i), i, true));
  }
  // The LEDs stand to the right of the last lane.
  const int ledX = outputs > 0 ? std::max(700, c.Output(0).X + 40 + 8 * (outputs - 1) + 56) : 700;
  for (int o = 0; o < outputs; ++o) {
    TIOBauteil& led = b.Place("TBTLed", ledX, 80 + o * 100);
    // An LED's row runs left to its lane over the other outputs' wires: on the level of one of
    // them it would lie on that wire and join the two bits. It moves down past them.
    auto onOutputLevel = [&] {
      for (int k = 0; k < outputs; ++k)
        if (c.Output(k).Y == led.Input(0).Y) return true;
      return false;
    };
    while (onOutputLevel()) Builder::Shift(led, {0, 20});
    b.Wire(c.Output(o), led.Input(0), c.Output(o).X + 40 + 8 * o);
    b.Label(led, PinLabel(c.Output(o), o, false));
  }
  b.Finish(title, SwitchNote());
}

}  // namespace

void FirstSteps(ProjectRig& rig) {
  Builder b(rig);
  BoardText(b.Board(), Tx("Schalter, UND-Gatter, LED", "Switch, AND gate, LED", "Interrupteur, porte ET, DEL"), 40, 20);
  TIOBauteil& s1 = b.Place("TBTSchalter", 100, 100);
  TIOBauteil& s2 = b.Place("TBTSchalter", 100, 220);
  TIOBauteil& g = b.Place("TBTAnd", 360, 140);
  TIOBauteil& led = b.Place("TBTLed", 600, 150);
  b.Wire(s1.Output(0), g.Input(0), g.Input(0).X - 60);
  b.Wire(s2.Output(0), g.Input(1), g.Input(1).X - 40);
  b.Wire(g.Output(0), led.Input(0), g.Output(0).X + 40);
  b.Label(s1, "A");
  b.Label(s2, "B");
  b.Label(led, Tx("A und B", "A and B", "A et B"));
  b.Finish(Tx("Erste Schritte", "First steps", "Premiers pas"),
           Tx("Start mit F9, dann beide Schalter anklicken: die LED leuchtet.",
              "Start with F9, then click both switches: the LED lights.",
              "Démarrez avec F9, cliquez les deux interrupteurs : la DEL s'allume."));
}

void ClockCounter(ProjectRig& rig) {
  Builder b(rig);
  b.clockN = 3;
  BoardText(b.Board(),
            Tx("Takt, 4-Bit-Zähler, 7-Segment-Dekoder", "Clock, 4-bit counter, 7-segment decoder",
               "Horloge, compteur 4 bits, décodeur 7 segments"),
            40, 20);
  TIOBauteil& clock = b.Place("TBTTaktgeber", 80, 160);
  TIOBauteil& cnt = b.Place("TBTCNT4", 300, 420);
  for (int i = 0; i < cnt.InputCount(); ++i)
    if (IsClockInput(cnt.Input(i).Name())) b.Wire(clock.Output(0), cnt.Input(i), cnt.Input(i).X - 40);
  // The counter's first output is its carry (/RCO), then Q3 up to Q0 at the top; the decoder
  // stands level with them, S0 (the lowest bit) at the top, so each bit runs straight across
  // and no wire meets another bit's.
  const int q0 = 4;
  TIOBauteil& dec = b.Place("TBTSeg7Decoder", 620, 120);
  Builder::Shift(dec, {0, cnt.Output(q0).Y - dec.Input(0).Y});
  b.NextDisplayRow();
  // The LEDs stand in a column below, Q3 at the top as the number is written; each bit's LED
  // hangs from its wire, the lower the bit the further left its branch, so that no branch
  // reaches a row of another LED.
  std::vector<TIOBauteil*> leds;
  for (int o = 1; o < cnt.OutputCount() && o <= 4; ++o) {
    const int bit = 4 - o;
    const TBauteilPin& q = cnt.Output(o);
    Check(bit < dec.InputCount() && dec.Input(bit).Y == q.Y, "the decoder stands level with the counter");
    TIOBauteil& led = b.Place("TBTLed", 680, 700 + o * 100);
    b.Label(led, PinLabel(q, o, false));
    const int branchX = q.X + 20 + 20 * bit;
    const TBauteilPin& in = led.Input(0);
    Check(branchX < in.X && in.Y > cnt.Bounds().Bottom && in.Y > dec.Bounds().Bottom, "the LEDs stand clear of the wires");
    b.Segment({q.X, q.Y}, {branchX, q.Y});
    b.Segment({branchX, q.Y}, {dec.Input(bit).X, q.Y});
    b.Segment({branchX, q.Y}, {branchX, in.Y});
    b.Segment({branchX, in.Y}, {in.X, in.Y});
  }
  b.NextDisplayRow();
  // The decoder drives a 7-segment display, g (its first output) to g (the display's last
  // input). The display sits half a pin lower: where a wire's bend met another wire's level,
  // it would join two segments.
  TIOBauteil& seg = b.Place("TBT7Segment", 900, 140);
  Builder::Shift(seg, {0, dec.Output(0).Y + 20 - seg.Input(seg.InputCount() - 1).Y});
  for (int o = 0; o < dec.OutputCount() && o < seg.InputCount(); ++o)
    b.Wire(dec.Output(o), seg.Input(seg.InputCount() - 1 - o), dec.Output(o).X + 20 + 16 * o);
  b.Label(seg, Tx("Zählerstand", "Count", "Valeur du compteur"));
  b.Finish(Tx("Takt und Zähler", "Clock and counter", "Horloge et compteur"),
           Tx("Start mit F9: der Takt zählt von selbst.", "Start with F9: the clock counts by itself.",
              "Démarrez avec F9 : l'horloge compte toute seule."));
}

void Gates(ProjectRig& r) { Family(r, "TBTOr", Tx("ODER-Gatter", "OR gate", "Porte OU")); }
void Inverter(ProjectRig& r) { Family(r, "TBTInverter", Tx("Inverter", "Inverter", "Inverseur")); }
void FlipFlop(ProjectRig& r) { Family(r, "TBTJKFF", Tx("JK-Flipflop", "JK flip-flop", "Bascule JK")); }
void Multiplexer(ProjectRig& r) { Family(r, "TBTMUX2", Tx("Multiplexer", "Multiplexer", "Multiplexeur")); }
void Adder(ProjectRig& r) { Family(r, "TBTADD2", Tx("Addierer", "Adder", "Additionneur")); }
void Comparator(ProjectRig& r) { Family(r, "TBTVGL4", Tx("Vergleicher", "Comparator", "Comparateur")); }
void Decoder(ProjectRig& r) { Family(r, "TBTBCDDekoder", Tx("BCD-Dekoder", "BCD decoder", "Décodeur BCD")); }
void Monoflop(ProjectRig& r) { Family(r, "TBTMonoFlop", Tx("Monoflop", "Monoflop", "Monostable")); }
void Counter(ProjectRig& r) { Family(r, "TBTCNT4", Tx("4-Bit-Zähler", "4-bit counter", "Compteur 4 bits")); }
void Register(ProjectRig& r) { Family(r, "TBTREG4", Tx("4-Bit-Register", "4-bit register", "Registre 4 bits")); }
void ShiftRegister(ProjectRig& r) {
  Family(r, "TBTSREG", Tx("Schieberegister", "Shift register", "Registre à décalage"));
}

}  // namespace examples
