/*
 * Geometry, hit testing and record layout of wire segments and text labels. A segment with a
 * PinOwner stands for a component's pin: the connection and inversion tests answer for such stubs
 * alone, and Pin() finds the pin again from owner, side and index. Both classes write the base
 * record first and then their own fields, and must read them back in that order. A segment stores
 * its fields one by one, while a label packs its own into one raw block of fixed offsets.
 */
#include "core/Segment.h"

#include <algorithm>
#include <cstring>

#include "core/Iobt.h"
#include "core/Limits.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TSegment);
KEL_REGISTER_CLASS(TText);
namespace kel_anchor {
// A const at namespace scope has internal linkage by default; extern lets other source files refer
// to this one.
extern const bool Segment = true;
}

// A macro's pins have no inversion zone.
static bool IsMakro(const TBauteil* b) { return std::strcmp(b->ClassName(), "TMakro") == 0; }

// ---- TSegment ----------------------------------------------------------------------------

TSegment::TSegment() = default;

// Ends at (30,5) and (10,5) become (10,5) and (30,5). A slanted or zero-length segment stays as it
// is.
void TSegment::Normalize() {
  bool horizontal = P1.Y == P2.Y && P1.X != P2.X;
  if ((horizontal && P2.X < P1.X) || (IsVertical() && P2.Y < P1.Y)) std::swap(P1, P2);
}

// Works on ends in either order. With ends at X 10 and 30, X 11 to 29 counts as inside; a
// zero-length segment has no inside.
bool TSegment::Inside(const TPoint& p) const {
  if (P1.X == P2.X) {
    return p.X == P1.X && p.Y > std::min(P1.Y, P2.Y) && p.Y < std::max(P1.Y, P2.Y);
  }
  if (P1.Y == P2.Y) {
    return p.Y == P1.Y && p.X > std::min(P1.X, P2.X) && p.X < std::max(P1.X, P2.X);
  }
  return false;  // a slanted segment (only from a damaged file) has no inside
}

// Returns nullptr for a wire and also for an index the owner no longer has. The result points into
// the owner's own pin list.
TBauteilPin* TSegment::Pin() const {
  if (!PinOwner) return nullptr;
  auto& pins = InputStub ? PinOwner->Inputs() : PinOwner->Outputs();
  if (PinIndex < 0 || static_cast<std::size_t>(PinIndex) >= pins.size()) return nullptr;
  return &pins[static_cast<std::size_t>(PinIndex)];
}

// The margin gives a thin line or a zero-length stub an area to hit: radius 6 makes it 8, so a
// stub at (50,50) spans 42 to 58. Expects P1 left of or above P2, as Normalize leaves them.
void TSegment::GetBounds(TRect& r) const {
  int d = DotRadius + 2;
  r = {P1.X - d, P1.Y - d, P2.X + d, P2.Y + d};
}

bool TSegment::HitTest(const TPoint& devicePt, const Canvas& canvas) const {
  return PtInRect(canvas.LPtoDP(Bounds()), devicePt);
}

static bool InSquare(const TPoint& centre, const TPoint& p) {
  return PtInRect(TRect{centre.X - 10, centre.Y - 10, centre.X + 10, centre.Y + 10}, p);
}

// Returns the pin's exact end, not the point asked about, so a near hit still yields the position
// where a wire must end.
std::optional<TPoint> TSegment::HitAnschluss(const TPoint& boardPt) const {
  if (!PinOwner) return std::nullopt;
  TPoint end = InputStub ? P1 : P2;
  if (InSquare(end, boardPt)) return end;
  return std::nullopt;
}

bool TSegment::HitInvert(const TPoint& boardPt) const {
  if (!PinOwner || IsMakro(PinOwner)) return false;
  // Inputs sit on the left edge and outputs on the right, and mirroring swaps them: an input of a
  // mirrored component gives true != true, so the right edge.
  bool leftEdge = InputStub != PinOwner->Mirrored();
  TPoint spot{leftEdge ? PinOwner->Body.Left : PinOwner->Body.Right, P1.Y};
  return InSquare(spot, boardPt);
}

void TSegment::MoveBy(const TPoint& delta) {
  P1 = P1 + delta;
  P2 = P2 + delta;
}

// Nothing about a pin is stored: the board leaves stubs out when writing and adds them anew after
// reading each component.
void TSegment::writeToStream(TWriter& w) {
  TBauteil::writeToStream(w);
  w.Integer(P1.X);
  w.Integer(P1.Y);
  w.Integer(P2.X);
  w.Integer(P2.Y);
  w.Boolean(DotP1);
  w.Boolean(DotP2);
}

void TSegment::readFromStream(TReader& r, int fileVersion) {
  TBauteil::readFromStream(r, fileVersion);
  P1.X = limits::BoardCoord(r.Integer());
  P1.Y = limits::BoardCoord(r.Integer());
  P2.X = limits::BoardCoord(r.Integer());
  P2.Y = limits::BoardCoord(r.Integer());
  DotP1 = r.Boolean();
  DotP2 = r.Boolean();
}

