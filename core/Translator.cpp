#include "core/Translator.h"

#include <vector>

#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

std::uint8_t LanguageIndex = 0;

namespace {
// The run's notes close each component's heading as the language writes a colon.
[[maybe_unused]] const bool gHeadingEndInstalled =
    (devnotes::SetHeadingEndSource([] { return LanguageIndex == 2 ? " :" : ":"; }), true);
}  // namespace

namespace {
// Entries stay in the order they were added, because Translate takes the first match; sorting or
// inserting at the front would change which wording wins. The texts here are already ANSI, ready
// to be compared with ANSI keys. No lock is taken in this code, so filling or clearing must not
// overlap with lookups on another thread.
std::vector<TTranslation> g_dict;

// One row of the built-in table. Plain pointers to literals let the table be constexpr, with no
// strings built until InitTranslator runs. The rows are UTF-8, so they are not for direct
// comparison with the program's ANSI texts; g_dict is the form to search.
struct Triple {
  const char* german;
  // Returned when LanguageIndex is 1. It need not be unique: "Kein" and "Keine" both give "None",
  // so an English text cannot be traced back to one German key.
  const char* english;
  // Returned when LanguageIndex is 2. The space that French sets before a colon is part of the
  // text, as in "pièces jointes :" for "Anhänge:", so code that joins such a text with a value
  // must not add it again.
  const char* french;
};

// German key, English, French; the order is the lookup order, so a repeated German text is
// found at its first place only. Written in UTF-8 here, kept as ANSI.
constexpr Triple kEntries[] = {
    {"Abfolgen", "Sequences", "Séquences"},
    {"Bearbeiten", "Edit", "Editer"},
    {"Eingänge", "Inputs", "Entrées"},
    {"Ausgänge", "Outputs", "Sorties"},
    {"Relais", "Relays", "Relais"},
    {"Adressbereich", "Address range", "Gamme d'adress"},
    {"Kanäle", "Channels", "Canaux"},
    {"Verzögerung", "Delay", "Délais"},
    {"Intervall", "Interval", "Intervale"},
    {"Frequenz", "Frequency", "Fréquence"},
    {"Dauer", "Duration", "Durée"},
    {"Einschaltverzögerung", "On delay", "Délais On"},
    {"Ausschaltverzögerung", "Off delay", "Délais Off"},
    {"Auflösung", "Resolution", "Résolution"},
    {"Bereich", "Range", "Gamme"},
    {"Schwelle", "Threshold", "Seuil"},
    {"Wert", "Value", "Valeur"},
    {"Abtastrate", "Sample rate", "Taux d'echantillonage"},
    {"Anzahl der Messwerte zur Bildung des Mittelwertes", "Number of samples for mean value", "Nombre d'échantillons pour valeur moyenne"},
    {"Formel", "Formula", "Formule"},
    {"Zeitbasis", "Time base", "Base de temps"},
    {"Bezeichnung", "Label", "Désignation"},
    {"Systemtakte", "System clocks", "Horloge système"},
    {"Ausgang", "Output", "Sortie"},
    {"Eingang", "Input", "Entrée"},
    {"Analog", "Analogue", "Analogique"},
    {"Digital", "Digital", "Digitale"},
    {"Datei", "File", "Fichier"},
    {"Parameter", "Parameter", "Paramètres"},
    {"Fenster", "Window", "Fenêtre"},
    {"Aktion", "Action", "Action"},
    {"Normal", "Normal", "Normal"},
    {"Maximiert", "Maximized", "Maximisé"},
    {"Minimiert", "Minimized", "Minimisé"},
    {"Datei überschreiben", "Overwrite file", "Ré-écriture fichier"},
    {"Zeit aufzeichnen", "Record time", "Enregistre heure"},
    {"Zeit", "Time", "Heure"},
    {"Datum aufzeichnen", "Record date", "Enregistre date"},
    {"Dateipräfix", "File prefix", "Fichier préfixe"},
    {"Datei überschreiben", "Overwrite file", "Fichier recouvrir"},
    {"Funktion", "Function", "Fonction"},
    {"Wiedergabeschleife", "Loop playback", "Lecture en boucle"},
    {"Aufzeichnung in Datei", "Record to file", "Enregistrement dans fichier"},
    {"Frontplatte", "Front panel", "Panneau de contrôle"},
    {"Titel", "Title", "Titre"},
    {"Schriftart", "Font", "Fonte"},
    {"Stil", "Style", "Style"},
    {"Text", "Text", "Texte"},
    {"Farbe", "Colour", "Couleur"},
    {"Fett", "Bold", "Gras"},
    {"Kursiv", "Italic", "Italique"},
    {"Durchgestrichen", "Strikeout", "Barré"},
    {"Unterstrichen", "Underline", "Souligné"},
    {"Links", "Left", "Gauche"},
    {"Mitte", "Center", "Centrer"},
    {"Rechts", "Right", "Droite"},
    {"Oben", "Top", "Haut"},
    {"Unten", "Bottom", "Bas"},
    {"Ausrichtung", "Alignment", "Alignement"},
    {"Zur Laufzeit einstellbar", "Editable at run-time", "Modifiable en mode-RUN"},
    {"Hinweistext", "Hint", "Commentaire"},
    {"Stellen", "Digits", "Chiffres"},
    {"Vorgabe", "Default", "Défaut"},
    {"Hintergrund", "Background", "Fond"},
    {"Server", "Server", "Serveur"},
    {"Thema", "Topic", "Sujet"},
    {"Objekt", "Item", "Objet"},
    {"Kreis", "Circle", "Cercle"},
    {"Ellipse", "Ellipse", "Ellipse"},
    {"Dreieck", "Triangle", "Triangle"},
    {"Rechteck", "Rectangle", "Rectangle"},
    {"Rechteck, abgerundet", "Rectangle, rounded", "Rectangle, arrondi"},
    {"Quadrat", "Square", "Carré"},
    {"Quadrat, abgerundet", "Square, rounded", "Carré, arrondi"},
    {"Halbkreis", "Semicircle", "Demi-cercle"},
    {"Trapez", "Trapezium", "Trapèze"},
    {"Raute", "Rhomb", "Losange"},
    {"Stiftbreite", "Pen width", "Epaisseur du crayon"},
    {"Stiftfarbe", "Pen colour", "Couleur du crayon"},
    {"Füllfarbe", "Fill colour", "Couleur de remplissage"},
    {"Fläche", "Area", "Surface"},
    {"Mittelstellung einrastend", "Snap to centre", "Crantage au centre"},
    {"Automatische Rückstellung", "Automatic return", "Retour automatique"},
    {"Rund", "Circle", "Cercle"},
    {"Eckig", "Rectangle", "Rectangle"},
    {"Dreieck oben", "Triangle up", "Triangle 1"},
    {"Dreieck unten", "Triangle down", "Triangle 2"},
    {"Dreieck links", "Triangle left", "Triangle 3"},
    {"Dreieck rechts", "Triangle right", "Triangle 4"},
    {"Leuchttext", "Illuminated text", "Texte lumineux"},
    {"Optionen", "Options", "Options"},
    {"Blau", "Blue", "Bleu"},
    {"Grün", "Green", "Vert"},
    {"Gelb", "Yellow", "Jaune"},
    {"Rot", "Red", "Rouge"},
    {"Silber", "Silver", "Argent"},
    {"Grau", "Grey", "Gris"},
    {"Anzahl", "Number", "Nombre"},
    {"Abstand", "Distance", "Distance"},
    {"Auf", "Up", "Haut"},
    {"Ab", "Down", "Bas"},
    {"Form", "Shape", "Forme"},
    {"Orientierung", "Orientation", "Orientation"},
    {"Modus", "Mode", "Mode"},
    {"Balken", "Beam", "Rampe"},
    {"Punkt", "Point", "Point"},
    {"Anstiegszeit", "Attack time", "Temps d'hausse"},
    {"Abfallzeit", "Decay time", "Temps de descente"},
    {"Grenze", "Limit", "Limite"},
    {"Waagerecht", "Horizontal", "Horizontal"},
    {"Senkrecht", "Vertical", "Vertical"},
    {"Horizontal", "Horizontal", "Horizontal"},
    {"Vertikal", "Vertical", "Vertical"},
    {"Rad", "Wheel", "Roue"},
    {"Rändelung", "Knurling", "Moletage"},
    {"Teilungen", "Divisions", "Divisions"},
    {"Start", "Start", "Début"},
    {"Skale", "Scale", "Echelle"},
    {"Charakteristik", "Characteristic", "Caractéristique"},
    {"Linear", "Linear", "Linéaire"},
    {"Logarithmisch", "Logarithmic", "Logarithmique"},
    {"Kein", "None", "Aucun"},
    {"Keine", "None", "Aucun"},
    {"Knopf", "Knob", "Bouton"},
    {"Zeiger", "Pointer", "Pointeur"},
    {"Metallisch", "Metallic", "Métallique"},
    {"Plastik", "Plastic", "Plastique"},
    {"Ganze Werte", "Integer values", "Valeurs entières"},
    {"Einheit", "Unit", "Unité"},
    {"Kartesisch", "Cartesian", "Cartésien"},
    {"Polar", "Polar", "Polaire"},
    {"Raster", "Grid", "Grille"},
    {"Raster im Vordergrund", "Grid in front", "Grille dans l'avant"},
    {"Mittellinie", "Center line", "Axe central"},
    {"Nulllinien", "Zero-lines", "Lignes zéro"},
    {"Export", "Export", "Exportation"},
    {"Import", "Import", "Importer"},
    {"Format", "Format", "Format"},
    {"Druckgröße", "Print size", "Taille d'impression"},
    {"Zeitbasis", "Time base", "Base de temps"},
    {"Kanal", "Channel", "Canal"},
    {"Dauer", "Duration", "Durée"},
    {"Überschrift", "Caption", "Légende"},
    {"Spalte", "Column", "Colonne"},
    {"Höhe", "Height", "Hauteur"},
    {"Breite", "Width", "Largeur"},
    {"Fest", "Fixed", "Fixe"},
    {"Fliesskomma", "Float", "Flottante"},
    {"Hexadezimal", "Hexadecimal", "Hexadécimaux"},
    {"Binär", "Binary", "Binairement"},
    {"Exponentiell", "Exponential", "Exponentiel"},
    {"Erzeugen", "Create", "Créez"},
    {"Vorlagen", "Templates", "Templates"},
    {"Name", "Name", "Nom"},
    {"Dicke", "Thickness", "Épaisseur"},
    {"Anzeige", "Display", "Affichage"},
    {"Inaktive Segmente", "Inactive segments", "Segments inactifs"},
    {"Drehung", "Rotation", "Rotation"},
    {"Rand", "Border", "Bordure"},
    {"Erhöhung", "Raised", "Surélevée"},
    {"Vertiefung", "Lowered", "Sous jacente"},
    {"Spannung", "Voltage", "Tension"},
    {"Messwerk", "Meter", "Vumètre"},
    {"Charakteristik", "Characteristic", "Caractéristique"},
    {"Spiegel", "Mirror", "Miroir"},
    {"Trägheit", "Damping", "Amortissement"},
    {"Typ", "Type", "Type"},
    {"Alarm", "Alarm", "Alarme"},
    {"Täglich", "Daily", "Tous les jours"},
    {"Montag", "Monday", "Lundi"},
    {"Dienstag", "Tuesday", "Mardi"},
    {"Mittwoch", "Wednesday", "Mercredi"},
    {"Donnerstag", "Thursday", "Jeudi"},
    {"Freitag", "Friday", "Vendredi"},
    {"Samstag", "Saturday", "Samedi"},
    {"Sonntag", "Sunday", "Dimanche"},
    {"Wochentag", "Day of week", "Jour ouvrable"},
    {"Filter", "Filter", "Filtre"},
    {"Sensorausgänge", "Sensor outputs", "Sorties de sonde"},
    {"Polarität", "Polarity", "Polarité"},
    {"Oszillator", "Oscillator", "Oscillateur"},
    {"Basisadresse", "Base address", "Adresse de base"},
    {"Unipolar", "Unipolar", "Unipolaire"},
    {"Bipolar", "Bipolar", "Bipolaire"},
    {"Karte", "Card", "Carte"},
    {"Karten", "Cards", "Cartes"},
    {"Richtung", "Direction", "Direction"},
    {"A/D", "A/D", "A/N"},
    {"Adresse", "Address", "Adresse"},
    {"Sensor", "Sensor", "Capteur"},
    {"Zähler", "Counter", "Compteur"},
    {"Gerät", "Device", "Appareil"},
    {"Kanal deaktivieren", "Disable channel", "Désactiver le canal"},
    {"Übertragung", "Transmission", "Transmission"},
    {"Signal", "Signal", "Signal"},
    {"Seriennummer", "Serial number", "Numéro de série"},
    {"Treiber", "Driver", "Pilote"},
    {"Unformatiert", "Unformated", "Unformated"},
    {"Temperatur", "Temperature", "Température"},
    {"Eigenschaften", "Properties", "Propriétés"},
    {"Sämtliche Eigenschaften für gewählte Objekte übernehmen?", "Assign all properties to selected objects?", "Assignez toutes les propriétés aux objets choisis?"},
    {"Linie", "Line", "Ligne"},
    {"Rahmen", "Frame", "Cadre"},
    {"Panel", "Panel", "Panneau"},
    {"Größe", "Size", "Taille"},
    {"Trennzeichen", "Separator", "Séparateur"},
    {"Verstärkung", "Gain", "Gain"},
    {"Aktivieren", "Enable", "Activer"},
    {"Drucken", "Print", "Imprimer"},
    {"Kopieren", "Copy", "Copier"},
    {"Kleine Titelzeile", "Small title bar", "Petite barre de titre"},
    {"Letzte Einstellung merken", "Remember last settings", "Mémoriser les derniers réglages"},
    {"Hinweistexte anzeigen", "Show hints", "Montrer commentaires"},
    {"Laufzeit-Optionen", "Run-time options", "Options mode-RUN"},
    {"Einstellungen laden", "Load settings", "Charger les réglages"},
    {"Einstellungen speichern", "Save settings", "Sauvegarder les réglages"},
    {"Konfiguration", "Configuration", "Configuration"},
    {"Hinweistexte ein-/ausschaltbar", "Hints can be switched on/off", "Commentaires activables"},
    {"Zwischenablage", "Clipboard", "Presse-papiers"},
    {"Größe einstellbar", "Resizable", "Taille modifiable"},
    {"Vollbild", "Full screen", "Plein écran"},
    {"Hilfe", "Help", "Aide"},
    {"Werkzeugleiste", "Toolbar", "Barre d'outils"},
    {"Werkzeug", "Tool", "Outil"},
    {"Anwendung", "Application", "Application"},
    {"Hardware", "Hardware", "Matériel"},
    {"Offen", "Open", "Ouvert"},
    {"Geschlossen", "Closed", "Fermé"},
    {"Wiedergabe", "Playback", "Lecture"},
    {"Hotkey", "Hotkey", "Raccourci"},
    {"Hotkeys", "Hotkeys", "Raccourci"},
    {"Hinzufügen", "Add", "Ajouter"},
    {"Löschen", "Delete", "Effacer"},
    {"String", "String", "Chaîne"},
    {"Empfänger", "Receivers", "Récepteurs"},
    {"Zeitfenster", "Time window", "Fenêtre de temps"},
    {"Wetter", "Weather", "Météo"},
    {"Sprung", "Jump", "Report"},
    {"Ziel", "Destination", "Destination"},
    {"Knöpfe", "Buttons", "Boutons"},
    {"Knopf", "Button", "Bouton"},
    {"Achsen", "Axes", "Axes"},
    {"Torzeit", "Gate time", "Temps de porte"},
    {"Veröffentlichen", "Publish", "Publier"},
    {"Sortierung", "Sort order", "Tri"},
    {"Kopf", "Header", "En-tête"},
    {"Fuss", "Footer", "Pied de page"},
    {"Niemals", "Never", "Jamais"},
    {"Nur zur Laufzeit", "Only at run-time", "Seulement en mode-RUN"},
    {"Jederzeit", "Always", "Toujours"},
    {"Absenden", "Submit", "Submit"},
    {"Abmessungen", "Dimensions", "Dimensions"},
    {"Versatz", "Offset", "Décalage"},
    {"Bord", "Board", "Carte"},
    {"Beschreibung", "Description", "Description"},
    {"Kurzbezeichnung", "Short name", "Nom court"},
    {"Erscheint in Stückliste", "Appears in components list", "Apparaît dans la liste de composants"},
    {"Bauteil", "Component", "Composant"},
    {"Durchmesser", "Diameter", "Diamètre"},
    {"Lötauge", "Pad", "Pastille"},
    {"Bohrung", "Drill hole", "Perçage"},
    {"Stift", "Pin", "Broche"},
    {"Füllung", "Fill", "Remplissage"},
    {"Winkel", "Angle", "Angle"},
    {"Im Uhrzeigersinn", "Clockwise", "Sens horaire"},
    {"Gegen den Uhrzeigersinn", "Counter-clockwise", "Sens anti-horaire"},
    {"Drehen", "Rotate", "Tourner"},
    {"Kennung", "Identifier", "Identifiant"},
    {"Erscheint in Stückliste", "Appears in components list", "Apparaît dans la liste de composants"},
    {"Gruppe", "Group", "Groupe"},
    {"Platine", "Circuit board", "Circuit imprimé"},
    {"Potenzial", "Potential", "Potentiel"},
    {"Ursprung", "Origin", "Origine"},
    {"Kupfer", "Copper", "Cuivre"},
    {"Ansicht", "View", "Vue"},
    {"Einfügen", "Insert", "Insérer"},
    {"Sonderzeichen", "Special characters", "Caractères spéciaux"},
    {"Kacheln", "Tiles", "Mosaïque"},
    {"Position", "Position", "Position"},
    {"Pfad", "Path", "Chemin"},
    {"Sichtbarkeit", "Visibility", "Visibilité"},
    {"Auf allen Frontplatten", "On all front panels", "Sur tous les panneaux de contrôle"},
    {"Zur Laufzeit unsichtbar", "Invisible at run-time", "Invisible en mode-RUN"},
    {"Im Kompilat unsichtbar", "Invisible in compiled program", "Invisible dans le programme compilé"},
    // Sliders and potentiometers: a refused range in their settings.
    {"Bereich und Vorgabe müssen ganze Zahlen von -32768 bis 32767 sein, die Grenzen verschieden.",
     "Range and preset must be whole numbers from -32768 to 32767, the limits different.",
     "La plage et la valeur par défaut doivent être des nombres entiers de -32768 à 32767, les limites différentes."},
    {"Bereich und Vorgabe müssen Zahlen sein, die Grenzen verschieden.",
     "Range and preset must be numbers, the limits different.",
     "La plage et la valeur par défaut doivent être des nombres, les limites différentes."},
    // Panel counter: a preset that is no whole number.
    {"ist kein gültiger Integerwert", "is not a valid integer value", "n'est pas une valeur entière valide"},
    // Value table: no spreadsheet, word processor or text editor to hand the table to.
    {"Kein Programm zum Öffnen der Tabelle gefunden.", "No program found to open the table.",
     "Aucun programme trouvé pour ouvrir le tableau."},
    // Y(t) recorder: how its X axis shows time.
    {"Relativ", "Relative", "Relatif"},
    {"Absolut", "Absolute", "Absolu"},
    // User library component: its import form and the question before a project's library loads.
    {"DLL-Datei", "DLL file", "Fichier DLL"},
    {"Keine DLL-Datei geladen.", "No DLL file loaded.", "Aucun fichier DLL chargé."},
    {"&DLL importieren...", "&Import DLL...", "&Importer DLL..."},
    {"&Einstellungen...", "&Configure...", "&Configurer..."},
    {"Importierte Funktionen", "Imported functions", "Fonctions importées"},
    {"Keine Funktionen importiert.", "No functions imported.", "Aucune fonction importée."},
    {"&OK", "&OK", "&OK"},
    {"&Abbrechen", "&Cancel", "&Annuler"},
    {"Das Projekt möchte eine eigene Bibliothek laden:", "The project wants to load a library of its own:",
     "Le projet veut charger une bibliothèque propre :"},
    {"Ihr Code läuft mit allen Rechten des Programms. Mit Ja wird sie geladen; nur zulassen, wenn Projekt und "
     "Bibliothek aus vertrauenswürdiger Quelle stammen.",
     "Its code runs with all the rights of the program. Yes loads it; allow it only when project and library come "
     "from a trusted source.",
     "Son code s'exécute avec tous les droits du programme. Oui la charge ; ne l'autoriser que si le projet et la "
     "bibliothèque proviennent d'une source sûre."},
    // E-mail sender, audio input, sound module and the media elements.
    {"Passwort für", "Password for", "Mot de passe pour"},
    // The trust question before a run of a project that acts outside the program.
    {"Dieses Projekt will außerhalb des Programms handeln, wenn es läuft:",
     "This project wants to act outside the program when it runs:",
     "Ce projet veut agir en dehors du programme pendant son exécution :"},
    {"Mit Ja geschieht das bei jedem Start, bis sich diese Einstellungen ändern.",
     "Yes allows it at every start until these settings change.",
     "Oui l'autorise à chaque démarrage jusqu'à ce que ces réglages changent."},
    {"Mit Ja geschieht das bei diesem Start; gefragt wird bei jedem Start, weil sich nicht alles prüfen lässt.",
     "Yes allows it for this start; it asks at every start, as not everything can be checked.",
     "Oui l'autorise pour ce démarrage ; la question revient à chaque démarrage, car tout ne peut pas être vérifié."},
    {"Mit Nein läuft das Projekt, aber diese Bauteile bleiben untätig. Nur zulassen, wenn das Projekt aus "
     "vertrauenswürdiger Quelle stammt.",
     "No runs the project with these components idle. Allow it only when the project comes from a trusted source.",
     "Non exécute le projet avec ces composants inactifs. Ne l'autoriser que si le projet provient d'une source sûre."},
    {"geändert, seit Sie es zugelassen haben:", "changed since you allowed it:", "modifié depuis que vous l'avez autorisé :"},
    {"eine andere Datei als die, die Sie zugelassen haben:", "another file than the one you allowed:",
     "un autre fichier que celui que vous avez autorisé :"},
    {"und weitere:", "and more:", "et d'autres :"},
    {"startet:", "starts:", "lance :"},
    {"startet jeden Befehl, den seine Eingänge nennen", "starts any command its inputs name",
     "lance toute commande que nomment ses entrées"},
    {"lädt die Bibliothek:", "loads the library:", "charge la bibliothèque :"},
    {"sendet E-Mail über", "sends mail through", "envoie des e-mails par"},
    {"Anhänge:", "attachments:", "pièces jointes :"},
    {"schreibt in:", "writes to:", "écrit dans :"},
    {"schreibt in eine Datei, die noch andere Namen hat; wo sie sonst liegt, lässt sich nicht sagen, und ein Programm, das ein Projekt startet, kann ausführen, was geschrieben wird:",
     "writes to a file that has other names as well; where else it lies cannot be told, and a program a project starts may run what is written:",
     "écrit dans un fichier qui a aussi d'autres noms ; où il se trouve encore ne peut être dit, et un programme qu'un projet lance peut exécuter ce qui est écrit :"},
    {"schreibt dorthin, wo ein Programm, das dieses oder ein anderes Projekt startet, ausführen kann, was geschrieben wird:",
     "writes where a program this or another project starts may run what is written:",
     "écrit là où un programme que ce projet ou un autre lance peut exécuter ce qui est écrit :"},
    {"kann nicht geprüft werden und fragt bei jedem Start", "cannot be checked and asks at every start",
     "ne peut être vérifié et demande à chaque démarrage"},
    {"liest:", "reads:", "lit :"},
    {"über eine Verknüpfung:", "through a link:", "par un lien :"},
    {"an:", "to:", "à :"},
    {"und jede Adresse, die sein Eingang nennt", "and any address its input names",
     "et toute adresse que nomme son entrée"},
    {"an jede Adresse, die sein Eingang nennt", "to any address its input names",
     "à toute adresse que nomme son entrée"},
    {"verbindet sich mit:", "connects to:", "se connecte à :"},
    {"öffnet jede Webadresse, die sein Eingang nennt", "opens any web address its input names",
     "ouvre toute adresse web que nomme son entrée"},
    {"kopiert in das Programm:", "copies into the program:", "copie dans le programme :"},
    {"veröffentlicht die Hilfedatei:", "publishes the help file:", "publie le fichier d'aide :"},
};
}  // namespace

