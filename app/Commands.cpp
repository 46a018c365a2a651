/*
 * Holds the constant tables behind the menus and tool buttons, together with the functions that
 * look up a row, decide whether its rule allows it and pick its text. The tables are linked by
 * name: a menu item's Menu field matches the Name of a top-level menu, while a tool button's Menu
 * field matches the Name of a menu item. A row's Rule goes to CommandEnabled with a snapshot of
 * the window's state, and its three texts go to CommandText with the language number. Nothing here
 * changes after initialization, so the answers depend only on the arguments.
 */
#include "app/Commands.h"

namespace {

using R = TRule;

// The names are the link to the item table: renaming one here means changing the Menu field of
// each item below that uses it. An ampersand marks the letter that Qt takes as the keyboard
// mnemonic. The last menu has no translations, so CommandText gives "&?" in all languages.
const std::vector<TMenuDef> kMenus = {
    {"Datei1", "&Datei", "&File", "&Fichier"},
    {"Bearbeiten1", "&Bearbeiten", "&Edit", "&Editer"},
    {"Frontplatte1", "&Frontplatte", "&Front panel", "&Panneau de contrôle"},
    {"Konfiguration1", "Konfiguration", "&Configuration", "&Configuration"},
    {"Option", "&Optionen", "&Options", "&Options"},
    {"Fenster1", "&Fenster", "&Window", "&Fenêtre"},
    {"Hilfe1", "&?", "", ""},
};

// The fields are positional, and the texts, key and icon are all plain strings, so two swapped
// ones still compile and only show up in the window. Separators carry a Menu too, as that alone
// says which menu they belong to. The trailing true on a few rows sets Checkable; rows without it
// get the default false.
const std::vector<TCommandDef> kMenuCommands = {
    {"DateiNeuBtn", "Datei1", "&Neu", "&New", "&Nouveau", "Ctrl+N", R::Edit, "NEU"},
    {"ffnen2", "Datei1", "Ö&ffnen...", "&Open...", "&Ouvrir...", "Ctrl+L", R::Edit, "OPEN"},
    // The main board's, as the tool button: on a macro's board the project is saved from the main
    // tab (or by the save question, which saves the whole project from any board).
    {"Speichern1", "Datei1", "&Speichern", "&Save", "&Sauvegarder", "Ctrl+S", R::MainTab, "SAVE"},
    {"Speichernals1", "Datei1", "Speichern &unter...", "Save &as...", "Sauvegarder &comme...", "", R::MainTab, ""},
    // "&Beenden" holds B.
    {"Beispiele1", "Datei1", "B&eispiele...", "&Examples...", "&Exemples...", "Ctrl+B", R::Edit, ""},
    {"Makroimportieren1", "Datei1", "&Makro importieren...", "&Import macro...", "&Importer macro...", "Ctrl+J",
     R::Edit, ""},
    {"MakroSpeichern1", "Datei1", "Als Makro s&peichern...", "Save as &macro...", "Sauvegarder comme &macro...",
     "Ctrl+M", R::Edit, ""},
    {"-", "Datei1", "", "", "", "", R::Always, ""},
    // In French "&Importer macro" and "Sauvegarder &comme" hold I and C already.
    {"Drucken1", "Datei1", "&Drucken...", "&Print...", "Im&primer...", "Ctrl+P", R::Objects, "PRINT"},
    {"Compilieren", "Datei1", "&Compilieren...", "&Compile...", "Compi&ler...", "", R::Edit, "COMPILE"},
    {"-", "Datei1", "", "", "", "", R::Always, ""},
    {"Beenden1", "Datei1", "&Beenden", "&Quit", "&Quitter", "", R::Edit, ""},

    {"Ausschneiden1", "Bearbeiten1", "A&usschneiden", "&Cut", "&Couper", "Ctrl+X", R::Selection, "CUT"},
    {"Kopieren1", "Bearbeiten1", "Kopieren", "&Copy", "&Copier", "Ctrl+C", R::Selection, "COPY"},
    {"Einfgen1", "Bearbeiten1", "&Einfügen", "&Paste", "&Coller", "Ctrl+V", R::Paste, "PASTE"},
    {"Duplizieren1", "Bearbeiten1", "&Duplizieren", "&Duplicate", "&Dupliquer", "Ctrl+D", R::Selection, "DUPLIZ"},
    {"Allesauswhlen1", "Bearbeiten1", "&Alles auswählen", "&Select all", "&Tout sélectionner", "Ctrl+A", R::Objects,
     ""},
    {"Aufrumen1", "Bearbeiten1", "Aufräumen", "&Clean up", "&Éclaircir", "Ctrl+Del", R::Objects, ""},
    {"Lschen1", "Bearbeiten1", "&Löschen", "&Delete", "&Effacer", "Del", R::Selection, "DELETE"},
    {"-", "Bearbeiten1", "", "", "", "", R::Always, ""},
    {"Nachvornesetzen1", "Bearbeiten1", "Nach &vorne setzen", "&To front", "&Vers l'avant", "Shift+PgUp",
     R::Selection, ""},
    {"Nachhintensetzen1", "Bearbeiten1", "Nach &hinten setzen", "To &back", "Vers &l'arrière", "Shift+PgDown",
     R::Selection, ""},

    {"Eigenschaften1", "Frontplatte1", "&Eigenschaften...", "P&roperties...", "&Propriétés...", "Ctrl+F",
     R::PanelMain, "FPL"},
    {"NeueFrontplatteerzeugen1", "Frontplatte1", "&Hinzufügen", "&Add new front panel",
     "&Ajouter nouveau panneau de contrôle", "Ctrl+O", R::PanelMain, ""},
    {"Lschen3", "Frontplatte1", "&Löschen", "&Delete", "&Effacer", "", R::PanelMany, ""},
    {"FPAnzeigen", "Frontplatte1", "&Anzeigen", "&Show", "&Montrer", "F12", R::Always, ""},
    {"-", "Frontplatte1", "", "", "", "", R::Always, ""},
    {"Drucken2", "Frontplatte1", "&Drucken...", "&Print...", "&Imprimer...", "", R::Edit, ""},
    {"Zwischenablage1", "Frontplatte1", "&Kopieren", "&Copy", "&Copier", "", R::Edit, ""},

    // The two captions are built from the dictionary (Localize).
    {"Anwendung1", "Konfiguration1", "&Anwendung...", "", "", "Ctrl+I", R::Edit, "CONFIGURE"},
    {"Hardware2", "Konfiguration1", "&Hardware...", "", "", "Ctrl+H", R::Edit, "CONFIGUREHW"},

    {"Raster", "Option", "&Raster", "&Grid", "&Grille", "Ctrl+G", R::Edit, "", true},
    {"Hinweistexte", "Option", "&Hinweistexte", "&Show hints", "&Montrer commentaires", "", R::Edit, "", true},
    {"Stueckliste", "Option", "&Stückliste erstellen...", "&Components list...", "&Liste de composants...", "",
     R::Edit, "SLIST"},
    {"-", "Option", "", "", "", "", R::Always, ""},
    // "&Stückliste" and "&Liste de composants" hold S and L already.
    {"Sprache1", "Option", "S&prache", "&Language", "L&angue", "", R::Edit, ""},

    {"naechstes1", "Fenster1", "&Nächstes", "&Next", "&Suivant", "Ctrl+Tab", R::NextBoard, ""},
    // "Makro&fenster schließen" holds F already.
    {"FensterFrontplatte", "Fenster1", "F&rontplatte", "&Front panel", "&Panneau de contrôle", "", R::Always, ""},
    {"Makrofensterschliessen1", "Fenster1", "Makro&fenster schließen", "&Close macro", "&Fermer macro", "Ctrl+F4",
     R::MacroTab, ""},

    {"Index", "Hilfe1", "&Hilfethemen...", "&Contents", "&Contenu", "Ctrl+F1", R::Edit, ""},
    // "&Mise à jour Internet" holds M already.
    {"UntersttzeHardware1", "Hilfe1", "Unterstützte Har&dware...", "&Supported hardware...", "Matériel &pris en charge...",
     "", R::Edit, ""},
    {"InternetUpdate1", "Hilfe1", "Internet &Update...", "", "&Mise à jour Internet...", "", R::Edit, ""},
    {"InternetForum1", "Hilfe1", "Internet &Forum...", "", "", "", R::Edit, ""},
    {"-", "Hilfe1", "", "", "", "", R::Always, ""},
    {"Info", "Hilfe1", "I&nfo...", "", "", "", R::Edit, ""},
};

// Tool buttons: Menu names the twin whose action they trigger; the texts are hints.
const std::vector<TCommandDef> kToolCommands = {
    {"ToolButton1", "DateiNeuBtn", "Neu", "New", "Nouveau", "", R::Edit, "NEU"},
    {"ToolButton2", "ffnen2", "Öffnen", "Open", "Ouvrir", "", R::Edit, "OPEN"},
    {"ToolButton3", "Speichern1", "Speichern", "Save", "Sauvegarder", "", R::MainTab, "SAVE"},
    {"ToolButton4", "Drucken1", "Drucken", "Print", "Imprimer", "", R::Objects, "PRINT"},
    {"-", "", "", "", "", "", R::Always, ""},
    {"ToolButton6", "Ausschneiden1", "Ausschneiden", "Cut", "Couper", "", R::Selection, "CUT"},
    {"ToolButton7", "Kopieren1", "Kopieren", "Copy", "Copier", "", R::Selection, "COPY"},
    {"ToolButton8", "Einfgen1", "Einfügen", "Paste", "Coller", "", R::Paste, "PASTE"},
    {"ToolButton12", "Duplizieren1", "Duplizieren", "Duplicate", "Dupliquer", "", R::Selection, "DUPLIZ"},
    {"ToolButton9", "Lschen1", "Löschen", "Delete", "Effacer", "", R::Selection, "DELETE"},
    {"ToolButton15", "", "Neuer Text", "Label", "Texte", "", R::Edit, "TEXT"},
    {"SB_Raster", "Raster", "Raster", "Grid", "Grille", "", R::Edit, "RASTER", true},
    {"ToolButton17", "Stueckliste", "Stückliste", "Components list", "Liste de composants", "", R::Edit, "SLIST"},
    {"-", "", "", "", "", "", R::Always, ""},
    {"tb_ZoomPlus", "", "Zoom (plus)", "", "", "", R::Edit, "ZOOMPLUS"},
    {"tb_ZoomMinus", "", "Zoom (minus)", "", "", "", R::Edit, "ZOOMMINUS"},
    {"tb_ZoomAll", "", "Zoom (ganzer Arbeitsbereich)", "Zoom (page)", "Zoom (page)", "", R::Edit, "ZOOMALL"},
    {"tb_ZoomObjects", "", "Zoom (alle Objekte)", "Zoom (objects)", "Zoom (objets)", "", R::Objects, "ZOOMOBJECTS"},
    {"tb_ZoomMarked", "", "Zoom (alle markierten Objekte)", "Zoom (marked objects)", "Zoom (Objets sélectionnés)", "",
     R::Selection, "ZOOMMARKED"},
    {"-", "", "", "", "", "", R::Always, ""},
    // The three hints are built from the dictionary (Localize).
    {"tb_Frontplatte", "Eigenschaften1", "Konfiguration: Frontplatte...", "", "", "", R::PanelMain, "FPL"},
    {"tb_Config", "Anwendung1", "Konfiguration: Anwendung...", "", "", "", R::Edit, "CONFIGURE"},
    {"tb_ConfigHW", "Hardware2", "Konfiguration: Hardware...", "", "", "", R::Edit, "CONFIGUREHW"},
    {"tb_Compile", "Compilieren", "Compilieren...", "Compile...", "Compiler...", "", R::Edit, "COMPILE"},
};

}  // namespace

