// Help texts of the two-position controller, the dead zone and the play.
#include "core/HelpText.h"

namespace {

// After the component's name come three raw strings, the German, the English and the French text,
// in that order. Raw strings take the double quotes around "Status" and the line breaks as they
// stand. Pin names and the key Status are the same in each language, so a change to the component
// has to reach all three texts. By the stated rule, a set point of 20 and a hysteresis of 2 switch
// ON high below 19 and low above 21. At 19, 20 or 21 the old state stays, so the output depends on
// the past as well as on the inputs.
const THelpTextRegistrar kTBT_2_Punkt_Regler("TBT_2_Punkt_Regler",
R"kel(<p>Der 2-Punkt-Regler schaltet einen Digitalausgang ein, wenn der Istwert unter den Sollwert minus die halbe Hysterese fällt, und aus, wenn er über den Sollwert plus die halbe Hysterese steigt. Dazwischen hält er seinen Zustand, wie ein Thermostat.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X+</b> (Eingang): der Sollwert w.</li>
<li><b>X-</b> (Eingang): der Istwert x.</li>
<li><b>HYS</b> (Eingang): die Schalthysterese h; Schaltpunkte w − h/2 und w + h/2.</li>
<li><b>ON</b> (Ausgang): digital: high = eingeschaltet.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>Laufzeitwerte</h2>
<p>Der Schaltzustand wird am Ende des Laufs gespeichert (Schlüssel „Status“) und beim nächsten Start übernommen.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Sollwert an X+, Messwert an X- und die Hysterese an HYS verdrahten.</li>
<li>ON an das Stellglied führen, etwa eine Heizung.</li>
<li>Eine größere Hysterese schaltet seltener, lässt aber größere Schwankungen zu.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Zeigerinstrumente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The two-position controller switches a digital output on when the actual value falls below the set point minus half the hysteresis, and off when it rises above the set point plus half the hysteresis. In between it keeps its state, like a thermostat.</p>
<h2>Pins</h2>
<ul>
<li><b>X+</b> (input): the set point w.</li>
<li><b>X-</b> (input): the actual value x.</li>
<li><b>HYS</b> (input): the switching hysteresis h; switching points w − h/2 and w + h/2.</li>
<li><b>ON</b> (output): digital: high = on.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>Run-time values</h2>
<p>The switching state is saved at the end of a run (key "Status") and taken over at the next start.</p>
<h2>How to use it</h2>
<ol>
<li>Wire the set point to X+, the measured value to X- and the hysteresis to HYS.</li>
<li>Lead ON to the actuator, for example a heater.</li>
<li>A larger hysteresis switches less often but allows larger swings.</li>
</ol>
<h2>Example</h2>
<p>The example project "Zeigerinstrumente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le contrôleur deux positions active une sortie numérique quand la mesure descend sous la consigne moins la demi-hystérésis, et la désactive quand elle dépasse la consigne plus la demi-hystérésis. Entre les deux, il garde son état, comme un thermostat.</p>
<h2>Broches</h2>
<ul>
<li><b>X+</b> (entrée) : la consigne w.</li>
<li><b>X-</b> (entrée) : la mesure x.</li>
<li><b>HYS</b> (entrée) : l'hystérésis h ; points de commutation w − h/2 et w + h/2.</li>
<li><b>ON</b> (sortie) : numérique : haute = activé.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Valeurs d'exécution</h2>
<p>L'état de commutation est enregistré en fin d'exécution (clé « Status ») et repris au départ suivant.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la consigne sur X+, la mesure sur X- et l'hystérésis sur HYS.</li>
<li>Menez ON vers l'actionneur, par exemple un chauffage.</li>
<li>Une hystérésis plus grande commute moins souvent mais tolère de plus grandes variations.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Zeigerinstrumente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The band is half open. With XL = −1 and XH = 1, X = 3 gives 3 − 1 = 2 and X = −3 gives −3 − (−1)
// = −2. X = 1 already counts as outside but gives 1 − 1 = 0, so Y does not jump at either edge.
// With crossed edges, XL = 2 and XH = 1, X = 5 gives 5 − 2 = 3. The less-than sign is written as
// an entity because the text is HTML, where the bare sign could open a tag. The decimal sign
// follows the language: a comma in German and French, a point in English.
const THelpTextRegistrar kTBT_Totzone("TBT_Totzone",
R"kel(<p>Die Totzone gibt 0 aus, solange der Eingang innerhalb eines Bandes liegt, und außerhalb den Abstand zur überschrittenen Bandgrenze. Damit werden kleine Schwankungen um einen Ruhepunkt unterdrückt.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X</b> (Eingang): der Eingangswert.</li>
<li><b>XL</b> (Eingang): die untere Bandgrenze.</li>
<li><b>XH</b> (Eingang): die obere Bandgrenze.</li>
<li><b>Y</b> (Ausgang): 0 für XL ≤ X &lt; XH, X − XH oberhalb, X − XL unterhalb. Ist XL ≥ XH, gilt Y = X − XL.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>X sowie die Grenzen XL und XH verdrahten, z. B. −1 und 1.</li>
<li>Y weiterführen: X = 3 ergibt dann 2, X = 0,5 ergibt 0.</li>
</ol>)kel",
R"kel(<p>The dead zone outputs 0 while the input lies inside a band, and outside it the distance to the band edge passed. It suppresses small swings around a rest point.</p>
<h2>Pins</h2>
<ul>
<li><b>X</b> (input): the input value.</li>
<li><b>XL</b> (input): the lower edge of the band.</li>
<li><b>XH</b> (input): the upper edge of the band.</li>
<li><b>Y</b> (output): 0 for XL ≤ X &lt; XH, X − XH above, X − XL below. When XL ≥ XH, Y = X − XL.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Wire X and the edges XL and XH, for example −1 and 1.</li>
<li>Lead Y on: X = 3 then gives 2, X = 0.5 gives 0.</li>
</ol>)kel",
R"kel(<p>La zone morte fournit 0 tant que l'entrée se trouve dans une plage, et en dehors l'écart à la limite franchie. Elle supprime les petites variations autour d'un point de repos.</p>
<h2>Broches</h2>
<ul>
<li><b>X</b> (entrée) : la valeur d'entrée.</li>
<li><b>XL</b> (entrée) : la limite basse de la plage.</li>
<li><b>XH</b> (entrée) : la limite haute de la plage.</li>
<li><b>Y</b> (sortie) : 0 pour XL ≤ X &lt; XH, X − XH au-dessus, X − XL en dessous. Si XL ≥ XH, Y = X − XL.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez X et les limites XL et XH, par exemple −1 et 1.</li>
<li>Menez Y plus loin : X = 3 donne alors 2, X = 0,5 donne 0.</li>
</ol>)kel");