// Must run before the first Translate. It can run again, since the old list is dropped first and
// the built-in rows are not doubled, but entries added through AddTranslation are lost then and
// have to be added anew. The language plays no part here: the three columns are loaded together,
// so switching LanguageIndex later needs no reload.
void InitTranslator() {
  g_dict.clear();
  // Room for the whole built-in table is set aside at once, so the loop below does not move the
  // entries as it grows. Later additions can still make the vector reallocate.
  g_dict.reserve(std::size(kEntries));
  // The key has to be converted as well as the translations, because Translate compares bytes. The
  // ä of "Eingänge" is the two bytes C3 A4 in UTF-8 but the single byte E4 in Windows-1252, so an
  // unconverted key would not match an ANSI one. Plain ASCII keys such as "Wert" would match
  // either way, which makes a slip here easy to overlook in a quick test.
  for (const auto& e : kEntries) AddTranslation(Utf8ToAnsi(e.german), Utf8ToAnsi(e.english), Utf8ToAnsi(e.french));
}

void AddTranslation(const std::string& german, const std::string& english, const std::string& french) {
  // Appending may move the whole list to new memory. References or iterators into TranslationList
  // taken before the call must not be used after it.
  g_dict.emplace_back(german, english, french);
}

std::string Translate(const std::string& germanKey) {
  // A linear walk on purpose: the first entry of a German text wins over later ones.
  for (const auto& t : g_dict) {
    // The match is exact: case, spaces and punctuation count. With the built-in table, "Knopf" in
    // English gives "Knob", since that row stands before the one with "Button". In the same way
    // "Datei überschreiben" in French gives "Ré-écriture fichier", and the later "Fichier
    // recouvrir" is not reached. A new meaning for a German word already listed therefore needs a
    // key of its own.
    if (t.German != germanKey) continue;
    // Each branch returns, so the walk ends at the first match whatever the language; a later
    // duplicate is not tried even when LanguageIndex is out of range.
    switch (LanguageIndex) {
      case 0: return t.German;
      case 1: return t.English;
      case 2: return t.French;
      // Reached with a LanguageIndex of 3 or more. The German text is at hand but is not used as a
      // substitute, unlike in ByLanguage.
      default: return "???";
    }
  }
  // The walk ended without a match, which includes an empty list.
  return "???";
}

