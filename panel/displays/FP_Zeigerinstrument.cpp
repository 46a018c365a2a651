/*
 * Turns a measured value into a pointer angle and hands it, with texts, colours and scale
 * settings, to a child widget that fills the element and paints the face. Range, unit,
 * characteristic and value are kept here; most other settings live only in the child, so setters,
 * record and dialog reach through to it. Whatever alters the range, the inertia or the
 * characteristic has to end in SetMWert, which clamps the value again and moves the pointer.
 * Background changes run through SyncBackground, because the child keeps its own copy of them.
 */
#include "panel/displays/FP_Zeigerinstrument.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Limits.h"
#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/FP_Stream.h"
#include "panel/displays/DisplayCommon.h"
#include "platform/Locale.h"

static TFPElementRegistrar<TMeter> g_regMeter("TMeter");

namespace {
constexpr double kPi = 3.14159265358979323846;

// General format with up to 15 significant digits and the locale's decimal separator.
std::string EndText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  std::string s = buf;
  const std::size_t dot = s.find('.');
  if (dot != std::string::npos) s.replace(dot, 1, Locale().DecimalSeparator());
  return s;
}
}  // namespace

TMeter::TMeter(QWidget* owner) : TFP_Element(owner) {
  setGeometry(x(), y(), 160, 96);
  SetBevelInner(bvLowered);
  SetBevelOuter(bvRaised);
  SetBevelWidth(1);
  SetBorderWidth(0);
  // The face does not exist yet at this point, which is why SetHintergrundFarbe and SyncBackground
  // test messwerk_ for null.
  SetHintergrundFarbe(0xFFFFFF);
  messwerk_ = new tmesswerk(this);
  messwerk_->UnitText.Text = einheit_;
  // A disabled child handles no mouse input in Qt, so the face does not act on clicks itself.
  messwerk_->setEnabled(false);
  AlignToClient(messwerk_);
  messwerk_->PaintBackdrop = [this](Canvas& c) {
    // What lies under the face: the element's snapshot when transparent, else its background.
    const QPoint at = messwerk_->pos();
    // The snapshot is in element coordinates while this canvas starts at the face's corner, hence
    // the negative offset: a face at (2, 2) draws it at (-2, -2).
    if (GetBisteTransparent() && !BackgroundSnapshot.Empty()) {
      c.Draw(-at.x(), -at.y(), BackgroundSnapshot);
    } else {
      c.Brush.SetStyle(bsSolid);
      c.Brush.SetColor(HintergrundFarbe());
      c.FillRect(TRect{0, 0, messwerk_->width(), messwerk_->height()});
    }
  };
  if (GetAspectRatio() > 0) resize(width(), static_cast<int>(std::nearbyint(width() / GetAspectRatio())));
  UpdateTexts();
  SetFarbStil(TFarbStil::weiss);
  static const std::string hints[3] = {"Zeigerinstrument", "Meter", "Vum\xE8tre"};
  Hint = ByLanguage(hints);
  setMinimumSize(20, 20);
  SyncBackground();
}

void TMeter::SyncBackground() {
  if (!messwerk_) return;
  messwerk_->BackgroundFromPanel = GetBisteTransparent() || HintergrundWieFrontplatte;
  messwerk_->PanelBackColor = HintergrundWieFrontplatte ? PanelColor : HintergrundFarbe();
}

// Overwrites the scale and pointer colours along with the background, so individually chosen
// colours must be set after the preset. The mirror colour is left alone.
void TMeter::SetFarbStil(TFarbStil s) {
  farbStil_ = s;
  TColor back = 0xFFFFFF;
  switch (s) {
    case TFarbStil::schwarz:
      back = 0x000000;
      messwerk_->ScaleColor = 0xFFFFFF;
      messwerk_->PointerColor = 0x808000;
      break;
    case TFarbStil::gelb:
      back = static_cast<TColor>(0xFF000018);  // the system info-tip background
      messwerk_->ScaleColor = 0x808000;
      messwerk_->PointerColor = 0x0000FF;
      break;
    default:
      messwerk_->ScaleColor = 0x000000;
      messwerk_->PointerColor = 0x0000FF;
      break;
  }
  // The element's background is the face's: every paint hands it to the face again.
  SetHintergrundFarbe(back);
}

