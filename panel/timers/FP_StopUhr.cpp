/*
 * Turns the difference of two counter readings into a time text and repaints the cells that
 * changed. The owner of the watch sets StartCount, CurrentCount and Running and calls
 * UpdateDisplay(), which formats TimeText and compares it with ShownText, the text of the last
 * update. Paint() draws TimeText but works out its positions separately, so the layout sums in
 * both methods have to change together. Menu and hotkeys both end in MenuItemClick(), which only
 * forwards to the OnStart, OnStop and OnReset callbacks.
 */
#include "panel/timers/FP_StopUhr.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <cmath>

#include "core/Gradient.h"
#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Registry.h"
#include "panel/InputCommon.h"
#include "panel/displays/DisplayCommon.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"

static TFPElementRegistrar<TStopUhr> g_regStopUhr("TStopUhr");

namespace {
// Pads but never cuts: 100 hours give "100", a longer text that makes UpdateDisplay repaint the
// whole face.
std::string Two(std::int64_t v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }
std::string Three(std::int64_t v) {
  std::string s = std::to_string(v);
  return s.size() < 3 ? std::string(3 - s.size(), '0') + s : s;
}

// UpdateDisplay measures with this font and Paint draws with it, which keeps cells and glyphs in
// line.
TFont FaceFont(int height) {
  TFont f;
  f.SetName("Arial");
  f.SetHeight(std::max(height, 1));
  return f;
}
}  // namespace

TStopUhr::TStopUhr(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvLowered);
  SetBevelWidth(2);
  SetHintergrundFarbe(0xC0C0C0);
  // The escape is a single Latin-1 byte; it ends before the "t", which is no hex digit.
  static const std::string hints[3] = {"Stoppuhr", "Stop watch", "Chronom\xE8tre"};
  Hint = ByLanguage(hints);
  CreatePopupMenu();
  // A hotkey's Action uses the same numbers as the menu tags, and the names below stand in that
  // order: 1 run, 2 stop, 3 reset. Action 0 matches no case in MenuItemClick and does nothing.
  for (int i = 0; i < 10; ++i) AddHotkey().OnKeyDown = [this](THotkey& h) { HotkeyPressed(h); };
  ActionNames =
      std::make_unique<std::vector<std::string>>(std::vector<std::string>{" ---", "= RUN", "= STP", "= RST"});
  setGeometry(x(), y(), 128, 32);
}

void TStopUhr::CreatePopupMenu() {
  // The element is the menu's Qt parent and deletes it, so popup_ needs no delete of its own.
  popup_ = new QMenu(this);
  const std::pair<const char*, int> items[4] = {{"Start", 1}, {"Stop", 2}, {"-", 0}, {"Reset", 3}};
  for (const auto& [caption, tag] : items) {
    if (tag == 0) {
      popup_->addSeparator();
      continue;
    }
    QAction* a = popup_->addAction(QString::fromLatin1(caption));
    a->setData(tag);
    // Before C++20 a lambda cannot capture a structured binding, hence the plain copy.
    const int t = tag;
    connect(a, &QAction::triggered, this, [this, t] { MenuItemClick(t); });
  }
}

void TStopUhr::contextMenuEvent(QContextMenuEvent* e) {
  // While the panel is being designed, the design's own menu is the one to show.
  if (OwnerDesign && OwnerDesign->IsEditing()) {
    // An ignored event is passed on by Qt to the parent widget.
    e->ignore();
    return;
  }
  popup_->exec(e->globalPos());
}

void TStopUhr::MenuItemClick(int tag) {
  switch (tag) {
    case 1:
      if (OnStart) OnStart(*this);
      break;
    case 2:
      if (OnStop) OnStop(*this);
      break;
    case 3:
      if (OnReset) OnReset(*this);
      break;
    default: break;
  }
}

void TStopUhr::HotkeyPressed(THotkey& h) { MenuItemClick(h.Action); }

std::string TStopUhr::FormatElapsed() {
  // A current count below the start count shows as zero time, and the floor of 1 for the frequency
  // rules out a division by zero.
  const std::int64_t ticks = std::max<std::int64_t>(ElapsedTicks(), 0);
  const std::int64_t freq = std::max<std::int64_t>(PerformanceFrequency(), 1);
  // Split so that the multiplication cannot overflow for any count a file may restore.
  const std::int64_t ms = (ticks / freq) * 1000 + (ticks % freq) * 1000 / freq;
  // Each unit is taken off the rest in turn: 3723456 ms give 1 hour, 2 minutes, 3 seconds and 456
  // ms, so "01:02:03:456".
  const std::int64_t h = ms / 3600000;
  // Called on each pass from 99 hours on. It comes before Running is read below, so a handler that
  // clears Running gets the full milliseconds in this same text.
  if (h > 98 && OnStop) OnStop(*this);
  const std::int64_t m = (ms - h * 3600000) / 60000;
  const std::int64_t s = (ms - h * 3600000 - m * 60000) / 1000;
  const std::int64_t f = ms - h * 3600000 - m * 60000 - s * 1000;
  std::string text = Two(h) + ":" + Two(m) + ":" + Two(s) + ":" + Three(f);
  if (Running && text.size() >= 2) text.replace(text.size() - 2, 2, "00");
  return text;
}

