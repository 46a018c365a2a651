/*
 * Runs a panel switch that holds one on/off state and shows it as a built-in picture, a gradient
 * button, a user picture or a lamp. Mouse, keys, wheel, hotkeys, web clicks and stored settings
 * meet in SetEingeschaltet, which drops a call that changes nothing and otherwise updates the
 * child of the current look. With taster_ set a press switches on and its release switches off;
 * without it a press toggles. SetFarbe rebuilds the built-in pictures and overwrites OnBitmap and
 * OffBitmap, which also hold the user's pictures, so those must be loaded after it.
 */
#include "panel/inputs/FP_Schalter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "core/Limits.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/FP_Stream.h"
#include "panel/inputs/GradBtn.h"
#include "panel/inputs/SchalterBitmaps.h"
#include "panel/VirtualKeys.h"
#include "panel/displays/IAgaloLED.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

static TFPElementRegistrar<TSchalter> g_reg("TSchalter");

std::function<int(TSchalter&)> TSchalter::SettingsDialogHook;


// Dib and Bmp are replaced together so that the stored and the drawn picture agree. Bmp is a new
// bitmap afterwards, so SetTransparent has to follow Load.
void TSwitchPicture::Load(const TDibPicture& dib) {
  Dib = dib;
  Bmp = Dib.ToBitmap();
}

void TSwitchPicture::SetTransparent(bool on) {
  Bmp.Transparent = on;
  // The top left pixel names the transparent colour; an empty bitmap has no such pixel and gets
  // clDefault.
  Bmp.TransparentColor = Bmp.Empty() ? clDefault : Bmp.Pixel(0, 0);
}

// ---- construction -------------------------------------------------------------------------

TSchalter::TSchalter(QWidget* owner) : TFP_Element(owner) {
  // The pictures have to be loaded before the resize below reads their size. Neither setter
  // touches knopf_ or lampe_, which are still null here.
  SetFarbe(0);
  SetTyp(Kippschalter2);
  winkel_ = 0;
  clicksound_ = true;
  HintergrundWieFrontplatte = true;
  SetBorderWidth(3);
  resize(OnBitmap.Bmp.Width() + 2 * BorderWidth(), OnBitmap.Bmp.Height() + 2 * BorderWidth());

  lampe_ = new TIAgaloLED(this);
  // A disabled widget does not handle mouse events, so Qt passes a click on the lamp on to this
  // element.
  lampe_->setEnabled(false);
  AlignToClient(lampe_);

  knopf_ = new TGradBtn(this);
  AlignToClient(knopf_);
  knopf_->SetBeginColor(0xC0C0C0);
  knopf_->SetEndColor(0x808080);
  knopf_->SetGradientStyle(gsHorizontal);
  knopf_->SwapColors = false;
  knopf_->ShowFocus = false;
  knopf_->BisteKnopf = true;
  // The focus stays with the element, whose own key handlers work the switch.
  knopf_->setFocusPolicy(Qt::NoFocus);
  knopf_->OnDblClick = [this] { OpenSettingsOnDblClick(); };
  // The button covers the client area and would swallow the clicks, so it forwards its left button
  // to the same handlers that the element's own mouse events use.
  knopf_->OnMouseDown = [this](QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) HandleMouseDown(Qt::LeftButton);
  };
  knopf_->OnMouseUp = [this](QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) HandleMouseUp(Qt::LeftButton);
  };
  knopf_->SetCaption("Click");
  knopf_->hide();

  darstellung_ = dsBuiltIn;
  lampe_->hide();
  setCursor(Qt::PointingHandCursor);
  static const std::string hints[3] = {"Schalter", "Switch", "Interrupteur"};
  Hint = ByLanguage(hints);
  setFocusPolicy(Qt::TabFocus);

  for (int i = 0; i < 10; ++i) {
    THotkey& h = AddHotkey();
    h.OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
    h.OnKeyUp = [this](THotkey& k) { HotkeyRelease(k); };
  }
  // SetTaster clears and fills this list, so it must exist before the call below.
  ActionNames = std::make_unique<std::vector<std::string>>();
  SetTaster(false);
}

TSchalter::~TSchalter() = default;

// ---- properties ---------------------------------------------------------------------------

