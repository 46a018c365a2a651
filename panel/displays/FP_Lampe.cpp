/*
 * Shows a voltage as the brightness of a rendered lamp. SetIstSpannung clamps the voltage, has
 * LampColour derive a colour from BaseColor and hands it to the lamp widget; SetNennSpannung
 * changes the rating and applies it as the voltage too. A voltage equal to the last applied one is
 * skipped, so a new BaseColor alone does not show until a different voltage comes in.
 */
#include "panel/displays/FP_Lampe.h"

#include <algorithm>
#include <cmath>

#include "core/Limits.h"
#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/displays/IAgaloLED.h"

static TFPElementRegistrar<TPLampe> g_regLampe("TPLampe");

TColor LampColour(TColor base, double rated, double u) {
  u = std::fabs(u);
  // With a rating of 0 this brings u to 0. A u that is not a number slips past this comparison and
  // is caught by the negated test after it.
  if (u > 2 * rated) u = 2 * rated;
  if (!(u >= 0)) u = 0;
  const TColor rgb = ColorToRGB(base);
  int ch[3] = {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
  auto put = [](double v) { return v > 0 ? static_cast<int>(std::nearbyint(std::min(v, 255.0))) : 0; };
  if (!(rated > 0)) {
    // No rating (the dialog takes 0): every voltage is clamped to 0 and the lamp shows its
    // colour as it is.
  } else if (u <= rated) {
    double q = u / rated;
    // Just below half the rating the factor drops from 0.5 to a fixed 0.3. Channels (200, 100, 0)
    // rated at 5 V give (160, 80, 0) at 4 V and (60, 30, 0) at 2 V.
    if (q < 0.5) q = 0.3;
    for (int& c : ch) c = put(c * q);
  } else {
    const int headroom = 255 - std::max({ch[0], ch[1], ch[2]});
    // The same amount is added to all three channels. For (200, 100, 0) the headroom is 55, so 10
    // V against a rating of 5 V gives (255, 155, 55).
    const double s = headroom * (u - rated) / rated;
    for (int& c : ch) c = put(c + s);
  }
  return ch[0] + 256 * ch[1] + 65536 * ch[2];
}

TPLampe::TPLampe(QWidget* owner) : TFP_Element(owner) {
  lampe_ = new TIAgaloLED(this);
  lampe_->SetLedPlasticDepth(1);
  // Disabled and transparent to the mouse, the lamp leaves clicks to the element that holds it.
  lampe_->setEnabled(false);
  lampe_->setAttribute(Qt::WA_TransparentForMouseEvents);
  AlignToClient(lampe_);
  BaseColor = lampe_->LedPlasticColor();
  setGeometry(x(), y(), 32, 32);
  setMinimumSize(16, 16);
  static const std::string hints[3] = {"Plastiklampe", "Plastic lamp", "Lampe plastique"};
  Hint = ByLanguage(hints);
}

// Leaves colour and voltage alone, so switching on again shows the earlier brightness.
void TPLampe::SetEingeschaltet(bool on) {
  if (on == on_) return;
  on_ = on;
  lampe_->SetLedOnDirect(on);
}

void TPLampe::SetNennSpannung(double v) {
  // The rating is stored first because SetIstSpannung clamps to it and colours by it. Applying the
  // rating itself means a factor of 1, the plain BaseColor.
  nenn_ = v;
  SetIstSpannung(v);
  lampe_->update();
}

void TPLampe::SetIstSpannung(double u) {
  u = std::fabs(u);
  if (u > 2 * nenn_) u = 2 * nenn_;
  if (!(u >= 0)) u = 0;
  if (u == applied_) return;
  applied_ = u;
  ist_ = u;
  // A newly applied voltage switches the lamp on, even 0, which LampColour keeps at 30 % for a
  // positive rating.
  on_ = true;
  lampe_->SetLedOnDirect(true);
  lampe_->SetLedPlasticColor(LampColour(BaseColor, nenn_, u));
  lampe_->update();
}

void TPLampe::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  // Handing over a backdrop renders the lamp's two images again: only a transparent lamp
  // needs that at every paint, an opaque one once when it stops being transparent.
  const bool backdrop = GetBisteTransparent() && !BackgroundSnapshot.Empty();
  if (backdrop || backdropSet_) lampe_->SetBackgroundPicture(backdrop ? &BackgroundSnapshot : nullptr);
  backdropSet_ = backdrop;
}

