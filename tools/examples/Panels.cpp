// The panel's families: recorder, clocks, displays, scope and logic analyser, sliders and knobs,
// XY recorder with pen plotter and table, pointer instruments and bars.
#include "Book.h"
#include "Catalog.h"

#include <algorithm>
#include <string>

#include <QRadioButton>

#include "components/analog/Functions.h"
#include "components/digital/Clocks.h"
#include "core/Props.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "panel/inputs/FP_Poti.h"
#include "panel/FP_Registry.h"
#include "panel/inputs/FP_Slider.h"
#include "panel/Hotkeys.h"
#include "panel/displays/AnimationClock.h"
#include "panel/displays/BT_Displays.h"
#include "panel/displays/FP_ASCII_Display.h"
#include "panel/displays/FP_Counter.h"
#include "panel/displays/FP_HEX_Display.h"
#include "panel/displays/FP_LEDbar.h"
#include "panel/displays/FP_Lampe.h"
#include "panel/displays/FP_Leuchtbalken.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/displays/FP_PanelLED.h"
#include "panel/displays/FP_Skale.h"
#include "panel/displays/FP_Zeigerinstrument.h"
#include "panel/displays/IAgaloLED.h"
#include "panel/displays/LcdDisplay.h"
#include "panel/graph/Graf.h"
#include "panel/instruments/BT_Analyser.h"
#include "panel/instruments/BT_Oszillograph.h"
#include "panel/instruments/Bt_graf.h"
#include "panel/instruments/FP_Graf.h"
#include "panel/instruments/FP_Oszillograph.h"
#include "panel/instruments/FP_Stiftplotter.h"
#include "panel/instruments/FP_TABELLE.h"
#include "panel/instruments/FP_XY_Schreiber.h"
#include "panel/instruments/Logikanalyser.h"
#include "panel/instruments/Oszillograph.h"
#include "panel/timers/BT_Timers.h"
#include "panel/timers/FP_Schaltuhr.h"
#include "panel/timers/FP_StopUhr.h"
#include "panel/timers/FP_Wecker.h"