void TMeter::UpdateTexts() {
  messwerk_->UnitText.Text = einheit_;
  messwerk_->LeftText.Text = EndText(links_);
  messwerk_->RightText.Text = EndText(rechts_);
  messwerk_->LayoutTexts();
}

void TMeter::resizeEvent(QResizeEvent* e) {
  TFP_Element::resizeEvent(e);
  if (messwerk_) UpdateTexts();
}

// An end equal to the other one is refused, since AngleOf divides by their difference. SetMWert
// then fits the stored value to the new range: 80 becomes 50 when 0..100 shrinks to 0..50, and it
// stays 50 if the range widens again.
void TMeter::SetMLinks(double v) {
  if (std::fabs(v - rechts_) <= 1e-16) return;
  links_ = v;
  UpdateTexts();
  SetMWert(wert_);
  update();
}

void TMeter::SetMRechts(double v) {
  if (std::fabs(v - links_) <= 1e-16) return;
  rechts_ = v;
  UpdateTexts();
  SetMWert(wert_);
  update();
}

void TMeter::SetRange(double left, double right) {
  // Written as a negation so that a NaN at either end, which makes the comparison false, is
  // refused as well.
  if (!(std::fabs(left - right) > 1e-16)) return;
  links_ = left;
  rechts_ = right;
  UpdateTexts();
  SetMWert(wert_);
  update();
}

void TMeter::SetMEinheit(const std::string& s) {
  einheit_ = s.substr(0, 255);
  UpdateTexts();
  update();
}

void TMeter::SetMSkalenteile(int v) {
  // The lower bound is the smallest 16-bit number, there to keep the cast from wrapping; the
  // dialog applies its own minimum of 1.
  messwerk_->Divisions = static_cast<std::int16_t>(std::clamp(v, -32768, 100));
  messwerk_->update();
}
void TMeter::SetMGrossStart(int v) {
  messwerk_->FirstLong = static_cast<std::int16_t>(std::clamp(v, -32768, 100));
  messwerk_->update();
}
void TMeter::SetMGrossSchritt(int v) {
  messwerk_->LongStep = static_cast<std::int16_t>(std::clamp(v, -32768, 100));
  messwerk_->update();
}
void TMeter::SetMTraegheit(int v) {
  // A negative inertia would turn the pointer away from its target.
  messwerk_->Inertia = static_cast<std::int16_t>(std::clamp(v, 0, 100));
  // Changing to zero inertia makes the pointer jump to its target at once, through SetMWert.
  SetMWert(wert_);
}

void TMeter::SetCaption(const std::string& s) {
  messwerk_->CaptionText.Text = s;
  messwerk_->LayoutTexts();
  update();
}

// The ends must differ, which SetMWert checks first. The clamped value is written back to the
// caller's variable, and the negated comparisons send a NaN to the left end.
double TMeter::AngleOf(double& value) const {
  const double left = links_, right = rechts_;
  if (left < right) {
    if (!(value > left)) value = left;
    if (!(value < right)) value = right;
    // The factor 9 and the added 1 keep the logarithm's argument within 1..10, so its result runs
    // from 0 to 1 over the quarter turn. For 50 in 0..100 it is log10(5.5) = 0.74: case 1 puts the
    // pointer 74 % of the way from the left angle, case 2 74 % from the right angle. The linear
    // case gives half.
    switch (characteristic_) {
      case 1: return tmesswerk::kLeftAngle - std::log10((value - left) * 9 / (right - left) + 1) * kPi / 2;
      case 2: return tmesswerk::kRightAngle + std::log10((right - value) * 9 / (right - left) + 1) * kPi / 2;
      default: return tmesswerk::kLeftAngle - (value - left) * (kPi / 2) / (right - left);
    }
  }
  // A range turned round, such as 100..0, is linear whatever the characteristic: 25 lies a quarter
  // of the sweep, 22.5 degrees, from the right angle.
  if (!(value < left)) value = left;
  if (!(value > right)) value = right;
  return tmesswerk::kRightAngle + (value - right) / (left - right) * kPi / 2;
}

void TMeter::SetMWert(double x) {
  SyncBackground();
  wert_ = x;
  // Too narrow a span yields no usable angle, so the value is stored unclamped and the pointer
  // stays put.
  if (std::fabs(links_ - rechts_) < 1e-6) return;
  const double angle = AngleOf(wert_);
  messwerk_->TargetAngle = angle;
  // With inertia only the target changes here, and the pointer's travel is left to the face.
  if (messwerk_->Inertia == 0) messwerk_->DrawPointer(messwerk_->PointerTip(angle));
}

