/*
 * Keeps one replaceable callback per dialog in file-local variables, so a Show call reaches
 * whichever form was installed last.
 */
#include "components/digital/DialogSeams.h"
#include "components/BoundSeams.h"

#include "core/Props.h"

namespace {
HexEditorForm g_hex;
I2CProgramForm g_i2c;
}  // namespace

void SetHexEditorForm(HexEditorForm form) { g_hex = std::move(form); }
bool HexEditorFormBound() { return static_cast<bool>(g_hex); }
void SetI2CProgramForm(I2CProgramForm form) { g_i2c = std::move(form); }
bool I2CProgramFormBound() { return static_cast<bool>(g_i2c); }
// An empty std::function throws when called, hence the test first.
int ShowHexEditor(THexEditorSetup& setup) { return g_hex ? g_hex(setup) : mrCancel; }
int ShowI2CProgramDialog(TI2CProgramSetup& setup) { return g_i2c ? g_i2c(setup) : mrCancel; }
