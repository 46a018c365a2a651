// Help texts of the analogue relays, sample and hold, analogue delay and incrementation.
#include "core/HelpText.h"

namespace {

// The first argument repeats the class name TBTRelais_2 and differs from that of the next entry
// only by its suffix. The pin list keeps the order of the indexes in Routing.cpp: inputs E and
// SEL, then outputs A1 and A0, with A1 first. Because the deselected output is written as 0, A1
// and A0 always add up to E: with E = 7.5 they are 7.5 and 0, or 0 and 7.5. Nothing in this file
// reads the constant, so its effect comes from its constructor during static initialisation, and
// the language fixes no order between source files for that.
const THelpTextRegistrar kTBTRelais_2("TBTRelais_2",
R"kel(<p>Das Relais mit zwei Ausgängen leitet einen Analogwert je nach Schalteingang auf einen von zwei Ausgängen; der andere Ausgang führt 0. Es arbeitet wie ein Umschaltkontakt.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E</b> (Eingang): der weiterzuleitende Wert.</li>
<li><b>SEL</b> (Eingang): Auswahl, digital: high leitet auf A1, low auf A0. Offen liest er high.</li>
<li><b>A1</b> (Ausgang): führt E, wenn SEL high ist, sonst 0.</li>
<li><b>A0</b> (Ausgang): führt E, wenn SEL low ist, sonst 0.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Den Wert an E und das Schaltsignal (z. B. einen Schalter der Frontplatte) an SEL verdrahten.</li>
<li>A0 und A1 an die beiden Ziele führen.</li>
</ol>)kel",
R"kel(<p>The relay with two outputs routes an analogue value to one of two outputs depending on its select input; the other output carries 0. It works like a change-over contact.</p>
<h2>Pins</h2>
<ul>
<li><b>E</b> (input): the value to route.</li>
<li><b>SEL</b> (input): select, digital: high routes to A1, low to A0. Unconnected it reads high.</li>
<li><b>A1</b> (output): carries E when SEL is high, else 0.</li>
<li><b>A0</b> (output): carries E when SEL is low, else 0.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Wire the value to E and the switching signal (for example a panel switch) to SEL.</li>
<li>Lead A0 and A1 to the two destinations.</li>
</ol>)kel",
R"kel(<p>Le relais à deux sorties aiguille une valeur analogique vers l'une de deux sorties selon son entrée de sélection ; l'autre sortie vaut 0. Il fonctionne comme un contact inverseur.</p>
<h2>Broches</h2>
<ul>
<li><b>E</b> (entrée) : la valeur à aiguiller.</li>
<li><b>SEL</b> (entrée) : sélection, numérique : haut aiguille vers A1, bas vers A0. Non câblée, elle est haute.</li>
<li><b>A1</b> (sortie) : porte E si SEL est haute, sinon 0.</li>
<li><b>A0</b> (sortie) : porte E si SEL est basse, sinon 0.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la valeur sur E et le signal de commutation (par exemple un interrupteur de la face avant) sur SEL.</li>
<li>Menez A0 et A1 vers les deux destinations.</li>
</ol>)kel");

