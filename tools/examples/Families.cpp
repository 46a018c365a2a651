// One example per family whose classes the other examples leave out: each component with its
// inputs on shared controls (or a running counter) and its outputs on the panel.
#include "Showcase.h"
#include "Catalog.h"
#include "panel/FP_Designer.h"
#include "panel/displays/FP_NumDisplay.h"

#include <cctype>

namespace examples {
namespace {

bool Numbered(const std::string& name, const char* prefix, int* k) {
  const std::size_t n = std::char_traits<char>::length(prefix);
  if (name.size() <= n || name.compare(0, n, prefix) != 0) return false;
  for (std::size_t i = n; i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  *k = std::stoi(name.substr(n));
  return true;
}

Drive Reset() { return Button(Tx("Reset", "Reset", "RAZ"), true); }

// The pins of the digital families by their names: clocks on the clock, low-active controls
// held inactive (a button makes them active), enables open (high), data on the counter's bits.
Drive DigitalPin(const std::string& name, int pin) {
  int k = 0;
  if (name.empty()) return Switch(pin == 0 ? "A" : "B");
  if (name == "/RST" || name == "/CLR") return Reset();
  if (name == "/LD") return Button(Tx("Laden", "Load", "Charger"), true);
  // A counter counts while both enables read high: left open, they do.
  if (name == "/ENT" || name == "/ENP") return Open();
  if (name == "C0" || name == "A<B" || name == "A>B") return Ground();
  if (name == "/S" || name == "/R" || name == "A=B") return Open();
  if (name[0] == '|' || name == "C1" || name == "CK") return Clock();
  if (name == "U/D") return Switch(Tx("Auf", "Up", "Haut"));
  if (name == "L/R") return Switch("L/R");
  if (name == "DL" || name == "DR") return Switch(Tx("Daten", "Data", "Données"));
  if (name == "EN") return Switch("EN");
  if (name == "1S" || name == "S" || name == "L1") return Switch("S");
  if (name == "1R" || name == "R" || name == "L2") return Switch("R");
  if (name == "1D") return Switch("D");
  if (Numbered(name, "S", &k)) return Switch("S" + std::to_string(k));
  if (Numbered(name, "B", &k)) return k < 4 ? Switch("B" + std::to_string(k)) : Open();
  if (Numbered(name, "D", &k) || Numbered(name, "A", &k)) return Bit(k % 8);
  return Open();
}

Family Digital(std::vector<std::string> classes) {
  Family f;
  f.classes = std::move(classes);
  f.in = [](const std::string&, const std::string& name, int pin) { return DigitalPin(name, pin); };
  return f;
}

const char* kDigitalNote[3] = {"Start mit F9: der Takt läuft; Schalter und Taster oben bedienen.",
                               "Start with F9: the clock runs; use the switches and buttons on top.",
                               "Démarrez avec F9 : l'horloge tourne ; utilisez les interrupteurs en haut."};
std::string DigitalNote() { return Tx(kDigitalNote[0], kDigitalNote[1], kDigitalNote[2]); }
std::string AnalogNote() {
  return Tx("Start mit F9, dann die Schieber bewegen und die Anzeigen beobachten.",
            "Start with F9, then move the sliders and watch the displays.",
            "Démarrez avec F9, puis bougez les curseurs et observez les afficheurs.");
}

}  // namespace

void LogicFamily(ProjectRig& rig) {
  Family f = Digital({"TBTNand", "TBTNor", "TBTExor", "TBTDuoLED", "TBTBustreiber", "TBTRSFF", "TBTRSFFZ",
                      "TBTRSFFF", "TBTDFFZ", "TBTDFFF"});
  // The duo LED's L1 and L2 hang on the switches S and R; its colours are its own defaults.
  f.ownLabel = [](const std::string& cls) {
    return cls == "TBTDuoLED" ? Tx("S grün, R rot", "S green, R red", "S vert, R rouge") : std::string();
  };
  Showcase(rig, f, Tx("Gatter und Flipflops", "Gates and flip-flops", "Portes et bascules"), DigitalNote());
}

void CounterFamily(ProjectRig& rig) {
  Family f = Digital({"TBTCNT4D", "TBTCNTL", "TBTCNTLD", "TBTCNTL8", "TBTCNT16", "TBTCNTL16", "TBTFreqCount"});
  f.in = [](const std::string&, const std::string& name, int pin) {
    int k = 0;
    if (name == "CLK") return Fast();  // the frequency counter measures the fast clock
    if (Numbered(name, "D", &k)) return k < 4 ? Switch("D" + std::to_string(k)) : Open();
    return DigitalPin(name, pin);
  };
  f.out = [](const std::string&, const std::string& name) { return name == "f" ? Show::Number : Show::Led; };
  Showcase(rig, f, Tx("Zähler", "Counters", "Compteurs"), DigitalNote());
}

void RegisterFamily(ProjectRig& rig) {
  Showcase(rig,
           Digital({"TBTREG2", "TBTREG8", "TBTREG16", "TBTREG2_T", "TBTREG4_T", "TBTREG8_T", "TBTREG16_T"}),
           Tx("Register und Latches", "Registers and latches", "Registres et verrous"),
           Tx("Start mit F9: sie übernehmen den laufenden Zähler im Takt.",
              "Start with F9: they take the running counter at each clock.",
              "Démarrez avec F9 : ils prennent le compteur à chaque coup d'horloge."));
}

void ShiftFamily(ProjectRig& rig) {
  Showcase(rig, Digital({"TBTSREGL", "TBTSREG8", "TBTSREGL8", "TBTSREG16", "TBTSREGL16"}),
           Tx("Schieberegister 4 bis 16 Bit", "Shift registers of 4 to 16 bits", "Registres à décalage 4 à 16 bits"),
           Tx("Start mit F9; Daten einschalten: die Bits wandern im Takt.",
              "Start with F9; switch Data on: the bits move with the clock.",
              "Démarrez avec F9 ; allumez Données : les bits avancent."));
}

void MuxFamily(ProjectRig& rig) {
  Showcase(rig, Digital({"TBTMUX4", "TBTMUX8", "TBTMUX16", "TBTDMUX2", "TBTDMUX4", "TBTDMUX8", "TBTDMUX16"}),
           Tx("Multiplexer und Demultiplexer", "Multiplexers and demultiplexers", "Multiplexeurs et démultiplexeurs"),
           Tx("Start mit F9; mit EN und S0 bis S3 Kanäle wählen.", "Start with F9; pick channels with EN and S0 to S3.",
              "Démarrez avec F9 ; choisissez les canaux avec EN et S0 à S3."));
}

void ArithmeticFamily(ProjectRig& rig) {
  Showcase(rig, Digital({"TBTADD4", "TBTADD8", "TBTVGL8", "TBTAdressdekoder"}),
           Tx("Addierer, Vergleicher, Adressdekoder", "Adders, comparator, address decoder",
              "Additionneurs, comparateur, décodeur d'adresse"),
           Tx("Start mit F9: A zählt mit, B mit den Schaltern B0 bis B3.",
              "Start with F9: A counts by itself, B comes from switches B0 to B3.",
              "Démarrez avec F9 : A compte seul, B vient des interrupteurs B0 à B3."));
}

void TimingFamily(ProjectRig& rig) {
  Family f = Digital({"TBTTaktgeber_ES", "TBTVCO", "TBTMonoFlopDyn", "TBTVerzoegerung", "TBTOnOffDelay",
                      "TBTPowerOnReset", "TBTStop"});
  f.in = [](const std::string&, const std::string& name, int pin) {
    if (name == "f") return Slider("f", 10);
    // The edge-triggered input has a button of its own name: two controls named alike would
    // leave a user guessing which one acts.
    if (name == "|E") return Button(Tx("Flanke", "Edge", "Front"));
    if (name == "T") return Fixed(1);
    if (name == "E" || name == "In") return Switch("E");
    if (name == "|Stp") return Button("Stop");
    return DigitalPin(name, pin);
  };
  Showcase(rig, f, Tx("Zeitglieder", "Timing", "Temporisation"),
           Tx("Start mit F9; f, E, Flanke und der Taster Stop (beendet den Lauf).",
              "Start with F9; try f, E, Edge and the Stop button (ends the run).",
              "Démarrez avec F9 ; essayez f, E, Front et le bouton Stop (fin du calcul)."));
}

void MathFamily(ProjectRig& rig) {
  Family f;
  f.classes = {"TBTAdd", "TBTSub", "TBTDiv", "TBTPolynom", "TBTOffset", "TBTGain", "TBTVerstaerker",
               "TBTAnalogVgl", "TBTTrigger", "TBTRangeCheck"};
  f.numeric = true;
  f.in = [](const std::string& cls, const std::string& name, int) {
    if (cls == "TBTVerstaerker" && name == "A") return Fixed(2);
    if (name == "Off") return Fixed(1);
    if (name == "C0") return Fixed(1);
    if (name == "C1") return Fixed(0.5L);
    if (name == "XH") return Fixed(7);
    if (name == "XL") return Fixed(3);
    if (name == "E1" || name == "B") return Slider("Y");
    return Slider("X");
  };
  f.out = [](const std::string& cls, const std::string&) {
    return cls == "TBTAnalogVgl" || cls == "TBTTrigger" || cls == "TBTRangeCheck" ? Show::Led : Show::Number;
  };
  Showcase(rig, f, Tx("Rechnen und Vergleichen", "Calculating and comparing", "Calcul et comparaison"), AnalogNote());
}

void RelayFamily(ProjectRig& rig) {
  Family f;
  f.classes = {"TBTRelais", "TBTRelais_2", "TBTSample", "TBT_AnalogDelay"};
  f.numeric = true;
  f.in = [](const std::string&, const std::string& name, int) {
    if (name == "E1") return Slider("Y");
    if (name == "SEL") return Switch("SEL");
    if (name == "/Hld") return Switch(Tx("Folgen", "Track", "Suivre"));
    if (name == "|CLK") return Clock();
    return Slider("X");
  };
  Showcase(rig, f, Tx("Analogrelais und Abtast-Halte-Glied", "Analog relays and sample and hold",
                      "Relais analogiques et échantillonneur"),
           Tx("Start mit F9; X, Y bewegen, SEL und Folgen schalten.", "Start with F9; move X, Y, switch SEL and Track.",
              "Démarrez avec F9 ; bougez X, Y, basculez SEL et Suivre."));
}

void AnalogMuxFamily(ProjectRig& rig) {
  Family f;
  f.classes = {"TBTAnalogMux", "TBTAnalogDemux"};
  f.numeric = true;
  f.in = [](const std::string&, const std::string& name, int) {
    int k = 0;
    if (name == "EN") return Switch("EN");
    if (Numbered(name, "S", &k)) return Switch("S" + std::to_string(k));
    if (Numbered(name, "I", &k)) return Fixed(k + 1);
    return Slider("X");
  };
  Showcase(rig, f, Tx("Analogmultiplexer", "Analog multiplexer", "Multiplexeur analogique"),
           Tx("Start mit F9; mit EN und S0 bis S2 den Kanal wählen.", "Start with F9; pick the channel with EN and S0 to S2.",
              "Démarrez avec F9 ; choisissez le canal avec EN et S0 à S2."));
}

void ControlFamily(ProjectRig& rig) {
  Family f;
  f.classes = {"TBT_Totzone", "TBT_Spiel", "TBT_P_Regler", "TBT_PD_Regler", "TBT_PID_Regler",
               "TBTPT2", "TBTDT1", "TBTIntegrierer", "TBTDifferenzierer"};
  f.numeric = true;
  f.in = [](const std::string&, const std::string& name, int) {
    if (name == "X-") return Fixed(5);
    if (name == "XL") return Fixed(3);
    if (name == "XH") return Fixed(7);
    if (name == "HYS" || name == "KP" || name == "P" || name == "T1") return Fixed(1);
    if (name == "KI" || name == "D") return Fixed(0.5L);
    if (name == "KD") return Fixed(0.2L);
    if (name == "1/T") return Fixed(2);
    if (name == "/RST") return Reset();
    return Slider("X");
  };
  Showcase(rig, f, Tx("Regelglieder", "Control elements", "Éléments de régulation"),
           Tx("Start mit F9, dann X bewegen: jedes Glied antwortet auf seine Art.",
              "Start with F9, then move X: each element answers in its own way.",
              "Démarrez avec F9, puis bougez X : chaque élément répond à sa façon."));
}

void StringFamily(ProjectRig& rig) {
  Family f;
  f.classes = {"TBTStrCopy", "TBTStrDelete", "TBTStrInsert", "TBTStrReplace", "TBTStrPos", "TBTStrIndex",
               "TBTStrTrim", "TBTStrCompare", "TBTStrASCII", "TBTStrChr", "TBTStrBuffer", "TBTStrMux"};
  f.in = [](const std::string&, const std::string& name, int) {
    int k = 0;
    // Short enough that what the components make of it fits a text display in each language.
    const std::string text = Tx(" Ein Text ", " A text ", " Un texte ");
    if (name == "$" || name == "$M" || name == "$A") return Text(text);
    if (name == "$Ins") return Text("++");
    if (name == "$Old") return Text("e");
    if (name == "$New") return Text("E");
    if (name == "$S") return Text("x");
    if (name == "$B") return Text(Tx("Ein", "An", "Un"));
    if (name == "$CHR") return Text("A");
    if (name == "ASC") return Slider("ASCII", 127);
    if (name == "P" || name == "Pos" || name == "[i]") return Fixed(3);
    if (name == "N") return Fixed(5);
    if (name == "|W") return Button("W");
    if (name == "|R") return Button("R");
    if (name == "EN") return Switch("EN");
    if (Numbered(name, "S", &k)) return Switch("S" + std::to_string(k));
    // The multiplexer's text inputs $0 to $7, each its own text.
    if (Numbered(name, "$", &k)) return Text(Tx("Text ", "Text ", "Texte ") + std::to_string(k));
    return Open();
  };
  f.out = [](const std::string&, const std::string& name) {
    return name == "Pos" || name == "ASC" ? Show::Number : Show::Led;
  };
  Showcase(rig, f, Tx("Zeichenketten bearbeiten", "Working with strings", "Travailler les chaînes"),
           Tx("Start mit F9; ASCII schieben, W und R drücken, S0 bis S2 wählen.",
              "Start with F9; slide ASCII, press W and R, pick S0 to S2.",
              "Démarrez avec F9 ; glissez ASCII, appuyez W et R, choisissez S0 à S2."));
}

void AnalogSwitchFamily(ProjectRig& rig) {
  Family f;
  f.classes = {"TBTAnalogSchalter", "TBTAnalogSchalter2", "TBTAnalogTaster", "TBTAnalogTaster2"};
  f.numeric = true;
  f.in = [](const std::string&, const std::string& name, int) { return name == "E0" ? Fixed(2) : Fixed(8); };
  // The switches with two inputs pick 2 (E0) or 8 (E1); those with two outputs pass 8 on to A1
  // or A0.
  f.ownLabel = [](const std::string& cls) {
    if (cls == "TBTAnalogSchalter") return Tx("Aus 2, ein 8", "Off 2, on 8", "Arrêt 2, marche 8");
    if (cls == "TBTAnalogTaster") return Tx("Losgelassen 2, gedrückt 8", "Released 2, pressed 8", "Relâché 2, appuyé 8");
    return Tx("Leitet 8 um", "Routes the 8", "Aiguille le 8");
  };
  f.outLabel = [](const std::string& cls, const std::string& name) {
    const bool button = cls == "TBTAnalogTaster2";
    if (name == "A1") return button ? Tx("Wenn gedrückt", "When pressed", "Appuyé") : Tx("Wenn ein", "When on", "En marche");
    if (name == "A0") return button ? Tx("Wenn losgelassen", "When released", "Relâché") : Tx("Wenn aus", "When off", "À l'arrêt");
    return Tx("Ausgang", "Output", "Sortie");
  };
  Showcase(rig, f, Tx("Analoge Schalter und Taster", "Analog switches and buttons", "Commutateurs et boutons analogiques"),
           Tx("Start mit F9, dann die Schalter und Taster anklicken.", "Start with F9, then click the switches and buttons.",
              "Démarrez avec F9, puis cliquez commutateurs et boutons."));
}

void DateTimeFamily(ProjectRig& rig) {
  Family f;
  f.classes = {"TBTSysDate", "TBTSysTime"};
  f.numeric = true;
  // Each output is another part of the date or the time.
  f.outLabel = [](const std::string& cls, const std::string& name) {
    const bool date = cls == "TBTSysDate";
    if (name == "$") return date ? Tx("Datum als Text", "Date as text", "Date en texte")
                                 : Tx("Uhrzeit als Text", "Time as text", "Heure en texte");
    if (date) {
      if (name == "DOW") return Tx("Wochentag (1 = So)", "Weekday (1 = Sun)", "Jour sem. (1 = dim.)");
      if (name == "D") return Tx("Tag", "Day", "Jour");
      if (name == "M") return Tx("Monat", "Month", "Mois");
      return Tx("Jahr", "Year", "Année");
    }
    if (name == "ms") return Tx("Millisekunden", "Milliseconds", "Millisecondes");
    if (name == "S") return Tx("Sekunden", "Seconds", "Secondes");
    if (name == "M") return Tx("Minuten", "Minutes", "Minutes");
    return Tx("Stunden", "Hours", "Heures");
  };
  Showcase(rig, f, Tx("Datum und Uhrzeit", "Date and time", "Date et heure"),
           Tx("Start mit F9: Datum und Uhrzeit des Rechners.", "Start with F9: the computer's date and time.",
              "Démarrez avec F9 : date et heure de l'ordinateur."));
  // Parts of a date and a time are whole numbers, not voltages.
  for (TFP_Element* e : rig.panel.MainDesign()->Elements())
    if (auto* n = qobject_cast<TNumDisplay*>(e); n && !n->TextMode()) WholeNumber(*n, 4);
}

}  // namespace examples
