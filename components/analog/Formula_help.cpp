// Help text of the formula component, with the operators its engine knows.
#include "core/HelpText.h"

namespace {

// Registers the same page three times, in German, English and French, so a change to one text
// belongs in all three. The raw strings end only at the closing parenthesis followed by kel and a
// quote, which lets quotes and parentheses stand in the HTML unescaped. The rank table follows the
// stages of Evaluate in Formula.cpp, and the examples can be traced there: 10-3-2 becomes 7-2 and
// then 5, as the first minus is worked first. Parentheses rank highest, although their own stage
// comes late, because an operand containing them is evaluated completely before it is used.
const THelpTextRegistrar kTBTFormel("TBTFormel",
R"kel(<p>Die Formel berechnet ihren Ausgang aus bis zu 16 Eingängen nach einem frei eingegebenen Rechenausdruck, zum Beispiel <code>SIN(E0)*E1+2.5</code>. Sie ersetzt ganze Ketten aus Rechenbauteilen. Die Formel wird nur neu ausgewertet, wenn sich ein Eingang geändert hat; der Hinweis zeigt die Formel.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E0 … E15</b> (Eingang): die Eingänge, deren Werte in der Formel unter ihrem Namen stehen.</li>
<li><b>A</b> (Ausgang): das Ergebnis; 0 zu Beginn des Laufs und bei jedem Fehler.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Eingänge</b>: die Zahl der Eingänge, 1 bis 16.</li>
<li><b>Formel</b>: der Rechenausdruck; Groß- und Kleinschreibung sind gleich, Leerzeichen werden ignoriert.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>Operatoren und Funktionen</h2>
<table border="1" cellpadding="3">
<tr><th>Rang</th><th>Schreibweise</th><th>Bedeutung</th></tr>
<tr><td>1</td><td><code>( … )</code></td><td>Klammern fassen zusammen; sie werden zuerst ausgewertet.</td></tr>
<tr><td>2</td><td><code>SIN(x)</code>, <code>COS(x)</code></td><td>Sinus, Kosinus; x im Bogenmaß.</td></tr>
<tr><td>2</td><td><code>ABS(x)</code></td><td>Betrag.</td></tr>
<tr><td>2</td><td><code>LOG(x)</code>, <code>LN(x)</code></td><td>Zehner- und natürlicher Logarithmus; x muss größer als 0 sein.</td></tr>
<tr><td>2</td><td><code>INT(x)</code></td><td>die größte ganze Zahl, die nicht größer als x ist (INT(−2,5) = −3).</td></tr>
<tr><td>3</td><td><code>x^y</code></td><td>Potenz; bindet am stärksten und gruppiert von rechts: 2^3^2 = 2^9 = 512. Ein Vorzeichen davor bleibt außen: −2^2 = −4, 2^−1 = 0,5. Eine negative Basis nur mit ganzzahligem Exponenten; die Basis 0 ergibt immer 0.</td></tr>
<tr><td>4</td><td><code>x/y</code></td><td>Division; alle Divisionen werden vor den Multiplikationen gerechnet. y = 0 ist ein Fehler.</td></tr>
<tr><td>5</td><td><code>x*y</code></td><td>Multiplikation.</td></tr>
<tr><td>6</td><td><code>x-y</code></td><td>Subtraktion; alle Subtraktionen vor den Additionen (10−3−2 = 5).</td></tr>
<tr><td>7</td><td><code>x+y</code></td><td>Addition. Ein Plus am Anfang ist nur ein Vorzeichen.</td></tr>
</table>
<p>Zahlen werden mit Dezimalpunkt oder Dezimalkomma geschrieben, auch mit Exponent (2.5E-3). Beim Schließen des Dialogs wird die Formel in Großbuchstaben gewandelt und jedes Komma durch einen Punkt ersetzt: <code>sin(e0)+1,5</code> wird zu <code>SIN(E0)+1.5</code>. Ein Komma trennt also nie Argumente; jede Funktion hat genau ein Argument. Die Eingänge heißen E0 bis E15; sie werden als Zahl mit 15 gültigen Stellen eingesetzt, und jedes Zwischenergebnis wird auf 15 Stellen gerundet. Vorsicht mit der Exponentschreibweise: bei vier oder mehr Eingängen liest „2E3“ den Eingang E3.</p>
<p>Fehler (fehlende Klammer, leeres Argument, Division durch 0, LOG oder LN einer Zahl ≤ 0, negative Basis mit gebrochenem Exponenten) setzen den Ausgang auf 0; eine Meldung erscheint nicht. Unbekannte Namen wie SQRT(4) ergeben ebenfalls 0.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und per Doppelklick öffnen.</li>
<li>Die Zahl der Eingänge wählen und die Formel eingeben, z. B. <code>(E0-E1)*2,5</code>.</li>
<li>Die Eingänge verdrahten und den Lauf starten; A zeigt das Ergebnis. Liefert A unerwartet 0, die Klammern und Divisoren prüfen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Quellen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The formula computes its output from up to 16 inputs by an expression you type, for example <code>SIN(E0)*E1+2.5</code>. It replaces whole chains of arithmetic components. The formula is evaluated again only when an input has changed; the hint shows the formula.</p>
<h2>Pins</h2>
<ul>
<li><b>E0 … E15</b> (input): the inputs, whose values stand in the formula under their names.</li>
<li><b>A</b> (output): the result; 0 at the start of a run and on every error.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Inputs</b>: the number of inputs, 1 to 16.</li>
<li><b>Formula</b>: the expression; upper and lower case are the same, blanks are ignored.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>Operators and functions</h2>
<table border="1" cellpadding="3">
<tr><th>Rank</th><th>Written as</th><th>Meaning</th></tr>
<tr><td>1</td><td><code>( … )</code></td><td>Parentheses group; they are evaluated first.</td></tr>
<tr><td>2</td><td><code>SIN(x)</code>, <code>COS(x)</code></td><td>sine, cosine; x in radians.</td></tr>
<tr><td>2</td><td><code>ABS(x)</code></td><td>absolute value.</td></tr>
<tr><td>2</td><td><code>LOG(x)</code>, <code>LN(x)</code></td><td>base-10 and natural logarithm; x must be greater than 0.</td></tr>
<tr><td>2</td><td><code>INT(x)</code></td><td>the largest whole number not greater than x (INT(−2.5) = −3).</td></tr>
<tr><td>3</td><td><code>x^y</code></td><td>power; binds tightest and groups from the right: 2^3^2 = 2^9 = 512. A sign in front stays outside: −2^2 = −4, 2^−1 = 0.5. A negative base only with a whole exponent; a base of 0 always gives 0.</td></tr>
<tr><td>4</td><td><code>x/y</code></td><td>division; every division is done before any multiplication. y = 0 is an error.</td></tr>
<tr><td>5</td><td><code>x*y</code></td><td>multiplication.</td></tr>
<tr><td>6</td><td><code>x-y</code></td><td>subtraction; every subtraction before any addition (10−3−2 = 5).</td></tr>
<tr><td>7</td><td><code>x+y</code></td><td>addition. A plus at the start is only a sign.</td></tr>
</table>
<p>Numbers are written with a decimal point or a decimal comma, also with an exponent (2.5E-3). When the dialog closes, the formula is turned into capitals and every comma into a point: <code>sin(e0)+1,5</code> becomes <code>SIN(E0)+1.5</code>. A comma therefore never separates arguments; every function takes exactly one argument. The inputs are named E0 to E15; they enter the formula as numbers with 15 significant digits, and every intermediate result is rounded to 15 digits. Beware of exponent notation: with four or more inputs "2E3" reads input E3.</p>
<p>Errors (a missing parenthesis, an empty argument, division by 0, LOG or LN of a number ≤ 0, a negative base with a fractional exponent) set the output to 0; no message is shown. Unknown names such as SQRT(4) give 0 as well.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and double-click it.</li>
<li>Choose the number of inputs and type the formula, for example <code>(E0-E1)*2.5</code>.</li>
<li>Wire the inputs and start the run; A shows the result. When A unexpectedly reads 0, check the parentheses and divisors.</li>
</ol>
<h2>Example</h2>
<p>The example project "Quellen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La formule calcule sa sortie à partir de 16 entrées au plus selon une expression saisie librement, par exemple <code>SIN(E0)*E1+2.5</code>. Elle remplace des chaînes entières de composants de calcul. La formule n'est réévaluée que si une entrée a changé ; l'info-bulle affiche la formule.</p>
<h2>Broches</h2>
<ul>
<li><b>E0 … E15</b> (entrée) : les entrées, dont les valeurs figurent dans la formule sous leur nom.</li>
<li><b>A</b> (sortie) : le résultat ; 0 au début de l'exécution et à chaque erreur.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Entrées</b> : le nombre d'entrées, de 1 à 16.</li>
<li><b>Formule</b> : l'expression ; majuscules et minuscules sont équivalentes, les espaces sont ignorés.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Opérateurs et fonctions</h2>
<table border="1" cellpadding="3">
<tr><th>Rang</th><th>Écriture</th><th>Signification</th></tr>
<tr><td>1</td><td><code>( … )</code></td><td>Les parenthèses regroupent ; elles sont évaluées en premier.</td></tr>
<tr><td>2</td><td><code>SIN(x)</code>, <code>COS(x)</code></td><td>sinus, cosinus ; x en radians.</td></tr>
<tr><td>2</td><td><code>ABS(x)</code></td><td>valeur absolue.</td></tr>
<tr><td>2</td><td><code>LOG(x)</code>, <code>LN(x)</code></td><td>logarithme décimal et népérien ; x doit être supérieur à 0.</td></tr>
<tr><td>2</td><td><code>INT(x)</code></td><td>le plus grand entier non supérieur à x (INT(−2,5) = −3).</td></tr>
<tr><td>3</td><td><code>x^y</code></td><td>puissance ; c'est l'opérateur le plus prioritaire, groupé à partir de la droite : 2^3^2 = 2^9 = 512. Un signe placé devant reste à l'extérieur : −2^2 = −4, 2^−1 = 0,5. Base négative seulement avec un exposant entier ; une base nulle donne toujours 0.</td></tr>
<tr><td>4</td><td><code>x/y</code></td><td>division ; toutes les divisions précèdent les multiplications. y = 0 est une erreur.</td></tr>
<tr><td>5</td><td><code>x*y</code></td><td>multiplication.</td></tr>
<tr><td>6</td><td><code>x-y</code></td><td>soustraction ; toutes les soustractions précèdent les additions (10−3−2 = 5).</td></tr>
<tr><td>7</td><td><code>x+y</code></td><td>addition. Un plus en tête n'est qu'un signe.</td></tr>
</table>
<p>Les nombres s'écrivent avec un point ou une virgule décimale, aussi avec exposant (2.5E-3). À la fermeture du dialogue, la formule est mise en majuscules et chaque virgule devient un point : <code>sin(e0)+1,5</code> devient <code>SIN(E0)+1.5</code>. Une virgule ne sépare donc jamais des arguments ; chaque fonction a un seul argument. Les entrées s'appellent E0 à E15 ; elles sont insérées avec 15 chiffres significatifs, et chaque résultat intermédiaire est arrondi à 15 chiffres. Attention à la notation exponentielle : avec quatre entrées ou plus, « 2E3 » lit l'entrée E3.</p>
<p>Les erreurs (parenthèse manquante, argument vide, division par 0, LOG ou LN d'un nombre ≤ 0, base négative avec exposant fractionnaire) mettent la sortie à 0 ; aucun message n'apparaît. Les noms inconnus comme SQRT(4) donnent aussi 0.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et double-cliquez dessus.</li>
<li>Choisissez le nombre d'entrées et saisissez la formule, par exemple <code>(E0-E1)*2,5</code>.</li>
<li>Câblez les entrées et lancez l'exécution ; A affiche le résultat. Si A vaut 0 de façon inattendue, vérifiez les parenthèses et les diviseurs.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Quellen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
