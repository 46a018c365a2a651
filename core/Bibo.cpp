// The library strip's model: library files, layout, painting, hit tests, click stream.
#include "core/Bibo.h"

#include "platform/DeviceNotes.h"
#include "core/HelpSection.h"

#include <cmath>

#include "core/BT_Makro.h"
#include "core/Gradient.h"
#include "core/Iobt.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Files.h"

// LoadFromFile raises this around its read; ReadFromStream called on its own leaves it as it is.
bool BiboLoading = false;

namespace {

constexpr int kFormatVersion = 44;
constexpr int kLogicalExt = 254;
constexpr TColor kStripColor = 16775930;
constexpr TColor kDisabledColor = 12632256;

TBiboHardwareHooks gHooks;

// Sets a flag for the lifetime of the object, also when a read throws.
struct FlagScope {
  bool& flag;
  bool before;
  explicit FlagScope(bool& f) : flag(f), before(f) { flag = true; }
  // Puts back the earlier value rather than false, so scopes on the same flag can nest.
  ~FlagScope() { flag = before; }
};

std::string DamagedText(const std::string& file, const std::string& why) {
  std::string name = file.empty() ? std::string("?") : file;
  return ByLanguage("Die Bibliothek \"" + name + "\" ist beschädigt:\r"_a + why,
                    "The library \"" + name + "\" is damaged:\r" + why,
                    "La bibliothèque \""_a + name + "\" est endommagée :\r"_a + why);
}

std::string WrongFormatText() {
  return ByLanguage("Falsches Dateiformat!", "File format mismatch!", "Format de fichier différent !"_a);
}

// Writes the record of an object as if it lay at (0, 0).
void WriteAtOrigin(TBauteil& b, TWriter& w) {
  // The record is written by the object itself from its own fields, so the position is zeroed in
  // place for the call and put back on both the normal and the throwing path. An entry of the
  // strip therefore keeps its layout position.
  const int x = b.X, y = b.Y;
  b.X = 0;
  b.Y = 0;
  try {
    b.writeToStream(w);
  } catch (...) {
    b.X = x;
    b.Y = y;
    throw;
  }
  b.X = x;
  b.Y = y;
}

}  // namespace

void SetBiboHardwareHooks(const TBiboHardwareHooks& hooks) { gHooks = hooks; }
const TBiboHardwareHooks& BiboHardwareHooks() { return gHooks; }
TBiboHardwareInfo BiboHardware(const TBauteil& b) { return gHooks.Query ? gHooks.Query(b) : TBiboHardwareInfo{}; }

void ShowComponentHelp(const TBauteil& c) {
  // Classes that share a context share a page: the component's own section of it.
  const TBiboHardwareInfo hw = BiboHardware(c);
  ShowHelpSection(c.HelpContext, hw.IsHardware ? hw.InterfaceClass : std::string(c.ClassName()));
}

// ---- file ----------------------------------------------------------------------------------

void WriteBiboHeader(TWriter& w) {
  w.RawU8(2);
  w.RawU16(0);
  w.RawU16(kFormatVersion);
}

int ReadBiboHeader(TReader& r) {
  std::uint8_t h[5];
  r.Raw(h, sizeof h);
  // The version is a 16-bit value with its low byte first: 02 00 00 2C 00 gives h[3] = 44 and h[4]
  // = 0. A nonzero high byte would mean a version above 255, which is refused like every other one
  // above kFormatVersion.
  if (h[0] != 2 || h[1] != 0 || h[2] != 0 || h[4] != 0) return 0;
  if (h[3] < 1 || h[3] > kFormatVersion) return 0;
  return h[3];
}

ByteBuffer WriteBiboFile(const std::vector<TBauteil*>& entries) {
  ByteBuffer out;
  TWriter w(out);
  WriteBiboHeader(w);
  w.Integer(static_cast<std::int32_t>(entries.size()));
  for (TBauteil* e : entries) WriteBiboEntry(*e, w);
  return out;
}

void WriteBiboEntry(TBauteil& entry, TWriter& w) {
  w.String(entry.ClassName());
  WriteAtOrigin(entry, w);
}

// ---- entries -------------------------------------------------------------------------------

TBibo::TBibo() = default;

TBibo::~TBibo() { Clear(); }

void TBibo::Clear() {
  Entries.clear();
  EntryBottoms.clear();
  MakroPaths.clear();
  // An index into the old entries would point at a different macro, or past the end, once new ones
  // are loaded.
  LastMakro = -1;
}

std::string TBibo::EntryText(const TBauteil& entry) {
  auto* c = dynamic_cast<const TIOBauteil*>(&entry);
  if (!c) return entry.ClassName();
  return devnotes::OneLine(c->BiboName());
}

