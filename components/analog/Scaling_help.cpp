// Help texts of the scaling, limiting and comparing components.
#include "core/HelpText.h"

namespace {

// Each registrar is a namespace-scope object whose constructor runs during static initialisation,
// so nobody calls it by hand and it must not rely on globals of other source files being ready.
// The first argument is the class name as a string; it has to change together with the class. The
// texts follow in the order German, English, French. The raw literals end at the delimiter kel, so
// quotes and parentheses may appear freely inside. Nothing refers to these objects by name, so a
// linker may leave them out if this file goes into a static library unreferenced.
const THelpTextRegistrar kTBTOffset("TBTOffset",
R"kel(<p>Das Offset verschiebt einen Analogwert um eine feste Konstante: y = x + Offset. Damit wird zum Beispiel ein Nullpunkt korrigiert. Das Symbol und der Hinweis zeigen die Konstante.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>x</b> (Eingang): der Eingangswert, beliebig.</li>
<li><b>y</b> (Ausgang): der Eingangswert plus die Konstante; zu Beginn des Laufs 0.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Offset</b>: die zu addierende Konstante; ein Komma gilt als Dezimalzeichen, negative Werte verschieben nach unten.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil zwischen Quelle und Verbraucher setzen.</li>
<li>Per Doppelklick die Konstante eintragen.</li>
<li>Lauf starten: y folgt x um die Konstante versetzt.</li>
</ol>)kel",
R"kel(<p>The offset shifts an analogue value by a fixed constant: y = x + offset. Use it, for example, to correct a zero point. The symbol and the hint show the constant.</p>
<h2>Pins</h2>
<ul>
<li><b>x</b> (input): the input value, any number.</li>
<li><b>y</b> (output): the input value plus the constant; 0 at the start of a run.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Offset</b>: the constant to add; a comma counts as decimal point, negative values shift downwards.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Place the component between source and consumer.</li>
<li>Double-click it and enter the constant.</li>
<li>Start the run: y follows x, shifted by the constant.</li>
</ol>)kel",
R"kel(<p>L'offset décale une valeur analogique d'une constante fixe : y = x + offset. Il sert par exemple à corriger un point zéro. Le symbole et l'info-bulle affichent la constante.</p>
<h2>Broches</h2>
<ul>
<li><b>x</b> (entrée) : la valeur d'entrée, quelconque.</li>
<li><b>y</b> (sortie) : la valeur d'entrée plus la constante ; 0 au début de l'exécution.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Offset</b> : la constante à ajouter ; une virgule vaut point décimal, une valeur négative décale vers le bas.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Placez le composant entre la source et le consommateur.</li>
<li>Double-cliquez dessus et saisissez la constante.</li>
<li>Lancez l'exécution : y suit x, décalé de la constante.</li>
</ol>)kel");

// The texts mirror TBTGain: the default of 1 is the initialiser of Factor, and the 0 at the start
// of a run is written by SimStart. Whoever changes either must adapt all three languages. A factor
// of 0.5 turns 8 into 4, and -2 turns 3 into -6, which covers both cases named in the first
// paragraph. The class overrides neither NameInputs nor NameOutputs, unlike TBTOffset, so the pin
// names E0 and A0 do not come from overrides of its own.
const THelpTextRegistrar kTBTGain("TBTGain",
R"kel(<p>Die Verstärkung multipliziert einen Analogwert mit einem festen Faktor: A0 = E0 × Verstärkung. Ein Faktor kleiner als 1 schwächt ab, ein negativer kehrt das Vorzeichen um.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E0</b> (Eingang): der Eingangswert.</li>
<li><b>A0</b> (Ausgang): der Eingangswert mal dem Faktor; zu Beginn des Laufs 0.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Verstärkung</b>: der Faktor (Vorgabe 1); ein Komma gilt als Dezimalzeichen.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil in die Signalleitung setzen.</li>
<li>Per Doppelklick den Faktor eintragen.</li>
<li>Der Hinweis über dem Symbol zeigt den eingestellten Faktor.</li>
</ol>)kel",
R"kel(<p>The gain multiplies an analogue value by a fixed factor: A0 = E0 × gain. A factor below 1 attenuates, a negative one inverts the sign.</p>
<h2>Pins</h2>
<ul>
<li><b>E0</b> (input): the input value.</li>
<li><b>A0</b> (output): the input value times the factor; 0 at the start of a run.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Gain</b>: the factor (1 by default); a comma counts as decimal point.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Put the component into the signal line.</li>
<li>Double-click it and enter the factor.</li>
<li>The hint over the symbol shows the factor set.</li>
</ol>)kel",
R"kel(<p>Le gain multiplie une valeur analogique par un facteur fixe : A0 = E0 × gain. Un facteur inférieur à 1 atténue, un facteur négatif inverse le signe.</p>
<h2>Broches</h2>
<ul>
<li><b>E0</b> (entrée) : la valeur d'entrée.</li>
<li><b>A0</b> (sortie) : la valeur d'entrée multipliée par le facteur ; 0 au début de l'exécution.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Gain</b> : le facteur (1 par défaut) ; une virgule vaut point décimal.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Placez le composant dans la ligne de signal.</li>
<li>Double-cliquez dessus et saisissez le facteur.</li>
<li>L'info-bulle du symbole affiche le facteur réglé.</li>
</ol>)kel");

