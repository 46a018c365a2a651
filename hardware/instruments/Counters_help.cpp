// What the frequency counter interfaces do, in three languages.
#include "core/HelpText.h"
#include "hardware/instruments/HelpCommon.h"

namespace {

// The key repeats the class name from Counters.h and has to stay equal to it. The three texts
// stand in the order German, English, French and must carry the same facts. No comma stands
// between a raw string and its KEL_INSTRUMENT_COM macro: the macro continues the same argument,
// and a comma there would shift the languages after it. The raw strings have no delimiter of their
// own, so quotes such as those around "$D" need no escape, but a closing parenthesis directly
// followed by a quote would end the text early. The object is built along with the program's other
// static objects.
const THelpTextRegistrar kBk{"TBK1856D",
R"(<h2>BK PRECISION 1856D</h2>
<p>Liest den Frequenzzähler 1856D über eine serielle Leitung (9600 Baud, 8 Datenbits, keine Parität, 1 Stoppbit) und fernsteuert ihn. Port "CONTROL": REMOTE High schaltet die Fernsteuerung ein; solange sie an ist, gehen MODE (Funktion 0 bis 4), GATE (Torzeit 0 bis 3) und /HOLD (Low hält die Anzeige) bei jeder Änderung hinaus, beim Einschalten MODE und GATE in jedem Fall. Werte werden auf ganze Zahlen gerundet und begrenzt. Ist REMOTE Low, werden diese Eingänge nicht beachtet. In jedem Schritt wird ein Messwert angefordert.</p>
<p>Port "DATA": "V" ist der Messwert in der Grundeinheit (kHz, MHz, ms und ähnliche Einheiten werden umgerechnet), "$D" und "$U" sind Zahl und Einheit als Text. Die zuletzt gesendeten Einstellungen bleiben über das Ende der Simulation hinaus bekannt und werden beim nächsten Start nicht wiederholt.</p>
<p>Beispielprojekt: Frequenzzaehler.prj.</p>)" KEL_INSTRUMENT_COM_DE,
R"(<h2>BK PRECISION 1856D</h2>
<p>Reads the 1856D frequency counter over a serial line (9600 baud, 8 data bits, no parity, 1 stop bit) and controls it remotely. Port "CONTROL": REMOTE high switches remote control on; while it is on, MODE (function 0 to 4), GATE (gate time 0 to 3) and /HOLD (low holds the display) go out on every change, and MODE and GATE always when remote goes on. Values are rounded to whole numbers and clamped. While REMOTE is low these inputs are not looked at. Every step asks for a reading.</p>
<p>Port "DATA": "V" is the reading in the base unit (kHz, MHz, ms and similar units are converted), "$D" and "$U" are number and unit as text. The settings sent last stay known beyond the end of the run and are not repeated at the next start.</p>
<p>Example project: Frequency_counter.prj.</p>)" KEL_INSTRUMENT_COM_EN,
R"(<h2>BK PRECISION 1856D</h2>
<p>Lit le fréquencemètre 1856D par une ligne série (9600 bauds, 8 bits de données, sans parité, 1 bit d'arrêt) et le commande à distance. Port "CONTROL" : REMOTE à l'état haut active la commande à distance ; tant qu'elle est active, MODE (fonction 0 à 4), GATE (temps de porte 0 à 3) et /HOLD (l'état bas fige l'affichage) partent à chaque changement, et MODE et GATE dans tous les cas à l'activation. Les valeurs sont arrondies à l'entier et limitées. Tant que REMOTE est bas, ces entrées sont ignorées. Chaque pas demande une mesure.</p>
<p>Port "DATA" : "V" est la mesure dans l'unité de base (kHz, MHz, ms et unités semblables sont converties), "$D" et "$U" sont le nombre et l'unité en texte. Les derniers réglages envoyés restent connus après la fin de la simulation et ne sont pas répétés au démarrage suivant.</p>
<p>Projet d'exemple : Frequencemetre.prj.</p>)" KEL_INSTRUMENT_COM_FR};

// The numbers told here mirror Counters.h and have to change with it: 200 ms is kReadPeriodMs, 5
// seconds is the 5000 ms of kAnswerTimeoutMs, and 23 characters is the one line length ParseLine
// acts on. The two times count from different ticks, LastRead for the reads and QueryTick for the
// request, so up to about 25 reads (5000 / 200) fit in before a request is repeated. Since only
// the frequency function sets the outputs, the pins keep their last values while the counter
// measures something else, which a user could take for a steady reading.
const THelpTextRegistrar kMxg{"TVoltcraft_MXG9810A",
R"(<h2>Voltcraft MXG-9810A</h2>
<p>Liest den Frequenzzähler MXG-9810A über eine serielle Leitung (9600 Baud, 8 Datenbits, keine Parität, 1 Stoppbit). Die Schnittstelle fordert einen Messwert an und liest höchstens alle 200 ms. Eine Antwort ist eine Zeile von genau 23 Zeichen; nur Messungen der Frequenzfunktion setzen die Ausgänge: FRQ ist die Frequenz in Hz, GT die Torzeit, A/B der Kanal (High: Kanal A), HLD die Halten-Taste und ATT der Abschwächer. Zeilen anderer Länge werden übergangen. Bleibt eine Antwort 5 Sekunden aus, wird erneut angefragt.</p>
<p>Beispielprojekt: Frequenzzaehler.prj.</p>)" KEL_INSTRUMENT_COM_DE,
R"(<h2>Voltcraft MXG-9810A</h2>
<p>Reads the MXG-9810A frequency counter over a serial line (9600 baud, 8 data bits, no parity, 1 stop bit). The interface asks for a reading and reads at most every 200 ms. An answer is a line of exactly 23 characters; only readings of the frequency function set the outputs: FRQ is the frequency in Hz, GT the gate time, A/B the channel (high: channel A), HLD the hold key and ATT the attenuator. Lines of another length are passed over. When an answer stays away for 5 seconds, the interface asks again.</p>
<p>Example project: Frequency_counter.prj.</p>)" KEL_INSTRUMENT_COM_EN,
R"(<h2>Voltcraft MXG-9810A</h2>
<p>Lit le fréquencemètre MXG-9810A par une ligne série (9600 bauds, 8 bits de données, sans parité, 1 bit d'arrêt). L'interface demande une mesure et lit au plus toutes les 200 ms. Une réponse est une ligne d'exactement 23 caractères ; seules les mesures de la fonction fréquence règlent les sorties : FRQ est la fréquence en Hz, GT le temps de porte, A/B le canal (haut : canal A), HLD la touche de maintien et ATT l'atténuateur. Les lignes d'une autre longueur sont ignorées. Si une réponse manque pendant 5 secondes, l'interface redemande.</p>
<p>Projet d'exemple : Frequencemetre.prj.</p>)" KEL_INSTRUMENT_COM_FR};

}  // namespace
