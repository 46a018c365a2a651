// Settings dialogs of the decorations and the element's web rows, through the scripted options
// dialog: it records the rows, changes some of them as a user would and answers.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/Props.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "panel/decor/FP_Deko.h"
#include "panel/inputs/FP_Schalter.h"

TEST(DecorationDialogs, FrameShapeListAndStyle) {
  LanguageIndex = 0;
  InitTranslator();
  ScopedScriptedOptionsDialog d;
  TRahmen frame;
  frame.userEdit = true;
  const std::string stil = Translate("Stil"), linie = Translate("Linie");
  d.OnShow = [&](ScriptedOptionsDialog& s) {
    EXPECT_EQ(s.RowNamed(stil).IntValue(), 1);   // the box is the second entry
    EXPECT_EQ(s.RowNamed(linie).IntValue(), 1);  // lowered is the second style
    s.RowNamed(stil).SetIntValue(4);             // the top line
    s.RowNamed(linie).SetIntValue(0);            // raised
    return int(mrOK);
  };
  EXPECT_EQ(frame.Eigenschaften(), mrOK);
  EXPECT_EQ(frame.Bevel()->Shape, bsTopLine);
  EXPECT_EQ(frame.Bevel()->Style, bsRaised);
  EXPECT_EQ(d.Last().Rows.back()->Name(), Translate("Zur Laufzeit einstellbar"));
  // Cancel changes nothing.
  d.OnShow = [&](ScriptedOptionsDialog& s) {
    s.RowNamed(stil).SetIntValue(0);
    return int(mrCancel);
  };
  EXPECT_EQ(frame.Eigenschaften(), mrCancel);
  EXPECT_EQ(frame.Bevel()->Shape, bsTopLine);
}

TEST(DecorationDialogs, ShapeAndLabel) {
  InitTranslator();
  ScopedScriptedOptionsDialog d;
  TFlaeche shape;
  d.OnShow = [&](ScriptedOptionsDialog& s) {
    s.RowNamed(Translate("Stil")).SetIntValue(5);  // the rounded square, last entry
    s.RowNamed(Translate("Stiftbreite")).SetIntValue(3);
    return int(mrOK);
  };
  shape.Eigenschaften();
  EXPECT_EQ(shape.ShapeControl()->Shape, stRoundSquare);
  EXPECT_EQ(shape.ShapeControl()->Pen.Width(), 3);
  EXPECT_EQ(d.Last().Rows.size(), 4u);  // not on a design: no run-time row

  TBeschriftung label;
  d.OnShow = [&](ScriptedOptionsDialog& s) {
    s.RowNamed(Translate("Text")).SetText(std::string(70, 'y'));
    s.RowNamed(Translate("Ausrichtung")).SetIntValue(2);  // right
    return int(mrOK);
  };
  label.Eigenschaften();
  EXPECT_EQ(label.Text(), std::string(60, 'y'));
  EXPECT_EQ(label.Alignment, taRightJustify);
  // The background row is offered only when the background does not follow the panel.
  EXPECT_EQ(d.Last().Find(Translate("Hintergrund")), nullptr);
}

TEST(ElementDialogs, WebRowsAndTheSwitchHook) {
  InitTranslator();
  ScopedScriptedOptionsDialog d;
  TSchalter s;
  s.AddWebProperties();
  ASSERT_EQ(d.RowCount(), 6);
  EXPECT_EQ(d.RowAt(0).Name(), "Web");
  EXPECT_EQ(d.Caption(), s.Hint);
  d.OnShow = [&](ScriptedOptionsDialog& x) {
    x.RowNamed(Translate("Titel")).SetChecked(false);
    return int(mrOK);
  };
  EXPECT_EQ(s.ShowPropertyDialog(), mrOK);
  EXPECT_EQ(d.Last().HelpContext, 48100);
  EXPECT_FALSE(s.WebTitle);

  TSchalter::SettingsDialogHook = nullptr;
  EXPECT_EQ(s.Eigenschaften(), 0);  // no settings dialog installed
  TSchalter::SettingsDialogHook = [](TSchalter& e) {
    e.Vorgabe = true;
    return 1;
  };
  s.userEdit = true;
  s.OpenSettingsOnDblClick();
  EXPECT_TRUE(s.Vorgabe);
  TSchalter::SettingsDialogHook = nullptr;
}

TEST(DecorationDialogs, BitmapRowsAndCancel) {
  InitTranslator();
  ScopedScriptedOptionsDialog d;
  TLogo logo;
  logo.Hint = "Logo";
  QSize placeholder = logo.size();
  d.OnShow = [](ScriptedOptionsDialog& s) {
    const ScriptedRow& file = s.RowNamed("Bitmap");
    EXPECT_EQ(file.Kind(), TPropKind::File);
    EXPECT_EQ(file.DefaultExt, "BMP");
    EXPECT_EQ(file.Width, 300);
    s.RowNamed("Bitmap").SetText("gibt es nicht.bmp");
    s.RowNamed(Translate("Größe"_a) + " 1:1").SetChecked(true);
    return int(mrCancel);
  };
  EXPECT_EQ(logo.Eigenschaften(), mrCancel);
  EXPECT_EQ(d.Last().Caption, "Logo");
  EXPECT_EQ(d.Last().HelpContext, 0);
  EXPECT_EQ(logo.size(), placeholder);
}