void TSchalter::SetTaster(bool value) {
  taster_ = value;
  if (value) {
    static const std::string hints[3] = {"Taster", "Push button", "Bouton-poussoir"};
    Hint = ByLanguage(hints);
    SetTyp(Druckschalter);
  }
  // The positions match the Action codes in HotkeyAction: 1 is TOG or PSH, 2 ON, 3 OFF and 4 RST.
  // A push button is offered just the first.
  ActionNames->clear();
  if (value) *ActionNames = {" --- ", "= PSH"};
  else *ActionNames = {" ---", "= TOG", "= ON", "= OFF", "= RST"};
}

// Picks the two pictures by number, off at an even offset and on right after it. Colour 2 with
// type 4 gives kSwitchPictureBase + 200, so off is at +208 and on at +209. The eleven types need
// 22 numbers, which fit into the step of 100 between colours.
void TSchalter::SetFarbe(std::uint8_t value) {
  farbe_ = value;
  const int base = kSwitchPictureBase + 100 * value;
  OffBitmap.Load(SwitchPictureResource(base + 2 * typ_));
  OnBitmap.Load(SwitchPictureResource(base + 2 * typ_ + 1));
  // Turns both pictures with the same operation and loads them again, so that Bmp follows Dib. The
  // start is the freshly loaded resource, so repeated calls do not add up the angle.
  auto turn = [this](void (TDibPicture::*op)()) {
    TDibPicture on = OnBitmap.Dib, off = OffBitmap.Dib;
    (on.*op)();
    (off.*op)();
    OnBitmap.Load(on);
    OffBitmap.Load(off);
  };
  switch (winkel_) {
    case 1: turn(&TDibPicture::RotateRight); break;
    case 2: turn(&TDibPicture::Rotate180); break;
    case 3: turn(&TDibPicture::RotateLeft); break;
    default: break;
  }
  // Comes after the turning, because Load replaced the bitmaps and the corner pixel may now be
  // another one.
  const bool transparent = typ_ == Kippschalter || typ_ == Kippschalter2 || typ_ == Drucktaster;
  OnBitmap.SetTransparent(transparent);
  OffBitmap.SetTransparent(transparent);
  // A look that cannot be scaled takes the size of its picture plus the frame on both sides; a
  // scalable one keeps the size it has.
  if (!(GetBisteVSkalierbar() && GetBisteHSkalierbar()))
    resize(OnBitmap.Bmp.Width() + 2 * FrameWidth(), OnBitmap.Bmp.Height() + 2 * FrameWidth());
  update();
}

void TSchalter::SetTyp(std::uint8_t value) {
  typ_ = value;
  // The picture number depends on type and colour together, so SetFarbe does the reloading for
  // both.
  SetFarbe(farbe_);
}

void TSchalter::SetClicksound(bool value) {
  clicksound_ = value;
  update();
}

void TSchalter::SetDarstellung(std::int16_t value) {
  // SetEingeschaltet updates just the child of the current look, so the one shown next may have
  // missed changes and is brought up to date here.
  darstellung_ = value;
  // The button and the lamp show the present state from the start.
  if (value == dsButton) knopf_->SetSwitchState(state_);
  if (value == dsLamp) {
    lampe_->SetLedOn(state_);
    lampe_->SetOuterBorderStyle(state_ ? iablsDown : iablsUp);
  }
  ShowChildren();
  update();
}

// At most one child is visible. For the two picture looks both are hidden and Paint draws the
// picture itself.
void TSchalter::ShowChildren() {
  knopf_->setVisible(darstellung_ == dsButton);
  lampe_->setVisible(darstellung_ == dsLamp);
  LayoutClientChildren();
}

void TSchalter::SetKnopfColors(TColor begin, TColor end) {
  // The button shows its colours exchanged while it is switched on.
  if (knopf_->SwitchState()) std::swap(begin, end);
  knopf_->SetBeginColor(begin);
  knopf_->SetEndColor(end);
}

// The getters undo the exchange made in SetKnopfColors. Set A and B while the button is on and it
// holds B and A, yet A is returned as begin; the record thus stores the same colours in either
// state.
TColor TSchalter::KnopfBeginColor() const { return knopf_->SwitchState() ? knopf_->EndColor() : knopf_->BeginColor(); }
TColor TSchalter::KnopfEndColor() const { return knopf_->SwitchState() ? knopf_->BeginColor() : knopf_->EndColor(); }

// ---- state --------------------------------------------------------------------------------

