// Help texts of the logic gates and the inverter.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// What the gate's output does, in the three languages.
struct Gate {
  // The name of the gate's class, spelled as in its declaration. It goes to the TPage constructor,
  // so a renamed class needs the same change here.
  const char* cls;
  // Indexed by the language number l: 0 German, 1 English, 2 French, the order in which Pick and P
  // take their texts. All three must be filled, because GatePage reads rule[l] without a check.
  const char* rule[3];
  // One more sentence on the symbol or on open inputs, in the same language order. GatePage sets
  // it directly after the rule with a space between, so it needs none of its own.
  const char* use[3];
  // File name of a sample project that shows the gate, or nullptr when there is none; the page
  // then ends without an example.
  const char* example;
};

// Builds the whole page of one gate in language l (0 to 2) by appending HTML pieces in reading
// order: description, pins, inversion circles, settings, values, how-to, example. Only the rule,
// the use and the example come from g. Everything else is the same for the five gates, so a
// sentence added here must hold for each of them.
std::string GatePage(const Gate& g, int l) {
  std::string s;
  // The paragraph is put together by hand instead of with P, since it joins a sentence common to
  // the gates with two from the table, which are already chosen by l. These go into the markup as
  // they stand, so a literal ampersand in the table has to be written as an entity.
  s += "<p>" +
       Pick(l, "Ein Logikgatter mit 2 bis 16 Eingängen und einem Ausgang. ",
            "A logic gate with 2 to 16 inputs and one output. ",
            "Une porte logique de 2 à 16 entrées et une sortie. ") +
       g.rule[l] + " " + g.use[l] + "</p>\n";
  // The list opened here is closed only after both Pin calls; an entry added later has to stand
  // between the two.
  s += PinsHeading(l) + "<ul>";
  // The flag after the name is true for an input and false for an output. The name is a
  // description in brackets because TBTGateBase gives its pins empty names, so the user finds no
  // label on the symbol to look for.
  s += Pin(l, Pick(l, "Eingänge (ohne Namen)", "inputs (no names)", "entrées (sans nom)"), true,
           Pick(l, "die Pegel, die verknüpft werden; von oben nach unten gezählt.",
                "the levels to combine, counted from top to bottom.",
                "les niveaux à combiner, comptés de haut en bas."));
  s += Pin(l, Pick(l, "Ausgang (ohne Namen)", "output (no name)", "sortie (sans nom)"), false,
           Pick(l, "das Ergebnis, in jedem Simulationsschritt neu berechnet.",
                "the result, computed anew in every simulation step.",
                "le résultat, recalculé à chaque pas de simulation."));
  // Ends the pin list before the text on logic levels, which would otherwise land inside the list.
  s += "</ul>\n" + LogicLevels(l);
  s += P(l,
         "Ein Linksklick auf die Stelle, an der ein Anschluss den Körper berührt (der Mauszeiger wird dort zum "
         "Pfeil nach oben), setzt oder löscht einen Invertierungskreis; ein invertierter offener Eingang liest Low.",
         "A left click where a pin meets the body (the mouse cursor turns into an up arrow there) sets or clears "
         "an inversion circle; an inverted open input reads low.",
         "Un clic gauche à l'endroit où une broche touche le corps (le curseur devient une flèche vers le haut) "
         "place ou enlève un cercle d'inversion ; une entrée ouverte inversée est lue à l'état bas.");
  // The input count is the single entry, as it is the one row GateEigenschaften puts into the
  // dialog. The range 2 to 16 is written out here and again in that function's loop, so the two
  // have to be changed together.
  s += SettingsHeading(l) + "<ul>";
  s += Pick(l,
            "<li><b>Eingänge</b>: die Zahl der Eingänge, 2 bis 16. Eine geänderte Zahl legt die Eingänge neu an; "
            "ihre Verdrahtung und Invertierungen gehen dabei verloren. Die gleiche Zahl oder Abbrechen lässt alles, "
            "wie es ist.</li>",
            "<li><b>Inputs</b>: the number of inputs, 2 to 16. A changed number creates the inputs anew; their "
            "wires and inversions are lost. The same number or Cancel leaves everything as it is.</li>",
            "<li><b>Entrées</b> : le nombre d'entrées, de 2 à 16. Un nombre modifié recrée les entrées ; leur "
            "câblage et leurs inversions sont perdus. Le même nombre ou Annuler laisse tout en l'état.</li>");
  // Gates compute their output from the inputs of the current step and keep nothing between steps,
  // hence the standard text for a component without values.
  s += "</ul>\n" + ValuesHeading(l) + NoValues(l);
  s += HowToHeading(l);
  s += P(l,
         "Gatter aus der Kategorie Logik auf die Platine ziehen, mit Doppelklick die Zahl der Eingänge wählen und "
         "die Eingänge mit Schaltern oder anderen Ausgängen verdrahten; den Ausgang z. B. an eine LED legen. Zwei "
         "Ausgänge am selben Netz bilden ein verdrahtetes ODER: das Netz ist High, solange einer High treibt.",
         "Drag the gate from the logic category onto the board, choose the number of inputs with a double click "
         "and wire the inputs to switches or other outputs; connect the output to an LED, for example. Two outputs "
         "on one net form a wired OR: the net is high while either drives high.",
         "Glisser la porte depuis la catégorie logique sur le circuit, choisir le nombre d'entrées par un "
         "double-clic et câbler les entrées à des interrupteurs ou à d'autres sorties ; relier la sortie à une LED, "
         "par exemple. Deux sorties sur un même réseau forment un OU câblé : le réseau est haut dès que l'une "
         "d'elles est haute.");
  // Without this test a gate with a null example (NAND, NOR and EXOR) would hand a null pointer to
  // Example.
  if (g.example) s += Example(l, g.example);
  return s;
}

