#pragma once
// An options dialog without a window, for tests of model code: it keeps
// every row's editor state as the real dialog would show it, lets a test change those editors
// as a user would and answer OK or Cancel, and writes back exactly as the real dialog does
// (every row on OK; format, sync, frame and dialog rows at once).
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Props.h"
#include "core/formats.h"

class ScriptedOptionsDialog;

class ScriptedRow : public TPropRow {
 public:
  ScriptedRow(ScriptedOptionsDialog& owner, TPropKind kind, std::string name);

  // What the row was added with.
  int Width = 0, Height = 0, Maximum = 0, Minimum = 0, MaxLength = 0;
  std::string DefaultExt, Filter, ImageList;
  const std::vector<std::string>* Actions = nullptr;

  // The editor's state: what the user sees and changes.
  int Value = 0;  // colour, item index, spin value
  bool Check = false;
  std::string Text1, Text2;  // text; minimum and maximum of a range; prefix and suffix of a frame
  std::vector<std::string> Lines;
  int Hours = 0, Minutes = 0, Seconds = 0;
  std::string FontName;
  int FontSize = 0;
  std::uint8_t FontStyle = 0;  // TFontStyle bits: 1 bold, 2 italic, 4 underline, 8 struck out
  bool Folded = false;         // header rows
  std::int32_t FontColor = 0;
  // What the label of a format, sync, frame or dialog row shows.
  std::string Shown;

  // TPropRow
  TPropKind Kind() const override { return kind_; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  std::string Name() const override { return name_; }
  void SetName(const std::string& name) override { name_ = name; }
  void SetFontColor(std::int32_t colour) override { FontColor = colour; }
  int ItemIndex() const override { return Value; }
  void SetItemIndex(int index) override;
  void SetItems(const std::vector<std::string>& items, const std::vector<std::int32_t>& codes = {}) override;
  std::int32_t ItemCode(int index) const override;
  const std::vector<std::string>& Items() const { return items_; }
  int IntValue() const override { return Value; }
  void SetIntValue(int value) override;
  bool Checked() const override { return Check; }
  void SetChecked(bool checked) override;
  std::string Text() const override { return Text1; }
  void SetText(const std::string& text) override;

  // What a user does with the row; each fires OnChange where the real editor would.
  void SetLines(const std::vector<std::string>& lines) { Lines = lines; }
  void SetRange(const std::string& minText, const std::string& maxText) { Text1 = minText; Text2 = maxText; }
  // Clamped to 0..23, 0..59, 0..59 as the spin edits do.
  void SetTime(int hours, int minutes, int seconds);
  void SetFont(const std::string& name, int size) { FontName = name; FontSize = size; }
  void SetFontStyle(std::uint8_t style) { FontStyle = style; }
  // Hotkey rows: key code, shift state (ssShift, ssAlt, ssCtrl) and action index chosen.
  // Hotkey is THotkey: the template keeps this header free of the panel's types.
  template <class Hotkey>
  void SetHotkey(std::uint16_t key, std::uint8_t shift, std::int32_t action) {
    auto* h = static_cast<Hotkey*>(target_);
    if (!h || kind_ != TPropKind::Hotkey) throw std::logic_error("not a hotkey row: " + name_);
    pendingHotkey_ = [h, key, shift, action] {
      h->Key = key;
      h->Shift = shift;
      h->Action = action;
    };
  }
  // A header: folds or unfolds. Format, sync, frame, dialog and colour rows: not meaningful,
  // use the operations below.
  void Click();
  // Format row: the format dialog closed with OK after the user set it up as `edited`. The
  // notation decides which digit fields the dialog copies, as the real one.
  void EditFormat(const TFormat& edited);
  void EditSync(const std::string& text);
  void EditFrame(const std::string& prefix, const std::string& suffix);
  // Dialog row: opens the caller's dialog; its result is written at once.
  int OpenDialog();

  // Copies the editor into the bound variables (the OK button).
  void WriteBack();
  // The dialog closed: forget the bound variables.
  void Unbind();

 private:
  friend class ScriptedOptionsDialog;
  void Changed();

  ScriptedOptionsDialog& owner_;
  TPropKind kind_;
  std::string name_;
  bool enabled_ = true, visible_ = true;
  std::vector<std::string> items_;
  std::vector<std::int32_t> codes_;
  // The caller's variables.
  void* target_ = nullptr;
  void* target2_ = nullptr;
  std::function<int()> showModal_;
  std::function<void()> pendingHotkey_;
};

class ScriptedOptionsDialog : public TOptionsDialog, public TPropRows {
 public:
  // Runs inside ShowModal with the rows as added (the dialog "shown"); its answer is the modal
  // result. Without it ShowModal answers `Answer`.
  std::function<int(ScriptedOptionsDialog&)> OnShow;
  int Answer = mrCancel;

