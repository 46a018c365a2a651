#include "core/Props.h"

namespace {
// Stands in while no dialog is registered (headless runs): rows are dropped, answer Cancel.
class NullRows : public TPropRows {
 public:
  void AddColorProp(const std::string&, std::int32_t&) override {}
  void AddFontNameProp(const std::string&, TFont&) override {}
  void AddFontStyleProp(const std::string&, TFont&) override {}
  void AddHotkeyProp(const std::string&, THotkey&, const std::vector<std::string>*) override {}
  void AddComboProp(const std::string&, std::int32_t&, int, const std::vector<std::string>&) override {}
  void AddImageComboProp(const std::string&, std::int32_t&, const std::string&, int, const std::vector<std::string>&) override {}
  void AddEditComboProp(const std::string&, std::string&, int, const std::vector<std::string>&) override {}
  void AddCaptionProp(const std::string&) override {}
  void AddEditProp(const std::string&, std::string&, int, int) override {}
  void AddMemoProp(const std::string&, std::vector<std::string>&, int, int) override {}
  void AddCheckProp(const std::string&, bool&) override {}
  void AddFileProp(const std::string&, std::string&, const std::string&, const std::string&, int, int) override {}
  void AddSaveFileProp(const std::string&, std::string&, const std::string&, const std::string&, int, int) override {}
  void AddSpinProp(const std::string&, std::int32_t&, int, int, int) override {}
  void AddRangeProp(const std::string&, std::string&, int, std::string&) override {}
  void AddDayTimeProp(const std::string&, double&) override {}
  void AddFormatProp(const std::string&, TFormat&) override {}
  void AddSyncProp(const std::string&, std::string&) override {}
  void AddFrameProp(const std::string&, std::string&, std::string&) override {}
  void AddDialogProp(const std::string&, std::int32_t&, std::function<int()>) override {}
  int RowCount() const override { return 0; }
};

class NullDialog : public TOptionsDialog {
 public:
  void SetCaption(const std::string&) override {}
  void SetHelpContext(int) override {}
  void ShowPinButton(bool) override {}
  TPropRows& Rows() override { return rows_; }
  int ShowModal() override { return mrCancel; }

 private:
  NullRows rows_;
};

NullDialog g_null;
TOptionsDialog* g_dialog = &g_null;
}  // namespace

TOptionsDialog& OptionsDialog() { return *g_dialog; }
void SetOptionsDialog(TOptionsDialog* dialog) { g_dialog = dialog ? dialog : &g_null; }
