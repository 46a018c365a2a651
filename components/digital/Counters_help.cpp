// Help texts of the counters.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// Assembles the help page of one counter from a few flags, so that all the counters share their
// wording. The type has no data of its own; its objects below exist for what the constructor does
// while the globals are initialised.
struct TCounterPage {
  // n is the number of Q outputs, and of D inputs where load is set. decade, load and kept are
  // entered by hand and have to agree with the top value, loadable and retained settings of the
  // counter class, or the page describes a different behaviour.
  TCounterPage(const char* cls, int n, bool decade, bool load, bool kept, const char* example = nullptr) {
    // The highest count as text: n = 4 gives 15, 8 gives 255 and 16 gives 65535. A decade counter
    // uses 9 whatever n is, but n still sets the pin ranges, so it has to be 4 to match the 4
    // outputs named in the text.
    const std::string ns = std::to_string(n), top = decade ? "9" : std::to_string((1 << n) - 1);
    Doc d;
    // The three kind texts are sentence openings without a full stop. The intro adds the
    // direction, the load clause where it applies, and the end of the sentence.
    const std::string kindDe = decade ? "Ein Dezimalzähler (0 … 9) mit 4 Ausgängen" : "Ein " + ns + "-Bit-Binärzähler (0 … " + top + ")";
    const std::string kindEn = decade ? "A decade counter (0 … 9) with 4 outputs" : "A " + ns + "-bit binary counter (0 … " + top + ")";
    const std::string kindFr = decade ? "Un compteur décimal (0 … 9) à 4 sorties" : "Un compteur binaire de " + ns + " bits (0 … " + top + ")";
    d.intro = {kindDe + ", der vorwärts oder rückwärts zählt" +
                   (load ? std::string(" und sich parallel laden lässt") : std::string()) +
                   ". Er zählt bei der fallenden Flanke (High nach Low) an |CK um eins weiter; nach " + top +
                   " folgt 0, rückwärts nach 0 folgt " + top + ".",
               kindEn + " that counts up or down" + (load ? std::string(" and can be loaded in parallel") : std::string()) +
                   ". It counts one on the falling edge (high to low) of |CK; after " + top + " comes 0, and counting "
                   "down, after 0 comes " + top + ".",
               kindFr + " qui compte ou décompte" + (load ? std::string(" et se charge en parallèle") : std::string()) +
                   ". Il avance d'un pas au front descendant (haut vers bas) de |CK ; après " + top +
                   " vient 0, et en décomptant, après 0 vient " + top + "."};
    // The entries follow the input order of the counter, with /ENT and /ENP sharing one. The
    // remark on an open |CK rests on open inputs reading high: without a change to low there is no
    // edge. The same reading leaves both enables on when they are not wired.
    d.pins = {{"|CK", true,
               {"Takt: gezählt wird bei High nach Low. Offen liest er dauernd High, der Zähler zählt dann nie.",
                "clock: counts on high to low. Open, it reads high for ever and the counter never counts.",
                "horloge : compte au passage haut vers bas. Ouverte, elle reste haute et le compteur ne compte "
                "jamais."}},
              {"/RST", true,
               {"Rücksetzen, wirkt solange Low, ohne Takt: der Zähler steht auf 0. Gewinnt vor Laden und Zählen.",
                "reset, acts while low, without a clock: the counter stands at 0. Wins over load and count.",
                "remise à 0, agit tant qu'elle est basse, sans horloge : le compteur reste à 0. L'emporte sur le "
                "chargement et le comptage."}},
              {"U/D", true, {"Richtung: High vorwärts, Low rückwärts.", "direction: high up, low down.",
                             "sens : haut pour compter, bas pour décompter."}},
              {"/ENT, /ENP", true,
               {"Zählfreigaben: gezählt wird nur, wenn beide High sind (trotz des Strichs im Namen); offen sind sie "
                "High. /ENT gibt außerdem /RCO frei.",
                "count enables: the counter counts only while both are high (despite the bar in the name); open, they "
                "are high. /ENT also enables /RCO.",
                "validations du comptage : il ne compte que si les deux sont hautes (malgré la barre dans le nom) ; "
                "ouvertes, elles sont hautes. /ENT valide en outre /RCO."}}};
    // Added at this point, between the enables and the outputs, so that /LD and the D inputs keep
    // their place in the counter's pin order.
    if (load) {
      // The std::string around each conditional part is needed because two plain character
      // literals cannot be joined with +. For a binary counter that part adds nothing.
      d.pins.push_back({"/LD", true,
                        {"Laden, wirkt solange Low, ohne Takt: der Zähler übernimmt die Dateneingänge. Gewinnt vor dem "
                         "Zählen." +
                             std::string(decade ? " Auch 10 … 15 werden geladen; der nächste Zählschritt ergibt dann 0." : ""),
                         "load, acts while low, without a clock: the counter takes the data inputs. Wins over "
                         "counting." +
                             std::string(decade ? " 10 … 15 are loaded too; the next count then gives 0." : ""),
                         "chargement, agit tant qu'elle est basse, sans horloge : le compteur prend les entrées de "
                         "données. L'emporte sur le comptage." +
                             std::string(decade ? " 10 … 15 sont aussi chargés ; le pas suivant donne alors 0." : "")}});
      d.pins.push_back({Range("D", 0, n - 1), true,
                        {"der Ladewert, D0 ist das niedrigste Bit.", "the value to load, D0 is the lowest bit.",
                         "la valeur à charger, D0 est le bit de poids faible."}});
    }
    // The text names /ENT alone, as the counter tests it: a low /ENP stops the count but does not
    // hold back the carry. For TBTCNT8 the value named is 255 counting up.
    d.pins.push_back({"/RCO", false,
                      {"Übertrag: High (nicht Low), wenn der Zähler vorwärts " + top +
                           " oder rückwärts 0 erreicht hat und /ENT High ist, einen Schritt verzögert. Er treibt die "
                           "Zählfreigabe einer nächsten Stufe.",
                       "ripple carry: high (not low) when the counter has reached " + top +
                           " counting up or 0 counting down and /ENT is high, one step late. It drives the count "
                           "enable of a next stage.",
                       "retenue : haute (et non basse) quand le compteur a atteint " + top +
                           " en comptant ou 0 en décomptant et que /ENT est haute, avec un pas de retard. Elle pilote "
                           "la validation d'un étage suivant."}});
    // Listed upwards from Q0, although the counter creates its Q outputs from the highest bit
    // down. With n = 8 the names run from Q0 to Q7.
    d.pins.push_back({Range("Q", 0, n - 1), false,
                      {"der Zählerstand, Q0 ist das niedrigste Bit (oben am Symbol).",
                       "the count, Q0 is the lowest bit (at the top of the symbol).",
                       "la valeur du compteur, Q0 est le bit de poids faible (en haut du symbole)."}});
    // The key Z is the one TBTCounterBase::SaveDefaultSet writes, so a new key there means a
    // change here. The angle brackets are written as entities because the text is HTML, where the
    // placeholder would otherwise be taken for a tag.
    if (kept)
      d.values = {"Der Zählerstand wird beim Stoppen gespeichert (Schlüssel „Z“ in &lt;PROJEKT&gt;_Default.set) und "
                  "beim nächsten Start wiederhergestellt; nach dem Stopp zeigt die Platine 0.",
                  "The count is kept when the run stops (key \"Z\" in &lt;PROJECT&gt;_Default.set) and restored at the "
                  "next start; after the stop the board shows 0.",
                  "La valeur est conservée à l'arrêt (clé « Z » dans &lt;PROJET&gt;_Default.set) et restaurée au "
                  "démarrage suivant ; après l'arrêt, le circuit affiche 0."};
    else
      d.values = {"Dieser Zähler beginnt jeden Lauf bei 0; sein Stand wird nicht gespeichert.",
                  "This counter starts every run at 0; its count is not kept.",
                  "Ce compteur commence chaque exécution à 0 ; sa valeur n'est pas conservée."};
    // Feeding both enables matters from the third stage on: /ENT passes the carry along, so with
    // decade counters the second /RCO rises at 99 and not already at 90. Going from 09 to 10, the
    // first stage still holds /RCO high on the shared edge, so it turns to 0 while the second
    // counts to 1.
    d.howto = {"Einen Taktgenerator an |CK legen, die Ausgänge an LEDs oder einen 7-Segment-Dekoder. Für mehr Stellen "
               "/RCO der ersten Stufe an /ENT und /ENP der zweiten legen und beide am selben Takt betreiben.",
               "Connect a pulse generator to |CK and the outputs to LEDs or a 7-segment decoder. For more digits "
               "connect /RCO of the first stage to /ENT and /ENP of the second and run both on the same clock.",
               "Relier un générateur d'impulsions à |CK et les sorties à des LED ou à un décodeur 7 segments. Pour plus "
               "de chiffres, relier /RCO du premier étage à /ENT et /ENP du second et les cadencer par la même "
               "horloge."};
    d.example = example;
    // The page object is a temporary that ends with this statement, and d ends with the
    // constructor, so TDocPage has to take over what it needs while it is being constructed.
    TDocPage(cls, d);
  }
};

const TCounterPage kCnt4("TBTCNT4", 4, false, false, true, "18_Zaehler.prj");
const TCounterPage kCnt8("TBTCNT8", 8, false, false, true, "Speicher_Lauflicht.prj");
const TCounterPage kCnt16("TBTCNT16", 16, false, false, true);
const TCounterPage kCnt4D("TBTCNT4D", 4, true, false, true);
// The one counter here whose count is not kept, so its page gets the text about starting each run
// at 0.
const TCounterPage kCntL("TBTCNTL", 4, false, true, false);
// Decade and load together, which makes this the one page with the added sentence in the /LD
// entry.
const TCounterPage kCntLD("TBTCNTLD", 4, true, true, true);
const TCounterPage kCntL8("TBTCNTL8", 8, false, true, true);
const TCounterPage kCntL16("TBTCNTL16", 16, false, true, true);

}  // namespace
