// Help text of the mean value.
#include "core/HelpText.h"

namespace {

// The limits in the text are copies of values in the code: 2 to 1000 matches the clamp on N with
// kMaxSamples, and 0.1 s is two of the 50 ms board ticks. Until the ring is full the divisor is
// the number of samples taken, so with N = 3 the samples 4, 8 and 9 give 4, 6 and 7; a fourth
// sample of 10 replaces the 4 and gives 9. The window length is the product of both settings, for
// example 0.5 s x 20 = 10 s. Closing the dialog restarts the averaging because Eigenschaften ends
// with SimStart, whatever result the dialog returned.
const THelpTextRegistrar kTBTMittelwert("TBTMittelwert",
R"kel(<p>Der Mittelwert gibt den gleitenden Mittelwert seines Eingangs über die letzten N Proben aus. Proben werden in einem einstellbaren Abstand von 0,1 s bis 30 min genommen. Bis N Proben vorliegen, mittelt er über die vorhandenen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E</b> (Eingang): der zu mittelnde Wert.</li>
<li><b>A</b> (Ausgang): der Mittelwert; bis zur ersten Probe gleich dem Eingang.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Abtastrate</b>: der Abstand der Proben, 0,1 s bis 30 min.</li>
<li><b>Anzahl der Messwerte zur Bildung des Mittelwertes</b>: N, 2 bis 1000.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>E verdrahten und im Dialog Abstand und Anzahl wählen; die Fensterlänge ist Abstand × N.</li>
<li>Das Schließen des Dialogs beginnt die Mittelung neu, auch während des Laufs.</li>
<li>A z. B. an einen Y(t)-Schreiber zusammen mit E führen, um die Glättung zu sehen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Regelungstechnik.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The mean value outputs the moving average of its input over the last N samples. Samples are taken at an adjustable interval from 0.1 s to 30 min. Until N samples are there, it averages over those present.</p>
<h2>Pins</h2>
<ul>
<li><b>E</b> (input): the value to average.</li>
<li><b>A</b> (output): the mean; equal to the input until the first sample.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Sample rate</b>: the interval between samples, 0.1 s to 30 min.</li>
<li><b>Number of samples for mean value</b>: N, 2 to 1000.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Wire E and choose interval and number in the dialog; the window length is interval × N.</li>
<li>Closing the dialog starts the averaging again, during a run too.</li>
<li>Lead A together with E, for example, to a Y(t) recorder to see the smoothing.</li>
</ol>
<h2>Example</h2>
<p>The example project "Regelungstechnik.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La valeur moyenne fournit la moyenne glissante de son entrée sur les N derniers échantillons. Les échantillons sont pris à un intervalle réglable de 0,1 s à 30 min. Tant que N échantillons ne sont pas réunis, elle fait la moyenne des échantillons présents.</p>
<h2>Broches</h2>
<ul>
<li><b>E</b> (entrée) : la valeur à moyenner.</li>
<li><b>A</b> (sortie) : la moyenne ; égale à l'entrée jusqu'au premier échantillon.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Taux d´echantillonage</b> : l'intervalle entre échantillons, de 0,1 s à 30 min.</li>
<li><b>Nombre d´échantillons pour valeur moyenne</b> : N, de 2 à 1000.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez E et choisissez l'intervalle et le nombre dans le dialogue ; la fenêtre dure intervalle × N.</li>
<li>La fermeture du dialogue relance la moyenne, même en cours d'exécution.</li>
<li>Menez A avec E par exemple vers un enregistreur Y(t) pour voir le lissage.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Regelungstechnik.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