void TSchalter::SetEingeschaltet(bool value) {
  // An equal value has no effect at all, which is why readFromStream has to flip the state twice
  // to refresh the looks.
  if (value == state_) return;
  state_ = value;
  if (darstellung_ == dsButton) knopf_->SetSwitchState(value);
  update();
  if (darstellung_ == dsButton) knopf_->update();
  if (darstellung_ == dsLamp) {
    lampe_->SetLedOn(value);
    lampe_->SetOuterBorderStyle(value ? iablsDown : iablsUp);
    lampe_->update();
  }
}

bool TSchalter::GetEingeschaltet() {
  // The state is taken before the timeout is checked, so a late first poll still sees the web
  // press once.
  const bool s = state_;
  // The unsigned 32-bit difference stays right when the counter wraps: a press at 0xFFFFFFF0
  // polled at 0x100 gives 0x110, that is 272 ms, and ends.
  if (WebPressTick != 0 && static_cast<std::uint32_t>(TickCount() - WebPressTick) > 250) {
    SetEingeschaltet(false);
    WebPressTick = 0;
  }
  return s;
}

void TSchalter::SetzeVorgabe() { SetEingeschaltet(Vorgabe); }

bool TSchalter::GetBisteHSkalierbar() const {
  // The range 1 to 3 includes dsUserBitmap, so user pictures stretch as well. Among the built-in
  // types just Wippe1 to Wippe4 do.
  if (darstellung_ >= dsButton && darstellung_ <= dsLamp) return true;
  return typ_ >= Wippe1 && typ_ <= Wippe4;
}

bool TSchalter::GetBisteVSkalierbar() const { return GetBisteHSkalierbar(); }

void TSchalter::SetBisteTransparent(bool value) {
  TFP_Element::SetBisteTransparent(value);
  if (darstellung_ == dsBuiltIn || darstellung_ == dsUserBitmap) {
    const bool t = value || darstellung_ == dsBuiltIn;
    if (!OnBitmap.Empty()) OnBitmap.SetTransparent(t);
    if (!OffBitmap.Empty()) OffBitmap.SetTransparent(t);
  }
}

int TSchalter::Eigenschaften() { return SettingsDialogHook ? SettingsDialogHook(*this) : 0; }

void TSchalter::EditFrame() {
  TFP_Element::EditFrame();
  // A new frame width changes the outer size, which SetFarbe works out again. For user pictures
  // the call would replace them with built-in ones.
  if (darstellung_ == dsBuiltIn) SetFarbe(farbe_);
}

// ---- painting -----------------------------------------------------------------------------

void TSchalter::Paint(Canvas& c) {
  const int f = FrameWidth();
  const TRect inner = Rect(f, f, width() - f, height() - f);
  TFP_Element::Paint(c);
  // Through the getter, so that painting also ends a web press of a push button that no
  // component polls.
  const TSwitchPicture& pic = GetEingeschaltet() ? OnBitmap : OffBitmap;
  switch (darstellung_) {
    case dsBuiltIn:
      if (!pic.Bmp.Empty()) {
        if (GetBisteHSkalierbar() || GetBisteVSkalierbar()) c.StretchDraw(inner, pic.Bmp);
        else c.Draw(f, f, pic.Bmp);
      }
      break;
    case dsUserBitmap:
      if (!pic.Bmp.Empty()) c.StretchDraw(inner, pic.Bmp);
      break;
    case dsLamp:
      // The lamp is a child that paints itself; it is handed the snapshot behind the element, or
      // null when there is none.
      lampe_->SetBackgroundPicture(BackgroundSnapshot.Empty() ? nullptr : &BackgroundSnapshot);
      break;
    default: break;
  }
  if (hasFocus()) DrawFocusMark(c);
}

// ---- record -------------------------------------------------------------------------------

