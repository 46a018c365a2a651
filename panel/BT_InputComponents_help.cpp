// Help texts of the numeric, hex, text, thumbwheel, joystick and keyboard inputs with their front panel elements.
#include "core/HelpText.h"

namespace {

// Registers the help of six front panel inputs, one constant per component, as the program's
// static objects are built. Each constructor takes the component's class name as key, then
// complete HTML texts in German, English and French. The three texts have the same type, so
// swapped languages would still compile and merely show the wrong one. The entries share no text:
// passages such as the hotkey, hint and example paragraphs are repeated in all six entries and
// three languages, so a change of wording there means eighteen edits.
const THelpTextRegistrar kTBTNumEingabe("TBTNumEingabe",
R"kel(<p>Das numerische Eingabefeld lässt den Bediener während des Laufs eine Zahl auf der Frontplatte eintippen, etwa einen Sollwert. Der Wert gelangt erst mit Enter, mit der Schaltfläche neben dem Feld oder beim Verlassen des Felds an den Ausgang.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>A</b> (Ausgang): der zuletzt bestätigte Wert.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein einzeiliges Feld mit einer Bestätigungsschaltfläche. Die erste Taste nach einer Bestätigung löscht das Feld; ein Komma gilt als Dezimalzeichen. Solange eine Eingabe noch nicht bestätigt ist, zeigt das Feld einen anderen Hintergrund.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: die Farbe der Schrift bzw. der Anzeige.</li>
<li><b>Hintergrund</b>: die Hintergrundfarbe; nur angeboten, wenn das Element nicht den Hintergrund der Frontplatte übernimmt.</li>
<li><b>Vorgabe</b>: der Startwert, der auch beim Zurücksetzen gilt.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= NUL“ (0), „= RST“ (Vorgabe).</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der eingestellte Wert gehört zu den Laufzeiteinstellungen der Frontplatte: F2 sichert, F3 lädt eine Einstellungsdatei (*.EST). Mit der Frontplattenoption „Letzte Einstellung merken“ beginnt der nächste Lauf mit dem Wert vom Ende des letzten, sonst mit der Vorgabe.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen; das Feld erscheint auf der Frontplatte.</li>
<li>A an die Schaltung verdrahten.</li>
<li>Im Lauf eine Zahl eintippen und Enter drücken.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Eingabeelemente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The numeric input lets the operator type a number on the front panel during a run, such as a set point. The value reaches the output only with Enter, with the button beside the field, or when the field is left.</p>
<h2>Pins</h2>
<ul>
<li><b>A</b> (output): the value confirmed last.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A one-line field with a confirm button. The first key after a confirmation clears the field; a comma counts as decimal point. While an entry is not yet confirmed, the field shows a different background.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: the colour of the text or the display.</li>
<li><b>Background</b>: the background colour; offered only when the element does not take the panel's background.</li>
<li><b>Default</b>: the start value, which also applies on a reset.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= NUL" (0), "= RST" (default).</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The value set belongs to the panel's run-time settings: F2 saves, F3 loads a settings file (*.EST). With the panel option "Remember last settings" the next run starts with the value from the end of the last one, otherwise with the default.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board; the field appears on the front panel.</li>
<li>Wire A into the circuit.</li>
<li>During a run type a number and press Enter.</li>
</ol>
<h2>Example</h2>
<p>The example project "Eingabeelemente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'entrée numérique permet à l'opérateur de saisir un nombre sur la face avant pendant l'exécution, par exemple une consigne. La valeur n'atteint la sortie qu'avec Entrée, avec le bouton à côté du champ ou en quittant le champ.</p>
<h2>Broches</h2>
<ul>
<li><b>A</b> (sortie) : la dernière valeur validée.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un champ d'une ligne avec un bouton de validation. La première touche après une validation efface le champ ; une virgule vaut point décimal. Tant qu'une saisie n'est pas validée, le champ change de fond.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : la couleur du texte ou de l'affichage.</li>
<li><b>Fond</b> : la couleur de fond ; proposée seulement si l'élément ne reprend pas le fond de la face avant.</li>
<li><b>Défaut</b> : la valeur de départ, valable aussi lors d'une réinitialisation.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = NUL » (0), « = RST » (défaut).</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La valeur réglée fait partie des réglages d'exécution de la face avant : F2 enregistre, F3 charge un fichier de réglages (*.EST). Avec l'option de face avant « Mémoriser les derniers réglages », l'exécution suivante commence avec la valeur de la fin de la précédente, sinon avec la valeur par défaut.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit ; le champ apparaît sur la face avant.</li>
<li>Câblez A dans le circuit.</li>
<li>Pendant l'exécution, tapez un nombre et appuyez sur Entrée.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Eingabeelemente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The same digit is described at two kinds of output, four bits and text, and the bit order is
// part of the description: D0 weighs 1 and D3 weighs 8, so B (11) reads 1 0 1 1 from D3 down to
// D0. The maximum named for the End key depends on the Range setting, 15 or 9, so both places have
// to agree if a range is added. The run-time values section also stands in the numeric, joystick
// and text entries; a change to how settings files or remembered settings work touches those four
// entries in three languages, twelve passages in all.
const THelpTextRegistrar kTBTHexInput("TBTHexInput",
R"kel(<p>Der hexadezimale Einsteller stellt eine Ziffer 0 bis F (oder 0 bis 9) ein und gibt sie als vier Bits und als Text aus, wie ein Kodierschalter.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>D3 … D0</b> (Ausgang): die Bits der Ziffer, D0 mit der Wertigkeit 1.</li>
<li><b>$</b> (Ausgang): die Ziffer als Text.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine Ziffernanzeige mit den Schaltflächen „+“ und „−“. Auch das Mausrad, Bild auf/ab (±1), Pos1 (0) und Ende (Maximum) verstellen die Ziffer, wenn das Element den Fokus hat.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: die Farbe der Schrift bzw. der Anzeige.</li>
<li><b>Hintergrund</b>: die Hintergrundfarbe; nur angeboten, wenn das Element nicht den Hintergrund der Frontplatte übernimmt.</li>
<li><b>Bereich</b>: „0..15“ (hexadezimal) oder „0..9“ (dezimal).</li>
<li><b>Vorgabe</b>: die Startziffer.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= MIN“, „= MAX“, „= RST“, „= INC“, „= DEC“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der eingestellte Wert gehört zu den Laufzeiteinstellungen der Frontplatte: F2 sichert, F3 lädt eine Einstellungsdatei (*.EST). Mit der Frontplattenoption „Letzte Einstellung merken“ beginnt der nächste Lauf mit dem Wert vom Ende des letzten, sonst mit der Vorgabe.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Die Bits z. B. an einen Multiplexer oder eine Anzeige führen.</li>
<li>Im Lauf mit „+“ und „−“ verstellen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Eingabeelemente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The HEX selector sets one digit 0 to F (or 0 to 9) and outputs it as four bits and as text, like a coding switch.</p>
<h2>Pins</h2>
<ul>
<li><b>D3 … D0</b> (output): the bits of the digit, D0 weighing 1.</li>
<li><b>$</b> (output): the digit as text.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A digit display with "+" and "−" buttons. The mouse wheel, Page Up/Down (±1), Home (0) and End (maximum) change the digit too while the element has the focus.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: the colour of the text or the display.</li>
<li><b>Background</b>: the background colour; offered only when the element does not take the panel's background.</li>
<li><b>Range</b>: "0..15" (hexadecimal) or "0..9" (decimal).</li>
<li><b>Default</b>: the start digit.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= MIN", "= MAX", "= RST", "= INC", "= DEC".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The value set belongs to the panel's run-time settings: F2 saves, F3 loads a settings file (*.EST). With the panel option "Remember last settings" the next run starts with the value from the end of the last one, otherwise with the default.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Lead the bits, for example, to a multiplexer or a display.</li>
<li>During a run step with "+" and "−".</li>
</ol>
<h2>Example</h2>
<p>The example project "Eingabeelemente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le sélecteur HEX règle un chiffre de 0 à F (ou de 0 à 9) et le fournit sur quatre bits et en texte, comme un commutateur de codage.</p>
<h2>Broches</h2>
<ul>
<li><b>D3 … D0</b> (sortie) : les bits du chiffre, D0 de poids 1.</li>
<li><b>$</b> (sortie) : le chiffre en texte.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un afficheur de chiffre avec les boutons « + » et « − ». La molette de la souris, Page préc./suiv. (±1), Origine (0) et Fin (maximum) modifient aussi le chiffre quand l'élément a le focus.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : la couleur du texte ou de l'affichage.</li>
<li><b>Fond</b> : la couleur de fond ; proposée seulement si l'élément ne reprend pas le fond de la face avant.</li>
<li><b>Gamme</b> : « 0..15 » (hexadécimal) ou « 0..9 » (décimal).</li>
<li><b>Défaut</b> : le chiffre de départ.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = MIN », « = MAX », « = RST », « = INC », « = DEC ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La valeur réglée fait partie des réglages d'exécution de la face avant : F2 enregistre, F3 charge un fichier de réglages (*.EST). Avec l'option de face avant « Mémoriser les derniers réglages », l'exécution suivante commence avec la valeur de la fin de la précédente, sinon avec la valeur par défaut.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Menez les bits par exemple vers un multiplexeur ou un afficheur.</li>
<li>Pendant l'exécution, réglez avec « + » et « − ».</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Eingabeelemente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Unlike the numeric, hex, joystick and text inputs, the wheel is described as giving steps and
// not a value, so it has neither a default nor a run-time values section, and its hotkeys are only
// INC and DEC. The counting is left to the circuit: three quick steps up and one down are put out
// as four pulses on |CLK, with U/D high for the first three and low for the last, and a counter
// wired to both ends two higher. Steps made outside a run are dropped, so none are waiting when
// the next run starts. The bar in |CLK belongs to the pin's label.
const THelpTextRegistrar kTBTRaendel("TBTRaendel",
R"kel(<p>Das Einstellrad arbeitet wie ein Drehgeber: jeder Rastschritt des Rändelrads auf der Frontplatte erzeugt einen Taktimpuls mit Richtungssignal. Zusammen mit einem Zähler oder der Inkrementation stellt es Werte schrittweise ein.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>|CLK</b> (Ausgang): ein Impuls je Rastschritt.</li>
<li><b>U/D</b> (Ausgang): die Richtung: high aufwärts, low abwärts.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Rändelrad, senkrecht oder waagerecht. Es wird mit gedrückter linker Maustaste gezogen (der Mauszeiger verschwindet dabei), mit dem Mausrad gedreht oder bei Fokus mit Bild auf/Pos1 (aufwärts) und Bild ab/Ende (abwärts). Schnelle Schritte werden gepuffert und nacheinander ausgegeben; Schritte außerhalb eines Laufs verfallen.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Rändelung</b>: die Farbe der Rändelung.</li>
<li><b>Rad</b>: die Farbe des Rads.</li>
<li><b>Waagerecht</b>: dreht das Rad um 90°.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= INC“, „= DEC“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>|CLK an den Takteingang, U/D an den Richtungseingang eines Zählers oder der Inkrementation legen.</li>
<li>Im Lauf das Rad ziehen oder drehen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Eingabeelemente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The thumbwheel works like a rotary encoder: each detent step of the knurled wheel on the front panel produces a clock pulse with a direction signal. Together with a counter or the incrementation it sets values step by step.</p>
<h2>Pins</h2>
<ul>
<li><b>|CLK</b> (output): one pulse per detent step.</li>
<li><b>U/D</b> (output): the direction: high up, low down.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A knurled wheel, vertical or horizontal. Drag it with the left mouse button held (the mouse pointer hides meanwhile), turn it with the mouse wheel, or while it has the focus use Page Up/Home (up) and Page Down/End (down). Quick steps are queued and output one after the other; steps outside a run are dropped.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Knurling</b>: the colour of the knurls.</li>
<li><b>Wheel</b>: the colour of the wheel.</li>
<li><b>Horizontal</b>: turns the wheel by 90°.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= INC", "= DEC".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Connect |CLK to the clock input and U/D to the direction input of a counter or the incrementation.</li>
<li>During a run drag or turn the wheel.</li>
</ol>
<h2>Example</h2>
<p>The example project "Eingabeelemente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La molette fonctionne comme un codeur rotatif : chaque cran de la roue moletée de la face avant produit une impulsion d'horloge avec un signal de sens. Avec un compteur ou l'incrémentation, elle règle des valeurs pas à pas.</p>
<h2>Broches</h2>
<ul>
<li><b>|CLK</b> (sortie) : une impulsion par cran.</li>
<li><b>U/D</b> (sortie) : le sens : haut vers le haut, bas vers le bas.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Une roue moletée, verticale ou horizontale. On la fait glisser bouton gauche enfoncé (le pointeur disparaît pendant ce temps), on la tourne avec la molette de la souris, ou, quand elle a le focus, avec Page préc./Origine (haut) et Page suiv./Fin (bas). Les pas rapides sont mis en file et sortis l'un après l'autre ; les pas hors exécution sont ignorés.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Moletage</b> : la couleur du moletage.</li>
<li><b>Roue</b> : la couleur de la roue.</li>
<li><b>Horizontal</b> : tourne la roue de 90°.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = INC », « = DEC ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Reliez |CLK à l'entrée d'horloge et U/D à l'entrée de sens d'un compteur ou de l'incrémentation.</li>
<li>Pendant l'exécution, faites glisser ou tournez la roue.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Eingabeelemente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// X and Y are each given as −100 to 100, and the same range holds for the rest position, so all of
// these places, in three languages, change together. The minus is the typographic character and
// not the ASCII hyphen, so a search for -100 finds nothing here. In the English text, preset and
// Default [X] / Default [Y] mean the same rest position; it need not be the centre, which is why
// the hotkeys list both NUL (centre) and RST (preset). With a default of 20 and 0, NUL leads to 0
// and 0, but RST and the automatic return lead to 20 and 0.
const THelpTextRegistrar kTBTJoyst("TBTJoyst",
R"kel(<p>Der virtuelle Joystick liefert zwei Koordinaten von −100 bis 100, die der Bediener mit der Maus auf der Frontplatte einstellt, etwa um einen Antrieb in zwei Achsen zu steuern.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>MOV</b> (Ausgang): high, solange der Knopf mit der Maus gehalten wird.</li>
<li><b>Y</b> (Ausgang): die senkrechte Auslenkung, −100 bis 100.</li>
<li><b>X</b> (Ausgang): die waagerechte Auslenkung, −100 bis 100.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Feld mit Fadenkreuz und rotem Knopf. Der Knopf wird mit der linken Maustaste gezogen; mit „Automatische Rückstellung“ springt er beim Loslassen auf die Vorgabe zurück. Mausrad sowie Bild auf/ab, Pos1 und Ende bewegen ihn senkrecht, mit Umschalt waagerecht.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: die Farbe der Schrift bzw. der Anzeige.</li>
<li><b>Hintergrund</b>: die Hintergrundfarbe; nur angeboten, wenn das Element nicht den Hintergrund der Frontplatte übernimmt.</li>
<li><b>Vorgabe [X] / Vorgabe [Y]</b>: die Ruhelage, −100 bis 100.</li>
<li><b>Mittelstellung einrastend</b>: der Knopf rastet in der Mitte ein.</li>
<li><b>Automatische Rückstellung</b>: beim Loslassen zurück zur Vorgabe.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= NUL“ (Mitte), „= RST“ (Vorgabe) und die acht Richtungen „= N“ … „= NE“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der eingestellte Wert gehört zu den Laufzeiteinstellungen der Frontplatte: F2 sichert, F3 lädt eine Einstellungsdatei (*.EST). Mit der Frontplattenoption „Letzte Einstellung merken“ beginnt der nächste Lauf mit dem Wert vom Ende des letzten, sonst mit der Vorgabe.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>X und Y an die Antriebe oder einen X/Y-Schreiber führen.</li>
<li>Im Lauf den Knopf ziehen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Eingabeelemente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The virtual joystick delivers two coordinates from −100 to 100 that the operator sets with the mouse on the front panel, for example to steer a drive in two axes.</p>
<h2>Pins</h2>
<ul>
<li><b>MOV</b> (output): high while the knob is held with the mouse.</li>
<li><b>Y</b> (output): the vertical deflection, −100 to 100.</li>
<li><b>X</b> (output): the horizontal deflection, −100 to 100.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A field with cross-hairs and a red knob. Drag the knob with the left mouse button; with "Automatic return" it springs back to the preset on release. The mouse wheel and Page Up/Down, Home and End move it vertically, with Shift horizontally.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: the colour of the text or the display.</li>
<li><b>Background</b>: the background colour; offered only when the element does not take the panel's background.</li>
<li><b>Default [X] / Default [Y]</b>: the rest position, −100 to 100.</li>
<li><b>Snap to centre</b>: the knob snaps to the middle.</li>
<li><b>Automatic return</b>: back to the preset on release.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= NUL" (centre), "= RST" (preset) and the eight directions "= N" … "= NE".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The value set belongs to the panel's run-time settings: F2 saves, F3 loads a settings file (*.EST). With the panel option "Remember last settings" the next run starts with the value from the end of the last one, otherwise with the default.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Lead X and Y to the drives or to an X/Y plotter.</li>
<li>During a run drag the knob.</li>
</ol>
<h2>Example</h2>
<p>The example project "Eingabeelemente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le joystick virtuel fournit deux coordonnées de −100 à 100 que l'opérateur règle à la souris sur la face avant, par exemple pour piloter un entraînement sur deux axes.</p>
<h2>Broches</h2>
<ul>
<li><b>MOV</b> (sortie) : haute tant que le bouton est tenu avec la souris.</li>
<li><b>Y</b> (sortie) : la déviation verticale, de −100 à 100.</li>
<li><b>X</b> (sortie) : la déviation horizontale, de −100 à 100.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un champ avec réticule et bouton rouge. On fait glisser le bouton avec le bouton gauche de la souris ; avec « Retour automatique », il revient à la position par défaut au relâchement. La molette et Page préc./suiv., Origine et Fin le déplacent verticalement, avec Maj horizontalement.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : la couleur du texte ou de l'affichage.</li>
<li><b>Fond</b> : la couleur de fond ; proposée seulement si l'élément ne reprend pas le fond de la face avant.</li>
<li><b>Défaut [X] / Défaut [Y]</b> : la position de repos, de −100 à 100.</li>
<li><b>Crantage au centre</b> : le bouton s'arrête au milieu.</li>
<li><b>Retour automatique</b> : retour à la position par défaut au relâchement.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = NUL » (centre), « = RST » (défaut) et les huit directions « = N » … « = NE ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La valeur réglée fait partie des réglages d'exécution de la face avant : F2 enregistre, F3 charge un fichier de réglages (*.EST). Avec l'option de face avant « Mémoriser les derniers réglages », l'exécution suivante commence avec la valeur de la fin de la précédente, sinon avec la valeur par défaut.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Menez X et Y vers les entraînements ou un enregistreur X/Y.</li>
<li>Pendant l'exécution, faites glisser le bouton.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Eingabeelemente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// This is the only one of the six entries with an input pin: /CLR acts on the change to low, so
// the text speaks of a change and not of a level. The data pins hold the code of the last
// character, D0 weighing 1: 65 for A is 64 + 1, so D6 and D0 are high and the others low. Typing A
// twice leaves the data unchanged, and only CLK, which rises with the key and falls on release,
// tells the two apart; hence the advice to wire it to the display's clock. No value is described
// as kept between runs, so the run-time values section is absent.
const THelpTextRegistrar kTBTTastatur("TBTTastatur",
R"kel(<p>Die ASCII-Eingabe ist ein Textfeld auf der Frontplatte, in das der Bediener tippt. Der Code des zuletzt getippten Zeichens liegt auf acht Datenausgängen, dazu ein Tastensignal.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>/CLR</b> (Eingang): low-aktiv: der Wechsel nach low leert das Textfeld.</li>
<li><b>CLK</b> (Ausgang): high, solange eine Taste gedrückt ist.</li>
<li><b>D7 … D0</b> (Ausgang): der Zeichencode, D0 mit der Wertigkeit 1 („A“ ergibt 65).</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein mehrzeiliges Textfeld. Jede getippte Taste setzt den Zeichencode und CLK; beim Loslassen fällt CLK wieder ab.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: die Farbe der Schrift bzw. der Anzeige.</li>
<li><b>Hintergrund</b>: die Hintergrundfarbe; nur angeboten, wenn das Element nicht den Hintergrund der Frontplatte übernimmt.</li>
<li><b>Text</b>: die Textfarbe.</li>
<li><b>Schriftart</b>: Schrift und Schriftgröße.</li>
<li><b>Stil</b>: fett, kursiv, unterstrichen oder durchgestrichen.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= CLR“ (Feld leeren).</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Die Datenausgänge z. B. an eine ASCII-Anzeige und CLK an deren Takt führen.</li>
<li>Im Lauf in das Feld klicken und tippen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Eingabeelemente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The ASCII input is a text field on the front panel into which the operator types. The code of the last character typed lies on eight data outputs, together with a key signal.</p>
<h2>Pins</h2>
<ul>
<li><b>/CLR</b> (input): active low: a change to low empties the text field.</li>
<li><b>CLK</b> (output): high while a key is held.</li>
<li><b>D7 … D0</b> (output): the character code, D0 weighing 1 ("A" gives 65).</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A multi-line text field. Each key typed sets the character code and CLK; on release CLK falls again.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: the colour of the text or the display.</li>
<li><b>Background</b>: the background colour; offered only when the element does not take the panel's background.</li>
<li><b>Text</b>: the text colour.</li>
<li><b>Font</b>: typeface and size.</li>
<li><b>Style</b>: bold, italic, underlined or struck out.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= CLR" (empty the field).</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Lead the data outputs, for example, to an ASCII display and CLK to its clock.</li>
<li>During a run click into the field and type.</li>
</ol>
<h2>Example</h2>
<p>The example project "Eingabeelemente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'entrée ASCII est un champ de texte de la face avant dans lequel l'opérateur tape. Le code du dernier caractère tapé se trouve sur huit sorties de données, avec un signal de touche.</p>
<h2>Broches</h2>
<ul>
<li><b>/CLR</b> (entrée) : active à l'état bas : le passage à l'état bas vide le champ.</li>
<li><b>CLK</b> (sortie) : haute tant qu'une touche est enfoncée.</li>
<li><b>D7 … D0</b> (sortie) : le code du caractère, D0 de poids 1 (« A » donne 65).</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un champ de texte de plusieurs lignes. Chaque touche tapée fixe le code du caractère et CLK ; au relâchement, CLK retombe.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : la couleur du texte ou de l'affichage.</li>
<li><b>Fond</b> : la couleur de fond ; proposée seulement si l'élément ne reprend pas le fond de la face avant.</li>
<li><b>Texte</b> : la couleur du texte.</li>
<li><b>Fonte</b> : la police et sa taille.</li>
<li><b>Style</b> : gras, italique, souligné ou barré.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = CLR » (vider le champ).</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Menez les sorties de données par exemple vers un afficheur ASCII et CLK vers son horloge.</li>
<li>Pendant l'exécution, cliquez dans le champ et tapez.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Eingabeelemente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The key is the class name, while the reader sees $Eingabe, $Edit or $Entrée, so a search for the
// displayed name does not lead to the key. The text compares this field with the numeric one: both
// take over an entry on Enter, the button or leaving the field, but here the first key does not
// clear the content. If that behaviour changes in either field, this entry and TBTNumEingabe both
// need the edit. CLR empties the text and RST brings back the default, so the two give the same
// result only when the default is empty. The English and French texts add that the example project
// lies in the German examples folder.
const THelpTextRegistrar kTBTStrEdit("TBTStrEdit",
R"kel(<p>Die $Eingabe ist ein Textfeld auf der Frontplatte, dessen Inhalt als Zeichenkette in die Schaltung gelangt, etwa ein Dateiname, eine Adresse oder eine Meldung.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>$</b> (Ausgang): der zuletzt bestätigte Text.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein einzeiliges Feld mit Bestätigungsschaltfläche. Der Text wird mit Enter, der Schaltfläche oder beim Verlassen des Felds übernommen; anders als beim numerischen Feld löscht die erste Taste den Text nicht.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: die Farbe der Schrift bzw. der Anzeige.</li>
<li><b>Hintergrund</b>: die Hintergrundfarbe; nur angeboten, wenn das Element nicht den Hintergrund der Frontplatte übernimmt.</li>
<li><b>Vorgabe</b>: der Starttext.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= CLR“ (leeren), „= RST“ (Vorgabe).</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der eingestellte Wert gehört zu den Laufzeiteinstellungen der Frontplatte: F2 sichert, F3 lädt eine Einstellungsdatei (*.EST). Mit der Frontplattenoption „Letzte Einstellung merken“ beginnt der nächste Lauf mit dem Wert vom Ende des letzten, sonst mit der Vorgabe.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>$ an Textbauteile oder eine Textanzeige führen.</li>
<li>Im Lauf Text eingeben und Enter drücken.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Eingabeelemente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The $Edit is a text field on the front panel whose content enters the circuit as a string, such as a file name, an address or a message.</p>
<h2>Pins</h2>
<ul>
<li><b>$</b> (output): the text confirmed last.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A one-line field with a confirm button. The text is taken over with Enter, the button, or when the field is left; unlike the numeric field, the first key does not clear the text.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: the colour of the text or the display.</li>
<li><b>Background</b>: the background colour; offered only when the element does not take the panel's background.</li>
<li><b>Default</b>: the start text.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= CLR" (empty), "= RST" (default).</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The value set belongs to the panel's run-time settings: F2 saves, F3 loads a settings file (*.EST). With the panel option "Remember last settings" the next run starts with the value from the end of the last one, otherwise with the default.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Lead $ to string components or a text display.</li>
<li>During a run type the text and press Enter.</li>
</ol>
<h2>Example</h2>
<p>The example project "Eingabeelemente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La $Entrée est un champ de texte de la face avant dont le contenu entre dans le circuit sous forme de chaîne, par exemple un nom de fichier, une adresse ou un message.</p>
<h2>Broches</h2>
<ul>
<li><b>$</b> (sortie) : le dernier texte validé.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un champ d'une ligne avec bouton de validation. Le texte est repris avec Entrée, le bouton ou en quittant le champ ; contrairement au champ numérique, la première touche n'efface pas le texte.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : la couleur du texte ou de l'affichage.</li>
<li><b>Fond</b> : la couleur de fond ; proposée seulement si l'élément ne reprend pas le fond de la face avant.</li>
<li><b>Défaut</b> : le texte de départ.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = CLR » (vider), « = RST » (défaut).</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La valeur réglée fait partie des réglages d'exécution de la face avant : F2 enregistre, F3 charge un fichier de réglages (*.EST). Avec l'option de face avant « Mémoriser les derniers réglages », l'exécution suivante commence avec la valeur de la fin de la précédente, sinon avec la valeur par défaut.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Menez $ vers des composants de texte ou un afficheur de texte.</li>
<li>Pendant l'exécution, saisissez le texte et appuyez sur Entrée.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Eingabeelemente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
