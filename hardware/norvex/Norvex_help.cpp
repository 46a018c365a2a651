// What the maker's serial modules are for and how they are wired, in three languages.
#include "core/HelpText.h"

namespace {

// Gives the ROTX3 text in German, English and French, told apart by position, the order ByLanguage
// uses for the TCP port message; a change to one language has to be carried into the other two.
// The raw strings need the H in their delimiter because the text itself has a closing bracket
// followed by a quote, as in "(write)", which would end a raw string without it. D2..D7 and FREQ
// match TNORVEX_RotxDigitalPort, where code 'J' makes six pins from D2 up and adds FREQ with the
// range 0..255. The pause between polls is the kind of delay DelayPassed measures from the last
// request.
const THelpTextRegistrar kTNORVEX_Rotx{"TNORVEX_Rotx",
R"H(<p>Verbindet die Schaltung mit dem µKOV-Zählermodul ROTX3 an einer (virtuellen) COM-Schnittstelle, 57600 Baud. Das Modul hat drei 32-Bit-Zähler CN1..CN3 und drei 16-Bit-Zähler Z1..Z3. Jeder Zähler zeigt seinen Stand am Ausgang CNx bzw. Zx; eine fallende Flanke an "|RSTx" setzt ihn zurück, eine fallende Flanke an "|LDx" lädt ihn mit dem Wert seines Eingangs "(write)".</p>
<p>Die Leitungen B0..B5, C0..C5 und D2..D7 werden als Digitaleingänge gelesen; Port D lässt sich schreiben (D2..D7), seine Richtung wählen die Eingänge DRD2..DRD7 (High = Eingang), FREQ setzt den Wert des Frequenzausgangs (0..255). Jede Änderung geht als eigener Befehl hinaus, einer pro Zyklus; sonst fragt die Schnittstelle das Modul ab, mit der Pause "Request Delay [ms]" zwischen den Abfragen.</p>
<p>Bleibt eine Antwort länger als 200 ms aus, wird die halbe Antwort verworfen und dieselbe Anfrage erneut gesendet.</p>)H",
R"H(<p>Connects the circuit to the µKOV ROTX3 counter module on a (virtual) COM port at 57600 baud. The module holds three 32-bit counters CN1..CN3 and three 16-bit counters Z1..Z3. Each counter shows its count on its output CNx or Zx; a falling edge on "|RSTx" resets it, a falling edge on "|LDx" loads it with the value on its "(write)" input.</p>
<p>Lines B0..B5, C0..C5 and D2..D7 are read as digital inputs; port D can be written (D2..D7), its direction is chosen by the inputs DRD2..DRD7 (high = input), and FREQ sets the value of the frequency output (0..255). Every change goes out as a command of its own, one per cycle; otherwise the interface polls the module, with the pause "Request Delay [ms]" between polls.</p>
<p>When an answer has not come within 200 ms, the partial answer is dropped and the same request is sent again.</p>)H",
R"H(<p>Relie le circuit au module compteur µKOV ROTX3 sur un port COM (virtuel) à 57600 bauds. Le module a trois compteurs de 32 bits CN1..CN3 et trois de 16 bits Z1..Z3. Chaque compteur montre sa valeur sur sa sortie CNx ou Zx ; un front descendant sur "|RSTx" le remet à zéro, un front descendant sur "|LDx" le charge avec la valeur de son entrée "(write)".</p>
<p>Les lignes B0..B5, C0..C5 et D2..D7 sont lues comme entrées numériques ; le port D peut être écrit (D2..D7), sa direction est choisie par les entrées DRD2..DRD7 (niveau haut = entrée), et FREQ règle la valeur de la sortie de fréquence (0..255). Chaque changement part comme commande propre, une par cycle ; sinon l'interface interroge le module, avec la pause "Request Delay [ms]" entre deux interrogations.</p>
<p>Quand une réponse n'est pas venue en 200 ms, la réponse partielle est rejetée et la même requête est renvoyée.</p>)H"};

