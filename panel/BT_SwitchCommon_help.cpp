// Help texts of the switch and push-button components with their front panel element.
#include <initializer_list>
#include <string>

#include "core/HelpText.h"

namespace {

// The element's part of the page reads the same for every switch and push button.
const char* const kElementDe0 = R"kel(<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
)kel";
// Raw string literals with the delimiter kel let the HTML hold line breaks and plain double quotes
// without escapes; a literal ends only at a closing parenthesis followed by kel and a quote. The
// newline before that end is part of the text, so the next section's heading starts on a line of
// its own after joining.
const char* const kElementDe1 = R"kel(<h2>Das Element auf der Frontplatte</h2>
<p>Auf der Frontplatte erscheint ein Schalter bzw. Taster, der im Lauf mit der Maus bedient wird: als Schalter wechselt jeder Klick den Zustand, als Taster ist er eingeschaltet, solange die Maustaste gedrückt ist. Vier Darstellungen stehen zur Wahl: eines von 110 eingebauten Schalterbildern (elf Bauformen in fünf Farben), eine Schaltfläche mit Farbverlauf und Beschriftung, zwei eigene Bilder für Aus und Ein oder eine Plastikleuchte.</p>
)kel";
// The figure of 110 pictures is the product of the eleven types and five colours named beside it
// (11 x 5 = 110). The same three numbers stand in the English and French versions, so a new type
// or colour means changing the total and its factor in each language: a twelfth type, for example,
// would give 12 x 5 = 120.
const char* const kElementDe2 = R"kel(<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Darstellung</b>: eingebautes Bild, Schaltfläche, eigene Bilder oder Plastikleuchte.</li>
<li><b>Default</b>: der Vorgabezustand EIN oder AUS, den das Element beim Zurücksetzen annimmt.</li>
<li><b>Eigenschaften</b>: bei eingebauten Bildern Bauform und Farbe; die Pfeile drehen das Bild.</li>
<li><b>Beschriftung / Farbverlauf</b>: bei der Schaltfläche Text, Schrift und die Farben des Verlaufs.</li>
<li><b>Bitmap für ausgeschalteten / eingeschalteten Zustand laden...</b>: eigene Bilder (*.bmp), auf Wunsch transparent.</li>
<li><b>Design</b>: bei der Plastikleuchte Farbe, Form, Winkel und Randstärke.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase über dem Element.</li>
<li><b>Hotkeys...</b>: Tasten für den Lauf, Aktionen „= TOG“ (umschalten), „= ON“, „= OFF“, „= RST“ (Vorgabe); beim Taster „= PSH“ (drücken, solange die Taste gehalten wird).</li>
</ul>
)kel";
// Last of the four German element sections. The pages pass them in the order 0 to 3, and section 0
// relies on that order, because its "siehe unten" points forward to the sections on the element
// that follow it.
const char* const kElementDe3 = R"kel(<h2>Laufzeitwerte</h2>
<p>Der Schaltzustand gehört zu den Laufzeiteinstellungen der Frontplatte: F2 sichert ihn in einer Einstellungsdatei (*.EST), F3 lädt sie. Mit der Frontplattenoption „Letzte Einstellung merken“ beginnt der nächste Lauf im Zustand vom Ende des letzten, sonst im Vorgabezustand.</p>
)kel";
// English counterpart of kElementDe0. The three language sets are parallel: the same digit after
// De, En or Fr marks the same section, and each page must take its four sections from one set,
// since nothing at compile time notices a mix of languages.
const char* const kElementEn0 = R"kel(<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
)kel";
// The sentence covers both ways of operation, toggling on a click and being on while held, because
// the same text goes into the pages of switches and of push buttons. Wording that fits only one of
// the two would be wrong on half of the six pages.
const char* const kElementEn1 = R"kel(<h2>The front panel element</h2>
<p>On the front panel a switch or push button appears that is operated with the mouse during a run: as a switch each click toggles its state, as a push button it is on while the mouse button is held. Four looks are offered: one of 110 built-in switch pictures (eleven types in five colours), a gradient button with a caption, two pictures of your own for off and on, or a plastic lamp.</p>
)kel";
// After the choice of representation and the default state, four entries follow in the order in
// which kElementEn1 introduces the looks: built-in picture, gradient button, own pictures, plastic
// lamp. A further look would need a place in both texts. The hint and hotkey entries come after
// these and apply whichever look is chosen.
const char* const kElementEn2 = R"kel(<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Representation</b>: built-in picture, gradient button, own pictures or plastic lamp.</li>
<li><b>Default</b>: the preset state ON or OFF that the element takes when reset.</li>
<li><b>Properties</b>: for built-in pictures the type and colour; the arrows turn the picture.</li>
<li><b>Inscription / Colour</b>: for the gradient button its caption, font and gradient colours.</li>
<li><b>Load bitmap for OFF status / ON status</b>: pictures of your own (*.bmp), transparent if wished.</li>
<li><b>Design</b>: for the plastic lamp its colour, shape, angle and border width.</li>
<li><b>Hint</b>: the text of the bubble over the element.</li>
<li><b>Hotkeys...</b>: keys for the run, actions "= TOG" (toggle), "= ON", "= OFF", "= RST" (preset); for a push button "= PSH" (pressed while the key is held).</li>
</ul>
)kel";
// What is described here ties in with the Default entry of section 2: without the "Remember last
// settings" option a run starts in that preset state. With the option, a switch left ON at the end
// of one run is ON when the next begins, even if its default is OFF.
const char* const kElementEn3 = R"kel(<h2>Run-time values</h2>
<p>The switch state belongs to the panel's run-time settings: F2 saves it in a settings file (*.EST), F3 loads one. With the panel option "Remember last settings" the next run starts in the state from the end of the last one, otherwise in the default state.</p>
)kel";
// The French texts put a space before colons and semicolons, as French typography asks, so a
// search for a phrase copied from the German or English text with its punctuation will not match
// here. The accented letters are written directly rather than as HTML entities, which makes the
// literal depend on the file being saved in the encoding the compiler expects.
const char* const kElementFr0 = R"kel(<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
)kel";
// Carries the same facts as kElementDe1 and kElementEn1, including the count of 110 pictures from
// eleven types and five colours, so a correction to one of them belongs in the other two as well.
const char* const kElementFr1 = R"kel(<h2>L'élément de la face avant</h2>
<p>Sur la face avant apparaît un interrupteur ou un bouton-poussoir manœuvré à la souris pendant l'exécution : en interrupteur, chaque clic inverse l'état ; en bouton-poussoir, il est actif tant que le bouton de la souris reste enfoncé. Quatre présentations sont proposées : l'une des 110 images intégrées (onze types en cinq couleurs), un bouton à dégradé avec inscription, deux images personnelles pour arrêt et marche, ou un voyant plastique.</p>
)kel";
// The list keeps the eight entries and the order of the German and English ones. The labels in
// bold are translated except for Default and Design, and the action codes from "= TOG" to "= PSH"
// are identical in the three languages; only the explanation in parentheses after each code is
// translated.
const char* const kElementFr2 = R"kel(<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Représentation</b> : image intégrée, bouton à dégradé, images personnelles ou voyant plastique.</li>
<li><b>Default</b> : l'état par défaut ON ou OFF que prend l'élément lors d'une réinitialisation.</li>
<li><b>Propriétés</b> : pour les images intégrées, le type et la couleur ; les flèches font pivoter l'image.</li>
<li><b>Inscription / Couleur</b> : pour le bouton à dégradé, le texte, la police et les couleurs du dégradé.</li>
<li><b>Charger image pour état OFF / état ON</b> : des images personnelles (*.bmp), transparentes si on le souhaite.</li>
<li><b>Design</b> : pour le voyant plastique, la couleur, la forme, l'angle et la bordure.</li>
<li><b>Commentaire</b> : le texte de la bulle au-dessus de l'élément.</li>
<li><b>Raccourcis...</b> : touches pour l'exécution, actions « = TOG » (basculer), « = ON », « = OFF », « = RST » (défaut) ; pour un bouton-poussoir « = PSH » (enfoncé tant que la touche est tenue).</li>
</ul>
)kel";
// The keys F2 and F3 and the extension *.EST are the same in each language, while the name of the
// panel option is translated. Like the other shared sections it ends with a newline, because a
// page always has at least one more piece after it.
const char* const kElementFr3 = R"kel(<h2>Valeurs d'exécution</h2>
<p>L'état de l'interrupteur fait partie des réglages d'exécution de la face avant : F2 l'enregistre dans un fichier de réglages (*.EST), F3 en charge un. Avec l'option de face avant « Mémoriser les derniers réglages », l'exécution suivante commence dans l'état de la fin de la précédente, sinon dans l'état par défaut.</p>
)kel";