void TPLampe::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.Integer(width());
  w.Integer(height());
  w.RawI32(BaseColor);
  w.RawU8(lampe_->LedClass());
  w.Integer(lampe_->Angle());
  w.Integer(lampe_->OuterBorderDepth());
  w.RawU8(lampe_->OuterBorderStyle());
  w.Float(nenn_);
}

void TPLampe::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int wd = r.Integer(), ht = r.Integer();
  const TColor base = r.RawI32();
  const int cls = r.RawU8();
  const int angle = r.Integer();
  const int depth = r.Integer();
  const int style = r.RawU8();
  double rated = nenn_;
  // Records up to version 2 carry no rating, so the current one stays.
  if ((version & 0xFF) > 2) rated = static_cast<double>(r.Float());
  BaseColor = base;
  resize(limits::Extent(wd), limits::Extent(ht));
  lampe_->SetLedClass(cls <= ialcTrapezium ? static_cast<TIALedClass>(cls) : ialcRect);
  lampe_->SetAngle(angle);
  lampe_->SetOuterBorderDepth(limits::FrameWidth(depth));
  lampe_->SetOuterBorderStyle(style <= iablsNone ? static_cast<TIABorderLedStyle>(style) : iablsDown);
  LayoutClientChildren();
  if ((version & 0xFF) > 2) SetNennSpannung(rated);
  update();
}

int TPLampe::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18015);
  std::string voltage = FloatToText(nenn_);
  std::int32_t colour = BaseColor, shape = lampe_->LedClass();
  // Angles count tenths of a degree, a quarter turn being 900. An angle of -900 gives -1, which
  // the loop lifts to 3, the entry for 270 degrees.
  std::int32_t turn = lampe_->Angle() / 900;
  while (turn < 0) turn += 4;
  std::int32_t style = lampe_->OuterBorderStyle(), depth = lampe_->OuterBorderDepth();
  rows.AddEditProp(Translate("Spannung") + " [V]", voltage, 64, 0);
  rows.AddColorProp(Translate("Farbe"), colour);
  rows.AddComboProp(Translate("Form"), shape, 120,
                    {Translate("Rechteck"), Translate("Kreis"), Translate("Raute"), Translate("Halbkreis"),
                     Translate("Dreieck"), Translate("Trapez")});
  rows.AddComboProp(Translate("Drehung"), turn, 64, {"0\xB0", "90\xB0", "180\xB0", "270\xB0"});
  rows.AddCaptionProp(Translate("Rand"));
  rows.AddComboProp(Translate("Stil"), style, 120, {Translate("Erh\xF6hung"), Translate("Vertiefung"), Translate("Kein")});
  rows.AddSpinProp(Translate("Breite"), depth, 64, 6, 0);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Hinweistext"), Hint, 190, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  BaseColor = colour;
  // Moving the applied voltage away first makes the second call recompute the colour, also
  // when only the base colour changed.
  const double rated = TextToFloat(voltage);
  // For 5 V the rating goes to 6 and back to 5; without the detour, an already applied 5 would
  // return early in SetIstSpannung.
  SetNennSpannung(rated + 1);
  SetNennSpannung(nenn_ - 1);
  if (shape >= 0 && shape <= ialcTrapezium) lampe_->SetLedClass(static_cast<TIALedClass>(shape));
  if (turn >= 0 && turn <= 3) lampe_->SetAngle(turn * 900);
  if (style >= 0 && style <= iablsNone) lampe_->SetOuterBorderStyle(static_cast<TIABorderLedStyle>(style));
  lampe_->SetOuterBorderDepth(std::clamp(depth, 0, 6));
  // Filling the client area again applies a changed border width to the lamp's size.
  LayoutClientChildren();
  update();
  return result;
}
