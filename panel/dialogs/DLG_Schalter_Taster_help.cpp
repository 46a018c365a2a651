// Help page of the switch and push-button settings dialog.
#include "core/HelpText.h"

namespace {

// Constructed during static initialisation, so no function has to be called to create the page,
// and nothing in the code refers to this object by name. 17900 is the same number as
// TSchalterDlg::kHelpContext; change both together or the dialog and its page no longer match. The
// three titles come in the order German, English, French, and the three bodies follow in that same
// order, so a new paragraph belongs in each body at the same place. The raw strings end at a
// closing bracket, tilde and quote, which lets the HTML hold plain brackets and quotes but not
// that sequence.
const THelpPageRegistrar kSwitchSettings(
    17900, "Schalter / Taster: Einstellungen", "Switch / Push button: settings",
    "Interrupteur / Bouton-poussoir : réglages",
    R"~(<p>Dieser Dialog stellt das Aussehen eines Schalter- oder Taster-Elements der Frontplatte ein (Doppelklick auf das Element). Ob das Element rastet (Schalter) oder nur gedrückt gehalten wirkt (Taster), bestimmt das Bauteil auf der Platine.</p>
<h2>Darstellung</h2>
<ul>
<li><b>Schalter / Taster</b>: eines der fertigen Bilder – Kippschalter I und II, Druckschalter, Wippschalter (auch ein/aus, einfach, mit Beleuchtung I und II), Drehschalter I und II, Drucktaster – in den Farben schwarz/weiß, grün, gelb, rot oder blau.</li>
<li><b>Schaltfläche</b>: eine Fläche mit <b>Beschriftung</b> (Schrift, Effekt Kein/Erhöhung/Vertiefung) und <b>Farbverlauf</b> (horizontal oder vertikal) für die Zustände aus und ein.</li>
<li><b>Benutzerdefinierte Bitmap</b>: eigene Bilder über <b>Bitmap für ausgeschalteten Zustand laden...</b> und <b>Bitmap für eingeschalteten Zustand laden...</b>.</li>
<li><b>Plastiklampenschalter</b>: eine beleuchtete Taste mit <b>Farbe:</b>, <b>Form:</b> (Rechteck, Kreis, Halbkreis, Dreieck, Trapez, Raute), <b>Winkel:</b> und <b>Randstärke:</b>.</li>
</ul>
<h2>Weitere Einstellungen</h2>
<ul>
<li><b>Hinweistext</b>: der Text, der beim Überfahren mit der Maus erscheint und das Element im Objektbaum benennt.</li>
<li><b>Eigenschaften zur Laufzeit einstellbar</b>: der Dialog lässt sich auch während eines Laufs öffnen.</li>
<li><b>Hotkeys...</b>: Tasten der Tastatur, die den Schalter betätigen.</li>
</ul>
<p>Die <b>Vorschau</b> zeigt beide Zustände; OK übernimmt, Abbrechen verwirft.</p>)~",
    R"~(<p>This dialog sets the look of a switch or push-button element of the front panel (double-click the element). Whether the element latches (switch) or acts only while held (push button) is decided by the component on the board.</p>
<h2>Representation</h2>
<ul>
<li><b>Switch / Push button</b>: one of the ready-made pictures – flip switch I and II, button switch, bob switch (also on/off, simple, with illumination I and II), rotary switch I and II, push button – in the colours black/white, green, yellow, red or blue.</li>
<li><b>Active area</b>: an area with an <b>Inscription</b> (font, effect None/Raised/Lowered) and a <b>Colour</b> gradient (horizontal or vertical) for the off and on states.</li>
<li><b>User-defined bitmap</b>: pictures of your own through <b>Load bitmap for OFF status</b> and <b>Load bitmap for ON status</b>.</li>
<li><b>Plastic lamp switch</b>: a lit key with <b>Colour:</b>, <b>Shape:</b> (rectangle, circle, semicircle, triangle, trapezium, rhomb), <b>Angle:</b> and <b>Borderwidth:</b>.</li>
</ul>
<h2>Further settings</h2>
<ul>
<li><b>Hint</b>: the text shown when the mouse passes over the element; it also names the element in the object tree.</li>
<li><b>Editable at run-time</b>: the dialog can also be opened during a run.</li>
<li><b>Hotkeys...</b>: keyboard keys that operate the switch.</li>
</ul>
<p>The <b>Preview</b> shows both states; OK applies, Cancel discards.</p>)~",
    R"~(<p>Cette boîte règle l'aspect d'un élément interrupteur ou bouton-poussoir du panneau de contrôle (double-clic sur l'élément). C'est le composant du circuit qui décide si l'élément reste enclenché (interrupteur) ou n'agit que tant qu'on l'appuie (bouton-poussoir).</p>
<h2>Représentation</h2>
<ul>
<li><b>Interrupteur / Bouton-poussoir</b> : l'une des images toutes faites – modèle à levier 1 et 2, modèle à poussoir carré, modèle à bascule (aussi on/off, simple, avec éclairage 1 et 2), modèle rotatif 1 et 2, modèle à poussoir rond – en noir/blanc, vert, jaune, rouge ou bleu.</li>
<li><b>Zone active</b> : une surface avec <b>Inscription</b> (police, effet Aucun/Surélevé/Enfoncé) et un dégradé de <b>Couleur</b> (horizontal ou vertical) pour les états arrêt et marche.</li>
<li><b>Avec image personnalisée</b> : vos propres images, chargées pour l'état arrêt et pour l'état marche.</li>
<li><b>Interrupteur avec lampe plastique</b> : une touche éclairée avec <b>Couleur:</b>, <b>Forme:</b> (rectangle, cercle, demi-cercle, triangle, trapèze, losange), <b>Angle:</b> et <b>Bordure:</b>.</li>
</ul>
<h2>Autres réglages</h2>
<ul>
<li><b>Commentaire</b> : le texte affiché au passage de la souris ; il nomme aussi l'élément dans l'arborescence des objets.</li>
<li><b>Modifiable en mode-RUN</b> : la boîte s'ouvre aussi pendant une exécution.</li>
<li><b>Raccourcis...</b> : touches du clavier qui actionnent l'interrupteur.</li>
</ul>
<p>La <b>Vue préliminaire</b> montre les deux états ; OK applique, Annuler abandonne.</p>)~");

}  // namespace