// Joins the pieces of one page in list order with nothing between them, so any line break must
// already be in the pieces. For example, a first piece of "<p>a</p>" plus newline and a second of
// "<h2>b</h2>" give two lines, without a trailing break. The list can mix literals written on the
// spot with the shared constants because both are plain C strings.
std::string Page(std::initializer_list<const char*> parts) {
  // Starts out empty, so an empty list would produce an empty page rather than an error.
  std::string page;
  // Appending a const char* reads up to its terminating zero, so each piece must be a valid C
  // string: a null pointer here would be undefined behaviour, and text after an embedded zero
  // would be lost.
  for (const char* p : parts) page += p;
  // The result is returned by value and belongs to the caller. Below it stays an unnamed temporary
  // whose c_str() pointer is valid only until the end of the full expression, which here means
  // until the registrar's constructor has returned.
  return page;
}

// These namespace-scope objects are built during static initialisation, in the order in which they
// stand here. The shared sections are pointers to literals and thus constant-initialised, so they
// are ready before the first call of Page. After the name string come three complete pages in the
// order German, English, French; since they have the same type, swapping two would compile
// unnoticed. Each page here has eight pieces: introduction, pins, four element sections, steps and
// example.
const THelpTextRegistrar kTBTSchalter("TBTSchalter",
    Page({R"kel(<p>Der Schalter bringt einen Kippschalter der Frontplatte als Logiksignal in die Schaltung: eingeschaltet liefert er high (5), ausgeschaltet low (0).</p>
)kel",
      R"kel(<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Ausgang): der Schaltzustand; er wird beim Start und bei jeder Änderung geschrieben.</li>
</ul>
)kel",
      kElementDe0,
      kElementDe1,
      kElementDe2,
      kElementDe3,
      R"kel(<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen; das Element erscheint auf der Frontplatte.</li>
<li>Den Ausgang an die Logik anschließen.</li>
<li>Im Lauf das Element auf der Frontplatte anklicken.</li>
</ol>
)kel",
      R"kel(<h2>Beispiel</h2>
