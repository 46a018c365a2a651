// The window section of the project file and the window keys of the settings files.
#include <gtest/gtest.h>

#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Element.h"
#include "panel/FP_Settings.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"

namespace {

// PanelColor is a global and not a field of TPanelOptions, yet reading the section or the keys
// overwrites it. The guard keeps the value found at its construction and restores it at the end of
// the scope, also when a check leaves the test early.
struct PanelColorGuard {
  TColor saved = PanelColor;
  ~PanelColorGuard() { PanelColor = saved; }
};

// Neighbouring numbers differ, such as the offsets {3, 4} and {5, 6}, so that two fields exchanged
// between writing and reading would show. The negative left edge checks that the sign survives.
TPanelOptions Sample() {
  TPanelOptions o;
  o.Bounds = {-20, 30, 640, 480};
  o.PanelTitle = "Anlage Süd"_a;
  o.TabCaptions = {"Eins", "Zwei"};
  o.TabIndex = 1;
  o.ShowDlgBtn = false;
  o.ShowHelpBtn = true;
  o.ToolTitel = true;
  o.Skalierbar = true;
  o.AutoSave = true;
  o.HelpFile = "hilfe.pdf";
  o.ShowHints = false;
  o.ShowHintBtn = true;
  o.IconFile = "a.ico";
  o.ShowHWBtn = true;
  o.ShowInternalBtn = true;
  o.PrintOffset = {3, 4};
  o.PreviewOffset = {5, 6};
  o.PrintZoomPosition = 7;
  o.PrintZoom = 1.25L;
  o.PrintHeadline = "Kopf";
  o.PrintBlackWhite = true;
  o.PrinterIndex = 2;
  o.PrintOrientation = 1;
  o.PrintComments = {"a", "b"};
  o.ToolbarMode = 2;
  o.WebServerPath = "C:\\web\\srv.exe";
  o.WebPublishMode = 2;
  o.WebRefreshSeconds = 9;
  o.WindowState = wsMaximized;
  o.FullScreen = true;
  return o;
}

// The bytes also depend on the PanelColor in force at the call, since the colour is written along
// with the options.
ByteBuffer Write(const TPanelOptions& o) {
  ByteBuffer b;
  TWriter w(b);
  o.writeToStream(w);
  return b;
}

}  // namespace

TEST(WindowSection, RoundTripsByteIdentical) {
  PanelColorGuard g;
  PanelColor = 0x00AA55;
  ByteBuffer a = Write(Sample());
  // Cleared between writing and reading, so the colour checked below can only have come from the
  // stream.
  PanelColor = 0;
  TPanelOptions back;
  TReader r(a);
  back.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(PanelColor, 0x00AA55);
  EXPECT_EQ(back.Bounds, (TPanelBounds{-20, 30, 640, 480}));
  // Sample leaves EditBounds alone; reading sets it from the stored bounds.
  EXPECT_EQ(back.EditBounds, back.Bounds);
  EXPECT_EQ(back.PanelTitle, "Anlage Süd"_a);
  EXPECT_EQ(back.TabCaptions, (std::vector<std::string>{"Eins", "Zwei"}));
  EXPECT_EQ(back.WindowState, wsMaximized);
  EXPECT_TRUE(back.FullScreen);
  // Writing again compares every stored byte, which also covers the fields without a check of
  // their own.
  EXPECT_EQ(Write(back), a);
}

TEST(WindowSection, TitleIsStoredIn51BytesAndCut) {
  TPanelOptions o;
  o.Bounds = {1, 2, 3, 4};
  o.PanelTitle = std::string(70, 'x');
  ByteBuffer b = Write(o);
  // The bounds fill bytes 0 to 7 and byte 8 is the title's length. The text takes bytes 9 to 58,
  // so 8 + 50 is its last character and 8 + 51 = 59 the next item.
  EXPECT_EQ(b[8], 50);
  EXPECT_EQ(b[8 + 50], 'x');
  EXPECT_EQ(b[8 + 51], tagInt8);  // the tab count follows at once
  TPanelOptions back;
  TReader r(b);
  back.readFromStream(r, 44);
  EXPECT_EQ(back.PanelTitle, std::string(50, 'x'));
}

