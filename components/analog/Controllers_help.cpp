// Help texts of the P, PI, PD and PID controllers.
#include "core/HelpText.h"

namespace {

// The pin names have to match those set in TBT_P_Regler::NameInputs and NameOutputs, since nothing
// links the two but the spelling. The text promises neither limits nor a dialog because this class
// derives directly from TGrundBT: it has none of the fields of TBTReglerBase, does not set
// HasOptions, and its Calculate writes kp * (xp - xm) without calling Limit. With X+ = 5, X- = 3
// and KP = 2, Y is 2 × 2 = 4. The formula uses the typographic minus while the pin name X- keeps
// the plain hyphen used in the code, so a search for one does not find the other.
const THelpTextRegistrar kTBT_P_Regler("TBT_P_Regler",
R"kel(<p>Der P-Regler schließt einen Regelkreis: er vergleicht den Sollwert mit dem Istwert und bildet daraus die Stellgröße <b>Y = KP × e</b> mit e = X+ − X-. Die Verstärkungen kommen über Eingänge und lassen sich daher während des Laufs verändern, etwa mit Drehknöpfen auf der Frontplatte.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X+</b> (Eingang): der Sollwert w.</li>
<li><b>X-</b> (Eingang): der Istwert x; die Regelabweichung ist e = X+ − X-.</li>
<li><b>KP</b> (Eingang): die Proportionalverstärkung: Anteil KP × e.</li>
<li><b>Y</b> (Ausgang): die Stellgröße, nicht begrenzt.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Den Sollwert (z. B. einen Schieberegler) an X+ und den Messwert der Strecke an X- verdrahten.</li>
<li>Y an die Strecke führen; zum Üben eignet sich ein PT1- oder PT2-Glied als Strecke.</li>
<li>Die Verstärkungen über Festwerte oder Drehknöpfe vorgeben; mit kleinem KP beginnen.</li>
<li>Ein reiner P-Regler lässt eine bleibende Abweichung; dafür den PI-Regler verwenden.</li>
</ol>)kel",
R"kel(<p>The P controller closes a control loop: it compares the set point with the actual value and forms the manipulated variable <b>Y = KP × e</b> with e = X+ − X-. The gains arrive on inputs, so they can be changed during a run, for example with knobs on the front panel.</p>
<h2>Pins</h2>
<ul>
<li><b>X+</b> (input): the set point w.</li>
<li><b>X-</b> (input): the actual value x; the control error is e = X+ − X-.</li>
<li><b>KP</b> (input): the proportional gain: term KP × e.</li>
<li><b>Y</b> (output): the manipulated variable, not limited.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Wire the set point (for example a slider) to X+ and the measured value of the system to X-.</li>
<li>Lead Y to the system; for practice, a PT1 or PT2 element serves as the system.</li>
<li>Give the gains with fixed values or knobs; start with a small KP.</li>
<li>A plain P controller leaves a remaining error; use the PI controller to remove it.</li>
</ol>)kel",
R"kel(<p>Le contrôleur P ferme une boucle de régulation : il compare la consigne à la mesure et forme la grandeur de commande <b>Y = KP × e</b> avec e = X+ − X-. Les gains arrivent par des entrées et peuvent donc changer en cours d'exécution, par exemple avec des potentiomètres de la face avant.</p>
<h2>Broches</h2>
<ul>
<li><b>X+</b> (entrée) : la consigne w.</li>
<li><b>X-</b> (entrée) : la mesure x ; l'écart est e = X+ − X-.</li>
<li><b>KP</b> (entrée) : le gain proportionnel : terme KP × e.</li>
<li><b>Y</b> (sortie) : la grandeur de commande, non limitée.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la consigne (par exemple un curseur) sur X+ et la mesure du système sur X-.</li>
<li>Menez Y vers le système ; pour s'exercer, un élément PT1 ou PT2 fait office de système.</li>
<li>Donnez les gains par des valeurs fixes ou des potentiomètres ; commencez avec un petit KP.</li>
<li>Un simple contrôleur P laisse un écart permanent ; utilisez le contrôleur PI pour l'annuler.</li>
</ol>)kel");

