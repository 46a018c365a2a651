#pragma once
// TIOBauteil: a component with input and output pins, and the pin record TBauteilPin.
// The pin value operations are the inner loop of every run: during a run they read and write
// the board's compact run data instead of the pins, allocate nothing (except for string pins)
// and walk the partner list only when a net has more than one output.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bauteil.h"
#include "core/RunData.h"

class TSegment;
class TFP_Element;  // a front panel element (panel layer)

// Set by the main window while it reads the entries of a library file: labels read from
// records are dropped, so library entries keep their library names.
extern bool ReadingBibo;

// Pin text <-> value, as the shared helpers define them ("TRUE" reads 5; 8 significant digits).
Value PinTextToValue(const std::string& s);
std::string PinValueToText(Value v);

// During a run the board keeps every output's value in one compact store, and every
// component finds the run data of its pins in two compact lists in step order (see
// TPlatine::AttachValueStore), so that a step reads and writes neither the scattered pins nor
// their sources. The pins' fields below forward to that data while it exists, so code outside
// the step reads and writes them as plain fields all the same.
// A pin's value: its own, or during a run its store slot.
class PinValue {
 public:
  PinValue() = default;
  // A copied pin is a new pin: it is not in any run's store.
  PinValue(const PinValue& o) : v_(static_cast<Value>(o)) {}
  PinValue& operator=(const PinValue& o) { return *this = static_cast<Value>(o); }
  PinValue& operator=(Value x) {
    if (slot_) {
      *slot_ = x;
      *level_ = x >= 2.5L;
    } else {
      v_ = x;
    }
    return *this;
  }
  operator Value() const { return slot_ ? RunValue(slot_, *level_) : v_; }
  Value* Slot() const { return slot_; }
  // Moves the value into a store slot and its high byte, or (nullptr) back into the pin.
  void Attach(Value* slot, std::uint8_t* level = nullptr) {
    if (slot_) v_ = RunValue(slot_, *level_);
    slot_ = slot;
    level_ = level;
    if (slot_) *this = v_;
  }

 private:
  Value v_ = 0;
  Value* slot_ = nullptr;
  std::uint8_t* level_ = nullptr;
};

// A pin flag that keeps a copy in the run data up to date.
class PinFlag {
 public:
  PinFlag() = default;
  PinFlag(const PinFlag& o) : v_(o.v_) {}
  PinFlag& operator=(const PinFlag& o) { return *this = o.v_; }
  PinFlag& operator=(bool b) {
    v_ = b;
    if (mirror_ && *mirror_ != b) {
      *mirror_ = b;
      ++RunLinkEdits;
    }
    return *this;
  }
  operator bool() const { return v_; }
  void Mirror(bool* m) {
    mirror_ = m;
    if (mirror_) *mirror_ = v_;
  }

 private:
  bool v_ = false;
  bool* mirror_ = nullptr;
};

class TBauteilPin;

// An input's source pin; a new assignment makes the run read the input through the pin.
class PinLink {
 public:
  PinLink() = default;
  PinLink(TBauteilPin* p) : pin_(p) {}  // NOLINT: stands for a plain pointer
  PinLink(const PinLink& o) : pin_(o.pin_) {}
  PinLink& operator=(const PinLink& o) { return *this = o.pin_; }
  PinLink& operator=(TBauteilPin* p) {
    pin_ = p;
    if (run_) {
      run_->slot = nullptr;
      ++RunLinkEdits;
    }
    return *this;
  }
  operator TBauteilPin*() const { return pin_; }
  TBauteilPin* operator->() const { return pin_; }
  void SetRun(RunInput* r) { run_ = r; }

 private:
  TBauteilPin* pin_ = nullptr;
  RunInput* run_ = nullptr;
};

// A pin's name, shared with every pin of that name: a board has a few distinct names on many
// pins, and a name held once per pin cost more than the rest of the pin's fields together.
// The names live in one table while some pin carries them.
class PinName {
 public:
  PinName() = default;
  PinName(const PinName& o);
  PinName& operator=(const PinName& o);
  ~PinName();
  const std::string& Get() const;
  void Set(std::string_view name);
  // How many distinct names pins carry now.
  static std::size_t Distinct();

  struct Entry;

 private:
  Entry* e_ = nullptr;  // nullptr: the empty name
};

class TBauteilPin {
 public:
  // The fields a step reads come first, so that reading an input's source or writing an
  // output costs one cache line.
  PinValue Val;                        // the pin's current value
  PinFlag Inverted;
  std::vector<TBauteilPin*> Partners;  // outputs: every output on the same net, itself included
  PinLink Source;                      // inputs: the output that drives the net, or none

  const std::string& Name() const { return name_.Get(); }
  // At most 10 characters; "$" first marks a string pin, "/" and "|" are drawing marks.
  void SetName(std::string_view name);
  bool IsStringPin() const { return stringPin_; }

  // The value an input reads from this pin when it is the input's source.
  Value SourceValue() const { return stringPin_ ? PinTextToValue(Text) : static_cast<Value>(Val); }