// Empties the dictionary and gives up its memory. Translate may still be called afterwards but
// finds nothing; InitTranslator fills the list again. References into TranslationList's entries
// are invalid from here on, while strings returned by Translate are copies and survive.
void FreeTranslator() {
  g_dict.clear();
  // clear destroys the entries but keeps the vector's capacity; this asks for that memory to be
  // released too. The standard leaves the request non-binding, so nothing may depend on the
  // capacity being 0.
  g_dict.shrink_to_fit();
}

// Hands out the live list, not a copy, so later additions show up in it. It holds repeated German
// texts as well: "Zeitbasis" is there twice after InitTranslator. Code that builds a map from it
// must keep the first entry of a key to agree with Translate. The list itself stays at the same
// place, but its entries do not outlast a refill, a clear or an addition that reallocates.
const std::vector<TTranslation>& TranslationList() { return g_dict; }

// Returns the language number from SPRACHE.INI in the given folder, or 0, German, when the file is
// not found or has no such entry. A caller cannot tell a missing file from a stored 0. The number
// comes back as read, without a range check: a 7 in the file is returned as 7. LanguageIndex is
// not touched.
int ReadSpracheIni(const std::string& folder) {
  auto path = files::FindNoCase(folder, "SPRACHE.INI");
  // The order of the two tests matters: path may be empty, and only the first test makes it valid
  // to dereference in the second.
  if (!path || !files::FileExists(*path)) return 0;
  // Section and key share one name, so a file with the section [Sprache] and the line Sprache=1
  // gives 1, English. The last argument is the default for a missing entry. The ini object is a
  // temporary that is gone after this statement, and only the plain number leaves it.
  return TMemIniFile(*path).ReadInteger("Sprache", "Sprache", 0);
}

