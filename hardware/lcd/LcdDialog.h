#pragma once
// The display's programming dialog as model code sees it: the 256 working screens and what the
// form's controls do to them, without Qt. One model exists for the program; the display copies
// its screens in before its settings dialog opens and takes them back on that dialog's OK. The
// application installs the two forms (the screen editor and the number-format form); with none
// installed the dialogs answer Cancel and change nothing.
#include <functional>
#include <string>
#include <vector>

#include "hardware/lcd/LcdScreen.h"

// The number format of one insert, as the format form shows it.
struct TLCDFormatSetup {
  std::string Caption;
  int MaxDigits = 8;
  // Which fields the insert's kind uses (label and field together).
  bool DigitsOn = false, DecimalsOn = false, TextsOn = false, SignOn = false, ZerosOn = false, RightOn = false;
  std::int32_t Digits = 5, Decimals = 2;
  bool ShowSign = true, NoLeadingZeros = true, FlushRight = true;
  std::string HighText, LowText;
};

class TLCDDialogModel {
 public:
  struct Glyph {
    int X, Y;
    char C;
    bool Bold;
  };
  struct Size {
    int Width, Height;
  };

  std::vector<TLCDScreen> Screens = std::vector<TLCDScreen>(kLcdScreens);
  int DisplayType = 11;
  int SelectedScreen = 0;   // -1: none
  int SelectedKind = 0;     // the kind list; -1: none
  int SelectedInsert = -1;  // the program list; -1: none
  bool ClearOnStop = false;

  TLCDScreen* Screen();
  TInsert* Insert();
  // The preview panel for the display type: 8 pixels a column and 16 a row, plus the bevel.
  Size PanelSize() const;
  // Renders the selected screen, keeps the selected program line (the first when none).
  void UpdateView();
  std::vector<std::string> ProgramLines() const;
  // The characters of the preview, each drawn alone; those past the display's columns are left out.
  std::vector<Glyph> PreviewGlyphs();

  void AddInsert();
  void DeleteInsert();
  void SetRowColumn(int row, int column);
  void SetText(const std::string& text);
  void SetChannel(int channel);
  // Opens the format form on the selected insert; OK takes every field back.
  int EditFormat();
  TLCDFormatSetup FormatSetup();
  void TakeFormat(const TLCDFormatSetup& s);
};

// The program's one dialog model.
TLCDDialogModel& LcdDialog();

// "Schirm 5 ($05)" in the current language, n = 0..255.
std::string ScreenListItem(int n);

using LcdForm = std::function<int(TLCDDialogModel&)>;
using LcdFormatForm = std::function<int(TLCDFormatSetup&)>;
void SetLcdForm(LcdForm form);
void SetLcdFormatForm(LcdFormatForm form);
// Shows the screen editor. Cancel gives back the screens, type and flag it opened with.
int ShowLcdDialog();
int ShowLcdFormatDialog(TLCDFormatSetup& setup);
