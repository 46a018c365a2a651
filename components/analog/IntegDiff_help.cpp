// Help texts of the integrator and the differentiator.
#include "core/HelpText.h"

namespace {

// The object is not used by name again in this file; constructing it at namespace scope hands the
// texts over, so an apparently unused constant must stay. The first argument is spelled exactly
// like the class in IntegDiff.h. German, English and French follow in that order, all const char
// literals, so the compiler cannot notice two swapped languages. Each literal ends only at its
// closing delimiter with kel, which lets quotes and parentheses stand unescaped, and its line
// breaks belong to the text. As a check on the wording: an input held at 2 for 3 s raises the sum
// by 6.
const THelpTextRegistrar kTBTIntegrierer("TBTIntegrierer",
R"kel(<p>Der Integrierer summiert seinen Eingang über die echte Zeit: der Ausgang wächst je Sekunde um den Eingangswert. Er zählt etwa eine Durchflussmenge aus einem Durchfluss oder einen Weg aus einer Geschwindigkeit. Die Summe ist nicht begrenzt.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E</b> (Eingang): der zu integrierende Wert (pro Sekunde).</li>
<li><b>/RST</b> (Eingang): Rücksetzen, digital und low-aktiv; offen liest er high, also kein Rücksetzen. Low setzt die Summe auf 0.</li>
<li><b>A</b> (Ausgang): die Summe.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Abtastrate</b>: wie oft gerechnet wird: „Max“ in jedem Simulationsschritt, sonst in festen Abständen von 1 ms bis 30 min. Die Zeit wird als echte verstrichene Zeit gemessen, unabhängig von der Simulationsgeschwindigkeit.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Die Summe wird am Ende des Laufs in der Laufzeitwertedatei gespeichert; der nächste Lauf zählt dort weiter. Zum Neubeginn /RST kurz auf low legen.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Den Wert an E verdrahten.</li>
<li>Für einen Neustart einen Taster an /RST legen (mit invertiertem Eingang oder einem Öffner).</li>
<li>A anzeigen, z. B. mit einer Zahlenanzeige.</li>
</ol>)kel",
R"kel(<p>The integrator sums its input over real time: the output grows each second by the input value. It totals, for example, a volume from a flow or a distance from a speed. The sum is not limited.</p>
<h2>Pins</h2>
<ul>
<li><b>E</b> (input): the value to integrate (per second).</li>
<li><b>/RST</b> (input): reset, digital and active low; unconnected it reads high, so no reset. Low sets the sum to 0.</li>
<li><b>A</b> (output): the sum.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Sample rate</b>: how often the component computes: "Max" on every simulation step, otherwise at a fixed interval from 1 ms to 30 min. Time is measured as real elapsed time, whatever the simulation speed.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>Run-time values</h2>
<p>The sum is saved in the run-time value file at the end of a run; the next run continues from it. To start again, pull /RST low briefly.</p>
<h2>How to use it</h2>
<ol>
<li>Wire the value to E.</li>
<li>For a restart connect a push-button to /RST (inverted input or a break contact).</li>
<li>Show A, for example on a numeric display.</li>
</ol>)kel",
R"kel(<p>L'intégrateur cumule son entrée en temps réel : la sortie croît chaque seconde de la valeur d'entrée. Il totalise par exemple un volume à partir d'un débit ou une distance à partir d'une vitesse. La somme n'est pas limitée.</p>
<h2>Broches</h2>
<ul>
<li><b>E</b> (entrée) : la valeur à intégrer (par seconde).</li>
<li><b>/RST</b> (entrée) : remise à zéro, numérique et active à l'état bas ; non câblée, elle est haute : pas de remise à zéro. L'état bas remet la somme à 0.</li>
<li><b>A</b> (sortie) : la somme.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Taux d´echantillonage</b> : fréquence du calcul : « Max » à chaque pas de simulation, sinon à intervalle fixe de 1 ms à 30 min. Le temps est mesuré en temps réel écoulé, quelle que soit la vitesse de simulation.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La somme est enregistrée en fin d'exécution dans le fichier des valeurs d'exécution ; l'exécution suivante continue à partir d'elle. Pour repartir de zéro, mettez brièvement /RST à l'état bas.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la valeur sur E.</li>
<li>Pour une remise à zéro, reliez un bouton-poussoir à /RST (entrée inversée ou contact à ouverture).</li>
<li>Affichez A, par exemple sur un afficheur numérique.</li>
</ol>)kel");

