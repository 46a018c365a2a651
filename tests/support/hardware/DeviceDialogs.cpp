#include "hardware/DeviceDialogs.h"

namespace {
class Forward : public TOptionsDialog {
 public:
  explicit Forward(TOptionsDialog& t) : t_(t) {}
  void SetCaption(const std::string& caption) override { t_.SetCaption(caption); }
  std::string Caption() const override { return t_.Caption(); }
  void SetHelpContext(int context) override { t_.SetHelpContext(context); }
  int HelpContext() const override { return t_.HelpContext(); }
  void ShowPinButton(bool show) override { t_.ShowPinButton(show); }
  TPropRows& Rows() override { return t_.Rows(); }
  int ShowModal() override { return t_.ShowModal(); }

 private:
  TOptionsDialog& t_;
};
}  // namespace

ScopedDeviceDialogs::ScopedDeviceDialogs(TOptionsDialog& target) {
  SetOptionsDialogFactory([&target] { return std::make_unique<Forward>(target); });
}

ScopedDeviceDialogs::~ScopedDeviceDialogs() { SetOptionsDialogFactory(nullptr); }
