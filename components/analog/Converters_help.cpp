// Help texts of the D/A and A/D converters.
#include "core/HelpText.h"

namespace {

// The three raw strings are the German, English and French texts, in that order, and the key is
// spelled like the class name. Each states the same facts, so a change in the converter has to be
// carried into all three: 8 bits come from the constructor, 0 to 5 from the initialisers of Min
// and Max, 2 to 16 from the check in Eigenschaften(). The remark on range changes during a run
// follows from Calculate(): it reads Min afresh, but Step dates from SimStart(). With 8 bits
// started on 0 to 5, raising Min to 1 makes code 255 give 255 × 5/255 + 1 = 6 until the next
// start.
const THelpTextRegistrar kTBTDAC("TBTDAC",
R"kel(<p>Der D/A-Wandler liest seine Digitaleingänge als vorzeichenlose Binärzahl und gibt den passenden Wert eines Bereichs aus: 0 ergibt das Minimum, alle Bits high das Maximum.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>D0 … Dn</b> (Eingang): die Bits, D0 mit der Wertigkeit 1, D1 mit 2 usw.</li>
<li><b>A</b> (Ausgang): Code × (max − min) / (2ⁿ − 1) + min.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Auflösung [bit]</b>: die Zahl n der Eingänge, 2 bis 16 (Vorgabe 8).</li>
<li><b>Bereich [min/max]</b>: der Ausgangsbereich (Vorgabe 0 bis 5). Eine Änderung im Lauf wirkt voll erst beim nächsten Start.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Die Digitalquellen, etwa die Ausgänge eines Zählers, an D0 … Dn verdrahten.</li>
<li>Auflösung und Bereich im Dialog einstellen; der Hinweis zeigt Bereich und Coderaum.</li>
<li>A weiterverarbeiten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „XY_Plotter_Tabelle.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The DAC reads its digital inputs as an unsigned binary number and outputs the matching value of a range: 0 gives the minimum, all bits high the maximum.</p>
<h2>Pins</h2>
<ul>
<li><b>D0 … Dn</b> (input): the bits, D0 weighing 1, D1 weighing 2, and so on.</li>
<li><b>A</b> (output): code × (max − min) / (2ⁿ − 1) + min.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Resolution [bit]</b>: the number n of inputs, 2 to 16 (8 by default).</li>
<li><b>Range [min/max]</b>: the output range (0 to 5 by default). A change during a run fully applies from the next start.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Wire the digital sources, for example the outputs of a counter, to D0 … Dn.</li>
<li>Set resolution and range in the dialog; the hint shows the range and the code span.</li>
<li>Process A further.</li>
</ol>
<h2>Example</h2>
<p>The example project "XY_Plotter_Tabelle.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le convertisseur N/A lit ses entrées numériques comme un nombre binaire non signé et fournit la valeur correspondante d'une gamme : 0 donne le minimum, tous les bits hauts le maximum.</p>
<h2>Broches</h2>
<ul>
<li><b>D0 … Dn</b> (entrée) : les bits, D0 de poids 1, D1 de poids 2, etc.</li>
<li><b>A</b> (sortie) : code × (max − min) / (2ⁿ − 1) + min.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Résolution [bit]</b> : le nombre n d'entrées, de 2 à 16 (8 par défaut).</li>
<li><b>Gamme [min/max]</b> : la gamme de sortie (0 à 5 par défaut). Une modification en cours d'exécution ne s'applique entièrement qu'au départ suivant.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez les sources numériques, par exemple les sorties d'un compteur, sur D0 … Dn.</li>
<li>Réglez la résolution et la gamme dans le dialogue ; l'info-bulle affiche la gamme et l'étendue des codes.</li>
<li>Traitez A.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « XY_Plotter_Tabelle.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Same language order as above; the wording depends on TBTADC::Calculate() and NameOutputs().
// Clamping comes before scaling, so on 0 to 5 with 8 bits an input of 7 counts as 5 and gives 255,
// and -1 gives 0. The example value 2.5 is an exact tie, 2.5 × 255 / 5 = 127.5, and becomes 128
// because halves go to the even neighbour; a change of rounding rule there could make the number
// in all three texts wrong. D0 is described at the top because bit k goes to output n-1-k, which
// for 8 bits puts D0 on output 7.
const THelpTextRegistrar kTBTADC("TBTADC",
R"kel(<p>Der A/D-Wandler quantisiert einen Analogwert in n Bits: der Wert wird auf den Bereich begrenzt und auf die nächste Stufe gerundet.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E</b> (Eingang): der zu wandelnde Wert; außerhalb des Bereichs gilt die nächste Grenze.</li>
<li><b>D0 … Dn</b> (Ausgang): die Bits des Codes, D0 oben mit der Wertigkeit 1.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Auflösung [bit]</b>: die Zahl n der Ausgänge, 2 bis 16 (Vorgabe 8).</li>
<li><b>Bereich [min/max]</b>: der Eingangsbereich (Vorgabe 0 bis 5).</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Den Analogwert an E verdrahten.</li>
<li>Auflösung und Bereich einstellen.</li>
<li>Die Bits an LEDs oder an digitale Logik führen; 2,5 V ergibt bei 8 Bit und 0 bis 5 den Code 128.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Analog_Grundlagen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The ADC quantises an analogue value into n bits: the value is limited to the range and rounded to the nearest step.</p>
<h2>Pins</h2>
<ul>
<li><b>E</b> (input): the value to convert; outside the range the nearest limit applies.</li>
<li><b>D0 … Dn</b> (output): the bits of the code, D0 at the top weighing 1.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Resolution [bit]</b>: the number n of outputs, 2 to 16 (8 by default).</li>
<li><b>Range [min/max]</b>: the input range (0 to 5 by default).</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Wire the analogue value to E.</li>
<li>Set resolution and range.</li>
<li>Lead the bits to LEDs or digital logic; with 8 bits over 0 to 5, 2.5 gives the code 128.</li>
</ol>
<h2>Example</h2>
<p>The example project "Analog_Grundlagen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le convertisseur A/N quantifie une valeur analogique sur n bits : la valeur est limitée à la gamme et arrondie au pas le plus proche.</p>
<h2>Broches</h2>
<ul>
<li><b>E</b> (entrée) : la valeur à convertir ; hors gamme, la limite la plus proche s'applique.</li>
<li><b>D0 … Dn</b> (sortie) : les bits du code, D0 en haut, de poids 1.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Résolution [bit]</b> : le nombre n de sorties, de 2 à 16 (8 par défaut).</li>
<li><b>Gamme [min/max]</b> : la gamme d'entrée (0 à 5 par défaut).</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la valeur analogique sur E.</li>
<li>Réglez la résolution et la gamme.</li>
<li>Menez les bits vers des LED ou une logique numérique ; sur 8 bits de 0 à 5, 2,5 donne le code 128.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Analog_Grundlagen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
