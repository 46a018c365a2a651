// Help texts of the system date and time components.
#include "core/HelpText.h"

namespace {

// The pins are listed in the order of the date names in NameOutputs, which is also the index order
// used by Calculate. DOW starts at 1 because Calculate adds 1 to a weekday counted from Sunday =
// 0, so a Wednesday, 3 on the clock side, arrives as 4; a comparator set by the zero-based count
// would switch a day early. The year goes out unshortened, hence four digits, while the look of
// "$" depends on the locale's short date format. A component loaded from an older record has the
// four number pins but not "$", although the text lists five.
const THelpTextRegistrar kTBTSysDate("TBTSysDate",
R"kel(<p>Das Systemdatum gibt in jedem Simulationsschritt das heutige Datum des Rechners aus, als Zahlen und als Text. Damit lassen sich Abläufe nach Wochentag oder Datum steuern.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>DOW</b> (Ausgang): der Wochentag: 1 = Sonntag bis 7 = Samstag.</li>
<li><b>D</b> (Ausgang): der Tag im Monat, 1 bis 31.</li>
<li><b>M</b> (Ausgang): der Monat, 1 bis 12.</li>
<li><b>Y</b> (Ausgang): das Jahr, vierstellig.</li>
<li><b>$</b> (Ausgang): das Datum als Text im kurzen Datumsformat des Systems.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen; es hat keine Eingänge.</li>
<li>Die gewünschten Ausgänge an Anzeigen oder Vergleicher führen.</li>
<li>Zwischen zwei Läufen behalten die Ausgänge ihren letzten Wert.</li>
</ol>)kel",
R"kel(<p>The system date outputs the computer's current date on every simulation step, as numbers and as text. Use it to control sequences by weekday or date.</p>
<h2>Pins</h2>
<ul>
<li><b>DOW</b> (output): the day of the week: 1 = Sunday to 7 = Saturday.</li>
<li><b>D</b> (output): the day of the month, 1 to 31.</li>
<li><b>M</b> (output): the month, 1 to 12.</li>
<li><b>Y</b> (output): the year, four digits.</li>
<li><b>$</b> (output): the date as text in the system's short date format.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board; it has no inputs.</li>
<li>Lead the outputs you need to displays or comparators.</li>
<li>Between runs the outputs keep their last values.</li>
</ol>)kel",
R"kel(<p>La date système fournit à chaque pas de simulation la date du jour de l'ordinateur, en nombres et en texte. Elle permet de piloter des séquences selon le jour ou la date.</p>
<h2>Broches</h2>
<ul>
<li><b>DOW</b> (sortie) : le jour de la semaine : 1 = dimanche à 7 = samedi.</li>
<li><b>D</b> (sortie) : le jour du mois, de 1 à 31.</li>
<li><b>M</b> (sortie) : le mois, de 1 à 12.</li>
<li><b>Y</b> (sortie) : l'année sur quatre chiffres.</li>
<li><b>$</b> (sortie) : la date en texte au format de date court du système.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit ; il n'a pas d'entrée.</li>
<li>Menez les sorties utiles vers des afficheurs ou des comparateurs.</li>
<li>Entre deux exécutions, les sorties gardent leur dernière valeur.</li>
</ol>)kel");

// The pins run from the smallest unit to the largest, as in NameOutputs, so ms is output 0 and H
// output 3. M means minutes here but the month in the date component. In the comparator example, H
// = 7 and M = 30 both match for the whole minute from 07:30:00 to 07:30:59, so a action meant for
// one moment needs S as well or an edge at the consumer. The hours run from 0 to 23 whatever the
// system's format, because Calculate passes the number on directly; "$" alone follows the locale's
// long time format.
const THelpTextRegistrar kTBTSysTime("TBTSysTime",
R"kel(<p>Die Systemzeit gibt in jedem Simulationsschritt die Uhrzeit des Rechners aus, zerlegt in Stunden, Minuten, Sekunden und Millisekunden sowie als Text.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>ms</b> (Ausgang): die Millisekunden, 0 bis 999.</li>
<li><b>S</b> (Ausgang): die Sekunden, 0 bis 59.</li>
<li><b>M</b> (Ausgang): die Minuten, 0 bis 59.</li>
<li><b>H</b> (Ausgang): die Stunden, 0 bis 23.</li>
<li><b>$</b> (Ausgang): die Uhrzeit als Text im langen Zeitformat des Systems.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen; es hat keine Eingänge.</li>
<li>Zum Beispiel H und M mit Vergleichern verbinden, um zu einer Uhrzeit zu schalten.</li>
<li>$ an eine Textanzeige führen, um die Uhrzeit zu zeigen.</li>
</ol>)kel",
R"kel(<p>The system time outputs the computer's time of day on every simulation step, split into hours, minutes, seconds and milliseconds, and as text.</p>
<h2>Pins</h2>
<ul>
<li><b>ms</b> (output): the milliseconds, 0 to 999.</li>
<li><b>S</b> (output): the seconds, 0 to 59.</li>
<li><b>M</b> (output): the minutes, 0 to 59.</li>
<li><b>H</b> (output): the hours, 0 to 23.</li>
<li><b>$</b> (output): the time as text in the system's long time format.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board; it has no inputs.</li>
<li>For example connect H and M to comparators to switch at a time of day.</li>
<li>Lead $ to a text display to show the time.</li>
</ol>)kel",
R"kel(<p>L'heure système fournit à chaque pas de simulation l'heure de l'ordinateur, décomposée en heures, minutes, secondes et millisecondes, ainsi qu'en texte.</p>
<h2>Broches</h2>
<ul>
<li><b>ms</b> (sortie) : les millisecondes, de 0 à 999.</li>
<li><b>S</b> (sortie) : les secondes, de 0 à 59.</li>
<li><b>M</b> (sortie) : les minutes, de 0 à 59.</li>
<li><b>H</b> (sortie) : les heures, de 0 à 23.</li>
<li><b>$</b> (sortie) : l'heure en texte au format d'heure long du système.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit ; il n'a pas d'entrée.</li>
<li>Reliez par exemple H et M à des comparateurs pour commuter à une heure donnée.</li>
<li>Menez $ vers un afficheur de texte pour montrer l'heure.</li>
</ol>)kel");

}  // namespace
