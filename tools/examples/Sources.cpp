// The sources (generators, random values, formula, correction table, pulses and ramps) and the
// file components (data recorder, line reader, byte writer and reader, sampler).
#include "Book.h"
#include "panel/displays/FP_NumDisplay.h"
#include "Catalog.h"

#include "components/analog/CorrectionTable.h"
#include "components/analog/DataRecorder.h"
#include "components/analog/FileComponents.h"
#include "components/analog/Formula.h"
#include "components/analog/Functions.h"
#include "components/analog/Routing.h"
#include "components/analog/Sampler.h"
#include "components/analog/Sources.h"
#include "panel/FP_Element.h"

namespace examples {
namespace {

void Put(TIOBauteil& c, int x, int y) {
  if (auto* e = c.FPElement) e->move(x, y);
}

}  // namespace

void Sources(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& f = Fixed(rig, b, 0.5L, 200, 200);
  TIOBauteil& a = Fixed(rig, b, 5, 200, 400);
  TIOBauteil& sg = rig.Drop(b, "TBTFktGenerator", 700, 200);
  rig.Connect(b, f.Output(0), sg.Input(0), 450);
  rig.Connect(b, a.Output(0), sg.Input(1), 480);
  TIOBauteil& rnd = rig.Drop(b, "TBTRandom", 700, 700);
  auto& frm = static_cast<TBTFormel&>(rig.Drop(b, "TBTFormel", 1300, 300));
  frm.SetInputCount(2);
  frm.Formel = TBTFormel::StoredForm("e0^2/5+e1");
  rig.Connect(b, sg.Output(4), frm.Input(0), 1100);
  rig.Connect(b, rnd.Output(0), frm.Input(1), 1150);
  auto& kt = static_cast<TBTKorrekturtabelle&>(rig.Drop(b, "TBTKorrekturtabelle", 1900, 300));
  kt.Werte.Clear();
  for (auto [e, o] : {std::pair<Value, Value>{0, 0}, {1, 30}, {3, 70}, {6, 100}}) kt.Werte.Add(e, o);
  rig.Connect(b, frm.Output(0), kt.Input(0), 1700);
  const std::string shown[] = {"SIN", Tx("Formel", "Formula", "Formule"), Tx("Tabelle", "Table", "Table"),
                               Tx("Rampe", "Ramp", "Rampe")};
  TIOBauteil* nd[4];
  // Side by side, each as wide as its value and unit need.
  for (int i = 0, x = 20; i < 4; ++i) {
    nd[i] = &rig.Drop(b, "TBTNumDisplay", 2600, 200 + 250 * i);
    Put(*nd[i], x, 20);
    if (auto* n = qobject_cast<TNumDisplay*>(nd[i]->FPElement)) {
      n->resize(std::max(n->width(), NumberWidth(*n)), n->height());
      x += n->width() + 16;
    }
    nd[i]->SetLabel(shown[i]);
  }
  rig.Connect(b, sg.Output(4), nd[0]->Input(0), 1050);
  rig.Connect(b, frm.Output(0), nd[1]->Input(0), 1650);
  rig.Connect(b, kt.Output(0), nd[2]->Input(0), 2300);

  TIOBauteil& th = Fixed(rig, b, 0.5L, 200, 1200);
  TIOBauteil& tl = Fixed(rig, b, 0.5L, 200, 1400);
  TIOBauteil& pg = rig.Drop(b, "TBTPulse", 700, 1250);
  rig.Connect(b, th.Output(0), pg.Input(0), 450);
  rig.Connect(b, tl.Output(0), pg.Input(1), 480);
  TIOBauteil& blink = rig.Drop(b, "TBTLed", 2600, 1300);
  Put(blink, 20, 110);
  PanelLabel(rig, blink, Tx("Puls", "Pulse", "Impulsion"));
  rig.Connect(b, pg.Output(0), blink.Input(0), 1000);
  TIOBauteil& y2 = Fixed(rig, b, 10, 700, 1600);
  TIOBauteil& t = Fixed(rig, b, 0.4L, 700, 1800);
  TIOBauteil& rg = rig.Drop(b, "TBTRampenGenerator", 1300, 1500);
  rig.Connect(b, y2.Output(0), rg.Input(1), 1050);
  rig.Connect(b, t.Output(0), rg.Input(2), 1080);
  rig.Connect(b, pg.Output(0), rg.Input(4), 1020);
  rig.Connect(b, rg.Output(2), nd[3]->Input(0), 2200);
  TIOBauteil& vcc = rig.Drop(b, "TBTVcc", 1900, 1900);
  TIOBauteil& on = rig.Drop(b, "TBTLed", 2600, 1900);
  Put(on, 160, 110);
  PanelLabel(rig, on, Tx("Vcc (immer an)", "Vcc (always on)", "Vcc (toujours allumé)"));
  rig.Connect(b, vcc.Output(0), on.Input(0));
  PanelTitle(rig, Tx("Quellen", "Sources", "Sources"));
  PanelText(rig, Tx("Start mit F9: die Quellen laufen von selbst.", "Start with F9: the sources run by themselves.",
                    "Démarrez avec F9 : les sources tournent toutes seules."), 20, 150, 460);
}

void Files(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& th = Fixed(rig, b, 0.1L, 200, 200);
  TIOBauteil& tl = Fixed(rig, b, 0.1L, 200, 400);
  TIOBauteil& pg = rig.Drop(b, "TBTPulse", 600, 250);
  rig.Connect(b, th.Output(0), pg.Input(0), 400);
  rig.Connect(b, tl.Output(0), pg.Input(1), 430);
  TIOBauteil& f = Fixed(rig, b, 0.2L, 200, 700);
  TIOBauteil& a = Fixed(rig, b, 10, 200, 900);
  TIOBauteil& sg = rig.Drop(b, "TBTFktGenerator", 600, 700);
  rig.Connect(b, f.Output(0), sg.Input(0), 400);
  rig.Connect(b, a.Output(0), sg.Input(1), 430);

  auto& rec = static_cast<TBTMesswertRecorder&>(rig.Drop(b, "TBTMesswertRecorder", 1300, 200));
  rec.FilePrefix = "Messwerte";
  rec.RecordTime = true;
  rig.Connect(b, sg.Output(4), rec.Input(0), 1000);
  rig.Connect(b, pg.Output(0), rec.Input(1), 1030);

  // The line reader shows the line the recorder wrote last: it reloads at each falling clock,
  // and a step accumulator counts the lines.
  TIOBauteil& one = Fixed(rig, b, 1, 1300, 600);
  TIOBauteil& acc = rig.Drop(b, "TBT_Inkretment", 1700, 600);
  rig.Connect(b, one.Output(0), acc.Input(0), 1550);
  rig.Connect(b, pg.Output(0), acc.Input(2), 1060);
  auto& last = static_cast<TBTFormel&>(rig.Drop(b, "TBTFormel", 2100, 600));
  last.Formel = "E0-1";
  rig.Connect(b, acc.Output(0), last.Input(0), 1950);
  auto& rl = static_cast<TBTFileBase&>(rig.Drop(b, "TBTFileReadLine", 2500, 950));
  rl.FileName = "Messwerte.TXT";
  rig.Connect(b, last.Output(0), rl.Input(0), 2350);
  rig.Connect(b, pg.Output(0), rl.Input(1), 1090);
  TIOBauteil& text = rig.Drop(b, "TBTStrDisplay", 3000, 950);
  // A recorder line holds the time and the value: the display is as wide as the panel text.
  Put(text, 20, 24);
  if (text.FPElement) text.FPElement->resize(520, text.FPElement->height());
  PanelLabel(rig, text, Tx("Zuletzt geschriebene Zeile", "Line written last", "Dernière ligne écrite"), LabelSide::Above);
  rig.Connect(b, rl.Output(1), text.Input(0), 2800);

  // Random bytes appended to a file and read back.
  auto& rnd = static_cast<TBTRandom&>(rig.Drop(b, "TBTRandom", 600, 1300));
  rnd.Digital = true;
  rnd.Minimum = 0;
  rnd.Maximum = 255;
  rnd.ApplyMode();
  auto& wr = static_cast<TBTFileBase&>(rig.Drop(b, "TBTFileWrite", 1300, 1300));
  wr.FileName = "Bytes.txt";
  for (int i = 0; i < 8; ++i) rig.Connect(b, rnd.Output(7 - i), wr.Input(i), 900 + 20 * i);
  rig.Connect(b, pg.Output(0), wr.Input(8), 1120);
  auto& rd = static_cast<TBTFileBase&>(rig.Drop(b, "TBTFileRead", 1300, 1900));
  rd.FileName = "Bytes.txt";
  rig.Connect(b, pg.Output(0), rd.Input(0), 1140);
  TIOBauteil& eof = rig.Drop(b, "TBTLed", 2500, 1800);
  Put(eof, 20, 90);
  PanelLabel(rig, eof, Tx("Dateiende", "End of file", "Fin de fichier"), LabelSide::Above);
  rig.Connect(b, rd.Output(0), eof.Input(0), 2000);
  TIOBauteil& bit = rig.Drop(b, "TBTLed", 2500, 2000);
  Put(bit, 160, 90);
  PanelLabel(rig, bit, "Bit 0", LabelSide::Above);
  rig.Connect(b, rd.Output(8), bit.Input(0), 2050);

  // The sampler records when Start goes on with the Record switch on, and plays the recording
  // back when Start goes on with it off.
  TIOBauteil& start = rig.Drop(b, "TBTSchalter", 600, 2400);
  Put(start, 20, 140);
  start.SetLabel("Start");
  TIOBauteil& sw = rig.Drop(b, "TBTSchalter", 600, 2700);
  Put(sw, 100, 140);
  sw.SetLabel(Tx("Aufnahme", "Record", "Enregistrer"));
  auto& smp = static_cast<TBTSampler&>(rig.Drop(b, "TBTSampler", 1300, 2500));
  smp.SetChannels(1);
  smp.IntervalMs = 50;
  smp.UseFile = false;
  smp.SampleFile = "Signal.smp";
  rig.Connect(b, start.Output(0), smp.Input(0), 880);
  rig.Connect(b, sw.Output(0), smp.Input(1), 900);
  rig.Connect(b, sg.Output(4), smp.Input(2), 1160);
  TIOBauteil& nd = rig.Drop(b, "TBTNumDisplay", 2500, 2500);
  Put(nd, 220, 140);
  rig.Connect(b, smp.Output(0), nd.Input(0), 2000);
  PanelLabel(rig, start, "Start", LabelSide::Above);
  PanelLabel(rig, sw, Tx("Aufnahme", "Record", "Enregistrer"), LabelSide::Above);
  PanelLabel(rig, nd, Tx("Wiedergabe", "Playback", "Lecture"), LabelSide::Above);
  PanelTitle(rig, Tx("Dateien", "Files", "Fichiers"));
  // The sampler takes record or play from the Record switch when Start goes on: the text walks
  // the user through that order.
  PanelText(rig, Tx("Start mit F9; Aufnahme ein, dann Start ein: er nimmt auf. Start aus, Aufnahme aus, "
                    "Start ein: Wiedergabe.",
                    "Start with F9; Record on, then Start on: it records. Start off, Record off, Start on: "
                    "playback.",
                    "Démarrez avec F9 ; Enregistrer puis Start allumés : il enregistre. Start éteint, "
                    "Enregistrer éteint, Start allumé : lecture."),
            20, 220, 520);
}

}  // namespace examples
