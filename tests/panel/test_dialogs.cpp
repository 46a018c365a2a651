// Settings dialogs of the decorations and the element's web rows, through a scripted options
// dialog that records its rows and answers OK after changing some of them.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/Props.h"
#include "core/Translator.h"
#include "panel/FP_Deko.h"
#include "panel/FP_Schalter.h"

namespace {

class ScriptedDialog : public TOptionsDialog, public TPropRows {
 public:
  std::string caption;
  int help = -1;
  std::vector<std::string> rows;
  std::map<std::string, std::int32_t*> ints;
  std::map<std::string, bool*> flags;
  std::map<std::string, std::string*> texts;
  std::function<void(ScriptedDialog&)> onShow;
  int answer = mrOK;

  ScriptedDialog() {
    InitTranslator();
    SetOptionsDialog(this);
  }
  ~ScriptedDialog() override { SetOptionsDialog(nullptr); }

  void SetCaption(const std::string& c) override { caption = c; }
  void SetHelpContext(int c) override { help = c; }
  void ShowPinButton(bool) override {}
  TPropRows& Rows() override { return *this; }
  int ShowModal() override {
    if (onShow && answer == mrOK) onShow(*this);
    return answer;
  }

  void AddColorProp(const std::string& n, std::int32_t& c) override { Int(n, c); }
  void AddFontNameProp(const std::string& n, TFont&) override { rows.push_back(n); }
  void AddFontStyleProp(const std::string& n, TFont&) override { rows.push_back(n); }
  void AddHotkeyProp(const std::string& n, THotkey&, const std::vector<std::string>*) override { rows.push_back(n); }
  void AddComboProp(const std::string& n, std::int32_t& i, int, const std::vector<std::string>&) override { Int(n, i); }
  void AddImageComboProp(const std::string& n, std::int32_t& i, const std::string&, int,
                         const std::vector<std::string>&) override { Int(n, i); }
  void AddEditComboProp(const std::string& n, std::string& t, int, const std::vector<std::string>&) override { Text(n, t); }
  void AddCaptionProp(const std::string& n) override { rows.push_back(n); }
  void AddEditProp(const std::string& n, std::string& t, int, int) override { Text(n, t); }
  void AddMemoProp(const std::string& n, std::vector<std::string>&, int, int) override { rows.push_back(n); }
  void AddCheckProp(const std::string& n, bool& f) override {
    rows.push_back(n);
    flags[n] = &f;
  }
  void AddFileProp(const std::string& n, std::string& f, const std::string&, const std::string&, int, int) override { Text(n, f); }
  void AddSaveFileProp(const std::string& n, std::string& f, const std::string&, const std::string&, int, int) override {
    Text(n, f);
  }
  void AddSpinProp(const std::string& n, std::int32_t& v, int, int, int) override { Int(n, v); }
  void AddRangeProp(const std::string& n, std::string&, int, std::string&) override { rows.push_back(n); }
  void AddDayTimeProp(const std::string& n, double&) override { rows.push_back(n); }
  void AddFormatProp(const std::string& n, TFormat&) override { rows.push_back(n); }
  void AddSyncProp(const std::string& n, std::string&) override { rows.push_back(n); }
  void AddFrameProp(const std::string& n, std::string&, std::string&) override { rows.push_back(n); }
  void AddDialogProp(const std::string& n, std::int32_t&, std::function<int()>) override { rows.push_back(n); }
  int RowCount() const override { return static_cast<int>(rows.size()); }

 private:
  void Int(const std::string& n, std::int32_t& v) {
    rows.push_back(n);
    ints[n] = &v;
  }
  void Text(const std::string& n, std::string& t) {
    rows.push_back(n);
    texts[n] = &t;
  }
};

}  // namespace

TEST(DecorationDialogs, FrameShapeListAndStyle) {
  LanguageIndex = 0;
  ScriptedDialog d;
  TRahmen frame;
  frame.userEdit = true;
  const std::string stil = Translate("Stil"), linie = Translate("Linie");
  d.onShow = [&](ScriptedDialog& s) {
    EXPECT_EQ(*s.ints[stil], 1);   // the box is the second entry
    EXPECT_EQ(*s.ints[linie], 1);  // lowered is the second style
    *s.ints[stil] = 4;             // the top line
    *s.ints[linie] = 0;            // raised
  };
  EXPECT_EQ(frame.Eigenschaften(), mrOK);
  EXPECT_EQ(frame.Bevel()->Shape, bsTopLine);
  EXPECT_EQ(frame.Bevel()->Style, bsRaised);
  EXPECT_EQ(d.rows.back(), Translate("Zur Laufzeit einstellbar"));
  // Cancel changes nothing.
  d.answer = mrCancel;
  EXPECT_EQ(frame.Eigenschaften(), mrCancel);
  EXPECT_EQ(frame.Bevel()->Shape, bsTopLine);
}

TEST(DecorationDialogs, ShapeAndLabel) {
  ScriptedDialog d;
  TFlaeche shape;
  d.onShow = [&](ScriptedDialog& s) {
    *s.ints[Translate("Stil")] = 5;  // the rounded square, last entry
    *s.ints[Translate("Stiftbreite")] = 3;
  };
  shape.Eigenschaften();
  EXPECT_EQ(shape.ShapeControl()->Shape, stRoundSquare);
  EXPECT_EQ(shape.ShapeControl()->Pen.Width(), 3);
  EXPECT_EQ(d.rows.size(), 4u);  // not on a design: no run-time row

  TBeschriftung label;
  d.rows.clear();
  d.onShow = [&](ScriptedDialog& s) {
    *s.texts[Translate("Text")] = std::string(70, 'y');
    *s.ints[Translate("Ausrichtung")] = 2;  // right
  };
  label.Eigenschaften();
  EXPECT_EQ(label.Text(), std::string(60, 'y'));
  EXPECT_EQ(label.Alignment, taRightJustify);
  // The background row is offered only when the background does not follow the panel.
  EXPECT_EQ(std::count(d.rows.begin(), d.rows.end(), Translate("Hintergrund")), 0);
}

TEST(ElementDialogs, WebRowsAndTheSwitchHook) {
  ScriptedDialog d;
  TSchalter s;
  s.AddWebProperties();
  ASSERT_EQ(d.rows.size(), 6u);
  EXPECT_EQ(d.rows[0], "Web");
  EXPECT_EQ(d.caption, s.Hint);
  d.onShow = [&](ScriptedDialog& x) { *x.flags[Translate("Titel")] = false; };
  EXPECT_EQ(s.ShowPropertyDialog(), mrOK);
  EXPECT_EQ(d.help, 48100);
  EXPECT_FALSE(s.WebTitle);

  EXPECT_EQ(s.Eigenschaften(), 0);  // no settings dialog yet
  TSchalter::SettingsDialogHook = [](TSchalter& e) {
    e.Vorgabe = true;
    return 1;
  };
  s.userEdit = true;
  s.OpenSettingsOnDblClick();
  EXPECT_TRUE(s.Vorgabe);
  TSchalter::SettingsDialogHook = nullptr;
}