// The limits apply twice in TBT_PI_Regler::Calculate, to the integral and then to the sum, which
// is why the text names both. With e = 2, KP = 2, KI = 0.5 and an integral starting at 0, one
// second adds 1, so Y = 4 + 1 = 5; a max of 4 cuts Y to 4 and leaves the integral at 1. With min
// 10 above max 5, Limit takes 7 to 5 and then to 10, so min applies. The promise to continue where
// the last run stopped needs LoadDefaultSet to run after SimStart, which sets the integral to
// Init.
const THelpTextRegistrar kTBT_PI_Regler("TBT_PI_Regler",
R"kel(<p>Der PI-Regler schließt einen Regelkreis: er vergleicht den Sollwert mit dem Istwert und bildet daraus die Stellgröße <b>Y = KP × e + ∫ KI × e dt</b> mit e = X+ − X-. Die Verstärkungen kommen über Eingänge und lassen sich daher während des Laufs verändern, etwa mit Drehknöpfen auf der Frontplatte. Zeitabhängige Anteile rechnen mit der echten verstrichenen Zeit, entweder in jedem Simulationsschritt („Max“) oder in festen Abtastintervallen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X+</b> (Eingang): der Sollwert w.</li>
<li><b>X-</b> (Eingang): der Istwert x; die Regelabweichung ist e = X+ − X-.</li>
<li><b>KP</b> (Eingang): die Proportionalverstärkung: Anteil KP × e.</li>
<li><b>KI</b> (Eingang): die Integralverstärkung in 1/s: der Integralanteil wächst je Sekunde um KI × e.</li>
<li><b>/RST</b> (Eingang): Rücksetzen, digital und low-aktiv: setzt den Integralanteil auf den Wert „Init“. Offen liest er high.</li>
<li><b>Y</b> (Ausgang): die Stellgröße, begrenzt auf die eingestellten Grenzen.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Abtastrate</b>: wie oft gerechnet wird: „Max“ in jedem Simulationsschritt, sonst in festen Abständen von 1 ms bis 30 min. Die Zeit wird als echte verstrichene Zeit gemessen, unabhängig von der Simulationsgeschwindigkeit.</li>
<li><b>Ausgang</b>: Abschnitt der Ausgangsbegrenzung.</li>
<li><b>Grenze [min/max]</b>: untere und obere Grenze der Stellgröße und des Integralanteils (Vorgabe ±1e12). Liegt min über max, gilt min.</li>
<li><b>Integration</b>: Abschnitt des Integralanteils.</li>
<li><b>Init</b>: der Startwert des Integralanteils beim Rücksetzen über /RST.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der Integralanteil wird am Ende des Laufs in der Laufzeitwertedatei des Projekts gespeichert (Schlüssel „Value“) und beim nächsten Start geladen: der Regler setzt dort fort, wo er aufgehört hat. „Init“ gilt beim Rücksetzen.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Den Sollwert (z. B. einen Schieberegler) an X+ und den Messwert der Strecke an X- verdrahten.</li>
<li>Y an die Strecke führen; zum Üben eignet sich ein PT1- oder PT2-Glied als Strecke.</li>
<li>Die Verstärkungen über Festwerte oder Drehknöpfe vorgeben; mit kleinem KP beginnen.</li>
<li>KI so weit erhöhen, bis die bleibende Regelabweichung verschwindet; mit den Grenzen ein Aufladen des Integralanteils verhindern.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Regelungstechnik.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The PI controller closes a control loop: it compares the set point with the actual value and forms the manipulated variable <b>Y = KP × e + ∫ KI × e dt</b> with e = X+ − X-. The gains arrive on inputs, so they can be changed during a run, for example with knobs on the front panel. Time-dependent terms use real elapsed time, either on every simulation step ("Max") or at a fixed sampling interval.</p>
<h2>Pins</h2>
<ul>
<li><b>X+</b> (input): the set point w.</li>
<li><b>X-</b> (input): the actual value x; the control error is e = X+ − X-.</li>
<li><b>KP</b> (input): the proportional gain: term KP × e.</li>
<li><b>KI</b> (input): the integral gain in 1/s: the integral term grows each second by KI × e.</li>
<li><b>/RST</b> (input): reset, digital and active low: sets the integral term to the "Init" value. Unconnected it reads high.</li>
<li><b>Y</b> (output): the manipulated variable, limited to the limits set.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Sample rate</b>: how often the component computes: "Max" on every simulation step, otherwise at a fixed interval from 1 ms to 30 min. Time is measured as real elapsed time, whatever the simulation speed.</li>
<li><b>Output</b>: section of the output limits.</li>
<li><b>Limit [min/max]</b>: lower and upper limit of the manipulated variable and of the integral term (±1e12 by default). When min is above max, min applies.</li>
<li><b>Integration</b>: section of the integral term.</li>
<li><b>Init</b>: the value the integral term takes when reset through /RST.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>Run-time values</h2>
<p>The integral term is saved in the project's run-time value file at the end of a run (key "Value") and loaded at the next start: the controller continues where it stopped. "Init" applies on a reset.</p>
<h2>How to use it</h2>
<ol>
<li>Wire the set point (for example a slider) to X+ and the measured value of the system to X-.</li>
<li>Lead Y to the system; for practice, a PT1 or PT2 element serves as the system.</li>
<li>Give the gains with fixed values or knobs; start with a small KP.</li>
<li>Raise KI until the remaining control error disappears; the limits stop the integral term from winding up.</li>
</ol>
<h2>Example</h2>
<p>The example project "Regelungstechnik.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le contrôleur PI ferme une boucle de régulation : il compare la consigne à la mesure et forme la grandeur de commande <b>Y = KP × e + ∫ KI × e dt</b> avec e = X+ − X-. Les gains arrivent par des entrées et peuvent donc changer en cours d'exécution, par exemple avec des potentiomètres de la face avant. Les termes dépendant du temps utilisent le temps réel écoulé, soit à chaque pas de simulation (« Max »), soit à intervalle fixe.</p>
<h2>Broches</h2>
<ul>
<li><b>X+</b> (entrée) : la consigne w.</li>
<li><b>X-</b> (entrée) : la mesure x ; l'écart est e = X+ − X-.</li>
<li><b>KP</b> (entrée) : le gain proportionnel : terme KP × e.</li>
<li><b>KI</b> (entrée) : le gain intégral en 1/s : le terme intégral croît chaque seconde de KI × e.</li>
<li><b>/RST</b> (entrée) : remise à zéro, numérique, active à l'état bas : met le terme intégral à la valeur « Init ». Non câblée, elle est haute.</li>
<li><b>Y</b> (sortie) : la grandeur de commande, limitée aux bornes réglées.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Taux d´echantillonage</b> : fréquence du calcul : « Max » à chaque pas de simulation, sinon à intervalle fixe de 1 ms à 30 min. Le temps est mesuré en temps réel écoulé, quelle que soit la vitesse de simulation.</li>
<li><b>Sortie</b> : section des bornes de sortie.</li>
<li><b>Limite [min/max]</b> : bornes basse et haute de la grandeur de commande et du terme intégral (±1e12 par défaut). Si min dépasse max, min s'applique.</li>
<li><b>Integration</b> : section du terme intégral.</li>
<li><b>Init</b> : la valeur que prend le terme intégral lors d'une remise à zéro par /RST.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>Le terme intégral est enregistré en fin d'exécution dans le fichier des valeurs d'exécution du projet (clé « Value ») et chargé au départ suivant : le contrôleur reprend là où il s'était arrêté. « Init » s'applique lors d'une remise à zéro.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la consigne (par exemple un curseur) sur X+ et la mesure du système sur X-.</li>
<li>Menez Y vers le système ; pour s'exercer, un élément PT1 ou PT2 fait office de système.</li>
<li>Donnez les gains par des valeurs fixes ou des potentiomètres ; commencez avec un petit KP.</li>
<li>Augmentez KI jusqu'à ce que l'écart permanent disparaisse ; les bornes empêchent l'emballement du terme intégral.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Regelungstechnik.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// There are no entries for Integration, Init or run-time values here, and the limit entry leaves
// out the integral term, because TBTReglerBase shows, stores and saves those only when integral_
// is set. The filter acts on the KD term alone; KP multiplies the unfiltered error. With the
// filter off, KP = 2, KD = 0.2 and e rising from 1 to 1.5 within 0.1 s, Y = 2 × 1.5 + 0.5 × 0.2 /
// 0.1 = 4. The interval counts from the previous computation, so unlike in the PI controller a
// late step also delays the following ones.
const THelpTextRegistrar kTBT_PD_Regler("TBT_PD_Regler",
R"kel(<p>Der PD-Regler schließt einen Regelkreis: er vergleicht den Sollwert mit dem Istwert und bildet daraus die Stellgröße <b>Y = KP × e + KD × de/dt</b> mit e = X+ − X-. Die Verstärkungen kommen über Eingänge und lassen sich daher während des Laufs verändern, etwa mit Drehknöpfen auf der Frontplatte. Zeitabhängige Anteile rechnen mit der echten verstrichenen Zeit, entweder in jedem Simulationsschritt („Max“) oder in festen Abtastintervallen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X+</b> (Eingang): der Sollwert w.</li>
<li><b>X-</b> (Eingang): der Istwert x; die Regelabweichung ist e = X+ − X-.</li>
<li><b>KP</b> (Eingang): die Proportionalverstärkung: Anteil KP × e.</li>
<li><b>KD</b> (Eingang): die Differentialverstärkung in s: Anteil KD × Änderung von e je Sekunde (gefiltert, wenn das Filter aktiv ist).</li>
<li><b>Y</b> (Ausgang): die Stellgröße, begrenzt auf die eingestellten Grenzen.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Abtastrate</b>: wie oft gerechnet wird: „Max“ in jedem Simulationsschritt, sonst in festen Abständen von 1 ms bis 30 min. Die Zeit wird als echte verstrichene Zeit gemessen, unabhängig von der Simulationsgeschwindigkeit.</li>
<li><b>Ausgang</b>: Abschnitt der Ausgangsbegrenzung.</li>
<li><b>Grenze [min/max]</b>: untere und obere Grenze der Stellgröße (Vorgabe ±1e12). Liegt min über max, gilt min.</li>
<li><b>Filter</b>: Abschnitt des Glättungsfilters: vier Tiefpassstufen erster Ordnung, die das Signal vor dem Differenzieren beruhigen.</li>
<li><b>Aktivieren</b>: schaltet das Filter ein; ausgeschaltet wird das Signal unverändert durchgereicht.</li>
<li><b>Filter fo [Hz]</b>: die Eckfrequenz der Stufen in Hertz (Vorgabe 10 Hz).</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Den Sollwert (z. B. einen Schieberegler) an X+ und den Messwert der Strecke an X- verdrahten.</li>
<li>Y an die Strecke führen; zum Üben eignet sich ein PT1- oder PT2-Glied als Strecke.</li>
<li>Die Verstärkungen über Festwerte oder Drehknöpfe vorgeben; mit kleinem KP beginnen.</li>
<li>KD dämpft das Überschwingen; bei verrauschtem Istwert das Filter aktivieren.</li>
</ol>)kel",
R"kel(<p>The PD controller closes a control loop: it compares the set point with the actual value and forms the manipulated variable <b>Y = KP × e + KD × de/dt</b> with e = X+ − X-. The gains arrive on inputs, so they can be changed during a run, for example with knobs on the front panel. Time-dependent terms use real elapsed time, either on every simulation step ("Max") or at a fixed sampling interval.</p>
<h2>Pins</h2>
<ul>
<li><b>X+</b> (input): the set point w.</li>
<li><b>X-</b> (input): the actual value x; the control error is e = X+ − X-.</li>
<li><b>KP</b> (input): the proportional gain: term KP × e.</li>
<li><b>KD</b> (input): the derivative gain in s: term KD × change of e per second (filtered when the filter is enabled).</li>
<li><b>Y</b> (output): the manipulated variable, limited to the limits set.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Sample rate</b>: how often the component computes: "Max" on every simulation step, otherwise at a fixed interval from 1 ms to 30 min. Time is measured as real elapsed time, whatever the simulation speed.</li>
<li><b>Output</b>: section of the output limits.</li>
<li><b>Limit [min/max]</b>: lower and upper limit of the manipulated variable (±1e12 by default). When min is above max, min applies.</li>
<li><b>Filter</b>: section of the smoothing filter: four first-order low-pass stages that calm the signal before it is differentiated.</li>
<li><b>Enable</b>: switches the filter on; when off, the signal passes unchanged.</li>
<li><b>Filter fo [Hz]</b>: the corner frequency of the stages in hertz (10 Hz by default).</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Wire the set point (for example a slider) to X+ and the measured value of the system to X-.</li>
<li>Lead Y to the system; for practice, a PT1 or PT2 element serves as the system.</li>
<li>Give the gains with fixed values or knobs; start with a small KP.</li>
<li>KD damps overshoot; with a noisy actual value enable the filter.</li>
</ol>)kel",
R"kel(<p>Le contrôleur PD ferme une boucle de régulation : il compare la consigne à la mesure et forme la grandeur de commande <b>Y = KP × e + KD × de/dt</b> avec e = X+ − X-. Les gains arrivent par des entrées et peuvent donc changer en cours d'exécution, par exemple avec des potentiomètres de la face avant. Les termes dépendant du temps utilisent le temps réel écoulé, soit à chaque pas de simulation (« Max »), soit à intervalle fixe.</p>
<h2>Broches</h2>
<ul>
<li><b>X+</b> (entrée) : la consigne w.</li>
<li><b>X-</b> (entrée) : la mesure x ; l'écart est e = X+ − X-.</li>
<li><b>KP</b> (entrée) : le gain proportionnel : terme KP × e.</li>
<li><b>KD</b> (entrée) : le gain dérivé en s : terme KD × variation de e par seconde (filtrée si le filtre est actif).</li>
<li><b>Y</b> (sortie) : la grandeur de commande, limitée aux bornes réglées.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Taux d´echantillonage</b> : fréquence du calcul : « Max » à chaque pas de simulation, sinon à intervalle fixe de 1 ms à 30 min. Le temps est mesuré en temps réel écoulé, quelle que soit la vitesse de simulation.</li>
<li><b>Sortie</b> : section des bornes de sortie.</li>
<li><b>Limite [min/max]</b> : bornes basse et haute de la grandeur de commande (±1e12 par défaut). Si min dépasse max, min s'applique.</li>
<li><b>Filtre</b> : section du filtre de lissage : quatre étages passe-bas du premier ordre qui calment le signal avant la dérivation.</li>
<li><b>Activer</b> : met le filtre en service ; hors service, le signal passe inchangé.</li>
<li><b>Filtre fo [Hz]</b> : la fréquence de coupure des étages en hertz (10 Hz par défaut).</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la consigne (par exemple un curseur) sur X+ et la mesure du système sur X-.</li>
<li>Menez Y vers le système ; pour s'exercer, un élément PT1 ou PT2 fait office de système.</li>
<li>Donnez les gains par des valeurs fixes ou des potentiomètres ; commencez avec un petit KP.</li>
<li>KD amortit le dépassement ; avec une mesure bruitée, activez le filtre.</li>
</ol>)kel");