void TBibo::LoadFromFile(const std::string& path) {
  FileName = path;
  Clear();
  // BiboZoom * 16 must round to at least 1, because it is the divisor. At zoom 5.0 the scale is 80
  // pixels per 254 units, so a strip 40 pixels wide has 40 * 254 / 80 = 127 units.
  WidthLU = widthPx_ * kLogicalExt / static_cast<int>(std::nearbyint(BiboZoom * 16));
  CurY = TextOnly ? 0 : 20;
  auto bytes = files::ReadAll(path);
  if (!bytes) {
    // The old entries are already gone, so the layout and the listener are brought up to date
    // before the throw; the strip then shows as empty.
    Layout();
    Changed();
    throw EBiboError(ByLanguage("Die Datei \"" + path + "\" kann nicht geöffnet werden."_a,
                                "Cannot open file \"" + path + "\".",
                                "Impossible d'ouvrir le fichier \""_a + path + "\"."));
  }
  // A read error is kept until the end, so that the entries read before the damage are still
  // reordered, laid out and announced.
  std::string error;
  {
    FlagScope loading(BiboLoading);
    try {
      ReadFromStream(*bytes);
    } catch (const EBiboError& e) {
      error = e.what();
    }
  }
  // Interfaces that ask to be listed last go to the end, the last of them first.
  const int n = Count();
  std::vector<std::unique_ptr<TBauteil>> last;
  // Walking backwards collects the last one first: A, L1, B, L2 with L1 and L2 listed last becomes
  // A, B, L2, L1. Moving an entry out leaves a null pointer in Entries, which erase_if must remove
  // before anything dereferences it.
  for (int i = n - 1; i >= 0; --i) {
    auto& e = Entries[static_cast<std::size_t>(i)];
    if (BiboHardware(*e).ListedLast) last.push_back(std::move(e));
  }
  if (!last.empty()) {
    std::erase_if(Entries, [](const auto& e) { return !e; });
    for (auto& e : last) Entries.push_back(std::move(e));
    // EntryBottoms runs parallel to Entries and still describes the order before the move.
    Layout();
  }
  Changed();
  if (!error.empty()) throw EBiboError(error);
}