// The three texts describe the same pins and settings and have to be changed together, as nothing
// here compares them. The remark on the first computation rests on PrevInput, which begins at 0:
// with the filter off and X constant at 5, a first step measured over 0.1 s gives 5 / 0.1 = 50,
// and the next gives 0. In steady use a rise from 2 to 2.5 within 0.1 s gives 5 per second. The
// default of 10 Hz is repeated here by hand as plain text, so a changed default needs an edit in
// each language.
const THelpTextRegistrar kTBTDifferenzierer("TBTDifferenzierer",
R"kel(<p>Der Differenzierer gibt die Änderungsgeschwindigkeit seines Eingangs aus: Änderung geteilt durch die verstrichene Zeit in Sekunden. Ein Glättungsfilter kann Rauschen vor dem Differenzieren dämpfen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X</b> (Eingang): das Eingangssignal.</li>
<li><b>/RST</b> (Eingang): Rücksetzen, digital und low-aktiv; offen liest er high, also kein Rücksetzen. Low setzt Ausgang und Filter zurück.</li>
<li><b>Y</b> (Ausgang): die Steigung von X je Sekunde. Die erste Rechnung nach Start oder Rücksetzen vergleicht mit 0.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Abtastrate</b>: wie oft gerechnet wird: „Max“ in jedem Simulationsschritt, sonst in festen Abständen von 1 ms bis 30 min. Die Zeit wird als echte verstrichene Zeit gemessen, unabhängig von der Simulationsgeschwindigkeit.</li>
<li><b>Filter</b>: Abschnitt des Glättungsfilters: vier Tiefpassstufen erster Ordnung, die das Signal vor dem Differenzieren beruhigen.</li>
<li><b>Aktivieren</b>: schaltet das Filter ein; ausgeschaltet wird das Signal unverändert durchgereicht.</li>
<li><b>Filter fo [Hz]</b>: die Eckfrequenz der Stufen in Hertz (Vorgabe 10 Hz).</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>X verdrahten.</li>
<li>Eine feste Abtastrate (z. B. 100 ms) gibt ruhigere Werte als „Max“.</li>
<li>Bei verrauschtem Signal das Filter aktivieren.</li>
</ol>)kel",
R"kel(<p>The differentiator outputs the rate of change of its input: the change divided by the elapsed time in seconds. A smoothing filter can damp noise before differentiation.</p>
<h2>Pins</h2>
<ul>
<li><b>X</b> (input): the input signal.</li>
<li><b>/RST</b> (input): reset, digital and active low; unconnected it reads high, so no reset. Low resets output and filter.</li>
<li><b>Y</b> (output): the slope of X per second. The first computation after a start or reset compares with 0.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Sample rate</b>: how often the component computes: "Max" on every simulation step, otherwise at a fixed interval from 1 ms to 30 min. Time is measured as real elapsed time, whatever the simulation speed.</li>
<li><b>Filter</b>: section of the smoothing filter: four first-order low-pass stages that calm the signal before it is differentiated.</li>
<li><b>Enable</b>: switches the filter on; when off, the signal passes unchanged.</li>
<li><b>Filter fo [Hz]</b>: the corner frequency of the stages in hertz (10 Hz by default).</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Wire X.</li>
<li>A fixed sample rate (for example 100 ms) gives calmer values than "Max".</li>
<li>For a noisy signal enable the filter.</li>
</ol>)kel",
R"kel(<p>Le dérivateur fournit la vitesse de variation de son entrée : la variation divisée par le temps écoulé en secondes. Un filtre de lissage peut atténuer le bruit avant la dérivation.</p>
<h2>Broches</h2>
<ul>
<li><b>X</b> (entrée) : le signal d'entrée.</li>
<li><b>/RST</b> (entrée) : remise à zéro, numérique et active à l'état bas ; non câblée, elle est haute : pas de remise à zéro. L'état bas réinitialise la sortie et le filtre.</li>
<li><b>Y</b> (sortie) : la pente de X par seconde. Le premier calcul après un départ ou une remise à zéro compare avec 0.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Taux d´echantillonage</b> : fréquence du calcul : « Max » à chaque pas de simulation, sinon à intervalle fixe de 1 ms à 30 min. Le temps est mesuré en temps réel écoulé, quelle que soit la vitesse de simulation.</li>
<li><b>Filtre</b> : section du filtre de lissage : quatre étages passe-bas du premier ordre qui calment le signal avant la dérivation.</li>
<li><b>Activer</b> : met le filtre en service ; hors service, le signal passe inchangé.</li>
<li><b>Filtre fo [Hz]</b> : la fréquence de coupure des étages en hertz (10 Hz par défaut).</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez X.</li>
<li>Un taux fixe (par exemple 100 ms) donne des valeurs plus calmes que « Max ».</li>
<li>Pour un signal bruité, activez le filtre.</li>
</ol>)kel");

}  // namespace
