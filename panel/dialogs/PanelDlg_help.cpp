// Help page of the frame and background dialog.
#include "core/HelpText.h"

namespace {

// Supplies the help text for a front panel element's frame and background dialog as one constant
// object, which gives its page number, three titles and three HTML bodies to the registrar's
// constructor; nothing else here calls it. Titles and bodies both come in the order German,
// English, French, so a text put in another position would appear under the wrong language. The
// titles hold a plain ampersand, while the HTML bodies need the escaped form. The bodies are raw
// strings closed by a parenthesis, a tilde and a quote, so quotes and parentheses may stand in
// them unescaped. The three bodies describe the same settings in the same order and have to be
// changed together.
const THelpPageRegistrar kFrameAndBackground(
    5200, "Rahmen & Hintergrund", "Frame & Background", "Cadre & Fond",
    R"~(<p>Der Dialog <b>Rahmen &amp; Hintergrund</b> stellt den Rand und den Hintergrund eines Frontplattenelements ein (Kontextmenü des Elements, <b>Rahmen &amp; Hintergrund...</b>). Die <b>Vorschau</b> zeigt jede Änderung sofort.</p>
<h2>Einstellungen</h2>
<ul>
<li><b>Rand</b> – <b>Randbreite:</b> die Breite des Rahmens in Pixeln; <b>Äusserer Rand:</b> und <b>Innerer Rand:</b> je Kein, Vertiefung oder Erhöhung; <b>Höhe/Tiefe:</b> wie stark die Kante wirkt.</li>
<li><b>Randfarbe</b> – <b>individuelle Farbe:</b> eine eigene Farbe wählen, oder <b>an Frontplatte anpassen</b>: die Farbe der Frontplatte übernehmen (sie folgt späteren Änderungen).</li>
<li><b>Hintergrundfarbe</b> – ebenso für die Fläche innerhalb des Rahmens.</li>
<li><b>transparent (Rahmen unsichtbar)</b>: das Element zeigt keinen Rahmen und keinen eigenen Hintergrund; darunterliegende Elemente scheinen durch.</li>
</ul>
<p>Mit OK werden die Einstellungen übernommen, mit Abbrechen verworfen.</p>)~",
    R"~(<p>The <b>Frame &amp; Background</b> dialog sets the border and background of a front panel element (the element's context menu, <b>Frame &amp; Background...</b>). The <b>Preview</b> shows every change at once.</p>
<h2>Settings</h2>
<ul>
<li><b>Frame</b> – <b>Frame width:</b> the border's width in pixels; <b>Outer frame:</b> and <b>Inner frame:</b> each None, Lowered or Raised; <b>Pen width:</b> how strong the edge looks.</li>
<li><b>Frame colour</b> – <b>individual colour:</b> choose a colour of your own, or <b>match with frontpanel</b>: take the panel's colour (it follows later changes).</li>
<li><b>Background colour</b> – the same for the area inside the frame.</li>
<li><b>transparent (invisible frame)</b>: the element shows no frame and no background of its own; elements below show through.</li>
</ul>
<p>OK applies the settings, Cancel discards them.</p>)~",
    R"~(<p>La boîte <b>Cadre &amp; Fond</b> règle la bordure et le fond d'un élément du panneau de contrôle (menu contextuel de l'élément, <b>Cadre &amp; Fond...</b>). La <b>Prévision</b> montre chaque changement aussitôt.</p>
<h2>Réglages</h2>
<ul>
<li><b>Bordure</b> – <b>Largeur bordure:</b> la largeur du cadre en pixels ; <b>Bordure externe:</b> et <b>Bordure intérieur:</b> chacune Aucun, Enfoncé ou Surélevé ; <b>Pen width:</b> l'intensité du relief.</li>
<li><b>Couleur bordure</b> – <b>couleur individuellement:</b> choisir une couleur propre, ou <b>adapter avant panneau de contrôle</b> : reprendre la couleur du panneau (elle suit les changements ultérieurs).</li>
<li><b>Couleur fond</b> – de même pour la surface à l'intérieur du cadre.</li>
<li><b>transparent</b> : l'élément n'a ni cadre ni fond propre ; les éléments placés dessous sont visibles.</li>
</ul>
<p>OK applique les réglages, Annuler les abandonne.</p>)~");

}  // namespace
