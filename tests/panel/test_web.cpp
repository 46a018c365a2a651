// Web publishing of the panel: escaped texts and safe file names, the panel and element pages
// as they are built, the snapshot pictures, and the dispatch of clicks and forms.
#include <gtest/gtest.h>

#include <QImage>

#include "WebRig.h"
#include "core/Publics.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "panel/web/WebLink.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/qt/QtStrings.h"

namespace {

std::string Open() {
  return "</BR><table border=\"0\" width=\"100%\" bgcolor=#CCCCCC><colgroup><col width=\"40\"><col "
         "width=\"100\"><col width=\"150\"></colgroup><tr>";
}
std::string Cell(const std::string& t) { return "<th><div align=\"left\"><FONT SIZE=\"2\">" + t + "</div></th>"; }
std::string Href(const std::string& control, int code) {
  return "HREF=\"/Details?ClientNo=0&amp;FPLNo=0&amp;Control=" + control + "&amp;Action=" + std::to_string(code) + "\"";
}
void Title(std::vector<std::string>& v, const std::string& name, const std::string& hint) {
  v.insert(v.end(), {Open(), Cell(name), Cell(hint), "</tr></table></BR>"});
}

QImage Snapshot(const std::string& file) {
  return QImage(ToQ(WebPublishFolder() + "TempFiles/" + file), "JPG");
}

}  // namespace

TEST(WebText, EscapingEncodingAndFileNames) {
  EXPECT_EQ(HtmlEscape("<script>alert('x')</script> & \"q\""),
            "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;");
  // Line ends can never split a page line; characters above ASCII read the same in any charset.
  EXPECT_EQ(HtmlEscape("a\r\nb"), "a&#13;&#10;b");
  EXPECT_EQ(HtmlEscape("Zähler €"_a), "Z&#228;hler &#8364;");
  EXPECT_EQ(UrlEncode("MainModul.M 1&x=<y>"), "MainModul.M%201%26x%3D%3Cy%3E");
  // "+" is a blank of the form encoding, but an encoded "+" stays a plus.
  EXPECT_EQ(UrlDecode("1E%2B2+a%zz%4", true), "1E+2 a%zz%4");
  EXPECT_EQ(UrlDecode("a+b", false), "a+b");
  const struct {
    const char* name;
    const char* file;
  } names[] = {
      {"MainModul.S1", "MainModul.S1"},
      {"MainModul.Makro:1.S1", "MainModul.Makro 1.S1"},
      {"MainModul.../../etc/passwd", "MainModul..._.._etc_passwd"},
      {"..", "_.."},
      {"a\\b<c>|d\"e*f?", "a_b_c__d_e_f_"},
  };
  for (const auto& n : names) EXPECT_EQ(WebSafeFileName(n.name), n.file) << n.name;
}

