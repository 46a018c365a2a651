// Help texts of the adder, subtracter, multiplier and divider.
#include "core/HelpText.h"

namespace {

// The first argument spells the class name from Arithmetic.h, and the three texts follow by
// position: German, English, French. All four are plain strings, so the compiler catches neither a
// misspelt name nor two swapped languages. The raw strings end only at the closing parenthesis
// followed by kel and a quote, so quotes, parentheses and HTML tags inside need no escaping. Line
// breaks and characters such as × or … become part of the text as they stand, so saving the file
// in another encoding would change it. By the formula given, E0 = 5 and an inverted E1 = 3 give A
// = 2.
const THelpTextRegistrar kTBTAdd("TBTAdd",
R"kel(<p>Der Addierer bildet die Summe seiner Eingänge: A = E0 + E1 + … + En. Ein invertierter Eingang wird abgezogen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E0</b> (Eingang): der erste Operand, ein beliebiger Analogwert.</li>
<li><b>E1 … E15</b> (Eingang): die weiteren Operanden; nicht verbundene Eingänge lesen 0.</li>
<li><b>A</b> (Ausgang): das Ergebnis.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Eingänge</b>: die Zahl der Eingänge, 2 bis 16. Neue Eingänge werden unten angefügt, die Verdrahtung der bestehenden bleibt.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil aus der Bibliothek auf die Platine ziehen.</li>
<li>Per Doppelklick die Zahl der Eingänge wählen.</li>
<li>Die Quellen an E0, E1 … und A an den Verbraucher verdrahten.</li>
</ol>)kel",
R"kel(<p>The adder outputs the sum of its inputs: A = E0 + E1 + … + En. An inverted input is subtracted.</p>
<h2>Pins</h2>
<ul>
<li><b>E0</b> (input): the first operand, any analogue value.</li>
<li><b>E1 … E15</b> (input): the further operands; unconnected inputs read 0.</li>
<li><b>A</b> (output): the result.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Inputs</b>: the number of inputs, 2 to 16. New inputs are added at the bottom; the wiring of the existing ones stays.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component from the library onto the board.</li>
<li>Double-click it to choose the number of inputs.</li>
<li>Wire the sources to E0, E1 … and A to the consumer.</li>
</ol>)kel",
R"kel(<p>L'additionneur fournit la somme de ses entrées : A = E0 + E1 + … + En. Une entrée inversée est soustraite.</p>
<h2>Broches</h2>
<ul>
<li><b>E0</b> (entrée) : le premier opérande, une valeur analogique quelconque.</li>
<li><b>E1 … E15</b> (entrée) : les opérandes suivants ; une entrée non câblée vaut 0.</li>
<li><b>A</b> (sortie) : le résultat.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Entrées</b> : le nombre d'entrées, de 2 à 16. Les nouvelles entrées s'ajoutent en bas ; le câblage des autres est conservé.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant de la librairie sur le circuit.</li>
<li>Double-cliquez dessus pour choisir le nombre d'entrées.</li>
<li>Câblez les sources sur E0, E1 … et A vers le consommateur.</li>
</ol>)kel");