// The line names follow SetupMicroKovPort: three ports of six lines make the eighteen, B and C
// counted from 0 and D from 2, and a direction pin is DR plus letter and number, so renaming pins
// there means changing this text. C0..C5 appear twice, as digital lines and as the inputs behind
// ADC0..ADC5. The step rule in numbers: with a reference of 5000 mV one step is 5000 / 1023, about
// 4.89 mV, and a reading of 512 stands for about 2502 mV; with 1100 mV the same reading is about
// 551 mV. The highest 10-bit reading, 1023, equals the reference itself.
const THelpTextRegistrar kTNORVEX_Multi{"TNORVEX_Multi",
R"H(<p>Verbindet die Schaltung mit dem µKOV-Modul PINBAY18 an einer (virtuellen) COM-Schnittstelle, 57600 Baud. Achtzehn Leitungen B0..B5, C0..C5 und D2..D7 sind je nach ihrem Richtungseingang (DRB0.., DRC0.., DRD2..; High = Eingang) Eingänge oder Ausgänge: die Ports "(write)" geben die Ausgangspegel vor, die Ports "(read)" zeigen die gelesenen Pegel.</p>
<p>ADC0..ADC5 zeigen die Spannungen an C0..C5 (10 Bit). Die Referenz wählen Sie unter "ADC VREF": "EXTERNAL", "VCC" oder "INTERNAL 1.1 V", dazu die Referenzspannung in mV; 1023 Schritte entsprechen der Referenz.</p>
<p>Jede Anfrage trägt alle Ausgänge und Richtungen, jede Antwort alle Leitungen und Messwerte. Bleibt eine Antwort länger als 200 ms aus, wird die halbe Antwort verworfen und die Anfrage wiederholt.</p>)H",
R"H(<p>Connects the circuit to the µKOV PINBAY18 module on a (virtual) COM port at 57600 baud. Eighteen lines B0..B5, C0..C5 and D2..D7 are inputs or outputs by their direction inputs (DRB0.., DRC0.., DRD2..; high = input): the "(write)" ports give the output levels, the "(read)" ports show the levels read.</p>
<p>ADC0..ADC5 show the voltages on C0..C5 (10 bits). Choose the reference under "ADC VREF": "EXTERNAL", "VCC" or "INTERNAL 1.1 V", and its voltage in mV; 1023 steps are the reference.</p>
<p>Every request carries all outputs and directions, every answer all lines and readings. When an answer has not come within 200 ms, the partial answer is dropped and the request is sent again.</p>)H",
R"H(<p>Relie le circuit au module µKOV PINBAY18 sur un port COM (virtuel) à 57600 bauds. Dix-huit lignes B0..B5, C0..C5 et D2..D7 sont entrées ou sorties selon leur entrée de direction (DRB0.., DRC0.., DRD2.. ; niveau haut = entrée) : les ports "(write)" donnent les niveaux de sortie, les ports "(read)" montrent les niveaux lus.</p>
<p>ADC0..ADC5 montrent les tensions sur C0..C5 (10 bits). Choisissez la référence sous "ADC VREF" : "EXTERNAL", "VCC" ou "INTERNAL 1.1 V", et sa tension en mV ; 1023 pas valent la référence.</p>
<p>Chaque requête porte toutes les sorties et directions, chaque réponse toutes les lignes et mesures. Quand une réponse n'est pas venue en 200 ms, la réponse partielle est rejetée et la requête renvoyée.</p>)H"};

