#include "core/Iobt.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/DeviceNotes.h"
#include "core/Limits.h"
#include "core/RecordError.h"
#include "core/Registry.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TIOBauteil);
namespace kel_anchor {
extern const bool Iobt = true;
}

bool ReadingBibo = false;

Value PinTextToValue(const std::string& s) { return StrToValue(s); }
std::string PinValueToText(Value v) { return ValueToStr(v); }

// ---- shared pin names ---------------------------------------------------------------------

struct PinName::Entry {
  std::string text;
  std::size_t uses = 0;
};

namespace {
// Entries by text; a name leaves the table with its last pin, so names read from files do not
// pile up. Pins are made and dropped on more than one thread (readers, devices).
struct PinNameTable {
  std::mutex lock;
  std::unordered_map<std::string_view, std::unique_ptr<PinName::Entry>> byText;
};
PinNameTable& Names() {
  static PinNameTable* table = new PinNameTable;  // outlives pins in static objects
  return *table;
}
const std::string& EmptyName() {
  static const std::string* empty = new std::string;
  return *empty;
}
}  // namespace

PinName::PinName(const PinName& o) : e_(o.e_) {
  if (!e_) return;
  std::lock_guard<std::mutex> g(Names().lock);
  ++e_->uses;
}

PinName& PinName::operator=(const PinName& o) {
  if (e_ == o.e_) return *this;
  PinName copy(o);
  std::swap(e_, copy.e_);
  return *this;
}

PinName::~PinName() {
  if (!e_) return;
  PinNameTable& t = Names();
  std::lock_guard<std::mutex> g(t.lock);
  if (--e_->uses == 0) t.byText.erase(std::string_view(e_->text));
}

std::size_t PinName::Distinct() {
  PinNameTable& t = Names();
  std::lock_guard<std::mutex> g(t.lock);
  return t.byText.size();
}

const std::string& PinName::Get() const { return e_ ? e_->text : EmptyName(); }

void PinName::Set(std::string_view name) {
  PinName next;
  if (!name.empty()) {
    PinNameTable& t = Names();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.byText.find(name);
    if (it == t.byText.end()) {
      auto e = std::make_unique<Entry>();
      e->text.assign(name);
      const std::string_view key(e->text);
      it = t.byText.emplace(key, std::move(e)).first;
    }
    next.e_ = it->second.get();
    ++next.e_->uses;
  }
  std::swap(e_, next.e_);
}

void TBauteilPin::SetName(std::string_view name) {
  name_.Set(name.substr(0, 10));
  stringPin_ = !name.empty() && name[0] == '$';
}

TIOBauteil::TIOBauteil() {
  X = 300;
  Y = 300;
  LayoutPins();
  HelpContext = 1000;
}

TIOBauteil::~TIOBauteil() = default;

void TIOBauteil::SetPinCount(std::vector<TBauteilPin>& pins, int n, char letter) {
  // A running board's run data, step plan and wires point at these pins: its components keep
  // them until the run has ended, whatever asks for new ones.
  if (Board && Board->RunLocked()) return;
  if (OnPinsChanging) OnPinsChanging(*this);
  if (n < 0) n = 0;
  if (static_cast<std::size_t>(n) == pins.size()) return;
  // The run data, if any, was laid out for the old pins.
  SetRunData(nullptr, nullptr);
  pins.clear();
  pins.resize(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) pins[static_cast<std::size_t>(k)].SetName(letter + std::to_string(k));
  if (&pins == &inputs_)
    NameInputs();
  else
    NameOutputs();
  LayoutPins();
  if (OnPinsChanged) OnPinsChanged(*this);
}

void TIOBauteil::SetInputCount(int n) { SetPinCount(inputs_, n, 'E'); }
void TIOBauteil::SetOutputCount(int n) { SetPinCount(outputs_, n, 'A'); }

int TIOBauteil::GetBodyWidth() const {
  int m = std::max(InputCount(), OutputCount());
  if (m <= 4) return 100;
  if (m <= 8) return 140;
  return 160;
}

void TIOBauteil::LayoutPins() {
  int m = std::max(InputCount(), OutputCount());
  if (m == 0) m = 1;
  Body = {X, Y, X + GetBodyWidth(), Y + 40 * (m + 1)};
  // Pins of one side are spread over the body height; halves round to even (2.5 gives 2).
  auto place = [&](std::vector<TBauteilPin>& pins, int x, bool topFirst) {
    int n = static_cast<int>(pins.size());
    if (n == 0) return;
    int step = static_cast<int>(std::nearbyint((2.0 * m + 2.0) / (n + 1))) * PinPitch;
    for (int k = 0; k < n; ++k) {
      TBauteilPin& p = pins[static_cast<std::size_t>(topFirst ? k : n - 1 - k)];
      p.X = x;
      p.Y = Y + step + 40 * k;
      p.StubLength = 40;
    }
  };
  if (!mirrored_) {
    place(inputs_, Body.Left - 40, true);
    place(outputs_, Body.Right + 40, false);
  } else {
    place(inputs_, Body.Right + 40, false);
    place(outputs_, Body.Left - 40, true);
  }
}

