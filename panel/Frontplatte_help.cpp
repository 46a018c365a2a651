// Help pages of the front panel window and of its options dialog.
#include "core/HelpText.h"

namespace {

// Builds two help pages as constants that exist only for what their constructors do: they sit in
// an unnamed namespace and nothing here refers to them, so they take effect during static
// initialisation, 5400 before 5000. Each takes a number, three titles and three HTML bodies, in
// the order German, English, French, so a changed fact must be changed in three places. The bodies
// are raw strings that end only at a closing parenthesis followed by a tilde and a quote; plain
// quotes and parentheses, as in "Remember last settings", need no escape. Keys such as F4 and F5
// are named in both pages and must stay alike.
const THelpPageRegistrar kPanelOptions(
    5400, "Frontplatte: Optionen", "Front panel: options", "Panneau de contrôle : options",
    R"~(<p>Dieser Dialog stellt die Frontplatte als Ganzes ein: Titel, Aussehen, was der Benutzer zur Laufzeit darf, und die Veröffentlichung im Web. Er öffnet sich mit der Schaltfläche <b>Konfiguration: Frontplatte...</b> (F7) der Frontplatte.</p>
<h2>Optionen</h2>
<ul>
<li><b>Titel</b>: die Titelzeile des Frontplattenfensters.</li>
<li><b>Name</b>: die Beschriftung des gerade gezeigten Reiters (der Frontplattenseite).</li>
<li><b>Farbe</b>: die Hintergrundfarbe; Elemente, die ihre Farbe an die Frontplatte anpassen, übernehmen sie.</li>
<li><b>Icon</b>: eine .ico-Datei für das Fenster (und das kompilierte Programm).</li>
<li><b>Letzte Einstellung merken</b>: die Stellungen der Bedienelemente werden beim Stoppen gespeichert und beim nächsten Start wiederhergestellt; sonst kehren sie zu ihren Vorgaben zurück.</li>
<li><b>Kleine Titelzeile</b>: eine schmale Titelzeile.</li>
<li><b>Hinweistexte anzeigen</b>: die Hinweise der Elemente erscheinen beim Überfahren mit der Maus.</li>
</ul>
<h2>Laufzeit-Optionen</h2>
<ul>
<li><b>Werkzeugleiste</b>: Offen, Auto (klappt auf, wenn die Maus an den Rand kommt) oder Geschlossen.</li>
<li><b>Einstellungen laden</b>, <b>Einstellungen speichern</b>: zeigen die Schaltflächen, mit denen der Benutzer Stellungen als .EST-Datei lädt (F3) oder speichert (F2).</li>
<li><b>Konfiguration: Frontplatte</b>, <b>Konfiguration: Anwendung</b>, <b>Konfiguration: Hardware</b>: zeigen die Schaltflächen für diesen Dialog (nur außerhalb eines Laufs), für den Objektbaum der zur Laufzeit einstellbaren Bauteile und für die Hardware-Einstellungen (F6).</li>
<li><b>Hinweistexte ein-/ausschaltbar</b>, <b>Drucken</b>, <b>Zwischenablage</b>, <b>Hilfe</b>: zeigen die Schaltflächen für Hinweise (F8), Drucken (F5), Kopieren als Bild (F4) und das Hilfedokument (F1).</li>
<li><b>Datei [Hilfe]</b>: das Dokument, das die Hilfe-Schaltfläche öffnet (Text, HTML, PDF …).</li>
<li><b>Grösse einstellbar</b>: das Fenster lässt sich zur Laufzeit vergrößern; <b>Vollbild</b>: die Frontplatte füllt den Bildschirm.</li>
</ul>
<h2>WebServer</h2>
<ul>
<li><b>Veröffentlichen</b>: Niemals, Nur zur Laufzeit oder Jederzeit – ob die Frontplatte als Webseite bereitgestellt wird.</li>
<li><b>Refresh [s]</b>: nach wie vielen Sekunden (40 … 3600) der Browser die Seite neu lädt.</li>
</ul>
<p>Mit OK werden die Einstellungen sofort übernommen; die Stellungen aller Elemente kehren zu ihren Vorgaben zurück, wenn „Letzte Einstellung merken“ aus ist.</p>)~",
    R"~(<p>This dialog sets up the front panel as a whole: its title and look, what the user may do at run-time, and publishing on the web. It opens with the front panel's <b>Configuration: Front panel...</b> button (F7).</p>
<h2>Options</h2>
<ul>
<li><b>Title</b>: the title bar of the front panel window.</li>
<li><b>Name</b>: the caption of the tab (panel page) shown now.</li>
<li><b>Colour</b>: the background colour; elements that match their colour to the panel take it.</li>
<li><b>Icon</b>: an .ico file for the window (and the compiled program).</li>
<li><b>Remember last settings</b>: the positions of the controls are saved when the run stops and restored at the next start; otherwise they return to their presets.</li>
<li><b>Small title bar</b>: a narrow title bar.</li>
<li><b>Show hints</b>: the elements' hints appear when the mouse passes over them.</li>
</ul>
<h2>Run-time options</h2>
<ul>
<li><b>Toolbar</b>: Open, Auto (unfolds when the mouse comes to the edge) or Closed.</li>
<li><b>Load settings</b>, <b>Save settings</b>: show the buttons with which the user loads (F3) or saves (F2) control positions as an .EST file.</li>
<li><b>Configuration: Front panel</b>, <b>Configuration: Application</b>, <b>Configuration: Hardware</b>: show the buttons for this dialog (only outside a run), for the object tree of the components adjustable at run-time, and for the hardware settings (F6).</li>
<li><b>Hints can be switched on/off</b>, <b>Print</b>, <b>Clipboard</b>, <b>Help</b>: show the buttons for hints (F8), printing (F5), copying as a picture (F4) and the help document (F1).</li>
<li><b>File [Help]</b>: the document that the help button opens (text, HTML, PDF …).</li>
<li><b>Resizable</b>: the window can be resized at run-time; <b>Full screen</b>: the panel fills the screen.</li>
</ul>
<h2>WebServer</h2>
<ul>
<li><b>Publish</b>: Never, Only at run-time or Always – whether the panel is offered as a web page.</li>
<li><b>Refresh [s]</b>: after how many seconds (40 … 3600) the browser reloads the page.</li>
</ul>
<p>OK applies the settings at once; the positions of all elements return to their presets when "Remember last settings" is off.</p>)~",
    R"~(<p>Cette boîte de dialogue règle le panneau de contrôle dans son ensemble : titre et aspect, ce que l'utilisateur peut faire en mode-RUN, et la publication sur le web. Elle s'ouvre par le bouton <b>Configuration : Panneau de contrôle...</b> (F7) du panneau.</p>
