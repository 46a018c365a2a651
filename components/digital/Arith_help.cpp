// Help texts of the comparators and the full adders.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// Fills one help page for a magnitude comparator of n bits in its constructor and passes it to
// TDocPage. The object has no fields: it exists for the effect of its construction, so a constant
// of this type stands for a page and is not read again. One constructor serves both widths, with
// the numbers worked into the sentences.
struct TComparatorPage {
  TComparatorPage(const char* cls, int n) {
    // The highest bit index and the largest unsigned value of n bits, as text: "3" and "15" for n
    // = 4, "7" and "255" for n = 8. The shift is done in int, so n must stay below 31.
    const std::string top = std::to_string(n - 1), max = std::to_string((1 << n) - 1);
    {
      Doc d;
      // An entry holds the label, true for an input or false for an output, and the text in
      // German, English and French in that order. Less-than and greater-than signs are written as
      // HTML entities in labels and texts alike, so new wording has to keep that form. The
      // priority of the cascade inputs is stated here as prose: a change to the comparator's
      // calculation has to be repeated in all three languages.
      d.pins = {{Range("A", 0, n - 1), true,
                 {"die Zahl A, Bit für Bit (A0 ist das niedrigste Bit).", "the number A, bit by bit (A0 is the lowest bit).",
                  "le nombre A, bit par bit (A0 est le bit de poids faible)."}},
                {Range("B", 0, n - 1), true, {"die Zahl B.", "the number B.", "le nombre B."}},
                {"A&lt;B, A&gt;B, A=B", true,
                 {"Kaskadeneingänge: sie entscheiden nur, wenn A und B gleich sind. Ist der Kaskadeneingang A=B High "
                  "(auch offen), meldet der Baustein Gleichheit; sonst gewinnt A&gt;B vor A&lt;B; sind alle drei Low, "
                  "gilt ebenfalls Gleichheit.",
                  "cascade inputs: they decide only when A and B are equal. With the cascade input A=B high (also "
                  "when open) the comparator reports equality; otherwise A&gt;B wins over A&lt;B; with all three low "
                  "it reports equality as well.",
                  "entrées de cascade : elles ne décident que si A et B sont égaux. Si l'entrée de cascade A=B est "
                  "haute (ouverte aussi), le comparateur signale l'égalité ; sinon A&gt;B l'emporte sur A&lt;B ; si "
                  "les trois sont basses, il signale aussi l'égalité."}},
                {"A=B, A&gt;B, A&lt;B", false,
                 {"genau einer dieser Ausgänge ist High.", "exactly one of these outputs is high.",
                  "exactement une de ces sorties est haute."}}};
      d.howto = {"Zahlen von Zählern oder Schaltern vergleichen. Für breitere Zahlen mehrere Vergleicher hintereinander "
                 "schalten: die Ausgänge der niederwertigen Stufe an die Kaskadeneingänge der höherwertigen.",
                 "Compare numbers from counters or switches. For wider numbers chain several comparators: the outputs of "
                 "the less significant stage to the cascade inputs of the more significant one.",
                 "Comparer des nombres venant de compteurs ou d'interrupteurs. Pour des nombres plus larges, chaîner "
                 "plusieurs comparateurs : les sorties de l'étage de poids faible sur les entrées de cascade de l'étage "
                 "de poids fort."};
      // The 8-bit page sets no example and leaves the field as Doc creates it.
      if (n == 4) d.example = "15_Vergleicher.prj";
      // For n = 4 this yields "4-bit numbers A and B (0 … 15)" and names A3 and B3 as the most
      // significant bits.
      d.intro = {"Ein Größenvergleicher für zwei vorzeichenlose " + std::to_string(n) + "-Bit-Zahlen A und B (0 … " + max +
                 "). Er zeigt an, ob A kleiner, gleich oder größer als B ist; A" + top + " und B" + top +
                 " sind die höchstwertigen Bits.",
                 "A magnitude comparator for two unsigned " + std::to_string(n) + "-bit numbers A and B (0 … " + max +
                 "). It shows whether A is less than, equal to or greater than B; A" + top + " and B" + top +
                 " are the most significant bits.",
                 "Un comparateur de grandeur pour deux nombres non signés de " + std::to_string(n) + " bits A et B (0 … " +
                 max + "). Il indique si A est inférieur, égal ou supérieur à B ; A" + top + " et B" + top +
                 " sont les bits de poids fort."};
      // Comes last because d has to be complete when it is passed. The class is given as plain
      // text that nothing in this constructor checks, so renaming a class means changing the
      // string as well.
      TDocPage(cls, d);
    }
  }
};

