// Help texts of the jump, the jump target, the test point and the simulation stop.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// Builds four help pages as constants during static initialisation: jump, jump target, test point
// and simulation stop. The jump and its target share the introduction below and most of their
// page, since TargetDoc starts from the result of JumpDoc; the other two pages are written out in
// place. The page objects are not used by name here, so their effect comes from their
// constructors. Objects of one file are constructed from top to bottom, which is why the shared
// text has to stand above the pages that use it.
const T3 kJumpPair{"Sprung und Ziel ersetzen lange Leitungen: ein Signal geht an einer Stelle der Platine in einen Sprung "
                   "mit einem Namen und kommt an jedem Ziel gleichen Namens wieder heraus. Der Wert reist als Text (Zahlen "
                   "mit 8 gültigen Stellen) und wird am Ziel wieder als Zahl gelesen. Nur Sprünge derselben Platine "
                   "zählen; ein Ziel in einem Makro sieht die Sprünge der äußeren Platine nicht.",
                   "A jump and its destination replace long wires: a signal goes into a named jump at one place of the "
                   "board and comes out again at every destination of the same name. The value travels as text "
                   "(numbers with 8 significant digits) and is read back as a number at the destination. Only jumps of "
                   "the same board count; a destination in a macro does not see the jumps of the outer board.",
                   "Le report et sa destination remplacent les longs fils : un signal entre à un endroit du circuit "
                   "dans un report nommé et ressort à chaque destination du même nom. La valeur voyage sous forme de "
                   "texte (nombres à 8 chiffres significatifs) et se relit comme nombre à la destination. Seuls les "
                   "reports du même circuit comptent ; une destination dans une macro ne voit pas les reports du "
                   "circuit extérieur."};

// Fills the page member by member instead of in one initialiser, so that TargetDoc can take the
// finished page and replace parts of it. A change here therefore shows up on the target's page as
// well, except in the pins and the settings.
Doc JumpDoc() {
  Doc d;
  d.intro = kJumpPair;
  // The pin name is empty as in TBTJump::NameInputs; the flag true marks an input.
  d.pins = {{"", true, {"das weiterzugebende Signal (Pegel, Zahl oder Text).", "the signal to pass on (level, number or "
                                                                                "text).",
                        "le signal à transmettre (niveau, nombre ou texte)."}}};
  d.levels = false;
  // The limit of 6 characters is the one that TBTJump::Eigenschaften enforces, both in the edit
  // row and by cutting the label after the dialog. Whoever changes it there has to change the
  // three texts here.
  d.settings = {"<li><b>Name</b>: der Name des Sprungs, bis 6 Zeichen; er steht im pfeilförmigen Symbol. Neu heißt er "
                "wie die Bibliothek („Sprung“).</li>",
                "<li><b>Name</b>: the jump's name, up to 6 characters; it is written in the arrow-shaped symbol. A new "
                "jump is named after the library (\"Jump\").</li>",
                "<li><b>Nom</b> : le nom du report, 6 caractères au plus ; il est écrit dans le symbole en forme de "
                "flèche. Un nouveau report porte le nom de la librairie (« Report »).</li>"};
  // Two statements here rest on TBTJumpTarget::SimStart. The source is looked up only there, so a
  // new name counts from the next start; and the search runs on to the end of the list, so of two
  // jumps named A the later one is used.
  d.howto = {"Sprung setzen und benennen, dann beliebig viele Ziele setzen und im Dialog des Ziels diesen Namen wählen. "
             "Änderungen der Namen gelten ab dem nächsten Start. Gibt es zwei Sprünge gleichen Namens, folgt das Ziel "
             "dem später eingefügten.",
             "Place and name the jump, then place any number of destinations and choose this name in each "
             "destination's dialog. Name changes apply from the next start. With two jumps of the same name the "
             "destination follows the one placed later.",
             "Placer et nommer le report, puis placer autant de destinations que voulu et choisir ce nom dans la boîte "
             "de dialogue de chacune. Les changements de nom s'appliquent au démarrage suivant. S'il y a deux reports "
             "du même nom, la destination suit le dernier placé."};
  d.example = "Zeichenketten.prj";
  return d;
}
// The first argument repeats the class name as a string. The compiler does not compare it with the
// class, so a renamed class needs this string changed by hand.
const TDocPage kJump("TBTJump", JumpDoc());

