#pragma once
// The main window's command table: every menu item and tool button with its captions in the
// three languages, its key, and the rule that says when it can be used. Menus, tool bar, keys
// and their enabling are all built from here, so that a table test sees what the user sees.
#include <QString>
#include <string>
#include <vector>

// What the enabling rules look at.
struct TCommandState {
  bool Running = false;      // a run is going on
  bool Preparing = false;    // the run is being prepared: nothing may be edited or started
  bool HasObjects = false;   // the shown board holds objects
  bool AnySelected = false;  // an object of the shown board is selected
  bool CanPaste = false;     // the copy buffer holds data
  int TabIndex = 0;          // the board tab shown; 0 is the main board
  int BoardCount = 1;        // boards open as tabs
  bool PanelShowsMain = true;  // the front panel window shows the main design
  int PanelCount = 1;
  bool CompiledMode = false;
};

enum class TRule {
  Always,       // also during a run (keys that only show or switch windows)
  Edit,         // only while no run is going on
  Selection,    // ... and an object is selected
  Paste,        // ... and the copy buffer holds data
  Objects,      // ... and the board holds objects
  MainTab,      // ... and the main board is shown
  PanelMain,    // ... and the front panel window shows the main design
  PanelMany,    // ... and the panel has more than one tab
  NextBoard,    // more than one board open (also during a run)
  MacroTab,     // a macro board is shown (also during a run)
  Unavailable,  // a service of this program that is not there yet
};

struct TCommandDef {
  const char* Name;     // object name of the action (the form's name of the menu item)
  const char* Menu;     // object name of its menu; "" for the tool bar only
  const char* De;
  const char* En;       // "" keeps the German text
  const char* Fr;
  const char* Key;      // Qt key sequence text; "" for none
  TRule Rule;
  const char* Icon;     // artwork name; "" for none
  bool Checkable = false;
};

// The top-level menus, in order: object name and caption in the three languages.
struct TMenuDef {
  const char* Name;
  const char* De;
  const char* En;
  const char* Fr;
};

const std::vector<TMenuDef>& MainMenus();
// Menu items in menu order ("-" as the name is a separator).
const std::vector<TCommandDef>& MenuCommands();
// Tool buttons: each triggers the menu item named in Menu (its twin); De/En/Fr are the hints.
const std::vector<TCommandDef>& ToolCommands();
const TCommandDef* FindCommand(const std::string& name);

bool CommandEnabled(TRule rule, const TCommandState& s);
// The caption (or hint) in the language: German for 0 and for an empty translation. The
// table's texts are UTF-8; they go only to Qt.
QString CommandText(const char* de, const char* en, const char* fr, int language);