<p>Das Beispielprojekt „Systemkomponenten.prj“ zeigt das Bauteil im Einsatz.</p>)kel"}).c_str(),
    Page({R"kel(<p>The switch brings a toggle switch of the front panel into the circuit as a logic signal: on gives high (5), off gives low (0).</p>
)kel",
      R"kel(<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (output): the switch state; written at the start and on every change.</li>
</ul>
)kel",
      kElementEn0,
      kElementEn1,
      kElementEn2,
      kElementEn3,
      R"kel(<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board; its element appears on the front panel.</li>
<li>Connect the output to the logic.</li>
<li>During a run click the element on the front panel.</li>
</ol>
)kel",
      R"kel(<h2>Example</h2>
<p>The example project "Systemkomponenten.prj" (German examples folder) shows the component at work.</p>)kel"}).c_str(),
    Page({R"kel(<p>L'interrupteur amène un interrupteur de la face avant dans le circuit sous forme de signal logique : en marche il fournit l'état haut (5), à l'arrêt l'état bas (0).</p>
)kel",
      R"kel(<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (sortie) : l'état de l'interrupteur ; écrit au départ et à chaque changement.</li>
</ul>
)kel",
      kElementFr0,
      kElementFr1,
      kElementFr2,
      kElementFr3,
      R"kel(<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit ; son élément apparaît sur la face avant.</li>