// The bounds quoted here fit together: the largest product is 1e20 × 1e12 = 1e32, and adding an
// offset of up to 1e20 hardly changes it, so the sum stays far below the range limit of a double
// before it is cut to ±1e20. If the bounds in Calculate change, the numbers must be changed in the
// introduction and in the pin list of each language. The statement about the missing dialog
// matches the class, which declares no Eigenschaften. Signs such as × and ± stand directly in the
// literals, so the file must keep its text encoding when it is saved.
const THelpTextRegistrar kTBTVerstaerker("TBTVerstaerker",
R"kel(<p>Der Verstärker rechnet Out = Off + In × A, wobei Verstärkung und Offset über Eingänge kommen und sich im Lauf ändern lassen. Als Schutz vor davonlaufenden Werten werden In, Off und das Ergebnis auf ±1e20 und der Faktor A auf ±1e12 begrenzt.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>In</b> (Eingang): das zu verstärkende Signal.</li>
<li><b>A</b> (Eingang): der Verstärkungsfaktor, begrenzt auf ±1e12.</li>
<li><b>Off</b> (Eingang): der Offset, der zum Produkt addiert wird.</li>
<li><b>Out</b> (Ausgang): das Ergebnis, begrenzt auf ±1e20.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Signal an In, Faktor (z. B. einen Festwert oder einen Schieberegler) an A und bei Bedarf einen Offset an Off verdrahten.</li>
<li>Out an den Verbraucher führen.</li>
</ol>)kel",
R"kel(<p>The amplifier computes Out = Off + In × A, with gain and offset arriving on inputs so that they can change during a run. To keep values from running away, In, Off and the result are limited to ±1e20 and the factor A to ±1e12.</p>
<h2>Pins</h2>
<ul>
<li><b>In</b> (input): the signal to amplify.</li>
<li><b>A</b> (input): the gain factor, limited to ±1e12.</li>
<li><b>Off</b> (input): the offset added to the product.</li>
<li><b>Out</b> (output): the result, limited to ±1e20.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Wire the signal to In, the factor (for example a fixed value or a slider) to A and, if needed, an offset to Off.</li>
<li>Lead Out to the consumer.</li>
</ol>)kel",
R"kel(<p>L'amplificateur calcule Out = Off + In × A ; le gain et l'offset arrivent par des entrées et peuvent donc changer en cours d'exécution. Pour éviter l'emballement, In, Off et le résultat sont limités à ±1e20 et le facteur A à ±1e12.</p>
<h2>Broches</h2>
<ul>
<li><b>In</b> (entrée) : le signal à amplifier.</li>
<li><b>A</b> (entrée) : le facteur de gain, limité à ±1e12.</li>
<li><b>Off</b> (entrée) : l'offset ajouté au produit.</li>
<li><b>Out</b> (sortie) : le résultat, limité à ±1e20.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Câblez le signal sur In, le facteur (par exemple une valeur fixe ou un curseur) sur A et, si besoin, un offset sur Off.</li>
<li>Menez Out vers le consommateur.</li>
</ol>)kel");

