// Help texts of the multiplexers and demultiplexers.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// A single select is named plainly; otherwise the range ends at selects - 1, so three selects run
// from S0 to S2.
std::string SelectPins(int selects) {
  return selects == 1 ? std::string("S0") : Range("S", 0, selects - 1);
}

// The two kinds need different texts because a low EN acts differently: MuxCalculate forces Q low
// and /Q high, DemuxCalculate sets all outputs low. The second field of a PinDoc is true for
// inputs and false for outputs.
PinDoc Enable(bool mux) {
  return {"EN", true,
          mux ? T3{"Freigabe: bei High wird der gewählte Kanal durchgeschaltet, bei Low ist Q Low und /Q High.",
                   "enable: while high the selected channel is passed through; while low Q is low and /Q high.",
                   "validation : à l'état haut, le canal choisi est transmis ; à l'état bas, Q est basse et /Q "
                   "haute."}
              : T3{"Freigabe: bei High ist genau der gewählte Ausgang High, bei Low sind alle Ausgänge Low.",
                   "enable: while high exactly the selected output is high; while low all outputs are low.",
                   "validation : à l'état haut, seule la sortie choisie est haute ; à l'état bas, toutes les "
                   "sorties sont basses."}};
}

// One text serves all sizes; only the pin name depends on selects. By the weights given, S0 and S2
// high with the others low select channel 1 + 4 = 5.
PinDoc Selects(int selects) {
  return {SelectPins(selects), true,
          {"die Kanalnummer als Binärzahl (S0 zählt 1, S1 zählt 2, S2 zählt 4, S3 zählt 8). Offene Auswahleingänge "
           "lesen High und wählen den höchsten Kanal.",
           "the channel number as a binary number (S0 counts 1, S1 counts 2, S2 counts 4, S3 counts 8). Open select "
           "inputs read high and select the highest channel.",
           "le numéro du canal en binaire (S0 vaut 1, S1 vaut 2, S2 vaut 4, S3 vaut 8). Les entrées de sélection "
           "ouvertes sont lues hautes et choisissent le canal le plus élevé."}};
}

// The sentence is joined from fragments around the numbers, and l picks the language: 0 German, 1
// English, 2 French. The verb stands before the pin names in German but after them in the other
// two, so the fragments on both sides of ss belong together. For n = 4 and l = 1 it starts "A
// multiplexer with 4 data inputs: it passes one of the inputs D0 … D3".
std::string MuxIntro(int n, int selects, int l) {
  const std::string ns = std::to_string(n), ss = SelectPins(selects);
  return Pick(l, "Ein Multiplexer mit ", "A multiplexer with ", "Un multiplexeur à ") + ns +
         Pick(l, " Dateneingängen: er schaltet einen der Eingänge D0 … D",
              " data inputs: it passes one of the inputs D0 … D",
              " entrées de données : il transmet l'une des entrées D0 … D") +
         std::to_string(n - 1) +
         Pick(l, " auf den Ausgang Q (und umgekehrt auf /Q) durch. Welcher, bestimmen die Auswahleingänge ",
              " to the output Q (and inverted to /Q). The select inputs ",
              " vers la sortie Q (et inversée vers /Q). Les entrées de sélection ") +
         ss + Pick(l, ".", " decide which.", " décident laquelle.");
}

// Here n is used twice, for the decoder type and for the output count: n = 8 and l = 1 give "A
// demultiplexer (1-of-8 decoder with enable) with 8 outputs".
std::string DemuxIntro(int n, int selects, int l) {
  const std::string ns = std::to_string(n), ss = SelectPins(selects);
  return Pick(l, "Ein Demultiplexer (1-aus-", "A demultiplexer (1-of-", "Un démultiplexeur (1 parmi ") + ns +
         Pick(l, "-Dekoder mit Freigabe) mit ", " decoder with enable) with ", ", décodeur avec validation) à ") +
         ns +
         Pick(l, " Ausgängen: solange EN High ist, ist genau der Ausgang High, dessen Nummer an ",
              " outputs: while EN is high, exactly the output whose number is given on ",
              " sorties : tant que EN est haute, seule la sortie dont le numéro est donné sur ") +
         ss + Pick(l, " anliegt; alle anderen sind Low.", " is high; all others are low.", " est haute ; toutes les autres sont basses.");
}