TEST(WebPage, PanelPageListsThePublishedElementsInWebOrder) {
  WebRig rig;
  rig.sw->HtmlHead = {"<b>"};
  rig.sw->HtmlFoot = {"</b>"};
  rig.led->WebTitle = false;
  TWebServerLink link(rig.doc);
  std::vector<std::string> page;
  link.BuildWebPage(0, "", page);

  std::vector<std::string> want = {"<BASEFONT SIZE=\"2\">",
                                   "<BODY BGCOLOR=" + ColorToHtml(rig.doc.MainDesign()->HintergrundFarbe()) + ">",
                                   "<TITLE>Anlage</TITLE>", "<FONT Size=\"5\">Anlage</FONT></BR></BR>", "</BR>"};
  // The switch: its picture links action 2; head and foot lines as the designer wrote them.
  want.push_back("</BR>");
  Title(want, "S1", "Start");
  want.push_back("<b>");
  want.push_back("<A " + Href("MainModul.S1", 2) +
                 "><IMG BORDER=\"0\" SRC=\"/TempFiles/MainModul.S1.jpg\" Alt=\"Start\"></A> ");
  want.push_back("</b>");
  // The slider: picture and an image map of 21 bands from the bottom of its travel.
  want.push_back("</BR>");
  Title(want, "R1", "Drehzahl");
  want.push_back("<img src=\"\\TempFiles\\MainModul.R1.jpg\" border=\"0\" alt=\"Drehzahl\" usemap=\"#MainModul.R1\">");
  want.push_back("<map name=\"MainModul.R1\">");
  for (const auto& a : rig.slider->WebAreas())
    want.push_back("<area shape=\"rect\" coords=\"" + std::to_string(a.Rect.Left) + "," + std::to_string(a.Rect.Top) +
                   "," + std::to_string(a.Rect.Right) + "," + std::to_string(a.Rect.Bottom) + "\" " +
                   Href("MainModul.R1", a.Code) + " alt=\"" + a.Text + "\" title=\"" + a.Text + "\">");
  want.push_back("</map>");
  // The potentiometer: eleven wedges.
  want.push_back("</BR>");
  Title(want, "P1", "Pegel");
  want.push_back("<img src=\"\\TempFiles\\MainModul.P1.jpg\" border=\"0\" alt=\"Pegel\" usemap=\"#MainModul.P1\">");
  want.push_back("<map name=\"MainModul.P1\">");
  for (const auto& a : rig.poti->WebAreas()) {
    std::string c;
    for (const auto& p : a.Points) c += (c.empty() ? "" : ",") + std::to_string(p.X) + "," + std::to_string(p.Y);
    want.push_back("<area shape=\"poly\" coords=\"" + c + "\" " + Href("MainModul.P1", a.Code) + " alt=\"" + a.Text +
                   "\" title=\"" + a.Text + "\">");
  }
  want.push_back("</map>");
  // The LED without title: only its picture, which refreshes (action 1).
  want.push_back("<A " + Href("MainModul.L1", 1) +
                 "><IMG BORDER=\"0\" SRC=\"\\TempFiles\\MainModul.L1.jpg\" Alt=\"Bereit\"></A> ");
  // The nested design: its dark title, its elements, a rule.
  want.push_back("</BR></BR>");
  want.push_back(
      "<table border=\"0\" width=\"100%\" bgcolor=#666666><colgroup><col width=\"40\"><col width=\"100\"><col "
      "width=\"150\"></colgroup><tr>");
  const std::string white = "<th><div align=\"left\"><FONT SIZE=\"2\"><FONT COLOR=#FFFFFF>";
  want.insert(want.end(), {white + "</div></th>", white + "MainModul.M1</div></th>", white + "M1</div></th>",
                           "</tr></table>", "</BR>"});
  Title(want, "L2", "Innen");
  want.push_back("<A " + Href("MainModul.M1.L2", 1) +
                 "><IMG BORDER=\"0\" SRC=\"\\TempFiles\\MainModul.M1.L2.jpg\" Alt=\"Innen\"></A> ");
  want.push_back("<HR>");
  want.push_back("</BR>");
  // The numeric input: its picture with one area over it that refreshes it.
  Title(want, "N1", "Sollwert");
  want.push_back("<img src=\"\\TempFiles\\MainModul.N1.jpg\" border=\"0\" alt=\"Sollwert\" usemap=\"#MainModul.N1\">");
  want.push_back("<map name=\"MainModul.N1\">");
  want.push_back("<area shape=\"rect\" coords=\"0,0,96,21\" " + Href("MainModul.N1", 1) +
                 " alt=\"Sollwert\" title=\"Sollwert\">");
  want.push_back("</map>");
  EXPECT_EQ(page, want);
  EXPECT_EQ(rig.slider->WebAreas().size(), 21u);
  EXPECT_EQ(rig.poti->WebAreas().size(), 11u);

  // Every picture the page names was written into our folder and decodes at the element's size.
  for (TFP_Element* e : std::vector<TFP_Element*>{rig.sw, rig.slider, rig.poti, rig.led, rig.num, rig.innerNum}) {
    const QImage img = Snapshot(e->WebFileName() + ".jpg");
    ASSERT_FALSE(img.isNull()) << e->GetWebName();
    EXPECT_EQ(img.size(), e->size());
  }
}