// ---- TText -------------------------------------------------------------------------------

TText::TText() {
  HasOptions = true;
  HelpContext = 9000;
}

void TText::GetBounds(TRect& r) const { r = {X, Y, X + Width, Y + Height}; }

bool TText::HitTest(const TPoint& devicePt, const Canvas& canvas) const {
  return PtInRect(canvas.LPtoDP(Bounds()), devicePt);
}

void TText::MoveBy(const TPoint& delta) {
  X += delta.X;
  Y += delta.Y;
}

// The dialog's rows work on local copies, which go back into the label once the modal call
// returns.
int TText::Eigenschaften() {
  TOptionsDialog& d = OptionsDialog();
  d.SetCaption(Translate("Text"));
  d.SetHelpContext(0);
  std::string text = text_;
  TFont font;
  font.SetName(Font.Name);
  font.SetHeight(Font.Height);
  font.SetStyle(Font.Style);
  // The dialog edits the size; it is loaded with the height's magnitude and the height is
  // taken back from the size afterwards, so a label's height ends up positive.
  font.SetSize(Font.Height < 0 ? -Font.Height : Font.Height);
  std::int32_t colour = static_cast<std::int32_t>(Font.Color);
  d.Rows().AddEditProp(Translate("Text"), text, 190, 50);
  d.Rows().AddCaptionProp(Translate("Schriftart"));
  d.Rows().AddFontNameProp(Translate("Name"), font);
  d.Rows().AddFontStyleProp(Translate("Stil"), font);
  d.Rows().AddColorProp(Translate("Farbe"), colour);
  int result = d.ShowModal();
  // Cut to the 31 characters that the record's name field holds.
  Font.Name = font.Name().substr(0, 31);
  Font.Height = static_cast<std::int16_t>(font.Size());
  Font.Style = static_cast<std::uint8_t>(font.Style());
  Font.Color = static_cast<std::uint32_t>(colour);
  SetText(text);
  if (OnNeuZeichnen) OnNeuZeichnen(*this);
  return result;
}

std::string TText::GetHinweistext() const {
  if (text_.empty()) return "Text";
  return "Text\r\"" + text_ + "\"";
}

namespace {
// A short string field: length byte, then `capacity` characters (unused ones zero).
void PutShortString(std::uint8_t* at, const std::string& s, std::size_t capacity) {
  std::size_t n = std::min(s.size(), capacity);
  at[0] = static_cast<std::uint8_t>(n);
  // Bytes after the text are not touched, so the caller must hand in a zeroed block.
  std::memcpy(at + 1, s.data(), n);
}
std::string GetShortString(const std::uint8_t* at, std::size_t capacity) {
  // A length byte beyond the field's capacity would read into the next field.
  std::size_t n = std::min<std::size_t>(at[0], capacity);
  return std::string(reinterpret_cast<const char*>(at + 1), n);
}
// Lowest byte first, whatever the host's byte order: 0x1234 in two bytes becomes 34 12.
void PutLE(std::uint8_t* at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t GetLE(const std::uint8_t* at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return v;
}
}  // namespace

// Raw block: font name (32), font height (2), style (1), colour (4), X (2), Y (2), text (51).
void TText::writeToStream(TWriter& w) {
  TBauteil::writeToStream(w);
  std::uint8_t b[kRawSize] = {};
  PutShortString(b, Font.Name, 31);
  // The sign survives as two's complement: -27 is stored as 65509, bytes E5 FF, and the cast to
  // int16_t on reading gives -27 again.
  PutLE(b + 32, static_cast<std::uint16_t>(Font.Height), 2);
  b[34] = Font.Style;
  PutLE(b + 35, Font.Color, 4);
  // The position has 16 bits per axis, so only values from -32768 to 32767 come back unchanged.
  PutLE(b + 39, static_cast<std::uint16_t>(static_cast<std::int16_t>(X)), 2);
  PutLE(b + 41, static_cast<std::uint16_t>(static_cast<std::int16_t>(Y)), 2);
  // Offset 43 plus the length byte and 50 characters ends exactly at kRawSize, 94.
  PutShortString(b + 43, text_, 50);
  w.Raw(b, kRawSize);
}

// The extent is not in the block; Width and Height keep their values until the next Paint measures
// the text.
void TText::readFromStream(TReader& r, int fileVersion) {
  TBauteil::readFromStream(r, fileVersion);
  std::uint8_t b[kRawSize];
  r.Raw(b, kRawSize);
  Font.Name = GetShortString(b, 31);
  Font.Height = static_cast<std::int16_t>(GetLE(b + 32, 2));
  Font.Style = b[34];
  Font.Color = GetLE(b + 35, 4);
  X = static_cast<std::int16_t>(GetLE(b + 39, 2));
  Y = static_cast<std::int16_t>(GetLE(b + 41, 2));
  text_ = GetShortString(b + 43, 50);
}