// The commas between the three texts matter: adjacent string literals are joined, so a lost comma
// would merge two languages into one argument. The pins follow the indexes 0, 1 and 2 of Calculate
// in Routing.h. With E0 = 2 and E1 = 8, A is 2 while SEL is low and 8 while it is high, and an
// unwired SEL therefore gives 8. The choice is made anew on each call and nothing is stored, which
// is why A switches within the same step and why this text, unlike that of the sample and hold,
// has no section on run-time values.
const THelpTextRegistrar kTBTRelais("TBTRelais",
R"kel(<p>Das Relais mit zwei Eingängen wählt je nach Schalteingang einen von zwei Analogwerten für seinen Ausgang, etwa zum Umschalten zwischen Hand- und Automatikbetrieb.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E0</b> (Eingang): der Wert bei SEL low.</li>
<li><b>E1</b> (Eingang): der Wert bei SEL high.</li>
<li><b>SEL</b> (Eingang): Auswahl, digital; offen liest er high, A führt dann E1.</li>
<li><b>A</b> (Ausgang): der gewählte Wert, im selben Schritt umgeschaltet.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Die beiden Quellen an E0 und E1 verdrahten.</li>
<li>Das Schaltsignal an SEL legen.</li>
<li>A an den Verbraucher führen.</li>
</ol>)kel",
R"kel(<p>The relay with two inputs selects one of two analogue values for its output depending on its select input, for example to switch between manual and automatic operation.</p>
<h2>Pins</h2>
<ul>
<li><b>E0</b> (input): the value when SEL is low.</li>
<li><b>E1</b> (input): the value when SEL is high.</li>
<li><b>SEL</b> (input): select, digital; unconnected it reads high, so A carries E1.</li>
<li><b>A</b> (output): the selected value, switched within the same step.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>How to use it</h2>
<ol>
<li>Wire the two sources to E0 and E1.</li>
<li>Apply the switching signal to SEL.</li>
<li>Lead A to the consumer.</li>
</ol>)kel",
R"kel(<p>Le relais à deux entrées choisit, selon son entrée de sélection, l'une de deux valeurs analogiques pour sa sortie, par exemple pour passer du mode manuel au mode automatique.</p>
<h2>Broches</h2>
<ul>
<li><b>E0</b> (entrée) : la valeur quand SEL est basse.</li>
<li><b>E1</b> (entrée) : la valeur quand SEL est haute.</li>
<li><b>SEL</b> (entrée) : sélection, numérique ; non câblée, elle est haute et A porte E1.</li>
<li><b>A</b> (sortie) : la valeur choisie, commutée dans le même pas.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez les deux sources sur E0 et E1.</li>
<li>Appliquez le signal de commutation sur SEL.</li>
<li>Menez A vers le consommateur.</li>
</ol>)kel");

// The ampersand of the name is an entity here because the text is HTML, while BiboName in
// Routing.cpp uses the plain sign. With E = 1, 2, 3, 4 in four steps and /Hld high, high, low,
// low, A is 1, 2, 2, 2: the step in which /Hld falls no longer takes E. The key Hold is the
// literal used by SaveDefaultSet and LoadDefaultSet, so a new key has to be changed there and in
// all three texts. The statement about the start of the next run holds because LoadDefaultSet sets
// the output itself, without waiting for Calculate.
const THelpTextRegistrar kTBTSample("TBTSample",
R"kel(<p>Das Sample &amp; Hold folgt seinem Eingang, solange /Hld high ist, und hält den letzten Wert fest, solange /Hld low ist. So wird ein Messwert zu einem bestimmten Zeitpunkt eingefroren.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>E</b> (Eingang): der zu haltende Wert.</li>
<li><b>/Hld</b> (Eingang): Halten, digital und low-aktiv; offen liest er high, der Ausgang folgt dann E.</li>
<li><b>A</b> (Ausgang): E oder der gehaltene Wert.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>Laufzeitwerte</h2>
<p>Der gehaltene Wert wird am Ende des Laufs in der Laufzeitwertedatei gespeichert (Schlüssel „Hold“) und ist der Ausgang zu Beginn des nächsten Laufs.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Den Messwert an E verdrahten.</li>
<li>/Hld mit einem Taster oder Taktsignal verbinden (invertiert, wenn high halten soll).</li>
<li>A anzeigen oder weiterverarbeiten.</li>
</ol>)kel",
R"kel(<p>The sample &amp; hold follows its input while /Hld is high and freezes the last value while /Hld is low. Use it to capture a measured value at a given moment.</p>
<h2>Pins</h2>
<ul>
<li><b>E</b> (input): the value to hold.</li>
<li><b>/Hld</b> (input): hold, digital and active low; unconnected it reads high, so the output follows E.</li>
<li><b>A</b> (output): E or the held value.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>Run-time values</h2>
<p>The held value is saved in the run-time value file at the end of a run (key "Hold") and is the output at the start of the next run.</p>
<h2>How to use it</h2>
<ol>
<li>Wire the measured value to E.</li>
<li>Connect /Hld to a push-button or a clock signal (inverted if high should hold).</li>
<li>Show A or process it further.</li>
</ol>)kel",
R"kel(<p>L'échantillonneur-bloqueur suit son entrée tant que /Hld est haute et fige la dernière valeur tant que /Hld est basse. Il capture une mesure à un instant donné.</p>
<h2>Broches</h2>
<ul>
<li><b>E</b> (entrée) : la valeur à bloquer.</li>
<li><b>/Hld</b> (entrée) : blocage, numérique, actif à l'état bas ; non câblée, elle est haute et la sortie suit E.</li>
<li><b>A</b> (sortie) : E ou la valeur bloquée.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Valeurs d'exécution</h2>
<p>La valeur bloquée est enregistrée en fin d'exécution dans le fichier des valeurs d'exécution (clé « Hold ») et constitue la sortie au début de l'exécution suivante.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la mesure sur E.</li>
<li>Reliez /Hld à un bouton-poussoir ou à un signal d'horloge (inversée si l'état haut doit bloquer).</li>
<li>Affichez A ou traitez-la.</li>
</ol>)kel");