<li>Reliez la sortie à la logique.</li>
<li>Pendant l'exécution, cliquez sur l'élément de la face avant.</li>
</ol>
)kel",
      R"kel(<h2>Exemple</h2>
<p>Le projet d'exemple « Systemkomponenten.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel"}).c_str());

// Built from the same eight pieces as the TBTSchalter page, but the output is described as high
// only while pressed. The third step names the hotkey action "= PSH", which is explained in
// section 2 of the element texts, so the code must be spelled the same in both places. The example
// project keeps its German file name in the English and French texts, which add that it lies in
// the German examples folder.
const THelpTextRegistrar kTBTTaster("TBTTaster",
    Page({R"kel(<p>Der Taster liefert high (5), solange sein Element auf der Frontplatte gedrückt wird, sonst low (0). Er eignet sich für Start-, Quittier- und Taktimpulse.</p>
)kel",
      R"kel(<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Ausgang): high, solange gedrückt.</li>
</ul>
)kel",
      kElementDe0,
      kElementDe1,
      kElementDe2,
      kElementDe3,
      R"kel(<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Den Ausgang z. B. an einen Takteingang legen.</li>
<li>Im Lauf das Element mit der Maus drücken oder einen Hotkey mit „= PSH“ belegen.</li>
</ol>
)kel",
      R"kel(<h2>Beispiel</h2>
<p>Das Beispielprojekt „Systemkomponenten.prj“ zeigt das Bauteil im Einsatz.</p>)kel"}).c_str(),
    Page({R"kel(<p>The push button delivers high (5) while its element on the front panel is pressed, else low (0). Use it for start, acknowledge and clock pulses.</p>
)kel",
      R"kel(<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (output): high while pressed.</li>
</ul>
)kel",
      kElementEn0,
      kElementEn1,
      kElementEn2,
      kElementEn3,
      R"kel(<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>Connect the output, for example, to a clock input.</li>
<li>During a run press the element with the mouse, or bind a hotkey to "= PSH".</li>
</ol>
)kel",
      R"kel(<h2>Example</h2>
<p>The example project "Systemkomponenten.prj" (German examples folder) shows the component at work.</p>)kel"}).c_str(),
    Page({R"kel(<p>Le bouton-poussoir fournit l'état haut (5) tant que son élément de la face avant est enfoncé, sinon l'état bas (0). Il sert aux impulsions de départ, d'acquittement ou d'horloge.</p>
)kel",
      R"kel(<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (sortie) : haut tant qu'il est enfoncé.</li>
</ul>
)kel",
      kElementFr0,
      kElementFr1,
      kElementFr2,
      kElementFr3,
      R"kel(<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Reliez la sortie par exemple à une entrée d'horloge.</li>
<li>Pendant l'exécution, appuyez sur l'élément avec la souris ou associez un raccourci à « = PSH ».</li>
</ol>
)kel",
      R"kel(<h2>Exemple</h2>
<p>Le projet d'exemple « Systemkomponenten.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel"}).c_str());

