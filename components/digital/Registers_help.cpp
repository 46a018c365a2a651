// Help texts of the registers, latches and shift registers.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// Builds one entry for the whole group of outputs, not one per pin. Two outputs are spelled out as
// "Q0, Q1"; any other width is written as a range, so n = 8 covers Q0 to Q7. The false marks an
// output, where DataIn passes true.
PinDoc DataOut(int n) {
  return {n == 2 ? std::string("Q0, Q1") : Range("Q", 0, n - 1), false,
          {"der gespeicherte Wert, Q0 ist das niedrigste Bit (oben am Symbol).",
           "the stored value, Q0 is the lowest bit (at the top of the symbol).",
           "la valeur mémorisée, Q0 est le bit de poids faible (en haut du symbole)."}};
}

// Used for latches, clocked registers and loadable shift registers, which take their data at
// different moments. The text must therefore not say when the data are taken; that belongs in the
// clock or load entry of each page.
PinDoc DataIn(int n) {
  return {n == 2 ? std::string("D0, D1") : Range("D", 0, n - 1), true,
          {"die Daten, D0 ist das niedrigste Bit.", "the data, D0 is the lowest bit.",
           "les données, D0 est le bit de poids faible."}};
}

// Makes the help page of one latch or register. It has no fields: the constructor fills a Doc and
// hands it to TDocPage, so creating an object is all there is to using it.
struct TRegisterPage {
  // n serves only to build texts and pin names. Nothing ties it to the width the component is
  // constructed with, so the two must be kept equal by hand. cls is a plain string too, and the
  // compiler does not notice when the class is renamed.
  TRegisterPage(const char* cls, int n, bool latch, const char* example = nullptr) {
    // As a std::string the width can be joined with + to the literals around it; n = 4 gives
    // "4-Bit-Latch" in the German text. Every group of three texts is in the order German,
    // English, French.
    const std::string ns = std::to_string(n);
    Doc d;
    if (latch) {
      d.intro = {"Ein transparentes " + ns + "-Bit-Latch: solange CK High ist, folgen die Ausgänge Q den Dateneingängen "
                 "D; wird CK Low, halten sie den letzten Wert.",
                 "A transparent " + ns + "-bit latch: while CK is high the outputs Q follow the data inputs D; when CK "
                 "goes low they hold the last value.",
                 "Un verrou transparent de " + ns + " bits : tant que CK est haute, les sorties Q suivent les entrées "
                 "de données D ; quand CK passe à l'état bas, elles gardent la dernière valeur."};
      // The rows follow the order of the inputs on the component: /RST, then the clock, then the
      // data. The shift registers have the clock first, so rows cannot be copied between the two
      // page types unchanged.
      d.pins = {{"/RST", true,
                 {"Rücksetzen, wirkt solange Low: alle Ausgänge Low; gewinnt vor CK.",
                  "reset, acts while low: all outputs low; wins over CK.",
                  "remise à 0, agit tant qu'elle est basse : toutes les sorties basses ; l'emporte sur CK."}},
                {"CK", true,
                 {"Freigabe: High lässt durch, Low hält. Offen liest er High: das Latch ist dann immer durchlässig.",
                  "enable: high lets through, low holds. Open, it reads high: the latch is then always transparent.",
                  "validation : haute, laisse passer ; basse, garde. Ouverte, elle est lue haute : le verrou est alors "
                  "toujours transparent."}},
                DataIn(n), DataOut(n)};
      d.values = {"Der Wert wird gespeichert (Schlüssel „State“) und beim nächsten Start wieder ausgegeben.",
                  "The value is kept (key \"State\") and put out again at the next start.",
                  "La valeur est conservée (clé « State ») et restituée au démarrage suivant."};
    } else {
      // Example of the behaviour described: with D = 5 at the rising edge and D = 9 while the
      // clock is still high, the falling edge puts out 5. This is the difference from the latch,
      // which would have followed to 9.
      d.intro = {"Ein " + ns + "-Bit-Register (Master-Slave): bei der steigenden Flanke an |CK übernimmt es die "
                 "Dateneingänge, bei der folgenden fallenden Flanke zeigt es sie an Q. Änderungen der Daten, während "
                 "der Takt High ist, werden nicht übernommen.",
                 "A " + ns + "-bit register (master-slave): it takes the data inputs at the rising edge of |CK and shows "
                 "them on Q at the following falling edge. Data changes while the clock is high are not taken.",
                 "Un registre de " + ns + " bits (maître-esclave) : il prend les entrées de données au front montant "
                 "de |CK et les présente sur Q au front descendant suivant. Les changements de données pendant que "
                 "l'horloge est haute ne sont pas pris."};
      // The reset entry needs a second sentence that the latch does not have, because a register
      // holds two words, State and Internal. In the case it describes, 5 is taken, /RST goes low
      // and high again, and the next falling edge still shows the 5.
      d.pins = {{"/RST", true,
                 {"Rücksetzen, wirkt solange Low: alle Ausgänge Low. Ein vorher übernommener Wert erscheint nach dem "
                  "Reset bei der nächsten fallenden Flanke.",
                  "reset, acts while low: all outputs low. A value taken before appears after the reset at the next "
                  "falling edge.",
                  "remise à 0, agit tant qu'elle est basse : toutes les sorties basses. Une valeur prise avant "
                  "réapparaît après le reset au front descendant suivant."}},
                {"|CK", true,
                 {"Takt: steigende Flanke übernimmt, fallende Flanke zeigt.", "clock: the rising edge takes, the "
                                                                             "falling edge shows.",
                  "horloge : le front montant prend, le front descendant présente."}},
                DataIn(n), DataOut(n)};
      // Two keys, one for the shown word and one for the word taken but perhaps not yet shown; the
      // latch page names one key, as a latch has a single stored word.
      d.values = {"Ausgabewert und übernommener Wert werden gespeichert (Schlüssel „State“, „StateInternal“) und beim "
                  "nächsten Start wiederhergestellt.",
                  "The output value and the value taken are kept (keys \"State\", \"StateInternal\") and restored at "
                  "the next start.",
                  "La valeur de sortie et la valeur prise sont conservées (clés « State », « StateInternal ») et "
                  "restaurées au démarrage suivant."};
    }
    // Common to both kinds, so it says "clock input" and names neither CK nor |CK, each of which
    // would be wrong on half of the pages.
    d.howto = {"Zum Zwischenspeichern eines Datenworts, z. B. eines Zählerstands: Daten an D, den Übernahmetakt an den "
               "Takteingang. Zu Beginn eines Laufs (ohne gespeicherten Wert) sind alle Ausgänge Low.",
               "To hold a data word, e.g. a count: data to D, the capture clock to the clock input. At the start of a "
               "run (without a kept value) all outputs are low.",
               "Pour mémoriser un mot, p. ex. la valeur d'un compteur : données sur D, horloge de prise sur l'entrée "
               "d'horloge. Au début d'une exécution (sans valeur conservée), toutes les sorties sont basses."};
    // Null for the pages created without a sample project.
    d.example = example;
    // The TDocPage is a temporary that is gone at the end of this statement, so d must be complete
    // before this point.
    TDocPage(cls, d);
  }
};