// Some numbers for the rules in the text: with LiL = 2 and LiH = 5, an IN of 7 gives A = 5 and
// ClpH high, an IN of 1 gives A = 2 and ClpL high, and an IN of 3 passes with both flags low. With
// EN low, 7 stays 7 and neither flag is high, because nothing is clipped. With crossed limits, LiL
// = 5 and LiH = 3, an IN of 4 becomes 5. The sample project is mentioned by file name in all three
// languages, so renaming it means three edits here.
const THelpTextRegistrar kTBTLimiter("TBTLimiter",
R"kel(<p>Der Begrenzer hält einen Wert zwischen einer unteren und einer oberen Grenze, solange er freigegeben ist, und meldet über zwei Digitalausgänge, an welcher Grenze er gerade abschneidet.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>EN</b> (Eingang): Freigabe (digital): high begrenzt, low reicht IN unverändert durch. Offen liest der Eingang high.</li>
<li><b>IN</b> (Eingang): der zu begrenzende Wert.</li>
<li><b>LiH</b> (Eingang): die obere Grenze.</li>
<li><b>LiL</b> (Eingang): die untere Grenze.</li>
<li><b>ClpL</b> (Ausgang): digital high, solange IN unter LiL liegt und begrenzt wird.</li>
<li><b>ClpH</b> (Ausgang): digital high, solange IN über LiH liegt und begrenzt wird.</li>
<li><b>A</b> (Ausgang): der begrenzte Wert. Liegt LiL über LiH, gewinnt LiL.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Den Wert an IN und die Grenzen an LiH und LiL verdrahten (z. B. mit Festwerten).</li>
<li>EN offen lassen oder mit einem Schalter verbinden.</li>
<li>ClpL und ClpH können eine LED oder eine Warnung ansteuern.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Analog_Grundlagen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The limiter keeps a value between a lower and an upper limit while it is enabled, and tells on two digital outputs at which limit it is clipping.</p>
<h2>Pins</h2>
<ul>
<li><b>EN</b> (input): enable (digital): high limits, low passes IN unchanged. An unconnected input reads high.</li>
<li><b>IN</b> (input): the value to limit.</li>
<li><b>LiH</b> (input): the upper limit.</li>
<li><b>LiL</b> (input): the lower limit.</li>
<li><b>ClpL</b> (output): digital high while IN is below LiL and clipped.</li>
<li><b>ClpH</b> (output): digital high while IN is above LiH and clipped.</li>
<li><b>A</b> (output): the limited value. When LiL is above LiH, LiL wins.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Wire the value to IN and the limits to LiH and LiL (for example with fixed values).</li>
<li>Leave EN open or connect a switch to it.</li>
<li>ClpL and ClpH can drive an LED or a warning.</li>
</ol>
<h2>Example</h2>
<p>The example project "Analog_Grundlagen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le limiteur maintient une valeur entre une limite basse et une limite haute tant qu'il est validé, et signale sur deux sorties numériques la limite à laquelle il écrête.</p>
<h2>Broches</h2>
<ul>
<li><b>EN</b> (entrée) : validation (numérique) : haut limite, bas laisse passer IN inchangé. Non câblée, l'entrée est haute.</li>
<li><b>IN</b> (entrée) : la valeur à limiter.</li>
<li><b>LiH</b> (entrée) : la limite haute.</li>
<li><b>LiL</b> (entrée) : la limite basse.</li>
<li><b>ClpL</b> (sortie) : numérique, haute tant que IN est sous LiL et écrêtée.</li>
<li><b>ClpH</b> (sortie) : numérique, haute tant que IN dépasse LiH et est écrêtée.</li>
<li><b>A</b> (sortie) : la valeur limitée. Si LiL dépasse LiH, LiL l'emporte.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la valeur sur IN et les limites sur LiH et LiL (par exemple avec des valeurs fixes).</li>
<li>Laissez EN ouverte ou reliez-la à un interrupteur.</li>
<li>ClpL et ClpH peuvent commander une LED ou une alarme.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Analog_Grundlagen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The band is half open: the lower edge belongs to it and the upper one does not. With XL = 2 and
// XH = 5, an X of 2 gives OK, 4.9 gives OK and 5 gives OH. That is why equal edges leave no room
// for OK: with both at 3, 2.9 gives OL and 3 already gives OH. Bands placed end to end therefore
// share no value. The texts are HTML, so a less-than sign is written as an entity; a bare one
// could be taken for the start of a tag.
const THelpTextRegistrar kTBTRangeCheck("TBTRangeCheck",
R"kel(<p>Die Bereichsprüfung sagt, ob ein Wert unter, in oder über einem Band liegt. Genau einer der drei Digitalausgänge ist high.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>XH</b> (Eingang): die obere Bandgrenze.</li>
<li><b>X</b> (Eingang): der geprüfte Wert.</li>
<li><b>XL</b> (Eingang): die untere Bandgrenze.</li>
<li><b>OL</b> (Ausgang): high, wenn X &lt; XL.</li>
<li><b>OK</b> (Ausgang): high, wenn XL ≤ X &lt; XH.</li>
<li><b>OH</b> (Ausgang): high, wenn X ≥ XH.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Den Messwert an X, die Grenzen an XL und XH verdrahten.</li>
<li>Die drei Ausgänge an LEDs oder an die Steuerlogik führen.</li>
<li>Sind XL und XH gleich, wird OK nie high.</li>
</ol>)kel",
R"kel(<p>The range check tells whether a value lies below, inside or above a band. Exactly one of its three digital outputs is high.</p>
<h2>Pins</h2>
<ul>
<li><b>XH</b> (input): the upper edge of the band.</li>
<li><b>X</b> (input): the value checked.</li>
<li><b>XL</b> (input): the lower edge of the band.</li>
<li><b>OL</b> (output): high when X &lt; XL.</li>
<li><b>OK</b> (output): high when XL ≤ X &lt; XH.</li>
<li><b>OH</b> (output): high when X ≥ XH.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Wire the measured value to X and the edges to XL and XH.</li>
<li>Lead the three outputs to LEDs or to the control logic.</li>
<li>When XL equals XH, OK never goes high.</li>
</ol>)kel",
R"kel(<p>Le testeur de limites indique si une valeur se trouve sous, dans ou au-dessus d'une plage. Une seule de ses trois sorties numériques est haute.</p>
<h2>Broches</h2>
<ul>
<li><b>XH</b> (entrée) : la limite haute de la plage.</li>
<li><b>X</b> (entrée) : la valeur testée.</li>
<li><b>XL</b> (entrée) : la limite basse de la plage.</li>
<li><b>OL</b> (sortie) : haute si X &lt; XL.</li>
<li><b>OK</b> (sortie) : haute si XL ≤ X &lt; XH.</li>
<li><b>OH</b> (sortie) : haute si X ≥ XH.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la mesure sur X et les limites sur XL et XH.</li>
<li>Menez les trois sorties vers des LED ou la logique de commande.</li>
<li>Si XL égale XH, OK ne devient jamais haute.</li>
</ol>)kel");

