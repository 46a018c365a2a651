// Help text of the data recorder.
#include "core/HelpText.h"

namespace {

// Registers the data recorder's help page under the key "TBTMesswertRecorder", as three HTML texts
// in the order German, English, French. The work is done by the constructor of one constant at
// namespace scope, which runs during static initialization, so no function has to be called to
// hand the page over. The unnamed namespace keeps the constant local to this source, and nothing
// elsewhere can refer to it by name. If this object file goes into a static library, a linker may
// therefore drop it, and the page with it, unless the whole library is linked in.
const THelpTextRegistrar kTBTMesswertRecorder("TBTMesswertRecorder",
R"kel(<p>Der Messwert-Rekorder schreibt bei jeder fallenden Flanke seines Takteingangs die Werte von 1 bis 64 Eingängen als eine Textzeile in eine Datei, auf Wunsch mit Uhrzeit und Datum. Die Werte sind durch „;“ getrennt, so dass die Datei direkt in eine Tabellenkalkulation geladen werden kann. Die Datei „&lt;Präfix&gt;.TXT“ liegt im Datenordner „Data“.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E1 … En</b> (Eingang): die Kanäle; jeder wird nach seinem Format geschrieben.</li>
<li><b>|Add</b> (Eingang): Takt: fallende Flanke (high → low) schreibt eine Zeile. Offen liest er high, es wird nichts geschrieben.</li>
<li><b>/RST</b> (Eingang): low-aktiv: der Wechsel nach low leert die Datei bzw. beginnt eine neue nummerierte Datei; solange low, wird nichts geschrieben.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Kanäle</b>: die Zahl der Eingänge, 1 bis 64.</li>
<li><b>Dateipräfix</b>: der Dateiname ohne Endung.</li>
<li><b>Datei überschreiben</b>: angehakt wird bei jedem Start dieselbe Datei geleert; sonst entsteht jeweils eine neue Datei mit laufender Nummer (Präfix1.TXT, Präfix2.TXT …).</li>
<li><b>Zeit aufzeichnen</b>: hängt die Uhrzeit an jede Zeile an.</li>
<li><b>Datum aufzeichnen</b>: hängt das Datum an jede Zeile an.</li>
<li><b>Format</b>: Abschnitt der Zahlenformate.</li>
<li><b>Kanal 1 … n</b>: das Zahlenformat je Kanal (Vorgabe fest, 2 Nachkommastellen); „unformatiert“ schreibt den Text einer Textquelle unverändert.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Kanalzahl, Präfix und Formate im Dialog einstellen.</li>
<li>Die Messwerte an E1 … En und einen Pulsgenerator an |Add verdrahten.</li>
<li>Den Lauf starten; die Datei wächst um eine Zeile je Takt und kann währenddessen gelesen werden. Kann sie nicht geschrieben werden, meldet das Programm es einmal je Lauf.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Dateien.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The data recorder writes the values of 1 to 64 inputs as one line of text into a file on every falling edge of its clock input, with time and date if wished. The values are separated by ";", so the file loads straight into a spreadsheet. The file "&lt;prefix&gt;.TXT" lies in the "Data" folder.</p>
<h2>Pins</h2>
<ul>
<li><b>E1 … En</b> (input): the channels; each is written by its format.</li>
<li><b>|Add</b> (input): clock: a falling edge (high → low) writes one line. Unconnected it reads high, so nothing is written.</li>
<li><b>/RST</b> (input): active low: the change to low empties the file or starts a new numbered file; while low nothing is written.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Channels</b>: the number of inputs, 1 to 64.</li>
<li><b>File prefix</b>: the file name without extension.</li>
<li><b>Overwrite file</b>: when ticked, every start empties the same file; otherwise each run writes a new file with a running number (prefix1.TXT, prefix2.TXT …).</li>
<li><b>Record time</b>: appends the time to each line.</li>
<li><b>Record date</b>: appends the date to each line.</li>
<li><b>Format</b>: section of the number formats.</li>
<li><b>Channel 1 … n</b>: the number format of each channel (fixed, 2 decimals by default); "unformatted" writes the text of a string source unchanged.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Set the channel count, prefix and formats in the dialog.</li>
<li>Wire the measured values to E1 … En and a pulse generator to |Add.</li>
<li>Start the run; the file grows by one line per clock and can be read meanwhile. When it cannot be written, the program says so once per run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Dateien.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'enregistreur de données écrit, à chaque front descendant de son entrée d'horloge, les valeurs de 1 à 64 entrées sur une ligne de texte d'un fichier, avec l'heure et la date si on le souhaite. Les valeurs sont séparées par « ; », le fichier s'ouvre donc directement dans un tableur. Le fichier « &lt;préfixe&gt;.TXT » se trouve dans le dossier de données « Data ».</p>
<h2>Broches</h2>
<ul>
<li><b>E1 … En</b> (entrée) : les canaux ; chacun est écrit selon son format.</li>
<li><b>|Add</b> (entrée) : horloge : un front descendant (haut → bas) écrit une ligne. Non câblée, elle est haute et rien n'est écrit.</li>
<li><b>/RST</b> (entrée) : active à l'état bas : le passage à l'état bas vide le fichier ou commence un nouveau fichier numéroté ; tant qu'elle est basse, rien n'est écrit.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Canaux</b> : le nombre d'entrées, de 1 à 64.</li>
<li><b>Fichier préfixe</b> : le nom du fichier sans extension.</li>
<li><b>Ré-écriture fichier</b> : coché, chaque départ vide le même fichier ; sinon chaque exécution écrit un nouveau fichier numéroté (préfixe1.TXT, préfixe2.TXT …).</li>
<li><b>Enregistre heure</b> : ajoute l'heure à chaque ligne.</li>
<li><b>Enregistre date</b> : ajoute la date à chaque ligne.</li>
<li><b>Format</b> : section des formats numériques.</li>
<li><b>Canal 1 … n</b> : le format numérique de chaque canal (fixe, 2 décimales par défaut) ; « non formaté » écrit tel quel le texte d'une source texte.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Réglez le nombre de canaux, le préfixe et les formats dans le dialogue.</li>
<li>Câblez les mesures sur E1 … En et un générateur d'impulsions sur |Add.</li>
<li>Lancez l'exécution ; le fichier s'allonge d'une ligne par impulsion et peut être lu entre-temps. Si l'écriture échoue, le programme le signale une fois par exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Dateien.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