// The figures rest on the code of TBT_AnalogDelay: the upper limit 1000 is kMaxLength, the lower
// limit 1 is checked in the dialog and on loading, and a change to either has to reach all three
// texts. With N = 3, the falling edges 1 to 3 put out 0 and edge 4 puts out the input of edge 1.
// The store is emptied on closing because Eigenschaften calls SetLength after the dialog in any
// case. The German setting name matches the label built there from the translated word and the
// fixed suffix [x CLK]. This is the only entry here with a list of settings.
const THelpTextRegistrar kTBT_AnalogDelay("TBT_AnalogDelay",
R"kel(<p>Die Analogverzögerung ist ein Schieberegister für Analogwerte: bei jeder fallenden Taktflanke gibt sie den Eingangswert aus, der N Takte vorher anlag. In den ersten N Takten nach dem Start gibt sie 0 aus.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>IN</b> (Eingang): der zu verzögernde Wert.</li>
<li><b>|CLK</b> (Eingang): Takt, digital; wirkt bei fallender Flanke (high → low). Offen liest er high, es wird nie geschoben.</li>
<li><b>OUT</b> (Ausgang): der Wert von vor N Takten; zwischen den Flanken unverändert.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Verzögerung [x CLK]</b>: die Zahl N der Takte, 1 bis 1000. Nach dem Schließen des Dialogs ist der Speicher geleert.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>IN und einen Taktgeber (z. B. Pulsgenerator) an |CLK verdrahten.</li>
<li>Per Doppelklick die Zahl der Takte einstellen.</li>
<li>OUT zeigt den Eingang N Takte später.</li>
</ol>)kel",
R"kel(<p>The analogue delay is a shift register for analogue values: on every falling clock edge it outputs the input value present N clocks earlier. During the first N clocks after the start it outputs 0.</p>
<h2>Pins</h2>
<ul>
<li><b>IN</b> (input): the value to delay.</li>
<li><b>|CLK</b> (input): clock, digital; acts on the falling edge (high → low). Unconnected it reads high, so nothing shifts.</li>
<li><b>OUT</b> (output): the value of N clocks ago; unchanged between edges.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Delay [x CLK]</b>: the number N of clocks, 1 to 1000. Closing the dialog empties the store.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Wire IN and a clock source (for example a pulse generator) to |CLK.</li>
<li>Double-click and set the number of clocks.</li>
<li>OUT shows the input N clocks later.</li>
</ol>)kel",
R"kel(<p>Le délai analogique est un registre à décalage pour valeurs analogiques : à chaque front descendant de l'horloge, il fournit la valeur d'entrée présente N impulsions plus tôt. Pendant les N premières impulsions après le départ, il fournit 0.</p>
<h2>Broches</h2>
<ul>
<li><b>IN</b> (entrée) : la valeur à retarder.</li>
<li><b>|CLK</b> (entrée) : horloge, numérique ; agit sur le front descendant (haut → bas). Non câblée, elle est haute : rien n'est décalé.</li>
<li><b>OUT</b> (sortie) : la valeur d'il y a N impulsions ; inchangée entre les fronts.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Délais [x CLK]</b> : le nombre N d'impulsions, de 1 à 1000. La fermeture du dialogue vide la mémoire.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez IN et une horloge (par exemple un générateur d'impulsions) sur |CLK.</li>
<li>Double-cliquez et réglez le nombre d'impulsions.</li>
<li>OUT reproduit l'entrée N impulsions plus tard.</li>
</ol>)kel");