// These pages have seven pieces: there is no example section, so the steps come last and end
// without a newline. The digit in a pin name gives the state in which it is used. With 3.2 at the
// input, the text promises A1 = 3.2 and A0 = 0 when on, and A1 = 0 and A0 = 3.2 when off; an
// unconnected input counts as 0, which leaves both outputs at 0 in either state.
const THelpTextRegistrar kTBTAnalogSchalter2("TBTAnalogSchalter2",
    Page({R"kel(<p>Der Schalter mit zwei Ausgängen leitet einen Analogwert wie ein Umschaltkontakt auf einen von zwei Ausgängen: eingeschaltet auf A1, ausgeschaltet auf A0; der andere Ausgang führt 0.</p>
)kel",
      R"kel(<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Eingang): der weiterzuleitende Wert; offen 0.</li>
<li><b>A1</b> (Ausgang): führt den Wert im eingeschalteten Zustand.</li>
<li><b>A0</b> (Ausgang): führt den Wert im ausgeschalteten Zustand.</li>
</ul>
)kel",
      kElementDe0,
      kElementDe1,
      kElementDe2,
      kElementDe3,
      R"kel(<h2>So wird es benutzt</h2>
<ol>
<li>Den Wert an den Eingang, A0 und A1 an die beiden Ziele verdrahten.</li>
<li>Im Lauf das Element auf der Frontplatte bedienen.</li>
</ol>)kel"}).c_str(),
    Page({R"kel(<p>The switch with two outputs routes an analogue value like a change-over contact to one of two outputs: on to A1, off to A0; the other output carries 0.</p>
)kel",
      R"kel(<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (input): the value to route; 0 when unconnected.</li>
<li><b>A1</b> (output): carries the value when on.</li>
<li><b>A0</b> (output): carries the value when off.</li>
</ul>
)kel",
      kElementEn0,
      kElementEn1,
      kElementEn2,
      kElementEn3,
      R"kel(<h2>How to use it</h2>
<ol>
<li>Wire the value to the input and A0 and A1 to the two destinations.</li>
<li>During a run operate the element on the front panel.</li>
</ol>)kel"}).c_str(),
    Page({R"kel(<p>L'interrupteur à deux sorties aiguille une valeur analogique comme un contact inverseur vers l'une de deux sorties : en marche vers A1, à l'arrêt vers A0 ; l'autre sortie vaut 0.</p>
)kel",
      R"kel(<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (entrée) : la valeur à aiguiller ; 0 si non câblée.</li>
<li><b>A1</b> (sortie) : porte la valeur en marche.</li>
<li><b>A0</b> (sortie) : porte la valeur à l'arrêt.</li>
</ul>
)kel",
      kElementFr0,
      kElementFr1,
      kElementFr2,
      kElementFr3,
      R"kel(<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la valeur sur l'entrée, A0 et A1 vers les deux destinations.</li>
<li>Pendant l'exécution, manœuvrez l'élément de la face avant.</li>
</ol>)kel"}).c_str());

// Differs from the TBTAnalogSchalter2 pages only in the introduction, which names a push button
// and adds that it is on only while pressed. The pin lists and steps are repeated as literals of
// their own, not shared constants, so an edit to the pins there has to be made here too, in three
// languages.
const THelpTextRegistrar kTBTAnalogTaster2("TBTAnalogTaster2",
    Page({R"kel(<p>Der Taster mit zwei Ausgängen leitet einen Analogwert wie ein Umschaltkontakt auf einen von zwei Ausgängen: eingeschaltet auf A1, ausgeschaltet auf A0; der andere Ausgang führt 0. Eingeschaltet ist er nur, solange er gedrückt wird.</p>
)kel",
      R"kel(<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Eingang): der weiterzuleitende Wert; offen 0.</li>
<li><b>A1</b> (Ausgang): führt den Wert im eingeschalteten Zustand.</li>
<li><b>A0</b> (Ausgang): führt den Wert im ausgeschalteten Zustand.</li>
</ul>
)kel",
      kElementDe0,
      kElementDe1,
      kElementDe2,
      kElementDe3,
      R"kel(<h2>So wird es benutzt</h2>
<ol>
<li>Den Wert an den Eingang, A0 und A1 an die beiden Ziele verdrahten.</li>
<li>Im Lauf das Element auf der Frontplatte bedienen.</li>
</ol>)kel"}).c_str(),
    Page({R"kel(<p>The push button with two outputs routes an analogue value like a change-over contact to one of two outputs: on to A1, off to A0; the other output carries 0. It is on only while pressed.</p>
)kel",
      R"kel(<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (input): the value to route; 0 when unconnected.</li>
<li><b>A1</b> (output): carries the value when on.</li>
<li><b>A0</b> (output): carries the value when off.</li>
</ul>
)kel",
      kElementEn0,
      kElementEn1,
      kElementEn2,
      kElementEn3,
      R"kel(<h2>How to use it</h2>
