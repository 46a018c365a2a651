// Help texts of the fixed value, the polynomial and the math function.
#include "core/HelpText.h"

namespace {

// Three versions of one text follow the key, in the order German, English, French, so a change has
// to be made in all three. The key is spelled like the class name TBTFest. The texts are raw
// strings with the delimiter kel, so their quotes and line breaks need no escaping, but the
// closing sequence with that delimiter must not occur inside. Several statements mirror code: the
// default of 1 is the initial Wert, and the advice that a change applies from the next start holds
// because the output is written in SimStart and not in a computation step.
const THelpTextRegistrar kTBTFest("TBTFest",
R"kel(<p>Der Festwert liefert eine feste Zahl, etwa einen Sollwert, eine Verstärkung oder eine Grenze. Symbol und Hinweis zeigen den Wert.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Ausgang): der eingestellte Wert, ab dem Start des Laufs.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Wert</b>: die auszugebende Zahl (Vorgabe 1); ein Komma gilt als Dezimalzeichen.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und per Doppelklick den Wert eintragen.</li>
<li>Den Ausgang mit den Eingängen verbinden, die den Wert brauchen.</li>
<li>Eine Änderung während des Laufs wirkt ab dem nächsten Start; für Änderungen im Lauf einen Schieberegler oder eine Zahleneingabe nehmen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Regelungstechnik.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The fixed value delivers a fixed number, such as a set point, a gain or a limit. The symbol and the hint show the value.</p>
<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (output): the value set, from the start of the run.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Value</b>: the number to output (1 by default); a comma counts as decimal point.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and double-click it to enter the value.</li>
<li>Connect the output to the inputs that need the value.</li>
<li>A change during a run applies from the next start; for changes during a run use a slider or a numeric input.</li>
</ol>
<h2>Example</h2>
<p>The example project "Regelungstechnik.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La valeur fixe fournit un nombre constant, par exemple une consigne, un gain ou une limite. Le symbole et l'info-bulle affichent la valeur.</p>
<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (sortie) : la valeur réglée, dès le début de l'exécution.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Valeur</b> : le nombre à fournir (1 par défaut) ; une virgule vaut point décimal.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et double-cliquez pour saisir la valeur.</li>
<li>Reliez la sortie aux entrées qui en ont besoin.</li>
<li>Une modification en cours d'exécution s'applique au départ suivant ; pour modifier pendant l'exécution, prenez un curseur ou une saisie numérique.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Regelungstechnik.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Figures in this text depend on TBTPolynom and have to change with it, in each language. The
// range 0 to 15 is the one given to the spin row in Eigenschaften and enforced by the clamp after
// it. The n + 2 inputs are X plus the n + 1 coefficients, so degree 3 means five inputs: X and C0
// to C3. The 1e99 is what Calculate puts out as soon as its running sum is no longer finite. The
// setting's name, n-Polynom, is the untranslated caption of the dialog row and therefore reads the
// same in the three texts.
const THelpTextRegistrar kTBTPolynom("TBTPolynom",
R"kel(<p>Das Polynom berechnet Y = C0 + C1·X + C2·X² + … + Cn·Xⁿ. Die Koeffizienten kommen über Eingänge und können sich im Lauf ändern; so lassen sich Kennlinien nachbilden. Läuft das Ergebnis über, gibt es 1e99 aus.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X</b> (Eingang): die Variable.</li>
<li><b>C0 … Cn</b> (Eingang): die Koeffizienten; offene Eingänge lesen 0.</li>
<li><b>Y</b> (Ausgang): der Wert des Polynoms.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>n-Polynom</b>: der Grad n, 0 bis 15; das Bauteil hat dann n + 2 Eingänge.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Per Doppelklick den Grad wählen.</li>
<li>X und die Koeffizienten (z. B. Festwerte) verdrahten.</li>
<li>Y weiterführen.</li>
</ol>)kel",
R"kel(<p>The polynomial computes Y = C0 + C1·X + C2·X² + … + Cn·Xⁿ. The coefficients arrive on inputs and may change during a run, so characteristic curves can be modelled. When the result overflows, it outputs 1e99.</p>
<h2>Pins</h2>
<ul>
<li><b>X</b> (input): the variable.</li>
<li><b>C0 … Cn</b> (input): the coefficients; unconnected inputs read 0.</li>
<li><b>Y</b> (output): the value of the polynomial.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>n-Polynom</b>: the degree n, 0 to 15; the component then has n + 2 inputs.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Double-click to choose the degree.</li>
<li>Wire X and the coefficients (for example fixed values).</li>
<li>Lead Y on.</li>
</ol>)kel",
R"kel(<p>Le polynôme calcule Y = C0 + C1·X + C2·X² + … + Cn·Xⁿ. Les coefficients arrivent par des entrées et peuvent changer en cours d'exécution ; on reproduit ainsi des courbes caractéristiques. En cas de dépassement, il fournit 1e99.</p>
<h2>Broches</h2>
<ul>
<li><b>X</b> (entrée) : la variable.</li>
<li><b>C0 … Cn</b> (entrée) : les coefficients ; une entrée non câblée vaut 0.</li>
<li><b>Y</b> (sortie) : la valeur du polynôme.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>n-Polynom</b> : le degré n, de 0 à 15 ; le composant a alors n + 2 entrées.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Double-cliquez pour choisir le degré.</li>
<li>Câblez X et les coefficients (par exemple des valeurs fixes).</li>
<li>Menez Y plus loin.</li>
</ol>)kel");