void TBibo::ReadFromStream(const ByteBuffer& stream) {
  std::string error;
  if (stream.size() > 1) {
    TReader r(stream);
    try {
      if (OnReadHeader) {
        // With no OnReadHeader installed, Version keeps its former value and is still passed to
        // each record below.
        Version = OnReadHeader(r);
        // Caught by the handler below like any other read error, so the user sees this text inside
        // the message about the damaged library.
        if (Version == 0) throw EBiboError(WrongFormatText());
        r.SetVersion(Version);
      }
      const std::int32_t n = r.Integer();
      // Every entry takes at least a class name and a record: more entries than bytes left is
      // a damaged count, not a reason to reserve memory.
      if (n < 0 || static_cast<std::size_t>(n) > r.Remaining()) throw StreamError(StreamError::InvalidValue);
      for (std::int32_t i = 0; i < n; ++i) {
        std::unique_ptr<TBauteil> e = CreateBauteil(r.String());
        {
          FlagScope reading(ReadingBibo);
          e->readFromStream(r, Version);
        }
        // An entry joins the list after its record was read completely; when the read throws, the
        // half-read object is destroyed with e.
        Entries.push_back(std::move(e));
      }
    } catch (const EBiboError& e) {
      error = e.what();
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  // Runs after a failed read too, so that EntryBottoms has one value for each entry that was kept.
  Layout();
  if (!error.empty()) throw EBiboError(DamagedText(FileName, error));
}

bool TBibo::IsMakroEntry(int i) const { return dynamic_cast<const TMakro*>(&Entry(i)) != nullptr; }

// ---- layout and painting -----------------------------------------------------------------------

void TBibo::SetWidthPx(int px) {
  widthPx_ = px < 1 ? 1 : px;
  WidthLU = widthPx_ * kLogicalExt / static_cast<int>(std::nearbyint(BiboZoom * 16));
}

void TBibo::ApplyMapping(Canvas& c) const {
  int v = static_cast<int>(std::nearbyint(BiboZoom * 16));
  c.SetMapping(TMapping{{0, 0}, {kLogicalExt, kLogicalExt}, {0, 0}, {v, v}});
}

namespace {
// A library name of two lines takes this much more room below its component: drawn in the
// room of one, its first line would touch the component's frame.
constexpr int kSecondLineRoom = 35;

int NameRoom(const TBauteil& e) {
  auto* io = dynamic_cast<const TIOBauteil*>(&e);
  return io && io->BiboName().find('\r') != std::string::npos ? kSecondLineRoom : 0;
}
}  // namespace

void TBibo::PlaceEntry(TBauteil& e) {
  auto* c = dynamic_cast<TIOBauteil*>(&e);
  // Pins are laid out before the bounds are measured, and again below once the entry has its final
  // position.
  if (c) c->LayoutPins();
  TRect b = e.Bounds();
  int w = b.Right - b.Left;
  int h = b.Bottom - b.Top;
  // Centres the entry 20 units to the right of the middle, and 30 more when it has both inputs and
  // outputs. With WidthLU 127 and a width of 40, x is 63 - 20 + 20 = 63, or 93 with pins on both
  // sides.
  int x = WidthLU / 2 - w / 2 + 20;
  if (c && c->InputCount() > 0 && c->OutputCount() > 0) x += 30;
  e.X = x;
  e.Y = CurY;
  if (c) {
    c->LayoutPins();
    for (TBauteilPin& p : c->Inputs()) p.Connected = true;
    for (TBauteilPin& p : c->Outputs()) p.Connected = true;
  }
  if (TextOnly) {
    CurY += 99;
    EntryBottoms.push_back(CurY);
  } else {
    // The bottom is recorded before the gap of 45 is added, so the gap counts as part of the next
    // entry in HitTest. From CurY 20, a component 60 high with a one-line name ends at 155 and the
    // next starts at 200; a two-line name makes these 190 and 235.
    CurY += h + 75 + NameRoom(e);
    EntryBottoms.push_back(CurY);
    CurY += 45;
  }
}

void TBibo::Layout() {
  EntryBottoms.clear();
  // Paint and LoadFromFile start from the same values; the three must agree.
  CurY = TextOnly ? 0 : 20;
  for (auto& e : Entries) PlaceEntry(*e);
}

int TBibo::HeightPx() const {
  int v = static_cast<int>(std::nearbyint(BiboZoom * 16));
  // Converts units to pixels with the scale of ApplyMapping: a CurY of 508 at zoom 5.0 gives 508 *
  // 80 / 254 = 160 pixels.
  return static_cast<int>(std::nearbyint(static_cast<double>(CurY) * v / kLogicalExt));
}

void TBibo::Changed() {
  if (!NoPaint && OnChanged) OnChanged();
}

void TBibo::Paint(Canvas& c, int widthPx, int heightPx) {
  if (NoPaint) return;
  // The background is filled in device units, so it has to come before ApplyMapping switches the
  // canvas to logical units.
  c.ResetMapping();
  TRect all{0, 0, widthPx, heightPx};
  if (Enabled) {
    c.GradientFill(all, kStripColor, ScaleColor(kStripColor, 0.91), gdVertical);
  } else {
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(kDisabledColor);
    c.FillRect(all);
  }
  // The width must be set before Layout, because PlaceEntry centres the entries on WidthLU.
  SetWidthPx(widthPx);
  ApplyMapping(c);
  Layout();

  int y = TextOnly ? 0 : 20;
  for (auto& ep : Entries) {
    TBauteil& e = *ep;
    TColor nameColor;
    if (TextOnly) {
      // Together with the 4 added below this makes 99, the step PlaceEntry uses in the text-only
      // layout, so the separating line falls on the entry's recorded bottom.
      y += 95;
      nameColor = clBlack;
    } else {
      e.Paint(c);
      y = e.Bounds().Bottom + 75 + NameRoom(e);
      nameColor = clGray;
    }
    y += 4;
    c.Pen.SetStyle(psSolid);
    c.Pen.SetMode(pmCopy);
    c.Pen.SetWidth(3);
    c.Pen.SetColor(clGray);
    c.MoveTo(0, y);
    c.LineTo(WidthLU, y);

    const TBiboHardwareInfo hw = BiboHardware(e);
    // Hardware entries override the colour of either layout: grey when listed last, black
    // otherwise.
    if (hw.IsHardware) nameColor = hw.ListedLast ? clGray : clBlack;
    c.Font.SetName("ARIAL");
    c.Font.SetHeight(44);
    c.Font.SetStyle(0);
    c.Font.SetColor(nameColor);
    c.Brush.SetStyle(bsClear);
    auto* io = dynamic_cast<TIOBauteil*>(&e);
    std::string name = io ? io->BiboName() : std::string();
    auto centred = [&](const std::string& line, int at) {
      c.TextOut((WidthLU - c.TextWidth(line) - 40) / 2, at, line);
    };
    std::size_t cr = name.find('\r');
    if (cr != std::string::npos) {
      centred(name.substr(0, cr), y - 85);
      // Splits at the first carriage return; a later one stays in the second line. The lines are
      // 35 units apart, the same as kSecondLineRoom.
      centred(name.substr(cr + 1, 255), y - 50);
    } else {
      centred(name, y - 70);
    }

    c.Brush.SetStyle(bsClear);
    c.Font.SetColor(clGray);
    c.Font.SetStyle(fsBold | fsItalic);
    // HitTest repeats the sizes of both boxes, 45 by 45 with the information box on top of the
    // help box; change them together.
    c.Rectangle(0, y - 45, 45, y);
    c.TextOut(14, y - 45, "?");
    if (hw.IsHardware && !hw.ListedLast) {
      c.Rectangle(0, y - 90, 45, y - 45);
      c.TextOut(20, y - 90, "i");
    }
  }
}

// ---- mouse ---------------------------------------------------------------------------------

TBibo::Hit TBibo::HitTest(int xPx, int yPx) const {
  int v = static_cast<int>(std::nearbyint(BiboZoom * 16));
  // Must stay the mapping ApplyMapping sets, or clicks would miss what was painted.
  TMapping m{{0, 0}, {kLogicalExt, kLogicalExt}, {0, 0}, {v, v}};
  TPoint p = m.DPtoLP(TPoint{xPx, yPx});
  Hit hit;
  for (std::size_t i = 0; i < EntryBottoms.size() && i < Entries.size(); ++i) {
    // The bottoms ascend, so the first one below the point decides the entry. A point below the
    // last bottom leaves the hit at None with index -1.
    if (EntryBottoms[i] <= p.Y) continue;
    hit.index = static_cast<int>(i);
    hit.area = Area::Entry;
    // The boxes where they are painted: 4 units below the entry's cell bottom, except in the
    // text-only layout where the two coincide.
    const int bottom = EntryBottoms[i] + (TextOnly ? 0 : 4);
    // For a recorded bottom of 155 outside the text-only layout, bottom is 159: the help box
    // starts at y 114 and the information box covers 69 to 113.
    if (p.X >= 0 && p.X < 45) {
      if (p.Y >= bottom - 45 && p.Y < bottom) hit.area = Area::Help;
      else if (p.Y >= bottom - 90 && p.Y < bottom - 45) hit.area = Area::Info;
    }
    break;
  }
  return hit;
}

ByteBuffer OneObjectStream(TBauteil& b) {
  ByteBuffer out;
  TWriter w(out);
  w.Integer(1);
  w.String(b.ClassName());
  WriteAtOrigin(b, w);
  w.Boolean(false);
  return out;
}

void LibraryDropEnded(TPlatine& board, bool leftButton) {
  if (!board.PasteFromLibrary) return;
  // Cleared before the button is checked, so a placement that ended without the left button does
  // not leave the flag set for a later one.
  board.PasteFromLibrary = false;
  if (!leftButton) return;
  // The dropped component is the last object that is not one of its pin stubs.
  for (int i = board.Count() - 1; i >= 0; --i) {
    TBauteil* o = board.Object(i);
    if (dynamic_cast<TSegment*>(o)) continue;
    if (BiboHardware(*o).IsHardware) board.Eigenschaften();
    break;
  }
}

ByteBuffer TBibo::ClickStream(int i) const { return OneObjectStream(Entry(i)); }

void TBibo::MouseDown(Button b, int xPx, int yPx) {
  if (!Enabled) return;
  Hit hit = HitTest(xPx, yPx);
  if (hit.area == Area::None) return;
  TBauteil& e = Entry(hit.index);
  const TBiboHardwareInfo hw = BiboHardware(e);
  if (hit.area == Area::Help) {
    ShowComponentHelp(e);
    return;
  }
  // On an entry that is not hardware no information box is painted, so a click there goes on as an
  // ordinary click on the entry. For hardware listed last, the click ends here without a dialog.
  if (hit.area == Area::Info && hw.IsHardware) {
    if (!hw.ListedLast && gHooks.ShowHerstellerInfo) gHooks.ShowHerstellerInfo(e);
    return;
  }
  // LastMakro follows clicks of every button, since the check for the left button comes later: a
  // right click on a macro records it without dropping anything, and a click on a component resets
  // it to -1.
  LastMakro = -1;
  ByteBuffer stream = ClickStream(hit.index);
  const bool makro = IsMakroEntry(hit.index);
  if (makro) LastMakro = hit.index;
  if (b != Button::Left) return;
  if (makro) {
    if (OnDropMakro) OnDropMakro(*this, stream);
  } else if (OnDropBauteil) {
    OnDropBauteil(*this, stream);
  }
}
