#pragma once
// The wording that many hand-written help texts share: section headings, the sentence on logic
// levels, the run-time value file, the "Options" section of the options dialogs, pin lines. A page
// is built by a function of the language (0 German, 1 English, 2 French) and registered with
// help::Page. Everything here is UTF-8 HTML.
#include <functional>
#include <string>
#include <vector>

#include "core/HelpText.h"

namespace help {

inline std::string Pick(int l, const char* de, const char* en, const char* fr) { return l == 0 ? de : l == 1 ? en : fr; }

inline std::string P(int l, const char* de, const char* en, const char* fr) { return "<p>" + Pick(l, de, en, fr) + "</p>\n"; }
inline std::string H2(int l, const char* de, const char* en, const char* fr) { return "<h2>" + Pick(l, de, en, fr) + "</h2>\n"; }

inline std::string PinsHeading(int l) { return H2(l, "Anschlüsse", "Pins", "Broches"); }
inline std::string SettingsHeading(int l) { return H2(l, "Einstellungen", "Settings", "Réglages"); }
inline std::string ValuesHeading(int l) { return H2(l, "Laufzeitwerte", "Run-time values", "Valeurs conservées"); }
inline std::string HowToHeading(int l) { return H2(l, "So wird es benutzt", "How to use it", "Mode d'emploi"); }

// One pin: its name as the board shows it, whether it is an input or an output, what it does.
inline std::string Pin(int l, const std::string& name, bool input, const std::string& text) {
  const std::string dir = input ? Pick(l, "Eingang", "input", "entrée") : Pick(l, "Ausgang", "output", "sortie");
  const std::string shown = name.empty() ? "<i>" + Pick(l, "ohne Namen", "no name", "sans nom") + "</i>" : name;
  return "<li><b>" + shown + "</b> (" + dir + ")" + (l == 2 ? " : " : ": ") + text + "</li>\n";
}

// "D0 … D7"
inline std::string Range(const char* stem, int first, int last) {
  return std::string(stem) + std::to_string(first) + " … " + stem + std::to_string(last);
}

inline std::string LogicLevels(int l) {
  return P(l,
           "Eingänge gelten ab 2,5 V als High, darunter als Low; ein offener (nicht verdrahteter) Eingang liest "
           "High. Ausgänge liefern 0 V (Low) oder 5 V (High). Ein Strich vor dem Namen (/) kennzeichnet einen "
           "Eingang, der bei Low wirkt, ein senkrechter Strich (|) einen Flankeneingang; keiner von beiden "
           "invertiert den Anschluss.",
           "Inputs read high from 2.5 V up and low below; an open (unwired) input reads high. Outputs give 0 V "
           "(low) or 5 V (high). A slash before a name (/) marks an input that acts while low, a bar (|) an edge "
           "input; neither inverts the pin.",
           "Une entrée est à l'état haut à partir de 2,5 V et à l'état bas en dessous ; une entrée ouverte (non "
           "câblée) est lue à l'état haut. Les sorties délivrent 0 V (bas) ou 5 V (haut). Une barre oblique devant "
           "un nom (/) signale une entrée active à l'état bas, une barre verticale (|) une entrée sur front ; "
           "aucune des deux n'inverse la broche.");
}

inline std::string NoSettings(int l) {
  return P(l, "Dieses Bauteil hat keine Einstellungen; ein Doppelklick öffnet keinen Dialog.",
           "This component has no settings; a double click opens no dialog.",
           "Ce composant n'a pas de réglages ; un double-clic n'ouvre aucune boîte de dialogue.");
}

inline std::string NoValues(int l) {
  return P(l, "Das Bauteil merkt sich nichts über das Ende eines Laufs hinaus.",
           "The component keeps nothing beyond the end of a run.",
           "Le composant ne conserve rien au-delà de la fin d'une exécution.");
}

// The run-time value file beside the project keeps what a component names in `what`.
inline std::string KeptValues(int l, const std::string& what) {
  return "<p>" +
         Pick(l, "Beim Stoppen schreibt das Bauteil ", "When the run stops, the component writes ",
              "À l'arrêt, le composant écrit ") +
         what +
         Pick(l,
              " in die Laufzeitwerte-Datei des Projekts (&lt;PROJEKT&gt;_Default.set neben der Projektdatei) und "
              "setzt beim nächsten Start dort fort. Nach dem Stopp zeigt die Platine wieder den Startzustand.",
              " into the project's run-time value file (&lt;PROJECT&gt;_Default.set beside the project file) and "
              "resumes from it at the next start. After the stop the board shows the start state again.",
              " dans le fichier des valeurs d'exécution du projet (&lt;PROJET&gt;_Default.set à côté du fichier de "
              "projet) et reprend à partir de là au démarrage suivant. Après l'arrêt, le circuit affiche de nouveau "
              "l'état de départ.") +
         "</p>\n";
}

// The "Options" section that ends most options dialogs.
inline std::string OptionsRows(int l) {
  return Pick(l,
              "<li><b>Optionen</b> – <b>Name</b>: die Bezeichnung des Bauteils, unter der es im Objektbaum und in "
              "Hinweisen erscheint; <b>Zur Laufzeit einstellbar</b>: der Dialog lässt sich auch während eines "
              "Laufs (und im kompilierten Programm) über den Objektbaum öffnen. Beide Zeilen erscheinen nur, "
              "solange kein Lauf aktiv ist.</li>\n",
              "<li><b>Options</b> – <b>Name</b>: the component's label, shown in the object tree and in hints; "
              "<b>Editable at run-time</b>: the dialog can also be opened during a run (and in a compiled program) "
              "through the object tree. Both rows appear only while no run is active.</li>\n",
              "<li><b>Options</b> – <b>Nom</b> : la désignation du composant, affichée dans l'arborescence des "
              "objets et dans les info-bulles ; <b>Modifiable en mode-RUN</b> : la boîte de dialogue s'ouvre aussi "
              "pendant une exécution (et dans un programme compilé) par l'arborescence des objets. Ces deux lignes "
              "n'apparaissent que hors exécution.</li>\n");
}

// "Example: <file>" for a project shipped in the examples folder.
inline std::string Example(int l, const char* file) {
  return "<p>" + Pick(l, "Beispiel", "Example", "Exemple") + ": <i>" + file + "</i> " +
         Pick(l, "(im Beispielordner, Menü Datei)", "(in the examples folder, File menu)",
              "(dans le dossier des exemples, menu Fichier)") +
         "</p>\n";
}

// Registers a class's text built for each of the three languages.
struct TPage {
  TPage(const char* cls, const std::function<std::string(int)>& text) {
    RegisterHelpText(cls, text(0).c_str(), text(1).c_str(), text(2).c_str());
  }
};

// A text in German, English and French.
struct T3 {
  std::string de{}, en{}, fr{};
  bool empty() const { return de.empty(); }
  const std::string& operator[](int l) const { return l == 0 ? de : l == 1 ? en : fr; }
};

struct PinDoc {
  std::string name;
  bool input;
  T3 text{};
};

// A component page from its parts: what it is for, its pins, its setting rows (list items; none
// when empty), what it keeps across runs (none when empty), how to use it and its example.
struct Doc {
  T3 intro{};
  std::vector<PinDoc> pins{};
  T3 pinsNote{};              // a paragraph after the pin list
  bool levels = true;       // the logic-level paragraph
  T3 settings{};              // "<li>...</li>" items
  bool options = false;     // the dialog ends with the "Options" section
  T3 values{};
  T3 howto{};
  const char* example = nullptr;
};

inline std::string Build(const Doc& d, int l) {
  std::string s = "<p>" + d.intro[l] + "</p>\n";
  s += PinsHeading(l);
  if (d.pins.empty()) {
    s += P(l, "Das Bauteil hat keine Anschlüsse.", "The component has no pins.", "Le composant n'a pas de broches.");
  } else {
    s += "<ul>";
    for (const PinDoc& p : d.pins) s += Pin(l, p.name, p.input, p.text[l]);
    s += "</ul>\n";
  }
  if (!d.pinsNote.empty()) s += "<p>" + d.pinsNote[l] + "</p>\n";
  if (d.levels) s += LogicLevels(l);
  s += SettingsHeading(l);
  if (d.settings.empty() && !d.options)
    s += NoSettings(l);
  else
    s += "<ul>" + d.settings[l] + (d.options ? OptionsRows(l) : std::string()) + "</ul>\n";
  s += ValuesHeading(l) + (d.values.empty() ? NoValues(l) : "<p>" + d.values[l] + "</p>\n");
  // A how-to may be a list of its own.
  if (!d.howto.empty())
    s += HowToHeading(l) + (d.howto[l][0] == '<' ? d.howto[l] + "\n" : "<p>" + d.howto[l] + "</p>\n");
  if (d.example) s += Example(l, d.example);
  return s;
}

struct TDocPage {
  TDocPage(const char* cls, const Doc& d) {
    RegisterHelpText(cls, Build(d, 0).c_str(), Build(d, 1).c_str(), Build(d, 2).c_str());
  }
};

// The paragraph on string pins, for the text components.
inline T3 StringPinsNote() {
  return {"Anschlüsse mit „$“ am Namensanfang tragen Text. Ein Texteingang liest den Text einer Textquelle, die Zahl "
          "einer anderen Quelle als Text und leer, wenn er offen ist. Positionen und Anzahlen werden als ganze Zahl 0 … "
          "65535 gelesen (gerundet, negative Werte als 0); Logikeingänge gelten ab 2,5 V als High, offen ebenfalls "
          "High. Die erste Stelle eines Textes ist 1.",
          "Pins whose name begins with \"$\" carry text. A text input reads the text of a text source, the number of "
          "any other source as text, and an empty text when open. Positions and counts are read as whole numbers 0 … "
          "65535 (rounded, negative values as 0); logic inputs are high from 2.5 V up, and high when open. The first "
          "character of a text is at position 1.",
          "Les broches dont le nom commence par « $ » portent du texte. Une entrée texte lit le texte d'une source "
          "texte, le nombre d'une autre source sous forme de texte, et un texte vide si elle est ouverte. Les "
          "positions et nombres sont lus comme entiers 0 … 65535 (arrondis, les valeurs négatives comme 0) ; les "
          "entrées logiques sont hautes à partir de 2,5 V, et hautes si elles sont ouvertes. Le premier caractère "
          "d'un texte est en position 1."};
}

}  // namespace help
