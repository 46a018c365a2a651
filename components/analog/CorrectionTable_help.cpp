// Help text of the correction table.
#include "core/HelpText.h"

namespace {

const THelpTextRegistrar kTBTKorrekturtabelle("TBTKorrekturtabelle",
R"kel(<p>Die Korrekturtabelle bildet ihren Eingang über eine Tabelle von Wertepaaren (Eingang, Ausgang) auf den Ausgang ab. Zwischen den Punkten wird linear interpoliert, unterhalb des ersten und oberhalb des letzten Punkts linear extrapoliert. So werden Sensoren linearisiert oder Kennlinien korrigiert.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E</b> (Eingang): der zu korrigierende Wert.</li>
<li><b>A</b> (Ausgang): der korrigierte Wert.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Eingang / Ausgang</b>: die Spalten der Tabelle; jede Zeile ist ein Punkt, nach Eingang sortiert.</li>
<li><b>Korrekturwert</b>: die Felder „Eingang“ und „Ausgang“ für einen Punkt.</li>
<li><b>&lt;&lt;&lt; Ändern</b>: übernimmt die Felder in die markierte Zeile.</li>
<li><b>&lt;&lt;&lt; Hinzufügen</b>: fügt die Felder als neuen Punkt ein.</li>
<li><b>Löschen</b>: entfernt die markierte Zeile; mindestens zwei Punkte bleiben.</li>
<li><b>Alles löschen</b>: setzt nach Rückfrage auf die Punkte (0, 0) und (1, 1) zurück.</li>
<li><b>Import...</b>: liest Wertepaare aus einer Textdatei.</li>
<li><b>Zur Laufzeit einstellbar</b>: erlaubt das Öffnen der Tabelle während des Laufs.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Per Doppelklick die Tabelle öffnen.</li>
<li>Für jeden Messpunkt Eingang und Ausgang eintragen und „Hinzufügen“ drücken; mindestens zwei Punkte sind nötig.</li>
<li>Mit OK übernehmen, den Sensor an E und A an die Anzeige verdrahten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Quellen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The correction table maps its input to its output through a table of value pairs (input, output). Between points it interpolates linearly; below the first and above the last point it extrapolates linearly. Use it to linearise sensors or correct characteristic curves.</p>
<h2>Pins</h2>
<ul>
<li><b>E</b> (input): the value to correct.</li>
<li><b>A</b> (output): the corrected value.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Input / Output</b>: the columns of the table; each row is one point, sorted by input.</li>
<li><b>Correction value</b>: the fields "Input" and "Output" for one point.</li>
<li><b>&lt;&lt;&lt; Change</b>: puts the fields into the marked row.</li>
<li><b>&lt;&lt;&lt; Add</b>: adds the fields as a new point.</li>
<li><b>Delete</b>: removes the marked row; at least two points remain.</li>
<li><b>Clear</b>: after a question, goes back to the points (0, 0) and (1, 1).</li>
<li><b>Import...</b>: reads value pairs from a text file.</li>
<li><b>Editable at run-time</b>: allows the table to be opened during a run.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Double-click to open the table.</li>
<li>For each measuring point enter input and output and press "Add"; at least two points are needed.</li>
<li>Confirm with OK, wire the sensor to E and A to the display.</li>
</ol>
<h2>Example</h2>
<p>The example project "Quellen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La table de correction fait correspondre son entrée à sa sortie au moyen d'une table de couples (entrée, sortie). Entre les points, elle interpole linéairement ; sous le premier et au-dessus du dernier point, elle extrapole linéairement. Elle sert à linéariser des capteurs ou à corriger des courbes caractéristiques.</p>
<h2>Broches</h2>
<ul>
<li><b>E</b> (entrée) : la valeur à corriger.</li>
<li><b>A</b> (sortie) : la valeur corrigée.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Entrée / Sortie</b> : les colonnes de la table ; chaque ligne est un point, trié selon l'entrée.</li>
<li><b>Valeur de correction</b> : les champs « Entrée » et « Sortie » d'un point.</li>
<li><b>&lt;&lt;&lt; Changer</b> : reporte les champs dans la ligne marquée.</li>
<li><b>&lt;&lt;&lt; Ajouter</b> : ajoute les champs comme nouveau point.</li>
<li><b>Effacer</b> : supprime la ligne marquée ; au moins deux points restent.</li>
<li><b>Enlever</b> : après confirmation, revient aux points (0, 0) et (1, 1).</li>
<li><b>Import...</b> : lit des couples de valeurs dans un fichier texte.</li>
<li><b>Modifiable en mode-RUN</b> : permet d'ouvrir la table pendant l'exécution.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Double-cliquez pour ouvrir la table.</li>
<li>Pour chaque point de mesure, saisissez l'entrée et la sortie puis appuyez sur « Ajouter » ; deux points au moins sont nécessaires.</li>
<li>Validez par OK, câblez le capteur sur E et A vers l'afficheur.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Quellen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