// This text joins the PI and PD entries, and the settings follow the order in which
// TBTReglerBase::Eigenschaften adds its rows, so a row moved there should move here in all three
// languages. /RST affects the integral alone: the KP and KD terms keep working, and a computation
// due in the same step already integrates on from Init. With Init = 10, KI = 0.5, e = 2 and 0.1 s
// since the last computation, the integral is 10.1 while /RST is low. The PI controller also
// restarts its time on reset, so there it stays at Init, within the limits.
const THelpTextRegistrar kTBT_PID_Regler("TBT_PID_Regler",
R"kel(<p>Der PID-Regler schließt einen Regelkreis: er vergleicht den Sollwert mit dem Istwert und bildet daraus die Stellgröße <b>Y = KP × e + ∫ KI × e dt + KD × de/dt</b> mit e = X+ − X-. Die Verstärkungen kommen über Eingänge und lassen sich daher während des Laufs verändern, etwa mit Drehknöpfen auf der Frontplatte. Zeitabhängige Anteile rechnen mit der echten verstrichenen Zeit, entweder in jedem Simulationsschritt („Max“) oder in festen Abtastintervallen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X+</b> (Eingang): der Sollwert w.</li>
<li><b>X-</b> (Eingang): der Istwert x; die Regelabweichung ist e = X+ − X-.</li>
<li><b>KP</b> (Eingang): die Proportionalverstärkung: Anteil KP × e.</li>
<li><b>KI</b> (Eingang): die Integralverstärkung in 1/s: der Integralanteil wächst je Sekunde um KI × e.</li>
<li><b>KD</b> (Eingang): die Differentialverstärkung in s: Anteil KD × Änderung von e je Sekunde (gefiltert, wenn das Filter aktiv ist).</li>
<li><b>/RST</b> (Eingang): Rücksetzen, digital und low-aktiv: setzt den Integralanteil auf den Wert „Init“. Offen liest er high.</li>
<li><b>Y</b> (Ausgang): die Stellgröße, begrenzt auf die eingestellten Grenzen.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Abtastrate</b>: wie oft gerechnet wird: „Max“ in jedem Simulationsschritt, sonst in festen Abständen von 1 ms bis 30 min. Die Zeit wird als echte verstrichene Zeit gemessen, unabhängig von der Simulationsgeschwindigkeit.</li>
<li><b>Ausgang</b>: Abschnitt der Ausgangsbegrenzung.</li>
<li><b>Grenze [min/max]</b>: untere und obere Grenze der Stellgröße und des Integralanteils (Vorgabe ±1e12). Liegt min über max, gilt min.</li>
<li><b>Integration</b>: Abschnitt des Integralanteils.</li>
<li><b>Init</b>: der Startwert des Integralanteils beim Rücksetzen über /RST.</li>
<li><b>Filter</b>: Abschnitt des Glättungsfilters: vier Tiefpassstufen erster Ordnung, die das Signal vor dem Differenzieren beruhigen.</li>
<li><b>Aktivieren</b>: schaltet das Filter ein; ausgeschaltet wird das Signal unverändert durchgereicht.</li>
<li><b>Filter fo [Hz]</b>: die Eckfrequenz der Stufen in Hertz (Vorgabe 10 Hz).</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der Integralanteil wird am Ende des Laufs in der Laufzeitwertedatei des Projekts gespeichert (Schlüssel „Value“) und beim nächsten Start geladen: der Regler setzt dort fort, wo er aufgehört hat. „Init“ gilt beim Rücksetzen.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Den Sollwert (z. B. einen Schieberegler) an X+ und den Messwert der Strecke an X- verdrahten.</li>
<li>Y an die Strecke führen; zum Üben eignet sich ein PT1- oder PT2-Glied als Strecke.</li>
<li>Die Verstärkungen über Festwerte oder Drehknöpfe vorgeben; mit kleinem KP beginnen.</li>
<li>KI so weit erhöhen, bis die bleibende Regelabweichung verschwindet; mit den Grenzen ein Aufladen des Integralanteils verhindern.</li>
<li>KD dämpft das Überschwingen; bei verrauschtem Istwert das Filter aktivieren.</li>
</ol>)kel",
R"kel(<p>The PID controller closes a control loop: it compares the set point with the actual value and forms the manipulated variable <b>Y = KP × e + ∫ KI × e dt + KD × de/dt</b> with e = X+ − X-. The gains arrive on inputs, so they can be changed during a run, for example with knobs on the front panel. Time-dependent terms use real elapsed time, either on every simulation step ("Max") or at a fixed sampling interval.</p>
<h2>Pins</h2>
<ul>
<li><b>X+</b> (input): the set point w.</li>
<li><b>X-</b> (input): the actual value x; the control error is e = X+ − X-.</li>
<li><b>KP</b> (input): the proportional gain: term KP × e.</li>
<li><b>KI</b> (input): the integral gain in 1/s: the integral term grows each second by KI × e.</li>
<li><b>KD</b> (input): the derivative gain in s: term KD × change of e per second (filtered when the filter is enabled).</li>
<li><b>/RST</b> (input): reset, digital and active low: sets the integral term to the "Init" value. Unconnected it reads high.</li>
<li><b>Y</b> (output): the manipulated variable, limited to the limits set.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Sample rate</b>: how often the component computes: "Max" on every simulation step, otherwise at a fixed interval from 1 ms to 30 min. Time is measured as real elapsed time, whatever the simulation speed.</li>
<li><b>Output</b>: section of the output limits.</li>
<li><b>Limit [min/max]</b>: lower and upper limit of the manipulated variable and of the integral term (±1e12 by default). When min is above max, min applies.</li>
<li><b>Integration</b>: section of the integral term.</li>
<li><b>Init</b>: the value the integral term takes when reset through /RST.</li>
<li><b>Filter</b>: section of the smoothing filter: four first-order low-pass stages that calm the signal before it is differentiated.</li>
<li><b>Enable</b>: switches the filter on; when off, the signal passes unchanged.</li>
<li><b>Filter fo [Hz]</b>: the corner frequency of the stages in hertz (10 Hz by default).</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>Run-time values</h2>
<p>The integral term is saved in the project's run-time value file at the end of a run (key "Value") and loaded at the next start: the controller continues where it stopped. "Init" applies on a reset.</p>
<h2>How to use it</h2>
<ol>
<li>Wire the set point (for example a slider) to X+ and the measured value of the system to X-.</li>
<li>Lead Y to the system; for practice, a PT1 or PT2 element serves as the system.</li>
<li>Give the gains with fixed values or knobs; start with a small KP.</li>
<li>Raise KI until the remaining control error disappears; the limits stop the integral term from winding up.</li>
<li>KD damps overshoot; with a noisy actual value enable the filter.</li>
</ol>)kel",
R"kel(<p>Le contrôleur PID ferme une boucle de régulation : il compare la consigne à la mesure et forme la grandeur de commande <b>Y = KP × e + ∫ KI × e dt + KD × de/dt</b> avec e = X+ − X-. Les gains arrivent par des entrées et peuvent donc changer en cours d'exécution, par exemple avec des potentiomètres de la face avant. Les termes dépendant du temps utilisent le temps réel écoulé, soit à chaque pas de simulation (« Max »), soit à intervalle fixe.</p>
<h2>Broches</h2>
<ul>
<li><b>X+</b> (entrée) : la consigne w.</li>
<li><b>X-</b> (entrée) : la mesure x ; l'écart est e = X+ − X-.</li>
<li><b>KP</b> (entrée) : le gain proportionnel : terme KP × e.</li>
<li><b>KI</b> (entrée) : le gain intégral en 1/s : le terme intégral croît chaque seconde de KI × e.</li>
<li><b>KD</b> (entrée) : le gain dérivé en s : terme KD × variation de e par seconde (filtrée si le filtre est actif).</li>
<li><b>/RST</b> (entrée) : remise à zéro, numérique, active à l'état bas : met le terme intégral à la valeur « Init ». Non câblée, elle est haute.</li>
<li><b>Y</b> (sortie) : la grandeur de commande, limitée aux bornes réglées.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Taux d´echantillonage</b> : fréquence du calcul : « Max » à chaque pas de simulation, sinon à intervalle fixe de 1 ms à 30 min. Le temps est mesuré en temps réel écoulé, quelle que soit la vitesse de simulation.</li>
<li><b>Sortie</b> : section des bornes de sortie.</li>
<li><b>Limite [min/max]</b> : bornes basse et haute de la grandeur de commande et du terme intégral (±1e12 par défaut). Si min dépasse max, min s'applique.</li>
<li><b>Integration</b> : section du terme intégral.</li>
<li><b>Init</b> : la valeur que prend le terme intégral lors d'une remise à zéro par /RST.</li>
<li><b>Filtre</b> : section du filtre de lissage : quatre étages passe-bas du premier ordre qui calment le signal avant la dérivation.</li>
<li><b>Activer</b> : met le filtre en service ; hors service, le signal passe inchangé.</li>
<li><b>Filtre fo [Hz]</b> : la fréquence de coupure des étages en hertz (10 Hz par défaut).</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>Le terme intégral est enregistré en fin d'exécution dans le fichier des valeurs d'exécution du projet (clé « Value ») et chargé au départ suivant : le contrôleur reprend là où il s'était arrêté. « Init » s'applique lors d'une remise à zéro.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la consigne (par exemple un curseur) sur X+ et la mesure du système sur X-.</li>
<li>Menez Y vers le système ; pour s'exercer, un élément PT1 ou PT2 fait office de système.</li>
<li>Donnez les gains par des valeurs fixes ou des potentiomètres ; commencez avec un petit KP.</li>
<li>Augmentez KI jusqu'à ce que l'écart permanent disparaisse ; les bornes empêchent l'emballement du terme intégral.</li>
<li>KD amortit le dépassement ; avec une mesure bruitée, activez le filtre.</li>
</ol>)kel");

}  // namespace