TEST(WebPage, RunningTitlesElementPagesAndPanels) {
  WebRig rig;
  TWebServerLink link(rig.doc);
  rig.sw->HtmlHead = {"<i>"};
  rig.sw->HtmlFoot = {"</i>"};
  Running = true;
  std::vector<std::string> page;
  link.BuildWebPage(0, "MainModul.S1", page);
  ASSERT_EQ(page.size(), 5u + 8u);
  const std::vector<std::string> tail(page.begin() + 5, page.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      Open(), Cell(""), Cell(""), Cell("Start"), "</tr></table></BR>", "<i>",
                      "<meta http-equiv=\"refresh\" content=\"3\"><img src=\"/TempFiles/MainModul.S1.jpg\" "
                      "Alt=\"Start\"> ",
                      "</i>",
                  }));

  // A slider's own page keeps its image map under a 3 s refresh.
  page.clear();
  link.BuildWebPage(0, "MainModul.R1", page);
  ASSERT_GE(page.size(), 5u + 5u + 1u + 2u + 21u + 1u);
  EXPECT_EQ(page[10], "<meta http-equiv=\"refresh\" content=\"3\">");
  EXPECT_EQ(page.back(), "</map>");

  // Two panels: the title names the tab, the tab links lead to every panel, and panel 1
  // lists only its own elements.
  rig.doc.TabBar()->addTab("Zwei");
  rig.led->SetFrontplattenNR(1);
  page.clear();
  link.BuildWebPage(1, "", page);
  ASSERT_GE(page.size(), 10u);
  EXPECT_EQ(page[2], "<TITLE>Anlage - Zwei</TITLE>");
  EXPECT_EQ(page[4], " | ");
  EXPECT_EQ(page[5], "<span style=\"font-weight:normal\">");
  EXPECT_EQ(page[6].rfind("<A HREF=\"/Front?ClientNo=0&amp;FPLNo=0\">", 0), 0u);
  EXPECT_EQ(page[7], "</span> | ");
  EXPECT_EQ(page[8], "<span style=\"font-weight:bold\">");
  EXPECT_EQ(page[9], "<A HREF=\"/Front?ClientNo=0&amp;FPLNo=1\">Zwei</A>");
  int blocks = 0;
  for (const auto& l : page) blocks += l.find("Control=") != std::string::npos;
  EXPECT_EQ(blocks, 1);  // the LED alone

  // Nothing is built while publishing is off.
  rig.doc.Options.WebPublishMode = 0;
  page.clear();
  link.BuildWebPage(0, "", page);
  EXPECT_TRUE(page.empty());
}

TEST(WebPage, ScriptInTextsIsEscapedInEveryPage) {
  WebRig rig;
  const std::string evil = "<script>alert(1)</script>";
  const std::string esc = "&lt;script&gt;alert(1)&lt;/script&gt;";
  for (TFP_Element* e : std::vector<TFP_Element*>{rig.sw, rig.slider, rig.poti, rig.led, rig.num, rig.innerNum})
    e->Hint = evil;
  rig.inner->ElementName = "M" + evil;
  rig.doc.Options.PanelTitle = evil;
  rig.doc.TabBar()->setTabText(0, ToQ(evil));
  rig.doc.TabBar()->addTab(ToQ(evil));
  rig.doc.Options.ShowHelpBtn = true;
  rig.doc.Options.HelpFile = "x\"><script>.chm";
  TWebServerLink link(rig.doc);
  for (bool run : {false, true}) {
    Running = run;
    std::vector<std::vector<std::string>> pages(1);
    link.WriteHtmlHead(pages[0]);
    link.BuildWebPage(0, "", pages[0]);
    for (TFP_Element* e : std::vector<TFP_Element*>{rig.sw, rig.slider, rig.poti, rig.led, rig.num, rig.inner,
                                                    rig.innerNum}) {
      pages.emplace_back();
      link.BuildWebPage(0, e->GetWebName(), pages.back());
      EXPECT_GT(pages.back().size(), 5u) << e->GetWebName();
    }
    int escaped = 0;
    for (const auto& p : pages)
      for (const auto& l : p) {
        EXPECT_EQ(l.find("<script>"), std::string::npos) << l;
        escaped += l.find(esc) != std::string::npos;
      }
    EXPECT_GT(escaped, 10);
  }
}

TEST(WebPage, SelectListOfFormElements) {
  WebRig rig;
  WebClientNo = 3;
  rig.num->SetFrontplattenNR(1);
  std::vector<std::string> lines;
  rig.num->WriteHtmlSelect(lines, 101, {"Aus", "<An>"}, 1, "Wahl", 'T');
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "<select style=\"width:152px;\" name=\"Client3.FPL1.MainModul.N1\">",
                       "<option VALUE=\"T0\">Aus",
                       "<option VALUE=\"T1\"selected>&lt;An&gt;",
                       "</select> Wahl</BR>",
                   }));
  WebClientNo = 0;
}