// The order is fixed by the page objects below, which pick their entry by number: 0 AND, 1 NAND, 2
// OR, 3 NOR, 4 EXOR. Add a new gate at the end, or renumber those lines. The rules have to agree
// with Calculate of each class; EXOR, for instance, flips its result once per high input, so three
// high inputs give high and four give low.
const Gate kGates[] = {
    {"TBTAnd",
     {"Der Ausgang ist High, wenn alle Eingänge High sind (UND).",
      "The output is high when every input is high (AND).",
      "La sortie est haute quand toutes les entrées sont hautes (ET)."},
     {"Offene Eingänge lesen High und stören daher nicht.",
      "Open inputs read high and so do no harm.",
      "Les entrées ouvertes sont lues hautes et ne gênent donc pas."},
     "01_Erste_Schritte.prj"},
    {"TBTNand",
     {"Der Ausgang ist Low, wenn alle Eingänge High sind, sonst High (NICHT-UND).",
      "The output is low when every input is high, else high (NOT AND).",
      "La sortie est basse quand toutes les entrées sont hautes, sinon haute (NON-ET)."},
     {"Das Symbol zeigt „&amp;“ mit dem Negationsstrich am Ausgang.",
      "The symbol shows \"&amp;\" with the negation stroke at the output.",
      "Le symbole montre « &amp; » avec le trait de négation à la sortie."},
     nullptr},
    {"TBTOr",
     {"Der Ausgang ist High, wenn mindestens ein Eingang High ist (ODER).",
      "The output is high when at least one input is high (OR).",
      "La sortie est haute dès qu'au moins une entrée est haute (OU)."},
     {"Das Symbol zeigt „≥1“. Vorsicht: ein offener Eingang liest High, der Ausgang ist dann immer High.",
      "The symbol shows \"≥1\". Note: an open input reads high, so the output is then always high.",
      "Le symbole montre « ≥1 ». Attention : une entrée ouverte est lue haute, la sortie est alors toujours "
      "haute."},
     "10_Gatter.prj"},
    {"TBTNor",
     {"Der Ausgang ist High, wenn kein Eingang High ist (NICHT-ODER).",
      "The output is high when no input is high (NOT OR).",
      "La sortie est haute quand aucune entrée n'est haute (NON-OU)."},
     {"Mit offenen Eingängen ist der Ausgang daher Low.",
      "With open inputs the output is therefore low.",
      "Avec des entrées ouvertes, la sortie est donc basse."},
     nullptr},
    {"TBTExor",
     {"Der Ausgang ist High, wenn eine ungerade Zahl von Eingängen High ist (Exklusiv-ODER, Parität): bei drei "
      "High-Eingängen High, bei vier Low.",
      "The output is high when an odd number of inputs is high (exclusive OR, parity): high with three high "
      "inputs, low with four.",
      "La sortie est haute quand un nombre impair d'entrées est haut (OU exclusif, parité) : haute avec trois "
      "entrées hautes, basse avec quatre."},
     {"Das Symbol zeigt „=1“.", "The symbol shows \"=1\".", "Le symbole montre « =1 »."},
     nullptr},
};

