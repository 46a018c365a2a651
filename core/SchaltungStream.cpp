// The board's circuit section (write, read, copy, paste) and its macro records.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <typeinfo>
#include <unordered_map>

#include "core/BT_Makro.h"
#include "platform/DeviceNotes.h"
#include "core/Limits.h"
#include "core/RecordError.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

namespace {

// What a read object is, by its class. A section holds many objects of few classes, and
// each cast walks the class tree, so the casts are asked once per class.
class ObjectKinds {
 public:
  struct Kind {
    bool component, makro, pin, text;
  };
  const Kind& Of(const TBauteil& o) {
    const std::type_info* t = &typeid(o);
    if (t == lastType_) return *last_;
    auto [it, fresh] = kinds_.try_emplace(t);
    if (fresh)
      it->second = {dynamic_cast<const TIOBauteil*>(&o) != nullptr, dynamic_cast<const TMakro*>(&o) != nullptr,
                    dynamic_cast<const TBTPin*>(&o) != nullptr, dynamic_cast<const TText*>(&o) != nullptr};
    lastType_ = t;
    last_ = &it->second;
    return *last_;
  }

 private:
  std::unordered_map<const std::type_info*, Kind> kinds_;
  const std::type_info* lastType_ = nullptr;
  const Kind* last_ = nullptr;
};

bool IsPinStub(const TBauteil* o) {
  auto* s = dynamic_cast<const TSegment*>(o);
  return s && s->IsPinStub();
}

// Which object of the board stopped the read: class, name and place, so that the user finds it.
std::string RefusedObjectText(const TBauteil& o) {
  std::string text = "\r" + ByLanguage("Bauteil ", "Component ", "Composant ") + o.ClassName();
  if (auto* c = dynamic_cast<const TIOBauteil*>(&o)) {
    // The label names a device (its interface's name) or what the user called the component.
    std::string name = c->GetLabel();
    if (name.empty()) name = c->BiboName();
    name = devnotes::OneLine(name);
    if (!name.empty()) text += " \"" + name + "\"";
    if (c->Number > 0) text += " " + c->ShownName();
  }
  return text + " (" + std::to_string(o.X) + ", " + std::to_string(o.Y) + ")";
}

std::string ReadingCaption() {
  switch (LanguageIndex) {
    case 1: return "Reading... ";
    case 2: return "Lecture... ";
    default: return "\xD6" "ffnen... ";
  }
}

}  // namespace

void TPlatine::BindMakro(TMakro& m) {
  m.OnReadMakro = [this](TMakro& mk, TReader& r) { ReadMakro(mk, r); };
  m.OnWriteMakro = [this](TMakro& mk, TWriter& w) { WriteMakro(mk, w); };
}

// ---- print settings ------------------------------------------------------------------------

void TPlatine::WritePrintSettings(TWriter& w) const {
  const TPrintSettings& p = PrintSettings;
  w.Integer(p.Origin.X);
  w.Integer(p.Origin.Y);
  w.Integer(p.PreviewPos.X);
  w.Integer(p.PreviewPos.Y);
  w.Integer(p.Size);
  w.Float(p.Scale);
  w.String(p.Headline);
  w.Boolean(p.BlackWhite);
  w.Boolean(p.Centered);
  w.Boolean(p.Background);
  w.Integer(p.PrinterIndex);
  w.Integer(p.Orientation);
  w.Integer(static_cast<std::int32_t>(p.TextLines.size()));
  for (const std::string& line : p.TextLines) w.String(line);
}

TPrintSettings TPlatine::ReadPrintSettings(TReader& r) {
  TPrintSettings p;
  p.Origin.X = r.Integer();
  p.Origin.Y = r.Integer();
  p.PreviewPos.X = r.Integer();
  p.PreviewPos.Y = r.Integer();
  p.Size = r.Integer();
  p.Scale = r.Float();
  p.Headline = r.String();
  p.BlackWhite = r.Boolean();
  p.Centered = r.Boolean();
  p.Background = r.Boolean();
  p.PrinterIndex = r.Integer();
  p.Orientation = r.Integer();
  int m = r.Integer();
  for (int i = 0; i < m; ++i) p.TextLines.push_back(r.String());  // ends at the stream's end
  return p;
}

