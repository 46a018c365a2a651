#pragma once
// The options dialog as model code sees it: every component and panel element fills the one
// shared options dialog with property rows bound to its own variables, shows it modally and,
// after OK, applies the variables. The Qt dialog (app/) implements these interfaces; tests
// register a scripted implementation, so components stay free of Qt.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TFormat;
class THotkey;
class TFont;

enum TModalResult : int { mrNone = 0, mrOK = 1, mrCancel = 2 };

// The rows of the property box, in the order added. Every bound variable must outlive the
// dialog's modal run. Texts are ANSI; widths are pixels.
class TPropRows {
 public:
  virtual ~TPropRows() = default;
  virtual void AddColorProp(const std::string& name, std::int32_t& colour) = 0;
  virtual void AddFontNameProp(const std::string& name, TFont& font) = 0;
  virtual void AddFontStyleProp(const std::string& name, TFont& font) = 0;
  // actions may be null: the action box is hidden then.
  virtual void AddHotkeyProp(const std::string& name, THotkey& hotkey, const std::vector<std::string>* actions) = 0;
  virtual void AddComboProp(const std::string& name, std::int32_t& index, int width, const std::vector<std::string>& items) = 0;
  // The image list is named by the caller; the dialog provides the pictures.
  virtual void AddImageComboProp(const std::string& name, std::int32_t& index, const std::string& imageList, int width,
                                 const std::vector<std::string>& items) = 0;
  virtual void AddEditComboProp(const std::string& name, std::string& text, int width, const std::vector<std::string>& items) = 0;
  virtual void AddCaptionProp(const std::string& name) = 0;
  virtual void AddEditProp(const std::string& name, std::string& text, int width, int maxLength) = 0;
  virtual void AddMemoProp(const std::string& name, std::vector<std::string>& lines, int height, int width) = 0;
  virtual void AddCheckProp(const std::string& name, bool& flag) = 0;
  virtual void AddFileProp(const std::string& name, std::string& fileName, const std::string& defaultExt,
                           const std::string& filter, int width, int maxLength) = 0;
  virtual void AddSaveFileProp(const std::string& name, std::string& fileName, const std::string& defaultExt,
                               const std::string& filter, int width, int maxLength) = 0;
  // Note the order of the bounds: maximum before minimum.
  virtual void AddSpinProp(const std::string& name, std::int32_t& value, int width, int maximum, int minimum) = 0;
  virtual void AddRangeProp(const std::string& name, std::string& minText, int unused, std::string& maxText) = 0;
  // A date-time value of the class library (days since 30 Dec 1899, time as fraction).
  virtual void AddDayTimeProp(const std::string& name, double& timeOfDay) = 0;
  virtual void AddFormatProp(const std::string& name, TFormat& format) = 0;
  virtual void AddSyncProp(const std::string& name, std::string& syncText) = 0;
  virtual void AddFrameProp(const std::string& name, std::string& prefix, std::string& suffix) = 0;
  // Opens another dialog; modalResult takes its result at once.
  virtual void AddDialogProp(const std::string& name, std::int32_t& modalResult, std::function<int()> showModal) = 0;
  virtual int RowCount() const = 0;
};

// The shared options dialog.
class TOptionsDialog {
 public:
  virtual ~TOptionsDialog() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetHelpContext(int context) = 0;
  virtual void ShowPinButton(bool show) = 0;
  virtual TPropRows& Rows() = 0;
  // Shows the dialog modally; on OK every row has written its variable before this returns.
  // Either way the rows are cleared afterwards.
  virtual int ShowModal() = 0;
};

// The dialog that model code uses. The application registers the real one at start; tests
// register a scripted one. Without any, ShowModal answers Cancel and changes nothing.
TOptionsDialog& OptionsDialog();
void SetOptionsDialog(TOptionsDialog* dialog);
