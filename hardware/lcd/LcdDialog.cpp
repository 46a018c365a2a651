/*
 * Holds the editing state of the LCD dialog and works out what a form has to show, while the forms
 * themselves are plugged in from outside. All users share the one model from LcdDialog(): the
 * interface fills it, the form edits the selected insert through it, and the interface copies the
 * result back. Each edit ends in UpdateView, which renders the screen again and repairs the
 * selection. ShowLcdDialog undoes the edits unless the form returns mrOK, and without a bound form
 * both dialogs answer mrCancel.
 */
#include "hardware/lcd/LcdDialog.h"
#include "hardware/BoundSeams.h"

#include <algorithm>
#include <cstdio>

#include "core/Props.h"
#include "core/Translator.h"

namespace {
// Created on first use, so a form can be bound during static initialization in whatever order the
// files are set up.
LcdForm& Form() {
  static LcdForm f;
  return f;
}
LcdFormatForm& FormatForm() {
  static LcdFormatForm f;
  return f;
}
bool Is(const TInsert& in, std::initializer_list<TInsertKind> kinds) {
  for (auto k : kinds)
    if (in.Kind == static_cast<std::uint8_t>(k)) return true;
  return false;
}
}  // namespace

TLCDDialogModel& LcdDialog() {
  static TLCDDialogModel m;
  return m;
}

std::string ScreenListItem(int n) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X", n & 0xFF);
  // The literal is split after the escape because a hex escape takes every hex digit that follows,
  // and the c would become part of it. Number 10 gives "Screen 10 ($0A)".
  return ByLanguage("Schirm ", "Screen ", "\xC9" "cran ") + std::to_string(n) + " ($" + hex + ")";
}

TLCDScreen* TLCDDialogModel::Screen() {
  if (SelectedScreen < 0 || SelectedScreen >= static_cast<int>(Screens.size())) return nullptr;
  return &Screens[static_cast<std::size_t>(SelectedScreen)];
}

TInsert* TLCDDialogModel::Insert() {
  TLCDScreen* s = Screen();
  if (!s || SelectedInsert < 0 || SelectedInsert >= static_cast<int>(s->Inserts.size())) return nullptr;
  return s->Inserts[static_cast<std::size_t>(SelectedInsert)].get();
}

// Each character cell is 8 by 16 pixels plus a margin: 16 columns and 2 rows give 136 by 36.
TLCDDialogModel::Size TLCDDialogModel::PanelSize() const {
  return {LCDColumns(DisplayType) * 8 + 8, LCDRows(DisplayType) * 16 + 4};
}

void TLCDDialogModel::UpdateView() {
  TLCDScreen* s = Screen();
  if (!s) {
    SelectedInsert = -1;
    return;
  }
  s->Render();
  // Selection 5 among three inserts becomes 2. With no inserts it becomes -1 and stays there,
  // since the next line picks the first only when there is one.
  if (SelectedInsert >= static_cast<int>(s->Inserts.size())) SelectedInsert = static_cast<int>(s->Inserts.size()) - 1;
  if (SelectedInsert < 0 && !s->Inserts.empty()) SelectedInsert = 0;
}

std::vector<std::string> TLCDDialogModel::ProgramLines() const {
  std::vector<std::string> v;
  if (SelectedScreen < 0 || SelectedScreen >= static_cast<int>(Screens.size())) return v;
  for (const auto& in : Screens[static_cast<std::size_t>(SelectedScreen)].Inserts) v.push_back(in->ListText());
  return v;
}

std::vector<TLCDDialogModel::Glyph> TLCDDialogModel::PreviewGlyphs() {
  std::vector<Glyph> g;
  TLCDScreen* s = Screen();
  if (!s) return g;
  const int columns = LCDColumns(DisplayType);
  for (std::size_t i = 0; i < s->Inserts.size(); ++i) {
    TInsert& in = *s->Inserts[i];
    if (in.Row < 1 || in.Row > kLcdRows || in.Column < 1) continue;
    const std::string t = in.FormatText();
    for (std::size_t j = 1; j <= t.size(); ++j) {
      // Computed in the wider type so that a very large Column cannot overflow. On 16 columns, a
      // four-letter text at column 15 gives glyphs at x 112 and 120 and stops at column 17.
      const long long col = static_cast<long long>(in.Column) + static_cast<long long>(j) - 1;
      if (col > columns) break;
      g.push_back({static_cast<int>((col - 1) * 8), (in.Row - 1) * 16, t[j - 1], static_cast<int>(i) == SelectedInsert});
    }
  }
  return g;
}

void TLCDDialogModel::AddInsert() {
  TLCDScreen* s = Screen();
  if (!s || SelectedKind < 0 || SelectedKind >= kInsertKinds) return;
  auto in = std::make_unique<TInsert>();
  in->Kind = static_cast<std::uint8_t>(SelectedKind);
  s->Inserts.push_back(std::move(in));
  SelectedInsert = static_cast<int>(s->Inserts.size()) - 1;
  UpdateView();
}