// ---- circuit section -----------------------------------------------------------------------

void TPlatine::writeToStream(TWriter& w, bool selectedOnly, bool fileStream) {
  bool saved = writeFileStream_;
  writeFileStream_ = fileStream;  // a macro's inner circuit follows its outer stream's kind
  std::vector<TBauteil*> list;
  for (auto& o : objects_)
    if (!IsPinStub(o.get()) && (!selectedOnly || o->GetSelected())) list.push_back(o.get());
  w.Integer(static_cast<std::int32_t>(list.size()));
  for (TBauteil* o : list) {
    w.String(o->ClassName());
    if (auto* m = dynamic_cast<TMakro*>(o)) BindMakro(*m);
    o->writeToStream(w);
    auto* c = dynamic_cast<TIOBauteil*>(o);
    if (!c || NoPanelData) continue;
    // The element's data can only follow when someone writes it.
    if (c->FPElement && OnWriteFPDaten) {
      w.Boolean(true);
      OnWriteFPDaten(*this, *c, w);
    } else {
      w.Boolean(false);
    }
  }
  if (fileStream) WritePrintSettings(w);
  writeFileStream_ = saved;
}

void TPlatine::readFromStream(TReader& r, int fileVersion, bool fileStream) {
  TProgressWindow* pw = GetProgressWindow();
  bool macroBoard = Makro != nullptr;
  if (pw) {
    if (macroBoard) {
      pw->SetCaption(ReadingCaption() + Makro->MakroName());
    } else {
      pw->SetPosition(0);
      pw->SetCaption(ReadingCaption());
      if (fileStream) pw->Show();
    }
  }

  // New objects collect in a list of their own and join the board only when the whole
  // section was read, so a damaged stream leaves no half-read objects behind.
  std::vector<std::unique_ptr<TBauteil>> pending;
  auto* savedPending = pending_;
  int savedVersion = readVersion_;
  bool savedFileStream = readFileStream_;
  pending_ = &pending;
  readVersion_ = fileVersion;
  readFileStream_ = fileStream;
  TPrintSettings print = PrintSettings;
  std::unique_ptr<TBauteil> current;
  ObjectKinds kinds;
  auto restore = [&] {
    pending_ = savedPending;
    readVersion_ = savedVersion;
    readFileStream_ = savedFileStream;
  };

  try {
    if (r.Size() >= 2) {
      int n = r.Integer();
      for (int i = 1; i <= n; ++i) {
        if (!macroBoard && pw) pw->SetPosition(static_cast<int>(std::nearbyint(i * 100.0 / n)));
        current = CreateBauteil(r.String());
        current->Board = this;
        const ObjectKinds::Kind& kind = kinds.Of(*current);
        if (kind.makro) BindMakro(static_cast<TMakro&>(*current));
        try {
          current->readFromStream(r, fileVersion);
        } catch (const StreamError& e) {
          // The innermost object is named, once.
          if (auto* located = dynamic_cast<const TRecordError*>(&e); located && located->Located()) throw;
          throw TRecordError(e.kind(), e.what() + RefusedObjectText(*current), true);
        }
        TBauteil* o = current.get();
        pending.push_back(std::move(current));
        if (kind.component) {
          auto* c = static_cast<TIOBauteil*>(o);
          AddPinStubs(*c);
          NumberAppended(*c);
          if (OnNeuesBauteil) {
            OnNeuesBauteil(*this, *c, fileVersion, r);
          } else if (!ReadingBibo && r.Boolean()) {
            throw StreamError(StreamError::InvalidValue);  // panel data nobody here can read
          }
          c->OnPinsChanged = [this](TIOBauteil& b) { AfterPinsChange(b); };
          c->OnPinsChanging = [this](TIOBauteil& b) { BeforePinsChange(b); };
          if (kind.pin) static_cast<TBTPin*>(c)->OnNameChanged = [this](TBTPin& b) { MakroPinRenamed(b); };
          if (kind.makro) {
            auto* m = static_cast<TMakro*>(c);
            BindMakro(*m);
            if (m->Design())
              m->Design()->SetCaption("Makro " + std::to_string(m->Number) + ": " + m->MakroName());
          }
        } else if (kind.text) {
          static_cast<TText*>(o)->OnNeuZeichnen = [this](TBauteil& b) { InvalidateObject(b); };
        }
        o->SetSelected(true);
      }
    }
    if (fileVersion > 39 && fileStream) print = ReadPrintSettings(r);
  } catch (...) {
    // A macro whose record broke after its inner board or design was made must give them
    // back like a deleted one.
    if (auto* m = dynamic_cast<TMakro*>(current.get()); m && (m->Design() || m->InnerBoard()) && OnEntferneBauteil)
      OnEntferneBauteil(*this, *m);
    current.reset();
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
      if (auto* c = dynamic_cast<TIOBauteil*>(it->get()); c && OnEntferneBauteil) OnEntferneBauteil(*this, *c);
    restore();
    pending.clear();
    numbered_.clear();  // counted with the objects just dropped
    SetBoardName(boardName_);
    RecreateDdeItems();
    if (!macroBoard && pw) pw->Close();
    throw;
  }
  restore();
  if (objects_.empty())
    objects_.swap(pending);  // an opened board's whole list: not moved over one by one
  else
    objects_.insert(objects_.end(), std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()));
  PrintSettings = print;
  if (!macroBoard && pw) pw->Close();
}

