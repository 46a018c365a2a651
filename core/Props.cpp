#include "core/Props.h"
#include "core/BoundSeams.h"

#include <cmath>

// The sign is dropped along with the whole days, so -1.25 gives the fraction 0.25 and reads as
// 06:00:00.
void DayTimeToHMS(double dateTime, int& hours, int& minutes, int& seconds) {
  double frac = std::fabs(dateTime - std::trunc(dateTime));
  // Whole milliseconds first, so that 13:45:30 stored as a fraction does not read as 13:45:29.
  long long ms = static_cast<long long>(std::nearbyint(frac * 86400000.0));
  // A fraction just below 1 can round up to a full day of 86400000 ms; the cap makes it read
  // 23:59:59 instead of 24:00:00.
  if (ms >= 86400000LL) ms = 86400000LL - 1;
  long long s = ms / 1000;
  // For 13:45:30, s is 49530: 49530 / 3600 gives 13, the remainder 2730 / 60 gives 45, and 49530 %
  // 60 gives 30.
  hours = static_cast<int>(s / 3600);
  minutes = static_cast<int>(s % 3600 / 60);
  seconds = static_cast<int>(s % 60);
}

// The floating-point factors keep the division from truncating: 6:30:00 becomes 23400 / 86400,
// about 0.2708. Nothing is range-checked, so 24:00:00 yields 1.0, which DayTimeToHMS reads back as
// 00:00:00.
double HMSToDayTime(int hours, int minutes, int seconds) {
  return (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
}

namespace {

// A row of the dialog that stands in while none is registered: it shows what it was given and
// writes nothing back.
class NullRow : public TPropRow {
 public:
  NullRow(TPropKind kind, std::string name, int value = 0, bool check = false, std::string text = {})
      : kind_(kind), name_(std::move(name)), value_(value), check_(check), text_(std::move(text)) {}
  TPropKind Kind() const override { return kind_; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  std::string Name() const override { return name_; }
  void SetName(const std::string& name) override { name_ = name; }
  void SetFontColor(std::int32_t) override {}
  int ItemIndex() const override { return value_; }
  // Item index and integer value share value_, so setting one changes what the other returns. The
  // index is not checked against the items, and no setter here calls OnChange.
  void SetItemIndex(int index) override { value_ = index; }
  // The item texts are dropped and just the codes are kept, replacing earlier ones; the selected
  // index stays as it was.
  void SetItems(const std::vector<std::string>&, const std::vector<std::int32_t>& codes) override { codes_ = codes; }
  std::int32_t ItemCode(int index) const override {
    return index >= 0 && index < static_cast<int>(codes_.size()) ? codes_[static_cast<std::size_t>(index)] : 0;
  }
  int IntValue() const override { return value_; }
  void SetIntValue(int value) override { value_ = value; }
  bool Checked() const override { return check_; }
  void SetChecked(bool checked) override { check_ = checked; }
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

 private:
  TPropKind kind_;
  std::string name_;
  int value_;
  bool check_;
  std::string text_;
  bool enabled_ = true, visible_ = true;
  std::vector<std::int32_t> codes_;
};

// Turns each Add call into a NullRow of the matching kind. Simple values such as colours, indices,
// flags and texts are copied into the row, while fonts, hotkeys, memo lines, day times, formats
// and frames leave it with the default 0, false and empty text.
class NullRows : public TPropRows {
 public:
  TPropRow& AddColorProp(const std::string& n, std::int32_t& c) override { return Add(TPropKind::Color, n, c); }
  TPropRow& AddFontNameProp(const std::string& n, TFont&) override { return Add(TPropKind::FontName, n); }
  TPropRow& AddFontStyleProp(const std::string& n, TFont&) override { return Add(TPropKind::FontStyle, n); }
  TPropRow& AddHotkeyProp(const std::string& n, THotkey&, const std::vector<std::string>*) override {
    return Add(TPropKind::Hotkey, n);
  }
  TPropRow& AddComboProp(const std::string& n, std::int32_t& i, int, const std::vector<std::string>&) override {
    return Add(TPropKind::Combo, n, i);
  }
  TPropRow& AddImageComboProp(const std::string& n, std::int32_t& i, const std::string&, int,
                              const std::vector<std::string>&) override {
    return Add(TPropKind::ImageCombo, n, i);
  }
  TPropRow& AddEditComboProp(const std::string& n, std::string& t, int, const std::vector<std::string>&) override {
    return Add(TPropKind::EditCombo, n, 0, false, t);
  }
  TPropRow& AddCaptionProp(const std::string& n) override { return Add(TPropKind::Caption, n); }
  TPropRow& AddEditProp(const std::string& n, std::string& t, int, int) override {
    return Add(TPropKind::Edit, n, 0, false, t);
  }
  TPropRow& AddMemoProp(const std::string& n, std::vector<std::string>&, int, int) override {
    return Add(TPropKind::Memo, n);
  }
  TPropRow& AddCheckProp(const std::string& n, bool& f) override { return Add(TPropKind::Check, n, 0, f); }
  TPropRow& AddFileProp(const std::string& n, std::string& f, const std::string&, const std::string&, int,
                        int) override {
    return Add(TPropKind::File, n, 0, false, f);
  }
  TPropRow& AddSaveFileProp(const std::string& n, std::string& f, const std::string&, const std::string&, int,
                            int) override {
    return Add(TPropKind::SaveFile, n, 0, false, f);
  }
  TPropRow& AddSpinProp(const std::string& n, std::int32_t& v, int, int, int) override {
    return Add(TPropKind::Spin, n, v);
  }
  // The row's text is the lower bound; the upper bound is not shown.
  TPropRow& AddRangeProp(const std::string& n, std::string& lo, int, std::string&) override {
    return Add(TPropKind::Range, n, 0, false, lo);
  }
  TPropRow& AddDayTimeProp(const std::string& n, double&) override { return Add(TPropKind::DayTime, n); }
  TPropRow& AddFormatProp(const std::string& n, TFormat&) override { return Add(TPropKind::Format, n); }
  TPropRow& AddSyncProp(const std::string& n, std::string& t) override { return Add(TPropKind::Sync, n, 0, false, t); }
  TPropRow& AddFrameProp(const std::string& n, std::string&, std::string&) override { return Add(TPropKind::Frame, n); }
  // The callback is dropped without being run, and the result variable is not touched.
  TPropRow& AddDialogProp(const std::string& n, std::int32_t&, std::function<int()>) override {
    return Add(TPropKind::Dialog, n);
  }
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  // An index out of range, negative ones included, throws std::out_of_range through at().
  TPropRow& Row(int index) override { return *rows_.at(static_cast<std::size_t>(index)); }
  void Clear() { rows_.clear(); }

 private:
  TPropRow& Add(TPropKind kind, const std::string& name, int value = 0, bool check = false, std::string text = {}) {
    rows_.push_back(std::make_unique<NullRow>(kind, name, value, check, std::move(text)));
    return *rows_.back();
  }
  // Rows are held by pointer so that a reference returned by an Add call stays valid when the
  // vector grows; Clear ends its life.
  std::vector<std::unique_ptr<NullRow>> rows_;
};

// Stands in while no dialog is registered (headless runs): every dialog answers Cancel and
// changes nothing.
class NullOptionsDialog : public TOptionsDialog {
 public:
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  std::string Caption() const override { return caption_; }
  void SetHelpContext(int context) override { help_ = context; }
  int HelpContext() const override { return help_; }
  void ShowPinButton(bool) override {}
  TPropRows& Rows() override { return rows_; }
  int ShowModal() override {
    // The shared instance is filled again by the next caller, so its rows must go here or they
    // would pile up. Row references obtained before this call dangle afterwards; caption and help
    // context remain.
    rows_.Clear();
    return mrCancel;
  }

 private:
  std::string caption_;
  int help_ = 0;
  NullRows rows_;
};

// Built on first use and then shared by all callers of OptionsDialog while none is registered.
NullOptionsDialog& NullDialog() {
  static NullOptionsDialog d;
  return d;
}
// Not owned: whoever registers a dialog must keep it alive until another one, or nullptr, is set.
TOptionsDialog* g_dialog = nullptr;
std::function<std::unique_ptr<TOptionsDialog>()> g_factory;
}  // namespace

TOptionsDialog& OptionsDialog() { return g_dialog ? *g_dialog : NullDialog(); }
void SetOptionsDialog(TOptionsDialog* dialog) { g_dialog = dialog; }

// The caller owns the result. A factory's answer is passed on unchecked, so a factory that returns
// null gives the caller null.
std::unique_ptr<TOptionsDialog> NewOptionsDialog() {
  if (g_factory) return g_factory();
  return std::make_unique<NullOptionsDialog>();
}
// An empty function unregisters the factory, after which OptionsDialogFactoryBound answers false.
void SetOptionsDialogFactory(std::function<std::unique_ptr<TOptionsDialog>()> factory) { g_factory = std::move(factory); }
bool OptionsDialogFactoryBound() { return static_cast<bool>(g_factory); }
