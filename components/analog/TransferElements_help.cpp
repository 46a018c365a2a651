// Help texts of the PT1, PT2 and DT1 elements.
#include "core/HelpText.h"

namespace {

// The key is spelled like the component class, and the three raw strings hold the same help page
// in German, English and French, told apart only by position. A change to the pins or settings
// must reach all three. The 63 % is 1 - 1/e, the exact answer after T1. At a fixed interval
// TBTPT1::Calculate only approximates it: with X = P = 1, 1/T1 = 2 and 0.1 s steps, Y runs 0.2,
// 0.36, 0.488 and reaches 0.672 after five steps (0.5 s). Continuing from the last run needs
// LoadDefaultSet to come after SimStart, which sets Z to 0.
const THelpTextRegistrar kTBTPT1("TBTPT1",
R"kel(<p>Das PT1-Glied ist ein Verzögerungsglied erster Ordnung: der Ausgang nähert sich dem P-fachen des Eingangs exponentiell mit der Zeitkonstante T1. Damit wird eine träge Regelstrecke nachgebildet oder ein Signal geglättet. Gerechnet wird in echter verstrichener Zeit.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X</b> (Eingang): das Eingangssignal.</li>
<li><b>P</b> (Eingang): die Verstärkung.</li>
<li><b>1/T1</b> (Eingang): der Kehrwert der Zeitkonstante in 1/s (2 bedeutet T1 = 0,5 s).</li>
<li><b>/RST</b> (Eingang): Rücksetzen, digital und low-aktiv; offen liest er high, also kein Rücksetzen. Low setzt Zustand und Ausgang auf 0.</li>
<li><b>Y</b> (Ausgang): der verzögerte Wert.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Abtastrate</b>: wie oft gerechnet wird: „Max“ in jedem Simulationsschritt, sonst in festen Abständen von 1 ms bis 30 min. Die Zeit wird als echte verstrichene Zeit gemessen, unabhängig von der Simulationsgeschwindigkeit.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Am Ende des Laufs wird der innere Zustand in der Laufzeitwertedatei des Projekts gespeichert; der nächste Lauf setzt dort fort.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>X, P und 1/T1 verdrahten (z. B. P = 1, 1/T1 = 1).</li>
<li>Im Dialog die Abtastrate wählen; „Max“ rechnet in jedem Schritt.</li>
<li>Einen Sprung an X legen und Y mit einem Y(t)-Schreiber ansehen: nach T1 sind etwa 63 % des Endwerts erreicht.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Regelungstechnik.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The PT1 element is a first-order lag: the output approaches P times the input exponentially with the time constant T1. Use it to model a sluggish controlled system or to smooth a signal. It computes on real elapsed time.</p>
<h2>Pins</h2>
<ul>
<li><b>X</b> (input): the input signal.</li>
<li><b>P</b> (input): the gain.</li>
<li><b>1/T1</b> (input): the reciprocal of the time constant in 1/s (2 means T1 = 0.5 s).</li>
<li><b>/RST</b> (input): reset, digital and active low; unconnected it reads high, so no reset. Low sets state and output to 0.</li>
<li><b>Y</b> (output): the lagged value.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Sample rate</b>: how often the component computes: "Max" on every simulation step, otherwise at a fixed interval from 1 ms to 30 min. Time is measured as real elapsed time, whatever the simulation speed.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>Run-time values</h2>
<p>At the end of a run the inner state is saved in the project's run-time value file; the next run continues from it.</p>
<h2>How to use it</h2>
<ol>
<li>Wire X, P and 1/T1 (for example P = 1, 1/T1 = 1).</li>
<li>Choose the sample rate in the dialog; "Max" computes on every step.</li>
<li>Apply a step to X and watch Y on a Y(t) recorder: after T1 about 63 % of the final value is reached.</li>
</ol>
<h2>Example</h2>
<p>The example project "Regelungstechnik.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'élément PT1 est un retard du premier ordre : la sortie tend exponentiellement vers P fois l'entrée avec la constante de temps T1. Il modélise un système lent ou lisse un signal. Il calcule en temps réel écoulé.</p>
<h2>Broches</h2>
<ul>
<li><b>X</b> (entrée) : le signal d'entrée.</li>
<li><b>P</b> (entrée) : le gain.</li>
<li><b>1/T1</b> (entrée) : l'inverse de la constante de temps en 1/s (2 signifie T1 = 0,5 s).</li>
<li><b>/RST</b> (entrée) : remise à zéro, numérique et active à l'état bas ; non câblée, elle est haute : pas de remise à zéro. L'état bas met l'état et la sortie à 0.</li>
<li><b>Y</b> (sortie) : la valeur retardée.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Taux d´echantillonage</b> : fréquence du calcul : « Max » à chaque pas de simulation, sinon à intervalle fixe de 1 ms à 30 min. Le temps est mesuré en temps réel écoulé, quelle que soit la vitesse de simulation.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>En fin d'exécution, l'état interne est enregistré dans le fichier des valeurs d'exécution du projet ; l'exécution suivante repart de là.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez X, P et 1/T1 (par exemple P = 1, 1/T1 = 1).</li>
<li>Choisissez le taux d'échantillonnage dans le dialogue ; « Max » calcule à chaque pas.</li>
<li>Appliquez un échelon sur X et observez Y sur un enregistreur Y(t) : après T1, environ 63 % de la valeur finale sont atteints.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Regelungstechnik.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The markup is HTML, so "D < 1" must be written with an entity, while quotes and parentheses
// stand as they are up to the closing delimiter. The advice on the interval follows from
// TBTPT2::Calculate, which steps V first and then Y with the new V, both scaled by h/T. For the
// example values (1/T = 5, D = 0.3) and X = 1, h = 0.01 s gives Y = 0.0025, then about 0.0074, a
// smooth rise that later overshoots by roughly 37 %. With h = 1 s the factor is 5, and Y jumps to
// 25 and then to -625.
const THelpTextRegistrar kTBTPT2("TBTPT2",
R"kel(<p>Das PT2-Glied ist ein Verzögerungsglied zweiter Ordnung mit Dämpfung. Je nach Dämpfung D schwingt der Ausgang über (D &lt; 1) oder läuft kriechend ein (D ≥ 1). Es bildet Strecken wie ein Feder-Masse-System nach.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X</b> (Eingang): das Eingangssignal.</li>
<li><b>P</b> (Eingang): die Verstärkung; der Ausgang strebt gegen P × X.</li>
<li><b>1/T</b> (Eingang): die Kennkreisfrequenz in 1/s.</li>
<li><b>D</b> (Eingang): die Dämpfung; 0 ergibt eine ungedämpfte Schwingung.</li>
<li><b>/RST</b> (Eingang): Rücksetzen, digital und low-aktiv; offen liest er high, also kein Rücksetzen. Low setzt Zustände und Ausgang auf 0.</li>
<li><b>Y</b> (Ausgang): der Ausgangswert.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Abtastrate</b>: wie oft gerechnet wird: „Max“ in jedem Simulationsschritt, sonst in festen Abständen von 1 ms bis 30 min. Die Zeit wird als echte verstrichene Zeit gemessen, unabhängig von der Simulationsgeschwindigkeit.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Am Ende des Laufs werden beide inneren Zustände in der Laufzeitwertedatei gespeichert und beim nächsten Lauf wieder geladen.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>X, P, 1/T und D verdrahten, z. B. P = 1, 1/T = 5, D = 0,3.</li>
<li>Einen Sprung an X geben und Y auf einem Y(t)-Schreiber ansehen.</li>
<li>Bei fester Abtastrate muss das Intervall klein gegen T sein, sonst wird die Rechnung instabil.</li>
</ol>)kel",
R"kel(<p>The PT2 element is a second-order lag with damping. Depending on the damping D the output overshoots (D &lt; 1) or creeps in (D ≥ 1). It models systems such as a spring and mass.</p>
<h2>Pins</h2>
<ul>
<li><b>X</b> (input): the input signal.</li>
<li><b>P</b> (input): the gain; the output tends towards P × X.</li>
<li><b>1/T</b> (input): the natural angular frequency in 1/s.</li>
<li><b>D</b> (input): the damping; 0 gives an undamped oscillation.</li>
<li><b>/RST</b> (input): reset, digital and active low; unconnected it reads high, so no reset. Low sets states and output to 0.</li>
<li><b>Y</b> (output): the output value.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Sample rate</b>: how often the component computes: "Max" on every simulation step, otherwise at a fixed interval from 1 ms to 30 min. Time is measured as real elapsed time, whatever the simulation speed.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>Run-time values</h2>
<p>At the end of a run both inner states are saved in the run-time value file and loaded again by the next run.</p>
<h2>How to use it</h2>
<ol>
<li>Wire X, P, 1/T and D, for example P = 1, 1/T = 5, D = 0.3.</li>
<li>Apply a step to X and watch Y on a Y(t) recorder.</li>
<li>With a fixed sample rate the interval must be small compared with T, or the computation becomes unstable.</li>
</ol>)kel",
R"kel(<p>L'élément PT2 est un retard du second ordre avec amortissement. Selon l'amortissement D, la sortie dépasse (D &lt; 1) ou s'établit lentement (D ≥ 1). Il modélise des systèmes comme un ressort avec une masse.</p>
<h2>Broches</h2>
<ul>
<li><b>X</b> (entrée) : le signal d'entrée.</li>
<li><b>P</b> (entrée) : le gain ; la sortie tend vers P × X.</li>
<li><b>1/T</b> (entrée) : la pulsation propre en 1/s.</li>
<li><b>D</b> (entrée) : l'amortissement ; 0 donne une oscillation non amortie.</li>
<li><b>/RST</b> (entrée) : remise à zéro, numérique et active à l'état bas ; non câblée, elle est haute : pas de remise à zéro. L'état bas met les états et la sortie à 0.</li>
<li><b>Y</b> (sortie) : la valeur de sortie.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Taux d´echantillonage</b> : fréquence du calcul : « Max » à chaque pas de simulation, sinon à intervalle fixe de 1 ms à 30 min. Le temps est mesuré en temps réel écoulé, quelle que soit la vitesse de simulation.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>En fin d'exécution, les deux états internes sont enregistrés dans le fichier des valeurs d'exécution et rechargés à l'exécution suivante.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez X, P, 1/T et D, par exemple P = 1, 1/T = 5, D = 0,3.</li>
<li>Appliquez un échelon sur X et observez Y sur un enregistreur Y(t).</li>
<li>Avec un taux fixe, l'intervalle doit rester petit devant T, sinon le calcul devient instable.</li>
</ol>)kel");