// Only the opening paragraph differs from the adder's text; the sections on pins, settings and use
// are the same words repeated in each language. A change to the shared facts, such as the range of
// 2 to 16 inputs or the pin names E0 to E15 and A, therefore has to be made in every block of this
// file and in all three languages. The order of the inputs matters here, unlike in a sum: 10, 3
// and 2 on E0, E1 and E2 give 10 − 3 − 2 = 5, while 3, 10 and 2 give −9.
const THelpTextRegistrar kTBTSub("TBTSub",
R"kel(<p>Der Subtrahierer zieht vom ersten Eingang alle weiteren ab: A = E0 − E1 − … − En. So lässt sich zum Beispiel eine Regelabweichung bilden.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E0</b> (Eingang): der erste Operand, ein beliebiger Analogwert.</li>
<li><b>E1 … E15</b> (Eingang): die weiteren Operanden; nicht verbundene Eingänge lesen 0.</li>
<li><b>A</b> (Ausgang): das Ergebnis.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Eingänge</b>: die Zahl der Eingänge, 2 bis 16. Neue Eingänge werden unten angefügt, die Verdrahtung der bestehenden bleibt.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil aus der Bibliothek auf die Platine ziehen.</li>
<li>Per Doppelklick die Zahl der Eingänge wählen.</li>
<li>Die Quellen an E0, E1 … und A an den Verbraucher verdrahten.</li>
</ol>)kel",
R"kel(<p>The subtracter subtracts all further inputs from the first: A = E0 − E1 − … − En. Use it, for example, to form a control error.</p>
<h2>Pins</h2>
<ul>
<li><b>E0</b> (input): the first operand, any analogue value.</li>
<li><b>E1 … E15</b> (input): the further operands; unconnected inputs read 0.</li>
<li><b>A</b> (output): the result.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Inputs</b>: the number of inputs, 2 to 16. New inputs are added at the bottom; the wiring of the existing ones stays.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component from the library onto the board.</li>
<li>Double-click it to choose the number of inputs.</li>
<li>Wire the sources to E0, E1 … and A to the consumer.</li>
</ol>)kel",
R"kel(<p>Le soustracteur retranche du premier opérande tous les suivants : A = E0 − E1 − … − En. Il sert par exemple à former un écart de réglage.</p>
<h2>Broches</h2>
<ul>
<li><b>E0</b> (entrée) : le premier opérande, une valeur analogique quelconque.</li>
<li><b>E1 … E15</b> (entrée) : les opérandes suivants ; une entrée non câblée vaut 0.</li>
<li><b>A</b> (sortie) : le résultat.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Entrées</b> : le nombre d'entrées, de 2 à 16. Les nouvelles entrées s'ajoutent en bas ; le câblage des autres est conservé.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant de la librairie sur le circuit.</li>
<li>Double-cliquez dessus pour choisir le nombre d'entrées.</li>
<li>Câblez les sources sur E0, E1 … et A vers le consommateur.</li>
</ol>)kel");

