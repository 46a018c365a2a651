#include "components/digital/DialogSeams.h"

#include "core/Props.h"

namespace {
HexEditorForm g_hex;
I2CProgramForm g_i2c;
}  // namespace

void SetHexEditorForm(HexEditorForm form) { g_hex = std::move(form); }
void SetI2CProgramForm(I2CProgramForm form) { g_i2c = std::move(form); }
int ShowHexEditor(THexEditorSetup& setup) { return g_hex ? g_hex(setup) : mrCancel; }
int ShowI2CProgramDialog(TI2CProgramSetup& setup) { return g_i2c ? g_i2c(setup) : mrCancel; }
