// Help texts of the macro and the macro pin.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// The constant lives in an unnamed namespace and no code here uses it by name, so whatever it
// brings about comes from its constructor. The first argument is the class name of the component
// described and has to change along with the class. The lambda captures nothing and builds the
// whole page from the language number it is given.
const TPage kMakro("TMakro", [](int l) {
  std::string s;
  // The three texts stand in the order German, English, French, the same order as the arguments of
  // ByLanguage. The compiler cannot notice two swapped texts, since they have the same type, so a
  // change has to keep the order and be made in all three. The look described is that of
  // TMakro::Paint on screen and unmirrored: when mirrored the notch is at the bottom, and in print
  // the body is white with black text.
  s += P(l,
         "Ein Makro ist eine Teilschaltung, die auf der Platine wie ein einziges Bauteil aussieht: ein schwarzer "
         "Block mit einer Kerbe oben, dem Makronamen quer im Körper und den Anschlüssen links und rechts. Innen "
         "liegt eine eigene Platine mit beliebigen Bauteilen und ein eigener Bereich der Frontplatte. So lassen "
         "sich wiederkehrende Schaltungsteile einmal bauen und mehrfach verwenden.",
         "A macro is a sub-circuit that looks like a single component on the board: a black block with a notch "
         "at the top, the macro's name written across its body and its pins on the left and right. Inside lies a "
         "board of its own with any components and a part of the front panel of its own. Circuit parts that recur "
         "are built once and used many times.",
         "Une macro est un sous-circuit qui apparaît sur le circuit comme un seul composant : un bloc noir avec "
         "une encoche en haut, le nom de la macro écrit dans le corps et les broches à gauche et à droite. À "
         "l'intérieur se trouve un circuit propre avec des composants quelconques et une partie propre du panneau "
         "de contrôle. On construit ainsi une seule fois les parties de circuit qui se répètent.");
  s += PinsHeading(l);
  // The numbering follows TMakro::SetPinCount and SetPinName, so this text and those methods have
  // to change together. Rounding up moves the split: with 4 macro pins h is 2 and number 3 is the
  // first output, but a fifth pin raises the total to 6 and h to 3, which makes number 3 the last
  // input. The sixth pin of the macro then has no component behind it.
  s += P(l,
         "Die Anschlüsse entstehen aus den Bauteilen <b>Pin (Makros)</b> auf der inneren Platine. Bei 2·h "
         "Makro-Pins sind die Pins mit den Nummern 1 bis h die Eingänge (von oben nach unten), die Pins h+1 bis 2·h "
         "die Ausgänge; die Zahl wird auf eine gerade Zahl aufgerundet. Der Name eines Makro-Pins steht kursiv am "
         "Anschluss. Signale laufen unverändert durch: digitale Pegel, Analogwerte und Zeichenketten.",
         "The pins come from the <b>Macro pin</b> components on the inner board. With 2·h macro pins, the pins "
         "numbered 1 to h are the inputs (top to bottom) and the pins h+1 to 2·h the outputs; the count is rounded "
         "up to an even number. A macro pin's name is written in italics at the pin. Signals pass unchanged: "
         "logic levels, analog values and strings.",
         "Les broches proviennent des composants <b>Broche macro</b> du circuit intérieur. Avec 2·h broches de "
         "macro, celles numérotées de 1 à h sont les entrées (de haut en bas) et celles de h+1 à 2·h les sorties ; "
         "le nombre est arrondi au nombre pair supérieur. Le nom d'une broche de macro est écrit en italique à "
         "côté de la broche. Les signaux passent tels quels : niveaux logiques, valeurs analogiques et chaînes.");
  s += SettingsHeading(l);
  // The limit of 10 characters is repeated in the options dialog, in SetMakroName and in
  // TMakro::readFromStream; a new limit has to reach all of them and the three texts here. The
  // word shown for an empty name comes from TMakro::BiboName. The leading literal can be joined
  // with + only because Pick yields a string object; two plain literals could not be added.
  s += "<ul>" +
       Pick(l,
            "<li><b>Bezeichnung</b>: der Name des Makros (bis 10 Zeichen). Er erscheint im Körper, im Hinweis, "
            "im Reiter der inneren Platine und in der Bibliothek; leer zeigt das Makro „Makro“.</li>",
            "<li><b>Label</b>: the macro's name (up to 10 characters). It appears in the body, in the hint, on the "
            "tab of the inner board and in the library; when empty the macro shows \"Macro\".</li>",
            "<li><b>Désignation</b> : le nom de la macro (10 caractères au plus). Il apparaît dans le corps, dans "
            "l'info-bulle, sur l'onglet du circuit intérieur et dans la librairie ; vide, la macro affiche "
            "« Macro ».</li>") +
       "</ul>\n";
  s += ValuesHeading(l);
  // This speaks of run-time values only. The macro's name is still saved, since
  // TMakro::writeToStream puts it behind the base record.
  s += P(l,
         "Das Makro selbst merkt sich nichts; die Bauteile auf seiner inneren Platine behalten ihre Laufzeitwerte "
         "wie auf der Hauptplatine, in einem Abschnitt mit dem Namen der inneren Platine.",
         "The macro itself keeps nothing; the components on its inner board keep their run-time values as on the "
         "main board, in a section named after the inner board.",
         "La macro elle-même ne conserve rien ; les composants de son circuit intérieur conservent leurs valeurs "
         "comme sur le circuit principal, dans une section au nom du circuit intérieur.");
  s += HowToHeading(l);
  // The list brings its own markup and closing line break, like the settings lists, so it goes
  // through Pick and not P. Neighbouring literals are joined without a separator, so the blank at
  // the end of a broken line is part of the sentence and must survive rewrapping. Menu names and
  // shortcuts are plain text here, so renaming a command means editing each language by hand.
  s += Pick(l,
            "<ol><li>Schaltung auf einer leeren Platine aufbauen und für jeden Anschluss ein Bauteil <b>Pin "
            "(Makros)</b> setzen: zuerst die Eingänge, dann die Ausgänge, und jedem eine Bezeichnung geben.</li>"
            "<li>Mit <b>Datei › Als Makro speichern...</b> als Makrodatei sichern.</li>"
            "<li>In einem Projekt mit <b>Datei › Makro importieren...</b> (Strg+J) oder aus der Kategorie Makros "
            "der Bibliothek einsetzen und wie ein Bauteil verdrahten.</li>"
            "<li>Das Kontextmenü <b>Makro bearbeiten</b> öffnet die innere Platine in einem eigenen Reiter; "
            "<b>Fenster › Makrofenster schliessen</b> (Strg+F4) kehrt zurück.</li></ol>\n",
            "<ol><li>Build the circuit on an empty board and place one <b>Macro pin</b> for every pin: the inputs "
            "first, then the outputs, and give each a label.</li>"
            "<li>Save it as a macro file with <b>File › Save as macro...</b>.</li>"
            "<li>In a project, insert it with <b>File › Import macro...</b> (Ctrl+J) or from the Macros category "
            "of the library and wire it like any component.</li>"
            "<li>The context menu's <b>Edit macro</b> opens the inner board in a tab of its own; <b>Window › Close "
            "macro</b> (Ctrl+F4) returns.</li></ol>\n",
            "<ol><li>Construire le circuit sur un circuit vide et placer une <b>Broche macro</b> pour chaque "
            "broche : d'abord les entrées, puis les sorties, et donner une désignation à chacune.</li>"
            "<li>L'enregistrer comme fichier macro avec <b>Fichier › Sauvegarder comme macro...</b>.</li>"
            "<li>Dans un projet, l'insérer avec <b>Fichier › Importer macro...</b> (Ctrl+J) ou depuis la "
            "catégorie Macros de la librairie, puis la câbler comme un composant.</li>"
            "<li>Le menu contextuel <b>Editer macro</b> ouvre le circuit intérieur dans un onglet propre ; "
            "<b>Fenêtre › Fermer macro</b> (Ctrl+F4) y revient.</li></ol>\n");
  return s;
});