void TPlatine::CopySelection() {
  if (!CopyBuffer) CopyBuffer = std::make_shared<ByteBuffer>();
  CopyBuffer->clear();
  TWriter w(*CopyBuffer);
  writeToStream(w, true, false);
  CopyPicture();
  if (OnAktTools) OnAktTools(*this);
}

bool TPlatine::PasteFromStream(const ByteBuffer& stream, int fileVersion) {
  if (Refuses()) {
    PasteFromLibrary = false;  // nothing follows the mouse that a release could place
    return false;
  }
  if (Mode == kModePaste || stream.size() < 3) return false;
  // A wire being drawn ends first: the paste takes over the mouse, and the wire's anchor would
  // otherwise wait for the next click after the drop.
  AbandonGesture();
  if (Mode == kModePaste || dragging_) return false;
  int before = Count();
  // Read first: a damaged buffer then leaves the board, its selection and its mode as they were.
  TReader r(stream, fileVersion);
  readFromStream(r, fileVersion, false);
  MarkModified();
  TakeSnapshot();
  SavedMode = Mode;
  Mode = kModePaste;
  SavedCursor = Cursor;
  Cursor = kCursorPaste;
  SetViewCursor(Cursor);
  for (int i = 0; i < before; ++i) Select(Object(i), false);
  // The new objects follow the mouse from their centre; the mouse goes to the middle of the
  // visible part of the board, so they come into view at the first move.
  TRect b = SelectionBounds(true);
  anchor_ = ToDevice(TPoint{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
  ClearRubberBand();
  Confine(true);
  dragging_ = true;
  moved_ = false;
  firstMove_ = true;
  if (!PasteFromLibrary) Autoscroll(true);
  if (View) {
    TSize c = View->ParentClientSize();
    View->MoveMouseTo({ScrollX + c.cx / 2, ScrollY + c.cy / 2});
  }
  // Through the selection routine, so that linked panel elements follow.
  for (int i = before; i < Count(); ++i)
    if (Object(i)->GetSelected()) {
      Object(i)->SetSelected(false);
      Select(Object(i), true);
    }
  return true;
}

// ---- macros --------------------------------------------------------------------------------

int TPlatine::MakroDepth() const {
  int depth = 0;
  for (const TPlatine* b = ParentBoard; b && depth <= limits::kMaxMakroDepth; b = b->ParentBoard) ++depth;
  return depth;
}

void TPlatine::ReadMakro(TMakro& m, TReader& r) {
  // Refused before the macro's inner board is read, so a file nested without end stops here
  // instead of recursing on.
  if (MakroDepth() >= limits::kMaxMakroDepth) throw StreamError(StreamError::InvalidValue);
  int marker = r.Integer();
  bool hasMarker = marker == -2 || marker == -1;
  int z = 0, panel = 0;
  bool transparent = false;
  int left = marker;
  if (hasMarker) {
    z = r.Integer();
    transparent = r.Boolean();
    left = r.Integer();
  }
  int top = r.Integer();
  int width = r.Integer();
  int height = r.Integer();
  if (marker == -2) panel = limits::PanelNumber(r.Integer());
  // The placement of the macro's design: clamped like an element's.
  left = limits::PanelCoord(left);
  top = limits::PanelCoord(top);
  width = limits::Extent(width);
  height = limits::Extent(height);

  if (OnNeuesMakro)
    OnNeuesMakro(m, r, *this);
  else
    LoadMakro(m, r);

  if (TMakroDesign* d = m.Design()) {
    if (hasMarker) {
      d->SetZIndex(z);
      d->RestoreParentStacking();
      d->SetTransparent(transparent);
      if (readFileStream_) d->SetPanelNumber(panel);
    }
    d->SetPlacement({left, top, left + width, top + height});
    d->RefreshTransparent();
  }
}

void TPlatine::LoadMakro(TMakro& m, TReader& r) {
  int version = readFileStream_ ? readVersion_ : 44;  // the copy buffer is always current
  if (!m.Design() && MakroDesignFactory) m.SetDesign(MakroDesignFactory(m, *this));
  auto inner = std::make_unique<TPlatine>();
  inner->ParentBoard = this;
  inner->TopBoard = TopBoard;
  inner->Palette = Palette;
  inner->CopyBuffer = CopyBuffer;
  inner->OnEntferneBauteil = OnEntferneBauteil;
  inner->OnNeuesBauteil = OnNeuesBauteil;
  inner->OnWriteFPDaten = OnWriteFPDaten;
  inner->OnNeuesMakro = OnNeuesMakro;
  inner->MakroDesignFactory = MakroDesignFactory;
  inner->OnAktTools = OnAktTools;
  inner->OnQuestion = OnQuestion;
  inner->OnElementInfo = OnElementInfo;
  inner->OnNumberChanged = OnNumberChanged;
  inner->OnModified = OnModified;
  TPlatine& in = *inner;
  m.SetInnerBoard(std::move(inner));
  in.readFromStream(r, version, readFileStream_);
  if (TMakroDesign* d = m.Design()) {
    d->ReadSection(r, version);
    d->FitToElements();
  }
  in.TidyAllWires();
  m.SetPinCount(in.CountMakroPins());
  for (int a = 1; a <= m.PinTotal(); ++a) m.SetPinName(a, in.MakroPinName(a));
}

void TPlatine::WriteMakro(TMakro& m, TWriter& w) {
  TMakroDesign* d = m.Design();
  if (d && !d->InParentDesign()) return;
  if (d) d->PrepareWrite();
  TRect place = d ? d->Placement() : TRect{};
  w.Integer(-2);
  w.Integer(d ? d->ZIndex() : 0);
  w.Boolean(d ? d->Transparent() : false);
  w.Integer(place.Left);
  w.Integer(place.Top);
  w.Integer(place.Width());
  w.Integer(place.Height());
  w.Integer(d ? d->PanelNumber() : 0);
  if (TPlatine* in = m.InnerBoard()) {
    in->writeToStream(w, false, writeFileStream_);
  } else {
    TPlatine empty;
    empty.writeToStream(w, false, writeFileStream_);
  }
  if (d) d->WriteSection(w);
}

void TPlatine::MakroPinRenamed(TBTPin& pin) {
  InvalidateObject(pin);
  if (Makro) Makro->SetPinName(pin.Number, pin.PinName());
}

int TPlatine::CountMakroPins() const {
  int n = 0;
  ForAll([&](TBauteil* o) {
    if (dynamic_cast<TBTPin*>(o)) ++n;
  });
  return n;
}

TBTPin* TPlatine::FindMakroPin(int number) const {
  TBTPin* found = nullptr;
  ForAll([&](TBauteil* o) {
    auto* p = dynamic_cast<TBTPin*>(o);
    if (p && !found && p->Number == number) found = p;
  });
  return found;
}

std::string TPlatine::MakroPinName(int number) const {
  TBTPin* p = FindMakroPin(number);
  return p ? p->PinName() : std::string();
}
