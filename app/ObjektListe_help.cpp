// Help page of the object tree window.
#include "core/HelpText.h"

namespace {

// The number 17550 ties this page to the object tree window: TObjektliste passes the same number
// to ShowHelpTopic from its help button and from the title bar's help mode, so both sides must
// change together. Titles and bodies each come in the order German, English, French. The raw
// strings need the ~ delimiter because the text itself contains a closing bracket followed by a
// quote, as in "Heating (G1)", which would end a plain raw literal there. No code here uses the
// object by name; constructing it during static initialisation is its whole use. The bold green
// entries described here are set in TObjektliste::AddNodes, and only outside a run.
const THelpPageRegistrar kObjectTree(
    17550, "Konfiguration (Objektbaum)", "Configuration (object tree)", "Configuration (arborescence des objets)",
    R"~(<p>Das Fenster <b>Konfiguration</b> listet die Bauteile und Frontplattenelemente eines Projekts, die einen Einstellungsdialog haben, als Baum: jedes mit seinem Namen und seiner Kennung (z. B. „Heizung (G1)“), Makros als Äste mit ihrem Inhalt, alphabetisch sortiert. Elemente stehen mit ihrer Frontplattenseite und ihrem Hinweistext da.</p>
<h2>Bedienung</h2>
<ul>
<li>Ein Doppelklick auf einen Eintrag öffnet den Einstellungsdialog des Bauteils oder Elements.</li>
<li>Außerhalb eines Laufs erscheinen alle Einträge; die zur Laufzeit einstellbaren sind grün und fett.</li>
<li>Während eines Laufs (und im kompilierten Programm) erscheinen nur die Bauteile und Elemente, bei denen „Zur Laufzeit einstellbar“ gesetzt ist: so kann der Benutzer z. B. einen Taktgenerator oder einen Grenzwert verstellen, ohne die Schaltung zu sehen. Auf der Frontplatte öffnet die Schaltfläche <b>Konfiguration: Anwendung...</b> dieses Fenster.</li>
<li><b>Schliessen</b> beendet das Fenster.</li>
</ul>)~",
    R"~(<p>The <b>Configuration</b> window lists the components and front panel elements of a project that have a settings dialog, as a tree: each with its name and its identifier (e.g. "Heating (G1)"), macros as branches with their contents, sorted alphabetically. Elements appear with their panel page and their hint.</p>
<h2>Using it</h2>
<ul>
<li>A double click on an entry opens the settings dialog of the component or element.</li>
<li>Outside a run every entry appears; those adjustable at run-time are green and bold.</li>
<li>During a run (and in a compiled program) only the components and elements whose "Editable at run-time" is set appear: the user can, for example, change a pulse generator or a limit without seeing the circuit. On the front panel the <b>Configuration: Application...</b> button opens this window.</li>
<li><b>Close</b> ends the window.</li>
</ul>)~",
    R"~(<p>La fenêtre <b>Configuration</b> présente sous forme d'arbre les composants et éléments du panneau de contrôle d'un projet qui ont une boîte de réglages : chacun avec son nom et son identifiant (p. ex. « Chauffage (G1) »), les macros comme branches avec leur contenu, par ordre alphabétique. Les éléments apparaissent avec leur page de panneau et leur commentaire.</p>
<h2>Utilisation</h2>
<ul>
<li>Un double-clic sur une entrée ouvre la boîte de réglages du composant ou de l'élément.</li>
<li>Hors exécution, toutes les entrées apparaissent ; celles qui sont modifiables en mode-RUN sont en vert et en gras.</li>
<li>Pendant une exécution (et dans un programme compilé), seuls apparaissent les composants et éléments pour lesquels « Modifiable en mode-RUN » est coché : l'utilisateur peut ainsi, par exemple, changer un générateur d'impulsions ou une limite sans voir le circuit. Sur le panneau de contrôle, le bouton <b>Configuration : Application...</b> ouvre cette fenêtre.</li>
<li><b>Fermer</b> ferme la fenêtre.</li>
</ul>)~");

}  // namespace