TEST(WebAction, ClicksAndFormsReachTheAddressedElement) {
  WebRig rig;
  TDesign& d = *rig.doc.MainDesign();
  rig.slider->SetMaxWert(100);
  // A click link on the switch toggles it.
  DispatchWebData(d, "ClientNo=0&FPLNo=0&Control=MainModul.S1&Action=2", 2);
  EXPECT_TRUE(rig.sw->Eingeschaltet());
  DispatchWebData(d, "ClientNo=0&FPLNo=0&Control=MainModul.S1&Action=2", 2);
  EXPECT_FALSE(rig.sw->Eingeschaltet());
  // The slider's bands: 120 the top, 110 the middle, 100 the bottom.
  DispatchWebData(d, "ClientNo=0&FPLNo=0&Control=MainModul.R1&Action=120", 120);
  EXPECT_EQ(rig.slider->GetWert(), 100);
  DispatchWebData(d, "ClientNo=0&FPLNo=0&Control=MainModul.R1&Action=110", 110);
  EXPECT_EQ(rig.slider->GetWert(), 50);
  DispatchWebData(d, "ClientNo=0&FPLNo=0&Control=MainModul.P1&Action=110", 110);
  EXPECT_EQ(rig.poti->Schritt, rig.poti->Aufloesung);
  // A submitted form (code 12): the value of the field named after the element.
  DispatchWebAction(d, "Client0.FPL0.MainModul.N1=3,5&Action", 12);
  EXPECT_DOUBLE_EQ(rig.num->Wert, 3.5);
  // As the browser sends it: an encoded "+" stays a plus, an encoded "&" stays in its value.
  DispatchWebData(d, "Client0.FPL0.MainModul.N1=1E%2B2&Action=Absenden", 12);
  EXPECT_DOUBLE_EQ(rig.num->Wert, 100);
  EXPECT_EQ(rig.num->FieldText(), " 100");  // committed: shown as the field shows its values
  // Elements of a nested design are reached by their full web name.
  const std::string innerFile = WebPublishFolder() + "TempFiles/MainModul.M1.L2.jpg";
  files::RemoveFile(innerFile);
  DispatchWebData(d, "Control=MainModul.M1.L2&Action=1", 1);
  EXPECT_TRUE(files::FileExists(innerFile));

  // Elements that take nothing from the web page refuse it: an unpublished switch, a display.
  rig.sw->WebPublish = false;
  DispatchWebData(d, "Control=MainModul.S1&Action=2", 2);
  EXPECT_FALSE(rig.sw->Eingeschaltet());
  DispatchWebData(d, "Control=MainModul.L1&Action=2", 2);
  EXPECT_FALSE(rig.led->Eingeschaltet());
  DispatchWebData(d, "Client0.FPL0.MainModul.L1=1", 12);
  EXPECT_FALSE(rig.led->Eingeschaltet());
  // An unpublished numeric input keeps its value.
  rig.num->WebPublish = false;
  DispatchWebData(d, "Client0.FPL0.MainModul.N1=7", 12);
  EXPECT_DOUBLE_EQ(rig.num->Wert, 100);
}

TEST(WebAction, PaintingEndsAWebPressOfAPushButton) {
  WebRig rig;
  ScopedFakeClock clock;
  clock.AdvanceMs(1000);
  rig.sw->SetTaster(true);
  rig.sw->WebAction(2);
  EXPECT_TRUE(rig.sw->Eingeschaltet());
  clock.AdvanceMs(200);
  (void)rig.sw->RenderToImage();
  EXPECT_TRUE(rig.sw->Eingeschaltet());
  // No component polls it: the next painting after 250 ms lets it go.
  clock.AdvanceMs(60);
  (void)rig.sw->RenderToImage();
  EXPECT_FALSE(rig.sw->Eingeschaltet());
}

TEST(WebDialog, SortOrderIsRenumberedWithoutGaps) {
  InitTranslator();
  LanguageIndex = 0;
  WebRig rig;
  ScopedScriptedOptionsDialog dlg;
  // Orders now: S1 1, R1 2, P1 3, L1 4, M1 5, N1 6. N1 goes to 3.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.RowAt(0).Name(), "Web");
    d.RowNamed("Sortierung").Value = 3;
    return mrOK;
  };
  EXPECT_EQ(WebDialogClick(*rig.doc.MainDesign(), *rig.num), mrOK);
  EXPECT_EQ(rig.sw->WebSortOrder, 1);
  EXPECT_EQ(rig.slider->WebSortOrder, 2);
  EXPECT_EQ(rig.num->WebSortOrder, 3);
  EXPECT_EQ(rig.poti->WebSortOrder, 4);
  EXPECT_EQ(rig.led->WebSortOrder, 5);
  EXPECT_EQ(rig.inner->WebSortOrder, 6);
  // Cancel changes nothing.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Sortierung").Value = 1;
    return mrCancel;
  };
  EXPECT_EQ(WebDialogClick(*rig.doc.MainDesign(), *rig.num), mrCancel);
  EXPECT_EQ(rig.num->WebSortOrder, 3);
}