// The strict comparison is spelled out because the edge case matters: with the default threshold
// of 0, an E of 0 gives low and 0.001 gives high. This agrees with the inline Calculate of
// TBTTrigger, and the default agrees with the initialiser of Threshold. The entries for options,
// name and run-time editing have the same wording as in the texts of offset and gain, so a change
// to that common part of the dialog has to be made in three components times three languages.
const THelpTextRegistrar kTBTTrigger("TBTTrigger",
R"kel(<p>Der Trigger macht aus einem Analogwert ein Digitalsignal: der Ausgang ist high, solange der Eingang die Schwelle übersteigt.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E</b> (Eingang): der Analogwert.</li>
<li><b>A</b> (Ausgang): digital: high, wenn E strikt größer als die Schwelle ist, sonst low.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Schwelle</b>: der Vergleichswert (Vorgabe 0); ein Komma gilt als Dezimalzeichen.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Den Analogwert an E verdrahten.</li>
<li>Per Doppelklick die Schwelle eintragen.</li>
<li>A an digitale Bauteile oder eine LED führen.</li>
</ol>)kel",
R"kel(<p>The trigger turns an analogue value into a digital signal: the output is high while the input exceeds the threshold.</p>
<h2>Pins</h2>
<ul>
<li><b>E</b> (input): the analogue value.</li>
<li><b>A</b> (output): digital: high when E is strictly greater than the threshold, else low.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Threshold</b>: the value compared with (0 by default); a comma counts as decimal point.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Wire the analogue value to E.</li>
<li>Double-click and enter the threshold.</li>
<li>Lead A to digital components or an LED.</li>
</ol>)kel",
R"kel(<p>Le trigger transforme une valeur analogique en signal numérique : la sortie est haute tant que l'entrée dépasse le seuil.</p>
<h2>Broches</h2>
<ul>
<li><b>E</b> (entrée) : la valeur analogique.</li>
<li><b>A</b> (sortie) : numérique : haute si E est strictement supérieure au seuil, basse sinon.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Seuil</b> : la valeur de comparaison (0 par défaut) ; une virgule vaut point décimal.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la valeur analogique sur E.</li>
<li>Double-cliquez et saisissez le seuil.</li>
<li>Menez A vers des composants numériques ou une LED.</li>
</ol>)kel");