const std::vector<TMenuDef>& MainMenus() { return kMenus; }
const std::vector<TCommandDef>& MenuCommands() { return kMenuCommands; }
// A tool button that has a twin repeats the twin's Rule, so a change to one belongs in the other
// as well; otherwise the button and the menu item would be enabled under different conditions.
const std::vector<TCommandDef>& ToolCommands() { return kToolCommands; }

// The pointer leads into the constant tables, so the caller doesn't own it and it stays valid
// while the program runs. The comparison is exact, including case.
const TCommandDef* FindCommand(const std::string& name) {
  // Menu items are searched before tool buttons, so a name present in both would give the menu
  // row. Separators all share the name "-", so looking that up gives merely the first one, in
  // "Datei1".
  for (const auto* table : {&kMenuCommands, &kToolCommands})
    for (const TCommandDef& c : *table)
      if (name == c.Name) return &c;
  // An unknown name ends here, so callers have to check for null before using the result.
  return nullptr;
}

// Decides in two stages: rules that don't depend on a run are answered first, then a run or its
// preparation turns off all the others, and only then are their own conditions looked at. With
// Running true and BoardCount 2, NextBoard gives true, while Selection gives false even with an
// object selected.
bool CommandEnabled(TRule rule, const TCommandState& s) {
  switch (rule) {
    case R::Always: return true;
    case R::NextBoard: return s.BoardCount > 1;
    // Tab 0 is the main board, so every higher index counts as a macro board. This isn't simply
    // the opposite of MainTab: during a run on tab 0 both rules give false.
    case R::MacroTab: return s.TabIndex > 0;
    case R::Unavailable: return false;
    // The remaining rules must get past the run check before the second switch. A new rule that
    // should also hold during a run needs its case up here.
    default: break;
  }
  // Editing is off during a run and while one is being prepared.
  if (s.Running || s.Preparing) return false;
  switch (rule) {
    case R::Edit: return true;
    case R::Selection: return s.AnySelected;
    case R::Paste: return s.CanPaste;
    case R::Objects: return s.HasObjects;
    case R::MainTab: return s.TabIndex == 0;
    case R::PanelMain: return s.PanelShowsMain;
    case R::PanelMany: return s.PanelCount > 1;
    // A rule with a case in neither switch ends up disabled. Because of the two defaults the
    // compiler may not warn about a forgotten one.
    default: return false;
  }
}

// Language 1 picks English and 2 French; any other number gives German, not just 0.
QString CommandText(const char* de, const char* en, const char* fr, int language) {
  const char* t = language == 1 ? en : language == 2 ? fr : de;
  // A null translation is treated like an empty one. For the item "Info", language 1 finds an
  // empty English text and returns the German "I&nfo...". The ampersand stays in the result.
  return QString::fromUtf8(t && *t ? t : de);
}