void TSchalter::writeToStream(TWriter& w) {
  // The order and width of the fields must stay in step with readFromStream, which finds each
  // value by its position alone.
  TFP_Element::writeToStream(w);
  w.RawU8(farbe_);
  w.RawU8(typ_);
  w.Boolean(Vorgabe);
  // This flag tells button from non-button for the version 2 part of the record; the full look
  // follows further down for version 3.
  w.Boolean(darstellung_ == dsButton);
  w.String(knopf_->Caption());
  w.RawI32(KnopfBeginColor());
  w.RawI32(KnopfEndColor());
  w.RawU8(knopf_->GradientStyle());
  w.RawU8(knopf_->TextStyle());
  w.Integer(width());
  w.Integer(height());
  WriteShortString(w, knopf_->Font.Name(), 31);
  w.RawI16(static_cast<std::int16_t>(knopf_->Font.Height()));
  w.RawU8(static_cast<std::uint8_t>(knopf_->Font.Style()));
  w.RawI32(knopf_->Font.Color());
  w.RawI16(darstellung_);
  w.RawU8(winkel_);
  if (darstellung_ == dsUserBitmap) {
    for (TSwitchPicture* p : {&OnBitmap, &OffBitmap}) {
      if (p->Empty()) {
        // A record always carries both pictures; a missing one is stored as one white pixel.
        TDibPicture blank;
        blank.Assign(TBitmap(1, 1));
        blank.WriteToStream(w);
      } else {
        p->Dib.WriteToStream(w);
      }
    }
  }
  if (darstellung_ == dsLamp) {
    w.RawI32(lampe_->LedPlasticColor());
    w.RawU8(lampe_->LedClass());
    w.Integer(lampe_->Angle());
    w.Integer(lampe_->OuterBorderDepth());
  }
}

void TSchalter::readFromStream(TReader& r, int version) {
  // The low byte alone decides which blocks the record has: the button block from 2, look and
  // angle from 3.
  const int v = version & 0xFF;
  TFP_Element::readFromStream(r, version);
  farbe_ = r.RawU8();
  typ_ = r.RawU8();
  Vorgabe = r.Boolean();
  SetFarbe(farbe_);
  SetTyp(typ_);
  SetEingeschaltet(Vorgabe);
  if (v >= 2) {
    if (r.Boolean()) darstellung_ = dsButton;
    knopf_->SetCaption(r.String());
    const TColor begin = r.RawI32();
    const TColor end = r.RawI32();
    SetKnopfColors(begin, end);
    const std::uint8_t gs = r.RawU8(), ts = r.RawU8();
    // A style byte outside the enum falls back to a default instead of being cast to a value that
    // does not exist.
    knopf_->SetGradientStyle(gs <= gsHorizCenter ? static_cast<TGradientStyle>(gs) : gsHorizontal);
    knopf_->SetTextStyle(ts <= tsInset ? static_cast<TTextStyle>(ts) : tsNormal);
    const int w = r.Integer(), h = r.Integer();
    resize(limits::Extent(w), limits::Extent(h));
    knopf_->SetTxtHiliteClr(begin);
    knopf_->SetTxtShadowClr(end);
    TFont font = knopf_->Font;
    font.SetName(ReadShortString(r, 31));
    font.SetHeight(limits::FontHeight(r.RawI16()));
    font.SetStyle(r.RawU8() & 0x0F);
    font.SetColor(r.RawI32());
    knopf_->SetFont(font);
    ShowChildren();
  }
  if (v >= 3) {
    darstellung_ = r.RawI16();
    winkel_ = r.RawU8();
    // The angle has just been read, so the pictures are built once more. This must come before the
    // user pictures are read, as it would overwrite them.
    SetFarbe(farbe_);
    if (darstellung_ == dsUserBitmap) {
      TDibPicture on, off;
      on.ReadFromStream(r);
      off.ReadFromStream(r);
      OnBitmap.Load(on);
      OffBitmap.Load(off);
      // Load made new bitmaps, so the transparency read by the base class is applied to them
      // again.
      SetBisteTransparent(GetBisteTransparent());
    }
    if (darstellung_ == dsLamp) {
      lampe_->SetLedPlasticColor(r.RawI32());
      const std::uint8_t cls = r.RawU8();
      lampe_->SetLedClass(cls <= ialcTrapezium ? static_cast<TIALedClass>(cls) : ialcRect);
      lampe_->SetAngle(r.Integer());
      lampe_->SetOuterBorderDepth(limits::FrameWidth(r.Integer()));
    }
    ShowChildren();
  }
  // Flip twice: the state stays, and every look that depends on it follows it again.
  SetEingeschaltet(!state_);
  SetEingeschaltet(!state_);
  LayoutClientChildren();
  update();
}

// ---- run-time values ----------------------------------------------------------------------

void TSchalter::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  // A push button is on just while it is pressed, so there is no state to keep; loading reports
  // success for it without reading.
  if (taster_) return;
  ini.WriteBool(prefix + "." + ElementName, "Status", state_);
}

