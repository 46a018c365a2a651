/*
 * Runs an options dialog without a window. The Add methods bind a row to a variable of the caller
 * and, for most kinds, copy its value in; ShowModal then lets OnShow edit the rows, or takes the
 * preset Answer, and on mrOK has the rows write their values back. Format, sync, frame and dialog
 * rows write to their targets as soon as they are edited, so a cancelled run does not undo them.
 * At the end the rows are cut off from their targets and moved to last_, where their values can
 * still be read, and the dialog is empty for the next round of Add calls.
 */
#include "core/ScriptedOptionsDialog.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"

ScriptedRow::ScriptedRow(ScriptedOptionsDialog& owner, TPropKind kind, std::string name)
    : owner_(owner), kind_(kind), name_(std::move(name)) {}

void ScriptedRow::Changed() {
  if (OnChange) OnChange(*this);
}

// An index outside the list becomes -1, nothing chosen: with three items, 3 gives -1. Choosing
// what is already chosen does not call OnChange.
void ScriptedRow::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == Value) return;
  Value = index;
  Changed();
}

// Codes belong to items by position. The choice is reset directly and not through SetItemIndex, so
// OnChange does not run.
void ScriptedRow::SetItems(const std::vector<std::string>& items, const std::vector<std::int32_t>& codes) {
  items_ = items;
  codes_ = codes;
  if (kind_ == TPropKind::Combo || kind_ == TPropKind::ImageCombo) Value = -1;  // new items, nothing chosen
}

// An index without a code, -1 included, gives 0, which a caller cannot tell from a stored code of
// 0.
std::int32_t ScriptedRow::ItemCode(int index) const {
  if (index < 0 || index >= static_cast<int>(codes_.size())) return 0;
  return codes_[static_cast<std::size_t>(index)];
}

// Combos go through SetItemIndex for its range check, spins are clamped, other kinds take the
// number as it is. In a spin from 1 to 10, 15 becomes 10, and OnChange stays quiet if 10 was there
// already.
void ScriptedRow::SetIntValue(int value) {
  switch (kind_) {
    // std::clamp needs its lower bound not above the upper one; with Maximum below Minimum the
    // range shrinks to Minimum alone.
    case TPropKind::Spin: value = std::clamp(value, Minimum, std::max(Minimum, Maximum)); break;
    case TPropKind::Combo:
    case TPropKind::ImageCombo: SetItemIndex(value); return;
    default: break;
  }
  if (value == Value) return;
  Value = value;
  Changed();
}

void ScriptedRow::SetChecked(bool checked) {
  if (checked == Check) return;
  Check = checked;
  Changed();
}

// The text is cut before it is compared, so a difference beyond the limit is no change: with
// MaxLength 3 and "abc" in place, "abcd" does not call OnChange. The limit counts bytes, and 0 or
// less means none.
void ScriptedRow::SetText(const std::string& text) {
  std::string t = text;
  if (MaxLength > 0 && static_cast<int>(t.size()) > MaxLength) t.resize(static_cast<std::size_t>(MaxLength));
  if (t == Text1) return;
  Text1 = t;
  Changed();
}

// Each part is clamped on its own, with no carry: 25:70:10 becomes 23:59:10.
void ScriptedRow::SetTime(int hours, int minutes, int seconds) {
  Hours = std::clamp(hours, 0, 23);
  Minutes = std::clamp(minutes, 0, 59);
  Seconds = std::clamp(seconds, 0, 59);
}

void ScriptedRow::Click() {
  if (kind_ == TPropKind::Caption) owner_.Fold(*this);
}

// Changes the caller's TFormat at once; WriteBack has nothing left to do for this kind.
void ScriptedRow::EditFormat(const TFormat& edited) {
  auto* f = static_cast<TFormat*>(target_);
  // Unbind clears the target, so editing a row after its run throws instead of writing to a
  // variable that may be gone.
  if (!f || kind_ != TPropKind::Format) throw std::logic_error("not a format row: " + name_);
  f->Options = edited.Options;
  auto n = edited.Options.Notation();
  // Fixed takes digits and decimals, other notations only the digits. Unformatted, or no notation
  // at all, leaves both numbers of the target as they were.
  if (n == TFormatOption::Fixed) {
    f->Digits = edited.Digits;
    f->Decimals = edited.Decimals;
  } else if (n && *n != TFormatOption::Unformatted) {
    f->Digits = edited.Digits;
  }
  f->Prefix = edited.Prefix;
  f->Suffix = edited.Suffix;
  f->PlusSign = edited.PlusSign;
  Shown = FormatKindName(f->Options);
}