// The 72 kHz of generator 3 is the module clock divided by 256 (18432000 / 256 = 72000), so the
// two figures belong together. The 200 ms is the lower bound in TNorvexExchange::TimeoutMs and
// holds at 57600 baud while request and answer together have at most 115 bytes: ten times their
// 19.97 ms is 199.7 ms, and the bound wins. With 116 bytes the limit is already 202 ms, so longer
// frames or a slower line need a new figure here and in the two texts above. German and French
// write the clock with a decimal comma, English with a point.
const THelpTextRegistrar kTNorvexFreq{"TNorvexFreq",
R"H(<p>Verbindet die Schaltung mit dem µKOV-Frequenzmodul (Takt 18,432 MHz) an einer (virtuellen) COM-Schnittstelle, 57600 Baud. Der Zähler zeigt Frequenz F, Periode T, vergangene Zeit TE und den Zählerstand CNT; GT wählt das Tor (0 = reines Zählen), eine fallende Flanke an "|RES" setzt den Zähler zurück.</p>
<p>Generator 1 an D6 (Taktquelle SC1, Modus MD1, Vergleichswert CP1) meldet seine Frequenz F1 und Pulsbreite PW1; Generator 2 an D3 (Zeitbasis TB2, Zeiten TH2 und TL2) meldet die Zeiten in Sekunden und PW2; Generator 3 an B3 ist eine 72-kHz-PWM mit CP3. Dazu sechs A/D-Eingänge mit wählbarer Referenz, die Ports B, C und D als Eingänge und sechs Digitalausgänge.</p>
<p>Bleibt eine Antwort länger als 200 ms aus, wird die halbe Antwort verworfen und die Anfrage wiederholt.</p>)H",
R"H(<p>Connects the circuit to the µKOV frequency module (clocked at 18.432 MHz) on a (virtual) COM port at 57600 baud. The counter shows the frequency F, the period T, the time elapsed TE and the count CNT; GT selects the gate (0 = plain counting), a falling edge on "|RES" resets the counter.</p>
<p>Generator 1 on D6 (clock source SC1, mode MD1, compare value CP1) reports its frequency F1 and pulse width PW1; generator 2 on D3 (time base TB2, times TH2 and TL2) reports the times in seconds and PW2; generator 3 on B3 is a 72 kHz PWM set by CP3. There are also six A/D inputs with a chosen reference, ports B, C and D as inputs and six digital outputs.</p>
<p>When an answer has not come within 200 ms, the partial answer is dropped and the request is sent again.</p>)H",
R"H(<p>Relie le circuit au module de fréquence µKOV (horloge de 18,432 MHz) sur un port COM (virtuel) à 57600 bauds. Le compteur montre la fréquence F, la période T, le temps écoulé TE et le compte CNT ; GT choisit la porte (0 = comptage simple), un front descendant sur "|RES" remet le compteur à zéro.</p>
<p>Le générateur 1 sur D6 (source d'horloge SC1, mode MD1, valeur de comparaison CP1) donne sa fréquence F1 et sa largeur d'impulsion PW1 ; le générateur 2 sur D3 (base de temps TB2, durées TH2 et TL2) donne les durées en secondes et PW2 ; le générateur 3 sur B3 est une MLI à 72 kHz réglée par CP3. S'y ajoutent six entrées A/N à référence choisie, les ports B, C et D en entrée et six sorties numériques.</p>
<p>Quand une réponse n'est pas venue en 200 ms, la réponse partielle est rejetée et la requête renvoyée.</p>)H"};

// Unlike the three modules above, the card sends nothing back, so this text has no paragraph on a
// missing answer. The byte rule in numbers: relay number 3 is sent as 0x83 for on and 0x03 for
// off, the top bit being the state. At 9600 baud a byte of ten bits takes about 1.04 ms, well
// inside the 10 ms between two looks. Eight looks at that spacing make a full round of about 80 ms
// at the fastest. The restart rule describes sent states that outlast a run; a driver change that
// forgets them at the start would have to change this sentence in three languages.
const THelpTextRegistrar kTNorvexRelais{"TNorvexRelais",
R"H(<p>Schaltet die acht Relais der USB-Relaiskarte, die das System als (virtuelle) COM-Schnittstelle sieht (9600 Baud). Die Eingänge RL1..RL8 schalten die Relais: über 2,5 V an, darunter aus. Die Karte empfängt nur: ein Byte je geschaltetem Relais, die Relaisnummer plus 0x80 für an.</p>
<p>Die Schnittstelle sieht in jedem Zyklus nach einem Relais, frühestens alle 10 ms; ein geändertes Relais wird also innerhalb von acht Zyklen geschaltet. Ein Relais, das sich seit dem letzten Lauf nicht geändert hat, wird nach einem Neustart nicht erneut gesendet. Ohne gewählte COM-Schnittstelle wird nichts gesendet.</p>)H",
R"H(<p>Switches the eight relays of the USB relay card, which the system sees as a (virtual) COM port (9600 baud). The inputs RL1..RL8 switch the relays: on above 2.5 V, off below. The card only receives: one byte per switched relay, the relay number plus 0x80 for on.</p>
<p>The interface looks at one relay per cycle, at most every 10 ms, so a changed relay is switched within eight cycles. A relay unchanged since the last run is not sent again after a restart. With no COM port chosen nothing is sent.</p>)H",
R"H(<p>Commute les huit relais de la carte relais USB, que le système voit comme un port COM (virtuel) (9600 bauds). Les entrées RL1..RL8 commutent les relais : au-dessus de 2,5 V en marche, au-dessous à l'arrêt. La carte ne fait que recevoir : un octet par relais commuté, le numéro du relais plus 0x80 pour la marche.</p>
<p>L'interface regarde un relais par cycle, au plus toutes les 10 ms ; un relais changé est donc commuté en huit cycles. Un relais inchangé depuis la dernière simulation n'est pas renvoyé après un redémarrage. Sans port COM choisi, rien n'est envoyé.</p>)H"};

}  // namespace