// T1 is given here in seconds, not as a reciprocal like the PT1's 1/T1 pin, and there is no /RST
// pin to describe. The pulse can be traced in TBTDT1::Calculate: with the filter off, KD = 1, T1 =
// 0.5, dt = 0.1 and X stepping from 0 to 1, Y is 1/0.6 = 1.67, then shrinks by 0.5/0.6 per step to
// 1.39 and 1.16. With T1 = 0 it is 10 for one computation and then 0. The filter rows are
// described only here because this class alone sets dialogFilter_; the text's stage count and
// default frequency have to agree with TFilter.
const THelpTextRegistrar kTBTDT1("TBTDT1",
R"kel(<p>Das DT1-Glied differenziert sein Eingangssignal und verzögert das Ergebnis mit der Zeitkonstante T1. Auf einen Sprung antwortet es mit einem Impuls, der mit T1 abklingt. Ein eingebautes Filter kann verrauschte Eingänge glätten.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X</b> (Eingang): das Eingangssignal.</li>
<li><b>KD</b> (Eingang): die Differenzierverstärkung.</li>
<li><b>T1</b> (Eingang): die Verzögerungszeitkonstante in Sekunden; 0 ergibt einen reinen Differenzierer.</li>
<li><b>Y</b> (Ausgang): das Ergebnis.</li>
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
<h2>Laufzeitwerte</h2>
<p>Am Ende des Laufs wird der Ausgangszustand in der Laufzeitwertedatei gespeichert und beim nächsten Lauf geladen.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>X, KD und T1 verdrahten.</li>
<li>Im Dialog Abtastrate und bei Bedarf das Filter einstellen.</li>
<li>Bei verrauschtem Eingang das Filter aktivieren und die Eckfrequenz deutlich über die Nutzfrequenz legen.</li>
</ol>)kel",
R"kel(<p>The DT1 element differentiates its input and lags the result with the time constant T1. It answers a step with a pulse that decays with T1. A built-in filter can smooth noisy inputs.</p>
<h2>Pins</h2>
<ul>
<li><b>X</b> (input): the input signal.</li>
<li><b>KD</b> (input): the derivative gain.</li>
<li><b>T1</b> (input): the lag time constant in seconds; 0 gives a plain differentiator.</li>
<li><b>Y</b> (output): the result.</li>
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
<h2>Run-time values</h2>
<p>At the end of a run the output state is saved in the run-time value file and loaded by the next run.</p>
<h2>How to use it</h2>
<ol>
<li>Wire X, KD and T1.</li>
<li>Set the sample rate and, if needed, the filter in the dialog.</li>
<li>For a noisy input enable the filter and put its corner frequency well above the useful frequency.</li>
</ol>)kel",
R"kel(<p>L'élément DT1 dérive son signal d'entrée et retarde le résultat avec la constante de temps T1. Il répond à un échelon par une impulsion qui décroît avec T1. Un filtre intégré peut lisser les entrées bruitées.</p>
<h2>Broches</h2>
<ul>
<li><b>X</b> (entrée) : le signal d'entrée.</li>
<li><b>KD</b> (entrée) : le gain de dérivation.</li>
<li><b>T1</b> (entrée) : la constante de temps de retard en secondes ; 0 donne un dérivateur pur.</li>
<li><b>Y</b> (sortie) : le résultat.</li>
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
<h2>Valeurs d'exécution</h2>
<p>En fin d'exécution, l'état de sortie est enregistré dans le fichier des valeurs d'exécution et chargé à l'exécution suivante.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez X, KD et T1.</li>
<li>Réglez dans le dialogue le taux d'échantillonnage et, si besoin, le filtre.</li>
<li>Pour une entrée bruitée, activez le filtre et placez sa fréquence de coupure nettement au-dessus de la fréquence utile.</li>
</ol>)kel");

}  // namespace