Doc MuxDoc(int n, int selects, const char* example) {
  Doc d;
  // Listed in the order of the component's pins, inputs first and /Q before Q, as MuxNamePins
  // names them. The intro stays unset here; TMuxPage fills it in.
  d.pins = {Enable(true), Selects(selects),
            {Range("D", 0, n - 1), true,
             {"die Dateneingänge; der gewählte wird gelesen.", "the data inputs; the selected one is read.",
              "les entrées de données ; celle choisie est lue."}},
            {"/Q", false, {"der gewählte Eingang, umgekehrt.", "the selected input, inverted.", "l'entrée choisie, inversée."}},
            {"Q", false, {"der gewählte Eingang.", "the selected input.", "l'entrée choisie."}}};
  // The start levels named in this text are those MuxSimStart sets, so the two must change
  // together.
  d.howto = {"Die Auswahleingänge z. B. von einem Zähler treiben, um die Dateneingänge der Reihe nach abzufragen. Zu "
             "Beginn eines Laufs ist Q Low und /Q High.",
             "Drive the select inputs from a counter, for example, to scan the data inputs one after the other. At the "
             "start of a run Q is low and /Q high.",
             "Piloter les entrées de sélection par un compteur, par exemple, pour lire les entrées de données l'une "
             "après l'autre. Au début d'une exécution, Q est basse et /Q haute."};
  d.example = example;
  return d;
}

Doc DemuxDoc(int n, int selects) {
  Doc d;
  d.pins = {Enable(false), Selects(selects),
            {Range("Q", 0, n - 1), false,
             {"die Ausgänge; nur der gewählte ist High.", "the outputs; only the selected one is high.",
              "les sorties ; seule celle choisie est haute."}}};
  // With two outputs both names are listed instead of a range. This relies on the outputs being
  // the last entry of pins.
  if (n == 2) d.pins.back().name = "Q0, Q1";
  // Both statements about the outputs rest on code: DemuxCalculate returns early on an unchanged
  // selection, and DemuxSimStart sets every output low.
  d.howto = {"Zum Ansteuern eines von mehreren Verbrauchern, etwa einer LED-Reihe als Lauflicht an einem Zähler. Die "
             "Ausgänge werden nur bei einer Änderung der Auswahl geschrieben; zu Beginn eines Laufs sind alle Low.",
             "To drive one of several loads, such as a row of LEDs as a running light on a counter. The outputs are "
             "written only when the selection changes; at the start of a run all are low.",
             "Pour commander une charge parmi plusieurs, par exemple une rangée de LED en chenillard sur un compteur. "
             "Les sorties ne sont écrites que lorsque la sélection change ; au début d'une exécution, toutes sont "
             "basses."};
  return d;
}

// Has no data of its own; constructing one builds the help page for a class, so the constants
// below do their work during static initialisation.
struct TMuxPage {
  TMuxPage(const char* cls, bool mux, int n, int selects, const char* example = nullptr) {
    Doc d = mux ? MuxDoc(n, selects, example) : DemuxDoc(n, selects);
    // The index order de, en, fr must agree with the argument order of Pick in the intro
    // functions.
    for (int l = 0; l < 3; ++l) {
      std::string intro = mux ? MuxIntro(n, selects, l) : DemuxIntro(n, selects, l);
      (l == 0 ? d.intro.de : l == 1 ? d.intro.en : d.intro.fr) = intro;
    }
    // The temporary lives only for this statement, so all three intros must be filled in before
    // it.
    TDocPage(cls, d);
  }
};

// After the class name come the kind, the channel count and the number of selects. The count must
// be 2 to the power of selects, as in 16 and 4, or the texts would name channels the selects
// cannot reach. Only this page passes an example project.
const TMuxPage kMux2("TBTMUX2", true, 2, 1, "13_Multiplexer.prj");
const TMuxPage kMux4("TBTMUX4", true, 4, 2);
const TMuxPage kMux8("TBTMUX8", true, 8, 3);
const TMuxPage kMux16("TBTMUX16", true, 16, 4);
const TMuxPage kDmux2("TBTDMUX2", false, 2, 1);
const TMuxPage kDmux4("TBTDMUX4", false, 4, 2);
const TMuxPage kDmux8("TBTDMUX8", false, 8, 3);
const TMuxPage kDmux16("TBTDMUX16", false, 16, 4);

}  // namespace
