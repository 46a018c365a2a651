// Help texts of the set list and the selection list with their front panel elements.
#include "core/HelpText.h"

namespace {

// Registers the help pages for two list components purely through object construction: both
// constants are built during static initialization, and no function here runs or refers to them
// afterwards. Each constructor call passes a string key followed by the same page as an HTML
// fragment in German, English and French, in that order. The arguments are positional, so swapping
// two texts would still compile and file a page under the wrong language. The "kel" delimiter lets
// quotes and parentheses stand unescaped in the HTML; a literal ends only at its closing
// parenthesis, "kel" and quote.
const THelpTextRegistrar kTBTSetliste("TBTSetliste",
R"kel(<p>Die Setliste zeigt auf der Frontplatte die Einstellungsdateien (*.EST) des Projektordners. Ein Klick auf einen Eintrag lädt diese Datei und stellt so alle Elemente der Frontplatte auf einmal um, etwa für verschiedene Rezepte oder Prüfabläufe.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>$</b> (Ausgang): der Name des gewählten Satzes, leer ohne Auswahl.</li>
<li><b>i</b> (Ausgang): die Nummer des gewählten Eintrags, −1 ohne Auswahl.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine Liste der Einstellungsdateien; sie wird vor jedem Lauf neu eingelesen. Einstellungsdateien entstehen mit F2 (Einstellungen speichern) auf der Frontplatte.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Text</b>: die Schriftfarbe der Liste.</li>
<li><b>Hintergrund</b>: die Hintergrundfarbe.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= MIN“, „= MAX“, „= RST“, „= INC“, „= DEC“ (wählen und laden).</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der eingestellte Wert gehört zu den Laufzeiteinstellungen der Frontplatte: F2 sichert, F3 lädt eine Einstellungsdatei (*.EST). Mit der Frontplattenoption „Letzte Einstellung merken“ beginnt der nächste Lauf mit dem Wert vom Ende des letzten, sonst mit der Vorgabe.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Im Lauf die gewünschten Einstellungen vornehmen und mit F2 unter einem Namen im Projektordner sichern; das für jeden Satz wiederholen.</li>
<li>Die Setliste auf die Platine ziehen.</li>
<li>Im Lauf einen Eintrag anklicken: die Frontplatte übernimmt den Satz.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Eingabeelemente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The set list shows the settings files (*.EST) of the project folder on the front panel. A click on an entry loads that file and so switches all panel elements at once, for example for different recipes or test sequences.</p>
<h2>Pins</h2>
<ul>
<li><b>$</b> (output): the name of the chosen set, empty without a choice.</li>
<li><b>i</b> (output): the number of the chosen entry, −1 without a choice.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A list of the settings files; it is read again before every run. Settings files are made with F2 (save settings) on the front panel.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Text</b>: the font colour of the list.</li>
<li><b>Background</b>: the background colour.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= MIN", "= MAX", "= RST", "= INC", "= DEC" (select and load).</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The value set belongs to the panel's run-time settings: F2 saves, F3 loads a settings file (*.EST). With the panel option "Remember last settings" the next run starts with the value from the end of the last one, otherwise with the default.</p>
<h2>How to use it</h2>
<ol>
<li>During a run make the settings you want and save them with F2 under a name in the project folder; repeat for each set.</li>
<li>Drag the set list onto the board.</li>
<li>During a run click an entry: the panel takes over the set.</li>
</ol>
<h2>Example</h2>
<p>The example project "Eingabeelemente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La liste de réglages affiche sur la face avant les fichiers de réglages (*.EST) du dossier du projet. Un clic sur une entrée charge ce fichier et change ainsi tous les éléments de la face avant d'un coup, par exemple pour différentes recettes ou séquences d'essai.</p>
<h2>Broches</h2>
<ul>
<li><b>$</b> (sortie) : le nom du jeu choisi, vide sans choix.</li>
<li><b>i</b> (sortie) : le numéro de l'entrée choisie, −1 sans choix.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Une liste des fichiers de réglages ; elle est relue avant chaque exécution. Les fichiers de réglages se créent avec F2 (enregistrer les réglages) sur la face avant.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Texte</b> : la couleur du texte de la liste.</li>
<li><b>Fond</b> : la couleur de fond.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = MIN », « = MAX », « = RST », « = INC », « = DEC » (choisir et charger).</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La valeur réglée fait partie des réglages d'exécution de la face avant : F2 enregistre, F3 charge un fichier de réglages (*.EST). Avec l'option de face avant « Mémoriser les derniers réglages », l'exécution suivante commence avec la valeur de la fin de la précédente, sinon avec la valeur par défaut.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Pendant l'exécution, faites les réglages voulus et enregistrez-les avec F2 sous un nom dans le dossier du projet ; répétez pour chaque jeu.</li>
<li>Glissez la liste de réglages sur le circuit.</li>
<li>Pendant l'exécution, cliquez sur une entrée : la face avant reprend le jeu.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Eingabeelemente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Uses the same argument order as the entry above, but this page documents settings of the
// component itself, the output mode, as well as those of its panel element. The mode decides which
// pins the text describes: $ is there in both, joined by Z in analogue mode or by D0 to Dn in
// digital mode. Entries count from 0, so the third line of the list is reported as 2. The hotkey
// actions have no "= CTR", unlike those of the sliders and potentiometers. A change to the pins or
// settings has to be made in all three languages.
const THelpTextRegistrar kTBTAuswahlliste("TBTAuswahlliste",
R"kel(<p>Die Auswahlliste ist eine Klappliste mit Texten, die der Entwickler vorgibt. Der Bediener wählt einen Eintrag; das Bauteil gibt den Text und die Nummer des Eintrags aus, analog oder als Binärzahl.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>$</b> (Ausgang): der gewählte Text.</li>
<li><b>Z</b> (Ausgang): analog: die Nummer des Eintrags ab 0.</li>
<li><b>D0 … Dn</b> (Ausgang): digital: die Nummer binär; die Zahl der Bits richtet sich nach der Zahl der Einträge.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Ausgang</b>: „Analog“ (Ausgänge $ und Z) oder „Digitale“ (Ausgänge $ und Bits).</li>
</ul>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine Klappliste; der Bediener wählt mit der Maus oder mit den Hotkeys.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: die Farbe der Schrift bzw. der Anzeige.</li>
<li><b>Hintergrund</b>: die Hintergrundfarbe; nur angeboten, wenn das Element nicht den Hintergrund der Frontplatte übernimmt.</li>
<li><b>Vorgabe</b>: der Starteintrag, 0 bis 15.</li>
<li><b>Text</b>: die Einträge, einer je Zeile.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= MIN“, „= MAX“, „= RST“, „= INC“, „= DEC“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Der eingestellte Wert gehört zu den Laufzeiteinstellungen der Frontplatte: F2 sichert, F3 lädt eine Einstellungsdatei (*.EST). Mit der Frontplattenoption „Letzte Einstellung merken“ beginnt der nächste Lauf mit dem Wert vom Ende des letzten, sonst mit der Vorgabe.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und den Ausgangsmodus wählen.</li>
<li>Im Bearbeitungsmodus der Frontplatte per Doppelklick die Einträge eintragen.</li>
<li>Im Lauf einen Eintrag wählen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Eingabeelemente.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The selection list is a drop-down list of texts given by the designer. The operator chooses an entry; the component outputs the text and the number of the entry, as a value or as a binary number.</p>
<h2>Pins</h2>
<ul>
<li><b>$</b> (output): the text chosen.</li>
<li><b>Z</b> (output): analogue: the number of the entry from 0.</li>
<li><b>D0 … Dn</b> (output): digital: the number in binary; the number of bits follows the number of entries.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Output</b>: "Analogue" (outputs $ and Z) or "Digital" (outputs $ and bits).</li>
</ul>
<h2>The front panel element</h2>
<p>A drop-down list; the operator chooses with the mouse or with the hotkeys.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: the colour of the text or the display.</li>
<li><b>Background</b>: the background colour; offered only when the element does not take the panel's background.</li>
<li><b>Default</b>: the start entry, 0 to 15.</li>
<li><b>Text</b>: the entries, one per line.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= MIN", "= MAX", "= RST", "= INC", "= DEC".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The value set belongs to the panel's run-time settings: F2 saves, F3 loads a settings file (*.EST). With the panel option "Remember last settings" the next run starts with the value from the end of the last one, otherwise with the default.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and choose the output mode.</li>
<li>In the panel's edit mode double-click the element and enter the entries.</li>
<li>During a run choose an entry.</li>
</ol>
<h2>Example</h2>
<p>The example project "Eingabeelemente.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La liste de sélection est une liste déroulante de textes fixés par le concepteur. L'opérateur choisit une entrée ; le composant fournit le texte et le numéro de l'entrée, en valeur ou en nombre binaire.</p>
<h2>Broches</h2>
<ul>
<li><b>$</b> (sortie) : le texte choisi.</li>
<li><b>Z</b> (sortie) : analogique : le numéro de l'entrée à partir de 0.</li>
<li><b>D0 … Dn</b> (sortie) : numérique : le numéro en binaire ; le nombre de bits dépend du nombre d'entrées.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Sortie</b> : « Analogique » (sorties $ et Z) ou « Digitale » (sorties $ et bits).</li>
</ul>
<h2>L'élément de la face avant</h2>
<p>Une liste déroulante ; l'opérateur choisit à la souris ou avec les raccourcis.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : la couleur du texte ou de l'affichage.</li>
<li><b>Fond</b> : la couleur de fond ; proposée seulement si l'élément ne reprend pas le fond de la face avant.</li>
<li><b>Défaut</b> : l'entrée de départ, de 0 à 15.</li>
<li><b>Texte</b> : les entrées, une par ligne.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = MIN », « = MAX », « = RST », « = INC », « = DEC ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La valeur réglée fait partie des réglages d'exécution de la face avant : F2 enregistre, F3 charge un fichier de réglages (*.EST). Avec l'option de face avant « Mémoriser les derniers réglages », l'exécution suivante commence avec la valeur de la fin de la précédente, sinon avec la valeur par défaut.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et choisissez le mode de sortie.</li>
<li>En mode édition de la face avant, double-cliquez sur l'élément et saisissez les entrées.</li>
<li>Pendant l'exécution, choisissez une entrée.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Eingabeelemente.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