<ol>
<li>Wire the value to the input and A0 and A1 to the two destinations.</li>
<li>During a run operate the element on the front panel.</li>
</ol>)kel"}).c_str(),
    Page({R"kel(<p>Le bouton-poussoir à deux sorties aiguille une valeur analogique comme un contact inverseur vers l'une de deux sorties : en marche vers A1, à l'arrêt vers A0 ; l'autre sortie vaut 0. Il n'est en marche que tant qu'il est enfoncé.</p>
)kel",
      R"kel(<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (entrée) : la valeur à aiguiller ; 0 si non câblée.</li>
<li><b>A1</b> (sortie) : porte la valeur en marche.</li>
<li><b>A0</b> (sortie) : porte la valeur à l'arrêt.</li>
</ul>
)kel",
      kElementFr0,
      kElementFr1,
      kElementFr2,
      kElementFr3,
      R"kel(<h2>Mode d'emploi</h2>
<ol>
<li>Câblez la valeur sur l'entrée, A0 et A1 vers les deux destinations.</li>
<li>Pendant l'exécution, manœuvrez l'élément de la face avant.</li>
</ol>)kel"}).c_str());

// The name without the 2 stands for the reverse direction: two inputs and one output, where
// TBTAnalogSchalter2 has one input and two outputs. The digits follow the same rule, 1 for on and
// 0 for off: with E0 = 1.5 and E1 = 4 the output is described as 1.5 when off and 4 when on. The
// output is said to be given on every step, unlike that of TBTSchalter, which is written at the
// start and on changes.
const THelpTextRegistrar kTBTAnalogSchalter("TBTAnalogSchalter",
    Page({R"kel(<p>Der Schalter mit zwei Eingängen wählt wie ein Umschaltkontakt einen von zwei Analogwerten für seinen Ausgang: eingeschaltet E1, ausgeschaltet E0.</p>
)kel",
      R"kel(<h2>Anschlüsse</h2>
<ul>
<li><b>E0</b> (Eingang): der Wert im ausgeschalteten Zustand.</li>
<li><b>E1</b> (Eingang): der Wert im eingeschalteten Zustand.</li>
<li><b>(ohne Namen)</b> (Ausgang): der gewählte Wert, in jedem Schritt.</li>
</ul>
)kel",
      kElementDe0,
      kElementDe1,
      kElementDe2,
      kElementDe3,
      R"kel(<h2>So wird es benutzt</h2>
<ol>
<li>Die beiden Quellen an E0 und E1 verdrahten, den Ausgang an den Verbraucher.</li>
<li>Im Lauf das Element auf der Frontplatte bedienen.</li>
</ol>)kel"}).c_str(),
    Page({R"kel(<p>The switch with two inputs selects like a change-over contact one of two analogue values for its output: on E1, off E0.</p>
)kel",
      R"kel(<h2>Pins</h2>
<ul>
<li><b>E0</b> (input): the value when off.</li>
<li><b>E1</b> (input): the value when on.</li>
<li><b>(no name)</b> (output): the selected value, on every step.</li>
</ul>
)kel",
      kElementEn0,
      kElementEn1,
      kElementEn2,
      kElementEn3,
      R"kel(<h2>How to use it</h2>