  // The first row of that name (in the open dialog); throws std::out_of_range when none.
  ScriptedRow& RowNamed(const std::string& name);
  ScriptedRow* FindRow(const std::string& name);
  ScriptedRow& RowAt(int index);

  // The last dialog that was shown, as it stood when it closed (rows no longer bound).
  struct Session {
    std::string Caption;
    int HelpContext = 0;
    bool PinButton = false;
    int Result = mrNone;
    std::vector<std::unique_ptr<ScriptedRow>> Rows;
    const ScriptedRow* Find(const std::string& name) const;
  };
  const Session& Last() const { return last_; }
  int ShowCount() const { return showCount_; }
  bool PinButtonShown() const { return pin_; }

  // TOptionsDialog
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  std::string Caption() const override { return caption_; }
  void SetHelpContext(int context) override { help_ = context; }
  int HelpContext() const override { return help_; }
  void ShowPinButton(bool show) override { pin_ = show; }
  TPropRows& Rows() override { return *this; }
  int ShowModal() override;

  // TPropRows
  TPropRow& AddColorProp(const std::string& name, std::int32_t& colour) override;
  TPropRow& AddFontNameProp(const std::string& name, TFont& font) override;
  TPropRow& AddFontStyleProp(const std::string& name, TFont& font) override;
  TPropRow& AddHotkeyProp(const std::string& name, THotkey& hotkey, const std::vector<std::string>* actions) override;
  TPropRow& AddComboProp(const std::string& name, std::int32_t& index, int width, const std::vector<std::string>& items) override;
  TPropRow& AddImageComboProp(const std::string& name, std::int32_t& index, const std::string& imageList, int width,
                              const std::vector<std::string>& items) override;
  TPropRow& AddEditComboProp(const std::string& name, std::string& text, int width, const std::vector<std::string>& items) override;
  TPropRow& AddCaptionProp(const std::string& name) override;
  TPropRow& AddEditProp(const std::string& name, std::string& text, int width, int maxLength) override;
  TPropRow& AddMemoProp(const std::string& name, std::vector<std::string>& lines, int height, int width) override;
  TPropRow& AddCheckProp(const std::string& name, bool& flag) override;
  TPropRow& AddFileProp(const std::string& name, std::string& fileName, const std::string& defaultExt,
                        const std::string& filter, int width, int maxLength) override;
  TPropRow& AddSaveFileProp(const std::string& name, std::string& fileName, const std::string& defaultExt,
                            const std::string& filter, int width, int maxLength) override;
  TPropRow& AddSpinProp(const std::string& name, std::int32_t& value, int width, int maximum, int minimum) override;
  TPropRow& AddRangeProp(const std::string& name, std::string& minText, int unused, std::string& maxText) override;
  TPropRow& AddDayTimeProp(const std::string& name, double& timeOfDay) override;
  TPropRow& AddFormatProp(const std::string& name, TFormat& format) override;
  TPropRow& AddSyncProp(const std::string& name, std::string& syncText) override;
  TPropRow& AddFrameProp(const std::string& name, std::string& prefix, std::string& suffix) override;
  TPropRow& AddDialogProp(const std::string& name, std::int32_t& modalResult, std::function<int()> showModal) override;
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  TPropRow& Row(int index) override { return RowAt(index); }

 private:
  friend class ScriptedRow;
  ScriptedRow& Add(TPropKind kind, const std::string& name, void* target, void* target2 = nullptr);
  void Fold(ScriptedRow& header);

  std::string caption_;
  int help_ = 0;
  bool pin_ = false;
  std::vector<std::unique_ptr<ScriptedRow>> rows_;
  Session last_;
  int showCount_ = 0;
};

// Installs a scripted dialog as OptionsDialog() for the lifetime of this object.
class ScopedScriptedOptionsDialog : public ScriptedOptionsDialog {
 public:
  ScopedScriptedOptionsDialog() { SetOptionsDialog(this); }
  ~ScopedScriptedOptionsDialog() override { SetOptionsDialog(nullptr); }
  ScopedScriptedOptionsDialog(const ScopedScriptedOptionsDialog&) = delete;
  ScopedScriptedOptionsDialog& operator=(const ScopedScriptedOptionsDialog&) = delete;
};