  int X = 0;  // the free end of the pin, board units
  int Y = 0;
  TSegment* Stub = nullptr;  // the zero-length segment that stands for the pin

 private:
  PinName name_;

 public:
  Value Contribution = 0;    // outputs: own share while the net has several outputs
  int StubLength = 40;
  bool Connected = false;    // a wire meets the pin's end

 private:
  bool stringPin_ = false;

 public:
  std::string Text;  // the value of a string pin (name beginning with "$")
};

class TIOBauteil : public TBauteil {
  KEL_CLASS(TIOBauteil)

  // The flags fill the end of the base's fields; then the run data, so that a step finds it on
  // the cache line after the object's start.
  bool mirrored_ = false;
  bool labelSet_ = false;  // until then the label is the class's library name

 public:
  bool RuntimeAdjustable = false;

 private:
  const RunInput* runIn_ = nullptr;  // during a run: one per input, or none
  RunOutput* runOut_ = nullptr;      // during a run: one per output, or none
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
  // Set by the top board for a run, cleared after it (and whenever the pin counts change).
  void SetRunData(const RunInput* in, RunOutput* out) {
    if (in != runIn_ || out != runOut_) ++RunLinkEdits;
    runIn_ = in;
    runOut_ = out;
  }
  const RunInput* RunInputs() const { return runIn_; }
  RunOutput* RunOutputs() const { return runOut_; }
  // The step plan's kernel of this class (see core/StepPlan.h); false: the plan calls
  // Calculate. A class offers one only when its Calculate reads its inputs with GetInputBool
  // and writes its outputs with SetOutputBool alone, and the kernel does exactly that.
  virtual bool StepKernel(struct TStepKernel& k) const { return false; }
  // Shown name: prefix + number.
  std::string ShownName() const { return Prefix + std::to_string(Number); }

  // Pin value operations (index 0-based; an index outside the list throws std::out_of_range).
  bool GetInputBool(int i) const {
    if (const RunInput* r = RunIn(i)) return r->High() != r->inverted;
    const TBauteilPin& p = Input(i);
    if (!p.Source) return !p.Inverted;  // an open input reads high
    return (p.Source->SourceValue() >= 2.5L) != p.Inverted;
  }
  Value GetInputValue(int i) const {
    if (const RunInput* r = RunIn(i)) {
      const Value v = r->Read();
      return r->inverted ? -v : v;
    }
    const TBauteilPin& p = Input(i);
    if (!p.Source) return 0.0L;
    Value v = p.Source->SourceValue();
    return p.Inverted ? -v : v;
  }
  int GetInputWord(int i) const;
  Value GetInputLevel(int i) const {
    if (const RunInput* r = RunIn(i)) {
      Value v = r->Read();
      if (!r->inverted) return v;
      return v > 2.5L ? 0.0L : 5.0L;
    }
    const TBauteilPin& p = Input(i);
    if (!p.Source) return p.Inverted ? 0.0L : 5.0L;
    Value v = p.Source->SourceValue();
    if (!p.Inverted) return v;
    return v > 2.5L ? 0.0L : 5.0L;  // here exactly 2.5 counts as low
  }
  std::string GetInputString(int i) const;
  void SetOutputBool(int i, bool b) {
    // A table, not a branch: the level of a busy net is as unpredictable as a coin.
    static constexpr const Value* kLevels = kRunLevels;
    if (RunOutput* r = RunOut(i)) {
      const bool high = b != r->inverted;
      *r->slot = kLevels[high];
      *r->level = high;
      return;
    }
    TBauteilPin& p = Output(i);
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
    if (RunOutput* r = RunOut(i)) {
      const Value v = r->inverted ? -x : x;
      *r->slot = v;
      *r->level = v >= 2.5L;
      return;
    }
    TBauteilPin& p = Output(i);
    WriteSum(p, p.Inverted ? -x : x);
  }
  void SetOutputLevel(int i, Value x) {
    RunOutput* r = RunOut(i);
    if (r ? r->inverted : static_cast<bool>(Output(i).Inverted))
      x = (x == 5.0L) ? 0.0L : (x == 0.0L) ? 5.0L : -x;
    if (r) {
      *r->slot = x;
      *r->level = x >= 2.5L;
      return;
    }
    WriteSum(Output(i), x);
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
  // Set by the owning board: fired before (always) and after (on a real change) pin counts change.
  std::function<void(TIOBauteil&)> OnPinsChanging;
  std::function<void(TIOBauteil&)> OnPinsChanged;

 private:
  // The run data of an input with a numeric source, or of an output alone on its net.
  const RunInput* RunIn(int i) const {
    if (!runIn_ || static_cast<std::size_t>(i) >= inputs_.size()) return nullptr;
    const RunInput* r = runIn_ + i;
    return r->slot ? r : nullptr;
  }
  RunOutput* RunOut(int i) const {
    if (!runOut_ || static_cast<std::size_t>(i) >= outputs_.size()) return nullptr;
    RunOutput* r = runOut_ + i;
    return r->single ? r : nullptr;
  }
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

  std::string label_;
};

// The largest pin count a record may ask for; anything above is a damaged stream.
constexpr int kMaxPinCount = 1024;
