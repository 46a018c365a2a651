// Help texts of the window message sender, panel activation and hotkey components.
#include "core/HelpText.h"

namespace {

// The object exists for its constructor: as a constant at namespace scope it is set up during
// static initialization, without a call from other code. Its arguments are the key and then the
// same page in German, English and French. All four are plain string literals, so the compiler
// would accept a swapped order and the wrong language would stand in a slot. Each page is a raw
// literal with the delimiter kel, so quotes, apostrophes and line breaks need no escapes; the text
// ends only at a closing parenthesis followed by kel and a quote.
const THelpTextRegistrar kTBtSendMessage("TBtSendMessage",
R"kel(<p>Das Bauteil Sonarix 2.0 message steuert das externe Tongenerator-Programm Sonarix fern: es schickt seinen Eingangswert zusammen mit einem gewählten Funktionscode als Fensternachricht an das Programm, sobald sich der Wert ändert. Läuft das Programm nicht, geschieht nichts.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E</b> (Eingang): der Wert, auf die nächste ganze Zahl gerundet gesendet (etwa eine Frequenz oder Lautstärke).</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Funktion [wparam]</b>: der Funktionscode, der bestimmt, was der Wert im Tongenerator einstellt.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Tongenerator-Programm starten.</li>
<li>Das Bauteil auf die Platine ziehen und die Funktion wählen.</li>
<li>Einen Regler an E verdrahten; jede Änderung wird gesendet.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Systemkomponenten.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The Sonarix 2.0 message component remote-controls the external tone generator program Sonarix: it sends its input value with a chosen function code as a window message to the program whenever the value changes. When the program is not running, nothing happens.</p>
<h2>Pins</h2>
<ul>
<li><b>E</b> (input): the value, sent rounded to the nearest whole number (for example a frequency or a volume).</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Function [wparam]</b>: the function code that decides what the value sets in the tone generator.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Start the tone generator program.</li>
<li>Drag the component onto the board and choose the function.</li>
<li>Wire a slider to E; every change is sent.</li>
</ol>
<h2>Example</h2>
<p>The example project "Systemkomponenten.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le composant Sonarix 2.0 message pilote à distance le programme générateur de sons externe Sonarix : il envoie sa valeur d'entrée avec un code de fonction choisi sous forme de message de fenêtre dès que la valeur change. Si le programme ne tourne pas, rien ne se passe.</p>
<h2>Broches</h2>
<ul>
<li><b>E</b> (entrée) : la valeur, envoyée arrondie à l'entier le plus proche (par exemple une fréquence ou un volume).</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Fonction [wparam]</b> : le code de fonction qui détermine ce que la valeur règle dans le générateur.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Lancez le programme générateur de sons.</li>
<li>Glissez le composant sur le circuit et choisissez la fonction.</li>
<li>Câblez un curseur sur E ; chaque changement est envoyé.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Systemkomponenten.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The page range 1 to 50 and the pin name |CLK, whose bar belongs to the name, are typed into each
// of the three languages and come from no shared constant, so a change of either must be made
// three times. The tick box decides what the edge does: with page 3 set, a falling edge brings
// page 3 forward, or prints it when Print is ticked. German and French quotation marks and
// accented letters stand directly in the literals, so saving the source in another encoding would
// change the bytes of the text.
const THelpTextRegistrar kTBTFPActivate("TBTFPActivate",
R"kel(<p>Frontplatte aktivieren/drucken holt bei einer fallenden Flanke eine bestimmte Frontplattenseite nach vorn oder druckt sie. So lassen sich Bedienseiten abhängig vom Ablauf umschalten oder Protokolle drucken.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>|CLK</b> (Eingang): fallende Flanke löst aus.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Frontplatte #</b>: die Nummer der Frontplattenseite, 1 bis 50.</li>
<li><b>Drucken</b>: angehakt wird die Seite gedruckt statt aktiviert.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und die Seitennummer einstellen.</li>
<li>Einen Taster oder ein Ablaufsignal an |CLK legen.</li>
<li>Im Lauf wechselt die Frontplatte bei jeder fallenden Flanke auf die Seite.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Systemkomponenten.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>Front Panel Activate/Print brings a given front panel page to the front, or prints it, on a falling edge. Operator pages can thus be switched by the sequence, or records printed.</p>
<h2>Pins</h2>
<ul>
<li><b>|CLK</b> (input): a falling edge triggers.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Front panel #</b>: the number of the front panel page, 1 to 50.</li>
<li><b>Print</b>: when ticked, the page is printed instead of activated.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and set the page number.</li>
<li>Connect a push-button or a sequence signal to |CLK.</li>
<li>During a run the panel changes to the page on every falling edge.</li>
</ol>
<h2>Example</h2>
<p>The example project "Systemkomponenten.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Activation/Imprimer Panneau de contr. amène au premier plan, ou imprime, une page donnée de la face avant sur un front descendant. On change ainsi de page de commande selon la séquence, ou on imprime des protocoles.</p>
<h2>Broches</h2>
<ul>
<li><b>|CLK</b> (entrée) : un front descendant déclenche.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Panneau de contrôle #</b> : le numéro de la page de la face avant, de 1 à 50.</li>
<li><b>Imprimer</b> : coché, la page est imprimée au lieu d'être activée.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et réglez le numéro de page.</li>
<li>Reliez un bouton-poussoir ou un signal de séquence à |CLK.</li>
<li>Pendant l'exécution, la face avant passe à la page à chaque front descendant.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Systemkomponenten.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The output pin carries no name, so the pin list shows a translated placeholder in brackets where
// the other pages show the real pin name. The choice of keys, digits, letters A to Z or space, is
// spelled out in the Hotkey entry of each language and has to stay alike in all three. The third
// step holds the rule users trip over: the modifiers are part of the key, so a component set to
// Ctrl+A stays low when A is pressed alone. The sending counterpart is described under
// TBTHotkey_Senden.
const THelpTextRegistrar kTBTHotkey_Empfangen("TBTHotkey_Empfangen",
R"kel(<p>Hotkey empfangen setzt seinen Ausgang auf high, solange während des Laufs eine eingestellte Taste auf der Frontplatte gedrückt ist. So werden Tasten der Tastatur zu Eingängen der Schaltung.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Ausgang): high, solange die Taste (mit den gewählten Umschalttasten) gedrückt ist.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Hotkey</b>: die Taste (0–9, A–Z oder Leertaste) mit Umschalt, Strg und Alt.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und die Taste wählen.</li>
<li>Den Ausgang an die Schaltung führen.</li>
<li>Im Lauf bei aktivem Frontplattenfenster die Taste drücken. Mit Strg+A reagiert es nicht auf A allein.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Systemkomponenten.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>Receive Hotkey sets its output high while a chosen key is held on the front panel during a run. Keyboard keys so become inputs of the circuit.</p>
<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (output): high while the key (with the chosen modifier keys) is held.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Hotkey</b>: the key (0–9, A–Z or space) with Shift, Ctrl and Alt.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and choose the key.</li>
<li>Lead the output into the circuit.</li>
<li>During a run press the key while the front panel window is active. Set to Ctrl+A, it does not react to A alone.</li>
</ol>
<h2>Example</h2>
<p>The example project "Systemkomponenten.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Réception touche raccourci met sa sortie à l'état haut tant qu'une touche choisie est enfoncée sur la face avant pendant l'exécution. Les touches du clavier deviennent ainsi des entrées du circuit.</p>
<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (sortie) : haute tant que la touche (avec les touches de modification choisies) est enfoncée.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Raccourci</b> : la touche (0–9, A–Z ou espace) avec Maj, Ctrl et Alt.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et choisissez la touche.</li>
<li>Menez la sortie dans le circuit.</li>
<li>Pendant l'exécution, appuyez sur la touche quand la fenêtre de la face avant est active. Réglé sur Ctrl+A, il ne réagit pas à A seul.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Systemkomponenten.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// This page describes a level, not an edge: |SND high keeps the key down and low lets it go,
// whereas |CLK of TBTFPActivate acts on the falling edge. The steps start at the receiving element
// because both sides must name the same key; with Ctrl+A bound there, Ctrl+A has to be set here.
// The entries for options, name and run-time editing, and the closing example, repeat the wording
// of the three pages above in each language, so a new wording has to be carried into four places
// per language.
const THelpTextRegistrar kTBTHotkey_Senden("TBTHotkey_Senden",
R"kel(<p>Hotkey senden drückt eine eingestellte Taste auf der Frontplatte, solange sein Eingang high ist, und lässt sie los, wenn er low wird. So bedient die Schaltung Elemente, die auf Hotkeys hören, etwa einen Y(t)-Schreiber oder einen Taster.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>|SND</b> (Eingang): high drückt die Taste, low lässt sie los.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Hotkey</b>: die zu sendende Taste mit Umschalt, Strg und Alt.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Im Element, das bedient werden soll, einen Hotkey mit einer Aktion belegen.</li>
<li>Dieselbe Taste hier einstellen.</li>
<li>Das Steuersignal an |SND verdrahten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Systemkomponenten.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>Send Hotkey presses a chosen key on the front panel while its input is high and releases it when the input goes low. The circuit so operates elements that listen to hotkeys, such as a Y(t) recorder or a push button.</p>
<h2>Pins</h2>
<ul>
<li><b>|SND</b> (input): high presses the key, low releases it.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Hotkey</b>: the key to send, with Shift, Ctrl and Alt.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>In the element to operate, bind a hotkey to an action.</li>
<li>Set the same key here.</li>
<li>Wire the control signal to |SND.</li>
</ol>
<h2>Example</h2>
<p>The example project "Systemkomponenten.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Envoi touche raccourci enfonce une touche choisie sur la face avant tant que son entrée est haute et la relâche quand elle devient basse. Le circuit commande ainsi des éléments qui réagissent aux raccourcis, par exemple un enregistreur Y(t) ou un bouton-poussoir.</p>
<h2>Broches</h2>
<ul>
<li><b>|SND</b> (entrée) : l'état haut enfonce la touche, l'état bas la relâche.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Raccourci</b> : la touche à envoyer avec Maj, Ctrl et Alt.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Dans l'élément à commander, associez un raccourci à une action.</li>
<li>Réglez ici la même touche.</li>
<li>Câblez le signal de commande sur |SND.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Systemkomponenten.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