void ScriptedRow::EditSync(const std::string& text) {
  auto* s = static_cast<std::string*>(target_);
  if (!s || kind_ != TPropKind::Sync) throw std::logic_error("not a sync row: " + name_);
  *s = text;
  Text1 = Shown = text;
}

// Needs both targets and writes them at once. "<" and ">" are shown as "< // >".
void ScriptedRow::EditFrame(const std::string& prefix, const std::string& suffix) {
  auto* p = static_cast<std::string*>(target_);
  auto* s = static_cast<std::string*>(target2_);
  if (!p || !s || kind_ != TPropKind::Frame) throw std::logic_error("not a frame row: " + name_);
  *p = prefix;
  *s = suffix;
  Text1 = prefix;
  Text2 = suffix;
  Shown = prefix + " // " + suffix;
}

// Stores the result in the bound variable whatever it is; without a function to call, the result
// is mrCancel.
int ScriptedRow::OpenDialog() {
  if (kind_ != TPropKind::Dialog || !target_) throw std::logic_error("not a dialog row: " + name_);
  int r = showModal_ ? showModal_() : mrCancel;
  *static_cast<std::int32_t*>(target_) = r;
  return r;
}

// The targets are untyped, so each cast here must match the type that the Add method for this kind
// has bound. A kind changed after Add must keep the same target type.
void ScriptedRow::WriteBack() {
  if (!target_) return;
  switch (kind_) {
    case TPropKind::Color:
    case TPropKind::Combo:
    case TPropKind::ImageCombo:
    case TPropKind::Spin: *static_cast<std::int32_t*>(target_) = Value; break;
    case TPropKind::FontName: {
      auto* f = static_cast<TFont*>(target_);
      f->SetName(FontName);
      f->SetSize(FontSize);
      break;
    }
    case TPropKind::FontStyle: static_cast<TFont*>(target_)->SetStyle(FontStyle); break;
    case TPropKind::Hotkey:
      // Without a pending edit the hotkey stays untouched.
      if (pendingHotkey_) pendingHotkey_();
      break;
    case TPropKind::EditCombo:
    case TPropKind::Edit:
    case TPropKind::File:
    case TPropKind::SaveFile: *static_cast<std::string*>(target_) = Text1; break;
    case TPropKind::Memo: *static_cast<std::vector<std::string>*>(target_) = Lines; break;
    case TPropKind::Check: *static_cast<bool*>(target_) = Check; break;
    case TPropKind::Range:
      *static_cast<std::string*>(target_) = Text1;
      *static_cast<std::string*>(target2_) = Text2;
      break;
    case TPropKind::DayTime: *static_cast<double*>(target_) = HMSToDayTime(Hours, Minutes, Seconds); break;
    case TPropKind::Caption:
    case TPropKind::Format:
    case TPropKind::Sync:
    case TPropKind::Frame:
    case TPropKind::Dialog: break;  // nothing, or written at once
  }
}

// Drops whatever may point into the caller's data, which need not outlive ShowModal. The values
// held in the row itself remain.
void ScriptedRow::Unbind() {
  target_ = target2_ = nullptr;
  showModal_ = nullptr;
  pendingHotkey_ = nullptr;
  OnChange = nullptr;
  Actions = nullptr;
}

// ---------------------------------------------------------------------------------------------

ScriptedRow& ScriptedOptionsDialog::Add(TPropKind kind, const std::string& name, void* target, void* target2) {
  // Rows are held by pointer, so the references handed out stay valid while the vector grows and
  // when ShowModal moves it to last_.
  rows_.push_back(std::make_unique<ScriptedRow>(*this, kind, name));
  ScriptedRow& r = *rows_.back();
  r.target_ = target;
  r.target2_ = target2;
  return r;
}

// With duplicate names the first row added wins.
ScriptedRow* ScriptedOptionsDialog::FindRow(const std::string& name) {
  for (auto& r : rows_)
    if (r->Name() == name) return r.get();
  return nullptr;
}

ScriptedRow& ScriptedOptionsDialog::RowNamed(const std::string& name) {
  if (auto* r = FindRow(name)) return *r;
  throw std::out_of_range("no row named \"" + name + "\"");
}