void TLCDDialogModel::DeleteInsert() {
  TLCDScreen* s = Screen();
  // Insert() returns null also when there is no screen, so s is valid past this line.
  if (!Insert()) return;
  s->Inserts.erase(s->Inserts.begin() + SelectedInsert);
  // The line above stays selected; after the first none is, and the view picks the first.
  SelectedInsert = SelectedInsert - 1;
  UpdateView();
}

void TLCDDialogModel::SetRowColumn(int row, int column) {
  if (TInsert* in = Insert()) {
    in->Row = std::clamp(row, 1, kLcdRows);
    in->Column = std::clamp(column, 1, 40);
    UpdateView();
  }
}

void TLCDDialogModel::SetText(const std::string& text) {
  if (TInsert* in = Insert()) {
    in->Text = text.substr(0, 40);
    UpdateView();
  }
}

void TLCDDialogModel::SetChannel(int channel) {
  if (TInsert* in = Insert()) {
    in->Channel = std::clamp(channel, 0, kLcdChannels - 1);
    UpdateView();
  }
}

TLCDFormatSetup TLCDDialogModel::FormatSetup() {
  TLCDFormatSetup f;
  TInsert* in = Insert();
  if (!in) return f;
  using K = TInsertKind;
  // Bars and strings may fill the whole row; the other kinds stop at 8 digits.
  f.MaxDigits = Is(*in, {K::Bar, K::String}) ? LCDColumns(DisplayType) : 8;
  f.DigitsOn = Is(*in, {K::Int, K::Fixed, K::Float, K::Exp, K::Hex, K::Bin, K::Bar, K::String});
  f.DecimalsOn = Is(*in, {K::Fixed});
  f.TextsOn = Is(*in, {K::Bool, K::Bin});
  f.SignOn = Is(*in, {K::Int, K::Fixed, K::Float, K::Exp});
  f.ZerosOn = Is(*in, {K::Int, K::Fixed, K::Float});
  f.RightOn = Is(*in, {K::Int, K::Fixed, K::Float, K::Exp, K::Bar});
  f.Caption = in->ListText();
  f.Digits = in->Digits;
  f.Decimals = in->Decimals;
  f.ShowSign = in->ShowSign;
  f.NoLeadingZeros = !in->LeadingZeros;
  f.FlushRight = in->FlushRight;
  f.LowText = in->LowText;
  f.HighText = in->HighText;
  return f;
}

void TLCDDialogModel::TakeFormat(const TLCDFormatSetup& f) {
  TInsert* in = Insert();
  if (!in) return;
  // The inner max keeps the upper bound from falling below 1, which std::clamp does not allow.
  // With MaxDigits 8, an entry of 12 is stored as 8.
  in->Digits = std::clamp(f.Digits, 1, std::max(f.MaxDigits, 1));
  in->Decimals = std::clamp(f.Decimals, 0, kLcdMaxDecimals);
  in->ShowSign = f.ShowSign;
  in->LeadingZeros = !f.NoLeadingZeros;
  in->FlushRight = f.FlushRight;
  in->LowText = f.LowText.substr(0, 40);
  in->HighText = f.HighText.substr(0, 40);
  UpdateView();
}

int TLCDDialogModel::EditFormat() {
  if (!Insert()) return mrCancel;
  // The form works on this copy, so a cancelled dialog leaves the insert untouched.
  TLCDFormatSetup f = FormatSetup();
  const int result = ShowLcdFormatDialog(f);
  if (result == mrOK) TakeFormat(f);
  return result;
}

void SetLcdForm(LcdForm form) { Form() = std::move(form); }
bool LcdFormBound() { return static_cast<bool>(Form()); }
void SetLcdFormatForm(LcdFormatForm form) { FormatForm() = std::move(form); }
bool LcdFormatFormBound() { return static_cast<bool>(FormatForm()); }

int ShowLcdDialog() {
  if (!Form()) return mrCancel;
  TLCDDialogModel& m = LcdDialog();
  // The form changes the model directly, so the state is saved first. The copies need inserts of
  // their own, as edits change the existing ones in place.
  const std::vector<TLCDScreen> screens = m.Screens;
  const int type = m.DisplayType;
  const bool clear = m.ClearOnStop;
  const int result = Form()(m);
  if (result != mrOK) {
    m.Screens = screens;
    m.DisplayType = type;
    m.ClearOnStop = clear;
    // The restored screens hold other inserts than those the selection referred to, so it is
    // dropped and UpdateView picks the first one.
    m.SelectedInsert = -1;
    m.UpdateView();
  }
  return result;
}

int ShowLcdFormatDialog(TLCDFormatSetup& setup) { return FormatForm() ? FormatForm()(setup) : mrCancel; }
