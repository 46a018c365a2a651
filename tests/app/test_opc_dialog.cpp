// The OPC client dialog offscreen on fake OPC servers: captions in three languages, a server
// picked in the drop-down lists its items, the buttons follow the form's rules.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>

#include "app/dialogs/DLG_OPCclient.h"
#include "common/PrivateHome.h"
#include "core/Translator.h"
#include "hardware/FakeOpc.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/QtStrings.h"

// The dialog only shows what the bound form holds: each click or pick changes the form's lists,
// and the buttons are enabled from the selected row. The test therefore checks the widgets for the
// rules and form.Selected for the final result.
TEST(OpcClientDialog, ShowsTheFormAndFollowsItsRules) {
  UsePrivateHome();
  InitTranslator();
  ui::ScopedScriptedUi ui;
  TFakeOpcBackend opc;
  opc.Hosts[""] = {{"Kel.Sim.1", "{C1}", "Kel", ""}, {"Alpha.Server.1", "{A1}", "Alpha", ""}};
  opc.Servers["Kel.Sim.1"].Put("Tank.Level", {opc::VT_R8, opc::DoubleVariant(1)});
  opc.Servers["Kel.Sim.1"].Put("Tank.Valve", {opc::VT_BSTR, opc::StringVariant("open")});
  const char* titles[] = {"Verbinden mit Host (Name oder IP, leer f\xFCr lokalen PC)",
                          "Connect to host (Name or IP, empty for local host)",
                          "Connexion h\xF4te (Nom ou IP, vide pour h\xF4te local)"};
  for (int lang = 0; lang < 3; ++lang) {
    LanguageIndex = lang;
    TOPCclientDlg dlg;
    EXPECT_EQ(LossyFromQ(dlg.GroupBox1->title()), titles[lang]);
  }
  LanguageIndex = 1;
  TOPCclientDlg dlg;
  TOpcClientForm form;
  form.Selected = {"Old.Item"};
  form.Show();
  dlg.Bind(&form);
  dlg.Fill();
  EXPECT_EQ(dlg.cbServers->count(), 2);
  EXPECT_EQ(dlg.SelectedList->count(), 1) << "reopening keeps the chosen items";
  EXPECT_FALSE(dlg.DelBtn->isEnabled());
  EXPECT_FALSE(dlg.UpBtn->isEnabled());
  EXPECT_FALSE(dlg.DownBtn->isEnabled());
  EXPECT_TRUE(dlg.ClearBtn->isEnabled());
  // Setting the index from code would not send activated, which a user's pick does. Alpha.Server.1
  // has no items here, so the two items found below show that entry 1 is Kel.Sim.1, although it
  // stands first in Hosts.
  emit dlg.cbServers->activated(1);
  EXPECT_EQ(dlg.SelectedList->count(), 0) << "another server empties them";
  ASSERT_EQ(dlg.AvailableList->count(), 2);
  dlg.AvailableList->setCurrentRow(1);
  EXPECT_TRUE(dlg.AddBtn->isEnabled());
  dlg.AddBtn->click();
  // Row 1 was added before row 0, so the chosen items start as Valve, Level. One step up from row
  // 1 then gives Level, Valve.
  dlg.AvailableList->setCurrentRow(0);
  dlg.AddBtn->click();
  ASSERT_EQ(dlg.SelectedList->count(), 2);
  EXPECT_EQ(LossyFromQ(dlg.SelectedList->item(0)->text()), "Tank.Valve");
  dlg.SelectedList->setCurrentRow(1);
  EXPECT_TRUE(dlg.UpBtn->isEnabled());
  EXPECT_FALSE(dlg.DownBtn->isEnabled());
  dlg.UpBtn->click();
  EXPECT_EQ(form.Selected, (std::vector<std::string>{"Tank.Level", "Tank.Valve"}));
  if (const char* shot = std::getenv("KEL_OPC_SHOT")) {
    dlg.show();
    dlg.grab().save(shot);
  }
  // The form is declared after the dialog and is destroyed first, so the dialog must let go of its
  // pointer before the scope ends.
  dlg.Bind(nullptr);
  LanguageIndex = 0;
}