ScriptedRow& ScriptedOptionsDialog::RowAt(int index) {
  if (index < 0 || index >= RowCount()) throw std::out_of_range("row index " + std::to_string(index));
  return *rows_[static_cast<std::size_t>(index)];
}

const ScriptedRow* ScriptedOptionsDialog::Session::Find(const std::string& name) const {
  for (auto& r : Rows)
    if (r->Name() == name) return r.get();
  return nullptr;
}

void ScriptedOptionsDialog::Fold(ScriptedRow& header) {
  header.Folded = !header.Folded;
  // The fold state also shows in the name: "Font" turns into "Font..." and back, so a lookup by
  // name must use the form of the moment.
  std::string n = header.Name();
  if (header.Folded)
    n += "...";
  else
    n.resize(n.size() >= 3 ? n.size() - 3 : 0);
  header.SetName(n);
  // The header must still be in rows_, because the loop steps past it before it first compares
  // with end(). The section ends at the next caption or the last row.
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](auto& p) { return p.get() == &header; });
  for (++it; it != rows_.end() && (*it)->Kind() != TPropKind::Caption; ++it) (*it)->SetVisible(!(*it)->Visible());
}

int ScriptedOptionsDialog::ShowModal() {
  ++showCount_;
  int result = OnShow ? OnShow(*this) : Answer;
  if (result == mrOK)
    for (auto& r : rows_) r->WriteBack();
  last_.Caption = caption_;
  last_.HelpContext = help_;
  last_.PinButton = pin_;
  last_.Result = result;
  // Must come after WriteBack, which needs the targets.
  for (auto& r : rows_) r->Unbind();
  last_.Rows = std::move(rows_);
  // A moved-from vector is only promised to be valid, not empty.
  rows_.clear();
  // The pin button holds for one run only; caption and help context are kept.
  pin_ = false;
  return result;
}

TPropRow& ScriptedOptionsDialog::AddColorProp(const std::string& name, std::int32_t& colour) {
  auto& r = Add(TPropKind::Color, name, &colour);
  r.Value = colour;
  return r;
}

TPropRow& ScriptedOptionsDialog::AddFontNameProp(const std::string& name, TFont& font) {
  auto& r = Add(TPropKind::FontName, name, &font);
  r.FontName = font.Name();
  r.FontSize = font.Size();
  return r;
}

TPropRow& ScriptedOptionsDialog::AddFontStyleProp(const std::string& name, TFont& font) {
  auto& r = Add(TPropKind::FontStyle, name, &font);
  // Only the lowest four style bits are kept, so 19 is loaded as 3.
  r.FontStyle = static_cast<std::uint8_t>(font.Style() & 15);
  return r;
}

// The action list is kept as a pointer, not copied, so it must live until ShowModal has finished.
TPropRow& ScriptedOptionsDialog::AddHotkeyProp(const std::string& name, THotkey& hotkey, const std::vector<std::string>* actions) {
  auto& r = Add(TPropKind::Hotkey, name, &hotkey);
  r.Actions = actions;
  return r;
}

TPropRow& ScriptedOptionsDialog::AddComboProp(const std::string& name, std::int32_t& index, int width,
                                              const std::vector<std::string>& items) {
  auto& r = Add(TPropKind::Combo, name, &index);
  r.Width = width;
  r.items_ = items;
  // An index that fits no item is loaded as -1, and OK writes that -1 back unless something was
  // chosen.
  r.Value = index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
  return r;
}

TPropRow& ScriptedOptionsDialog::AddImageComboProp(const std::string& name, std::int32_t& index, const std::string& imageList,
                                                   int width, const std::vector<std::string>& items) {
  auto& r = static_cast<ScriptedRow&>(AddComboProp(name, index, width, items));
  // Combo and image combo share the target type, so changing the kind afterwards is enough.
  r.kind_ = TPropKind::ImageCombo;
  r.ImageList = imageList;
  return r;
}

TPropRow& ScriptedOptionsDialog::AddEditComboProp(const std::string& name, std::string& text, int width,
                                                  const std::vector<std::string>& items) {
  auto& r = Add(TPropKind::EditCombo, name, &text);
  r.Width = width;
  r.items_ = items;
  r.Text1 = text;
  return r;
}

TPropRow& ScriptedOptionsDialog::AddCaptionProp(const std::string& name) { return Add(TPropKind::Caption, name, nullptr); }