<h2>Options</h2>
<ul>
<li><b>Titre</b> : la barre de titre de la fenêtre du panneau.</li>
<li><b>Nom</b> : le libellé de l'onglet (page du panneau) affiché.</li>
<li><b>Couleur</b> : la couleur de fond ; les éléments qui adaptent leur couleur au panneau la reprennent.</li>
<li><b>Icon</b> : un fichier .ico pour la fenêtre (et le programme compilé).</li>
<li><b>Mémoriser les derniers réglages</b> : les positions des éléments de commande sont enregistrées à l'arrêt et restaurées au démarrage suivant ; sinon elles reviennent à leurs valeurs prédéfinies.</li>
<li><b>Petite barre de titre</b> : une barre de titre étroite.</li>
<li><b>Montrer commentaires</b> : les info-bulles des éléments apparaissent au passage de la souris.</li>
</ul>
<h2>Options mode-RUN</h2>
<ul>
<li><b>Barre d'outils</b> : Ouvert, Auto (se déplie quand la souris atteint le bord) ou Fermé.</li>
<li><b>Charger les réglages</b>, <b>Sauvegarder les réglages</b> : affichent les boutons avec lesquels l'utilisateur charge (F3) ou enregistre (F2) les positions dans un fichier .EST.</li>
<li><b>Configuration : Panneau de contrôle</b>, <b>Configuration : Application</b>, <b>Configuration : Matériel</b> : affichent les boutons de cette boîte (hors exécution seulement), de l'arborescence des composants modifiables en mode-RUN et des réglages du matériel (F6).</li>
<li><b>Commentaires activables</b>, <b>Imprimer</b>, <b>Presse-papiers</b>, <b>Aide</b> : affichent les boutons des info-bulles (F8), de l'impression (F5), de la copie en image (F4) et du document d'aide (F1).</li>
<li><b>Fichier [Aide]</b> : le document ouvert par le bouton d'aide (texte, HTML, PDF …).</li>
<li><b>Taille modifiable</b> : la fenêtre se redimensionne en mode-RUN ; <b>Plein écran</b> : le panneau occupe tout l'écran.</li>
</ul>
<h2>WebServer</h2>
<ul>
<li><b>Publier</b> : Jamais, Seulement en mode-RUN ou Toujours – si le panneau est proposé comme page web.</li>
<li><b>Refresh [s]</b> : au bout de combien de secondes (40 … 3600) le navigateur recharge la page.</li>
</ul>
<p>OK applique les réglages aussitôt ; les positions de tous les éléments reviennent à leurs valeurs prédéfinies si « Mémoriser les derniers réglages » est désactivé.</p>)~");