TEST(WindowSection, OlderVersionsGetTheirImpliedValues) {
  PanelColorGuard g;
  // One buffer in the version 44 layout serves all the cases below: a reader told an older version
  // stops earlier and leaves the rest unread.
  ByteBuffer full = Write(Sample());

  {  // Version 40 stops after the toolbar mode and gets the web defaults.
    TPanelOptions o = Sample();
    // Minimised here and maximised in the stream: the wsNormal below can come from neither, only
    // from the version's implied value.
    o.WindowState = wsMinimized;
    TReader r(full);
    o.readFromStream(r, 40);
    EXPECT_EQ(o.ToolbarMode, 2);
    EXPECT_EQ(o.WebServerPath, TPanelOptions::DefaultWebServerPath());
    EXPECT_EQ(o.WebPublishMode, 0);
    EXPECT_EQ(o.WebRefreshSeconds, 5);
    EXPECT_EQ(o.WindowState, wsNormal);
    EXPECT_FALSE(o.FullScreen);
  }
  {  // Version 43 keeps the web settings and reads no window state.
    TPanelOptions o;
    TReader r(full);
    o.readFromStream(r, 43);
    EXPECT_EQ(o.WebRefreshSeconds, 9);
    EXPECT_EQ(o.WindowState, wsNormal);
    EXPECT_FALSE(o.FullScreen);
  }
  {  // Versions 3 to 39 stop after the panel colour; the internal button is off.
    TPanelOptions o = Sample();
    // The stream holds "Kopf", so "kept" shows that the headline is neither read nor reset for
    // this version.
    o.PrintHeadline = "kept";
    TReader r(full);
    o.readFromStream(r, 39);
    EXPECT_FALSE(o.ShowInternalBtn);
    EXPECT_EQ(o.PrintHeadline, "kept");
    EXPECT_TRUE(o.ShowHWBtn);
  }
  {  // Below 3: only bounds and title, one tab and the old defaults.
    // The caption of the one implied tab depends on the language; index 0 gives the German text.
    LanguageIndex = 0;
    TPanelOptions o = Sample();
    PanelColor = 1;
    TReader r(full);
    o.readFromStream(r, 2);
    // 8 bytes of bounds and 51 of title are all that is taken from the stream.
    EXPECT_EQ(r.Position(), 8u + 51u);
    EXPECT_EQ(o.TabCaptions, (std::vector<std::string>{"Frontplatte 1"}));
    EXPECT_EQ(o.TabIndex, 0);
    EXPECT_FALSE(o.ShowOpenBtn);
    EXPECT_TRUE(o.Skalierbar);
    EXPECT_TRUE(o.AutoSave);
    EXPECT_TRUE(o.ShowHints);
    EXPECT_EQ(o.IconFile, "");
    EXPECT_EQ(PanelColor, kDefaultPanelColor);
  }
}

TEST(WindowSection, DamagedTitleLengthCannotReachPastItsField) {
  ByteBuffer b = Write(TPanelOptions());
  b[8] = 255;
  TPanelOptions o;
  TReader r(b);
  o.readFromStream(r, 44);
  // The length byte claims 255, but the title ends with its field of 50 characters and takes in
  // nothing of the items behind it.
  EXPECT_EQ(o.PanelTitle.size(), 50u);
}

TEST(WindowKeys, WrittenInOrderAndReadBackWithPlacementRules) {
  PanelColorGuard g;
  PanelColor = 0x102030;
  TPanelOptions o = Sample();
  // Only a window that is neither maximised nor full screen is sure to have its four bounds
  // written, and the list below expects them at its end.
  o.WindowState = wsNormal;
  o.FullScreen = false;
  TMemIniFile ini;
  o.WriteWindowSettings(ini);
  auto keys = ini.ReadSection("Kelvanto");
  std::vector<std::string> expect = {"InternalBtn", "OpenBtn", "SaveBtn", "HelpBtn", "ToolTitel", "ToolbarMode",
                                     "Skalierbar", "AutoSave", "HelpFile", "ShowHint", "HintBtn", "PrintBtn",
                                     "CopyBtn", "IconFile", "HWBtn", "Color", "FullScreen", "Window state",
                                     "Left", "Top", "Width", "Height"};
  EXPECT_EQ(keys, expect);

  TPanelOptions back;
  back.ReadWindowSettings(ini, false);
  EXPECT_EQ(back.Bounds, o.Bounds);
  EXPECT_EQ(back.EditBounds, o.Bounds);
  EXPECT_EQ(back.ToolbarMode, 2);
  EXPECT_EQ(back.HelpFile, "hilfe.pdf");

  // The set list's load leaves the window where it is.
  TPanelOptions kept;
  // Bounds that the file does not hold, so any placement by the load would show.
  kept.Bounds = {1, 1, 1, 1};
  kept.ReadWindowSettings(ini, true);
  EXPECT_EQ(kept.Bounds, (TPanelBounds{1, 1, 1, 1}));
  // The other keys are still taken over: this one is true in the file.
  EXPECT_TRUE(kept.ShowHWBtn);

  // A maximised window stores no bounds; the defaults become the normal bounds.
  TMemIniFile max;
  o.WindowState = wsMaximized;
  o.FullScreen = true;
  o.WriteWindowSettings(max);
  EXPECT_FALSE(max.ValueExists("Kelvanto", "Left"));
  TPanelOptions m;
  // A marker unlike both the stored and the default bounds, to tell whether the load touches
  // EditBounds.
  m.EditBounds = {7, 7, 7, 7};
  m.ReadWindowSettings(max, false);
  EXPECT_EQ(m.Bounds, (TPanelBounds{10, 10, 600, 400}));
  EXPECT_EQ(m.EditBounds, (TPanelBounds{7, 7, 7, 7}));  // full screen keeps them
  EXPECT_EQ(m.WindowState, wsMaximized);

  // Missing keys take the table's defaults.
  TMemIniFile empty;
  TPanelOptions d;
  d.ReadWindowSettings(empty, false);
  EXPECT_EQ(d.ToolbarMode, 1);
  EXPECT_FALSE(d.ShowOpenBtn);
  // The colour was still 0x102030 from the loads above, so a missing key resets it and does not
  // leave it as it was.
  EXPECT_EQ(PanelColor, kDefaultPanelColor);
}

TEST(WindowKeys, DefaultSetFileName) {
  // The folder stays as given; the name loses its extension, goes to upper case and gets
  // "_Default.set" added.
  EXPECT_EQ(DefaultSetFileName("/mess/Anlage.prj"), "/mess/ANLAGE_Default.set");
  std::string unsaved = DefaultSetFileName("");
  // Without a project file UNSAVED takes the place of the name. Only that part is checked, not the
  // folder before it.
  EXPECT_NE(unsaved.find("UNSAVED_Default.set"), std::string::npos);
}