// OK writes back the shortened text even if nobody edited it: with maxLength 4, "abcdef" comes
// back as "abcd".
TPropRow& ScriptedOptionsDialog::AddEditProp(const std::string& name, std::string& text, int width, int maxLength) {
  auto& r = Add(TPropKind::Edit, name, &text);
  r.Width = width;
  r.MaxLength = maxLength;
  r.Text1 = text;
  // The edit holds at most maxLength characters, also of the text it is loaded with.
  if (maxLength > 0 && static_cast<int>(r.Text1.size()) > maxLength) r.Text1.resize(static_cast<std::size_t>(maxLength));
  return r;
}

TPropRow& ScriptedOptionsDialog::AddMemoProp(const std::string& name, std::vector<std::string>& lines, int height, int width) {
  auto& r = Add(TPropKind::Memo, name, &lines);
  r.Height = height;
  r.Width = width;
  r.Lines = lines;
  return r;
}

TPropRow& ScriptedOptionsDialog::AddCheckProp(const std::string& name, bool& flag) {
  auto& r = Add(TPropKind::Check, name, &flag);
  r.Check = flag;
  return r;
}

TPropRow& ScriptedOptionsDialog::AddFileProp(const std::string& name, std::string& fileName, const std::string& defaultExt,
                                             const std::string& filter, int width, int maxLength) {
  auto& r = Add(TPropKind::File, name, &fileName);
  r.DefaultExt = defaultExt;
  r.Filter = filter;
  r.Width = width;
  r.MaxLength = maxLength;
  r.Text1 = fileName;
  if (maxLength > 0 && static_cast<int>(r.Text1.size()) > maxLength) r.Text1.resize(static_cast<std::size_t>(maxLength));
  return r;
}

TPropRow& ScriptedOptionsDialog::AddSaveFileProp(const std::string& name, std::string& fileName, const std::string& defaultExt,
                                                 const std::string& filter, int width, int maxLength) {
  auto& r = static_cast<ScriptedRow&>(AddFileProp(name, fileName, defaultExt, filter, width, maxLength));
  r.kind_ = TPropKind::SaveFile;
  return r;
}

TPropRow& ScriptedOptionsDialog::AddSpinProp(const std::string& name, std::int32_t& value, int width, int maximum, int minimum) {
  auto& r = Add(TPropKind::Spin, name, &value);
  r.Width = width;
  r.Maximum = maximum;
  r.Minimum = minimum;
  // Clamped on loading too: 0 in a range from 1 to 10 shows as 1, and OK stores the 1.
  r.Value = std::clamp(value, minimum, std::max(minimum, maximum));
  return r;
}

// The unnamed number is ignored. Both ends are plain texts and are not compared with each other.
TPropRow& ScriptedOptionsDialog::AddRangeProp(const std::string& name, std::string& minText, int, std::string& maxText) {
  auto& r = Add(TPropKind::Range, name, &minText, &maxText);
  r.Text1 = minText;
  r.Text2 = maxText;
  return r;
}

TPropRow& ScriptedOptionsDialog::AddDayTimeProp(const std::string& name, double& timeOfDay) {
  auto& r = Add(TPropKind::DayTime, name, &timeOfDay);
  DayTimeToHMS(timeOfDay, r.Hours, r.Minutes, r.Seconds);
  return r;
}

// Only the label is copied; the format itself stays with the caller until EditFormat changes it.
TPropRow& ScriptedOptionsDialog::AddFormatProp(const std::string& name, TFormat& format) {
  auto& r = Add(TPropKind::Format, name, &format);
  r.Shown = FormatKindName(format.Options);
  return r;
}

TPropRow& ScriptedOptionsDialog::AddSyncProp(const std::string& name, std::string& syncText) {
  auto& r = Add(TPropKind::Sync, name, &syncText);
  r.Text1 = r.Shown = syncText;
  return r;
}

TPropRow& ScriptedOptionsDialog::AddFrameProp(const std::string& name, std::string& prefix, std::string& suffix) {
  auto& r = Add(TPropKind::Frame, name, &prefix, &suffix);
  r.Text1 = prefix;
  r.Text2 = suffix;
  r.Shown = prefix + " // " + suffix;
  return r;
}

// The old value of modalResult is not read, and it changes only when OpenDialog runs.
TPropRow& ScriptedOptionsDialog::AddDialogProp(const std::string& name, std::int32_t& modalResult, std::function<int()> showModal) {
  auto& r = Add(TPropKind::Dialog, name, &modalResult);
  r.showModal_ = std::move(showModal);
  return r;
}
