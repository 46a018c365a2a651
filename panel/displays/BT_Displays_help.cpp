// Help texts of the display components with their front panel elements.
#include "core/HelpText.h"

namespace {

// The arguments are a key, spelled like the component's class, and then the same page in German,
// English and French, the order the components also use for their names in BiboName. Nothing here
// refers to the object by its variable name: constructing it is its whole use. The delimiter kel
// lets quotes and parentheses stand in the text without escapes. The text is HTML, so a less-than
// sign or an ampersand meant as text needs an entity. A change to a pin or a setting has to be
// made in all three languages.
const THelpTextRegistrar kTBTNumDisplay("TBTNumDisplay",
R"kel(<p>Die numerische Anzeige zeigt einen Analogwert als Zahl auf der Frontplatte, mit wählbarem Format und Einheit.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Eingang): der anzuzeigende Wert; der Wert steht auch auf dem Symbol der Platine.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Textfeld mit der formatierten Zahl.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: Abschnitt der Farben: Text (Schriftfarbe) und Hintergrund.</li>
<li><b>Schriftart</b>: Schrift und Größe.</li>
<li><b>Stil</b>: fett, kursiv, unterstrichen, durchgestrichen.</li>
<li><b>Anzeige</b>: Abschnitt der Darstellung.</li>
<li><b>Format</b>: das Zahlenformat: fest, wissenschaftlich, Stellen und Nachkommastellen.</li>
<li><b>Einheit</b>: ein Text, der hinter der Zahl steht, etwa „V“ oder „°C“.</li>
<li><b>AutoRange</b>: wählt den Einheitenvorsatz (etwa k oder m) selbst nach der Größe des Werts.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und den Wert an den Eingang verdrahten.</li>
<li>Auf der Frontplatte per Doppelklick Format und Einheit einstellen.</li>
<li>Den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Anzeigen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The numeric display shows an analogue value as a number on the front panel, with a chosen format and unit.</p>
<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (input): the value to show; the value also appears on the board symbol.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A text field with the formatted number.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: section of the colours: text (font colour) and background.</li>
<li><b>Font</b>: typeface and size.</li>
<li><b>Style</b>: bold, italic, underlined, struck out.</li>
<li><b>Display</b>: section of the presentation.</li>
<li><b>Format</b>: the number format: fixed, scientific, digits and decimals.</li>
<li><b>Unit</b>: a text shown after the number, such as "V" or "°C".</li>
<li><b>AutoRange</b>: chooses the unit prefix (such as k or m) itself by the size of the value.</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and wire the value to its input.</li>
<li>On the front panel double-click to set format and unit.</li>
<li>Start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Anzeigen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'afficheur numérique montre une valeur analogique sous forme de nombre sur la face avant, avec un format et une unité au choix.</p>
<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (entrée) : la valeur à afficher ; elle figure aussi sur le symbole du circuit.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un champ de texte avec le nombre formaté.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : section des couleurs : texte (couleur de police) et fond.</li>
<li><b>Fonte</b> : police et taille.</li>
<li><b>Style</b> : gras, italique, souligné, barré.</li>
<li><b>Affichage</b> : section de la présentation.</li>
<li><b>Format</b> : le format numérique : fixe, scientifique, chiffres et décimales.</li>
<li><b>Unité</b> : un texte affiché après le nombre, par exemple « V » ou « °C ».</li>
<li><b>AutoRange</b> : choisit lui-même le préfixe d'unité (par exemple k ou m) selon la grandeur de la valeur.</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et câblez la valeur sur l'entrée.</li>
<li>Sur la face avant, double-cliquez pour régler le format et l'unité.</li>
<li>Lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Anzeigen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// TBTLEDDisplay derives from TBTNumDisplay but names its inputs itself, so it has its own page
// with IN, R, G, B and EN in place of the single unnamed input. The entries for format, unit and
// AutoRange are worded as on the numeric display's page; a change to one belongs in the other too.
// The page gives two different levels for open inputs: R, G and B read 0, while EN reads high. A
// display wired at IN alone is therefore enabled, with its three colour inputs at 0.
const THelpTextRegistrar kTBTLEDDisplay("TBTLEDDisplay",
R"kel(<p>Das LED-Display zeigt einen Wert als Zahl aus Leuchtsegmenten. Die Farbe der Segmente kann die Schaltung über drei Eingänge mischen, und ein Freigabeeingang schaltet die Anzeige dunkel.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>IN</b> (Eingang): der anzuzeigende Wert.</li>
<li><b>R</b> (Eingang): Rotanteil, 0 bis 5.</li>
<li><b>G</b> (Eingang): Grünanteil, 0 bis 5.</li>
<li><b>B</b> (Eingang): Blauanteil, 0 bis 5.</li>
<li><b>EN</b> (Eingang): Freigabe; low schaltet die Anzeige dunkel, offen liest er high.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine Ziffernzeile im Stil einer Siebensegmentanzeige.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: Abschnitt der Farben: leuchtende und inaktive Segmente, Hintergrund.</li>
<li><b>LED</b>: Abschnitt der Segmentform: Höhe, Breite und Dicke der Segmente.</li>
<li><b>Anzeige</b>: Abschnitt der Darstellung.</li>
<li><b>Format</b>: das Zahlenformat: fest, wissenschaftlich, Stellen und Nachkommastellen.</li>
<li><b>Einheit</b>: ein Text, der hinter der Zahl steht, etwa „V“ oder „°C“.</li>
<li><b>AutoRange</b>: wählt den Einheitenvorsatz (etwa k oder m) selbst nach der Größe des Werts.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen, den Wert an IN verdrahten.</li>
<li>R, G und B bestimmen die Farbe der Segmente; offene Eingänge lesen 0. Für Rot zum Beispiel Vcc an R legen.</li>
<li>Den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Anzeigen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The LED display shows a value as a number made of light segments. The circuit can mix the segment colour through three inputs, and an enable input darkens the display.</p>
<h2>Pins</h2>
<ul>
<li><b>IN</b> (input): the value to show.</li>
<li><b>R</b> (input): red part, 0 to 5.</li>
<li><b>G</b> (input): green part, 0 to 5.</li>
<li><b>B</b> (input): blue part, 0 to 5.</li>
<li><b>EN</b> (input): enable; low darkens the display, unconnected it reads high.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A row of digits in the style of a seven-segment display.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: section of the colours: lit and inactive segments, background.</li>
<li><b>LED</b>: section of the segment shape: height, width and thickness of the segments.</li>
<li><b>Display</b>: section of the presentation.</li>
<li><b>Format</b>: the number format: fixed, scientific, digits and decimals.</li>
<li><b>Unit</b>: a text shown after the number, such as "V" or "°C".</li>
<li><b>AutoRange</b>: chooses the unit prefix (such as k or m) itself by the size of the value.</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and wire the value to IN.</li>
<li>R, G and B set the colour of the segments; unconnected inputs read 0. For red, for example, connect Vcc to R.</li>
<li>Start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Anzeigen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'afficheur LED montre une valeur sous forme de nombre en segments lumineux. Le circuit peut mélanger la couleur des segments par trois entrées, et une entrée de validation éteint l'affichage.</p>
<h2>Broches</h2>
<ul>
<li><b>IN</b> (entrée) : la valeur à afficher.</li>
<li><b>R</b> (entrée) : part de rouge, de 0 à 5.</li>
<li><b>G</b> (entrée) : part de vert, de 0 à 5.</li>
<li><b>B</b> (entrée) : part de bleu, de 0 à 5.</li>
<li><b>EN</b> (entrée) : validation ; l'état bas éteint l'affichage, non câblée elle est haute.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Une ligne de chiffres dans le style d'un afficheur sept segments.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : section des couleurs : segments allumés et inactifs, fond.</li>
<li><b>LED</b> : section de la forme des segments : hauteur, largeur et épaisseur.</li>
<li><b>Affichage</b> : section de la présentation.</li>
<li><b>Format</b> : le format numérique : fixe, scientifique, chiffres et décimales.</li>
<li><b>Unité</b> : un texte affiché après le nombre, par exemple « V » ou « °C ».</li>
<li><b>AutoRange</b> : choisit lui-même le préfixe d'unité (par exemple k ou m) selon la grandeur de la valeur.</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et câblez la valeur sur IN.</li>
<li>R, G et B fixent la couleur des segments ; une entrée non câblée vaut 0. Pour du rouge, reliez par exemple Vcc à R.</li>
<li>Lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Anzeigen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// One of the two pages here that list settings of the component itself; the other is that of the
// text display. The setting for the sensor outputs decides whether S, R and L exist at all, which
// is why each of these pins repeats the condition. R and L mean the right and the left mouse
// button here, whereas R on the pages of the LED display and the RGB LED is the red part. Since
// the open input reads high and high is lit, an LED that is not wired lights up.
const THelpTextRegistrar kTBTLed("TBTLed",
R"kel(<p>Die LED zeigt auf der Frontplatte einen Digitalzustand: high leuchtet, low ist dunkel. Auf Wunsch meldet sie über drei Sensorausgänge, ob die Maus über ihr steht oder eine Maustaste auf ihr gedrückt ist; so wird sie zugleich zum Eingabeelement.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Eingang): der Zustand, digital; offen liest er high.</li>
<li><b>S</b> (Ausgang): nur mit Sensorausgängen: high, solange die Maus über der LED steht.</li>
<li><b>R</b> (Ausgang): nur mit Sensorausgängen: rechte Maustaste auf der LED gedrückt.</li>
<li><b>L</b> (Ausgang): nur mit Sensorausgängen: linke Maustaste auf der LED gedrückt.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Sensorausgänge</b>: fügt die Ausgänge S, R und L hinzu bzw. entfernt sie.</li>
</ul>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine runde oder eckige Leuchte mit optionaler Beschriftung.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: die Leuchtfarbe.</li>
<li><b>Stil</b>: die Form der LED (sieben Formen).</li>
<li><b>Text</b>: Abschnitt der Beschriftung neben der LED: Text, Schriftart, Stil und Farbe.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und den Eingang verdrahten.</li>
<li>Auf der Frontplatte Farbe, Form und Beschriftung einstellen.</li>
<li>Den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Analog_Grundlagen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The LED shows a digital state on the front panel: high is lit, low is dark. If wished it reports through three sensor outputs whether the mouse rests on it or a mouse button is pressed on it; it then also serves as an input element.</p>
<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (input): the state, digital; unconnected it reads high.</li>
<li><b>S</b> (output): with sensor outputs only: high while the mouse rests on the LED.</li>
<li><b>R</b> (output): with sensor outputs only: right mouse button pressed on the LED.</li>
<li><b>L</b> (output): with sensor outputs only: left mouse button pressed on the LED.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Sensor outputs</b>: adds or removes the outputs S, R and L.</li>
</ul>
<h2>The front panel element</h2>
<p>A round or angular lamp with an optional caption.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: the light colour.</li>
<li><b>Style</b>: the shape of the LED (seven shapes).</li>
<li><b>Text</b>: section of the caption beside the LED: text, font, style and colour.</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and wire its input.</li>
<li>Set colour, shape and caption on the front panel.</li>
<li>Start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Analog_Grundlagen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La LED montre un état numérique sur la face avant : l'état haut l'allume, l'état bas l'éteint. Sur demande, elle indique par trois sorties de sonde si la souris se trouve sur elle ou si un bouton de la souris y est enfoncé ; elle sert alors aussi d'élément de saisie.</p>
<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (entrée) : l'état, numérique ; non câblée, elle est haute.</li>
<li><b>S</b> (sortie) : avec sorties de sonde seulement : haute tant que la souris est sur la LED.</li>
<li><b>R</b> (sortie) : avec sorties de sonde seulement : bouton droit enfoncé sur la LED.</li>
<li><b>L</b> (sortie) : avec sorties de sonde seulement : bouton gauche enfoncé sur la LED.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Sorties de sonde</b> : ajoute ou retire les sorties S, R et L.</li>
</ul>
<h2>L'élément de la face avant</h2>
<p>Un voyant rond ou anguleux avec un libellé facultatif.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : la couleur de la lumière.</li>
<li><b>Style</b> : la forme de la LED (sept formes).</li>
<li><b>Texte</b> : section du libellé à côté de la LED : texte, police, style et couleur.</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et câblez son entrée.</li>
<li>Réglez la couleur, la forme et le libellé sur la face avant.</li>
<li>Lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Analog_Grundlagen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The scale is 255 / 5 = 51 steps of brightness per volt: 1 gives 51, 2.5 gives about 127 and 5
// gives 255. An input of 6 is limited to 255 and one of -1 to 0. Because the inputs make the
// colour, the element settings offer no light colour; the colour named under the text section is
// that of the caption. The sample values are written with the decimal sign of each language, 2,5
// in German and French and 2.5 in English, and should stay so when they are edited.
const THelpTextRegistrar kTBTRGB_LED("TBTRGB_LED",
R"kel(<p>Die RGB-LED mischt ihre Farbe aus drei Spannungen: 0 bis 5 an R, G und B ergeben je 0 bis 255 Helligkeit des Farbanteils. Werte außerhalb werden begrenzt.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>R</b> (Eingang): Rotanteil, 0 bis 5.</li>
<li><b>G</b> (Eingang): Grünanteil, 0 bis 5.</li>
<li><b>B</b> (Eingang): Blauanteil, 0 bis 5.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine Leuchte, deren Farbe der Mischung folgt.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Stil</b>: die Form der LED (sieben Formen).</li>
<li><b>Text</b>: Abschnitt der Beschriftung neben der LED: Text, Schriftart, Stil und Farbe.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Drei Regler oder Signale an R, G und B verdrahten.</li>
<li>Im Lauf ändert sich die Farbe mit den Spannungen: 5, 0, 2,5 ergibt ein Violett.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Einsteller.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The RGB LED mixes its colour from three voltages: 0 to 5 on R, G and B give 0 to 255 brightness of each colour part. Values outside are limited.</p>
<h2>Pins</h2>
<ul>
<li><b>R</b> (input): red part, 0 to 5.</li>
<li><b>G</b> (input): green part, 0 to 5.</li>
<li><b>B</b> (input): blue part, 0 to 5.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A lamp whose colour follows the mixture.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Style</b>: the shape of the LED (seven shapes).</li>
<li><b>Text</b>: section of the caption beside the LED: text, font, style and colour.</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Wire three sliders or signals to R, G and B.</li>
<li>During a run the colour follows the voltages: 5, 0, 2.5 gives a violet.</li>
</ol>
<h2>Example</h2>
<p>The example project "Einsteller.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La LED RVB mélange sa couleur à partir de trois tensions : 0 à 5 sur R, G et B donnent chacun une luminosité de 0 à 255 de la composante. Les valeurs en dehors sont limitées.</p>
<h2>Broches</h2>
<ul>
<li><b>R</b> (entrée) : part de rouge, de 0 à 5.</li>
<li><b>G</b> (entrée) : part de vert, de 0 à 5.</li>
<li><b>B</b> (entrée) : part de bleu, de 0 à 5.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un voyant dont la couleur suit le mélange.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Style</b> : la forme de la LED (sept formes).</li>
<li><b>Texte</b> : section du libellé à côté de la LED : texte, police, style et couleur.</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Câblez trois curseurs ou signaux sur R, G et B.</li>
<li>Pendant l'exécution, la couleur suit les tensions : 5, 0, 2,5 donne un violet.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Einsteller.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Two inputs give three lit states, and the element has one colour for each. With the colours
// suggested in the steps, L1 alone shows green, L2 alone red and both together yellow. The third
// colour is a setting of its own and is not mixed from the other two, so it has to be chosen as
// well. Unlike the other pages here, this one ends after the steps and names no example project.
const THelpTextRegistrar kTBTDuoLED("TBTDuoLED",
R"kel(<p>Die Duo-LED vereint zwei LEDs in einem Gehäuse: je nachdem, ob L1, L2 oder beide high sind, leuchtet sie in einer von drei Farben.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>L1</b> (Eingang): schaltet die erste Farbe.</li>
<li><b>L2</b> (Eingang): schaltet die zweite Farbe.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine Leuchte mit drei Leuchtfarben und optionaler Beschriftung.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe [LED1] / [LED2] / [LED1 + LED2]</b>: die Farbe für L1 allein, L2 allein und beide zusammen.</li>
<li><b>Stil</b>: die Form der LED (sieben Formen).</li>
<li><b>Text</b>: Abschnitt der Beschriftung neben der LED: Text, Schriftart, Stil und Farbe.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und L1, L2 verdrahten.</li>
<li>Die drei Farben im Element wählen, z. B. grün, rot und gelb.</li>
<li>Den Lauf starten.</li>
</ol>)kel",
R"kel(<p>The duo LED combines two LEDs in one housing: depending on whether L1, L2 or both are high, it lights in one of three colours.</p>
<h2>Pins</h2>
<ul>
<li><b>L1</b> (input): switches the first colour.</li>
<li><b>L2</b> (input): switches the second colour.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A lamp with three light colours and an optional caption.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour [LED1] / [LED2] / [LED1 + LED2]</b>: the colour for L1 alone, L2 alone and both together.</li>
<li><b>Style</b>: the shape of the LED (seven shapes).</li>
<li><b>Text</b>: section of the caption beside the LED: text, font, style and colour.</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and wire L1 and L2.</li>
<li>Choose the three colours in the element, for example green, red and yellow.</li>
<li>Start the run.</li>
</ol>)kel",
R"kel(<p>La LED double réunit deux LED dans un boîtier : selon que L1, L2 ou les deux sont hautes, elle s'allume dans l'une de trois couleurs.</p>
<h2>Broches</h2>
<ul>
<li><b>L1</b> (entrée) : commande la première couleur.</li>
<li><b>L2</b> (entrée) : commande la seconde couleur.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un voyant à trois couleurs avec un libellé facultatif.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur [LED1] / [LED2] / [LED1 + LED2]</b> : la couleur pour L1 seule, L2 seule et les deux ensemble.</li>
<li><b>Style</b> : la forme de la LED (sept formes).</li>
<li><b>Texte</b> : section du libellé à côté de la LED : texte, police, style et couleur.</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et câblez L1 et L2.</li>
<li>Choisissez les trois couleurs dans l'élément, par exemple vert, rouge et jaune.</li>
<li>Lancez l'exécution.</li>
</ol>)kel");

// The brightness steps are relative to the rated voltage, which is a setting of the element and
// not of the component. With the default of 5, the lamp glows faintly up to 2.5, rises to full
// brightness at 5 and turns towards white above that; with a rated voltage of 10 the same points
// lie at 5 and 10. The pin is listed as having no name because TValueDisplayComponent::NameInputs
// gives its pins an empty name. The default stands in the text of all three languages and has to
// follow a change in the element.
const THelpTextRegistrar kTBTLampe("TBTLampe",
R"kel(<p>Die Plastikleuchte ist eine plastisch gezeichnete Signallampe, deren Helligkeit der Eingangsspannung folgt: bis zur halben Nennspannung glimmt sie schwach, bis zur Nennspannung wird sie voll hell, darüber heller bis weiß.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Eingang): die Spannung.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine Leuchte in Rechteck-, Kreis-, Halbkreis-, Dreieck-, Trapez- oder Rautenform.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Spannung [V]</b>: die Nennspannung (Vorgabe 5).</li>
<li><b>Farbe</b>: die Grundfarbe.</li>
<li><b>Form</b>: die Form der Leuchte.</li>
<li><b>Drehung</b>: 0°, 90°, 180° oder 270°.</li>
<li><b>Rand</b>: Abschnitt des Rands: Stil und Breite.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und eine Spannung anlegen.</li>
<li>Nennspannung und Farbe im Element einstellen.</li>
<li>Den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Zeigerinstrumente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The plastic lamp is a signal lamp drawn in relief whose brightness follows the input voltage: up to half the rated voltage it glows faintly, up to the rated voltage it becomes fully bright, above that brighter up to white.</p>
<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (input): the voltage.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A lamp shaped as rectangle, circle, semicircle, triangle, trapezium or rhomb.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Voltage [V]</b>: the rated voltage (5 by default).</li>
<li><b>Colour</b>: the base colour.</li>
<li><b>Shape</b>: the shape of the lamp.</li>
<li><b>Rotation</b>: 0°, 90°, 180° or 270°.</li>
<li><b>Border</b>: section of the border: style and width.</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and apply a voltage.</li>
<li>Set the rated voltage and colour in the element.</li>
<li>Start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Zeigerinstrumente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le voyant plastique est une lampe de signalisation dessinée en relief dont la luminosité suit la tension d'entrée : jusqu'à la moitié de la tension nominale il luit faiblement, jusqu'à la tension nominale il devient pleinement lumineux, au-delà plus clair jusqu'au blanc.</p>
<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (entrée) : la tension.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un voyant en forme de rectangle, cercle, demi-cercle, triangle, trapèze ou losange.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Tension [V]</b> : la tension nominale (5 par défaut).</li>
<li><b>Couleur</b> : la couleur de base.</li>
<li><b>Forme</b> : la forme du voyant.</li>
<li><b>Rotation</b> : 0°, 90°, 180° ou 270°.</li>
<li><b>Bordure</b> : section de la bordure : style et largeur.</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et appliquez une tension.</li>
<li>Réglez la tension nominale et la couleur dans l'élément.</li>
<li>Lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Zeigerinstrumente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The letters are the pin names set in TBT7Segment::NameInputs, and the positions agree with the
// segment table in its Paint: b, for example, is drawn right of the centre in the upper half and e
// left of it in the lower half. The component does no decoding, so the page points to a decoder.
// To show a 1, the circuit must drive b and c high; a 2 needs a, b, d, e and g. Any other
// combination is shown as it is, even if it forms no digit.
const THelpTextRegistrar kTBT7Segment("TBT7Segment",
R"kel(<p>Die 7-Segment-Anzeige zeigt eine Ziffer, deren sieben Segmente a bis g einzeln über Digitaleingänge geschaltet werden, etwa von einem 7-Segment-Decoder.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>a … g</b> (Eingang): die Segmente: a oben, b rechts oben, c rechts unten, d unten, e links unten, f links oben, g Mitte; high leuchtet.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine Ziffer aus sieben Segmenten.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Segment [H]</b>: die Farbe leuchtender Segmente.</li>
<li><b>Segment [L]</b>: die Farbe dunkler Segmente.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Die Ausgänge eines 7-Segment-Decoders an a bis g verdrahten.</li>
<li>Den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Anzeigen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The 7-segment display shows one digit whose seven segments a to g are switched one by one through digital inputs, for example from a 7-segment decoder.</p>
<h2>Pins</h2>
<ul>
<li><b>a … g</b> (input): the segments: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle; high lights.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A digit of seven segments.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Segment [H]</b>: the colour of lit segments.</li>
<li><b>Segment [L]</b>: the colour of dark segments.</li>
<li><b>Hint</b>: the text of the bubble.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Wire the outputs of a 7-segment decoder to a to g.</li>
<li>Start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Anzeigen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'afficheur 7 segments montre un chiffre dont les sept segments a à g sont commandés un par un par des entrées numériques, par exemple depuis un décodeur 7 segments.</p>
<h2>Broches</h2>
<ul>
<li><b>a … g</b> (entrée) : les segments : a en haut, b en haut à droite, c en bas à droite, d en bas, e en bas à gauche, f en haut à gauche, g au milieu ; l'état haut allume.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un chiffre de sept segments.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Segment [H]</b> : la couleur des segments allumés.</li>
<li><b>Segment [L]</b> : la couleur des segments éteints.</li>
<li><b>Commentaire</b> : le texte de la bulle.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Câblez les sorties d'un décodeur 7 segments sur a à g.</li>
<li>Lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Anzeigen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// In contrast to the 7-segment display, this one takes a number and not single segments. Only the
// weight of E0 is stated; the others follow as 2, 4 and 8. E1 and E3 high give 2 + 8 = 10, shown
// as A, and all four high give 15, shown as F. Four bits cover exactly the digits 0 to F, so there
// is no invalid input to describe. A byte needs two of these displays, one for each group of four
// bits.
const THelpTextRegistrar kTBTHexDisplay("TBTHexDisplay",
R"kel(<p>Die HEX-Anzeige zeigt eine hexadezimale Ziffer 0 bis F, gebildet aus vier Digitaleingängen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E0 … E3</b> (Eingang): die Bits der Ziffer, E0 mit der Wertigkeit 1.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine einzelne Ziffer.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: die Ziffernfarbe.</li>
<li><b>Hintergrund</b>: die Hintergrundfarbe.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Vier Bits, etwa eines Zählers, an E0 bis E3 verdrahten.</li>
<li>Den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Anzeigen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The HEX display shows one hexadecimal digit 0 to F formed from four digital inputs.</p>
<h2>Pins</h2>
<ul>
<li><b>E0 … E3</b> (input): the bits of the digit, E0 weighing 1.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A single digit.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: the digit colour.</li>
<li><b>Background</b>: the background colour.</li>
<li><b>Hint</b>: the text of the bubble.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Wire four bits, for example of a counter, to E0 to E3.</li>
<li>Start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Anzeigen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'afficheur HEX montre un chiffre hexadécimal de 0 à F formé par quatre entrées numériques.</p>
<h2>Broches</h2>
<ul>
<li><b>E0 … E3</b> (entrée) : les bits du chiffre, E0 de poids 1.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un seul chiffre.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : la couleur du chiffre.</li>
<li><b>Fond</b> : la couleur de fond.</li>
<li><b>Commentaire</b> : le texte de la bulle.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Câblez quatre bits, par exemple d'un compteur, sur E0 à E3.</li>
<li>Lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Anzeigen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The clock description follows TBTASCII_Display::Calculate, which stores the code at the rising
// edge and passes it to the element at the falling edge. The data pins may therefore change while
// the clock is high without altering the character. For a capital A, code 65, D0 and D6 are high.
// The clear input acts by its level and not by an edge, hence the wording that it empties the
// display while low. The hotkey action CLR offers the emptying to the user during a run,
// independent of the pin.
const THelpTextRegistrar kTBTASCII_Display("TBTASCII_Display",
R"kel(<p>Die ASCII-Anzeige schreibt Zeichen auf die Frontplatte: bei jedem Takt wird das Zeichen mit dem Code an D0 … D7 angehängt, wie auf einem Terminal.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>D0 … D7</b> (Eingang): der Zeichencode, D0 mit der Wertigkeit 1.</li>
<li><b>CLK</b> (Eingang): Takt: die steigende Flanke übernimmt den Code, die fallende hängt das Zeichen an.</li>
<li><b>/CLR</b> (Eingang): low-aktiv: leert die Anzeige, solange low.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein mehrzeiliges Textfeld.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: die Farbe der Schrift bzw. der Anzeige.</li>
<li><b>Hintergrund</b>: die Hintergrundfarbe; nur angeboten, wenn das Element nicht den Hintergrund der Frontplatte übernimmt.</li>
<li><b>Text</b>: die Textfarbe.</li>
<li><b>Schriftart</b>: Schrift und Schriftgröße.</li>
<li><b>Stil</b>: fett, kursiv, unterstrichen oder durchgestrichen.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= CLR“ (leeren).</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Die Ausgänge einer ASCII-Eingabe an D0 … D7 und CLK verdrahten.</li>
<li>Den Lauf starten und tippen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Anzeigen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The ASCII display writes characters onto the front panel: on every clock the character whose code lies on D0 … D7 is appended, as on a terminal.</p>
<h2>Pins</h2>
<ul>
<li><b>D0 … D7</b> (input): the character code, D0 weighing 1.</li>
<li><b>CLK</b> (input): clock: the rising edge takes the code, the falling edge appends the character.</li>
<li><b>/CLR</b> (input): active low: empties the display while low.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A multi-line text field.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: the colour of the text or the display.</li>
<li><b>Background</b>: the background colour; offered only when the element does not take the panel's background.</li>
<li><b>Text</b>: the text colour.</li>
<li><b>Font</b>: typeface and size.</li>
<li><b>Style</b>: bold, italic, underlined or struck out.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= CLR" (empty).</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Wire the outputs of an ASCII input to D0 … D7 and CLK.</li>
<li>Start the run and type.</li>
</ol>
<h2>Example</h2>
<p>The example project "Anzeigen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'afficheur ASCII écrit des caractères sur la face avant : à chaque impulsion d'horloge, le caractère dont le code est sur D0 … D7 est ajouté, comme sur un terminal.</p>
<h2>Broches</h2>
<ul>
<li><b>D0 … D7</b> (entrée) : le code du caractère, D0 de poids 1.</li>
<li><b>CLK</b> (entrée) : horloge : le front montant prend le code, le front descendant ajoute le caractère.</li>
<li><b>/CLR</b> (entrée) : active à l'état bas : vide l'afficheur tant qu'elle est basse.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un champ de texte de plusieurs lignes.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : la couleur du texte ou de l'affichage.</li>
<li><b>Fond</b> : la couleur de fond ; proposée seulement si l'élément ne reprend pas le fond de la face avant.</li>
<li><b>Texte</b> : la couleur du texte.</li>
<li><b>Fonte</b> : la police et sa taille.</li>
<li><b>Style</b> : gras, italique, souligné ou barré.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = CLR » (vider).</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Câblez les sorties d'une entrée ASCII sur D0 … D7 et CLK.</li>
<li>Lancez l'exécution et tapez.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Anzeigen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The two numbers on this page come from the class: 16 is the size of TBTTextDisplay::Texts and 50
// equals kTextLength, so changing either of them means changing the page in three languages. The
// inputs form the index: E1 and E2 high give 2 + 4 = 6 and select the entry "E = 6". The settings
// are split between two dialogs. The texts belong to the component and are opened on the board,
// while colours, font and alignment belong to the element and are opened on the front panel.
const THelpTextRegistrar kTBTTextDisplay("TBTTextDisplay",
R"kel(<p>Die Textanzeige zeigt einen von 16 vorgegebenen Texten; welchen, bestimmt die Binärzahl an E0 … E3. So werden Zustände als Klartext gemeldet.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E0 … E3</b> (Eingang): die Nummer des Texts, binär, E0 mit der Wertigkeit 1.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Text</b>: Abschnitt der Texte.</li>
<li><b>E = 0 … E = 15</b>: die 16 Texte, je höchstens 50 Zeichen.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Textfeld mit dem gewählten Text.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: Abschnitt der Farben: Text und Hintergrund.</li>
<li><b>Schriftart</b>: Schrift und Größe.</li>
<li><b>Stil</b>: fett, kursiv, unterstrichen, durchgestrichen.</li>
<li><b>Ausrichtung</b>: links, zentriert oder rechts.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und per Doppelklick die Texte eintragen.</li>
<li>Die Zustandsbits an E0 … E3 verdrahten.</li>
<li>Den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Anzeigen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The text display shows one of 16 preset texts; the binary number on E0 … E3 chooses which. States are thus reported in plain words.</p>
<h2>Pins</h2>
<ul>
<li><b>E0 … E3</b> (input): the number of the text in binary, E0 weighing 1.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Text</b>: section of the texts.</li>
<li><b>E = 0 … E = 15</b>: the 16 texts, each at most 50 characters.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>The front panel element</h2>
<p>A text field with the chosen text.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: section of the colours: text and background.</li>
<li><b>Font</b>: typeface and size.</li>
<li><b>Style</b>: bold, italic, underlined, struck out.</li>
<li><b>Alignment</b>: left, centred or right.</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and double-click it to enter the texts.</li>
<li>Wire the state bits to E0 … E3.</li>
<li>Start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Anzeigen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'afficheur de texte montre l'un de 16 textes prédéfinis ; le nombre binaire présent sur E0 … E3 choisit lequel. Les états sont ainsi signalés en clair.</p>
<h2>Broches</h2>
<ul>
<li><b>E0 … E3</b> (entrée) : le numéro du texte en binaire, E0 de poids 1.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Texte</b> : section des textes.</li>
<li><b>E = 0 … E = 15</b> : les 16 textes, de 50 caractères au plus.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>L'élément de la face avant</h2>
<p>Un champ de texte avec le texte choisi.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : section des couleurs : texte et fond.</li>
<li><b>Fonte</b> : police et taille.</li>
<li><b>Style</b> : gras, italique, souligné, barré.</li>
<li><b>Alignement</b> : à gauche, centré ou à droite.</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et double-cliquez pour saisir les textes.</li>
<li>Câblez les bits d'état sur E0 … E3.</li>
<li>Lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Anzeigen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The edges and the reset level described here are those of TBTCounter::Calculate: a pulse counts
// when it ends, and a low reset holds the preset instead of loading it once. The bar and the slash
// are part of the pin names, as set in NameInputs. The number of digits applies to the panel
// element; the board symbol has four fixed places and shows the end of a longer text. This is the
// one page here with a section on run-time values, since the count can be saved and carried over
// into the next run.
const THelpTextRegistrar kTBTCounter("TBTCounter",
R"kel(<p>Der Zähler zählt Flanken vorwärts und rückwärts und zeigt den Zählerstand mit 1 bis 8 Stellen auf der Frontplatte.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>|UP</b> (Eingang): fallende Flanke zählt aufwärts.</li>
<li><b>|DN</b> (Eingang): fallende Flanke zählt abwärts.</li>
<li><b>/RST</b> (Eingang): low lädt den Vorgabewert.</li>
<li><b>Z</b> (Ausgang): der Zählerstand.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine Ziffernanzeige mit dem Zählerstand.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Stellen</b>: die Zahl der Ziffern, 1 bis 8.</li>
<li><b>Vorgabe</b>: der Wert, den /RST lädt.</li>
<li><b>Farbe</b>: die Ziffernfarbe.</li>
<li><b>Hintergrund</b>: die Hintergrundfarbe.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= NUL“, „= RST“, „= INC“, „= DEC“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der eingestellte Wert gehört zu den Laufzeiteinstellungen der Frontplatte: F2 sichert, F3 lädt eine Einstellungsdatei (*.EST). Mit der Frontplattenoption „Letzte Einstellung merken“ beginnt der nächste Lauf mit dem Wert vom Ende des letzten, sonst mit der Vorgabe.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Impulse an |UP bzw. |DN verdrahten.</li>
<li>Z weiterverarbeiten oder nur die Anzeige nutzen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Anzeigen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The counter counts edges up and down and shows the count with 1 to 8 digits on the front panel.</p>
<h2>Pins</h2>
<ul>
<li><b>|UP</b> (input): a falling edge counts up.</li>
<li><b>|DN</b> (input): a falling edge counts down.</li>
<li><b>/RST</b> (input): low loads the preset.</li>
<li><b>Z</b> (output): the count.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A digit display with the count.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Digits</b>: the number of digits, 1 to 8.</li>
<li><b>Default</b>: the value /RST loads.</li>
<li><b>Colour</b>: the digit colour.</li>
<li><b>Background</b>: the background colour.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= NUL", "= RST", "= INC", "= DEC".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The value set belongs to the panel's run-time settings: F2 saves, F3 loads a settings file (*.EST). With the panel option "Remember last settings" the next run starts with the value from the end of the last one, otherwise with the default.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Wire pulses to |UP or |DN.</li>
<li>Process Z further or just use the display.</li>
</ol>
<h2>Example</h2>
<p>The example project "Anzeigen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le compteur compte les fronts vers le haut et vers le bas et affiche la valeur sur 1 à 8 chiffres sur la face avant.</p>
<h2>Broches</h2>
<ul>
<li><b>|UP</b> (entrée) : un front descendant incrémente.</li>
<li><b>|DN</b> (entrée) : un front descendant décrémente.</li>
<li><b>/RST</b> (entrée) : l'état bas charge la valeur par défaut.</li>
<li><b>Z</b> (sortie) : la valeur du compteur.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un afficheur de chiffres avec la valeur du compteur.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Chiffres</b> : le nombre de chiffres, de 1 à 8.</li>
<li><b>Défaut</b> : la valeur chargée par /RST.</li>
<li><b>Couleur</b> : la couleur des chiffres.</li>
<li><b>Fond</b> : la couleur de fond.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = NUL », « = RST », « = INC », « = DEC ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La valeur réglée fait partie des réglages d'exécution de la face avant : F2 enregistre, F3 charge un fichier de réglages (*.EST). Avec l'option de face avant « Mémoriser les derniers réglages », l'exécution suivante commence avec la valeur de la fin de la précédente, sinon avec la valeur par défaut.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Câblez des impulsions sur |UP ou |DN.</li>
<li>Traitez Z ou servez-vous seulement de l'affichage.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Anzeigen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Four colour zones have three borders between them, hence colours 1 to 4 but limits 1 to 3. The
// limits are percentages, while the range is given in values of the input. Attack and decay are
// separate entries because the display may rise at another speed than it falls. Peak hold and the
// section on number, spacing and shape of the LEDs are what this page has beyond that of the light
// bar; the other entries are worded alike, so a change to them usually concerns both pages.
const THelpTextRegistrar kTBTLedBar("TBTLedBar",
R"kel(<p>Die LED-Bar zeigt einen Analogwert als Reihe von LEDs, als wachsender Balken oder als wandernder Punkt, in vier Farbzonen und auf Wunsch mit Spitzenwertanzeige, wie eine Aussteuerungsanzeige.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Eingang): der anzuzeigende Wert.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine Reihe einzelner LEDs.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Bereich</b>: der Wert für leeren und vollen Balken.</li>
<li><b>Orientierung</b>: wächst nach oben, unten, rechts oder links.</li>
<li><b>Modus</b>: „Balken“ oder ein einzelner Punkt.</li>
<li><b>Anstiegszeit / Abfallzeit</b>: wie schnell die Anzeige steigt und fällt.</li>
<li><b>Peak hold</b>: die LED des Höchstwerts bleibt an.</li>
<li><b>LEDs</b>: Abschnitt der LEDs: Anzahl, Abstand und Form.</li>
<li><b>Farbe 1 … 4 / Grenze 1 … 3 [%]</b>: vier Farbzonen und die Prozentgrenzen zwischen ihnen, etwa grün, gelb, rot.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und den Wert verdrahten.</li>
<li>Bereich und Farbzonen im Element einstellen.</li>
<li>Den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Zeigerinstrumente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The LED bar shows an analogue value as a row of LEDs, as a growing bar or a moving dot, in four colour zones and with a peak indicator if wished, like a level meter.</p>
<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (input): the value to show.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A row of single LEDs.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Range</b>: the values for an empty and a full bar.</li>
<li><b>Orientation</b>: grows upwards, downwards, to the right or to the left.</li>
<li><b>Mode</b>: bar or a single dot.</li>
<li><b>Attack time / Decay time</b>: how fast the display rises and falls.</li>
<li><b>Peak hold</b>: the LED of the peak stays lit.</li>
<li><b>LEDs</b>: section of the LEDs: number, spacing and shape.</li>
<li><b>Colour 1 … 4 / Limit 1 … 3 [%]</b>: four colour zones and the percentage limits between them, for example green, yellow, red.</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and wire the value.</li>
<li>Set range and colour zones in the element.</li>
<li>Start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Zeigerinstrumente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La barre de LED montre une valeur analogique sous forme de rangée de LED, en barre croissante ou en point mobile, en quatre zones de couleur et, si on le souhaite, avec maintien de crête, comme un vumètre.</p>
<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (entrée) : la valeur à afficher.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Une rangée de LED individuelles.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Gamme</b> : les valeurs pour une barre vide et pleine.</li>
<li><b>Orientation</b> : croît vers le haut, le bas, la droite ou la gauche.</li>
<li><b>Mode</b> : barre ou point unique.</li>
<li><b>Temps d´hausse / Temps de descente</b> : la vitesse de montée et de descente de l'affichage.</li>
<li><b>Peak hold</b> : la LED du maximum reste allumée.</li>
<li><b>LEDs</b> : section des LED : nombre, espacement et forme.</li>
<li><b>Couleur 1 … 4 / Limite 1 … 3 [%]</b> : quatre zones de couleur et les limites en pourcentage entre elles, par exemple vert, jaune, rouge.</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et câblez la valeur.</li>
<li>Réglez la gamme et les zones de couleur dans l'élément.</li>
<li>Lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Zeigerinstrumente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// This page follows that of the LED bar, without the entries for peak hold and for the single
// LEDs, as the bar here is continuous. Range, orientation, mode, the two times and the colour
// zones have the same wording in both, which keeps the two elements comparable for the user and
// should be kept when either page is edited. The input has no name, since the component shares the
// NameInputs of TValueDisplayComponent with the lamp, the LED bar and the meter.
const THelpTextRegistrar kTBTLeuchtbalken("TBTLeuchtbalken",
R"kel(<p>Der Leuchtbalken zeigt einen Analogwert als durchgehenden Leuchtbalken oder als Linie, in vier Farbzonen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Eingang): der anzuzeigende Wert.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein durchgehender Balken.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Bereich</b>: der Wert für leeren und vollen Balken.</li>
<li><b>Orientierung</b>: wächst nach oben, unten, rechts oder links.</li>
<li><b>Modus</b>: „Balken“ oder ein einzelner Punkt.</li>
<li><b>Anstiegszeit / Abfallzeit</b>: wie schnell die Anzeige steigt und fällt.</li>
<li><b>Farbe 1 … 4 / Grenze 1 … 3 [%]</b>: vier Farbzonen und die Prozentgrenzen zwischen ihnen, etwa grün, gelb, rot.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und den Wert verdrahten.</li>
<li>Bereich, Richtung und Farben im Element einstellen.</li>
<li>Den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Zeigerinstrumente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The luminous row shows an analogue value as a continuous light bar or as a line, in four colour zones.</p>
<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (input): the value to show.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A continuous bar.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Range</b>: the values for an empty and a full bar.</li>
<li><b>Orientation</b>: grows upwards, downwards, to the right or to the left.</li>
<li><b>Mode</b>: bar or a single dot.</li>
<li><b>Attack time / Decay time</b>: how fast the display rises and falls.</li>
<li><b>Colour 1 … 4 / Limit 1 … 3 [%]</b>: four colour zones and the percentage limits between them, for example green, yellow, red.</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and wire the value.</li>
<li>Set range, direction and colours in the element.</li>
<li>Start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Zeigerinstrumente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La rampe lumineuse montre une valeur analogique sous forme de barre continue ou de trait, en quatre zones de couleur.</p>
<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (entrée) : la valeur à afficher.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Une barre continue.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Gamme</b> : les valeurs pour une barre vide et pleine.</li>
<li><b>Orientation</b> : croît vers le haut, le bas, la droite ou la gauche.</li>
<li><b>Mode</b> : barre ou point unique.</li>
<li><b>Temps d´hausse / Temps de descente</b> : la vitesse de montée et de descente de l'affichage.</li>
<li><b>Couleur 1 … 4 / Limite 1 … 3 [%]</b> : quatre zones de couleur et les limites en pourcentage entre elles, par exemple vert, jaune, rouge.</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et câblez la valeur.</li>
<li>Réglez la gamme, le sens et les couleurs dans l'élément.</li>
<li>Lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Zeigerinstrumente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The defaults quoted here, 0 to 100 and "mA", are those of the element and have to follow it in
// all three languages. With them and a linear characteristic, an input of 50 puts the pointer at
// the middle of the scale, while 150 leaves it at the upper stop and -10 at the lower one. The
// unit is just text on the scale and does not convert the input. Where the two bars have separate
// times for rising and falling, the meter has a single damping entry for both directions.
const THelpTextRegistrar kTBTZeiger("TBTZeiger",
R"kel(<p>Das Zeigerinstrument zeigt einen Analogwert als Zeiger eines Drehspulmessgeräts mit Skale, Einheit und wählbarer Dämpfung.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Eingang): der anzuzeigende Wert; außerhalb des Bereichs bleibt der Zeiger am Anschlag.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Messgerät mit Skale und Zeiger.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: Abschnitt der Farben: Skale, Zeiger, Spiegel und Hintergrund.</li>
<li><b>Messwerk</b>: Abschnitt des Messwerks.</li>
<li><b>Bereich</b>: Anfangs- und Endwert (Vorgabe 0 bis 100).</li>
<li><b>Einheit</b>: der Text auf der Skale (Vorgabe „mA“).</li>
<li><b>Charakteristik</b>: linear oder logarithmisch.</li>
<li><b>Trägheit</b>: wie träge der Zeiger dem Wert folgt.</li>
<li><b>Typ</b>: die Bauform des Instruments.</li>
<li><b>Skale</b>: Teilungen, Abstand der langen Striche und Start.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und den Wert verdrahten.</li>
<li>Bereich und Einheit im Element einstellen.</li>
<li>Den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Zeigerinstrumente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The meter shows an analogue value as the pointer of a moving-coil instrument with scale, unit and a chosen damping.</p>
<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (input): the value to show; outside the range the pointer stays at the stop.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>An instrument with scale and pointer.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: section of the colours: scale, pointer, mirror and background.</li>
<li><b>Meter</b>: section of the movement.</li>
<li><b>Range</b>: start and end value (0 to 100 by default).</li>
<li><b>Unit</b>: the text on the scale ("mA" by default).</li>
<li><b>Characteristic</b>: linear or logarithmic.</li>
<li><b>Damping</b>: how sluggishly the pointer follows the value.</li>
<li><b>Type</b>: the style of the instrument.</li>
<li><b>Scale</b>: divisions, spacing of the long ticks and start.</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and wire the value.</li>
<li>Set range and unit in the element.</li>
<li>Start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Zeigerinstrumente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'afficheur analogique montre une valeur analogique par l'aiguille d'un instrument à cadre mobile, avec échelle, unité et amortissement au choix.</p>
<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (entrée) : la valeur à afficher ; hors gamme, l'aiguille reste en butée.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un instrument avec échelle et aiguille.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : section des couleurs : échelle, aiguille, miroir et fond.</li>
<li><b>Vumètre</b> : section de l'équipage de mesure.</li>
<li><b>Gamme</b> : valeurs de début et de fin (0 à 100 par défaut).</li>
<li><b>Unité</b> : le texte sur l'échelle (« mA » par défaut).</li>
<li><b>Caractéristique</b> : linéaire ou logarithmique.</li>
<li><b>Amortissement</b> : la lenteur avec laquelle l'aiguille suit la valeur.</li>
<li><b>Type</b> : le modèle d'instrument.</li>
<li><b>Echelle</b> : divisions, espacement des traits longs et début.</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et câblez la valeur.</li>
<li>Réglez la gamme et l'unité dans l'élément.</li>
<li>Lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Zeigerinstrumente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