// The result Y = 4 assumes a window centred on 0. W = 2 puts the edges at −1 and 1, so nothing
// moves until X passes 1. At X = 5 the upper edge is 5, the centre 5 − 1 = 4 and the lower edge 3.
// On the way back Y stays 4 down to X = 3, and X = 2 pushes the lower edge to 2 and Y to 3. Y
// therefore depends on the path of X, and a window loaded from an earlier run can give another
// result than the example. The three keys are quoted literally, untranslated, in each language.
const THelpTextRegistrar kTBT_Spiel("TBT_Spiel",
R"kel(<p>Das Spiel bildet mechanisches Umkehrspiel (Lose) nach: der Ausgang bewegt sich erst, wenn der Eingang ein Fenster der Breite HYS an einer Seite mitnimmt. Bei Richtungsumkehr bleibt der Ausgang stehen, bis das Spiel durchlaufen ist.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X</b> (Eingang): der Eingangswert.</li>
<li><b>HYS</b> (Eingang): die Breite W des Spiels.</li>
<li><b>Y</b> (Ausgang): die Mitte des Fensters; ändert sich nur, während X das Fenster schiebt.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>Laufzeitwerte</h2>
<p>Ausgang und Fenstergrenzen werden am Ende des Laufs gespeichert (Schlüssel „Output“, „HLimit“, „LLimit“) und beim nächsten Start geladen.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>X und die Spielbreite an HYS verdrahten.</li>
<li>Y mit einem Y(t)-Schreiber gegen X betrachten: bei W = 2 und X von 0 auf 5 ergibt sich Y = 4.</li>
</ol>)kel",
R"kel(<p>The play models mechanical backlash: the output moves only while the input drags a window of width HYS along at one of its sides. When the direction reverses, the output stands still until the play is used up.</p>
<h2>Pins</h2>
<ul>
<li><b>X</b> (input): the input value.</li>
<li><b>HYS</b> (input): the width W of the play.</li>
<li><b>Y</b> (output): the centre of the window; changes only while X pushes the window.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>Run-time values</h2>
<p>The output and the window edges are saved at the end of a run (keys "Output", "HLimit", "LLimit") and loaded at the next start.</p>
<h2>How to use it</h2>
<ol>
<li>Wire X and the play width to HYS.</li>
<li>Watch Y against X on a Y(t) recorder: with W = 2 and X rising from 0 to 5, Y becomes 4.</li>
</ol>)kel",
R"kel(<p>Le jeu modélise un jeu mécanique : la sortie ne bouge que lorsque l'entrée entraîne une fenêtre de largeur HYS par l'un de ses bords. Au changement de sens, la sortie reste immobile jusqu'à ce que le jeu soit rattrapé.</p>
<h2>Broches</h2>
<ul>
<li><b>X</b> (entrée) : la valeur d'entrée.</li>
<li><b>HYS</b> (entrée) : la largeur W du jeu.</li>
<li><b>Y</b> (sortie) : le centre de la fenêtre ; ne change que lorsque X pousse la fenêtre.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Valeurs d'exécution</h2>
<p>La sortie et les bords de la fenêtre sont enregistrés en fin d'exécution (clés « Output », « HLimit », « LLimit ») et chargés au départ suivant.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez X et la largeur du jeu sur HYS.</li>
<li>Observez Y face à X sur un enregistreur Y(t) : avec W = 2 et X montant de 0 à 5, Y devient 4.</li>
</ol>)kel");

}  // namespace
