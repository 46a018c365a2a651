// What the OPC clients read and write, in three languages.
#include "core/HelpText.h"

namespace {

// Ties the help to the read client by the string "TOPC_DA2_ReadClient", the class name in
// Io_opc.h; a renamed class would still compile with the old string here. The texts come in the
// order German, English, French, the order ByLanguage uses too. The quoted platform message
// matches OpcNotAvailableText() apart from the final full stop, so change both together. Each raw
// literal ends at the first closing bracket directly followed by a double quote, so that pair must
// not occur inside a text; a quote followed by a bracket is harmless.
const THelpTextRegistrar kTOPC_DA2_ReadClient{"TOPC_DA2_ReadClient",
R"(<h2>OPC DA V2 Client (READ)</h2>
<p>Liest Werte (Items) eines OPC-Data-Access-2.0-Servers und gibt sie an den Ausgängen "$R0", "$R1" ... aus: als Zahl und als Text. Im Dialog wählen Sie den Rechner (leer für diesen Rechner), den Server, die Items und die Update-Rate (10 bis 100000 ms); gelesen wird höchstens einmal je Update-Rate.</p>
<p>Auf diesem System gibt es kein OPC DA: der Dialog und der Start der Simulation melden einmal "OPC Data Access ist auf diesem System nicht verfügbar", die Simulation läuft ohne das Gerät weiter. Projekte mit OPC-Bauteilen werden unverändert geladen und gespeichert. Ein Fehler des Servers wird je Bauteil einmal gemeldet.</p>)",
R"(<h2>OPC DA V2 Client (READ)</h2>
<p>Reads values (items) of an OPC Data Access 2.0 server and puts them on the outputs "$R0", "$R1" ...: as a number and as a text. In the dialog choose the computer (empty for this computer), the server, the items and the update rate (10 to 100000 ms); items are read at most once per update period.</p>
<p>This platform has no OPC DA: the dialog and the run start report "OPC Data Access is not available on this platform" once, and the run goes on without the device. Projects with OPC components load and save unchanged. A server error is reported once per component.</p>)",
R"(<h2>OPC DA V2 Client (READ)</h2>
<p>Lit des valeurs (items) d'un serveur OPC Data Access 2.0 et les met sur les sorties "$R0", "$R1" ... : comme nombre et comme texte. Dans le dialogue, choisissez l'ordinateur (vide pour cet ordinateur), le serveur, les items et la fréquence de mise à jour (10 à 100000 ms) ; les items sont lus au plus une fois par période.</p>
<p>Ce système n'a pas d'OPC DA : le dialogue et le démarrage signalent une fois "OPC Data Access n'est pas disponible sur ce système", et la simulation continue sans le périphérique. Les projets avec des composants OPC se chargent et s'enregistrent sans changement. Une erreur du serveur est signalée une fois par composant.</p>)"};

// Same key and language order as the entry above. The commas between the raw literals matter:
// without one, two neighbouring literals merge into a single text and the constructor gets one
// argument fewer. The texts describe two triggers, a changed value and the rise of "EN". For
// example, if "W0" goes from 3 to 7 while "EN" is low, nothing is written, and the 7 goes out when
// "EN" rises. Pin names and the "$" mark are quoted as the circuit shows them, so a change of pin
// naming has to be made in all three languages.
const THelpTextRegistrar kTOPC_DA2_WriteClient{"TOPC_DA2_WriteClient",
R"(<h2>OPC DA V2 Client (WRITE)</h2>
<p>Schreibt die Werte der Eingänge "W0", "W1" ... in Items eines OPC-Data-Access-2.0-Servers, solange "EN" High ist: jedes Item, wenn sich sein Wert geändert hat, und alle Items einmal, wenn "EN" auf High geht. Zahlen werden als Dezimaltext geschrieben, Text-Items (Anschluss mit "$") mit dem Text des Eingangs. Ist "EN" Low, wird nichts geschrieben.</p>
<p>Auf diesem System gibt es kein OPC DA: der Dialog und der Start melden es einmal, die Simulation läuft weiter, das Projekt bleibt unverändert.</p>)",
R"(<h2>OPC DA V2 Client (WRITE)</h2>
<p>Writes the values of the inputs "W0", "W1" ... into items of an OPC Data Access 2.0 server while "EN" is high: each item when its value changed, and every item once when "EN" rises. Numbers are written as decimal texts, string items (pins with "$") with the input's text. While "EN" is low nothing is written.</p>
<p>This platform has no OPC DA: the dialog and the run start report it once, the run goes on and the project stays unchanged.</p>)",
R"(<h2>OPC DA V2 Client (WRITE)</h2>
<p>Écrit les valeurs des entrées "W0", "W1" ... dans des items d'un serveur OPC Data Access 2.0 tant que "EN" est haut : chaque item quand sa valeur a changé, et tous les items une fois quand "EN" monte. Les nombres sont écrits comme textes décimaux, les items texte (broches avec "$") avec le texte de l'entrée. Tant que "EN" est bas, rien n'est écrit.</p>
<p>Ce système n'a pas d'OPC DA : le dialogue et le démarrage le signalent une fois, la simulation continue et le projet reste inchangé.</p>)"};

}  // namespace
