#include "app/dialogs/Dialogs.h"

#include <memory>

#include "app/dialogs/DLG_Byte.h"
#include "app/dialogs/DLG_Format.h"
#include "app/dialogs/DLG_Hardware.h"
#include "app/dialogs/DLG_Korrekturtabelle.h"
#include "app/dialogs/DLG_OPCclient.h"
#include "app/dialogs/DLG_LCD.h"
#include "app/dialogs/DLG_Fram.h"
#include "app/dialogs/DLG_RAM_ROM.h"
#include "app/dialogs/DLG_Sync.h"
#include "app/dialogs/Dlg_Default.h"
#include "app/dialogs/FollowLanguage.h"
#include "app/dialogs/Dlg_Hersteller.h"
#include "app/dialogs/Dlg_I2C_Programm.h"
#include "app/dialogs/Dlg_Pin_Port.h"
#include "app/dialogs/Dlg_ThermaConfig.h"
#include "panel/FP_Element.h"
#include "panel/dialogs/DLG_DLL.h"
#include "panel/dialogs/DLG_Schalter_Taster.h"
#include "panel/dialogs/PanelDlg.h"

namespace {
struct Forms {
  std::unique_ptr<TPanelDlg> panelDlg;
  std::unique_ptr<TDefault_Dlg> defaultDlg;
  std::unique_ptr<TFormatDlg> formatDlg;
  // Created with the others, as the program always did; the rows open fresh ones.
  std::unique_ptr<TSync_Dlg> syncDlg;
  std::unique_ptr<TFrame_Dlg> frameDlg;
  std::unique_ptr<TFormat_Dlg> format_Dlg;
  // Made at start as always; each I2C master opens a fresh one.
  std::unique_ptr<TI2C_Dlg> i2cDlg;
  // The one pin dialog of the device dialogs.
  std::unique_ptr<TPinPortDlg> pinPortDlg;
  std::unique_ptr<TByte_Dlg> byteDlg;
  std::unique_ptr<THardware_Dlg> hardwareDlg;
  // The THERMA module's configuration form, made once and kept for the session.
  std::unique_ptr<TThermaConfigForm> thermaConfigForm;
  std::unique_ptr<TOPCclientDlg> opcClientDlg;
  // The text display's screen editor and its number-format form, made once.
  std::unique_ptr<TLCDDlg> lcdDlg;
  std::unique_ptr<TLCDFormatDLG> lcdFormatDlg;
};
Forms* g_forms = nullptr;
}  // namespace

void CreateDialogForms() {
  if (g_forms) return;
  g_forms = new Forms;
  g_forms->panelDlg = std::make_unique<TPanelDlg>();
  g_forms->defaultDlg = std::make_unique<TDefault_Dlg>();
  g_forms->formatDlg = std::make_unique<TFormatDlg>();
  g_forms->syncDlg = std::make_unique<TSync_Dlg>();
  g_forms->frameDlg = std::make_unique<TFrame_Dlg>();
  g_forms->format_Dlg = std::make_unique<TFormat_Dlg>();
  g_forms->i2cDlg = std::make_unique<TI2C_Dlg>();
  g_forms->pinPortDlg = std::make_unique<TPinPortDlg>();
  g_forms->byteDlg = std::make_unique<TByte_Dlg>();
  g_forms->hardwareDlg = std::make_unique<THardware_Dlg>();
  TDefault_Dlg::CompiledMode = [] { return CompiledMode; };
  InstallOptionsDialog(g_forms->defaultDlg.get());
  InstallPanelDlg(g_forms->panelDlg.get());
  InstallSchalterDlg();
  InstallHexEditor();
  InstallI2CDialog();
  InstallKorrekturtabelleDlg();
  InstallDLLDialog();
  InstallPinPortDlg(g_forms->pinPortDlg.get());
  InstallHerstellerDlg();
  InstallByteDialog(g_forms->byteDlg.get());
  SetSharedHardwareDialog(g_forms->hardwareDlg.get());
  g_forms->thermaConfigForm = std::make_unique<TThermaConfigForm>();
  InstallThermaConfigForm(g_forms->thermaConfigForm.get());
  g_forms->opcClientDlg = std::make_unique<TOPCclientDlg>();
  InstallOpcClientDialog(g_forms->opcClientDlg.get());
  g_forms->lcdDlg = std::make_unique<TLCDDlg>();
  g_forms->lcdFormatDlg = std::make_unique<TLCDFormatDLG>(g_forms->lcdDlg.get());
  InstallLcdDialogs(g_forms->lcdDlg.get(), g_forms->lcdFormatDlg.get());

  // These forms live as long as the program: each follows a change of language, by its own
  // Localize where it has one, else by taking the texts of a form made in the new language.
  // (The options dialog and the hardware dialog follow by their own changeEvent; the THERMA
  // form speaks the language chosen in it and kept with its file, not the program's.)
  Forms& f = *g_forms;
  FollowLanguageAs(*f.panelDlg);
  FollowLanguageAs(*f.formatDlg);
  FollowLanguageAs(*f.syncDlg);
  FollowLanguageAs(*f.frameDlg);
  FollowLanguageAs(*f.format_Dlg);
  FollowLanguageAs(*f.pinPortDlg);
  FollowLanguageAs(*f.byteDlg);
  OnLanguageChange(*f.i2cDlg, [d = f.i2cDlg.get()] { d->Localize(); });
  OnLanguageChange(*f.opcClientDlg, [d = f.opcClientDlg.get()] { d->Localize(); });
  OnLanguageChange(*f.lcdDlg, [d = f.lcdDlg.get()] { d->Localize(); });
  OnLanguageChange(*f.lcdFormatDlg, [d = f.lcdFormatDlg.get()] { d->Localize(); });
}

void FreeDialogForms() {
  if (!g_forms) return;
  InstallOptionsDialog(nullptr);
  InstallOpcClientDialog(nullptr);
  InstallPanelDlg(nullptr);
  SetHexEditorForm(nullptr);
  SetI2CProgramForm(nullptr);
  SetKorrekturtabelleForm(nullptr);
  SetDLLDialog(nullptr);
  InstallPinPortDlg(nullptr);
  SetHerstellerForm(nullptr);
  SetByteSequenceForm(nullptr);
  SetSharedHardwareDialog(nullptr);
  InstallThermaConfigForm(nullptr);
  InstallLcdDialogs(nullptr, nullptr);
  delete g_forms;
  g_forms = nullptr;
}
