#pragma once
// TIOBauteil: a component with input and output pins, and the pin record TBauteilPin.
// The pin value operations are the inner loop of every run: they read the input's source pin
// directly, allocate nothing (except for string pins) and walk the partner list only when a
// net has more than one output.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bauteil.h"

class TSegment;
class TFP_Element;  // a front panel element (panel layer)

// Set by the main window while it reads the entries of a library file: labels read from
// records are dropped, so library entries keep their library names.
extern bool ReadingBibo;

// Pin text <-> value, as the shared helpers define them ("TRUE" reads 5; 8 significant digits).
Value PinTextToValue(const std::string& s);
std::string PinValueToText(Value v);

// An output's value. During a run the board keeps a copy of every output's value in one
// compact store (see TPlatine::AttachValueStore), which the inputs read instead of the scattered
// pins; every write goes to both, so the pin's own value is always current and code outside the
// step reads and writes it as a plain number.
class PinValue {
 public:
  PinValue() = default;
  // A copied pin is a new pin: it is not in any run's store.
  PinValue(const PinValue& o) : v_(o.v_) {}
  PinValue& operator=(const PinValue& o) { return *this = o.v_; }
  PinValue& operator=(Value x) {
    v_ = x;
    if (slot_) *slot_ = x;
    return *this;
  }
  operator Value() const { return v_; }
  Value* Slot() const { return slot_; }
  // Points the value at a store slot (which takes the current value), or back at nothing.
  void Attach(Value* slot) {
    slot_ = slot;
    if (slot_) *slot_ = v_;
  }

 private:
  Value v_ = 0;
  Value* slot_ = nullptr;
};

class TBauteilPin;

// An input's source pin. The run's linking also leaves here where the source's value sits in
// the run's store (numeric sources only), so that reading an input does not touch the source
// pin; any new assignment forgets that until the next linking.
class PinLink {
 public:
  PinLink() = default;
  PinLink(TBauteilPin* p) : pin_(p) {}  // NOLINT: stands for a plain pointer
  PinLink(const PinLink& o) : pin_(o.pin_) {}
  PinLink& operator=(const PinLink& o) { return *this = o.pin_; }
  PinLink& operator=(TBauteilPin* p) {
    pin_ = p;
    val_ = nullptr;
    return *this;
  }
  operator TBauteilPin*() const { return pin_; }
  TBauteilPin* operator->() const { return pin_; }
  const Value* Slot() const { return val_; }
  void SetSlot(const Value* v) { val_ = v; }

 private:
  const Value* val_ = nullptr;
  TBauteilPin* pin_ = nullptr;
};

class TBauteilPin {
 public:
  // The fields a step touches come first, so that reading an input's source or writing an
  // output costs one cache line.
  [[no_unique_address]] PinValue Val;  // the pin's current value
  bool Inverted = false;
  bool Connected = false;              // a wire meets the pin's end
  std::vector<TBauteilPin*> Partners;  // outputs: every output on the same net, itself included
  PinLink Source;                      // inputs: the output that drives the net, or none

  const std::string& Name() const { return name_; }
  // At most 10 characters; "$" first marks a string pin, "/" and "|" are drawing marks.
  void SetName(std::string_view name);
  bool IsStringPin() const { return stringPin_; }

  // The value an input reads from this pin when it is the input's source.
  Value SourceValue() const { return stringPin_ ? PinTextToValue(Text) : static_cast<Value>(Val); }

 private:
  bool stringPin_ = false;

 public:
  int X = 0;  // the free end of the pin, board units
  int Y = 0;
  Value Contribution = 0;    // outputs: own share while the net has several outputs
  TSegment* Stub = nullptr;  // the zero-length segment that stands for the pin
  int StubLength = 40;
  std::string Text;  // the value of a string pin (name beginning with "$")

 private:
  std::string name_;
};

class TIOBauteil : public TBauteil {
  KEL_CLASS(TIOBauteil)

  // First, so that a step finds the pin lists on the cache line after the object's start.
  std::vector<TBauteilPin> inputs_;
  std::vector<TBauteilPin> outputs_;

 public:
  TIOBauteil();
  ~TIOBauteil() override;

  // Overrides of TBauteil.
  void SetSelected(bool on) override;
  bool HitTest(const TPoint& devicePt, const Canvas& canvas) const override;
  void MoveBy(const TPoint& delta) override;
  void GetBounds(TRect& r) const override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  std::string GetHinweistext() const override;

  // Virtual operations that components add, in their slot order.
  virtual void Calculate() {}
  virtual void SimStart() {}
  virtual void SetInputCount(int n);
  virtual void SetOutputCount(int n);
  virtual void NameInputs() {}
  virtual void NameOutputs() {}
  virtual void SimStop() { SimStart(); }  // a component without its own stop shows its start state
  virtual void SimPrepare() {}
  virtual int GetBodyWidth() const;
  virtual void SetNumber(int n) { Number = n; }
  virtual std::string BiboName() const { return {}; }
  virtual std::string GetLabel() const;
  virtual void SetLabel(const std::string& s);
  virtual void SetFPElement(TFP_Element* e) { FPElement = e; }