// Built like the macro page, with the class name TBTPin as its key.
const TPage kPin("TBTPin", [](int l) {
  std::string s;
  // The word before the number is the Prefix set in TBTPin's constructor. As an example of the
  // rule, with 6 macro pins h is 3, so Pin3 is the third input and Pin4 the first output.
  s += P(l,
         "Ein Makro-Pin steht auf der inneren Platine eines Makros und bildet einen Anschluss des Makros nach "
         "außen. Welcher Anschluss es ist, bestimmt seine Nummer (Pin1, Pin2, ...): bei 2·h Makro-Pins sind die "
         "Nummern 1 bis h die Eingänge des Makros, h+1 bis 2·h seine Ausgänge.",
         "A macro pin sits on the inner board of a macro and makes one of the macro's pins. Its number (Pin1, "
         "Pin2, ...) decides which one: with 2·h macro pins, the numbers 1 to h are the macro's inputs and h+1 to "
         "2·h its outputs.",
         "Une broche macro se place sur le circuit intérieur d'une macro et forme une broche de la macro vers "
         "l'extérieur. Son numéro (Pin1, Pin2, ...) détermine laquelle : avec 2·h broches macro, les numéros 1 à h "
         "sont les entrées de la macro et h+1 à 2·h ses sorties.");
  s += PinsHeading(l);
  // The pin is listed without a name because TBTPin::NameInputs sets an empty one. There is one
  // entry for both directions, as the constructor gives the component a single input whether it
  // serves as an input or an output of the macro.
  s += "<ul>" +
       Pin(l, Pick(l, "(ohne Namen)", "(no name)", "(sans nom)"), true,
           Pick(l,
                "wird innen mit dem Netz verbunden, das den Makro-Anschluss bildet. Bei einem Makro-Eingang kommt "
                "dort das Signal von außen an, bei einem Makro-Ausgang wird das innen anliegende Signal nach außen "
                "gegeben. Jeder Wert (Pegel, Zahl, Text) geht unverändert durch.",
                "wired inside to the net that forms the macro's pin. For a macro input the signal from outside "
                "arrives there; for a macro output the signal present inside is passed out. Any value (level, "
                "number, text) passes unchanged.",
                "se câble à l'intérieur au réseau qui forme la broche de la macro. Pour une entrée de macro, le "
                "signal extérieur y arrive ; pour une sortie de macro, le signal présent à l'intérieur est transmis "
                "à l'extérieur. Toute valeur (niveau, nombre, texte) passe telle quelle.")) +
       "</ul>\n";
  s += SettingsHeading(l);
  // The limit of 5 characters is kept by the dialog row, by SetPinName and by
  // TBTPin::readFromStream, and is lower than the 10 allowed for the macro's own name. Here too a
  // new limit has to be entered in the code and in each language.
  s += "<ul>" +
       Pick(l,
            "<li><b>Bezeichnung</b>: der Name des Anschlusses (bis 5 Zeichen); er erscheint am Makro-Symbol auf "
            "der äußeren Platine und im Hinweis.</li>",
            "<li><b>Label</b>: the pin's name (up to 5 characters); it appears at the macro's symbol on the outer "
            "board and in the hint.</li>",
            "<li><b>Désignation</b> : le nom de la broche (5 caractères au plus) ; il apparaît sur le symbole de "
            "la macro du circuit extérieur et dans l'info-bulle.</li>") +
       "</ul>\n";
  // Fits the record of the component: behind the base part TBTPin::writeToStream adds just the
  // label, which is a setting and not a run-time value.
  s += ValuesHeading(l) + NoValues(l);
  s += HowToHeading(l);
  // The order of placing matters because the number alone decides the side and the position; the
  // label has no influence on it. With 4 pins, an output placed second would take number 2 and so
  // become the macro's second input.
  s += P(l,
         "Makro-Pins in der Reihenfolge setzen, in der die Anschlüsse erscheinen sollen: erst alle Eingänge, dann "
         "alle Ausgänge. Wird ein Pin gelöscht und neu gesetzt, bekommt er eine neue Nummer; über die Nummer im "
         "Objektbaum lässt sich die Zuordnung prüfen. Siehe auch die Seite <b>Makro</b>.",
         "Place the macro pins in the order in which the pins are to appear: all inputs first, then all outputs. "
         "A pin deleted and placed again gets a new number; the number in the object tree shows the assignment. "
         "See also the <b>Macro</b> page.",
         "Placer les broches macro dans l'ordre où les broches doivent apparaître : d'abord toutes les entrées, "
         "puis toutes les sorties. Une broche effacée puis replacée reçoit un nouveau numéro ; le numéro dans "
         "l'arborescence des objets montre l'affectation. Voir aussi la page <b>Macro</b>.");
  return s;
});

}  // namespace
