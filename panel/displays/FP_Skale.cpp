/*
 * Draws a ruler of evenly spaced ticks inside the element's frame, some of them crossing its full
 * depth, and keeps the settings behind it. The setters, the record reader and the dialog all
 * confine divisions, step and start to 1..100, which Paint relies on for its division and
 * remainder. The setters request a repaint themselves, while LineColor is a plain field whose
 * change shows only after an update(). Writer and reader must go through the fields in the same
 * order.
 */
#include "panel/displays/FP_Skale.h"

#include <algorithm>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/InputCommon.h"
#include "platform/Canvas.h"

static TFPElementRegistrar<TSkale> g_regSkale("TSkale");

TSkale::TSkale(QWidget* owner) : TFP_Element(owner) { setGeometry(x(), y(), 200, 30); }

void TSkale::SetSKTeile(int v) {
  teile_ = static_cast<std::int16_t>(std::clamp(v, 1, 100));
  update();
}
void TSkale::SetSKGrossSchritt(int v) {
  grossSchritt_ = static_cast<std::int16_t>(std::clamp(v, 1, 100));
  update();
}
void TSkale::SetSKGrossStart(int v) {
  grossStart_ = static_cast<std::int16_t>(std::clamp(v, 1, 100));
  update();
}
void TSkale::SetSKOrientierung(TOrientierung o) {
  orientierung_ = o;
  update();
}

void TSkale::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int fw = FrameWidth(), n = std::max<int>(teile_, 1), W = width(), H = height();
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(LineColor);
  const bool vertical = orientierung_ == rechts || orientierung_ == links;
  // n divisions have n + 1 ticks, counted from 1. Multiplying before dividing keeps rounding from
  // adding up and puts the last tick on the far edge: at 200 pixels, no frame and 20 divisions,
  // tick 2 lies at 199 * 1 / 20 = 9 and tick 21 at 199.
  for (int i = 1; i <= n + 1; ++i) {
    const int y = fw + (H - 2 * fw - 1) * (i - 1) / n;
    const int x = fw + (W - 2 * fw - 1) * (i - 1) / n;
    // Start 1 and step 5 make ticks 1, 6, 11, 16 and 21 long; ticks before the start stay short.
    if (i >= grossStart_ && grossSchritt_ > 0 && (i - grossStart_) % grossSchritt_ == 0) {
      if (vertical) {
        c.MoveTo(fw, y);
        c.LineTo(W - fw, y);
      } else {
        c.MoveTo(x, fw);
        c.LineTo(x, H - fw);
      }
    }
    // Long ticks get this half-depth stroke too; it falls on the line already drawn.
    switch (orientierung_) {
      case rechts: c.MoveTo(fw, y); c.LineTo(W / 2, y); break;
      case links: c.MoveTo(W - fw, y); c.LineTo(W / 2, y); break;
      case oben: c.MoveTo(x, H - fw); c.LineTo(x, H / 2); break;
      case unten: c.MoveTo(x, fw); c.LineTo(x, H / 2); break;
    }
  }
}

void TSkale::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.RawI16(teile_);
  w.RawI16(grossStart_);
  w.RawI16(grossSchritt_);
  w.RawU8(orientierung_);
  w.RawI16(static_cast<std::int16_t>(width()));
  w.RawI16(static_cast<std::int16_t>(height()));
  w.Integer(LineColor);
}

void TSkale::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int teile = r.RawI16(), start = r.RawI16(), schritt = r.RawI16();
  const int orient = r.RawU8();
  const int w = r.RawI16(), h = r.RawI16();
  // Records with a low version byte under 40 carry no colour, so nothing may be read for it and
  // LineColor stays as it is.
  if ((version & 0xFF) >= 40) LineColor = r.Integer();
  // Values the setters would refuse come from damaged data; they are kept in range.
  teile_ = static_cast<std::int16_t>(std::clamp(teile, 1, 100));
  grossStart_ = static_cast<std::int16_t>(std::clamp(start, 1, 100));
  grossSchritt_ = static_cast<std::int16_t>(std::clamp(schritt, 1, 100));
  orientierung_ = orient <= unten ? static_cast<TOrientierung>(orient) : oben;
  resize(ClampRecordSize(w), ClampRecordSize(h));
  update();
}

int TSkale::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Translate("Skale"));
  dlg.SetHelpContext(0);
  std::int32_t orient = orientierung_, teile = teile_, schritt = grossSchritt_, start = grossStart_;
  std::int32_t colour = LineColor, back = HintergrundFarbe();
  rows.AddComboProp(Translate("Orientierung"), orient, 120,
                    {Translate("Rechts"), Translate("Links"), Translate("Auf"), Translate("Ab")});
  rows.AddSpinProp(Translate("Teilungen"), teile, 64, 100, 1);
  rows.AddSpinProp(Translate("Abstand"), schritt, 64, 100, 1);
  rows.AddSpinProp(Translate("Start"), start, 64, 100, 1);
  rows.AddColorProp(Translate("Farbe"), colour);
  if (!GetBisteTransparent() && !HintergrundWieFrontplatte) rows.AddColorProp(Translate("Hintergrund"), back);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  SetSKTeile(teile);
  SetSKGrossSchritt(schritt);
  SetSKGrossStart(start);
  LineColor = colour;
  if (back != HintergrundFarbe()) SetHintergrundFarbe(back);
  if (orient >= rechts && orient <= unten) {
    const bool wasVertical = orientierung_ == rechts || orientierung_ == links;
    const bool vertical = orient == rechts || orient == links;
    // Turning between upright and level swaps the sides, so 200 by 30 becomes 30 by 200. The old
    // orientation must be compared before the setter replaces it.
    if (wasVertical != vertical) resize(height(), width());
    SetSKOrientierung(static_cast<TOrientierung>(orient));
  }
  update();
  return result;
}