// The page for the whole window, built with the same argument order as the options page, so a
// title and its body must stay at matching places or a reader gets one language under another's
// heading. The grid steps 4, 8, 16 and 32 repeat those SetGridStepButton takes; a new step needs
// all three texts changed. The toolbar is described as depending on the options because a hidden
// button also blocks its command: CopyBtnClick and PrintBtnClick return at once while their button
// is hidden, so F4 and F5 must not be promised without that condition.
const THelpPageRegistrar kPanelWindow(
    5000, "Die Frontplatte", "The front panel", "Le panneau de contrôle",
    R"~(<p>Die Frontplatte ist die Bedienoberfläche eines Projekts: Schalter, Regler, Anzeigen, Schreiber und andere Elemente, die zu Bauteilen der Platine gehören. Sie öffnet sich mit F12 im Hauptfenster und ist beim Lauf das Fenster, mit dem der Benutzer arbeitet.</p>
<h2>Entwerfen</h2>
<ul>
<li>Ein Bauteil mit Frontplattenelement (z. B. Schalter, LED, Zahlenanzeige) legt sein Element beim Setzen auf der Platine auf der aktuellen Frontplattenseite an.</li>
<li>Elemente werden mit der Maus verschoben und an den Ecken in der Größe geändert; die Schaltflächen „Raster“ und 4, 8, 16, 32 fangen auf ein Raster, die Pfeile verschieben und richten die Auswahl aus.</li>
<li>Ein Doppelklick auf ein Element öffnet seine Eigenschaften; der Reiter oben wählt die Frontplattenseite.</li>
<li><b>Konfiguration: Frontplatte...</b> (F7) öffnet die Optionen der Frontplatte.</li>
</ul>
<h2>Zur Laufzeit</h2>
<p>Die Werkzeugleiste bietet je nach Optionen: Einstellungen laden (F3) und speichern (F2), Hardware (F6), Hinweise ein/aus (F8), Drucken (F5), Kopieren in die Zwischenablage (F4) und das Hilfedokument (F1). Schließen der Frontplatte während eines Laufs stoppt ihn.</p>)~",
    R"~(<p>The front panel is a project's user interface: switches, controls, displays, recorders and other elements that belong to components on the board. It opens with F12 in the main window and is the window the user works with during a run.</p>
<h2>Designing</h2>
<ul>
<li>A component with a panel element (e.g. switch, LED, numeric display) creates its element on the current panel page when it is placed on the board.</li>
<li>Elements are moved with the mouse and resized at their corners; the buttons "Grid" and 4, 8, 16, 32 snap to a grid, the arrows move and align the selection.</li>
<li>A double click on an element opens its properties; the tab at the top chooses the panel page.</li>
<li><b>Configuration: Front panel...</b> (F7) opens the panel's options.</li>
</ul>
<h2>At run-time</h2>
<p>Depending on the options the toolbar offers: load (F3) and save (F2) settings, hardware (F6), hints on/off (F8), print (F5), copy to the clipboard (F4) and the help document (F1). Closing the front panel during a run stops it.</p>)~",
    R"~(<p>Le panneau de contrôle est l'interface utilisateur d'un projet : interrupteurs, réglages, afficheurs, enregistreurs et autres éléments qui appartiennent aux composants du circuit. Il s'ouvre avec F12 dans la fenêtre principale et c'est la fenêtre avec laquelle l'utilisateur travaille pendant une exécution.</p>
<h2>Conception</h2>
<ul>
<li>Un composant doté d'un élément (p. ex. interrupteur, LED, afficheur numérique) crée son élément sur la page courante du panneau lorsqu'il est placé sur le circuit.</li>
<li>Les éléments se déplacent à la souris et se redimensionnent par leurs coins ; les boutons « Grille » et 4, 8, 16, 32 aimantent sur une grille, les flèches déplacent et alignent la sélection.</li>
<li>Un double-clic sur un élément ouvre ses propriétés ; l'onglet en haut choisit la page du panneau.</li>
<li><b>Configuration : Panneau de contrôle...</b> (F7) ouvre les options du panneau.</li>
</ul>
<h2>En mode-RUN</h2>
<p>Selon les options, la barre d'outils propose : charger (F3) et sauvegarder (F2) les réglages, matériel (F6), commentaires on/off (F8), imprimer (F5), copier dans le presse-papiers (F4) et le document d'aide (F1). Fermer le panneau pendant une exécution l'arrête.</p>)~");

}  // namespace
