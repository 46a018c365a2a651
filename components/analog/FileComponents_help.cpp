// Help texts of the file line reader, byte writer and byte reader.
#include "core/HelpText.h"

namespace {

// Registers the help pages of three file components, each as a key followed by German, English and
// French HTML. The three constants do not depend on each other, so their order here is free; the
// order of the languages within each is not. Each key is spelled like its class in
// FileComponents.cpp, and the pin names in the texts repeat those set by NameInputs and
// NameOutputs there, so a renamed pin must be changed in three languages here too. The texts also
// describe clock edges and signal levels that the Calculate methods decide, which makes those
// methods the reference when a text is edited.
const THelpTextRegistrar kTBTFileReadLine("TBTFileReadLine",
R"kel(<p>Datei ReadLine gibt eine Zeile einer Textdatei als Text aus; welche, bestimmt eine Zahl am Eingang. Die Datei wird beim Start des Laufs vollständig eingelesen. So lassen sich Meldungstexte oder Rezepte aus einer Datei holen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>i</b> (Eingang): die Zeilennummer, ab 0 gezählt; wird auf eine ganze Zahl gerundet.</li>
<li><b>|RST</b> (Eingang): bei fallender Flanke wird die Datei neu eingelesen, um Änderungen zu sehen.</li>
<li><b>/EOF</b> (Ausgang): digital high, wenn die Nummer außerhalb der vorhandenen Zeilen liegt.</li>
<li><b>$LN</b> (Ausgang): der Text der Zeile; leer außerhalb der Datei.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Datei [*.*]</b>: die Datei. Ohne Pfad wird sie zuerst im Projektordner, dann im Datenordner „Data“ gesucht.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Eine Textdatei anlegen und per Doppelklick auswählen.</li>
<li>Die Zeilennummer (z. B. einen Zähler) an i verdrahten.</li>
<li>$LN an eine Textanzeige führen. Fehlt die Datei, bleibt $LN leer und /EOF high.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Dateien.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>File ReadLine outputs one line of a text file as text; a number on its input chooses which. The file is read whole at the start of the run. Use it to fetch messages or recipes from a file.</p>
<h2>Pins</h2>
<ul>
<li><b>i</b> (input): the line number, counted from 0; rounded to a whole number.</li>
<li><b>|RST</b> (input): on a falling edge the file is read again, to see changes.</li>
<li><b>/EOF</b> (output): digital high when the number lies outside the lines present.</li>
<li><b>$LN</b> (output): the text of the line; empty outside the file.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>File [*.*]</b>: the file. Without a path it is looked for in the project folder first, then in the "Data" folder.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Create a text file and choose it by double-clicking the component.</li>
<li>Wire the line number (for example a counter) to i.</li>
<li>Lead $LN to a text display. When the file is missing, $LN stays empty and /EOF high.</li>
</ol>
<h2>Example</h2>
<p>The example project "Dateien.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Fichier ReadLine fournit une ligne d'un fichier texte sous forme de texte ; un nombre à l'entrée choisit laquelle. Le fichier est lu entièrement au début de l'exécution. Il sert à chercher des messages ou des recettes dans un fichier.</p>
<h2>Broches</h2>
<ul>
<li><b>i</b> (entrée) : le numéro de ligne, compté à partir de 0 ; arrondi à l'entier.</li>
<li><b>|RST</b> (entrée) : sur front descendant, le fichier est relu pour voir les modifications.</li>
<li><b>/EOF</b> (sortie) : numérique, haute si le numéro est en dehors des lignes présentes.</li>
<li><b>$LN</b> (sortie) : le texte de la ligne ; vide hors du fichier.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Fichier [*.*]</b> : le fichier. Sans chemin, il est cherché d'abord dans le dossier du projet, puis dans le dossier de données « Data ».</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Créez un fichier texte et choisissez-le par double-clic sur le composant.</li>
<li>Câblez le numéro de ligne (par exemple un compteur) sur i.</li>
<li>Menez $LN vers un afficheur de texte. Si le fichier manque, $LN reste vide et /EOF haute.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Dateien.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The writer uses the two clock edges for different work, and the text must keep them apart: the
// rising edge appends a byte, the falling edge samples /RST. Take the clock low, writing enabled
// and /RST just pulled low. The next rising edge still appends a byte; the falling edge after it
// empties the file and blocks writing. Further pulses with /RST low neither write nor empty again,
// because only the change to low empties. Once /RST is high, one more falling edge is needed to
// enable writing, and the rising edge after that appends the first new byte.
const THelpTextRegistrar kTBTFileWrite("TBTFileWrite",
R"kel(<p>Datei Bytes schreiben hängt bei jeder steigenden Taktflanke ein Byte aus acht Digitaleingängen an eine Datei an. Zwischen zwei Flanken ist die Datei geschlossen und kann von anderen Programmen gelesen werden.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>D0 … D7</b> (Eingang): die Bits des Bytes, D0 mit der Wertigkeit 1.</li>
<li><b>|CLK</b> (Eingang): Takt: steigende Flanke schreibt das Byte; bei fallender Flanke wird /RST geprüft.</li>
<li><b>/RST</b> (Eingang): low bei einer fallenden Taktflanke leert die Datei und sperrt das Schreiben, bis eine fallende Flanke wieder high findet.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Datei [*.*]</b>: die Zieldatei (Vorgabe „DATA\BYTES.TXT“). Fehlt der Ordner, wird die Datei im Datenordner angelegt. Kann nicht geschrieben werden, meldet das Programm es einmal je Lauf.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Die Bits (z. B. einen Zähler) an D0 … D7 und einen Takt an |CLK verdrahten.</li>
<li>Per Doppelklick die Zieldatei wählen.</li>
<li>Zum Leeren der Datei /RST low legen und einen Takt geben.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Dateien.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>File write bytes appends one byte from eight digital inputs to a file on every rising clock edge. Between two edges the file is closed and can be read by other programs.</p>
<h2>Pins</h2>
<ul>
<li><b>D0 … D7</b> (input): the bits of the byte, D0 weighing 1.</li>
<li><b>|CLK</b> (input): clock: a rising edge writes the byte; on a falling edge /RST is checked.</li>
<li><b>/RST</b> (input): low at a falling clock edge empties the file and blocks writing until a falling edge finds it high again.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>File [*.*]</b>: the target file ("DATA\BYTES.TXT" by default). When its folder is missing, the file is created in the "Data" folder. When it cannot be written, the program says so once per run.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Wire the bits (for example a counter) to D0 … D7 and a clock to |CLK.</li>
<li>Double-click to choose the target file.</li>
<li>To empty the file, pull /RST low and give a clock.</li>
</ol>
<h2>Example</h2>
<p>The example project "Dateien.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Écriture octets dans fichier ajoute à un fichier, à chaque front montant de l'horloge, un octet formé par huit entrées numériques. Entre deux fronts, le fichier est fermé et peut être lu par d'autres programmes.</p>
<h2>Broches</h2>
<ul>
<li><b>D0 … D7</b> (entrée) : les bits de l'octet, D0 de poids 1.</li>
<li><b>|CLK</b> (entrée) : horloge : un front montant écrit l'octet ; sur front descendant, /RST est testée.</li>
<li><b>/RST</b> (entrée) : basse lors d'un front descendant, elle vide le fichier et bloque l'écriture jusqu'à ce qu'un front descendant la trouve de nouveau haute.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Fichier [*.*]</b> : le fichier cible (« DATA\BYTES.TXT » par défaut). Si son dossier manque, le fichier est créé dans le dossier « Data ». Si l'écriture échoue, le programme le signale une fois par exécution.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez les bits (par exemple un compteur) sur D0 … D7 et une horloge sur |CLK.</li>
<li>Double-cliquez pour choisir le fichier cible.</li>
<li>Pour vider le fichier, mettez /RST à l'état bas et donnez une impulsion d'horloge.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Dateien.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The edges are the reverse of the writer's: the byte reader reads on the falling edge and samples
// /RST on the rising one, so text copied between the two pages needs its edges swapped. For a file
// of two bytes, the first and second falling edges output them with /EOF high; the third finds
// position 2 equal to the size, sets /EOF low and puts all bits low. The size is asked again at
// each falling edge and the position stays at 2, so a byte appended meanwhile is read at the next
// one.
const THelpTextRegistrar kTBTFileRead("TBTFileRead",
R"kel(<p>Datei Bytes lesen liest bei jeder fallenden Taktflanke das nächste Byte einer Datei und gibt es auf acht Digitalausgängen aus. /EOF meldet, ob noch Daten kamen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>|CLK</b> (Eingang): Takt: fallende Flanke liest das nächste Byte; bei steigender Flanke wird /RST geprüft.</li>
<li><b>/RST</b> (Eingang): low bei einer steigenden Taktflanke spult an den Dateianfang zurück und setzt die Bits auf low.</li>
<li><b>/EOF</b> (Ausgang): high, solange ein Byte gelesen wurde; low am Dateiende oder wenn die Datei fehlt.</li>
<li><b>D7 … D0</b> (Ausgang): die Bits des gelesenen Bytes.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Datei [*.*]</b>: die Datei. Ohne Pfad wird sie zuerst im Projektordner, dann im Datenordner „Data“ gesucht.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Per Doppelklick die Quelldatei wählen.</li>
<li>Einen Takt an |CLK verdrahten.</li>
<li>Die Bits z. B. an einen D/A-Wandler oder LEDs führen und /EOF zum Anhalten nutzen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Dateien.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>File read bytes reads the next byte of a file on every falling clock edge and puts it on eight digital outputs. /EOF tells whether data still came.</p>
<h2>Pins</h2>
<ul>
<li><b>|CLK</b> (input): clock: a falling edge reads the next byte; on a rising edge /RST is checked.</li>
<li><b>/RST</b> (input): low at a rising clock edge rewinds to the start of the file and sets the bits low.</li>
<li><b>/EOF</b> (output): high while a byte was read; low at the end of the file or when the file is missing.</li>
<li><b>D7 … D0</b> (output): the bits of the byte read.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>File [*.*]</b>: the file. Without a path it is looked for in the project folder first, then in the "Data" folder.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Double-click to choose the source file.</li>
<li>Wire a clock to |CLK.</li>
<li>Lead the bits, for example, to a DAC or LEDs and use /EOF to stop.</li>
</ol>
<h2>Example</h2>
<p>The example project "Dateien.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Fichier lecture octets lit l'octet suivant d'un fichier à chaque front descendant de l'horloge et le présente sur huit sorties numériques. /EOF indique si des données sont encore venues.</p>
<h2>Broches</h2>
<ul>
<li><b>|CLK</b> (entrée) : horloge : un front descendant lit l'octet suivant ; sur front montant, /RST est testée.</li>
<li><b>/RST</b> (entrée) : basse lors d'un front montant, elle revient au début du fichier et met les bits à l'état bas.</li>
<li><b>/EOF</b> (sortie) : haute tant qu'un octet a été lu ; basse en fin de fichier ou si le fichier manque.</li>
<li><b>D7 … D0</b> (sortie) : les bits de l'octet lu.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Fichier [*.*]</b> : le fichier. Sans chemin, il est cherché d'abord dans le dossier du projet, puis dans le dossier de données « Data ».</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Double-cliquez pour choisir le fichier source.</li>
<li>Câblez une horloge sur |CLK.</li>
<li>Menez les bits par exemple vers un convertisseur N/A ou des LED et utilisez /EOF pour arrêter.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Dateien.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