bool TSchalter::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  if (taster_) return true;
  const std::string section = prefix + "." + ElementName;
  // With checkOnly the file is just asked whether the value exists, and the switch stays as it is.
  if (checkOnly) return ini.ValueExists(section, "Status");
  SetEingeschaltet(ini.ReadBool(section, "Status", Vorgabe));
  return true;
}

void TSchalter::WriteHtmlBody(std::vector<std::string>& lines) {
  SaveWebSnapshot();
  // The 2 is the same code that WebAction takes as a press.
  lines.push_back(WebImageLink("/TempFiles/" + WebFileName() + ".jpg", Hint, 2));
}

void TSchalter::WebAction(int code) {
  if (code != 2) {
    TFP_Element::WebAction(code);
    return;
  }
  if (taster_) {
    // A web click brings no release, so the start time is noted and GetEingeschaltet ends the
    // press later.
    SetEingeschaltet(true);
    WebPressTick = TickCount();
    if (WebPressTick == 0) WebPressTick = 1;  // 0 means no press
  } else {
    SetEingeschaltet(!state_);
  }
}

// ---- mouse, keys and hotkeys ------------------------------------------------------------

void TSchalter::HandleMouseDown(Qt::MouseButton button) {
  // Any mouse button gives the element the focus, but just the left one goes on to switch.
  if (isEnabled() && isVisible()) setFocus(Qt::MouseFocusReason);
  if (button != Qt::LeftButton) return;
  // The press keeps the mouse until its release (Qt's implicit grab), so the release
  // always reaches the element.
  if (taster_) SetEingeschaltet(true);
  else SetEingeschaltet(!state_);
}

void TSchalter::HandleMouseUp(Qt::MouseButton button) {
  if (taster_ && button == Qt::LeftButton) SetEingeschaltet(false);
}

void TSchalter::mousePressEvent(QMouseEvent* e) {
  HandleMouseDown(e->button());
  e->accept();
}

void TSchalter::mouseReleaseEvent(QMouseEvent* e) {
  HandleMouseUp(e->button());
  e->accept();
}

// Qt reports the second press of a double-click as this event instead of a press; without the
// forwarding, a quick second click would not switch.
void TSchalter::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double-click is a press like any other, after the double-click.
  OpenSettingsOnDblClick();
  HandleMouseDown(e->button());
  e->accept();
}

// As Windows virtual key codes these are space, page up, page down, end and home. In a toggle
// switch space toggles, page up and end switch on, page down and home switch off; in a push button
// each of them is a press.
static bool IsSwitchKey(std::uint16_t k) { return k >= 32 && k <= 36 && k != 0; }

void TSchalter::keyPressEvent(QKeyEvent* e) {
  const std::uint16_t k = VirtualKeyOf(e);
  if (!IsSwitchKey(k)) {
    e->ignore();
    return;
  }
  e->accept();
  // Keyboard auto-repeat is not a new press.
  if (e->isAutoRepeat()) return;
  if (taster_) {
    SetEingeschaltet(true);
    return;
  }
  switch (k) {
    case 32: SetEingeschaltet(!state_); break;
    case 33: case 35: SetEingeschaltet(true); break;
    case 34: case 36: SetEingeschaltet(false); break;
  }
}

void TSchalter::keyReleaseEvent(QKeyEvent* e) {
  const std::uint16_t k = VirtualKeyOf(e);
  if (!IsSwitchKey(k)) {
    e->ignore();
    return;
  }
  e->accept();
  if (e->isAutoRepeat()) return;
  if (taster_) SetEingeschaltet(false);
}

void TSchalter::wheelEvent(QWheelEvent* e) {
  const int dy = e->angleDelta().y();
  // The direction sets the state and does not toggle it: a delta of 120 switches on, and more of
  // the same leaves it on. A purely horizontal turn has dy 0 and is ignored.
  if (!taster_ && dy != 0) SetEingeschaltet(dy > 0);
  e->accept();
}

void TSchalter::HotkeyAction(THotkey& h) {
  switch (h.Action) {
    case 1:
      if (taster_) SetEingeschaltet(true);
      else SetEingeschaltet(!state_);
      break;
    case 2: SetEingeschaltet(true); break;
    case 3: SetEingeschaltet(false); break;
    case 4: SetzeVorgabe(); break;
    default: break;
  }
}

void TSchalter::HotkeyRelease(THotkey& h) {
  // Just the press action ends with the key; what ON, OFF and RST have set stays after the
  // release.
  if (h.Action == 1 && taster_) SetEingeschaltet(false);
}