// The first argument repeats the class name letter for letter, so its spelling must not be changed
// here alone. The pins are listed in the order of the indexes 0 to 4 in Calculate. With RES = 10
// and INC = 2.5, a low /RST gives Z = 10, two falling edges with U/D high then give 12.5 and 15,
// and one with U/D low leads back to 12.5. Clock edges during a low /RST add nothing. Counting on
// in the next run needs the key Z to be loaded after SimStart has set the count to 0.
const THelpTextRegistrar kTBT_Inkretment("TBT_Inkretment",
R"kel(<p>Die Inkrementation ist ein analoger Zähler: bei jeder fallenden Taktflanke addiert oder subtrahiert sie eine Schrittweite. Über /RST lässt sie sich auf einen beliebigen Wert setzen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>INC</b> (Eingang): die Schrittweite.</li>
<li><b>U/D</b> (Eingang): Richtung, digital: high zählt aufwärts, low abwärts. Offen liest er high.</li>
<li><b>|CLK</b> (Eingang): Takt, wirkt bei fallender Flanke.</li>
<li><b>/RST</b> (Eingang): Setzen, low-aktiv: solange low, gilt Z = RES.</li>
<li><b>RES</b> (Eingang): der Wert, auf den /RST setzt.</li>
<li><b>Z</b> (Ausgang): der Zählerstand.</li>
</ul>
<h2>Einstellungen</h2>
<p>Dieses Bauteil hat keinen Einstellungsdialog.</p>
<h2>Laufzeitwerte</h2>
<p>Der Zählerstand wird am Ende des Laufs in der Laufzeitwertedatei gespeichert (Schlüssel „Z“); der nächste Lauf zählt dort weiter.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Die Schrittweite an INC und einen Taster oder Takt an |CLK verdrahten.</li>
<li>U/D für die Richtung, /RST und RES zum Voreinstellen verwenden.</li>
<li>Z z. B. an eine Anzeige oder einen Zeiger führen.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Analog_Grundlagen.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The incrementation is an analogue counter: on every falling clock edge it adds or subtracts a step. Through /RST it can be set to any value.</p>
<h2>Pins</h2>
<ul>
<li><b>INC</b> (input): the step.</li>
<li><b>U/D</b> (input): direction, digital: high counts up, low down. Unconnected it reads high.</li>
<li><b>|CLK</b> (input): clock, acts on the falling edge.</li>
<li><b>/RST</b> (input): preset, active low: while low, Z = RES.</li>
<li><b>RES</b> (input): the value /RST sets.</li>
<li><b>Z</b> (output): the count.</li>
</ul>
<h2>Settings</h2>
<p>This component has no settings dialog.</p>
<h2>Run-time values</h2>
<p>The count is saved in the run-time value file at the end of a run (key "Z"); the next run counts on from it.</p>
<h2>How to use it</h2>
<ol>
<li>Wire the step to INC and a push-button or clock to |CLK.</li>
<li>Use U/D for the direction, /RST and RES to preset.</li>
<li>Lead Z, for example, to a display or a pointer instrument.</li>
</ol>
<h2>Example</h2>
<p>The example project "Analog_Grundlagen.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'incrémentation est un compteur analogique : à chaque front descendant de l'horloge, elle ajoute ou retranche un pas. Par /RST, elle peut être chargée avec une valeur quelconque.</p>
<h2>Broches</h2>
<ul>
<li><b>INC</b> (entrée) : le pas.</li>
<li><b>U/D</b> (entrée) : sens, numérique : haut compte, bas décompte. Non câblée, elle est haute.</li>
<li><b>|CLK</b> (entrée) : horloge, agit sur le front descendant.</li>
<li><b>/RST</b> (entrée) : chargement, actif à l'état bas : tant qu'elle est basse, Z = RES.</li>
<li><b>RES</b> (entrée) : la valeur chargée par /RST.</li>
<li><b>Z</b> (sortie) : la valeur du compteur.</li>
</ul>
<h2>Réglages</h2>
<p>Ce composant n'a pas de dialogue de réglages.</p>
<h2>Valeurs d'exécution</h2>
<p>La valeur du compteur est enregistrée en fin d'exécution dans le fichier des valeurs d'exécution (clé « Z ») ; l'exécution suivante continue à compter à partir d'elle.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Câblez le pas sur INC et un bouton-poussoir ou une horloge sur |CLK.</li>
<li>Utilisez U/D pour le sens, /RST et RES pour le préréglage.</li>
<li>Menez Z par exemple vers un afficheur ou un instrument à aiguille.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Analog_Grundlagen.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