// The opening paragraph warns about open inputs because 0 is neutral in a sum but not in a
// product: 2 and 3 on E0 and E1 give 6, yet raising the input count to 3 adds an open E2 and turns
// the result into 2 × 3 × 0 = 0 until it is wired. This text also has a closing section that names
// an example project, which the other three in this file lack. The project's file name appears
// once in each language, so renaming the project means changing it in three places.
const THelpTextRegistrar kTBTMul("TBTMul",
R"kel(<p>Der Multiplizierer bildet das Produkt seiner Eingänge: A = E0 × E1 × … × En. Ein offener Eingang liest 0 und macht das Produkt 0.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E0</b> (Eingang): der erste Operand, ein beliebiger Analogwert.</li>
<li><b>E1 … E15</b> (Eingang): die weiteren Operanden; nicht verbundene Eingänge lesen 0.</li>
<li><b>A</b> (Ausgang): das Ergebnis.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Eingänge</b>: die Zahl der Eingänge, 2 bis 16. Neue Eingänge werden unten angefügt, die Verdrahtung der bestehenden bleibt.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil aus der Bibliothek auf die Platine ziehen.</li>
<li>Per Doppelklick die Zahl der Eingänge wählen.</li>
<li>Die Quellen an E0, E1 … und A an den Verbraucher verdrahten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Analog_Grundlagen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The multiplier outputs the product of its inputs: A = E0 × E1 × … × En. An unconnected input reads 0 and makes the product 0.</p>
<h2>Pins</h2>
<ul>
<li><b>E0</b> (input): the first operand, any analogue value.</li>
<li><b>E1 … E15</b> (input): the further operands; unconnected inputs read 0.</li>
<li><b>A</b> (output): the result.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Inputs</b>: the number of inputs, 2 to 16. New inputs are added at the bottom; the wiring of the existing ones stays.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component from the library onto the board.</li>
<li>Double-click it to choose the number of inputs.</li>
<li>Wire the sources to E0, E1 … and A to the consumer.</li>
</ol>
<h2>Example</h2>
<p>The example project "Analog_Grundlagen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le multiplicateur fournit le produit de ses entrées : A = E0 × E1 × … × En. Une entrée non câblée vaut 0 et annule le produit.</p>
<h2>Broches</h2>
<ul>
<li><b>E0</b> (entrée) : le premier opérande, une valeur analogique quelconque.</li>
<li><b>E1 … E15</b> (entrée) : les opérandes suivants ; une entrée non câblée vaut 0.</li>
<li><b>A</b> (sortie) : le résultat.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Entrées</b> : le nombre d'entrées, de 2 à 16. Les nouvelles entrées s'ajoutent en bas ; le câblage des autres est conservé.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant de la librairie sur le circuit.</li>
<li>Double-cliquez dessus pour choisir le nombre d'entrées.</li>
<li>Câblez les sources sur E0, E1 … et A vers le consommateur.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Analog_Grundlagen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The division runs from left to right: 100, 5 and 2 on E0, E1 and E2 give 100 / 5 = 20, then 20 /
// 2 = 10. The zero rule is spelled out because unconnected inputs read 0: appending an input
// without wiring it makes its divisor 0, and A becomes 1e12 until a source is connected. The rule
// is worded for a divisor of exactly 0, so a very small one such as 0.001 is still an ordinary
// division. The value 1e12 is written out in all three languages and has to follow any change to
// the component's calculation.
const THelpTextRegistrar kTBTDiv("TBTDiv",
R"kel(<p>Der Dividierer teilt den ersten Eingang nacheinander durch alle weiteren: A = E0 / E1 / … / En. Ist ein Divisor genau 0 (auch ein offener Eingang), gibt er 1e12 aus, statt den Lauf anzuhalten.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E0</b> (Eingang): der erste Operand, ein beliebiger Analogwert.</li>
<li><b>E1 … E15</b> (Eingang): die weiteren Operanden; nicht verbundene Eingänge lesen 0.</li>
<li><b>A</b> (Ausgang): das Ergebnis.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Eingänge</b>: die Zahl der Eingänge, 2 bis 16. Neue Eingänge werden unten angefügt, die Verdrahtung der bestehenden bleibt.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil aus der Bibliothek auf die Platine ziehen.</li>
<li>Per Doppelklick die Zahl der Eingänge wählen.</li>
<li>Die Quellen an E0, E1 … und A an den Verbraucher verdrahten.</li>
</ol>)kel",
R"kel(<p>The divider divides the first input by each further input in turn: A = E0 / E1 / … / En. When a divisor is exactly 0 (an unconnected input too), it outputs 1e12 instead of stopping the run.</p>
<h2>Pins</h2>
<ul>
<li><b>E0</b> (input): the first operand, any analogue value.</li>
<li><b>E1 … E15</b> (input): the further operands; unconnected inputs read 0.</li>
<li><b>A</b> (output): the result.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Inputs</b>: the number of inputs, 2 to 16. New inputs are added at the bottom; the wiring of the existing ones stays.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component from the library onto the board.</li>
<li>Double-click it to choose the number of inputs.</li>
<li>Wire the sources to E0, E1 … and A to the consumer.</li>
</ol>)kel",
R"kel(<p>Le diviseur divise le premier opérande successivement par chacun des suivants : A = E0 / E1 / … / En. Si un diviseur vaut exactement 0 (entrée non câblée comprise), il fournit 1e12 au lieu d'arrêter l'exécution.</p>
<h2>Broches</h2>
<ul>
<li><b>E0</b> (entrée) : le premier opérande, une valeur analogique quelconque.</li>
<li><b>E1 … E15</b> (entrée) : les opérandes suivants ; une entrée non câblée vaut 0.</li>
<li><b>A</b> (sortie) : le résultat.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Entrées</b> : le nombre d'entrées, de 2 à 16. Les nouvelles entrées s'ajoutent en bas ; le câblage des autres est conservé.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant de la librairie sur le circuit.</li>
<li>Double-cliquez dessus pour choisir le nombre d'entrées.</li>
<li>Câblez les sources sur E0, E1 … et A vers le consommateur.</li>
</ol>)kel");

}  // namespace