// The count of 36 equals kFunctionCount, and the function names are the entries of kFunctions,
// which the dialog list, the symbol and the hint show as well; a new or renamed function therefore
// touches all three languages. The list is grouped by topic, not by index: e stands beside pi here
// but has index 25 in the table. The described details follow Calculate: int rounds down, frac
// keeps the sign, and an error such as ln of 0 leaves the output alone because a result that is
// not finite is not written. The input counts match InputsOf.
const THelpTextRegistrar kTBTMath("TBTMath",
R"kel(<p>Die Math-Funktion berechnet eine von 36 mathematischen Funktionen oder Konstanten. Ihre Anschlüsse richten sich nach der gewählten Funktion: Konstanten haben keinen Eingang, x^y, rt, pol, cart und comp haben zwei. Bei einem Rechenfehler (z. B. ln von 0) behält der Ausgang seinen letzten Wert.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>x, y (bzw. r, w)</b> (Eingang): die Argumente der Funktion.</li>
<li><b>y (bzw. r, w / x, y / H, L)</b> (Ausgang): das Ergebnis.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Funktion</b>: die Funktion; Symbol und Hinweis zeigen ihren Namen.</li>
</ul>
<p>Funktionen: sin, cos, tan, cotan (Bogenmaß); pi, 2*pi, pi/2, e (ohne Eingang); deg (Bogenmaß → Grad), rad (Grad → Bogenmaß); arcsin, arccos, arctan; sinh, cosh, tanh, arcsinh, arccosh, arctanh; ln, lg10, lg2; exp, exp10, exp2; x^y; 1/x; rt2 (Quadratwurzel), rt (y-te Wurzel von x); abs; int (größte ganze Zahl ≤ x); frac (Nachkommaanteil mit Vorzeichen); pol (kartesisch → polar: Ausgänge r und Winkel w von 0 bis 2π); cart (polar → kartesisch: Eingänge r, w, Ausgänge x, y); comp (Ausgänge H = größerer, L = kleinerer Wert); signum (1, 0 oder −1).</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Per Doppelklick die Funktion wählen; die Anschlüsse werden neu benannt.</li>
<li>Die Eingänge verdrahten, z. B. einen Winkel in Bogenmaß an sin.</li>
<li>Das Ergebnis weiterführen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „XY_Plotter_Tabelle.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The math function computes one of 36 mathematical functions or constants. Its pins follow the function chosen: constants have no input, x^y, rt, pol, cart and comp have two. On a computation error (for example ln of 0) the output keeps its last value.</p>
<h2>Pins</h2>
<ul>
<li><b>x, y (or r, w)</b> (input): the arguments of the function.</li>
<li><b>y (or r, w / x, y / H, L)</b> (output): the result.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Function</b>: the function; symbol and hint show its name.</li>
</ul>
<p>Functions: sin, cos, tan, cotan (radians); pi, 2*pi, pi/2, e (no input); deg (radians → degrees), rad (degrees → radians); arcsin, arccos, arctan; sinh, cosh, tanh, arcsinh, arccosh, arctanh; ln, lg10, lg2; exp, exp10, exp2; x^y; 1/x; rt2 (square root), rt (y-th root of x); abs; int (largest whole number ≤ x); frac (fractional part with sign); pol (Cartesian → polar: outputs r and angle w from 0 to 2π); cart (polar → Cartesian: inputs r, w, outputs x, y); comp (outputs H = larger, L = smaller value); signum (1, 0 or −1).</p>
<h2>How to use it</h2>
<ol>
<li>Double-click to choose the function; the pins are named again.</li>
<li>Wire the inputs, for example an angle in radians to sin.</li>
<li>Lead the result on.</li>
</ol>
<h2>Example</h2>
<p>The example project "XY_Plotter_Tabelle.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La fonction Math calcule l'une de 36 fonctions ou constantes mathématiques. Ses broches dépendent de la fonction choisie : les constantes n'ont pas d'entrée, x^y, rt, pol, cart et comp en ont deux. En cas d'erreur de calcul (par exemple ln de 0), la sortie garde sa dernière valeur.</p>
<h2>Broches</h2>
<ul>
<li><b>x, y (ou r, w)</b> (entrée) : les arguments de la fonction.</li>
<li><b>y (ou r, w / x, y / H, L)</b> (sortie) : le résultat.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Fonction</b> : la fonction ; le symbole et l'info-bulle affichent son nom.</li>
</ul>
<p>Fonctions : sin, cos, tan, cotan (radians) ; pi, 2*pi, pi/2, e (sans entrée) ; deg (radians → degrés), rad (degrés → radians) ; arcsin, arccos, arctan ; sinh, cosh, tanh, arcsinh, arccosh, arctanh ; ln, lg10, lg2 ; exp, exp10, exp2 ; x^y ; 1/x ; rt2 (racine carrée), rt (racine y-ième de x) ; abs ; int (plus grand entier ≤ x) ; frac (partie décimale avec signe) ; pol (cartésien → polaire : sorties r et angle w de 0 à 2π) ; cart (polaire → cartésien : entrées r, w, sorties x, y) ; comp (sorties H = la plus grande, L = la plus petite valeur) ; signum (1, 0 ou −1).</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Double-cliquez pour choisir la fonction ; les broches sont renommées.</li>
<li>Câblez les entrées, par exemple un angle en radians sur sin.</li>
<li>Menez le résultat plus loin.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « XY_Plotter_Tabelle.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
