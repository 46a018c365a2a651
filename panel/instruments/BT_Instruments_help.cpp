// Help texts of the recorders, plotters, table, oscilloscope and logic analyser with their front panel elements.
#include "core/HelpText.h"

namespace {

// The constructor of this namespace-level object takes a component's class name and three HTML
// texts in the order German, English, French, the same order as the language arrays in
// BT_Analyser.cpp. Swapping two texts would compile without complaint. The raw strings end only at
// the delimiter with "kel", so quotation marks and line breaks inside them need no escapes. Keep
// the limit of 72000 values, the pin names and the hotkey codes alike in all three texts. Button
// captions do differ: the French text calls the bar button "Rec" but the context menu entry
// "Record".
const THelpTextRegistrar kTBTGraf("TBTGraf",
R"kel(<p>Der Y(t)-Schreiber zeichnet bis zu vier Analogwerte über der Zeit auf, wie ein Linienschreiber. Die Aufnahme erscheint als vier Kurven auf der Frontplatte, lässt sich zoomen, blättern, speichern, laden, drucken und in die Zwischenablage kopieren, und wird auf Wunsch nach jedem Stopp automatisch als Datei gesichert.</p>
<p><b>Eine Aufnahme starten:</b> Der Lauf allein startet noch keine Aufnahme. Sie beginnt mit der Schaltfläche „Aufnahme“ in der Bedienleiste des Elements, mit „Aufnahme“ im Kontextmenü (Rechtsklick), mit einem Hotkey „= REC“ oder mit einer fallenden Flanke am Eingang |REC. Beendet wird sie mit „Stop“, einem Hotkey „= STP“, einer fallenden Flanke an |STP, am Ende des Laufs oder wenn ein Kanal 72000 Werte hält. Die Statusanzeige der Leiste zeigt „REC“, „PLAY“ oder „STOP“.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>|REC</b> (Eingang): fallende Flanke startet eine neue Aufnahme (eine laufende wird vorher beendet).</li>
<li><b>|STP</b> (Eingang): fallende Flanke beendet Aufnahme oder Wiedergabe.</li>
<li><b>E1 … E4</b> (Eingang): die vier Kanäle; nur verbundene Eingänge werden aufgezeichnet.</li>
<li><b>|PLY</b> (Eingang): nur mit „Wiedergabe“: fallende Flanke spielt die Aufnahme ab.</li>
<li><b>REC / PLY</b> (Ausgang): nur mit „Wiedergabe“: high während Aufnahme bzw. Wiedergabe.</li>
<li><b>O1 … O4</b> (Ausgang): nur mit „Wiedergabe“: die abgespielten Werte der Kanäle.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils.</li>
<li><b>Wiedergabe</b>: fügt den Eingang |PLY und die Ausgänge REC, PLY und O1 … O4 hinzu, über die eine Aufnahme in die Schaltung zurückgespielt wird.</li>
</ul>
<h2>Das Element auf der Frontplatte</h2>
<p>Die Kurvenfläche mit Skalen; unten links blendet ein kleiner Knopf die Bedienleiste ein und aus. Die Leiste enthält Aufnahme, Stop, Drucken, Laden, Speichern, Zwischenablage, die Abtastrate (Zeitbasis), Zoom Y+/Y−, Zoom X+/X−, Zoom Alles, Zoom Reset, Blättern und Wiedergabe. Ohne laufende Aufnahme zeigt die Leiste Zeit und Wert unter dem Mauszeiger.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Bereich / Einheit</b>: der Y-Bereich der Anzeige und die Einheit der Y-Achse.</li>
<li><b>Zeitbasis</b>: Abschnitt der Zeit: Abtastrate (Abstand der Werte) und Anzeige.</li>
<li><b>Zeitfenster [s]</b>: die während der Aufnahme sichtbare Zeitspanne; 0 zeigt einen Wert je Bildpunkt.</li>
<li><b>Farbe</b>: die Farben der Kanäle 1 … 4, von Hintergrund, Raster, Nulllinien und Text.</li>
<li><b>Stiftbreite</b>: die Linienbreite je Kanal.</li>
<li><b>Export</b>: Abschnitt der automatischen Sicherung: Dateipräfix (leer: keine Sicherung) und Datei überschreiben (sonst mit Datum und Uhrzeit im Namen). Die Datei (*.GRF) entsteht im Datenordner „Data“.</li>
<li><b>Import / Datei</b>: eine Aufnahme, die vor dem Lauf geladen und gezeigt wird.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= REC“, „= STP“, „= PLY“, „= CPY“, „= PRT“, Zoom „= ZM+“/„= ZM−“/„= ZMA“/„= ZMR“, Blättern „= SC+“/„= SC−“, Zeitbasis „= TB+“/„= TB−“.</li>
<li><b>Soft-Scrolling / Auto-Zoom</b>: weiches Weiterschieben der Kurve bzw. automatisches Einpassen aller Werte während der Aufnahme.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Y-Bereich, Einheit, Zeitbasis, Soft-Scrolling, Auto-Zoom und die sichtbare Bedienleiste gehören zu den Laufzeiteinstellungen der Frontplatte (F2 sichert, F3 lädt).</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Den Y(t)-Schreiber auf die Platine ziehen und die Signale an E1 … E4 verdrahten.</li>
<li>Auf der Frontplatte per Doppelklick Bereich, Zeitbasis und bei Bedarf den Dateipräfix einstellen.</li>
<li>Den Lauf starten und auf „Aufnahme“ klicken (oder |REC mit einem Taster kurz auf low ziehen).</li>
<li>Mit „Stop“ beenden, dann zoomen, blättern oder mit „Speichern“ sichern.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Schreiber.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The Y(t) recorder records up to four analogue values over time, like a chart recorder. The recording appears as four curves on the front panel and can be zoomed, paged, saved, loaded, printed and copied to the clipboard; if wished, it is saved to a file automatically after each stop.</p>
<p><b>Starting a recording:</b> a run alone does not start a recording. It starts with the "Record" button in the element's control bar, with "Record" in the context menu (right-click), with a hotkey "= REC", or with a falling edge on input |REC. It ends with "Stop", a hotkey "= STP", a falling edge on |STP, at the end of the run, or when a channel holds 72000 values. The bar's status shows "REC", "PLAY" or "STOP".</p>
<h2>Pins</h2>
<ul>
<li><b>|REC</b> (input): a falling edge starts a new recording (a running one is ended first).</li>
<li><b>|STP</b> (input): a falling edge ends recording or playback.</li>
<li><b>E1 … E4</b> (input): the four channels; only connected inputs are recorded.</li>
<li><b>|PLY</b> (input): with "Playback" only: a falling edge plays the recording back.</li>
<li><b>REC / PLY</b> (output): with "Playback" only: high while recording or playing.</li>
<li><b>O1 … O4</b> (output): with "Playback" only: the played-back values of the channels.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Name</b>: the label of the component.</li>
<li><b>Playback</b>: adds input |PLY and outputs REC, PLY and O1 … O4, through which a recording is played back into the circuit.</li>
</ul>
<h2>The front panel element</h2>
<p>The curve area with scales; a small button at the lower left shows and hides the control bar. The bar holds record, stop, print, load, save, clipboard, the sample rate (time base), zoom Y+/Y−, zoom X+/X−, zoom all, zoom reset, paging and play. While no recording runs, the bar shows the time and value under the mouse pointer.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Range / Unit</b>: the Y range shown and the unit of the Y axis.</li>
<li><b>Time base</b>: section of the time: sample rate (interval between values) and display.</li>
<li><b>Time window [s]</b>: the span of time visible while recording; 0 shows one value per pixel.</li>
<li><b>Colour</b>: the colours of channels 1 … 4, of background, grid, zero lines and text.</li>
<li><b>Pen width</b>: the line width of each channel.</li>
<li><b>Export</b>: section of the automatic save: file prefix (empty: no save) and overwrite file (otherwise date and time in the name). The file (*.GRF) is made in the "Data" folder.</li>
<li><b>Import / File</b>: a recording loaded and shown before the run.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= REC", "= STP", "= PLY", "= CPY", "= PRT", zoom "= ZM+"/"= ZM−"/"= ZMA"/"= ZMR", paging "= SC+"/"= SC−", time base "= TB+"/"= TB−".</li>
<li><b>Soft-Scrolling / Auto-Zoom</b>: smooth scrolling of the curve, or fitting all values automatically while recording.</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>Y range, unit, time base, soft scrolling, auto zoom and whether the control bar is shown belong to the panel's run-time settings (F2 saves, F3 loads).</p>
<h2>How to use it</h2>
<ol>
<li>Drag the Y(t) recorder onto the board and wire the signals to E1 … E4.</li>
<li>On the front panel double-click it to set range, time base and, if needed, the file prefix.</li>
<li>Start the run and click "Record" (or pull |REC low briefly with a push-button).</li>
<li>End with "Stop", then zoom, page, or keep the data with "Save".</li>
</ol>
<h2>Example</h2>
<p>The example project "Schreiber.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le plotteur Y(t) enregistre jusqu'à quatre valeurs analogiques en fonction du temps, comme un enregistreur à tracé continu. L'enregistrement apparaît sous forme de quatre courbes sur la face avant ; on peut le zoomer, le faire défiler, l'enregistrer, le charger, l'imprimer et le copier dans le presse-papiers, et, si on le souhaite, il est sauvegardé automatiquement dans un fichier après chaque arrêt.</p>
<p><b>Démarrer un enregistrement :</b> l'exécution seule ne démarre pas l'enregistrement. Il commence avec le bouton « Rec » de la barre de commandes de l'élément, avec « Record » dans le menu contextuel (clic droit), avec un raccourci « = REC » ou avec un front descendant sur l'entrée |REC. Il se termine avec « Stop », un raccourci « = STP », un front descendant sur |STP, à la fin de l'exécution ou lorsqu'un canal contient 72000 valeurs. L'état de la barre affiche « REC », « PLAY » ou « STOP ».</p>
<h2>Broches</h2>
<ul>
<li><b>|REC</b> (entrée) : un front descendant démarre un nouvel enregistrement (celui en cours est d'abord terminé).</li>
<li><b>|STP</b> (entrée) : un front descendant termine l'enregistrement ou la lecture.</li>
<li><b>E1 … E4</b> (entrée) : les quatre canaux ; seules les entrées câblées sont enregistrées.</li>
<li><b>|PLY</b> (entrée) : avec « Lecture » seulement : un front descendant relit l'enregistrement.</li>
<li><b>REC / PLY</b> (sortie) : avec « Lecture » seulement : hautes pendant l'enregistrement ou la lecture.</li>
<li><b>O1 … O4</b> (sortie) : avec « Lecture » seulement : les valeurs relues des canaux.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Nom</b> : le nom du composant.</li>
<li><b>Lecture</b> : ajoute l'entrée |PLY et les sorties REC, PLY et O1 … O4, par lesquelles un enregistrement est restitué au circuit.</li>
</ul>
<h2>L'élément de la face avant</h2>
<p>La zone des courbes avec ses échelles ; un petit bouton en bas à gauche affiche ou masque la barre de commandes. La barre contient enregistrer, arrêter, imprimer, charger, sauver, presse-papiers, le taux d'échantillonnage (base de temps), zoom Y+/Y−, zoom X+/X−, zoomer tout, zoomer reset, défilement et lecture. Hors enregistrement, la barre affiche le temps et la valeur sous le pointeur de la souris.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Gamme / Unité</b> : la gamme Y affichée et l'unité de l'axe Y.</li>
<li><b>Base de temps</b> : section du temps : taux d'échantillonnage (intervalle entre les valeurs) et affichage.</li>
<li><b>Fenêtre de temps [s]</b> : la durée visible pendant l'enregistrement ; 0 affiche une valeur par pixel.</li>
<li><b>Couleur</b> : les couleurs des canaux 1 … 4, du fond, de la grille, des lignes zéro et du texte.</li>
<li><b>Epaisseur du crayon</b> : la largeur de trait de chaque canal.</li>
<li><b>Exportation</b> : section de la sauvegarde automatique : préfixe de fichier (vide : pas de sauvegarde) et ré-écriture fichier (sinon date et heure dans le nom). Le fichier (*.GRF) est créé dans le dossier de données « Data ».</li>
<li><b>Importer / Fichier</b> : un enregistrement chargé et affiché avant l'exécution.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = REC », « = STP », « = PLY », « = CPY », « = PRT », zoom « = ZM+ »/« = ZM− »/« = ZMA »/« = ZMR », défilement « = SC+ »/« = SC− », base de temps « = TB+ »/« = TB− ».</li>
<li><b>Soft-Scrolling / Auto-Zoom</b> : défilement doux de la courbe, ou ajustement automatique de toutes les valeurs pendant l'enregistrement.</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>La gamme Y, l'unité, la base de temps, le soft-scrolling, l'auto-zoom et l'affichage de la barre de commandes font partie des réglages d'exécution de la face avant (F2 enregistre, F3 charge).</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le plotteur Y(t) sur le circuit et câblez les signaux sur E1 … E4.</li>
<li>Sur la face avant, double-cliquez dessus pour régler la gamme, la base de temps et, si besoin, le préfixe de fichier.</li>
<li>Lancez l'exécution et cliquez sur « Rec » (ou mettez brièvement |REC à l'état bas avec un bouton-poussoir).</li>
<li>Terminez avec « Stop », puis zoomez, faites défiler ou conservez les données avec « Sauver ».</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Schreiber.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Both control inputs are described as acting on falling edges, so holding |Add low adds one point
// and not a stream of them. The rule of one point per pixel column belongs with this: a second
// edge at the same X position replaces the point, so the curve cannot hold two Y values at one X
// position. The component has no dialog of its own, which is why the settings section only points
// on to the element's section; keep that pointer in each language if the sections are moved.
const THelpTextRegistrar kTBTXY("TBTXY",
R"kel(<p>Der X/Y-Schreiber zeichnet einen Wert über einem anderen, etwa eine Kennlinie. Bei jeder fallenden Flanke an |Add wird ein Punkt hinzugefügt; je Bildspalte gibt es höchstens einen Punkt, ein neuer Punkt an derselben X-Stelle ersetzt den alten.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>Xin</b> (Eingang): der X-Wert.</li>
<li><b>Yin</b> (Eingang): der Y-Wert.</li>
<li><b>|Add</b> (Eingang): fallende Flanke fügt den Punkt hinzu.</li>
<li><b>|RST</b> (Eingang): fallende Flanke löscht die Kurve.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine Kurvenfläche mit Skalen und Raster.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Bereich X / Bereich Y</b>: Anfang, Ende und Einheit der beiden Achsen.</li>
<li><b>Farbe</b>: Kurve, Hintergrund, Raster, Nulllinien und Text.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= RST“, „= ADD“, „= CPY“ (Zwischenablage), „= PRT“ (drucken).</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen, X an Xin und Y an Yin verdrahten.</li>
<li>Einen Takt (z. B. Pulsgenerator) an |Add legen.</li>
<li>Die Achsenbereiche im Element einstellen und den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „XY_Plotter_Tabelle.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The X/Y plotter draws one value over another, such as a characteristic curve. Each falling edge on |Add adds a point; there is at most one point per pixel column, and a new point at the same X position replaces the old one.</p>
<h2>Pins</h2>
<ul>
<li><b>Xin</b> (input): the X value.</li>
<li><b>Yin</b> (input): the Y value.</li>
<li><b>|Add</b> (input): a falling edge adds the point.</li>
<li><b>|RST</b> (input): a falling edge clears the curve.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A curve area with scales and grid.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Range X / Range Y</b>: start, end and unit of the two axes.</li>
<li><b>Colour</b>: curve, background, grid, zero lines and text.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= RST", "= ADD", "= CPY" (clipboard), "= PRT" (print).</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board, wire X to Xin and Y to Yin.</li>
<li>Connect a clock (for example a pulse generator) to |Add.</li>
<li>Set the axis ranges in the element and start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "XY_Plotter_Tabelle.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'enregistreur X/Y trace une valeur en fonction d'une autre, par exemple une courbe caractéristique. Chaque front descendant sur |Add ajoute un point ; il y a au plus un point par colonne de pixels, et un nouveau point à la même position X remplace l'ancien.</p>
<h2>Broches</h2>
<ul>
<li><b>Xin</b> (entrée) : la valeur X.</li>
<li><b>Yin</b> (entrée) : la valeur Y.</li>
<li><b>|Add</b> (entrée) : un front descendant ajoute le point.</li>
<li><b>|RST</b> (entrée) : un front descendant efface la courbe.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Une zone de courbe avec échelles et grille.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Gamme X / Gamme Y</b> : début, fin et unité des deux axes.</li>
<li><b>Couleur</b> : courbe, fond, grille, lignes zéro et texte.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = RST », « = ADD », « = CPY » (presse-papiers), « = PRT » (imprimer).</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit, câblez X sur Xin et Y sur Yin.</li>
<li>Reliez une horloge (par exemple un générateur d'impulsions) à |Add.</li>
<li>Réglez les gammes des axes dans l'élément et lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « XY_Plotter_Tabelle.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The ranges in the pin list have to stay the same in all three languages: pen width 0 to 50, each
// colour part and the fading 0 to 5. A scale of 0 is described as counting as 1, so an input at
// zero leaves the position unscaled instead of collapsing the drawing onto one line. D/U and CRS
// act by level, while |RST acts on the falling edge; a change to one of these inputs means
// changing the wording in each text. Unlike the X/Y plotter above, the pen is moved on each step
// and needs no |Add pulse.
const THelpTextRegistrar kTBTStiftplotter("TBTStiftplotter",
R"kel(<p>Der Stiftplotter zeichnet wie ein Stift auf Papier: in jedem Schritt fährt der Stift an die Position X, Y; ist er abgesenkt, entsteht eine Linie in der eingestellten Farbe, Breite und Stärke. Die Zeichnung bleibt stehen, bis sie gelöscht wird.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>X, Y</b> (Eingang): die Stiftposition.</li>
<li><b>OX, OY</b> (Eingang): Verschiebung in X und Y.</li>
<li><b>RX, RY</b> (Eingang): Maßstab in X und Y (0 gilt als 1).</li>
<li><b>D/U</b> (Eingang): high: Stift unten (zeichnet), low: oben.</li>
<li><b>PW</b> (Eingang): Stiftbreite in Bildpunkten, 0 bis 50.</li>
<li><b>R, G, B</b> (Eingang): die Stiftfarbe, je 0 bis 5.</li>
<li><b>FAD</b> (Eingang): Verblassen der Zeichnung, 0 bis 5.</li>
<li><b>CRS</b> (Eingang): high zeigt den Stift als Fadenkreuz.</li>
<li><b>|RST</b> (Eingang): fallende Flanke löscht die Zeichnung.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Eine Zeichenfläche mit Skalen und Raster.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Einheit [X] / Einheit [Y]</b>: die Achsenbeschriftung.</li>
<li><b>Bereich</b>: Oben, Unten, Links und Rechts der Zeichenfläche.</li>
<li><b>Raster</b>: Raster und Mittellinien, auf Wunsch im Vordergrund.</li>
<li><b>Farbe</b>: Raster, Text und Hintergrund.</li>
<li><b>Export</b>: Abschnitt zum Sichern der Zeichnung als Bild mit wählbarem Format.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= RST“, „= SAV“ (als Bild sichern), „= PRT“, „= CPY“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und X, Y verdrahten, etwa von zwei Signalgeneratoren.</li>
<li>D/U auf high legen (z. B. mit Vcc) und die Farbe über R, G, B wählen.</li>
<li>Den Lauf starten; |RST löscht die Fläche.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „XY_Plotter_Tabelle.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The pen plotter draws like a pen on paper: on every step the pen moves to position X, Y; while it is down, a line appears in the colour, width and intensity set. The drawing stays until it is cleared.</p>
<h2>Pins</h2>
<ul>
<li><b>X, Y</b> (input): the pen position.</li>
<li><b>OX, OY</b> (input): offset in X and Y.</li>
<li><b>RX, RY</b> (input): scale in X and Y (0 counts as 1).</li>
<li><b>D/U</b> (input): high: pen down (draws), low: up.</li>
<li><b>PW</b> (input): pen width in pixels, 0 to 50.</li>
<li><b>R, G, B</b> (input): the pen colour, each 0 to 5.</li>
<li><b>FAD</b> (input): fading of the drawing, 0 to 5.</li>
<li><b>CRS</b> (input): high shows the pen as cross-hairs.</li>
<li><b>|RST</b> (input): a falling edge clears the drawing.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A drawing area with scales and grid.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Unit [X] / Unit [Y]</b>: the axis labels.</li>
<li><b>Range</b>: top, bottom, left and right of the drawing area.</li>
<li><b>Grid</b>: grid and centre lines, in front if wished.</li>
<li><b>Colour</b>: grid, text and background.</li>
<li><b>Export</b>: section for saving the drawing as a picture in a chosen format.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= RST", "= SAV" (save as picture), "= PRT", "= CPY".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and wire X and Y, for example from two signal generators.</li>
<li>Tie D/U high (for example with Vcc) and choose the colour through R, G, B.</li>
<li>Start the run; |RST clears the area.</li>
</ol>
<h2>Example</h2>
<p>The example project "XY_Plotter_Tabelle.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le plotteur (traceur à plume) dessine comme un stylo sur du papier : à chaque pas, la plume va à la position X, Y ; lorsqu'elle est baissée, un trait apparaît dans la couleur, la largeur et l'intensité réglées. Le dessin reste jusqu'à son effacement.</p>
<h2>Broches</h2>
<ul>
<li><b>X, Y</b> (entrée) : la position de la plume.</li>
<li><b>OX, OY</b> (entrée) : décalage en X et Y.</li>
<li><b>RX, RY</b> (entrée) : échelle en X et Y (0 vaut 1).</li>
<li><b>D/U</b> (entrée) : haut : plume baissée (trace), bas : levée.</li>
<li><b>PW</b> (entrée) : largeur de la plume en pixels, de 0 à 50.</li>
<li><b>R, G, B</b> (entrée) : la couleur de la plume, chacune de 0 à 5.</li>
<li><b>FAD</b> (entrée) : estompage du dessin, de 0 à 5.</li>
<li><b>CRS</b> (entrée) : l'état haut montre la plume en réticule.</li>
<li><b>|RST</b> (entrée) : un front descendant efface le dessin.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Une surface de dessin avec échelles et grille.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Unité [X] / Unité [Y]</b> : le libellé des axes.</li>
<li><b>Gamme</b> : haut, bas, gauche et droite de la surface.</li>
<li><b>Grille</b> : grille et axes centraux, au premier plan si on le souhaite.</li>
<li><b>Couleur</b> : grille, texte et fond.</li>
<li><b>Exportation</b> : section pour sauver le dessin comme image dans un format au choix.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = RST », « = SAV » (sauver comme image), « = PRT », « = CPY ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et câblez X et Y, par exemple depuis deux générateurs de signal.</li>
<li>Mettez D/U à l'état haut (par exemple avec Vcc) et choisissez la couleur par R, G, B.</li>
<li>Lancez l'exécution ; |RST efface la surface.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « XY_Plotter_Tabelle.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The two control inputs work differently, and their spelling shows it: |Add acts once on a
// falling edge, while /RST acts by level and keeps the table empty for as long as it is low. Do
// not make the two prefixes alike when editing. The warning about exporting first matters to
// users, because the rows exist only in the grid and are emptied at the start and at the end of a
// run. The number of columns follows the channel setting, so the pins are given as E1 to En and
// not as a fixed list.
const THelpTextRegistrar kTBTTabelle("TBTTabelle",
R"kel(<p>Die Tabelle protokolliert Messwerte auf der Frontplatte: bei jeder fallenden Flanke an |Add wird eine Zeile mit den formatierten Werten der Eingänge, der Uhrzeit und dem Datum angefügt. Die Tabelle lässt sich als Textdatei sichern, in die Zwischenablage kopieren oder an eine Tabellenkalkulation oder Textverarbeitung übergeben.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E1 … En</b> (Eingang): die Spalten.</li>
<li><b>|Add</b> (Eingang): fallende Flanke fügt eine Zeile an.</li>
<li><b>/RST</b> (Eingang): low-aktiv: leert die Tabelle, solange low.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Kanäle</b>: die Zahl der Eingänge.</li>
</ul>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Tabellengitter mit Kopfzeile. Die Zeilen stehen nur im Gitter: Start und Ende eines Laufs leeren es, daher die Tabelle vorher exportieren oder kopieren (Kontextmenü oder Hotkeys).</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: die Farbe der Schrift bzw. der Anzeige.</li>
<li><b>Hintergrund</b>: die Hintergrundfarbe; nur angeboten, wenn das Element nicht den Hintergrund der Frontplatte übernimmt.</li>
<li><b>Titel</b>: die Farbe der Kopfzeile.</li>
<li><b>Überschrift</b>: der Kopftext jeder Spalte (Spalte 1 …).</li>
<li><b>Breite / Format</b>: Breite und Zahlenformat jeder Spalte.</li>
<li><b>Schriftart</b>: die Schrift der Tabelle.</li>
<li><b>Vorlagen</b>: die Vorlagen für die Übergabe an MS-Word und MS-Excel.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= ADD“, „= RST“, „= CPY“, „= XLS“, „= DOC“, „= TXT“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und die Kanalzahl wählen.</li>
<li>Die Messwerte an E1 … En und einen Taster oder Takt an |Add verdrahten.</li>
<li>Im Lauf Zeilen sammeln und über das Kontextmenü weitergeben.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „XY_Plotter_Tabelle.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The table logs measurements on the front panel: each falling edge on |Add appends a row with the formatted values of the inputs, the time and the date. The table can be saved as a text file, copied to the clipboard, or handed to a spreadsheet or a word processor.</p>
<h2>Pins</h2>
<ul>
<li><b>E1 … En</b> (input): the columns.</li>
<li><b>|Add</b> (input): a falling edge appends a row.</li>
<li><b>/RST</b> (input): active low: empties the table while low.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Channels</b>: the number of inputs.</li>
</ul>
<h2>The front panel element</h2>
<p>A grid with a header row. The rows live only in the grid: the start and end of a run empty it, so export or copy the table first (context menu or hotkeys).</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: the colour of the text or the display.</li>
<li><b>Background</b>: the background colour; offered only when the element does not take the panel's background.</li>
<li><b>Title</b>: the colour of the header row.</li>
<li><b>Caption</b>: the heading text of each column (column 1 …).</li>
<li><b>Width / Format</b>: width and number format of each column.</li>
<li><b>Font</b>: the typeface of the table.</li>
<li><b>Templates</b>: the templates for handing the table to MS-Word and MS-Excel.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= ADD", "= RST", "= CPY", "= XLS", "= DOC", "= TXT".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and choose the number of channels.</li>
<li>Wire the values to E1 … En and a push-button or clock to |Add.</li>
<li>During a run collect rows and hand them on through the context menu.</li>
</ol>
<h2>Example</h2>
<p>The example project "XY_Plotter_Tabelle.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>La table consigne des mesures sur la face avant : chaque front descendant sur |Add ajoute une ligne avec les valeurs formatées des entrées, l'heure et la date. La table peut être enregistrée en fichier texte, copiée dans le presse-papiers ou transmise à un tableur ou un traitement de texte.</p>
<h2>Broches</h2>
<ul>
<li><b>E1 … En</b> (entrée) : les colonnes.</li>
<li><b>|Add</b> (entrée) : un front descendant ajoute une ligne.</li>
<li><b>/RST</b> (entrée) : active à l'état bas : vide la table tant qu'elle est basse.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Canaux</b> : le nombre d'entrées.</li>
</ul>
<h2>L'élément de la face avant</h2>
<p>Une grille avec une ligne d'en-tête. Les lignes n'existent que dans la grille : le début et la fin d'une exécution la vident, exportez ou copiez donc la table avant (menu contextuel ou raccourcis).</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : la couleur du texte ou de l'affichage.</li>
<li><b>Fond</b> : la couleur de fond ; proposée seulement si l'élément ne reprend pas le fond de la face avant.</li>
<li><b>Titre</b> : la couleur de la ligne d'en-tête.</li>
<li><b>Légende</b> : le texte d'en-tête de chaque colonne (colonne 1 …).</li>
<li><b>Largeur / Format</b> : largeur et format numérique de chaque colonne.</li>
<li><b>Fonte</b> : la police de la table.</li>
<li><b>Modèles</b> : les modèles pour la transmission à MS-Word et MS-Excel.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = ADD », « = RST », « = CPY », « = XLS », « = DOC », « = TXT ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et choisissez le nombre de canaux.</li>
<li>Câblez les valeurs sur E1 … En et un bouton-poussoir ou une horloge sur |Add.</li>
<li>Pendant l'exécution, collectez des lignes et transmettez-les par le menu contextuel.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « XY_Plotter_Tabelle.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The two figures in the first paragraph depend on each other: 100 values at one per tenth of a
// division make a sweep of 10 divisions, so neither can be changed alone. The hotkey codes with a
// minus use the typographic minus sign and not the ASCII hyphen, here and in the other texts, so a
// search typed with a plain hyphen will not find them. The sample project keeps its German file
// name in all languages; the English and French texts add that it lies in the German examples
// folder.
const THelpTextRegistrar kTBT_Scope("TBT_Scope",
R"kel(<p>Das 2-Kanal-Scope ist ein Oszilloskop auf der Frontplatte: es zeigt zwei Analogsignale über der Zeit, getriggert auf ein Signal, mit einstellbarer Zeitbasis und Empfindlichkeit je Kanal. Ein Durchlauf umfasst 100 Werte, einen je Zehntel Teilung.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>A</b> (Eingang): Kanal A.</li>
<li><b>B</b> (Eingang): Kanal B.</li>
<li><b>Trg</b> (Eingang): das externe Triggersignal.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Oszilloskopfenster mit Bildschirm und Bedienknöpfen für Zeitbasis, Empfindlichkeit der Kanäle und Triggerart; es wird in das Element eingebettet.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: die Farben des Bildschirms und der Spuren.</li>
<li><b>Anzeige</b>: Abschnitt der Darstellung.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= A+“/„= A−“, „= B+“/„= B−“ (Empfindlichkeit), „= T+“/„= T−“ (Zeitbasis), „= TGS“, „= TGD“, „= TRG“ (Trigger), „= PRT“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und die Signale an A und B verdrahten.</li>
<li>Den Lauf starten und Zeitbasis und Empfindlichkeit so wählen, dass eine Periode sichtbar ist.</li>
<li>Für ein stehendes Bild den Trigger nutzen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Oszilloskop.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The 2-channel scope is an oscilloscope on the front panel: it shows two analogue signals over time, triggered on a signal, with adjustable time base and sensitivity per channel. A sweep takes 100 values, one per tenth of a division.</p>
<h2>Pins</h2>
<ul>
<li><b>A</b> (input): channel A.</li>
<li><b>B</b> (input): channel B.</li>
<li><b>Trg</b> (input): the external trigger signal.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>An oscilloscope window with a screen and control knobs for time base, channel sensitivity and trigger mode; it is embedded into the element.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: the colours of the screen and traces.</li>
<li><b>Display</b>: section of the presentation.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= A+"/"= A−", "= B+"/"= B−" (sensitivity), "= T+"/"= T−" (time base), "= TGS", "= TGD", "= TRG" (trigger), "= PRT".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and wire the signals to A and B.</li>
<li>Start the run and choose time base and sensitivity so that one period is visible.</li>
<li>Use the trigger for a steady picture.</li>
</ol>
<h2>Example</h2>
<p>The example project "Oszilloskop.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'oscilloscope 2 canaux s'affiche sur la face avant : il montre deux signaux analogiques en fonction du temps, déclenchés sur un signal, avec base de temps et sensibilité réglables par canal. Un balayage comprend 100 valeurs, une par dixième de division.</p>
<h2>Broches</h2>
<ul>
<li><b>A</b> (entrée) : canal A.</li>
<li><b>B</b> (entrée) : canal B.</li>
<li><b>Trg</b> (entrée) : le signal de déclenchement externe.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Une fenêtre d'oscilloscope avec écran et boutons pour la base de temps, la sensibilité des canaux et le mode de déclenchement ; elle est intégrée à l'élément.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : les couleurs de l'écran et des traces.</li>
<li><b>Affichage</b> : section de la présentation.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = A+ »/« = A− », « = B+ »/« = B− » (sensibilité), « = T+ »/« = T− » (base de temps), « = TGS », « = TGD », « = TRG » (déclenchement), « = PRT ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et câblez les signaux sur A et B.</li>
<li>Lancez l'exécution et choisissez la base de temps et la sensibilité pour voir une période.</li>
<li>Utilisez le déclenchement pour une image stable.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Oszilloskop.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// This text describes what TBT_Analyser::Calculate does and has to change with it: the 100 samples
// are the limit tested there, the three clocks are its clock modes 0, 1 and 2, and the pin names
// are those set by NameInputs. The last step of the instructions says that the diagram appears
// after 100 samples, because the traces are redrawn only when a capture is full. With the external
// clock that takes 100 falling edges on |Ext, so a clock that stops early leaves the capture open
// and the new diagram undrawn.
const THelpTextRegistrar kTBT_Analyser("TBT_Analyser",
R"kel(<p>Der 8-Kanal-Analyser zeichnet acht Digitalsignale auf, wie ein Logikanalysator: nach dem Trigger nimmt er 100 Proben, je nach Einstellung bei jedem n-ten Simulationsschritt, jedem n-ten 50-ms-Takt oder bei jeder fallenden Flanke am Takteingang, und zeigt sie als Zeitdiagramm.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>D0 … D7</b> (Eingang): die acht Kanäle.</li>
<li><b>|Trg</b> (Eingang): der Triggereingang.</li>
<li><b>|Ext</b> (Eingang): der externe Takt: fallende Flanke nimmt eine Probe.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Fenster mit acht Spuren, Kanalnamen und Bedienelementen für Takt und Trigger.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Name</b>: Abschnitt der Kanalnamen, Kanal 0 … 7.</li>
<li><b>Farbe</b>: die Farbe jedes Kanals und der Hintergrund.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= T+“, „= T−“ (Takt), „= SYS“, „= TME“, „= EXT“ (Taktquelle), „= TGD“, „= TGS“, „= TRG“ (Trigger), „= PRT“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und die Signale an D0 … D7 verdrahten.</li>
<li>Taktquelle und Trigger im Fenster wählen.</li>
<li>Den Lauf starten; nach 100 Proben erscheint das Diagramm.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Logikanalyser.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The logic analyser records eight digital signals: after the trigger it takes 100 samples, depending on its setting on every n-th simulation step, every n-th 50 ms tick or on every falling edge of the clock input, and shows them as a timing diagram.</p>
<h2>Pins</h2>
<ul>
<li><b>D0 … D7</b> (input): the eight channels.</li>
<li><b>|Trg</b> (input): the trigger input.</li>
<li><b>|Ext</b> (input): the external clock: a falling edge takes a sample.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A window with eight traces, channel names and controls for clock and trigger.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Name</b>: section of the channel names, channel 0 … 7.</li>
<li><b>Colour</b>: the colour of each channel and the background.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= T+", "= T−" (clock), "= SYS", "= TME", "= EXT" (clock source), "= TGD", "= TGS", "= TRG" (trigger), "= PRT".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and wire the signals to D0 … D7.</li>
<li>Choose clock source and trigger in the window.</li>
<li>Start the run; after 100 samples the diagram appears.</li>
</ol>
<h2>Example</h2>
<p>The example project "Logikanalyser.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'analyseur 8 canaux enregistre huit signaux numériques, comme un analyseur logique : après le déclenchement il prend 100 échantillons, selon le réglage tous les n pas de simulation, toutes les n impulsions de 50 ms ou à chaque front descendant de l'entrée d'horloge, et les affiche en chronogramme.</p>
<h2>Broches</h2>
<ul>
<li><b>D0 … D7</b> (entrée) : les huit canaux.</li>
<li><b>|Trg</b> (entrée) : l'entrée de déclenchement.</li>
<li><b>|Ext</b> (entrée) : l'horloge externe : un front descendant prend un échantillon.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Une fenêtre avec huit traces, les noms des canaux et des commandes pour l'horloge et le déclenchement.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Nom</b> : section des noms de canaux, canal 0 … 7.</li>
<li><b>Couleur</b> : la couleur de chaque canal et le fond.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = T+ », « = T− » (horloge), « = SYS », « = TME », « = EXT » (source d'horloge), « = TGD », « = TGS », « = TRG » (déclenchement), « = PRT ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et câblez les signaux sur D0 … D7.</li>
<li>Choisissez la source d'horloge et le déclenchement dans la fenêtre.</li>
<li>Lancez l'exécution ; après 100 échantillons, le chronogramme apparaît.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Logikanalyser.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