double TMeter::GetAspectRatio() const {
  const int style = messwerk_ ? messwerk_->Style : 0;
  if (style == 0) return 5.0 / 3.0;
  // Minus one means a free shape: callers enforce a ratio only when it is above zero.
  if (style <= 3) return -1;
  return 1;
}

void TMeter::SetBisteTransparent(bool value) {
  TFP_Element::SetBisteTransparent(value);
  SyncBackground();
}

void TMeter::SetHintergrundFarbe(TColor value) {
  if (messwerk_) {
    messwerk_->BackgroundFromPanel = GetBisteTransparent() || HintergrundWieFrontplatte;
    messwerk_->BackgroundColor = value;
  }
  TFP_Element::SetHintergrundFarbe(value);
  SyncBackground();
}

// HintergrundWieFrontplatte and PanelColor are plain variables that can change without a call into
// this class, so painting passes them on again.
void TMeter::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  SyncBackground();
}

void TMeter::ApplyAspect() {
  const double ratio = GetAspectRatio();
  if (!(ratio > 0)) return;
  // Keeps the shorter side. With ratio 1, 160 by 96 becomes 96 by 96; going back to 5/3 then gives
  // 96 by 58, not the old size.
  if (width() > height())
    resize(static_cast<int>(std::nearbyint(ratio * height())), height());
  else
    resize(width(), static_cast<int>(std::nearbyint(width() / ratio)));
}

// ---- record ---------------------------------------------------------------------------------

void TMeter::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  WriteRawDouble(w, links_);
  WriteRawDouble(w, rechts_);
  WriteShortString(w, einheit_, 255);
  WriteShortString(w, messwerk_->CaptionText.Text, 20);
  w.RawI16(messwerk_->Inertia);
  w.RawI16(messwerk_->Divisions);
  w.RawI16(messwerk_->FirstLong);
  w.RawI16(messwerk_->LongStep);
  w.RawU8(static_cast<std::uint8_t>(farbStil_));
  w.RawI16(static_cast<std::int16_t>(width()));
  w.RawI32(messwerk_->ScaleColor);
  w.RawI32(messwerk_->PointerColor);
  w.RawI32(messwerk_->MirrorColor);
  w.RawI32(messwerk_->BackgroundColor);
  w.Integer(height());
  w.Integer(messwerk_->Style);
  w.Integer(characteristic_);
  w.Integer(messwerk_->ScaleKind);
}

void TMeter::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int v = version & 0xFF;
  // Declarators are evaluated from left to right, so these reads follow the record's order; as
  // arguments of a single call their order would not be fixed.
  const double left = ReadRawDouble(r), right = ReadRawDouble(r);
  std::string unit = ReadShortString(r, 255);
  std::string caption = ReadShortString(r, 20);
  const int inertia = r.RawI16(), divisions = r.RawI16(), firstLong = r.RawI16(), longStep = r.RawI16();
  const int preset = r.RawU8();
  const int width = r.RawI16();
  // The preset has to come before the stored colours, which would otherwise be overwritten by it.
  // Records below version 3 hold no colours and keep the preset's.
  SetFarbStil(preset <= 2 ? static_cast<TFarbStil>(preset) : TFarbStil::weiss);
  int height = this->height();
  if (v >= 3) {
    messwerk_->ScaleColor = r.RawI32();
    messwerk_->PointerColor = r.RawI32();
    messwerk_->MirrorColor = r.RawI32();
    SetHintergrundFarbe(r.RawI32());
    height = r.Integer();
    const int style = r.Integer(), characteristic = r.Integer(), kind = r.Integer();
    messwerk_->Style = static_cast<std::uint8_t>(style >= 0 && style <= 7 ? style : 0);
    characteristic_ = static_cast<std::uint8_t>(characteristic >= 0 && characteristic <= 2 ? characteristic : 0);
    messwerk_->ScaleKind = static_cast<std::uint8_t>(kind >= 0 && kind <= 3 ? kind : 0);
  }
  // Both ends together: one at a time, a range turned round would be refused on the way.
  if (std::fabs(left - right) > 1e-16) {
    links_ = left;
    rechts_ = right;
  }
  einheit_ = unit;
  messwerk_->CaptionText.Text = caption;
  SetMTraegheit(inertia);
  SetMSkalenteile(divisions);
  SetMGrossSchritt(longStep);
  SetMGrossStart(firstLong);
  resize(limits::Extent(width), limits::Extent(height));
  // For a type with a fixed ratio the height follows from the width and the stored height has no
  // effect: width 160 at 5/3 gives 96.
  const double ratio = GetAspectRatio();
  if (ratio > 0) resize(this->width(), limits::Extent(static_cast<int>(std::nearbyint(this->width() / ratio))));
  UpdateTexts();
  SetMWert(wert_);
  update();
}

