// Help texts of the day and week timers, the alarm clock and the stop watch with their front panel elements.
#include "core/HelpText.h"

namespace {

// Nothing calls this object by name: its constructor runs during static initialisation and hands
// over the key and three texts. The key equals the class name given to KEL_CLASS, so renaming the
// class means changing this string too. The texts carry no language tag, only their position:
// German, English, French. Each raw string ends only at the closing bracket followed by kel and a
// quote, so plain quotes and brackets may stand inside, while a literal > in the HTML is written
// as &gt;. Umlauts and accents stand in narrow literals, so the encoding of the source decides
// their bytes.
const THelpTextRegistrar kTBTTagesSchaltuhr("TBTTagesSchaltuhr",
R"kel(<p>Die Tagesschaltuhr schaltet einen Digitalausgang zu festen Uhrzeiten der Rechneruhr ein und aus, jeden Tag gleich. Damit laufen zum Beispiel Beleuchtung oder Messungen nach Zeitplan.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>Q</b> (Ausgang): der Schaltzustand; er folgt der Uhr einmal je Sekunde.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Das Element zeigt Datum und Uhrzeit. Die Schaltzeiten werden im Dialog bearbeitet: Uhrzeit eingeben, „EIN“ oder „AUS“ wählen und „Neu &gt;&gt;&gt;“ drücken; „Löschen“ und „Alle löschen“ entfernen Einträge. Unter „Farben“ werden Zeichenfarbe und Hintergrund gewählt. Beim Start gilt der Zustand der zuletzt fälligen Schaltzeit.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Im Bearbeitungsmodus der Frontplatte das Element doppelklicken und die Schaltzeiten eintragen.</li>
<li>Q an das zu schaltende Bauteil führen und den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Uhren.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The day timer switches a digital output on and off at fixed times of the computer clock, the same every day. Lighting or measurements, for example, then follow a schedule.</p>
<h2>Pins</h2>
<ul>
<li><b>Q</b> (output): the switching state; it follows the clock once a second.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>The element shows date and time. The switching times are edited in a dialog: enter the time, choose "ON" or "OFF" and press "Add &gt;&gt;&gt;"; "Delete" and "Delete all" remove entries. "Colour" sets the text colour and background. At the start the state of the switching time due last applies.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>In the panel's edit mode double-click the element and enter the switching times.</li>
<li>Lead Q to the component to switch and start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Uhren.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le timer journalier active et désactive une sortie numérique à heures fixes de l'horloge de l'ordinateur, de la même façon chaque jour. L'éclairage ou des mesures suivent ainsi un horaire.</p>
<h2>Broches</h2>
<ul>
<li><b>Q</b> (sortie) : l'état de commutation ; il suit l'horloge une fois par seconde.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>L'élément affiche la date et l'heure. Les heures de commutation se modifient dans un dialogue : saisissez l'heure, choisissez « ON » ou « OFF » et appuyez sur « Ajouter &gt;&gt;&gt; » ; « Effacer » et « Effacer tout » suppriment des entrées. « Couleur » règle la couleur du texte et le fond. Au départ, l'état de la dernière commutation échue s'applique.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>En mode édition de la face avant, double-cliquez sur l'élément et saisissez les heures de commutation.</li>
<li>Menez Q vers le composant à commuter et lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Uhren.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The class shares TBTSchaltuhrBase with the day timer, so what is said here about Q and the check
// once a second describes the same base code; a change there touches six texts, three here and
// three above. Only the weekday differs: the element shows it, and each switching time is entered
// with one. For example, an "ON" at 08:00 for Monday leaves Tuesday alone, while the day timer
// would switch on both days. Each language is a complete text with no shared fragments, so an edit
// to one has to be carried into the other two by hand.
const THelpTextRegistrar kTBTWochenSchaltuhr("TBTWochenSchaltuhr",
R"kel(<p>Die Wochenschaltuhr schaltet einen Digitalausgang zu festen Uhrzeiten der Rechneruhr ein und aus, für jeden Wochentag getrennt. Damit laufen zum Beispiel Beleuchtung oder Messungen nach Zeitplan.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>Q</b> (Ausgang): der Schaltzustand; er folgt der Uhr einmal je Sekunde.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Das Element zeigt Wochentag, Datum und Uhrzeit. Die Schaltzeiten werden im Dialog bearbeitet: Uhrzeit und Wochentag eingeben, „EIN“ oder „AUS“ wählen und „Neu &gt;&gt;&gt;“ drücken; „Löschen“ und „Alle löschen“ entfernen Einträge. Unter „Farben“ werden Zeichenfarbe und Hintergrund gewählt. Beim Start gilt der Zustand der zuletzt fälligen Schaltzeit.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Im Bearbeitungsmodus der Frontplatte das Element doppelklicken und die Schaltzeiten eintragen.</li>
<li>Q an das zu schaltende Bauteil führen und den Lauf starten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Uhren.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The week timer switches a digital output on and off at fixed times of the computer clock, separately for each weekday. Lighting or measurements, for example, then follow a schedule.</p>
<h2>Pins</h2>
<ul>
<li><b>Q</b> (output): the switching state; it follows the clock once a second.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>The element shows the weekday, date and time. The switching times are edited in a dialog: enter the time and weekday, choose "ON" or "OFF" and press "Add &gt;&gt;&gt;"; "Delete" and "Delete all" remove entries. "Colour" sets the text colour and background. At the start the state of the switching time due last applies.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>In the panel's edit mode double-click the element and enter the switching times.</li>
<li>Lead Q to the component to switch and start the run.</li>
</ol>
<h2>Example</h2>
<p>The example project "Uhren.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le timer semaine active et désactive une sortie numérique à heures fixes de l'horloge de l'ordinateur, séparément pour chaque jour de la semaine. L'éclairage ou des mesures suivent ainsi un horaire.</p>
<h2>Broches</h2>
<ul>
<li><b>Q</b> (sortie) : l'état de commutation ; il suit l'horloge une fois par seconde.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>L'élément affiche le jour, la date et l'heure. Les heures de commutation se modifient dans un dialogue : saisissez l'heure et le jour, choisissez « ON » ou « OFF » et appuyez sur « Ajouter &gt;&gt;&gt; » ; « Effacer » et « Effacer tout » suppriment des entrées. « Couleur » règle la couleur du texte et le fond. Au départ, l'état de la dernière commutation échue s'applique.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>En mode édition de la face avant, double-cliquez sur l'élément et saisissez les heures de commutation.</li>
<li>Menez Q vers le composant à commuter et lancez l'exécution.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Uhren.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The statement that Q is checked once a second rests on the clock being read on every 20th tick,
// which makes a tick about 50 ms; Q can therefore rise up to about a second after the alarm time,
// and another tick count would make the text wrong. The reset is described as an edge: |RST has to
// go from high to low, so an input that simply stays low gives no further reset. The pin name, the
// hotkey label "= RST" and the key "Triggered" are quoted untranslated in all three languages, so
// renaming one means editing each text.
const THelpTextRegistrar kTBTSchaltUhr("TBTSchaltUhr",
R"kel(<p>Der Wecker setzt seinen Ausgang auf high, sobald die Rechneruhr die Weckzeit erreicht, täglich oder an einem bestimmten Wochentag, und hält ihn, bis er zurückgesetzt wird.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>|RST</b> (Eingang): fallende Flanke setzt Q zurück.</li>
<li><b>Q</b> (Ausgang): high ab der Weckzeit bis zum Rücksetzen; einmal je Sekunde geprüft.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Das Element zeigt den heutigen Wochentag mit Uhrzeit und darunter die eingestellte Weckzeit.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Alarm</b>: Abschnitt der Weckzeit.</li>
<li><b>Zeit</b>: die Weckzeit.</li>
<li><b>Wochentag</b>: ein Wochentag oder jeder Tag.</li>
<li><b>Farbe</b>: Abschnitt der Farben: Zeit (Uhrzeit), Alarm (Weckzeit), Hintergrund.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= RST“ (Q zurücksetzen).</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Weckzeit und Wochentag gehören zu den Laufzeiteinstellungen der Frontplatte (F2/F3). Ein ausgelöster, noch nicht zurückgesetzter Alarm wird am Ende des Laufs gespeichert (Schlüssel „Triggered“); Q ist beim nächsten Start wieder high.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und auf der Frontplatte die Weckzeit einstellen.</li>
<li>Q z. B. an ein Soundmodul oder eine Lampe führen.</li>
<li>Einen Taster an |RST legen, um den Alarm zu quittieren.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Uhren.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The alarm clock sets its output high as soon as the computer clock reaches the alarm time, every day or on a given weekday, and holds it until it is reset.</p>
<h2>Pins</h2>
<ul>
<li><b>|RST</b> (input): a falling edge resets Q.</li>
<li><b>Q</b> (output): high from the alarm time until reset; checked once a second.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>The element shows today's weekday with the time and below it the alarm time set.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Alarm</b>: section of the alarm time.</li>
<li><b>Time</b>: the alarm time.</li>
<li><b>Day of week</b>: one weekday or every day.</li>
<li><b>Colour</b>: section of the colours: time (clock), alarm (alarm time), background.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= RST" (reset Q).</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The alarm time and weekday belong to the panel's run-time settings (F2/F3). An alarm that has fired and not been reset is saved at the end of a run (key "Triggered"); Q is high again at the next start.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and set the alarm time on the front panel.</li>
<li>Lead Q, for example, to a sound module or a lamp.</li>
<li>Connect a push-button to |RST to acknowledge the alarm.</li>
</ol>
<h2>Example</h2>
<p>The example project "Uhren.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le réveil met sa sortie à l'état haut dès que l'horloge de l'ordinateur atteint l'heure d'alarme, chaque jour ou un jour donné de la semaine, et la maintient jusqu'à la remise à zéro.</p>
<h2>Broches</h2>
<ul>
<li><b>|RST</b> (entrée) : un front descendant remet Q à zéro.</li>
<li><b>Q</b> (sortie) : haute de l'heure d'alarme jusqu'à la remise à zéro ; testée une fois par seconde.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>L'élément affiche le jour et l'heure actuels et, en dessous, l'heure d'alarme réglée.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Alarme</b> : section de l'heure d'alarme.</li>
<li><b>Heure</b> : l'heure d'alarme.</li>
<li><b>Jour ouvrable</b> : un jour de la semaine ou chaque jour.</li>
<li><b>Couleur</b> : section des couleurs : heure (horloge), alarme (heure d'alarme), fond.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = RST » (remettre Q à zéro).</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>L'heure et le jour d'alarme font partie des réglages d'exécution de la face avant (F2/F3). Une alarme déclenchée et non remise à zéro est enregistrée en fin d'exécution (clé « Triggered ») ; Q est de nouveau haute au départ suivant.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et réglez l'heure d'alarme sur la face avant.</li>
<li>Menez Q par exemple vers un module sonore ou une lampe.</li>
<li>Reliez un bouton-poussoir à |RST pour acquitter l'alarme.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Uhren.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Unlike the three timers above, this text promises no check once a second, because the watch is
// read in every step while it runs. T and $T give the same time in two forms: 3661.5 seconds at T
// reads 01:01:01:500 at $T, being one hour, one minute, one second and 500 milliseconds, with a
// colon and not a decimal point before the milliseconds. A comparator therefore belongs on T,
// whose unit is seconds. |RUN continues from the time already measured, so starting from zero
// again needs |RST as well. The hotkey labels repeat the pin names without the leading bar.
const THelpTextRegistrar kTBTStopUhr("TBTStopUhr",
R"kel(<p>Die Stoppuhr misst verstrichene Zeit und zeigt sie auf der Frontplatte als „00:00:00:000“ (Stunden, Minuten, Sekunden, Millisekunden). Gestartet, angehalten und zurückgesetzt wird sie über Eingänge, das Kontextmenü des Elements oder Hotkeys.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>|RUN</b> (Eingang): fallende Flanke startet bzw. setzt die Messung fort.</li>
<li><b>|STP</b> (Eingang): fallende Flanke hält an.</li>
<li><b>|RST</b> (Eingang): fallende Flanke setzt auf 0.</li>
<li><b>T</b> (Ausgang): die gemessene Zeit in Sekunden.</li>
<li><b>$T</b> (Ausgang): die Zeit als Text.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Das Element zeigt die Zeit; ein Rechtsklick öffnet ein Menü mit Start, Stopp und Rücksetzen.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Farbe</b>: die Farbe der Schrift bzw. der Anzeige.</li>
<li><b>Hintergrund</b>: die Hintergrundfarbe; nur angeboten, wenn das Element nicht den Hintergrund der Frontplatte übernimmt.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= RUN“, „= STP“, „= RST“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>Laufzeitwerte</h2>
<p>Die gemessene Zeit und ob die Uhr läuft werden am Ende des Laufs gespeichert und beim nächsten Start übernommen; eine laufende Uhr zählt weiter.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Taster an |RUN, |STP und |RST legen oder die Uhr über das Menü des Elements bedienen.</li>
<li>T weiterverarbeiten, z. B. mit einem Vergleicher.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Uhren.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The stop watch measures elapsed time and shows it on the front panel as "00:00:00:000" (hours, minutes, seconds, milliseconds). It is started, stopped and reset through inputs, the element's context menu or hotkeys.</p>
<h2>Pins</h2>
<ul>
<li><b>|RUN</b> (input): a falling edge starts or continues the measurement.</li>
<li><b>|STP</b> (input): a falling edge stops.</li>
<li><b>|RST</b> (input): a falling edge resets to 0.</li>
<li><b>T</b> (output): the time measured, in seconds.</li>
<li><b>$T</b> (output): the time as text.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>The element shows the time; a right-click opens a menu with start, stop and reset.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Colour</b>: the colour of the text or the display.</li>
<li><b>Background</b>: the background colour; offered only when the element does not take the panel's background.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= RUN", "= STP", "= RST".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>Run-time values</h2>
<p>The time measured and whether the watch runs are saved at the end of a run and taken over at the next start; a running watch counts on.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Connect push-buttons to |RUN, |STP and |RST, or operate the watch through the element's menu.</li>
<li>Process T further, for example with a comparator.</li>
</ol>
<h2>Example</h2>
<p>The example project "Uhren.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le chronomètre mesure le temps écoulé et l'affiche sur la face avant sous la forme « 00:00:00:000 » (heures, minutes, secondes, millisecondes). On le démarre, l'arrête et le remet à zéro par ses entrées, le menu contextuel de l'élément ou des raccourcis.</p>
<h2>Broches</h2>
<ul>
<li><b>|RUN</b> (entrée) : un front descendant démarre ou poursuit la mesure.</li>
<li><b>|STP</b> (entrée) : un front descendant arrête.</li>
<li><b>|RST</b> (entrée) : un front descendant remet à 0.</li>
<li><b>T</b> (sortie) : le temps mesuré en secondes.</li>
<li><b>$T</b> (sortie) : le temps en texte.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>L'élément affiche le temps ; un clic droit ouvre un menu avec démarrer, arrêter et remettre à zéro.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Couleur</b> : la couleur du texte ou de l'affichage.</li>
<li><b>Fond</b> : la couleur de fond ; proposée seulement si l'élément ne reprend pas le fond de la face avant.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = RUN », « = STP », « = RST ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Valeurs d'exécution</h2>
<p>Le temps mesuré et l'état de marche sont enregistrés en fin d'exécution et repris au départ suivant ; un chronomètre en marche continue à compter.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Reliez des boutons-poussoirs à |RUN, |STP et |RST, ou utilisez le menu de l'élément.</li>
<li>Traitez T, par exemple avec un comparateur.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Uhren.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