namespace examples {
namespace {

// Components stacked in bands of their own from the top down, so that no two pins of different
// components share a height; each wire's vertical leg at the x its lane hands out, the lane
// moving on by its step, so that no two legs lie on each other.
struct Bands {
  struct Lane {
    int x;
    int step;
  };
  ProjectRig& rig;
  TPlatine& b;
  int nextY = 100;
  TIOBauteil& Place(const std::string& cls, int x) {
    TIOBauteil& c = rig.Drop(b, cls, x, nextY);
    nextY = c.Body.Bottom + 160;
    return c;
  }
  void Wire(const TBauteilPin& from, const TBauteilPin& to, Lane& lane) {
    rig.Connect(b, from, to, lane.x);
    lane.x += lane.step;
  }
};

// Three lanes of vertical legs, one before each column of targets, filled from the right.
struct DisplayLayout : Bands {
  Lane poolA{820, -20}, poolB{1720, -20}, poolC{2500, -20};
};

// The 4-bit counter's output carrying bit k (its outputs are /RCO, Q3, Q2, Q1, Q0).
const TBauteilPin& Bit(TIOBauteil& cnt, int k) { return cnt.Output(4 - k); }

// Columns from left to right; every wire's vertical leg lies in the gap before its target's
// column.
struct PlotterLayout : Bands {
  Lane pool[6] = {{820, -20}, {1700, -20}, {2600, -20}, {3500, -20}, {4400, -20}, {0, -20}};
  void Wire(const TBauteilPin& from, const TBauteilPin& to, int column) { Bands::Wire(from, to, pool[column]); }
};

struct MeterLayout : Bands {
  Lane pool{800, 20}, poolRight{1700, 20};
  void Wire(const TBauteilPin& from, const TBauteilPin& to) { Bands::Wire(from, to, pool); }
  // From a pin on the right of its component, without crossing its pins.
  void WireRight(const TBauteilPin& from, const TBauteilPin& to) { Bands::Wire(from, to, poolRight); }
  // A wire along the given corner points: for the feedback loops, whose straight course would
  // run over pins of the same height.
  void Route(std::initializer_list<TPoint> points) {
    const TPoint* prev = nullptr;
    for (const TPoint& p : points) {
      if (prev) rig.Segment(b, *prev, p);
      prev = &p;
    }
  }
};

TSchaltZeit Entry(int h, int m, bool on, int day = 0) {
  TSchaltZeit z;
  z.Hour = static_cast<std::uint16_t>(h);
  z.Minute = static_cast<std::uint16_t>(m);
  z.Day = static_cast<std::uint16_t>(day);
  z.Action = on;
  return z;
}

// The byte component at (x, y) and its LEDs to the right, wired so that no wire crosses another:
// the output nearest the top goes to the topmost LED over the rightmost vertical leg.
TIOBauteil& DropByte(ProjectRig& rig, TPlatine& b, const std::string& cls, int y, int panelX, int panelY,
                     TIOBauteil*& leftLed) {
  TIOBauteil& src = rig.Drop(b, cls, 200, y);
  for (int j = 0; j < 8; ++j) {
    const int k = 7 - j;  // output k is the j-th from the top
    const int outY = src.Output(k).Y;
    TIOBauteil& led = rig.Drop(b, "TBTLed", 1100, outY - 40 + 110 * j);
    rig.Connect(b, src.Output(k), led.Input(0), 900 - 40 * j);
    // On the panel the LEDs stand in a row, D7 (output 0) at the left.
    led.FPElement->setGeometry(panelX + 24 * k, panelY, 16, 16);
    if (k == 0) leftLed = &led;
  }
  return src;
}

}  // namespace

void Recorder(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& fast = rig.Drop(b, "TBTTaktgeber", 200, 200);
  TIOBauteil& slow = rig.Drop(b, "TBTTaktgeber", 200, 600);
  TIOBauteil& step = rig.Drop(b, "TBTFest", 200, 1000);
  TIOBauteil& ramp = rig.Drop(b, "TBT_Inkretment", 800, 400);
  TIOBauteil& slider = rig.Drop(b, "TBTSlider", 200, 1400);
  TIOBauteil& rec = rig.Drop(b, "TBTGraf", 1500, 300);
  dynamic_cast<TBTTaktgeber&>(fast).N = 1;   // toggles every 50 ms
  dynamic_cast<TBTTaktgeber&>(slow).N = 20;  // every second: counts up, then down
  dynamic_cast<TBTFest&>(step).Wert = 0.5;
  rig.Connect(b, step.Output(0), ramp.Input(0), 600);
  rig.Connect(b, slow.Output(0), ramp.Input(1), 560);
  ramp.Input(1).Inverted = true;  // up while the slow clock is low: 0 .. 5 V
  rig.Connect(b, fast.Output(0), ramp.Input(2), 520);
  rig.Connect(b, ramp.Output(0), rec.Input(2), 1300);
  rig.Connect(b, slow.Output(0), rec.Input(3), 1260);
  rig.Connect(b, slider.Output(0), rec.Input(4), 1220);

  auto* yt = qobject_cast<TFPGraf*>(rec.FPElement);
  auto* sr = qobject_cast<TSlider*>(slider.FPElement);
  Check(yt && sr, "yt && sr");
  yt->setGeometry(16, 36, 560, 300);
  yt->TimebaseIndex = 6;  // 100 ms
  yt->ApplyTimeBase();
  yt->YRangeLow = -1;
  yt->YRangeHigh = 8;
  yt->YRangeUnit = "V";
  yt->TimeWindow = 10;  // the last 10 s while recording
  yt->Graf()->YLabel->SetCaption("V");
  yt->ZoomReset();
  yt->Graf()->Headline = Tx("Dreieck, Takt und Schieber", "Triangle, clock and slider", "Triangle, horloge et curseur");
  yt->Hotkeys[0]->Key = 'R';
  yt->Hotkeys[0]->Action = 1;
  yt->Hotkeys[1]->Key = 'S';
  yt->Hotkeys[1]->Action = 2;
  sr->SetMinWert(0);
  sr->SetMaxWert(8);
  sr->GanzWert = false;
  sr->SetSenkrecht(false);
  sr->setGeometry(16, 350, 300, 40);
  sr->Relayout();
  sr->Hint = "E3";
  PanelLabel(rig, rec, Tx("Spannungen über der Zeit", "Voltages over time", "Tensions dans le temps"), LabelSide::Above);
  PanelLabel(rig, slider, Tx("Spannung des Schiebers", "Slider voltage", "Tension du curseur"));
  Check(rig.ui.Boxes.empty(), "rig.ui.Boxes.empty()");
  PanelTitle(rig, Tx("Schreiber", "Recorder", "Enregistreur"));
  PanelText(rig, Tx("Start mit F9, dann Aufnahme: roter Knopf oder Taste R (Stopp: S).",
                    "Start with F9, then record: red button or key R (stop: S).",
                    "Démarrez avec F9, puis enregistrez : bouton rouge ou touche R (arrêt : S)."), 16, 398, 560);
  // Tall enough for the slider and the two lines below it, short enough for a 1366 x 768
  // screen under the main window's bars.
  rig.panel.Options.Bounds = {660, 160, 600, 520};
}

void Clocks(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& day = rig.Drop(b, "TBTTagesSchaltuhr", 200, 100);
  TIOBauteil& week = rig.Drop(b, "TBTWochenSchaltuhr", 200, 300);
  TIOBauteil& alarm = rig.Drop(b, "TBTSchaltUhr", 200, 500);
  TIOBauteil& watch = rig.Drop(b, "TBTStopUhr", 200, 700);
  TIOBauteil& led1 = rig.Drop(b, "TBTLed", 700, day.Output(0).Y - 40);
  TIOBauteil& led2 = rig.Drop(b, "TBTLed", 700, week.Output(0).Y - 40);
  TIOBauteil& led3 = rig.Drop(b, "TBTLed", 700, alarm.Output(0).Y - 40);
  TIOBauteil& nd = rig.Drop(b, "TBTNumDisplay", 700, watch.Output(0).Y - 40);
  rig.Connect(b, day.Output(0), led1.Input(0));
  rig.Connect(b, week.Output(0), led2.Input(0));
  rig.Connect(b, alarm.Output(0), led3.Input(0));
  rig.Connect(b, watch.Output(0), nd.Input(0));

  auto* de = qobject_cast<TTagesSchaltuhr*>(day.FPElement);
  auto* we = qobject_cast<TWochenSchaltuhr*>(week.FPElement);
  auto* ae = qobject_cast<TSchaltUhr*>(alarm.FPElement);
  auto* se = qobject_cast<TStopUhr*>(watch.FPElement);
  auto* ne = qobject_cast<TNumDisplay*>(nd.FPElement);
  Check(de && we && ae && se && ne, "de && we && ae && se && ne");
  de->Zeiten() = {Entry(8, 0, true), Entry(12, 0, false), Entry(13, 0, true), Entry(18, 0, false)};
  we->Zeiten() = {Entry(7, 30, true, 2), Entry(16, 0, false, 2), Entry(7, 30, true, 4), Entry(16, 0, false, 4),
                  Entry(7, 30, true, 6), Entry(12, 0, false, 6)};
  ae->AlarmTime = HMSToDayTime(8, 0, 0);
  // Each clock with what it is set to above it, its LED beside it.
  de->setGeometry(16, 36, 128, 48);
  we->setGeometry(16, 112, 128, 48);
  ae->setGeometry(16, 188, 128, 48);
  se->setGeometry(16, 264, 128, 32);
  for (auto [led, y] : {std::pair<TIOBauteil*, int>{&led1, 48}, {&led2, 124}, {&led3, 200}}) {
    led->FPElement->setGeometry(160, y, 24, 24);
  }
  ne->setGeometry(160, 264, 128, 32);
  PanelLabel(rig, day, Tx("Täglich 8–12 und 13–18 Uhr", "Daily 8–12 and 13–18 h", "Chaque jour 8h–12h et 13h–18h"),
             LabelSide::Above);
  PanelLabel(rig, week, Tx("Mo, Mi, Fr ab 7:30 Uhr", "Mon, Wed, Fri from 7:30", "Lun, mer, ven dès 7h30"), LabelSide::Above);
  PanelLabel(rig, alarm, Tx("Wecker um 8:00 Uhr", "Alarm at 8:00", "Réveil à 8h00"), LabelSide::Above);
  PanelLabel(rig, watch, Tx("Zeitmessung", "Timing", "Chronométrage"), LabelSide::Above);
  PanelLabel(rig, led1, Tx("Ein", "On", "Allumé"));
  PanelLabel(rig, led2, Tx("Ein", "On", "Allumé"));
  PanelLabel(rig, led3, Tx("Weckt", "Ringing", "Sonne"));
  PanelLabel(rig, nd, Tx("Gemessene Zeit", "Time measured", "Temps mesuré"), LabelSide::Above);
  ne->Format.Options = TFormatOptions{TFormatOption::Fixed};
  ne->Format.Digits = 5;
  ne->Format.Decimals = 1;
  ne->SetNDEinheit("s");
  Check(rig.ui.Boxes.empty(), "rig.ui.Boxes.empty()");
  PanelTitle(rig, Tx("Uhren", "Clocks", "Horloges"));
  PanelText(rig, Tx("Start mit F9; Stoppuhr: rechte Maustaste, Start.",
                    "Start with F9; stop watch: right mouse button, Start.",
                    "Démarrez avec F9 ; chronomètre : bouton droit, Démarrer."), 16, 304, 420);
}

void Displays(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  DisplayLayout l{{rig, b}};
  TIOBauteil& clock = l.Place("TBTTaktgeber", 200);
  TIOBauteil& ground = l.Place("TBTMasse", 200);
  TIOBauteil& cnt = l.Place("TBTCNT4", 900);
  TIOBauteil& counter = l.Place("TBTCounter", 900);
  TIOBauteil& dec = l.Place("TBTSeg7Decoder", 1800);
  TIOBauteil& hex = l.Place("TBTHexDisplay", 1800);
  TIOBauteil& nd = l.Place("TBTNumDisplay", 1800);
  TIOBauteil& ld = l.Place("TBTLEDDisplay", 1800);
  TIOBauteil& td = l.Place("TBTTextDisplay", 1800);
  TIOBauteil& ascii = l.Place("TBTASCII_Display", 1800);
  TIOBauteil& seg = l.Place("TBT7Segment", 2600);

  l.Wire(clock.Output(0), cnt.Input(0), l.poolA);
  l.Wire(clock.Output(0), counter.Input(0), l.poolA);
  l.Wire(clock.Output(0), ascii.Input(8), l.poolB);
  for (int k = 0; k < 4; ++k) {
    l.Wire(Bit(cnt, k), dec.Input(k), l.poolB);
    l.Wire(Bit(cnt, k), hex.Input(k), l.poolB);
    l.Wire(Bit(cnt, k), td.Input(k), l.poolB);
    l.Wire(Bit(cnt, k), ascii.Input(k), l.poolB);
  }
  // D4, D5 open (high), D6, D7 low: the characters "0" to "?".
  l.Wire(ground.Output(0), ascii.Input(6), l.poolB);
  l.Wire(ground.Output(0), ascii.Input(7), l.poolB);
  l.Wire(counter.Output(0), nd.Input(0), l.poolB);
  l.Wire(counter.Output(0), ld.Input(0), l.poolB);
  // The decoder's outputs are g .. a from the top; the display's inputs a .. g.
  for (int k = 0; k < 7; ++k) l.Wire(dec.Output(6 - k), seg.Input(k), l.poolC);

  auto& tdc = dynamic_cast<TBTTextDisplay&>(td);
  static const char* const words[3][16] = {
      {"null", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "zehn", "elf", "zwölf",
       "dreizehn", "vierzehn", "fünfzehn"},
      {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve",
       "thirteen", "fourteen", "fifteen"},
      {"zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix", "onze", "douze",
       "treize", "quatorze", "quinze"}};
  for (int i = 0; i < 16; ++i)
    tdc.Texts[static_cast<std::size_t>(i)] =
        std::to_string(i) + " " + Tx(words[0][i], words[1][i], words[2][i]);

  auto* co = qobject_cast<TCounter*>(counter.FPElement);
  auto* nde = qobject_cast<TNumDisplay*>(nd.FPElement);
  auto* lde = qobject_cast<TLEDDisplay*>(ld.FPElement);
  Check(co && nde && lde, "co && nde && lde");
  // Labels above the elements: beside them the next column begins.
  co->setGeometry(16, 36, 80, 32);
  co->SetCStellen(4);
  nde->setGeometry(16, 100, 160, 32);
  nde->Format.Options = TFormatOptions{TFormatOption::Fixed};
  nde->Format.Digits = 4;
  nde->Format.Decimals = 0;
  nde->SetNDEinheit(Tx("Takte", "ticks", "coups"));
  lde->setGeometry(16, 164, 160, 40);
  lde->SetNDEinheit("");
  seg.FPElement->setGeometry(200, 36, 32, 64);
  hex.FPElement->setGeometry(248, 36, 42, 52);
  td.FPElement->setGeometry(200, 132, 200, 32);
  ascii.FPElement->setGeometry(200, 196, 200, 64);
  TFP_Element* scale = rig.panel.MainDesign()->AddElement("TSkale");
  scale->setGeometry(16, 212, 160, 24);
  PanelLabel(rig, counter, Tx("Takte gezählt", "Clock ticks", "Coups d'horloge"), LabelSide::Above);
  PanelLabel(rig, nd, Tx("Zählerstand", "Count", "Valeur du compteur"), LabelSide::Above);
  PanelLabel(rig, ld, Tx("Zählerstand in LED-Ziffern", "Count in LED digits", "Compteur en chiffres LED"),
             LabelSide::Above);
  PanelLabel(rig, seg, Tx("4 Bit", "4 bits", "4 bits"), LabelSide::Above);
  PanelLabel(rig, hex, Tx("Hexadezimal", "Hexadecimal", "Hexadécimal"), LabelSide::Above);
  PanelLabel(rig, td, Tx("4 Bit in Worten", "4 bits in words", "4 bits en toutes lettres"), LabelSide::Above);
  PanelLabel(rig, ascii, Tx("4 Bit als Zeichen", "4 bits as characters", "4 bits en caractères"), LabelSide::Above);
  Check(rig.ui.Boxes.empty(), "rig.ui.Boxes.empty()");
  PanelTitle(rig, Tx("Anzeigen", "Displays", "Afficheurs"));
  PanelText(rig, Tx("Start mit F9: der Takt zählt von selbst.", "Start with F9: the clock counts by itself.",
                    "Démarrez avec F9 : l'horloge compte toute seule."), 16, 268, 400);
}

void Scope(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& scope = rig.Drop(b, "TBT_Scope", 1000, 200);
  TIOBauteil& slider = rig.Drop(b, "TBTSlider", 200, scope.Input(0).Y - 40);
  TIOBauteil& clock = rig.Drop(b, "TBTHiTakt", 200, scope.Input(1).Y + 160);
  static_cast<TBTHiTakt&>(clock).Frequency = 25;
  rig.Connect(b, slider.Output(0), scope.Input(0));
  rig.Connect(b, clock.Output(0), scope.Input(1), 700);
  auto* sr = qobject_cast<TSlider*>(slider.FPElement);
  Check(sr, "sr");
  sr->SetMinWert(-5);
  sr->SetMaxWert(5);
  sr->GanzWert = false;
  sr->setGeometry(16, 40, 40, 216);
  sr->Relayout();
  sr->Vorgabe = 3;
  sr->SetzeVorgabe();
  slider.SetLabel(Tx("Kanal A", "Channel A", "Voie A"));
  PanelLabel(rig, slider, Tx("Kanal A", "Channel A", "Voie A"), LabelSide::Above);
  auto* el = qobject_cast<TFP_Scope*>(scope.FPElement);
  Check(el && el->Window(), "el && el->Window()");
  el->setGeometry(100, 16, 440, 240);
  TOscillograph& w = *el->Window();
  SetComboIndex(w.CB_TimeBase, 4);  // 20 ms/div: 200 ms per sweep, five clock periods
  SetComboIndex(w.RangeACombo, 19);  // 2 V/div
  w.RangeAComboChange();
  SetComboIndex(w.RangeBCombo, 19);
  w.RangeBComboChange();
  w.SetTriggerIndex(3);  // on channel B, the clock
  w.Threshold = 2.5;
  Check(rig.ui.Boxes.empty(), "rig.ui.Boxes.empty()");
  PanelTitle(rig, Tx("Oszilloskop", "Oscilloscope", "Oscilloscope"));
  PanelText(rig, Tx("Start mit F9, dann den Schieber bewegen.", "Start with F9, then move the slider.",
                    "Démarrez avec F9, puis bougez le curseur."), 16, 264, 400);
}

void Analyser(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& an = rig.Drop(b, "TBT_Analyser", 1600, 200);
  // Half a pin pitch below the analyser's pin rows, so that no wire ends on another.
  TIOBauteil& counter = rig.Drop(b, "TBTCNT8", 600, an.Input(0).Y - 60);
  TIOBauteil& clock = rig.Drop(b, "TBTHiTakt", 100, counter.Input(0).Y - 40);
  static_cast<TBTHiTakt&>(clock).Frequency = 500;
  rig.Connect(b, clock.Output(0), counter.Input(0));
  // Q0 (output 8) to D0 (input 0) ... Q7 (output 1) to D7: every vertical leg at its own x,
  // every pin row of one side apart from those of the other.
  for (int i = 0; i < 8; ++i) {
    const TBauteilPin& q = counter.Output(8 - i);
    const TBauteilPin& d = an.Input(i);
    for (int j = 0; j < 10; ++j) Check((q.Y - an.Input(j).Y) % 40 != 0, "pin rows apart");
    rig.Connect(b, q, d, 1000 + 40 * i);
  }
  // The clock also on the analyser's external clock input, the counter's top bit on its trigger:
  // the analyser samples on the clock that drives the counter, so that every sample is the
  // next count whatever the step rate, and a capture begins where the count reaches 128.
  {
    const TBauteilPin& ck = clock.Output(0);
    const int mx = (ck.X + counter.Input(0).X) / 2;  // the corner of the clock's wire
    const int over = std::min({ck.Y, an.Y, counter.Y}) - 80;
    const int legX = 1000 + 40 * 8;
    Draw(b, {mx, ck.Y}, {mx, over});
    Draw(b, {mx, over}, {legX, over});
    Draw(b, {legX, over}, {legX, an.Input(9).Y});
    Draw(b, {legX, an.Input(9).Y}, {an.Input(9).X, an.Input(9).Y});
    Branch(b, {1000 + 40 * 7, an.Input(7).Y}, an.Input(8));
  }
  an.FPElement->setGeometry(16, 16, 520, 300);
  auto* a = static_cast<TBT_Analyser&>(an).Window();
  Check(a, "a");
  // The window is not enabled while the panel is edited: the choice as its click leaves it.
  a->RB_Ext->setChecked(true);
  a->RB_System->setChecked(false);
  a->RB_Time->setChecked(false);
  Check(a->RB_Ext->isChecked() && !a->RB_System->isChecked(), "the analyser on its external clock");
  a->SetTriggerIndex(2);  // the trigger input, on its rising edge
  SetComboIndex(a->CB_Systemtakt, 0);
  for (int i = 0; i < 8; ++i) a->Labels[i]->SetText("Q" + std::to_string(i));
  a->FillTriggerList();
  Check(rig.ui.Boxes.empty(), "rig.ui.Boxes.empty()");
  PanelTitle(rig, Tx("Logikanalyser", "Logic analyser", "Analyseur logique"));
  PanelText(rig, Tx("Start mit F9: der Zähler läuft von selbst.", "Start with F9: the counter runs by itself.",
                    "Démarrez avec F9 : le compteur tourne tout seul."), 16, 324, 400);
}

void Sliders(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  // Digital slider and its byte, LEDs in the order of the components (LED1..8, LED9..16).
  TIOBauteil* leds[2] = {nullptr, nullptr};
  TIOBauteil& dslider = DropByte(rig, b, "TBTDSlider", 200, 72, 170, leds[0]);
  TIOBauteil& dpoti = DropByte(rig, b, "TBTDPoti", 1700, 296, 170, leds[1]);
  // The two analog ones mix the red and green of an RGB LED.
  TIOBauteil& slider = rig.Drop(b, "TBTSlider", 200, 3200);
  TIOBauteil& poti = rig.Drop(b, "TBTPoti", 200, 3300);
  TIOBauteil& rgb = rig.Drop(b, "TBTRGB_LED", 1100, slider.Output(0).Y - 40);
  rig.Connect(b, slider.Output(0), rgb.Input(0));
  rig.Connect(b, poti.Output(0), rgb.Input(1), 700);

  auto* ds = qobject_cast<TSlider*>(dslider.FPElement);
  auto* dp = qobject_cast<TPoti*>(dpoti.FPElement);
  auto* sr = qobject_cast<TSlider*>(slider.FPElement);
  auto* pt = qobject_cast<TPoti*>(poti.FPElement);
  Check(ds && dp && sr && pt, "ds && dp && sr && pt");
  // 300 high, so that every byte has a knob position.
  ds->setGeometry(16, 36, 40, 300);
  ds->Relayout();
  ds->Vorgabe = 165;
  ds->SetzeVorgabe();
  dp->setGeometry(296, 44, 96, 96);
  dp->KnopfStil = 6;
  dp->Vorgabe = 90;
  dp->SetzeVorgabe();
  // The analog slider runs 0 .. 5 V without whole numbers, lying; the knob from 0 to 5 V.
  sr->SetMinWert(0);
  sr->SetMaxWert(5);
  sr->GanzWert = false;
  sr->SetSenkrecht(false);
  sr->setGeometry(72, 220, 200, 40);
  sr->Relayout();
  sr->SkalenTeilungen = 10;
  sr->Hint = Tx("Rot", "Red", "Rouge");
  pt->SetBereichBis(5);
  pt->setGeometry(296, 208, 72, 72);
  pt->KnopfStil = 4;
  pt->MittelstellungEinrasten = true;
  pt->Hint = Tx("Grün", "Green", "Vert");
  rgb.FPElement->setGeometry(392, 220, 40, 40);
  // Each row of LEDs shares the label above its leftmost.
  PanelLabel(rig, dslider, Tx("Byte", "Byte", "Octet"), LabelSide::Above);
  PanelLabel(rig, *leds[0], Tx("Bits 7 bis 0", "Bits 7 to 0", "Bits 7 à 0"), LabelSide::Above);
  PanelLabel(rig, dpoti, Tx("Byte", "Byte", "Octet"));
  PanelLabel(rig, *leds[1], Tx("Bits 7 bis 0", "Bits 7 to 0", "Bits 7 à 0"), LabelSide::Above);
  PanelLabel(rig, slider, Tx("Rot", "Red", "Rouge"), LabelSide::Above);
  PanelLabel(rig, poti, Tx("Grün", "Green", "Vert"), LabelSide::Above);
  PanelLabel(rig, rgb, Tx("Farbe", "Colour", "Couleur"));
  Check(rig.ui.Boxes.empty(), "rig.ui.Boxes.empty()");
  PanelTitle(rig, Tx("Einsteller", "Sliders and knobs", "Curseurs et boutons"));
  PanelText(rig, Tx("Start mit F9, dann Schieber und Knöpfe mit der Maus drehen.",
                    "Start with F9, then drag the sliders and turn the knobs.",
                    "Démarrez avec F9, puis tirez les curseurs et tournez les boutons."), 72, 290, 400);
}

void Plotters(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  PlotterLayout l{{rig, b}};
  TIOBauteil& clock = l.Place("TBTTaktgeber", 200);
  TIOBauteil& four = l.Place("TBTFest", 200);
  TIOBauteil& scale = l.Place("TBTFest", 200);
  TIOBauteil& high = l.Place("TBTFest", 200);
  TIOBauteil& width = l.Place("TBTFest", 200);
  TIOBauteil& cnt = l.Place("TBTCNT8", 900);
  TIOBauteil& dac = l.Place("TBTDAC", 1800);
  TIOBauteil& mul = l.Place("TBTMul", 2700);
  TIOBauteil& sine = l.Place("TBTMath", 3600);
  TIOBauteil& cart = l.Place("TBTMath", 3600);
  TIOBauteil& plot = l.Place("TBTStiftplotter", 4500);
  TIOBauteil& xy = l.Place("TBTXY", 4500);
  TIOBauteil& tab = l.Place("TBTTabelle", 4500);
  dynamic_cast<TBTFest&>(four).Wert = 4;
  dynamic_cast<TBTFest&>(scale).Wert = 0.6L;
  dynamic_cast<TBTFest&>(high).Wert = 5;
  dynamic_cast<TBTFest&>(width).Wert = 2;
  dynamic_cast<TBTMath&>(cart).SetFunction(33);  // polar to Cartesian: r, w -> y, x
  // Two value columns: voltage and sine.
  auto* table = qobject_cast<TTabelle*>(tab.FPElement);
  Check(table, "table");
  table->SetKanal(2);
  tab.SetInputCount(4);
  cart.LayoutPins();
  tab.LayoutPins();

  l.Wire(clock.Output(0), cnt.Input(0), 0);
  for (int k = 0; k < 8; ++k) l.Wire(cnt.Output(8 - k), dac.Input(k), 1);
  l.Wire(dac.Output(0), mul.Input(0), 2);
  l.Wire(four.Output(0), mul.Input(1), 2);
  l.Wire(mul.Output(0), sine.Input(0), 3);
  l.Wire(dac.Output(0), cart.Input(0), 3);
  l.Wire(mul.Output(0), cart.Input(1), 3);
  // Pen plotter: X, Y from the spiral; scales 0.6; pen down; width 2; red from the voltage,
  // blue full.
  l.Wire(cart.Output(1), plot.Input(0), 4);
  l.Wire(cart.Output(0), plot.Input(1), 4);
  l.Wire(scale.Output(0), plot.Input(4), 4);
  l.Wire(scale.Output(0), plot.Input(5), 4);
  l.Wire(high.Output(0), plot.Input(6), 4);
  l.Wire(width.Output(0), plot.Input(7), 4);
  l.Wire(dac.Output(0), plot.Input(8), 4);
  l.Wire(high.Output(0), plot.Input(10), 4);
  l.Wire(high.Output(0), plot.Input(12), 4);
  // X-Y recorder and table: voltage and sine at every falling clock edge.
  l.Wire(dac.Output(0), xy.Input(0), 4);
  l.Wire(sine.Output(0), xy.Input(1), 4);
  l.Wire(clock.Output(0), xy.Input(2), 4);
  l.Wire(dac.Output(0), tab.Input(0), 4);
  l.Wire(sine.Output(0), tab.Input(1), 4);
  l.Wire(clock.Output(0), tab.Input(2), 4);

  auto* pe = qobject_cast<TStiftplotter*>(plot.FPElement);
  auto* xe = qobject_cast<TFPXY*>(xy.FPElement);
  Check(pe && xe, "pe && xe");
  pe->setGeometry(16, 36, 220, 220);
  pe->XUnit = "";
  pe->YUnit = "";
  // The sheet's captions as the run's scales (0.6) make them: a run leaves the file as it is.
  pe->XMin = pe->YMin = -6;
  pe->XMax = pe->YMax = 6;
  pe->UpdateLabels();
  xe->setGeometry(252, 36, 340, 220);
  xe->SetRanges(0, 5, -1.2, 1.2);
  xe->XUnit = "V";
  xe->YUnit = "sin";
  xe->ApplyUnitsAndZoom();
  table->setGeometry(16, 280, 576, 170);
  PanelLabel(rig, plot, Tx("Spirale", "Spiral", "Spirale"), LabelSide::Above);
  PanelLabel(rig, xy, Tx("Sinus über der Spannung", "Sine against voltage", "Sinus selon la tension"), LabelSide::Above);
  PanelLabel(rig, tab, Tx("Spannung und Sinus bei jedem Takt", "Voltage and sine at every clock",
                          "Tension et sinus à chaque coup d'horloge"), LabelSide::Above);
  table->Grid()->SetCell(0, 0, "U [V]");
  table->Grid()->SetCell(1, 0, "sin(4U)");
  table->Formats[1].Decimals = 3;
  for (int c = 0; c < 4; ++c) table->Grid()->SetColWidth(c, 120);
  Check(rig.ui.Boxes.empty(), "rig.ui.Boxes.empty()");
  PanelTitle(rig, Tx("XY-Schreiber, Plotter und Tabelle", "XY recorder, plotter and table", "Traceur XY, traceur et tableau"));
  PanelText(rig, Tx("Start mit F9: der Takt zeichnet von selbst.", "Start with F9: the clock draws by itself.",
                    "Démarrez avec F9 : l'horloge dessine toute seule."), 16, 456, 400);
}

void Meters(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  MeterLayout l{{rig, b}};
  TIOBauteil& clock = l.Place("TBTTaktgeber", 200);
  TIOBauteil& step = l.Place("TBTFest", 200);
  TIOBauteil& middle = l.Place("TBTFest", 200);
  TIOBauteil& swing = l.Place("TBTFest", 200);
  TIOBauteil& ctrl = l.Place("TBT_2_Punkt_Regler", 1300);
  TIOBauteil& acc = l.Place("TBT_Inkretment", 1300);
  TIOBauteil& slider = l.Place("TBTSlider", 200);
  TIOBauteil& m1 = l.Place("TBTZeiger", 2400);
  TIOBauteil& lb1 = l.Place("TBTLedBar", 2400);
  TIOBauteil& lb2 = l.Place("TBTLedBar", 2400);
  TIOBauteil& le1 = l.Place("TBTLeuchtbalken", 2400);
  TIOBauteil& la1 = l.Place("TBTLampe", 2400);
  TIOBauteil& m2 = l.Place("TBTZeiger", 2400);
  dynamic_cast<TBTFest&>(step).Wert = 5;
  dynamic_cast<TBTFest&>(middle).Wert = 50;
  dynamic_cast<TBTFest&>(swing).Wert = 90;

  // The accumulator rises once the controller is on (below 5) and falls once it is off
  // (above 95): a triangle between 0 and 100, 5 per clock period.
  l.Wire(clock.Output(0), acc.Input(2));
  l.Wire(step.Output(0), acc.Input(0));
  l.Wire(middle.Output(0), ctrl.Input(0));
  l.Wire(swing.Output(0), ctrl.Input(2));
  const int between = ctrl.Body.Bottom + 80;
  const TBauteilPin &on = ctrl.Output(0), &ud = acc.Input(1), &z = acc.Output(0), &x = ctrl.Input(1);
  l.Route({{on.X, on.Y}, {1600, on.Y}, {1600, between}, {1120, between}, {1120, ud.Y}, {ud.X, ud.Y}});
  l.Route({{z.X, z.Y}, {1640, z.Y}, {1640, 40}, {700, 40}, {700, x.Y}, {x.X, x.Y}});
  for (TIOBauteil* d : {&m1, &lb1, &lb2, &le1}) l.WireRight(acc.Output(0), d->Input(0));
  for (TIOBauteil* d : {&la1, &m2}) l.Wire(slider.Output(0), d->Input(0));

  auto* meter1 = qobject_cast<TMeter*>(m1.FPElement);
  auto* meter2 = qobject_cast<TMeter*>(m2.FPElement);
  auto* bar1 = qobject_cast<TLEDBAR*>(lb1.FPElement);
  auto* bar2 = qobject_cast<TLEDBAR*>(lb2.FPElement);
  auto* light = qobject_cast<TLeuchtbalken*>(le1.FPElement);
  auto* lamp = qobject_cast<TPLampe*>(la1.FPElement);
  auto* sr = qobject_cast<TSlider*>(slider.FPElement);
  Check(meter1 && meter2 && bar1 && bar2 && light && lamp && sr, "meter1 && meter2 && bar1 && bar2 && light && lamp && sr");
  meter1->setGeometry(16, 16, 200, 120);
  meter1->SetMEinheit("%");
  meter1->SetCaption("Generator");
  meter1->SetMTraegheit(3);
  bar1->setGeometry(240, 36, 20, 200);
  bar1->SetLEDAnzahl(20);
  bar1->SetLEDDecay(10);
  light->setGeometry(280, 36, 20, 200);
  light->SetLEDDecay(10);
  bar2->setGeometry(16, 164, 200, 20);
  bar2->SetLEDOrientation(LBrechts);
  bar2->SetLEDAnzahl(16);
  bar2->SetLEDModus(Punkt);
  bar2->Shape = 5;  // triangles pointing right
  bar2->Spacing = 1;
  sr->SetMinWert(0);
  sr->SetMaxWert(5);
  sr->GanzWert = false;
  sr->SetSenkrecht(false);
  sr->setGeometry(16, 212, 200, 40);
  sr->Relayout();
  sr->Hint = Tx("Lampe", "Lamp", "Lampe");
  lamp->setGeometry(330, 36, 48, 48);
  lamp->Lampe()->SetLedClass(ialcRound);
  lamp->BaseColor = 0x00C0FF;
  lamp->SetNennSpannung(5);
  meter2->setGeometry(330, 100, 120, 120);
  meter2->Messwerk()->Style = 4;
  meter2->SetRange(0, 5);
  meter2->SetMEinheit("V");
  meter2->SetFarbStil(TFarbStil::schwarz);
  meter2->SetMTraegheit(0);
  // The two upright bars share one label above them.
  PanelLabel(rig, lb1, "Generator", LabelSide::Above);
  PanelLabel(rig, lb2, Tx("Generator als Punkt", "Generator as a dot", "Générateur en point"), LabelSide::Above);
  PanelLabel(rig, slider, Tx("Spannung für Lampe und Zeiger", "Voltage for lamp and meter", "Tension pour lampe et aiguille"),
             LabelSide::Above);
  PanelLabel(rig, la1, Tx("Helligkeit", "Brightness", "Luminosité"));
  PanelLabel(rig, m2, Tx("Spannung des Schiebers", "Slider voltage", "Tension du curseur"), LabelSide::Below);
  Check(rig.ui.Boxes.empty(), "rig.ui.Boxes.empty()");
  PanelTitle(rig, Tx("Zeigerinstrumente", "Pointer instruments", "Instruments à aiguille"));
  PanelText(rig, Tx("Start mit F9, dann den Schieber für Lampe und Zeiger bewegen.",
                    "Start with F9, then move the slider for the lamp and the meter.",
                    "Démarrez avec F9, puis bougez le curseur de la lampe et de l'aiguille."), 16, 262, 440);
}

}  // namespace examples
