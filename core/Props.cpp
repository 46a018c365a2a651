#include "core/Props.h"

#include "core/ScriptedOptionsDialog.h"

namespace {
// Stands in while no dialog is registered (headless runs): every dialog answers Cancel.
ScriptedOptionsDialog& NullDialog() {
  static ScriptedOptionsDialog d;
  return d;
}
TOptionsDialog* g_dialog = nullptr;
std::function<std::unique_ptr<TOptionsDialog>()> g_factory;
}  // namespace

TOptionsDialog& OptionsDialog() { return g_dialog ? *g_dialog : NullDialog(); }
void SetOptionsDialog(TOptionsDialog* dialog) { g_dialog = dialog; }

std::unique_ptr<TOptionsDialog> NewOptionsDialog() {
  if (g_factory) return g_factory();
  return std::make_unique<ScriptedOptionsDialog>();
}
void SetOptionsDialogFactory(std::function<std::unique_ptr<TOptionsDialog>()> factory) { g_factory = std::move(factory); }
