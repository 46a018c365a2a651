// Help text of the user library component.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// Holds the help page keyed "TBTDLL", each text given in the order German, English, French.
// Adjacent literals join into one string and only a comma separates the languages, so a lost comma
// merges two of them and shifts the rest. The designated initialisers have to keep the order in
// which TDocPage declares its fields. The settings text is bare list items, while the howto text
// brings its own numbered list. Its limits belong together: 101 user values counted from 0 end at
// cell 100, which is refilled with the component's number before every call, so a library can keep
// its own data only in cells 0 to 99.
const TDocPage kDll(
    "TBTDLL",
    {.intro = {"Mit dem DLL-Import wird eine eigene Bibliothek (eine Shared Library, .so) zu einem Bauteil. Die Bibliothek "
               "meldet ihre Zahl an Ein- und Ausgängen und deren Namen und wird beim Start, in jedem "
               "Simulationsschritt und beim Stopp mit Feldern von Eingangs-, Ausgangs- und Benutzerwerten aufgerufen. So "
               "lassen sich Berechnungen oder Geräteanbindungen einbauen, die es als Bauteil nicht gibt.",
               "DLL import turns a library of your own (a shared library, .so) into a component. The library reports "
               "its numbers of inputs and outputs and their names and is called at the start, in every simulation step "
               "and at the stop with arrays of input, output and user values. This adds calculations or device links "
               "that no component offers.",
               "L'import DLL fait d'une bibliothèque personnelle (bibliothèque partagée, .so) un composant. La "
               "bibliothèque indique ses nombres d'entrées et de sorties et leurs noms, et elle est appelée au "
               "démarrage, à chaque pas de simulation et à l'arrêt avec des tableaux de valeurs d'entrée, de sortie et "
               "d'utilisateur. On intègre ainsi des calculs ou des liaisons avec des appareils qu'aucun composant "
               "n'offre."},
     .pinsNote = {"Ohne geladene Bibliothek hat das Bauteil keine Anschlüsse; danach die, die die Bibliothek meldet (bis "
                  "101 je Seite), mit ihren Namen. Zahlen gehen als Werte hin und her; mit der erweiterten Schnittstelle "
                  "auch Texte (bis 1000 Zeichen je Anschluss).",
                  "Without a loaded library the component has no pins; then those the library reports (up to 101 on "
                  "each side), with their names. Numbers pass as values both ways; with the extended interface texts "
                  "too (up to 1000 characters per pin).",
                  "Sans bibliothèque chargée, le composant n'a pas de broches ; ensuite, celles qu'indique la "
                  "bibliothèque (jusqu'à 101 de chaque côté), avec leurs noms. Les nombres passent comme valeurs dans "
                  "les deux sens ; avec l'interface étendue, les textes aussi (jusqu'à 1000 caractères par broche)."},
     .levels = false,
     .settings = {"<li>Ein Doppelklick öffnet den Dialog <b>DLL-Import</b>: <b>DLL-Datei</b> zeigt die geladene Datei, "
                  "<b>DLL importieren...</b> wählt eine Bibliothek, <b>Einstellungen...</b> ruft die Konfiguration der "
                  "Bibliothek auf (falls sie eine anbietet), <b>Importierte Funktionen</b> listet die gefundenen "
                  "Einsprungpunkte.</li>",
                  "<li>A double click opens the <b>DLL import</b> dialog: <b>DLL file</b> shows the loaded file, "
                  "<b>Import DLL...</b> chooses a library, <b>Configure...</b> calls the library's own configuration "
                  "(when it offers one), <b>Imported functions</b> lists the entry points found.</li>",
                  "<li>Un double-clic ouvre la boîte <b>Import DLL</b> : <b>Fichier DLL</b> montre le fichier chargé, "
                  "<b>Importer DLL...</b> choisit une bibliothèque, <b>Configurer...</b> appelle la configuration "
                  "propre de la bibliothèque (si elle en offre une), <b>Fonctions importées</b> liste les points "
                  "d'entrée trouvés.</li>"},
     .values = {"Das Benutzerfeld (101 Werte) ist der Speicher der Bibliothek und wird mit dem Projekt gespeichert; Zelle "
                "100 enthält vor jedem Aufruf die Nummer des Bauteils.",
                "The user array (101 values) is the library's memory and is saved with the project; cell 100 holds the "
                "component's number before every call.",
                "Le tableau utilisateur (101 valeurs) est la mémoire de la bibliothèque et s'enregistre avec le projet ; "
                "la cellule 100 contient le numéro du composant avant chaque appel."},
     .howto = {"<ol><li>Eine Bibliothek mit C-Schnittstelle bauen, die z. B. NumInputs, NumOutputs, InputName, OutputName und "
               "Calculate exportiert (die Aufrufschnittstelle beschreibt die Datei UserLibraryApi.h der Quellen).</li><li>Das "
               "Bauteil setzen und die Bibliothek mit <b>DLL importieren...</b> wählen.</li><li>Da eine Bibliothek mit allen Rechten "
               "des Programms läuft, fragt das Programm vor dem ersten Laden, ob es dieser Bibliothek in diesem Projekt "
               "vertrauen soll; die Zustimmung gilt, bis sich die Bibliothek ändert.</li></ol>",
               "<ol><li>Build a library with a C interface that exports, for example, NumInputs, NumOutputs, InputName, "
               "OutputName and Calculate (the calling interface is described by the file UserLibraryApi.h of the "
               "sources).</li><li>Place the component and choose the library with <b>Import DLL...</b>.</li><li>Since a library runs "
               "with all the program's rights, the program asks before it is first loaded whether to trust this "
               "library in this project; the consent holds until the library changes.</li></ol>",
               "<ol><li>Construire une bibliothèque à interface C qui exporte par exemple NumInputs, NumOutputs, InputName, "
               "OutputName et Calculate (l'interface d'appel est décrite par le fichier UserLibraryApi.h des sources).</li>"
               "<li>Placer le composant et choisir la bibliothèque avec <b>Importer DLL...</b>.</li><li>Comme une bibliothèque "
               "s'exécute avec tous les droits du programme, celui-ci demande avant le premier chargement s'il faut "
               "faire confiance à cette bibliothèque dans ce projet ; l'accord vaut tant que la bibliothèque ne change "
               "pas.</li></ol>"}});

}  // namespace
