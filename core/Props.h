#pragma once
// The options dialog as model code sees it: every component and panel element fills the one
// shared options dialog with property rows bound to its own variables, shows it modally and,
// after OK, applies the variables. The Qt dialog (app/) implements these interfaces; tests
// register a scripted implementation, so components stay free of Qt.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFormat;
class THotkey;
class TFont;

enum TModalResult : int { mrNone = 0, mrOK = 1, mrCancel = 2 };

// The kinds of property rows, one per Add operation.
enum class TPropKind {
  Color, FontName, FontStyle, Hotkey, Combo, ImageCombo, EditCombo, Caption, Edit, Memo, Check,
  File, SaveFile, Spin, Range, DayTime, Format, Sync, Frame, Dialog
};

// One row while the dialog is open. Every Add operation returns its row, so an options
// operation can reach the row it has just added: attach a change event, enable or hide it,
// read what the user has chosen so far. Bound variables are still written only on OK (or at
// once by the kinds that say so); these accessors work on the editor, not on the variable.
// A row lives until the dialog closes; do not keep the reference beyond that.
class TPropRow {
 public:
  virtual ~TPropRow() = default;
  virtual TPropKind Kind() const = 0;

  // Runs in the GUI thread whenever the user changes the row's editor (spin value, drop-down
  // choice, check box, text) while the dialog is open.
  std::function<void(TPropRow&)> OnChange;

  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // The row's label (ANSI); a header row's label is its text.
  virtual std::string Name() const = 0;
  virtual void SetName(const std::string& name) = 0;
  // The label's font colour (a colour of the class library).
  virtual void SetFontColor(std::int32_t colour) = 0;

  // Drop-down rows: the selected item (-1 none), the items and, optionally, a code per item.
  virtual int ItemIndex() const = 0;
  virtual void SetItemIndex(int index) = 0;
  virtual void SetItems(const std::vector<std::string>& items, const std::vector<std::int32_t>& codes = {}) = 0;
  // The code given to item `index` by SetItems; 0 without codes or out of range.
  virtual std::int32_t ItemCode(int index) const = 0;
  // Spin rows: the current value; colour rows: the colour; drop-down rows: the item index.
  virtual int IntValue() const = 0;
  virtual void SetIntValue(int value) = 0;
  // Check rows.
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
  // Edit, editable drop-down and file rows: the text (ANSI).
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  // Edit rows: what is typed shows as placeholder characters (passwords); other rows ignore it.
  virtual void SetMasked(bool masked) {}
};

// The rows of the property box, in the order added. Every bound variable must outlive the
// dialog's modal run. Texts are ANSI; widths are pixels.
class TPropRows {
 public:
  virtual ~TPropRows() = default;
  virtual TPropRow& AddColorProp(const std::string& name, std::int32_t& colour) = 0;
  // Font name and size.
  virtual TPropRow& AddFontNameProp(const std::string& name, TFont& font) = 0;
  // Bold, italic, struck out, underlined.
  virtual TPropRow& AddFontStyleProp(const std::string& name, TFont& font) = 0;
  // actions may be null: the action box is hidden then. OK writes key, shift state and action.
  virtual TPropRow& AddHotkeyProp(const std::string& name, THotkey& hotkey, const std::vector<std::string>* actions) = 0;
  // OK writes the selected index, -1 when nothing is selected.
  virtual TPropRow& AddComboProp(const std::string& name, std::int32_t& index, int width, const std::vector<std::string>& items) = 0;
  // The image list is named by the caller ("MeterBitmaps", ...); the dialog provides the pictures.
  virtual TPropRow& AddImageComboProp(const std::string& name, std::int32_t& index, const std::string& imageList, int width,
                                      const std::vector<std::string>& items) = 0;
  virtual TPropRow& AddEditComboProp(const std::string& name, std::string& text, int width, const std::vector<std::string>& items) = 0;
  // A section header: a click folds or unfolds the rows up to the next header.
  virtual TPropRow& AddCaptionProp(const std::string& name) = 0;
  // maxLength 0 = unlimited.
  virtual TPropRow& AddEditProp(const std::string& name, std::string& text, int width, int maxLength) = 0;
  virtual TPropRow& AddMemoProp(const std::string& name, std::vector<std::string>& lines, int height, int width) = 0;
  virtual TPropRow& AddCheckProp(const std::string& name, bool& flag) = 0;
  virtual TPropRow& AddFileProp(const std::string& name, std::string& fileName, const std::string& defaultExt,
                                const std::string& filter, int width, int maxLength) = 0;
  virtual TPropRow& AddSaveFileProp(const std::string& name, std::string& fileName, const std::string& defaultExt,
                                    const std::string& filter, int width, int maxLength) = 0;
  // Note the order of the bounds: maximum before minimum.
  virtual TPropRow& AddSpinProp(const std::string& name, std::int32_t& value, int width, int maximum, int minimum) = 0;
  virtual TPropRow& AddRangeProp(const std::string& name, std::string& minText, int unused, std::string& maxText) = 0;
  // A date-time value of the class library (days since 30 Dec 1899, time as fraction). OK
  // writes the time of day of the hours, minutes and seconds shown: date and milliseconds go.
  virtual TPropRow& AddDayTimeProp(const std::string& name, double& timeOfDay) = 0;
  // The next three open their own dialog and write at once when it closes with OK, even if the
  // options dialog is cancelled afterwards.
  virtual TPropRow& AddFormatProp(const std::string& name, TFormat& format) = 0;
  virtual TPropRow& AddSyncProp(const std::string& name, std::string& syncText) = 0;
  virtual TPropRow& AddFrameProp(const std::string& name, std::string& prefix, std::string& suffix) = 0;
  // Opens another dialog; modalResult takes its result at once. Work to do before and after
  // that dialog belongs into showModal.
  virtual TPropRow& AddDialogProp(const std::string& name, std::int32_t& modalResult, std::function<int()> showModal) = 0;
  virtual int RowCount() const = 0;
  // Row `index` in the order added (the last one right after its Add call).
  virtual TPropRow& Row(int index) = 0;
};

// The shared options dialog.
class TOptionsDialog {
 public:
  virtual ~TOptionsDialog() = default;
  // A carriage return in the caption (library names break their line with one) is shown as a
  // blank.
  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string Caption() const = 0;
  // 0 = no help topic; the title bar's help button is offered only for another context.
  virtual void SetHelpContext(int context) = 0;
  virtual int HelpContext() const = 0;
  // The pin button of hardware interfaces; hidden again when the dialog closes.
  virtual void ShowPinButton(bool show) = 0;
  virtual TPropRows& Rows() = 0;
  // Shows the dialog modally; on OK every row has written its variable before this returns.
  // Either way the rows are cleared afterwards.
  virtual int ShowModal() = 0;
};

// Hours, minutes and seconds of a date-time value's time of day (milliseconds dropped).
void DayTimeToHMS(double dateTime, int& hours, int& minutes, int& seconds);
// The time of day of hours:minutes:seconds on day 0.
double HMSToDayTime(int hours, int minutes, int seconds);

// The dialog that model code uses. The application registers the real one at start; tests
// register a scripted one. Without any, ShowModal answers Cancel and changes nothing.
TOptionsDialog& OptionsDialog();
void SetOptionsDialog(TOptionsDialog* dialog);

// A fresh options dialog of its own, for callers that must not share the one above (device
// configuration dialogs). Made by the registered factory; without one, a dialog that answers
// Cancel.
std::unique_ptr<TOptionsDialog> NewOptionsDialog();
void SetOptionsDialogFactory(std::function<std::unique_ptr<TOptionsDialog>()> factory);