  // Hooks for components that publish the board's name (DDE servers): the board's name
  // changed, and the items that carry it are to be made again.
  virtual void BoardNameChanged(const std::string& boardName) {}
  virtual void RecreateBoardItems() {}
  // Before another component's record is copied into this one (options for several objects):
  // a hardware component drops its interface object, so that the record brings a new one.
  virtual void PrepareRecordCopy() {}

  // Recomputes the body and every pin's end from position, counts, body width and mirroring.
  void LayoutPins();
  void SetMirrored(bool on);
  bool Mirrored() const { return mirrored_; }

  int InputCount() const { return static_cast<int>(inputs_.size()); }
  int OutputCount() const { return static_cast<int>(outputs_.size()); }
  TBauteilPin& Input(int i) { return inputs_.at(static_cast<std::size_t>(i)); }
  TBauteilPin& Output(int i) { return outputs_.at(static_cast<std::size_t>(i)); }
  const TBauteilPin& Input(int i) const { return inputs_.at(static_cast<std::size_t>(i)); }
  const TBauteilPin& Output(int i) const { return outputs_.at(static_cast<std::size_t>(i)); }
  std::vector<TBauteilPin>& Inputs() { return inputs_; }
  std::vector<TBauteilPin>& Outputs() { return outputs_; }
  // Shown name: prefix + number.
  std::string ShownName() const { return Prefix + std::to_string(Number); }

  // Pin value operations (index 0-based; an index outside the list throws std::out_of_range).
  bool GetInputBool(int i) const {
    const TBauteilPin& p = Input(i);
    if (const Value* v = p.Source.Slot()) return (*v >= 2.5L) != p.Inverted;
    if (!p.Source) return !p.Inverted;  // an open input reads high
    return (p.Source->SourceValue() >= 2.5L) != p.Inverted;
  }
  Value GetInputValue(int i) const {
    const TBauteilPin& p = Input(i);
    if (const Value* s = p.Source.Slot()) return p.Inverted ? -*s : *s;
    if (!p.Source) return 0.0L;
    Value v = p.Source->SourceValue();
    return p.Inverted ? -v : v;
  }
  int GetInputWord(int i) const;
  Value GetInputLevel(int i) const {
    const TBauteilPin& p = Input(i);
    const Value* s = p.Source.Slot();
    if (!s && !p.Source) return p.Inverted ? 0.0L : 5.0L;
    Value v = s ? *s : p.Source->SourceValue();
    if (!p.Inverted) return v;
    return v > 2.5L ? 0.0L : 5.0L;  // here exactly 2.5 counts as low
  }
  std::string GetInputString(int i) const;
  void SetOutputBool(int i, bool b) {
    TBauteilPin& p = Output(i);
    // A table, not a branch: the level of a busy net is as unpredictable as a coin.
    static constexpr Value kLevels[2] = {0.0L, 5.0L};
    Value level = kLevels[b != p.Inverted];
    if (p.Partners.size() <= 1) {
      p.Val = level;
      return;
    }
    p.Contribution = level;
    Value net = 0.0L;
    for (const TBauteilPin* q : p.Partners)
      if (q->Contribution > 2.5L) {
        net = 5.0L;
        break;
      }
    for (TBauteilPin* q : p.Partners) q->Val = net;  // wired OR
  }
  void SetOutputValue(int i, Value x) {
    TBauteilPin& p = Output(i);
    WriteSum(p, p.Inverted ? -x : x);
  }
  void SetOutputLevel(int i, Value x) {
    TBauteilPin& p = Output(i);
    if (p.Inverted) x = (x == 5.0L) ? 0.0L : (x == 0.0L) ? 5.0L : -x;
    WriteSum(p, x);
  }
  void SetOutputString(int i, const std::string& s);

  // A text turned by 90 degrees in the middle of the body, reading upwards; it shrinks to fit
  // the body's height and is left out when it still does not fit.
  void DrawSymbolText(Canvas& c, const std::string& text, std::int32_t color) const;

  // Fields.
  TFP_Element* FPElement = nullptr;
  TRect Body;
  std::string FPElementClass;  // the panel element class the main window creates, or empty
  std::string Prefix;          // name prefix of the class ("MCR", "Pin", ...), or empty
  int Number = 0;              // instance number within the class on its board, 1-based
  bool RuntimeAdjustable = false;
  // Set by the owning board: fired before (always) and after (on a real change) pin counts change.
  std::function<void(TIOBauteil&)> OnPinsChanging;
  std::function<void(TIOBauteil&)> OnPinsChanged;

 private:
  static void WriteSum(TBauteilPin& p, Value x) {
    if (p.Partners.size() <= 1) {
      p.Val = x;
      return;
    }
    p.Contribution = x;
    Value sum = 0.0L;
    for (const TBauteilPin* q : p.Partners) sum += q->Contribution;
    for (TBauteilPin* q : p.Partners) q->Val = sum;
  }
  void SetPinCount(std::vector<TBauteilPin>& pins, int n, char letter);

  bool mirrored_ = false;
  bool labelSet_ = false;  // until then the label is the class's library name
  std::string label_;
};

// The largest pin count a record may ask for; anything above is a damaged stream.
constexpr int kMaxPinCount = 1024;
