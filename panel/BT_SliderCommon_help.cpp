// Help texts of the slider and potentiometer components with their front panel elements.
#include "core/HelpText.h"

namespace {

// Registers help pages for four value controls, a slider and a potentiometer, each in an analogue
// and an eight-bit form. Construction of the constants during static initialization does all the
// work, from top to bottom within this file; the order relative to other source files is not fixed
// by the language, so nothing should depend on it. Each entry carries a complete German, English
// and French page, and sections such as the run-time values are repeated word for word rather than
// shared. A wording change in such a section therefore has to be repeated in each entry and
// language.
const THelpTextRegistrar kTBTSlider("TBTSlider",
R"kel(<p>Der Schieberegler stellt auf der Frontplatte einen Analogwert zwischen zwei Grenzen ein, etwa einen Sollwert oder eine Verstärkung.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Ausgang): der eingestellte Wert.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Schieberegler mit Knopf und Skale, senkrecht oder waagerecht. Im Lauf wird der Knopf mit der linken Maustaste gezogen; das Mausrad und bei Fokus Bild auf/ab verstellen ihn schrittweise, Pos1 und Ende setzen ihn an die Grenzen.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Bereich</b>: unterer und oberer Grenzwert.</li>
<li><b>Ganze Werte</b>: nur ganze Zahlen.</li>
<li><b>Vorgabe</b>: der Startwert.</li>
<li><b>Senkrecht</b>: senkrechter statt waagerechter Regler.</li>
<li><b>Knopf</b>: die Farbe des Knopfs.</li>
<li><b>Charakteristik</b>: linear oder eine von zwei logarithmischen Kennlinien, nach der der Wert der Stellung folgt.</li>
<li><b>Mittelstellung einrastend</b>: der Knopf rastet in der Mitte ein.</li>
<li><b>Skale</b>: Abschnitt der Teilstriche: Farbe, Teilungen (Zahl der Intervalle), Abstand (jeder wievielte Strich lang ist), Start (der erste lange Strich) und Charakteristik (keine, linear oder logarithmisch).</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= MIN“, „= MAX“, „= CTR“ (Mitte), „= RST“ (Vorgabe), „= INC“, „= DEC“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der eingestellte Wert gehört zu den Laufzeiteinstellungen der Frontplatte: F2 sichert, F3 lädt eine Einstellungsdatei (*.EST). Mit der Frontplattenoption „Letzte Einstellung merken“ beginnt der nächste Lauf mit dem Wert vom Ende des letzten, sonst mit der Vorgabe.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen; das Element erscheint auf der Frontplatte.</li>
<li>Im Bearbeitungsmodus per Doppelklick Bereich und Vorgabe einstellen.</li>
<li>Den Ausgang verdrahten und im Lauf den Regler bedienen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Einsteller.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The slider sets an analogue value between two limits on the front panel, such as a set point or a gain.</p>
<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (output): the value set.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A slider with knob and scale, vertical or horizontal. During a run drag the knob with the left mouse button; the mouse wheel and, with the focus, Page Up/Down move it in steps, Home and End put it at the limits.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Range</b>: lower and upper limit.</li>
<li><b>Integer values</b>: whole numbers only.</li>
<li><b>Default</b>: the start value.</li>
<li><b>Vertical</b>: vertical instead of horizontal slider.</li>
<li><b>Knob</b>: the colour of the knob.</li>
<li><b>Characteristic</b>: linear or one of two logarithmic curves by which the value follows the position.</li>
<li><b>Snap to centre</b>: the knob snaps to the middle.</li>
<li><b>Scale</b>: section of the tick marks: colour, divisions (number of intervals), distance (every how many ticks one is long), start (the first long tick) and characteristic (none, linear or logarithmic).</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= MIN", "= MAX", "= CTR" (centre), "= RST" (default), "= INC", "= DEC".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The value set belongs to the panel's run-time settings: F2 saves, F3 loads a settings file (*.EST). With the panel option "Remember last settings" the next run starts with the value from the end of the last one, otherwise with the default.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board; its element appears on the front panel.</li>
<li>In edit mode double-click it to set range and default.</li>
<li>Wire the output and operate the control during a run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Einsteller.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le curseur règle sur la face avant une valeur analogique entre deux limites, par exemple une consigne ou un gain.</p>
<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (sortie) : la valeur réglée.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un curseur avec bouton et échelle, vertical ou horizontal. Pendant l'exécution, on fait glisser le bouton avec le bouton gauche de la souris ; la molette et, avec le focus, Page préc./suiv. le déplacent pas à pas, Origine et Fin le placent aux limites.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Gamme</b> : limites basse et haute.</li>
<li><b>Valeurs entières</b> : nombres entiers seulement.</li>
<li><b>Défaut</b> : la valeur de départ.</li>
<li><b>Vertical</b> : curseur vertical au lieu d'horizontal.</li>
<li><b>Bouton</b> : la couleur du bouton.</li>
<li><b>Caractéristique</b> : linéaire ou l'une de deux courbes logarithmiques selon lesquelles la valeur suit la position.</li>
<li><b>Crantage au centre</b> : le bouton s'arrête au milieu.</li>
<li><b>Echelle</b> : section des graduations : couleur, divisions (nombre d'intervalles), distance (tous les combien de traits un trait est long), début (le premier trait long) et caractéristique (aucune, linéaire ou logarithmique).</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = MIN », « = MAX », « = CTR » (centre), « = RST » (défaut), « = INC », « = DEC ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La valeur réglée fait partie des réglages d'exécution de la face avant : F2 enregistre, F3 charge un fichier de réglages (*.EST). Avec l'option de face avant « Mémoriser les derniers réglages », l'exécution suivante commence avec la valeur de la fin de la précédente, sinon avec la valeur par défaut.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit ; son élément apparaît sur la face avant.</li>
<li>En mode édition, double-cliquez pour régler la gamme et la valeur par défaut.</li>
<li>Câblez la sortie et manœuvrez la commande pendant l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Einsteller.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Differs from the analogue slider page in its pins and in the settings listed: the value is a
// whole number from 0 to 255, so the list has no entries for limits or integer values, and the
// default is given with that fixed range. The pins are listed from D7 down to D0, with D0 weighing
// 1. A value of 200, for example, is 128 + 64 + 8 and so sets D7, D6 and D3, while 255 sets all
// eight bits. The description of the knob, mouse and keys is the same as for the analogue slider.
const THelpTextRegistrar kTBTDSlider("TBTDSlider",
R"kel(<p>Der Schieberegler (digital) stellt auf der Frontplatte eine ganze Zahl von 0 bis 255 ein und gibt sie als acht Bits aus, etwa für einen D/A-Wandler oder einen Port.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>D7 … D0</b> (Ausgang): die Bits des Werts, D0 mit der Wertigkeit 1.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Schieberegler mit Knopf und Skale, senkrecht oder waagerecht. Im Lauf wird der Knopf mit der linken Maustaste gezogen; das Mausrad und bei Fokus Bild auf/ab verstellen ihn schrittweise, Pos1 und Ende setzen ihn an die Grenzen.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Vorgabe</b>: der Startwert 0 bis 255.</li>
<li><b>Senkrecht</b>: senkrechter statt waagerechter Regler.</li>
<li><b>Knopf</b>: die Farbe des Knopfs.</li>
<li><b>Charakteristik</b>: linear oder eine von zwei logarithmischen Kennlinien, nach der der Wert der Stellung folgt.</li>
<li><b>Mittelstellung einrastend</b>: der Knopf rastet in der Mitte ein.</li>
<li><b>Skale</b>: Abschnitt der Teilstriche: Farbe, Teilungen (Zahl der Intervalle), Abstand (jeder wievielte Strich lang ist), Start (der erste lange Strich) und Charakteristik (keine, linear oder logarithmisch).</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= MIN“, „= MAX“, „= CTR“ (Mitte), „= RST“ (Vorgabe), „= INC“, „= DEC“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der eingestellte Wert gehört zu den Laufzeiteinstellungen der Frontplatte: F2 sichert, F3 lädt eine Einstellungsdatei (*.EST). Mit der Frontplattenoption „Letzte Einstellung merken“ beginnt der nächste Lauf mit dem Wert vom Ende des letzten, sonst mit der Vorgabe.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen; das Element erscheint auf der Frontplatte.</li>
<li>Im Bearbeitungsmodus per Doppelklick Bereich und Vorgabe einstellen.</li>
<li>Den Ausgang verdrahten und im Lauf den Regler bedienen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Einsteller.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The slider (digital) sets a whole number from 0 to 255 on the front panel and outputs it as eight bits, for example for a DAC or a port.</p>
<h2>Pins</h2>
<ul>
<li><b>D7 … D0</b> (output): the bits of the value, D0 weighing 1.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A slider with knob and scale, vertical or horizontal. During a run drag the knob with the left mouse button; the mouse wheel and, with the focus, Page Up/Down move it in steps, Home and End put it at the limits.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Default</b>: the start value 0 to 255.</li>
<li><b>Vertical</b>: vertical instead of horizontal slider.</li>
<li><b>Knob</b>: the colour of the knob.</li>
<li><b>Characteristic</b>: linear or one of two logarithmic curves by which the value follows the position.</li>
<li><b>Snap to centre</b>: the knob snaps to the middle.</li>
<li><b>Scale</b>: section of the tick marks: colour, divisions (number of intervals), distance (every how many ticks one is long), start (the first long tick) and characteristic (none, linear or logarithmic).</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= MIN", "= MAX", "= CTR" (centre), "= RST" (default), "= INC", "= DEC".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The value set belongs to the panel's run-time settings: F2 saves, F3 loads a settings file (*.EST). With the panel option "Remember last settings" the next run starts with the value from the end of the last one, otherwise with the default.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board; its element appears on the front panel.</li>
<li>In edit mode double-click it to set range and default.</li>
<li>Wire the output and operate the control during a run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Einsteller.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le curseur (numérique) règle sur la face avant un entier de 0 à 255 et le fournit sur huit bits, par exemple pour un convertisseur N/A ou un port.</p>
<h2>Broches</h2>
<ul>
<li><b>D7 … D0</b> (sortie) : les bits de la valeur, D0 de poids 1.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un curseur avec bouton et échelle, vertical ou horizontal. Pendant l'exécution, on fait glisser le bouton avec le bouton gauche de la souris ; la molette et, avec le focus, Page préc./suiv. le déplacent pas à pas, Origine et Fin le placent aux limites.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Défaut</b> : la valeur de départ de 0 à 255.</li>
<li><b>Vertical</b> : curseur vertical au lieu d'horizontal.</li>
<li><b>Bouton</b> : la couleur du bouton.</li>
<li><b>Caractéristique</b> : linéaire ou l'une de deux courbes logarithmiques selon lesquelles la valeur suit la position.</li>
<li><b>Crantage au centre</b> : le bouton s'arrête au milieu.</li>
<li><b>Echelle</b> : section des graduations : couleur, divisions (nombre d'intervalles), distance (tous les combien de traits un trait est long), début (le premier trait long) et caractéristique (aucune, linéaire ou logarithmique).</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = MIN », « = MAX », « = CTR » (centre), « = RST » (défaut), « = INC », « = DEC ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La valeur réglée fait partie des réglages d'exécution de la face avant : F2 enregistre, F3 charge un fichier de réglages (*.EST). Avec l'option de face avant « Mémoriser les derniers réglages », l'exécution suivante commence avec la valeur de la fin de la précédente, sinon avec la valeur par défaut.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit ; son élément apparaît sur la face avant.</li>
<li>En mode édition, double-cliquez pour régler la gamme et la valeur par défaut.</li>
<li>Câblez la sortie et manœuvrez la commande pendant l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Einsteller.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Shares its pin, scale and hotkey wording with the analogue slider, but describes a rotary knob,
// so the element section and part of the settings list are its own. Resolution counts the steps
// over the whole 275° of travel: 100 steps, for example, make each step 2.75° of rotation. The
// characteristic then decides how the value follows that position, so equal steps of the knob give
// equal steps of value only with the linear choice. The degree sign and the other non-ASCII
// characters sit in ordinary narrow literals, so their bytes depend on the source and execution
// character sets.
const THelpTextRegistrar kTBTPoti("TBTPoti",
R"kel(<p>Das Potentiometer stellt auf der Frontplatte einen Analogwert zwischen zwei Grenzen ein, etwa einen Sollwert oder eine Verstärkung.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Ausgang): der eingestellte Wert.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein runder Drehknopf mit Zeigerpunkt, der auf 275° von links unten über oben nach rechts unten läuft, in einem Kranz von Teilstrichen. Er wird mit der Maus gezogen oder mit dem Mausrad bzw. Bild auf/ab in ganzen Schritten gedreht.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Bereich</b>: unterer und oberer Grenzwert.</li>
<li><b>Vorgabe</b>: der Startwert.</li>
<li><b>Auflösung</b>: die Zahl der Schritte über den ganzen Drehbereich.</li>
<li><b>Knopf / Zeiger</b>: das Knopfbild (zehn Formen) und die Farbe des Zeigerpunkts.</li>
<li><b>Charakteristik</b>: linear oder eine von zwei logarithmischen Kennlinien, nach der der Wert der Stellung folgt.</li>
<li><b>Mittelstellung einrastend</b>: der Knopf rastet in der Mitte ein.</li>
<li><b>Skale</b>: Abschnitt der Teilstriche: Farbe, Teilungen (Zahl der Intervalle), Abstand (jeder wievielte Strich lang ist), Start (der erste lange Strich) und Charakteristik (keine, linear oder logarithmisch).</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= MIN“, „= MAX“, „= CTR“ (Mitte), „= RST“ (Vorgabe), „= INC“, „= DEC“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der eingestellte Wert gehört zu den Laufzeiteinstellungen der Frontplatte: F2 sichert, F3 lädt eine Einstellungsdatei (*.EST). Mit der Frontplattenoption „Letzte Einstellung merken“ beginnt der nächste Lauf mit dem Wert vom Ende des letzten, sonst mit der Vorgabe.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen; das Element erscheint auf der Frontplatte.</li>
<li>Im Bearbeitungsmodus per Doppelklick Bereich und Vorgabe einstellen.</li>
<li>Den Ausgang verdrahten und im Lauf den Regler bedienen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Einsteller.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The potentiometer sets an analogue value between two limits on the front panel, such as a set point or a gain.</p>
<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (output): the value set.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A round knob with a pointer dot travelling over 275° from lower left across the top to lower right, inside a ring of ticks. Turn it by dragging with the mouse, or in whole steps with the mouse wheel or Page Up/Down.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Range</b>: lower and upper limit.</li>
<li><b>Default</b>: the start value.</li>
<li><b>Resolution</b>: the number of steps over the whole turn.</li>
<li><b>Knob / Pointer</b>: the knob picture (ten shapes) and the colour of the pointer dot.</li>
<li><b>Characteristic</b>: linear or one of two logarithmic curves by which the value follows the position.</li>
<li><b>Snap to centre</b>: the knob snaps to the middle.</li>
<li><b>Scale</b>: section of the tick marks: colour, divisions (number of intervals), distance (every how many ticks one is long), start (the first long tick) and characteristic (none, linear or logarithmic).</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= MIN", "= MAX", "= CTR" (centre), "= RST" (default), "= INC", "= DEC".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The value set belongs to the panel's run-time settings: F2 saves, F3 loads a settings file (*.EST). With the panel option "Remember last settings" the next run starts with the value from the end of the last one, otherwise with the default.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board; its element appears on the front panel.</li>
<li>In edit mode double-click it to set range and default.</li>
<li>Wire the output and operate the control during a run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Einsteller.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le potentiomètre règle sur la face avant une valeur analogique entre deux limites, par exemple une consigne ou un gain.</p>
<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (sortie) : la valeur réglée.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un bouton rond avec un point repère qui parcourt 275° du bas à gauche par le haut jusqu'en bas à droite, dans une couronne de graduations. On le tourne en le faisant glisser à la souris, ou par pas entiers avec la molette ou Page préc./suiv.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Gamme</b> : limites basse et haute.</li>
<li><b>Défaut</b> : la valeur de départ.</li>
<li><b>Résolution</b> : le nombre de pas sur toute la course.</li>
<li><b>Bouton / Pointeur</b> : l'image du bouton (dix formes) et la couleur du point repère.</li>
<li><b>Caractéristique</b> : linéaire ou l'une de deux courbes logarithmiques selon lesquelles la valeur suit la position.</li>
<li><b>Crantage au centre</b> : le bouton s'arrête au milieu.</li>
<li><b>Echelle</b> : section des graduations : couleur, divisions (nombre d'intervalles), distance (tous les combien de traits un trait est long), début (le premier trait long) et caractéristique (aucune, linéaire ou logarithmique).</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = MIN », « = MAX », « = CTR » (centre), « = RST » (défaut), « = INC », « = DEC ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La valeur réglée fait partie des réglages d'exécution de la face avant : F2 enregistre, F3 charge un fichier de réglages (*.EST). Avec l'option de face avant « Mémoriser les derniers réglages », l'exécution suivante commence avec la valeur de la fin de la précédente, sinon avec la valeur par défaut.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit ; son élément apparaît sur la face avant.</li>
<li>En mode édition, double-cliquez pour régler la gamme et la valeur par défaut.</li>
<li>Câblez la sortie et manœuvrez la commande pendant l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Einsteller.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Combines the rotary element text of the analogue potentiometer with the eight-bit pin text of
// the digital slider. The settings list has neither limits nor a resolution, as the value is a
// whole number from 0 to 255; a value of 5, for example, sets D2 and D0, since 4 + 1 = 5. Because
// the texts are copies, a change to the knob description belongs in the analogue potentiometer
// entry too, and a change to the bit outputs in the digital slider entry. The key string has to
// stay distinct from the other three, as it is what tells the pages apart.
const THelpTextRegistrar kTBTDPoti("TBTDPoti",
R"kel(<p>Das Potentiometer (digital) stellt auf der Frontplatte eine ganze Zahl von 0 bis 255 ein und gibt sie als acht Bits aus, etwa für einen D/A-Wandler oder einen Port.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>D7 … D0</b> (Ausgang): die Bits des Werts, D0 mit der Wertigkeit 1.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein runder Drehknopf mit Zeigerpunkt, der auf 275° von links unten über oben nach rechts unten läuft, in einem Kranz von Teilstrichen. Er wird mit der Maus gezogen oder mit dem Mausrad bzw. Bild auf/ab in ganzen Schritten gedreht.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Vorgabe</b>: der Startwert 0 bis 255.</li>
<li><b>Knopf / Zeiger</b>: das Knopfbild (zehn Formen) und die Farbe des Zeigerpunkts.</li>
<li><b>Charakteristik</b>: linear oder eine von zwei logarithmischen Kennlinien, nach der der Wert der Stellung folgt.</li>
<li><b>Mittelstellung einrastend</b>: der Knopf rastet in der Mitte ein.</li>
<li><b>Skale</b>: Abschnitt der Teilstriche: Farbe, Teilungen (Zahl der Intervalle), Abstand (jeder wievielte Strich lang ist), Start (der erste lange Strich) und Charakteristik (keine, linear oder logarithmisch).</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= MIN“, „= MAX“, „= CTR“ (Mitte), „= RST“ (Vorgabe), „= INC“, „= DEC“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der eingestellte Wert gehört zu den Laufzeiteinstellungen der Frontplatte: F2 sichert, F3 lädt eine Einstellungsdatei (*.EST). Mit der Frontplattenoption „Letzte Einstellung merken“ beginnt der nächste Lauf mit dem Wert vom Ende des letzten, sonst mit der Vorgabe.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen; das Element erscheint auf der Frontplatte.</li>
<li>Im Bearbeitungsmodus per Doppelklick Bereich und Vorgabe einstellen.</li>
<li>Den Ausgang verdrahten und im Lauf den Regler bedienen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Einsteller.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The potentiometer (digital) sets a whole number from 0 to 255 on the front panel and outputs it as eight bits, for example for a DAC or a port.</p>
<h2>Pins</h2>
<ul>
<li><b>D7 … D0</b> (output): the bits of the value, D0 weighing 1.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A round knob with a pointer dot travelling over 275° from lower left across the top to lower right, inside a ring of ticks. Turn it by dragging with the mouse, or in whole steps with the mouse wheel or Page Up/Down.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Default</b>: the start value 0 to 255.</li>
<li><b>Knob / Pointer</b>: the knob picture (ten shapes) and the colour of the pointer dot.</li>
<li><b>Characteristic</b>: linear or one of two logarithmic curves by which the value follows the position.</li>
<li><b>Snap to centre</b>: the knob snaps to the middle.</li>
<li><b>Scale</b>: section of the tick marks: colour, divisions (number of intervals), distance (every how many ticks one is long), start (the first long tick) and characteristic (none, linear or logarithmic).</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= MIN", "= MAX", "= CTR" (centre), "= RST" (default), "= INC", "= DEC".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The value set belongs to the panel's run-time settings: F2 saves, F3 loads a settings file (*.EST). With the panel option "Remember last settings" the next run starts with the value from the end of the last one, otherwise with the default.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board; its element appears on the front panel.</li>
<li>In edit mode double-click it to set range and default.</li>
<li>Wire the output and operate the control during a run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Einsteller.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le potentiomètre (numérique) règle sur la face avant un entier de 0 à 255 et le fournit sur huit bits, par exemple pour un convertisseur N/A ou un port.</p>
<h2>Broches</h2>
<ul>
<li><b>D7 … D0</b> (sortie) : les bits de la valeur, D0 de poids 1.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un bouton rond avec un point repère qui parcourt 275° du bas à gauche par le haut jusqu'en bas à droite, dans une couronne de graduations. On le tourne en le faisant glisser à la souris, ou par pas entiers avec la molette ou Page préc./suiv.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Défaut</b> : la valeur de départ de 0 à 255.</li>
<li><b>Bouton / Pointeur</b> : l'image du bouton (dix formes) et la couleur du point repère.</li>
<li><b>Caractéristique</b> : linéaire ou l'une de deux courbes logarithmiques selon lesquelles la valeur suit la position.</li>
<li><b>Crantage au centre</b> : le bouton s'arrête au milieu.</li>
<li><b>Echelle</b> : section des graduations : couleur, divisions (nombre d'intervalles), distance (tous les combien de traits un trait est long), début (le premier trait long) et caractéristique (aucune, linéaire ou logarithmique).</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = MIN », « = MAX », « = CTR » (centre), « = RST » (défaut), « = INC », « = DEC ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La valeur réglée fait partie des réglages d'exécution de la face avant : F2 enregistre, F3 charge un fichier de réglages (*.EST). Avec l'option de face avant « Mémoriser les derniers réglages », l'exécution suivante commence avec la valeur de la fin de la précédente, sinon avec la valeur par défaut.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit ; son élément apparaît sur la face avant.</li>
<li>En mode édition, double-cliquez pour régler la gamme et la valeur par défaut.</li>
<li>Câblez la sortie et manœuvrez la commande pendant l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Einsteller.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