// The advice about nearly equal values rests on how binary floating point works: in double
// arithmetic 0.1 + 0.2 is not equal to 0.3, so A=B would stay low for such a pair although both
// look the same on a display. To accept 10 give or take 0.1, a range check with XL = 9.9 and XH =
// 10.1 does the job, its upper edge excluded. The output names contain comparison signs and are
// written with entities, while the equals sign needs none.
const THelpTextRegistrar kTBTAnalogVgl("TBTAnalogVgl",
R"kel(<p>Der Analog-Vergleicher vergleicht zwei Werte und setzt einen von drei Digitalausgängen. Gleichheit heißt exakte Gleichheit der Zahlen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>A</b> (Eingang): der erste Wert.</li>
<li><b>B</b> (Eingang): der zweite Wert.</li>
<li><b>A&lt;B</b> (Ausgang): high, wenn A kleiner als B ist.</li>
<li><b>A=B</b> (Ausgang): high, wenn A und B genau gleich sind.</li>
<li><b>A&gt;B</b> (Ausgang): high, wenn A größer als B ist.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Die beiden Werte an A und B verdrahten.</li>
<li>Den passenden Ausgang weiterführen.</li>
<li>Für „ungefähr gleich“ besser die Bereichsprüfung nehmen, da berechnete Werte selten exakt gleich sind.</li>
</ol>)kel",
R"kel(<p>The analogue comparator compares two values and sets one of three digital outputs. Equality means exact equality of the numbers.</p>
<h2>Pins</h2>
<ul>
<li><b>A</b> (input): the first value.</li>
<li><b>B</b> (input): the second value.</li>
<li><b>A&lt;B</b> (output): high when A is smaller than B.</li>
<li><b>A=B</b> (output): high when A and B are exactly equal.</li>
<li><b>A&gt;B</b> (output): high when A is greater than B.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Wire the two values to A and B.</li>
<li>Lead on the output you need.</li>
<li>For "about equal" use the range check instead: computed values are rarely exactly equal.</li>
</ol>)kel",
R"kel(<p>Le comparateur analogique compare deux valeurs et active l'une de trois sorties numériques. L'égalité est l'égalité exacte des nombres.</p>
<h2>Broches</h2>
<ul>
<li><b>A</b> (entrée) : la première valeur.</li>
<li><b>B</b> (entrée) : la seconde valeur.</li>
<li><b>A&lt;B</b> (sortie) : haute si A est inférieure à B.</li>
<li><b>A=B</b> (sortie) : haute si A et B sont exactement égales.</li>
<li><b>A&gt;B</b> (sortie) : haute si A est supérieure à B.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez les deux valeurs sur A et B.</li>
<li>Menez la sortie utile plus loin.</li>
<li>Pour « à peu près égal », prenez plutôt le testeur de limites : les valeurs calculées sont rarement exactement égales.</li>
</ol>)kel");

}  // namespace
