// Help page of the element properties: the element popup and the web rows.
#include "core/HelpText.h"

namespace {

// Nothing here refers to this object by name; it exists for its constructor call, which receives
// the page number 48100, then three titles and three HTML bodies, both in the order German,
// English, French. Swapping two arguments would still compile but pair a title with the wrong
// language. The bodies are raw strings, so quotes, parentheses and line breaks need no escapes,
// but the sequence )~" would end the text early. They are also markup, so a literal ampersand is
// written &amp;. The three bodies describe the same commands and limits, such as the sort range -1
// to 10000, so a change to one belongs in all three.
const THelpPageRegistrar kElementProperties(
    48100, "Element-Eigenschaften", "Element properties", "Propriétés de l'élément",
    R"~(<p>Jedes Element der Frontplatte hat ein Kontextmenü (Rechtsklick im Entwurf) mit diesen Befehlen:</p>
<ul>
<li><b>Eigenschaften...</b>: die Einstellungen des Elements (Farben, Beschriftung, Bereich …; auch per Doppelklick). Sind mehrere Elemente gewählt, fragt das Programm danach, ob alle die Eigenschaften des ersten übernehmen sollen.</li>
<li><b>Rahmen &amp; Hintergrund...</b>: Randart, Randbreite und Farben des Elements.</li>
<li><b>Web...</b>: wie das Element auf der Webseite der Frontplatte erscheint (siehe unten); nur für Elemente, die veröffentlicht werden können.</li>
<li><b>Nach vorne holen</b>, <b>Nach hinten setzen</b>: die Stapelfolge überlappender Elemente.</li>
<li><b>Neuer Text</b>, <b>Neue Fläche</b>, <b>Neuer Rahmen</b>, <b>Neue Bitmap</b>, <b>Neue Skale</b>: Dekorationen ohne Bauteil.</li>
<li><b>Löschen</b>, <b>Duplizieren</b>.</li>
</ul>
<h2>Web</h2>
<ul>
<li><b>Veröffentlichen</b>: das Element erscheint auf der Webseite der Frontplatte (als Bild, bei Bedienelementen mit anklickbaren Bereichen).</li>
<li><b>Titel</b>: über dem Element steht sein Hinweistext als Überschrift.</li>
<li><b>Sortierung</b>: die Reihenfolge der Elemente auf der Seite (-1 … 10000); die übrigen Elemente rücken nach.</li>
<li><b>HTML (Kopf)</b> und <b>HTML (Fuss)</b>: eigene HTML-Zeilen vor und nach dem Element, z. B. eine Erklärung oder ein Link.</li>
</ul>
<p>Ob die ganze Frontplatte veröffentlicht wird, bestimmen die Frontplatten-Optionen (WebServer › Veröffentlichen).</p>)~",
    R"~(<p>Every element of the front panel has a context menu (right click while designing) with these commands:</p>
<ul>
<li><b>Properties...</b>: the element's settings (colours, caption, range …; also by a double click). With several elements selected, the program asks whether all of them are to take the properties of the first.</li>
<li><b>Frame &amp; Background...</b>: border style, border width and colours of the element.</li>
<li><b>Web...</b>: how the element appears on the panel's web page (see below); only for elements that can be published.</li>
<li><b>To front</b>, <b>To back</b>: the stacking order of overlapping elements.</li>
<li><b>Add label</b>, <b>Add shape</b>, <b>Add frame</b>, <b>Add bitmap</b>, <b>Add scale</b>: decorations without a component.</li>
<li><b>Delete</b>, <b>Duplicate</b>.</li>
</ul>
<h2>Web</h2>
<ul>
<li><b>Publish</b>: the element appears on the panel's web page (as a picture, for controls with clickable areas).</li>
<li><b>Title</b>: the element's hint is shown above it as a heading.</li>
<li><b>Sort order</b>: the order of the elements on the page (-1 … 10000); the other elements move up.</li>
<li><b>HTML (Header)</b> and <b>HTML (Footer)</b>: HTML lines of your own before and after the element, such as an explanation or a link.</li>
</ul>
<p>Whether the whole panel is published is set in the front panel options (WebServer › Publish).</p>)~",
    R"~(<p>Chaque élément du panneau de contrôle a un menu contextuel (clic droit en conception) avec ces commandes :</p>
<ul>
<li><b>Propriétés...</b> : les réglages de l'élément (couleurs, libellé, plage …; aussi par double-clic). Si plusieurs éléments sont choisis, le programme demande s'ils doivent tous reprendre les propriétés du premier.</li>
<li><b>Cadre &amp; Fond...</b> : type de bordure, largeur et couleurs de l'élément.</li>
<li><b>Web...</b> : comment l'élément apparaît sur la page web du panneau (voir plus bas) ; seulement pour les éléments publiables.</li>
<li><b>Vers l´avant</b>, <b>Vers l´arrière</b> : l'ordre d'empilement des éléments qui se chevauchent.</li>
<li><b>Ajouter texte</b>, <b>Ajouter forme</b>, <b>Ajouter cadre</b>, <b>Ajouter image</b>, <b>Ajouter échelle</b> : décorations sans composant.</li>
<li><b>Effacer</b>, <b>Dupliquer</b>.</li>
</ul>
<h2>Web</h2>
<ul>
<li><b>Publier</b> : l'élément apparaît sur la page web du panneau (sous forme d'image, avec des zones cliquables pour les éléments de commande).</li>
<li><b>Titre</b> : le commentaire de l'élément s'affiche au-dessus comme titre.</li>
<li><b>Tri</b> : l'ordre des éléments sur la page (-1 … 10000) ; les autres éléments se décalent.</li>
<li><b>HTML (En-tête)</b> et <b>HTML (Pied de page)</b> : vos propres lignes HTML avant et après l'élément, par exemple une explication ou un lien.</li>
</ul>
<p>La publication du panneau entier se règle dans les options du panneau de contrôle (WebServer › Publier).</p>)~");

}  // namespace