void TIOBauteil::SetMirrored(bool on) {
  mirrored_ = on;
  LayoutPins();
}

void TIOBauteil::GetBounds(TRect& r) const {
  r = Body;
  InflateRect(r, 8, 8);
  int& inSide = mirrored_ ? r.Right : r.Left;
  int& outSide = mirrored_ ? r.Left : r.Right;
  if (!inputs_.empty()) inSide += mirrored_ ? 60 : -60;
  if (!outputs_.empty()) outSide += mirrored_ ? -60 : 60;
  if (inputs_.empty() && outputs_.empty()) r.Left -= 60;
}

bool TIOBauteil::HitTest(const TPoint& devicePt, const Canvas& canvas) const {
  return PtInRect(canvas.LPtoDP(Bounds()), devicePt);
}

void TIOBauteil::MoveBy(const TPoint& delta) {
  X += delta.X;
  Y += delta.Y;
  LayoutPins();
}

void TIOBauteil::SetSelected(bool on) {
  Selected = on;
  for (auto* pins : {&inputs_, &outputs_})
    for (TBauteilPin& p : *pins)
      if (p.Stub) {
        p.Stub->Selected = on;
        SendRepaintObject(*p.Stub);
      }
}

namespace {
// A label never holds a carriage return: it is stored as a blank, so that a record reads
// back as it was written.
std::string NoBreaks(const std::string& s) { return devnotes::OneLine(s); }
}  // namespace

// Until the user names the component, the label is its library name, on one line.
std::string TIOBauteil::GetLabel() const { return labelSet_ ? label_ : NoBreaks(BiboName()); }

void TIOBauteil::SetLabel(const std::string& s) {
  label_ = s;
  for (char& c : label_)
    if (c == '\r') c = ' ';
  labelSet_ = true;
}

std::string TIOBauteil::GetHinweistext() const {
  std::string h;
  if (!Prefix.empty()) h = Prefix + " " + std::to_string(Number) + "\r";
  std::string label = GetLabel(), bibo = BiboName();
  if (label != NoBreaks(bibo)) h += label + "\r";
  return h + bibo;
}

void TIOBauteil::writeToStream(TWriter& w) {
  TBauteil::writeToStream(w);
  w.Integer(X);
  w.Integer(Y);
  w.Integer(InputCount());
  w.Integer(OutputCount());
  w.Boolean(mirrored_);
  for (const TBauteilPin& p : inputs_) w.Boolean(p.Inverted);
  for (const TBauteilPin& p : outputs_) w.Boolean(p.Inverted);
  w.Boolean(RuntimeAdjustable);
  w.String(GetLabel());
}

void TIOBauteil::readFromStream(TReader& r, int fileVersion) {
  TRecordField field("Class data version");
  TBauteil::readFromStream(r, fileVersion);
  // A component lies on the board; a position far beyond it is damage, and would overflow
  // the sums of pin positions and bounds.
  field.Is("X");
  X = limits::BoardCoord(r.Integer());
  field.Is("Y");
  Y = limits::BoardCoord(r.Integer());
  // A damaged count would otherwise make thousands of millions of pins.
  field.Is("Inputs");
  const int nIn = limits::Checked(r.Integer(), 0, kMaxPinCount);
  field.Is("Outputs");
  const int nOut = limits::Checked(r.Integer(), 0, kMaxPinCount);
  SetInputCount(nIn);
  SetOutputCount(nOut);
  field.Is("Mirrored");
  SetMirrored(r.Boolean());
  if (fileVersion >= 3) {
    field.Is("Inverted");
    for (TBauteilPin& p : inputs_) p.Inverted = r.Boolean();
    for (TBauteilPin& p : outputs_) p.Inverted = r.Boolean();
  } else {
    for (TBauteilPin& p : inputs_) p.Inverted = false;
    for (TBauteilPin& p : outputs_) p.Inverted = false;
  }
  if (fileVersion >= 40) {
    field.Is("Runtime adjustable");
    RuntimeAdjustable = r.Boolean();
    field.Is("Label");
    std::string label = r.String();
    if (!ReadingBibo) SetLabel(label);
  } else {
    RuntimeAdjustable = false;
    labelSet_ = false;
  }
  LayoutPins();
}

int TIOBauteil::GetInputWord(int i) const {
  Value v = GetInputValue(i);
  if (v > 65535.0L) v = 65535.0L;
  if (!(v >= 0.0L)) v = 0.0L;  // below 0, or not a number
  return static_cast<int>(std::nearbyint(v));
}

std::string TIOBauteil::GetInputString(int i) const {
  const TBauteilPin& p = Input(i);
  if (!p.Source) return {};
  if (p.Source->IsStringPin()) return p.Source->Text;
  return PinValueToText(p.Source->Val);
}

void TIOBauteil::SetOutputString(int i, const std::string& s) {
  TBauteilPin& p = Output(i);
  p.Text = s;
  p.Val = PinTextToValue(s);
}