Doc TargetDoc() {
  // Takes over the introduction, the howto, the example and the levels setting of the jump. Both
  // pages describe the pair as a whole, so these parts have to read well for either component.
  Doc d = JumpDoc();
  // Replaces the whole pin list rather than adding to it: the target has no input, and false marks
  // its only pin as an output. The pin is called $ in NameOutputs, but the symbol is painted with
  // a blanked copy, hence the remark about the name. That nothing is written without a jump is the
  // test of Source in Calculate.
  d.pins = {{"$", false, {"der Wert des gleichnamigen Sprungs (der Name wird nicht gezeigt). Findet das Ziel keinen Sprung, "
                          "schreibt es nichts.",
                          "the value of the jump of the same name (the name is not shown). When the destination finds no "
                          "jump it writes nothing.",
                          "la valeur du report de même nom (le nom n'est pas affiché). Si la destination ne trouve aucun "
                          "report, elle n'écrit rien."}}};
  // Replaces the settings of the jump, as the target offers a list instead of an edit field. The
  // question mark is the label that the constructor of the target sets.
  d.settings = {"<li><b>Sprung</b>: Liste der Sprünge dieser Platine; der gewählte Name erscheint im Symbol. Neu steht dort "
                "„?“.</li>",
                "<li><b>Jump</b>: the list of the jumps on this board; the chosen name appears in the symbol. A new "
                "destination shows \"?\".</li>",
                "<li><b>Report</b> : la liste des reports de ce circuit ; le nom choisi apparaît dans le symbole. Une "
                "nouvelle destination affiche « ? ».</li>"};
  return d;
}
const TDocPage kTarget("TBTJumpTarget", TargetDoc());

// The text follows TBTTestpunkt::Paint: red with the value when a run and the status display are
// both on, grey with the word TEST otherwise. The three digits are the ones passed in ValueText.
// No settings are given, as the component has no dialog of its own in its source.
const TDocPage kTest("TBTTestpunkt",
                     {.intro = {"Der Testpunkt zeigt den Wert einer Leitung direkt auf der Platine an: während eines Laufs "
                                "bei eingeschalteter Statusanzeige in Rot mit drei gültigen Stellen, sonst steht grau "
                                "„TEST“ im Kästchen.",
                                "The test point shows the value of a wire right on the board: during a run with the "
                                "status display on, in red with three significant digits; otherwise the box reads "
                                "\"TEST\" in grey.",
                                "Le point de test affiche la valeur d'une ligne directement sur le circuit : pendant "
                                "une exécution avec l'affichage d'état activé, en rouge avec trois chiffres "
                                "significatifs ; sinon la case affiche « TEST » en gris."},
                      .pins = {{"", true, {"die gemessene Leitung.", "the wire measured.", "la ligne mesurée."}}},
                      .levels = false,
                      .howto = {"An eine beliebige Leitung hängen, um bei der Fehlersuche Werte zu sehen, ohne ein "
                                "Anzeigeelement auf der Frontplatte anzulegen.",
                                "Hang it onto any wire to see values while debugging, without an indicator on the front "
                                "panel.",
                                "L'accrocher à une ligne quelconque pour voir les valeurs lors de la mise au point, sans "
                                "élément d'affichage sur le panneau de contrôle."},
                      .example = "Zeichenketten.prj"});

// The behaviour described for the pin comes from Previous, which starts as false at each run: the
// levels high, low stop the run, while low, low do not. Unlike the other pages of this file this
// one leaves levels and example at their defaults.
const TDocPage kStop("TBTStop",
                     {.intro = {"Der Simulationsstopp beendet den Lauf, sobald sein Eingang von High nach Low wechselt – "
                                "so, als hätte man auf Stopp geklickt. Im kompilierten Programm schließt er das Programm.",
                                "The simulation stop ends the run as soon as its input changes from high to low – as if "
                                "Stop had been clicked. In a compiled program it closes the program.",
                                "L'arrêt de simulation termine l'exécution dès que son entrée passe de haut à bas – "
                                "comme si l'on avait cliqué sur Stop. Dans un programme compilé, il ferme le "
                                "programme."},
                      .pins = {{"|Stp", true,
                                {"Stopp bei der fallenden Flanke. Offen liest er High und stoppt nie; ein Eingang, der "
                                 "vom ersten Schritt an Low ist, stoppt ebenfalls nicht.",
                                 "stop on the falling edge. Open, it reads high and never stops; an input that is low "
                                 "from the first step on does not stop either.",
                                 "arrêt au front descendant. Ouverte, elle est lue haute et n'arrête jamais ; une "
                                 "entrée basse dès le premier pas n'arrête pas non plus."}}},
                      .howto = {"Zum Beispiel hinter einen Vergleicher oder Zähler legen, damit eine Messung nach einer "
                                "bestimmten Zeit oder Zahl von Ereignissen von selbst endet; beim Stoppen werden die "
                                "Laufzeitwerte gespeichert.",
                                "Put it behind a comparator or counter, for example, so that a measurement ends by "
                                "itself after a certain time or number of events; the run-time values are saved at the "
                                "stop.",
                                "Le placer derrière un comparateur ou un compteur, par exemple, pour qu'une mesure se "
                                "termine d'elle-même après un certain temps ou nombre d'événements ; les valeurs "
                                "d'exécution sont enregistrées à l'arrêt."}});

}  // namespace