// The class name is read at once, the text is built only when the function is called with a
// language. The lambda needs no capture, since kGates lives as long as the program. Both numbers
// on such a line must be equal, or one gate's class would show another gate's text; the compiler
// does not notice that.
const TPage kAnd(kGates[0].cls, [](int l) { return GatePage(kGates[0], l); });
const TPage kNand(kGates[1].cls, [](int l) { return GatePage(kGates[1], l); });
const TPage kOr(kGates[2].cls, [](int l) { return GatePage(kGates[2], l); });
const TPage kNor(kGates[3].cls, [](int l) { return GatePage(kGates[3], l); });
const TPage kExor(kGates[4].cls, [](int l) { return GatePage(kGates[4], l); });

// The inverter does not go through GatePage, because that text promises 2 to 16 inputs and a
// setting for their number. This page repeats the same order of sections with its own words.
const TPage kInverter("TBTInverter", [](int l) {
  std::string s;
  s += P(l,
         "Der Inverter kehrt einen Pegel um: ist der Eingang High, ist der Ausgang Low, und umgekehrt. Er hat "
         "genau einen Eingang und einen Ausgang.",
         "The inverter turns a level round: when the input is high the output is low, and the other way round. It "
         "has exactly one input and one output.",
         "L'inverseur inverse un niveau : quand l'entrée est haute, la sortie est basse, et inversement. Il a "
         "exactement une entrée et une sortie.");
  s += PinsHeading(l) + "<ul>";
  // An open input reads high and Calculate negates it, so an unwired inverter gives low.
  s += Pin(l, Pick(l, "links (ohne Namen)", "left (no name)", "à gauche (sans nom)"), true,
           Pick(l, "der Pegel, der umgekehrt wird; offen liest er High, der Ausgang ist dann Low.",
                "the level to invert; open, it reads high and the output is low.",
                "le niveau à inverser ; ouverte, elle est lue haute et la sortie est basse."));
  s += Pin(l, Pick(l, "rechts (ohne Namen)", "right (no name)", "à droite (sans nom)"), false,
           Pick(l, "der umgekehrte Pegel, 0 V oder 5 V, in jedem Schritt geschrieben.",
                "the inverted level, 0 V or 5 V, written in every step.",
                "le niveau inversé, 0 V ou 5 V, écrit à chaque pas."));
  s += "</ul>\n" + LogicLevels(l);
  // TBTInverter declares no options dialog of its own, unlike the gates, and its input count stays
  // at one.
  s += SettingsHeading(l) + NoSettings(l);
  s += ValuesHeading(l) + NoValues(l);
  s += HowToHeading(l);
  s += P(l,
         "Statt eines Inverters genügt oft ein Invertierungskreis: Linksklick dort, wo ein Anschluss den Körper berührt. "
         "Der Inverter ist nützlich, wo ein Signal an mehreren Stellen umgekehrt gebraucht wird.",
         "An inversion circle often does instead: left-click where a pin meets the body. The inverter is useful where "
         "a signal is needed inverted in several places.",
         "Un cercle d'inversion suffit souvent : clic gauche là où une broche touche le corps. L'inverseur est utile "
         "lorsqu'un signal inversé est nécessaire à plusieurs endroits.");
  // The name is a literal here, so the null test of GatePage is not needed.
  s += Example(l, "11_Inverter.prj");
  return s;
});

}  // namespace