// The counterpart for full adders of n bits, again a type whose construction is its whole purpose.
// The intro, the pin list and the wiring advice draw on the same three computed strings, which
// keeps the figures in the three languages alike.
struct TAdderPage {
  TAdderPage(const char* cls, int n) {
    // ns is the width and also the number of the carry output. sum is the largest total, both
    // addends at their maximum plus the carry in: 3 + 3 + 1 = 7 for n = 2, 15 + 15 + 1 = 31 for n
    // = 4 and 255 + 255 + 1 = 511 for n = 8. That always fits in n + 1 bits, so a single carry
    // output is enough.
    const std::string ns = std::to_string(n), max = std::to_string((1 << n) - 1),
                      sum = std::to_string(2 * ((1 << n) - 1) + 1);
    Doc d;
    d.intro = {"Ein Volladdierer für zwei vorzeichenlose " + ns +
                   "-Bit-Zahlen: S = A + B + C0, in jedem Schritt neu berechnet. Die Summe reicht bis " + sum +
                   "; was über " + max + " hinausgeht, zeigt der Übertrag-Ausgang C" + ns + ".",
               "A full adder for two unsigned " + ns +
                   "-bit numbers: S = A + B + C0, computed anew in every step. The sum reaches up to " + sum +
                   "; what goes beyond " + max + " shows on the carry output C" + ns + ".",
               "Un additionneur complet pour deux nombres non signés de " + ns +
                   " bits : S = A + B + C0, recalculée à chaque pas. La somme va jusqu'à " + sum + " ; ce qui dépasse " +
                   max + " apparaît sur la sortie de retenue C" + ns + "."};
    // C0 is the carry in, while C followed by the width is the carry out, for example C4 at n = 4.
    // There 9 + 8 + 0 = 17 leaves 1 on S0 to S3 and sets C4, which stands for 16.
    d.pins = {{Range("A", 0, n - 1), true,
               {"der erste Summand, A0 ist das niedrigste Bit.", "the first addend, A0 is the lowest bit.",
                "le premier terme, A0 est le bit de poids faible."}},
              {Range("B", 0, n - 1), true, {"der zweite Summand.", "the second addend.", "le second terme."}},
              {"C0", true,
               {"Übertrag-Eingang: High addiert 1 (von einer vorgeschalteten Stufe).",
                "carry in: high adds 1 (from a preceding stage).",
                "retenue d'entrée : l'état haut ajoute 1 (d'un étage précédent)."}},
              {Range("S", 0, n - 1), false,
               {"die Summe ohne Übertrag.", "the sum without the carry.", "la somme sans la retenue."}},
              {"C" + ns, false,
               {"Übertrag-Ausgang: High, wenn die Summe größer als " + max + " ist (Bit " + ns + " der Summe).",
                "carry out: high when the sum exceeds " + max + " (bit " + ns + " of the sum).",
                "retenue de sortie : haute quand la somme dépasse " + max + " (bit " + ns + " de la somme)."}}};
    // Following this text, an unwired 2-bit adder works out 3 + 3 + 1 = 7, so both sum bits and C2
    // are high.
    d.howto = {"Offene Eingänge lesen High: ein unverdrahteter Addierer rechnet also mit lauter Einsen. Für breitere "
               "Zahlen den Übertrag-Ausgang an C0 der nächsten Stufe legen.",
               "Open inputs read high: an unwired adder therefore adds all ones. For wider numbers connect the carry "
               "out to C0 of the next stage.",
               "Les entrées ouvertes sont lues hautes : un additionneur non câblé additionne donc des uns partout. "
               "Pour des nombres plus larges, relier la retenue de sortie à C0 de l'étage suivant."};
    if (n == 2) d.example = "14_Addierer.prj";
    TDocPage(cls, d);
  }
};

// Within this file the constants are initialised from top to bottom, so the pages are handed over
// in this order.
const TComparatorPage kVgl4("TBTVGL4", 4);
const TComparatorPage kVgl8("TBTVGL8", 8);
// The width has to agree with the class named beside it: TBTADD2 calculates with 2 and TBTADD8
// with 8. A wrong number here would still compile and merely describe pins that the component
// lacks.
const TAdderPage kAdd2("TBTADD2", 2);
const TAdderPage kAdd4("TBTADD4", 4);
const TAdderPage kAdd8("TBTADD8", 8);

}  // namespace