// The same scheme as TRegisterPage for the shift registers. load adds the pins /LD and D and the
// matching phrases; everything else is common to both variants.
struct TShiftPage {
  TShiftPage(const char* cls, int n, bool load, const char* example = nullptr) {
    // topBit is the bit that takes DR when shifting right: "Q3" for n = 4, "Q15" for n = 16.
    const std::string ns = std::to_string(n), topBit = "Q" + std::to_string(n - 1);
    Doc d;
    // Without load the inserted phrase is empty. The full stop therefore stands at the start of
    // the literal after it, so that the sentence ends correctly in both variants.
    d.intro = {"Ein " + ns + "-Bit-Schieberegister, das nach links oder rechts schiebt" +
                   (load ? std::string(" und sich parallel laden lässt") : std::string()) +
                   ". Bei jeder fallenden Flanke (High nach Low) an |CK rücken alle Bits um eine Stelle weiter; das "
                   "freie Bit wird aus DL bzw. DR gefüllt.",
               "A " + ns + "-bit shift register that shifts left or right" +
                   (load ? std::string(" and can be loaded in parallel") : std::string()) +
                   ". At every falling edge (high to low) of |CK all bits move one place; the free bit is filled from "
                   "DL or DR.",
               "Un registre à décalage de " + ns + " bits qui décale à gauche ou à droite" +
                   (load ? std::string(" et se charge en parallèle") : std::string()) +
                   ". À chaque front descendant (haut vers bas) de |CK, tous les bits avancent d'une place ; le bit "
                   "libre est rempli depuis DL ou DR."};
    // Same order as in TBTShiftBase::NameInputs. The five inputs here exist on every shift
    // register; /LD and the data follow only on the loadable ones.
    d.pins = {{"|CK", true, {"Takt: geschoben wird bei High nach Low.", "clock: shifts on high to low.",
                             "horloge : décale au passage haut vers bas."}},
              {"/RST", true, {"Rücksetzen, wirkt solange Low: alle Bits 0.", "reset, acts while low: all bits 0.",
                              "remise à 0, agit tant qu'elle est basse : tous les bits à 0."}},
              {"L/R", true,
               {"Richtung: High schiebt nach links (Q0 → Q1 …, Q0 übernimmt DL), Low nach rechts (… Q1 → Q0, " + topBit +
                    " übernimmt DR).",
                "direction: high shifts left (Q0 → Q1 …, Q0 takes DL), low shifts right (… Q1 → Q0, " + topBit +
                    " takes DR).",
                "sens : haut décale à gauche (Q0 → Q1 …, Q0 prend DL), bas décale à droite (… Q1 → Q0, " + topBit +
                    " prend DR)."}},
              {"DL", true, {"serielles Bit beim Linksschieben.", "serial bit when shifting left.",
                            "bit série pour le décalage à gauche."}},
              {"DR", true, {"serielles Bit beim Rechtsschieben.", "serial bit when shifting right.",
                            "bit série pour le décalage à droite."}}};
    if (load) {
      // "Wins even over /RST" rests on TBTShiftBase::Eval testing /LD after the reset. If that
      // order changes, this text has to change in all three languages.
      d.pins.push_back({"/LD", true,
                        {"Laden, wirkt solange Low, ohne Takt: das Register übernimmt D0 … D" + std::to_string(n - 1) +
                             ". Es gewinnt sogar vor /RST.",
                         "load, acts while low, without a clock: the register takes D0 … D" + std::to_string(n - 1) +
                             ". It wins even over /RST.",
                         "chargement, agit tant qu'elle est basse, sans horloge : le registre prend D0 … D" +
                             std::to_string(n - 1) + ". Il l'emporte même sur /RST."}});
      d.pins.push_back(DataIn(n));
    }
    // Added after the optional inputs, so the outputs close the list with and without load.
    d.pins.push_back(DataOut(n));
    // The std::string around the choice is required: two character pointers cannot be joined with
    // +. The case of open inputs follows from Eval: L/R high shifts left and DL high puts in a 1,
    // so 4 bits go 0000, 0001, 0011, 0111, 1111.
    d.pinsNote = {"Die Daten an DL, DR" + std::string(load ? " und D" : "") +
                      " werden in den Schritten vor der Taktflanke gelesen; eine Änderung genau im Schritt der fallenden "
                      "Flanke wird nicht mehr gesehen. Offene Eingänge DL, DR und L/R lesen High: dann wird bei jedem "
                      "Takt nach links geschoben und mit 1 gefüllt.",
                  "The data on DL, DR" + std::string(load ? " and D" : "") +
                      " are read in the steps before the clock edge; a change in the very step of the falling edge is "
                      "not seen. Open inputs DL, DR and L/R read high: every clock then shifts left and fills with 1.",
                  "Les données sur DL, DR" + std::string(load ? " et D" : "") +
                      " sont lues pendant les pas qui précèdent le front ; un changement au pas même du front "
                      "descendant n'est pas vu. Les entrées ouvertes DL, DR et L/R sont lues hautes : chaque top "
                      "décale alors à gauche en remplissant de 1."};
    d.values = {"Der Inhalt wird gespeichert (Schlüssel „State“) und beim nächsten Start wiederhergestellt.",
                "The contents are kept (key \"State\") and restored at the next start.",
                "Le contenu est conservé (clé « State ») et restauré au démarrage suivant."};
    // With L/R low the bits move towards Q0, and Q0 comes back through DR into the top bit: 1000,
    // 0100, 0010, 0001, 1000. One single 1 has to be put in first, since a register full of zeros
    // only passes zeros round.
    d.howto = {"Für ein Lauflicht: L/R auf Low, Q0 auf DR zurückführen, einmal eine 1 " +
                   std::string(load ? "laden" : "über DR einschieben") + " und die Ausgänge an LEDs legen.",
               "For a running light: L/R low, feed Q0 back to DR, put a 1 in once (" +
                   std::string(load ? "load it" : "shift it in through DR") + ") and connect the outputs to LEDs.",
               "Pour un chenillard : L/R à l'état bas, ramener Q0 sur DR, introduire une fois un 1 (" +
                   std::string(load ? "par chargement" : "par DR") + ") et relier les sorties à des LED."};
    d.example = example;
    TDocPage(cls, d);
  }
};

