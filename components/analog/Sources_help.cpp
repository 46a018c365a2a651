// Help texts of the supply, random, ramp, pulse and signal sources.
#include "core/HelpText.h"

namespace {

// The constructor of this constant does the work: it runs during static initialisation and hands
// over the key and three texts, and nothing else here uses the constant's name. The key must stay
// equal to the class name given to KEL_CLASS in Sources.h. The texts come in the order German,
// English, French, so a change of meaning has to be made three times. The delimiter kel lets the
// HTML hold quotes and parentheses freely; a text ends at the first )kel". The level holds from
// the start because SimStart sets output 0 to true and the class declares no Calculate of its own.
const THelpTextRegistrar kTBTVcc("TBTVcc",
R"kel(<p>Die Versorgung Vcc liefert während des ganzen Laufs eine feste 5 (digital: high). Sie legt Eingänge dauerhaft auf high oder liefert eine Konstante 5. Ist ihr Ausgang invertiert, liefert sie 0.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Ausgang): 5 bzw. high vom Start des Laufs an.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Seinen Ausgang mit den Eingängen verbinden, die dauerhaft high sein sollen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Quellen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The Vcc supply delivers a fixed 5 (digital: high) for the whole run. Use it to tie inputs high or as a constant 5. With its output inverted it delivers 0.</p>
<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (output): 5, that is high, from the start of the run.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Connect its output to the inputs that must stay high.</li>
</ol>
<h2>Example</h2>
<p>The example project "Quellen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'alimentation Vcc fournit un 5 fixe (numérique : haut) pendant toute l'exécution. Elle sert à forcer des entrées à l'état haut ou comme constante 5. Sortie inversée, elle fournit 0.</p>
<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (sortie) : 5, soit l'état haut, dès le début de l'exécution.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Reliez sa sortie aux entrées qui doivent rester hautes.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Quellen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The range is written with an absolute value because the two limits may be entered in either
// order: minimum 10 and maximum 4 give analogue values from 10 up to 10 + 6 = 16, not from 4 to
// 10. The output count in digital mode comes from BitCount of the maximum: 255 is 11111111 in
// binary and gives B0 to B7, while the class default of 1 gives B0 alone. The statement that the
// sequence does not repeat rests on the generator being started from the clock at each run start;
// a fixed start makes it repeatable.
const THelpTextRegistrar kTBTRandom("TBTRandom",
R"kel(<p>Der Zufallswert erzeugt bei jedem fünften Simulationsschritt einen neuen gleichverteilten Zufallswert, wahlweise als Analogwert oder als Binärzahl auf Digitalausgängen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>A</b> (Ausgang): analoger Modus: ein Wert zwischen Minimum und Minimum + |Maximum − Minimum|.</li>
<li><b>B0 … Bk</b> (Ausgang): digitaler Modus: die Bits einer ganzen Zufallszahl von Minimum bis Maximum; B0 ist das niederwertigste Bit, die Zahl der Ausgänge richtet sich nach dem Maximum.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Ausgang</b>: „Analog“ für einen Ausgang A oder „Digitale“ für Bitausgänge.</li>
<li><b>Bereich [min]</b>: das Minimum, −99999 bis 99999.</li>
<li><b>Bereich [max]</b>: das Maximum, −99999 bis 99999; im digitalen Modus bestimmt es die Zahl der Bits (255 ergibt 8 Ausgänge).</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und per Doppelklick Modus und Bereich wählen.</li>
<li>Den Ausgang A bzw. die Bits weiterführen.</li>
<li>Bei jedem Lauf wird der Generator neu aus der Uhr gestartet; die Folge wiederholt sich also nicht.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Quellen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The random value produces a new uniformly distributed random value on every fifth simulation step, either as an analogue value or as a binary number on digital outputs.</p>
<h2>Pins</h2>
<ul>
<li><b>A</b> (output): analogue mode: a value between the minimum and minimum + |maximum − minimum|.</li>
<li><b>B0 … Bk</b> (output): digital mode: the bits of a random whole number from minimum to maximum; B0 is the least significant bit, the number of outputs follows the maximum.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Output</b>: "Analogue" for one output A, or "Digital" for bit outputs.</li>
<li><b>Range [min]</b>: the minimum, −99999 to 99999.</li>
<li><b>Range [max]</b>: the maximum, −99999 to 99999; in digital mode it sets the number of bits (255 gives 8 outputs).</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and double-click it to choose mode and range.</li>
<li>Lead output A or the bits on.</li>
<li>Each run seeds the generator from the clock, so the sequence does not repeat.</li>
</ol>
<h2>Example</h2>
<p>The example project "Quellen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La valeur aléatoire produit tous les cinq pas de simulation une nouvelle valeur aléatoire uniforme, soit en valeur analogique, soit en nombre binaire sur des sorties numériques.</p>
<h2>Broches</h2>
<ul>
<li><b>A</b> (sortie) : mode analogique : une valeur entre le minimum et minimum + |maximum − minimum|.</li>
<li><b>B0 … Bk</b> (sortie) : mode numérique : les bits d'un entier aléatoire du minimum au maximum ; B0 est le bit de poids faible, le nombre de sorties dépend du maximum.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Sortie</b> : « Analogique » pour une sortie A ou « Digitale » pour des sorties binaires.</li>
<li><b>Gamme [min]</b> : le minimum, de −99999 à 99999.</li>
<li><b>Gamme [max]</b> : le maximum, de −99999 à 99999 ; en mode numérique il fixe le nombre de bits (255 donne 8 sorties).</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et double-cliquez pour choisir le mode et la gamme.</li>
<li>Menez la sortie A ou les bits plus loin.</li>
<li>Chaque exécution initialise le générateur à partir de l'horloge : la suite ne se répète pas.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Quellen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Two pins are called T, the duration going in and the elapsed seconds coming out, so the words
// input and output must stay beside the names. The bar in |RUN is part of the pin name. For a
// linear ramp with Y1 = 2, Y2 = 10 and T = 4, Y stands at 2 + 8 * 1/4 = 4 after one second. The
// latched values have their own fields t_, y1_ and y2_, so moving a slider during a ramp does not
// bend it; Y0 has no such field. An unconnected |RUN stays high and thus gives no falling edge.
const THelpTextRegistrar kTBTRampenGenerator("TBTRampenGenerator",
R"kel(<p>Der Rampengenerator fährt seinen Ausgang in einer einstellbaren Zeit linear von einem Start- zu einem Endwert, sobald der Starteingang von high nach low wechselt. Außerhalb einer Rampe gibt er den Ruhewert aus.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>Y1</b> (Eingang): der Startwert der Rampe.</li>
<li><b>Y2</b> (Eingang): der Endwert der Rampe.</li>
<li><b>T</b> (Eingang): die Dauer der Rampe in Sekunden; Y1, Y2 und T werden beim Start übernommen.</li>
<li><b>Y0</b> (Eingang): der Ruhewert außerhalb der Rampe.</li>
<li><b>|RUN</b> (Eingang): Start bei fallender Flanke (high → low); ein Wechsel nach high bricht eine laufende Rampe ab. Offen liest er high, die Rampe startet also nie.</li>
<li><b>RUN</b> (Ausgang): digital high, solange die Rampe läuft.</li>
<li><b>T</b> (Ausgang): die seit dem Start verstrichenen Sekunden.</li>
<li><b>Y</b> (Ausgang): der Rampenwert bzw. der Ruhewert.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Start-, End- und Ruhewert sowie die Dauer mit Festwerten oder Reglern verdrahten.</li>
<li>|RUN an einen Taster legen (Taster drücken und loslassen startet).</li>
<li>Y an den Verbraucher, RUN zum Beispiel an eine LED führen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Quellen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The ramp generator drives its output linearly from a start value to an end value in an adjustable time as soon as its start input changes from high to low. Outside a ramp it outputs the rest value.</p>
<h2>Pins</h2>
<ul>
<li><b>Y1</b> (input): the start value of the ramp.</li>
<li><b>Y2</b> (input): the end value of the ramp.</li>
<li><b>T</b> (input): the duration of the ramp in seconds; Y1, Y2 and T are latched at the start.</li>
<li><b>Y0</b> (input): the rest value outside a ramp.</li>
<li><b>|RUN</b> (input): starts on a falling edge (high → low); a change back to high aborts a running ramp. Unconnected it reads high, so the ramp never starts.</li>
<li><b>RUN</b> (output): digital high while the ramp runs.</li>
<li><b>T</b> (output): the seconds elapsed since the start.</li>
<li><b>Y</b> (output): the ramp value or the rest value.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Wire start, end and rest values and the duration with fixed values or sliders.</li>
<li>Connect |RUN to a push-button (pressing and releasing starts the ramp).</li>
<li>Lead Y to the consumer and RUN, for example, to an LED.</li>
</ol>
<h2>Example</h2>
<p>The example project "Quellen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le générateur de rampe mène sa sortie linéairement d'une valeur de départ à une valeur finale en un temps réglable, dès que son entrée de départ passe de haut à bas. Hors rampe, il fournit la valeur de repos.</p>
<h2>Broches</h2>
<ul>
<li><b>Y1</b> (entrée) : la valeur de départ de la rampe.</li>
<li><b>Y2</b> (entrée) : la valeur finale de la rampe.</li>
<li><b>T</b> (entrée) : la durée de la rampe en secondes ; Y1, Y2 et T sont figés au départ.</li>
<li><b>Y0</b> (entrée) : la valeur de repos hors rampe.</li>
<li><b>|RUN</b> (entrée) : départ sur front descendant (haut → bas) ; un retour à l'état haut interrompt la rampe. Non câblée, elle est haute : la rampe ne démarre jamais.</li>
<li><b>RUN</b> (sortie) : numérique, haute pendant la rampe.</li>
<li><b>T</b> (sortie) : les secondes écoulées depuis le départ.</li>
<li><b>Y</b> (sortie) : la valeur de la rampe ou la valeur de repos.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez les valeurs de départ, finale et de repos ainsi que la durée avec des valeurs fixes ou des curseurs.</li>
<li>Reliez |RUN à un bouton-poussoir (appuyer puis relâcher lance la rampe).</li>
<li>Menez Y vers le consommateur et RUN par exemple vers une LED.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Quellen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The frequency follows from the sum of both times: 0.5 + 0.5 is a period of 1 s, or 1 Hz, while
// TH = 0.2 and TL = 0.3 give 0.5 s, or 2 Hz, with CLK high for 40 % of it. Because a run opens
// with the low phase, the first rising edge comes after about TL seconds, not at once. The promise
// about the mean period depends on time overshot in one phase counting towards the next: a 0.5 s
// phase noticed at 0.52 s must leave 0.02 s for the following one, or each long step would stretch
// the period.
const THelpTextRegistrar kTBTPulse("TBTPulse",
R"kel(<p>Der Pulsgenerator erzeugt ein Rechtecksignal mit getrennt einstellbarer High- und Low-Dauer in Sekunden echter Zeit. Nach dem Start beginnt er mit einer Low-Phase.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>TH</b> (Eingang): die High-Dauer in Sekunden; negative Werte zählen als 0.</li>
<li><b>TL</b> (Eingang): die Low-Dauer in Sekunden; negative Werte zählen als 0.</li>
<li><b>CLK</b> (Ausgang): das Taktsignal, digital.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>TH und TL mit Festwerten verdrahten, z. B. 0,5 und 0,5 für 1 Hz.</li>
<li>CLK an Zähler, LEDs oder getaktete Bauteile führen.</li>
<li>Die mittlere Periode bleibt TH + TL, auch wenn Simulationsschritte lang sind.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Quellen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The pulse generator produces a square wave with separately adjustable high and low times in seconds of real time. After the start it begins with a low phase.</p>
<h2>Pins</h2>
<ul>
<li><b>TH</b> (input): the high time in seconds; negative values count as 0.</li>
<li><b>TL</b> (input): the low time in seconds; negative values count as 0.</li>
<li><b>CLK</b> (output): the clock signal, digital.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Wire TH and TL with fixed values, for example 0.5 and 0.5 for 1 Hz.</li>
<li>Lead CLK to counters, LEDs or clocked components.</li>
<li>The mean period stays TH + TL even when simulation steps are long.</li>
</ol>
<h2>Example</h2>
<p>The example project "Quellen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le générateur d'impulsions produit un signal carré dont les durées haute et basse se règlent séparément en secondes de temps réel. Après le départ, il commence par une phase basse.</p>
<h2>Broches</h2>
<ul>
<li><b>TH</b> (entrée) : la durée haute en secondes ; une valeur négative compte pour 0.</li>
<li><b>TL</b> (entrée) : la durée basse en secondes ; une valeur négative compte pour 0.</li>
<li><b>CLK</b> (sortie) : le signal d'horloge, numérique.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez TH et TL avec des valeurs fixes, par exemple 0,5 et 0,5 pour 1 Hz.</li>
<li>Menez CLK vers des compteurs, des LED ou des composants cadencés.</li>
<li>La période moyenne reste TH + TL même si les pas de simulation sont longs.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Quellen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The lower limit of 0.001 Hz means a longest period of 1000 s, and it also keeps an open or zero
// f from asking for an endless period. Amplitude is measured from zero, so A = 3 gives a swing of
// 6, from -3 to +3. The promise of a smooth phase excludes working out the phase as run time times
// f: at 10.25 s a change from 1 Hz to 2 Hz would then jump from 0.25 to 0.5 of a period. A change
// to the phase handling in TBTFktGenerator therefore has to keep this sentence true in three
// languages.
const THelpTextRegistrar kTBTFktGenerator("TBTFktGenerator",
R"kel(<p>Der Signalgenerator liefert gleichzeitig fünf periodische Kurvenformen mit gemeinsamer Frequenz und Amplitude, alle zwischen −A und +A.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>f</b> (Eingang): die Frequenz in Hz; unter 0,001 Hz gilt 0,001 Hz.</li>
<li><b>A</b> (Eingang): die Amplitude.</li>
<li><b>DWN</b> (Ausgang): fallender Sägezahn.</li>
<li><b>RUP</b> (Ausgang): steigender Sägezahn.</li>
<li><b>TRI</b> (Ausgang): Dreieck.</li>
<li><b>REC</b> (Ausgang): Rechteck.</li>
<li><b>SIN</b> (Ausgang): Sinus.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>f und A mit Festwerten oder Reglern verdrahten.</li>
<li>Die gewünschte Kurvenform an einen Y(t)-Schreiber oder ein Oszilloskop führen.</li>
<li>Eine Frequenzänderung im Lauf setzt die Phase stetig fort.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Quellen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The signal generator delivers five periodic waveforms at once with a common frequency and amplitude, all between −A and +A.</p>
<h2>Pins</h2>
<ul>
<li><b>f</b> (input): the frequency in Hz; below 0.001 Hz it counts as 0.001 Hz.</li>
<li><b>A</b> (input): the amplitude.</li>
<li><b>DWN</b> (output): falling sawtooth.</li>
<li><b>RUP</b> (output): rising sawtooth.</li>
<li><b>TRI</b> (output): triangle.</li>
<li><b>REC</b> (output): square wave.</li>
<li><b>SIN</b> (output): sine.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Wire f and A with fixed values or sliders.</li>
<li>Lead the waveform you need to a Y(t) recorder or an oscilloscope.</li>
<li>A change of frequency during a run continues the phase smoothly.</li>
</ol>
<h2>Example</h2>
<p>The example project "Quellen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le générateur de signal fournit simultanément cinq formes d'onde périodiques de fréquence et d'amplitude communes, toutes comprises entre −A et +A.</p>
<h2>Broches</h2>
<ul>
<li><b>f</b> (entrée) : la fréquence en Hz ; en dessous de 0,001 Hz, elle vaut 0,001 Hz.</li>
<li><b>A</b> (entrée) : l'amplitude.</li>
<li><b>DWN</b> (sortie) : dent de scie descendante.</li>
<li><b>RUP</b> (sortie) : dent de scie montante.</li>
<li><b>TRI</b> (sortie) : triangle.</li>
<li><b>REC</b> (sortie) : signal carré.</li>
<li><b>SIN</b> (sortie) : sinus.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez f et A avec des valeurs fixes ou des curseurs.</li>
<li>Menez la forme d'onde utile vers un enregistreur Y(t) ou un oscilloscope.</li>
<li>Un changement de fréquence en cours d'exécution prolonge la phase sans saut.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Quellen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