void TStopUhr::UpdateDisplay() {
  TimeText = FormatElapsed();
  // Cleared ahead of the early return, so an unchanged text reports no cells.
  invalidated_.clear();
  if (TimeText == ShownText) return;
  const int f = FrameWidth(), h = height();
  const int big = h - 2 * f - 4;
  const TFont font = FaceFont(big);
  // The same left edge as in Paint; a height of 32 and a frame of 2 give 2 + 2 + 2 = 6.
  const int x0 = f + 2 + h / 12;
  auto cell = [&](const QRect& r) {
    invalidated_.push_back(r);
    update(r);
  };
  // A text of another length (beyond 99 hours) moves every cell.
  if (TimeText.size() != ShownText.size()) {
    cell(QRect(f, f, std::max(width() - 2 * f, 0), std::max(h - 2 * f, 0)));
  } else {
    const std::size_t bigCells = TimeText.size() - 4;  // "hh:mm:ss"
    for (std::size_t i = 0; i < TimeText.size(); ++i) {
      if (TimeText[i] == ShownText[i]) continue;
      const std::string ch(1, TimeText[i]);
      if (i < bigCells) {
        const int x = x0 + MeasureTextWidth(font, TimeText.substr(0, i));
        const TSize sz = MeasureText(font, ch);
        cell(QRect(x, f + 2, std::max(sz.cx, 1), std::max(sz.cy, 1)));
      } else if (i == bigCells + 1) {
        // With "hh:mm:ss:mmm" bigCells is 8 and this is index 9, the tenths digit. Its offset
        // follows Paint: the large text, the width of an "l" as a gap, then the small colon.
        const int w = MeasureTextWidth(font, TimeText.substr(0, bigCells)) + MeasureTextWidth(font, "l");
        const TFont small = FaceFont(static_cast<int>(std::lround(3.0 * big / 4)));
        const int x = x0 + w + MeasureTextWidth(small, ":");
        const TSize sz = MeasureText(small, ch);
        cell(QRect(x, f + 2, std::max(sz.cx, 1), std::max(sz.cy, 1)));
      }
    }
  }
  // Stored last, because the loop above still compares with the old text.
  ShownText = TimeText;
}

void TStopUhr::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int f = FrameWidth(), h = height();
  const TRect r{f, f, width() - f, h - f};
  if (!GetBisteTransparent() && !HintergrundWieFrontplatte)
    GradientRect(c, r, HintergrundFarbe(), true, true, ScaleColor(HintergrundFarbe(), 0.92));
  c.Save();
  c.SetClipRect(r);
  const int big = h - 2 * f - 4;
  c.Font = FaceFont(big);
  c.Font.SetColor(TextColor);
  c.Brush.SetStyle(bsClear);
  // TimeText is public and may be shorter than four characters. Then all of it is the head and the
  // tail is empty, where size() - 4 would wrap around.
  const std::size_t bigCells = TimeText.size() >= 4 ? TimeText.size() - 4 : TimeText.size();
  const std::string head = TimeText.substr(0, bigCells);
  c.TextOut(f + h / 12 + 2, f + 2, head);
  // Measured before the font shrinks, since the tail starts behind the large text. A large height
  // of 24 makes the tail 18 high.
  const int w = c.TextWidth(head) + c.TextWidth("l");
  c.Font.SetHeight(std::max(static_cast<int>(std::lround(3.0 * big / 4)), 1));
  c.TextOut(f + h / 12 + w + 2, f + 2, TimeText.substr(bigCells));
  c.Brush.SetStyle(bsSolid);
  c.Restore();
}

void TStopUhr::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  // Only size and colours follow the base part; the counts and Running are not written.
  w.RawI16(static_cast<std::int16_t>(width()));
  w.RawI16(static_cast<std::int16_t>(height()));
  w.RawI32(TextColor);
  w.RawI32(HintergrundFarbe());
}

void TStopUhr::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int w = r.RawI16(), h = r.RawI16();
  const TColor text = r.RawI32(), back = r.RawI32();
  resize(ClampRecordSize(w), ClampRecordSize(h));
  TextColor = text;
  TFP_Element::SetHintergrundFarbe(back);
  update();
}

int TStopUhr::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18200);
  std::int32_t text = TextColor, back = HintergrundFarbe();
  rows.AddColorProp(Translate("Farbe"), text);
  // Decided once before the dialog, so the colour row and the write-back below agree even if the
  // flags change while it is open.
  const bool ownBack = !HintergrundWieFrontplatte && !GetBisteTransparent();
  if (ownBack) rows.AddColorProp(Translate("Hintergrund"), back);
  AddHotkeyRows(*this, rows);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  TextColor = text;
  if (ownBack) SetHintergrundFarbe(back);
  update();
  return result;
}