// The form for the usual case, with the program's own folder; the lookup and its fallback to 0 are
// those of the other overload.
int ReadSpracheIni() { return ReadSpracheIni(files::ProgramDir()); }

// For a table of texts kept by the caller, in the order German, English, French. It returns a
// reference into that array without copying, so the array must live as long as the result is used;
// a temporary array would leave the reference dangling after the statement. The range test comes
// before the indexing because a LanguageIndex of 3 or more would read past the three elements;
// such a value gets element 0, the German text.
const std::string& ByLanguage(const std::string (&texts)[3]) { return texts[LanguageIndex < 3 ? LanguageIndex : 0]; }

// For texts written at the place of use. It returns a copy, so literals and other temporaries may
// be passed and the result kept. The texts go through unconverted and must already be ANSI, which
// is why StreamErrorText spells ü as \xFC. As no dictionary is involved, it also works before
// InitTranslator and after FreeTranslator, which suits error messages. The three arguments are
// built on each call, whichever one is picked.
std::string ByLanguage(const std::string& de, const std::string& en, const std::string& fr) {
  // German is the last branch and so also catches values out of range: 1 gives en, 2 gives fr, and
  // 0 or 7 gives de.
  return LanguageIndex == 1 ? en : LanguageIndex == 2 ? fr : de;
}