<ol>
<li>Wire the two sources to E0 and E1 and the output to the consumer.</li>
<li>During a run operate the element on the front panel.</li>
</ol>)kel"}).c_str(),
    Page({R"kel(<p>Le commutateur à deux entrées choisit comme un contact inverseur l'une de deux valeurs analogiques pour sa sortie : en marche E1, à l'arrêt E0.</p>
)kel",
      R"kel(<h2>Broches</h2>
<ul>
<li><b>E0</b> (entrée) : la valeur à l'arrêt.</li>
<li><b>E1</b> (entrée) : la valeur en marche.</li>
<li><b>(sans nom)</b> (sortie) : la valeur choisie, à chaque pas.</li>
</ul>
)kel",
      kElementFr0,
      kElementFr1,
      kElementFr2,
      kElementFr3,
      R"kel(<h2>Mode d'emploi</h2>
<ol>
<li>Câblez les deux sources sur E0 et E1 et la sortie vers le consommateur.</li>
<li>Pendant l'exécution, manœuvrez l'élément de la face avant.</li>
</ol>)kel"}).c_str());

// Relates to TBTAnalogSchalter as the TBTAnalogTaster2 pages do to TBTAnalogSchalter2: pins and
// steps match word for word, and only the introduction differs. With the values E0 = 1.5 and E1 =
// 4, holding the button gives 4 and letting go returns the output to 1.5.
const THelpTextRegistrar kTBTAnalogTaster("TBTAnalogTaster",
    Page({R"kel(<p>Der Taster mit zwei Eingängen wählt wie ein Umschaltkontakt einen von zwei Analogwerten für seinen Ausgang: eingeschaltet E1, ausgeschaltet E0. Eingeschaltet ist er nur, solange er gedrückt wird.</p>
)kel",
      R"kel(<h2>Anschlüsse</h2>
<ul>
<li><b>E0</b> (Eingang): der Wert im ausgeschalteten Zustand.</li>
<li><b>E1</b> (Eingang): der Wert im eingeschalteten Zustand.</li>
<li><b>(ohne Namen)</b> (Ausgang): der gewählte Wert, in jedem Schritt.</li>
</ul>
)kel",
      kElementDe0,
      kElementDe1,
      kElementDe2,
      kElementDe3,
      R"kel(<h2>So wird es benutzt</h2>
<ol>
<li>Die beiden Quellen an E0 und E1 verdrahten, den Ausgang an den Verbraucher.</li>
<li>Im Lauf das Element auf der Frontplatte bedienen.</li>
</ol>)kel"}).c_str(),
    Page({R"kel(<p>The push button with two inputs selects like a change-over contact one of two analogue values for its output: on E1, off E0. It is on only while pressed.</p>
)kel",
      R"kel(<h2>Pins</h2>
<ul>
<li><b>E0</b> (input): the value when off.</li>
<li><b>E1</b> (input): the value when on.</li>
<li><b>(no name)</b> (output): the selected value, on every step.</li>
</ul>
)kel",
      kElementEn0,
      kElementEn1,
      kElementEn2,
      kElementEn3,
      R"kel(<h2>How to use it</h2>
<ol>
<li>Wire the two sources to E0 and E1 and the output to the consumer.</li>
<li>During a run operate the element on the front panel.</li>
</ol>)kel"}).c_str(),
    Page({R"kel(<p>Le bouton-poussoir à deux entrées choisit comme un contact inverseur l'une de deux valeurs analogiques pour sa sortie : en marche E1, à l'arrêt E0. Il n'est en marche que tant qu'il est enfoncé.</p>
)kel",
      R"kel(<h2>Broches</h2>
<ul>
<li><b>E0</b> (entrée) : la valeur à l'arrêt.</li>
<li><b>E1</b> (entrée) : la valeur en marche.</li>
<li><b>(sans nom)</b> (sortie) : la valeur choisie, à chaque pas.</li>
</ul>
)kel",
      kElementFr0,
      kElementFr1,
      kElementFr2,
      kElementFr3,
      R"kel(<h2>Mode d'emploi</h2>
<ol>
<li>Câblez les deux sources sur E0 et E1 et la sortie vers le consommateur.</li>
<li>Pendant l'exécution, manœuvrez l'élément de la face avant.</li>
</ol>)kel"}).c_str());

}  // namespace