// These objects exist for the effect of their constructors, which run during static initialisation
// before the pages are needed; their names are not used again. Nothing in this namespace is
// visible to the linker, so the object file has to be linked in directly: out of a static library
// it could be dropped without a message.
const TRegisterPage kReg2("TBTREG2", 2, false);
const TRegisterPage kReg4("TBTREG4", 4, false, "19_Register.prj");
const TRegisterPage kReg8("TBTREG8", 8, false);
const TRegisterPage kReg16("TBTREG16", 16, false);
// The latches: the class names end in _T, and the third argument must be true to match. With false
// the page would describe a register that takes its data on an edge.
const TRegisterPage kLat2("TBTREG2_T", 2, true);
const TRegisterPage kLat4("TBTREG4_T", 4, true);
const TRegisterPage kLat8("TBTREG8_T", 8, true);
const TRegisterPage kLat16("TBTREG16_T", 16, true);

// TBTSREG and TBTSREGL carry no number in their names and are the 4-bit members. The L before the
// width goes with load = true.
const TShiftPage kSr4("TBTSREG", 4, false, "20_Schieberegister.prj");
const TShiftPage kSr8("TBTSREG8", 8, false);
const TShiftPage kSr16("TBTSREG16", 16, false);
const TShiftPage kSrl4("TBTSREGL", 4, true);
const TShiftPage kSrl8("TBTSREGL8", 8, true);
const TShiftPage kSrl16("TBTSREGL16", 16, true);

}  // namespace
