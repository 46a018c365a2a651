// Help texts of the two program start components.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// Holds the help pages of the two program start components, one keyed TBTEXE and one keyed
// TBTEXEPARAM, with texts in the order German, English, French. Both pages take this text about
// the actions as their howto, so a change here shows in both. It stands before them because
// objects in one source file are initialised in the order they are declared, and the pages use it
// while they are built. What the pages promise about triggers, pins and window states is carried
// out by the Calculate methods of the two components and has to change together with them.
const T3 kActions{"Aktionen: OPEN (leer = Standard) startet ein Programm mit seinen Parametern oder öffnet ein Dokument "
                  "mit dem zugehörigen Programm des Desktops, PRINT druckt die Datei, EXPLORE öffnet den Ordner der "
                  "Datei.",
                  "Actions: OPEN (empty = the default) starts a program with its parameters or opens a document with "
                  "the desktop's program for it, PRINT prints the file, EXPLORE opens the file's folder.",
                  "Actions : OPEN (vide = par défaut) lance un programme avec ses paramètres ou ouvre un document avec "
                  "le programme du bureau associé, PRINT imprime le fichier, EXPLORE ouvre le dossier du fichier."};

// The trigger text matches TBTEXE::Calculate, which starts only when the previous step saw the
// input high and this one sees it low. SimStart sets the remembered level to low, so an input that
// is low from the beginning starts nothing. Calculate drops the result of the start, which is why
// the page says that success is not reported. The window names follow the dialog's list, not the
// stored number: Maximised is row 0, is stored as WindowState 2 and is passed on as show value 3;
// Normal is stored as 0 and passed on as 5.
const TDocPage kExe(
    "TBTEXE",
    {.intro = {"„Programm starten“ startet ein Programm oder öffnet ein Dokument, wenn sein Eingang von High nach Low "
               "wechselt. Datei, Parameter, Fensterzustand und Aktion werden im Dialog eingestellt. Ob der Start "
               "gelingt, meldet das Bauteil nicht; der Lauf geht weiter.",
               "\"Execute\" starts a program or opens a document when its input changes from high to low. File, "
               "parameters, window state and action are set in the dialog. The component does not report whether the "
               "start succeeded; the run goes on.",
               "« Exécuter » lance un programme ou ouvre un document quand son entrée passe de haut à bas. Fichier, "
               "paramètres, état de la fenêtre et action se règlent dans la boîte de dialogue. Le composant ne signale "
               "pas si le lancement a réussi ; l'exécution continue."},
     .pins = {{"|E", true, {"Auslöser: jede fallende Flanke startet einmal.", "trigger: every falling edge starts once.",
                            "déclencheur : chaque front descendant lance une fois."}}},
     .settings = {"<li><b>Datei [*.*]</b>: das Programm oder Dokument (mit „…“ wählbar). Eine Datei neben dem Projekt oder "
                  "im Datenordner wird dort gefunden.</li><li><b>Parameter</b>: Befehlszeilenparameter; Teile mit "
                  "Leerzeichen in Anführungszeichen.</li><li><b>Fenster</b>: Maximiert, Normal oder Minimiert – der "
                  "gewünschte Zustand des ersten Fensters, soweit der Desktop es zulässt.</li><li><b>Aktion</b>: OPEN, "
                  "PRINT, EXPLORE oder leer.</li>",
                  "<li><b>File [*.*]</b>: the program or document (can be chosen with \"…\"). A file beside the project "
                  "or in the data folder is found there.</li><li><b>Parameter</b>: command-line parameters; parts with "
                  "blanks in quotes.</li><li><b>Window</b>: Maximised, Normal or Minimised – the state wished for the "
                  "first window, as far as the desktop allows.</li><li><b>Action</b>: OPEN, PRINT, EXPLORE or "
                  "empty.</li>",
                  "<li><b>Fichier [*.*]</b> : le programme ou le document (à choisir avec « … »). Un fichier à côté du "
                  "projet ou dans le dossier des données y est trouvé.</li><li><b>Paramètre</b> : paramètres de ligne de "
                  "commande ; parties contenant des espaces entre guillemets.</li><li><b>Fenêtre</b> : Agrandi, Normal "
                  "ou Réduit – l'état souhaité de la première fenêtre, dans la mesure où le bureau le permet.</li>"
                  "<li><b>Action</b> : OPEN, PRINT, EXPLORE ou vide.</li>"},
     .options = true,
     .howto = kActions});

// The pin entries use the names and the order that TBTEXEPARAM::NameInputs gives the six inputs,
// so a renamed or moved pin has to be changed in both places. Unlike the window choice of the
// configured component, the number at WS is handed over without a table: Calculate rounds it, so
// 2.6 becomes 3, maximised, and a value that is not finite or does not fit an int becomes 0. The
// inputs are read at the falling edge of |E, so file name and parameters have to be in place by
// that step.
const TDocPage kExeParam(
    "TBTEXEPARAM",
    {.intro = {"ShellExecute startet wie „Programm starten“ ein Programm oder öffnet ein Dokument, nimmt aber alle Angaben "
               "von seinen Eingängen; so kann die Schaltung Dateiname und Parameter erst während des Laufs "
               "zusammensetzen.",
               "ShellExecute starts a program or opens a document like \"Execute\", but takes everything from its "
               "inputs, so the circuit can put file name and parameters together during the run.",
               "ShellExecute lance un programme ou ouvre un document comme « Exécuter », mais prend tout sur ses "
               "entrées ; le circuit peut ainsi composer le nom de fichier et les paramètres pendant l'exécution."},
     .pins = {{"$PRG", true, {"das Programm oder Dokument.", "the program or document.", "le programme ou le document."}},
              {"$PAR", true, {"die Parameter.", "the parameters.", "les paramètres."}},
              {"$DIR", true, {"das Arbeitsverzeichnis (leer: das aktuelle).", "the working folder (empty: the current "
                                                                            "one).",
                              "le dossier de travail (vide : le dossier courant)."}},
              {"$ACT", true, {"die Aktion OPEN, PRINT oder EXPLORE (leer: Standard).", "the action OPEN, PRINT or EXPLORE "
                                                                                    "(empty: the default).",
                              "l'action OPEN, PRINT ou EXPLORE (vide : par défaut)."}},
              {"WS", true, {"Fensterzustand als Zahl: 1 normal, 2 minimiert, 3 maximiert, 5 anzeigen.",
                            "window state as a number: 1 normal, 2 minimised, 3 maximised, 5 show.",
                            "état de la fenêtre en nombre : 1 normal, 2 réduit, 3 agrandi, 5 afficher."}},
              {"|E", true, {"Auslöser: jede fallende Flanke startet einmal.", "trigger: every falling edge starts once.",
                            "déclencheur : chaque front descendant lance une fois."}}},
     .pinsNote = StringPinsNote(),
     .levels = false,
     .howto = kActions,
     .example = "Systemkomponenten.prj"});

}  // namespace
