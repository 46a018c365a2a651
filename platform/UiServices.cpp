#include "platform/UiServices.h"

#include <atomic>

namespace ui {

Answer DefaultAnswer(Buttons b) {
  switch (b) {
    case Buttons::OK: return idOK;
    case Buttons::YesNo: return idNo;
    default: return idCancel;
  }
}

namespace {

class SilentUi : public UiServices {
 public:
  Answer MessageBox(const std::string&, const std::string&, Buttons b, Icon) override { return DefaultAnswer(b); }
  std::optional<std::string> OpenFileDialog(const FileDialogSetup&) override { return std::nullopt; }
  std::optional<std::string> SaveFileDialog(const FileDialogSetup&) override { return std::nullopt; }
};

SilentUi g_silent;
std::atomic<UiServices*> g_ui{&g_silent};

}  // namespace

UiServices& Ui() { return *g_ui.load(std::memory_order_acquire); }
void SetUi(UiServices* services) { g_ui.store(services ? services : &g_silent, std::memory_order_release); }

std::string WithDefaultExt(const std::string& path, const std::string& defaultExt) {
  if (defaultExt.empty() || path.empty()) return path;
  std::size_t slash = path.find_last_of("\\/");
  std::size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path;
  return path + "." + defaultExt;
}

}  // namespace ui