// ---- settings dialog ----------------------------------------------------------------------------

int TMeter::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18055);
  std::int32_t scale = messwerk_->ScaleColor, pointer = messwerk_->PointerColor, mirror = messwerk_->MirrorColor;
  std::int32_t back = messwerk_->BackgroundColor;
  std::string left = FloatToText(links_), right = FloatToText(rechts_), unit = einheit_;
  std::int32_t characteristic = characteristic_, inertia = messwerk_->Inertia, style = messwerk_->Style;
  std::int32_t kind = messwerk_->ScaleKind, divisions = messwerk_->Divisions, step = messwerk_->LongStep;
  std::int32_t start = messwerk_->FirstLong;
  rows.AddCaptionProp(Translate("Farbe"));
  rows.AddColorProp(Translate("Skale"), scale);
  rows.AddColorProp(Translate("Zeiger"), pointer);
  rows.AddColorProp(Translate("Spiegel"), mirror);
  if (!GetBisteTransparent() && !HintergrundWieFrontplatte) rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddCaptionProp(Translate("Messwerk"));
  rows.AddRangeProp(Translate("Bereich"), left, 0, right);
  rows.AddEditProp(Translate("Einheit"), unit, 64, 255);
  const std::string lin = Translate("Linear"), log = Translate("Logarithmisch");
  // The list positions are the stored numbers and match the cases in AngleOf, so entries must not
  // be reordered. The scale list adds a fourth, index 3.
  const std::vector<std::string> kinds = {lin, log + " " + Translate("Auf"), log + " " + Translate("Ab")};
  rows.AddComboProp(Translate("Charakteristik"), characteristic, 120, kinds);
  rows.AddSpinProp(Translate("Tr\xE4gheit"), inertia, 64, 10, 0);
  rows.AddImageComboProp(Translate("Typ"), style, "MeterBitmaps", 50, std::vector<std::string>(8));
  rows.AddCaptionProp(Translate("Skale"));
  std::vector<std::string> scales = kinds;
  scales.push_back(Translate("Keine"));
  rows.AddComboProp(Translate("Skale"), kind, 120, scales);
  rows.AddSpinProp(Translate("Teilungen"), divisions, 64, 100, 1);
  rows.AddSpinProp(Translate("Abstand"), step, 64, 100, 1);
  rows.AddSpinProp(Translate("Start"), start, 64, 100, 1);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Hinweistext"), Hint, 190, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  // The bound copies changed only on OK; applying them otherwise changes nothing.
  messwerk_->ScaleColor = scale;
  messwerk_->PointerColor = pointer;
  messwerk_->MirrorColor = mirror;
  SetHintergrundFarbe(back);
  messwerk_->Divisions = static_cast<std::int16_t>(std::clamp(divisions, 1, 100));
  messwerk_->LongStep = static_cast<std::int16_t>(std::clamp(step, 1, 100));
  messwerk_->FirstLong = static_cast<std::int16_t>(std::clamp(start, 1, 100));
  if (kind >= 0 && kind <= 3) messwerk_->ScaleKind = static_cast<std::uint8_t>(kind);
  if (style >= 0 && style <= 7) messwerk_->Style = static_cast<std::uint8_t>(style);
  if (characteristic >= 0 && characteristic <= 2) characteristic_ = static_cast<std::uint8_t>(characteristic);
  // Equal ends are refused, and the previous range then stays.
  SetRange(TextToFloat(left), TextToFloat(right));
  SetMEinheit(unit);
  SetMTraegheit(inertia);
  // The ratio depends on the type, so this follows the assignment of Style. A type of free shape
  // causes no resize here, so the texts are laid out explicitly before the pointer is placed
  // again.
  ApplyAspect();
  messwerk_->LayoutTexts();
  SetMWert(wert_);
  update();
  return result;
}
