/*
 * Logs rows of input values to a table element and keeps the number of pins in line with its
 * number of channels. The last two pins are the controls, so the code finds them by counting back
 * from the end. Calculate detects the edge and calls AddRow, which the element's own add command
 * also reaches through the handler set in SimStart. The options dialog is where the channel count
 * changes, for pins and element together.
 */
#include "panel/instruments/BT_Tabelle.h"

#include <ctime>

#include "core/MainFlags.h"
#include "core/Props.h"
#include "core/RunControl.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/instruments/FP_TABELLE.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

KEL_REGISTER_CLASS(TBTTabelle);

TBTTabelle::TBTTabelle() {
  FPElementClass = "TTabelle";
  Prefix = "TAB";
  HelpContext = 18060;
  HasOptions = true;
  SetInputCount(3);
  SetOutputCount(0);
}

std::string TBTTabelle::BiboName() const {
  static const std::string names[3] = {"Tabelle", "Table", "Table"};
  return ByLanguage(names);
}

void TBTTabelle::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  table_ = qobject_cast<TTabelle*>(e);
}

void TBTTabelle::NameInputs() {
  const int k = InputCount();
  for (int i = 0; i < k - 2; ++i) Input(i).SetName("E" + std::to_string(i + 1));
  if (k >= 2) {
    Input(k - 2).SetName("|Add");
    Input(k - 1).SetName("/RST");
  }
}

void TBTTabelle::readFromStream(TReader& r, int fileVersion) {
  TBTFront::readFromStream(r, fileVersion);
  // One to 64 value inputs, then "|Add" and "/RST".
  if (InputCount() < 3 || InputCount() > 66) throw StreamError(StreamError::InvalidValue);
}

void TBTTabelle::Calculate() {
  const int k = InputCount();
  if (k < 3) return;
  const bool add = GetInputBool(k - 2);
  if (!GetInputBool(k - 1)) {
    // Reset comes first: while it is low, an edge of the add input logs nothing.
    if (table_) table_->ClearTable();
  } else if (lastAdd_ && !add) {
    AddRow();
  }
  // Followed during a reset too, so an edge that falls within it is lost and not logged
  // afterwards.
  lastAdd_ = add;
}

void TBTTabelle::AddRow() {
  if (!table_) return;
  TTabelle& t = *table_;
  TMyStringGrid& g = *t.Grid();
  const int n = t.Kanal();
  const int L = t.NewRow();
  // Goes through all 64 possible columns, not just the n in use; the unused ones are filled with a
  // formatted zero.
  for (int c = 0; c < 64; ++c) {
    const TFormat& f = t.Formats[static_cast<std::size_t>(c)];
    // Inputs beyond the component's pins read as unconnected.
    if (c >= n || c >= InputCount() - 2)
      g.SetCell(c, L, f.FormatValue(0));
    else if (f.Options.Has(TFormatOption::Unformatted))
      g.SetCell(c, L, f.FormatString(GetInputString(c)));
    else
      g.SetCell(c, L, f.FormatValue(GetInputValue(c)));
  }
  const WallTime w = WallNow();
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
  tm.tm_year = w.Year - 1900;
  tm.tm_mon = w.Month - 1;
  tm.tm_mday = w.Day;
  tm.tm_wday = w.DayOfWeek;
  tm.tm_hour = w.Hour;
  tm.tm_min = w.Minute;
  tm.tm_sec = w.Second;
  const LocaleService& loc = Locale();
  // Has to follow the loop, which also writes columns n and n + 1 while they lie below 64. With
  // three channels, columns 0 to 2 hold values, 3 the time and 4 the date.
  g.SetCell(n, L, loc.FormatTime(loc.LongTimeFormat(), tm));
  g.SetCell(n + 1, L, loc.FormatTime(loc.ShortDateFormat(), tm));
  // Scrolls to the newest row: 30 rows with 8 visible put row 22 at the top. A table that fits
  // stays at 0.
  g.SetTopRow(std::max(0, g.RowCount() - g.VisibleRowCount()));
}

void TBTTabelle::SimStart() {
  if (table_) {
    table_->ClearTable();
    table_->OnAdd = [this] { AddRow(); };
  }
  // Starting from low, the first step cannot see a falling edge, so no row is logged just because
  // a run begins.
  lastAdd_ = false;
}

int TBTTabelle::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(18060);
  // The combo counts from 0: five pins mean three channels and index 2.
  std::int32_t index = std::clamp(InputCount() - 2, 1, 64) - 1;
  std::vector<std::string> items;
  for (int i = 1; i <= 64; ++i) items.push_back(std::to_string(i));
  // The channel count changes pins: not while a run goes on, nor in a compiled program.
  const bool design = !Running && !CompiledMode;
  if (design) rows.AddComboProp(Translate("Kan\xE4le"), index, 64, items);
  const int result = dlg.ShowModal();
  // Without the combo there is nothing to take over, so pins and columns stay as they are.
  if (!design) return result;
  const int n = std::clamp(index, 0, 63) + 1;
  if (table_) table_->SetKanal(n);
  if (n + 2 != InputCount()) SetInputCount(n + 2);
  return result;
}

void TBTTabelle::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2 - 14;
  const int hw = (Body.Right - Body.Left) / 2 - 20, hh = (Body.Bottom - Body.Top) / 2 - 40;
  const TColor pen = Selected ? 0x0000FF : 0x000000;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetColor(pen);
  c.Pen.SetWidth(2);
  c.Brush.SetColor(clWhite);
  c.Rectangle(cx - hw, cy - hh, cx + hw, cy + hh);
  c.Brush.SetColor(pen);
  c.Rectangle(cx - hw, cy - hh, cx + hw, cy - hh + 10);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(0xC0C0C0);
  // Lines lie 10 units apart over a height of 2 * hh, which makes hh / 5 of them; for hh = 60 the
  // twelfth falls on the lower edge.
  for (int i = 1; i <= hh / 5; ++i) {
    c.MoveTo(cx - hw, cy - hh + 10 * i);
    c.LineTo(cx + hw, cy - hh + 10 * i);
  }
  c.MoveTo(cx - 9, cy - hh);
  c.LineTo(cx - 9, cy + hh);
  c.Brush.SetStyle(bsClear);
  c.Pen.SetColor(0x000000);
  c.Pen.SetWidth(2);
  // Draws the frame again, unfilled, because the grey lines ran over it.
  c.Rectangle(cx - hw, cy - hh, cx + hw, cy + hh);
  c.Brush.SetStyle(bsSolid);
}
