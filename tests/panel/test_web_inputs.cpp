// The input elements on the web: the numeric and text fields with their forms, the hex
// selector's buttons, the lists' forms, the wheel's and the joystick's image maps, the actions
// and values that come back, and escaped texts in the pages of every element class.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "WebRig.h"
#include "core/Translator.h"
#include "panel/inputs/FP_Raendel.h"
#include "panel/inputs/FP_Setliste.h"
#include "panel/web/WebLink.h"
#include "platform/Ansi.h"
#include "platform/qt/QtStrings.h"

namespace {

using Lines = std::vector<std::string>;

// Appends the four lines of an element's title block as separate entries, because the pages are
// compared line by line. Name and hint go in unchanged, so a caller whose text holds markup
// characters must pass the escaped form, as the T1 case does with "Name &amp; &quot;Ort&quot;".
void Title(Lines& v, const std::string& name, const std::string& hint) {
  v.push_back(
      "</BR><table border=\"0\" width=\"100%\" bgcolor=#CCCCCC><colgroup><col width=\"40\"><col "
      "width=\"100\"><col width=\"150\"></colgroup><tr>");
  v.push_back("<th><div align=\"left\"><FONT SIZE=\"2\">" + name + "</div></th>");
  v.push_back("<th><div align=\"left\"><FONT SIZE=\"2\">" + hint + "</div></th>");
  v.push_back("</tr></table></BR>");
}
// The coords read left, top, right, bottom. The link carries client 0 and panel 0 as fixed text,
// so it fits only elements on panel 0 while WebClientNo is 0.
std::string Area(const std::string& control, int code, const std::string& coords, const std::string& text) {
  return "<area shape=\"rect\" coords=\"" + coords + "\" HREF=\"/Details?ClientNo=0&amp;FPLNo=0&amp;Control=" + control +
         "&amp;Action=" + std::to_string(code) + "\" alt=\"" + text + "\" title=\"" + text + "\">";
}
// Opens an image map and leaves it open: the caller adds the areas and then "</map>". The full web
// name serves as picture file name and as map name, and the usemap entry must repeat the map name
// after "#" for the browser to connect the two.
void MapOpen(Lines& v, const std::string& n, const std::string& hint) {
  v.push_back("<img src=\"\\TempFiles\\" + n + ".jpg\" border=\"0\" alt=\"" + hint + "\" usemap=\"#" + n + "\">");
  v.push_back("<map name=\"" + n + "\">");
}
// The element's own page, with title and form or refresh line. Body below gives the part that a
// panel page shows. Both start from an empty list, so a comparison also catches surplus lines.
Lines Page(TFP_Element& e) {
  Lines l;
  e.WriteHtmlPage(l);
  return l;
}
Lines Body(TFP_Element& e) {
  Lines l;
  e.WriteHtmlBody(l);
  return l;
}

// Sets the language before any page is written, since the submit button's text depends on it:
// "Absenden" at index 0. The index is global, so setting it here also undoes the switch to 1 made
// for the T1 page.
struct InputRig : WebRig {
  InputRig() {
    InitTranslator();
    LanguageIndex = 0;
  }
  // WebClientNo is global and ends up in every form field name. Resetting it in the destructor
  // also covers a test that leaves early through a failed ASSERT.
  ~InputRig() { WebClientNo = 0; }
  // Called after rig.Add and before pages are compared or data is dispatched, since both address
  // the new element by its full name, such as "MainModul.H1".
  void Sync() { doc.MainDesign()->MatchSection("MainModul", ""); }
};

}  // namespace

TEST(WebInputs, NumericAndTextFieldsShowTheirValueInAForm) {
  InputRig rig;
  int heard = 0;
  rig.num->OnSetWert = [&](TValueEdit&) { ++heard; };
  // A submitted form text reaches the field as typed and committed text.
  DispatchWebData(*rig.doc.MainDesign(), "Client0.FPL0.MainModul.N1=2%2C5&Action=Absenden", 12);
  // "%2C" decodes to a comma, which the field reads as the decimal mark: "2%2C5" becomes "2,5" and
  // then 2.5.
  EXPECT_DOUBLE_EQ(rig.num->Wert, 2.5);
  // A lower bound only: the handler may be told more than once for one submitted text.
  EXPECT_GE(heard, 1);

  Lines want;
  Title(want, "N1", "Sollwert");
  // The value stands behind a leading blank, as the field shows its numbers. FloatToText supplies
  // the digits, so the expectation follows its decimal mark.
  want.insert(want.end(), {"</BR>", "<form action=\"/Submit\">",
                           "<input style=\"width:96px;\" name=\"Client0.FPL0.MainModul.N1\" type=\"text\" size=\"30\" "
                           "maxlength=\"30\" Value=\" " + TFP_Element::FloatToText(2.5) + "\">",
                           "<input type=\"submit\" value=\"Absenden\">", "</form>"});
  EXPECT_EQ(Page(*rig.num), want);
  // On a panel page: the picture with one area over the whole field that refreshes it.
  want.clear();
  MapOpen(want, "MainModul.N1", "Sollwert");
  want.push_back(Area("MainModul.N1", 1, "0,0,96,21", "Sollwert"));
  want.push_back("</map>");
  EXPECT_EQ(Body(*rig.num), want);

  // The text input: client and panel number name the field; every text goes in escaped.
  auto* text = rig.Add<TFP_Str_Edit>("TFP_Str_Edit", "T1", "Name & \"Ort\"", 7);
  // The panel number set here and the client number on the next line make up the field name
  // "Client4.FPL2.MainModul.T1", which must be the same in the submitted data and in the page.
  text->SetFrontplattenNR(2);
  WebClientNo = 4;
  rig.Sync();
  DispatchWebAction(*rig.doc.MainDesign(), "Client4.FPL2.MainModul.T1=Zähler <b>'1'</b>"_a, 12);
  // The field keeps the text raw, with its markup and quotes. Escaping belongs to the writing of
  // the page; doing it here as well would escape the text twice.
  EXPECT_EQ(text->Wert, "Zähler <b>'1'</b>"_a);
  LanguageIndex = 1;
  want.clear();
  Title(want, "T1", "Name &amp; &quot;Ort&quot;");
  want.insert(want.end(), {"</BR>", "<form action=\"/Submit\">",
                           "<input style=\"width:160px;\" name=\"Client4.FPL2.MainModul.T1\" type=\"text\" size=\"30\" "
                           "maxlength=\"30\" Value=\"Z&#228;hler &lt;b&gt;&#39;1&#39;&lt;/b&gt;\">",
                           "<input type=\"submit\" value=\"Submit\">", "</form>"});
  EXPECT_EQ(Page(*text), want);
}

TEST(WebInputs, HexSelectorButtonsAreAreasThatStepTheDigit) {
  InputRig rig;
  auto* hex = rig.Add<THexInput>("THexInput", "H1", "Stufe", 7);
  hex->HtmlHead = {"<p>"};
  hex->HtmlFoot = {"</p>"};
  rig.Sync();
  // 27 x 41 with a one-pixel frame: two 11-pixel buttons side by side at the bottom.
  Lines map;
  MapOpen(map, "MainModul.H1", "Stufe");
  map.push_back(Area("MainModul.H1", 4, "14,29,25,40", ""));
  map.push_back(Area("MainModul.H1", 5, "2,29,13,40", ""));
  // The area over the whole element must come last. It overlaps both buttons, and a browser takes
  // the first area in the list that contains the click, so in front it would swallow codes 4 and
  // 5.
  map.push_back(Area("MainModul.H1", 0, "0,0,27,41", "Stufe"));
  map.push_back("</map>");
  EXPECT_EQ(Body(*hex), map);
  Lines want;
  Title(want, "H1", "Stufe");
  // Head and foot lines enclose the refresh line and the map on the element's own page. The body
  // above came without them although they were already set.
  want.push_back("<p>");
  want.push_back("<meta http-equiv=\"refresh\" content=\"3\">");
  want.insert(want.end(), map.begin(), map.end());
  want.push_back("</p>");
  EXPECT_EQ(Page(*hex), want);

  // Plus, minus past 0 wraps to F, the client area does nothing.
  TDesign& d = *rig.doc.MainDesign();
  DispatchWebData(d, "ClientNo=0&FPLNo=0&Control=MainModul.H1&Action=4", 4);
  EXPECT_EQ(hex->Stand(), 1);
  // Starting from 1, the first minus gives 0 and the second wraps to 15.
  DispatchWebData(d, "ClientNo=0&FPLNo=0&Control=MainModul.H1&Action=5", 5);
  DispatchWebData(d, "ClientNo=0&FPLNo=0&Control=MainModul.H1&Action=5", 5);
  EXPECT_EQ(hex->Stand(), 15);
  EXPECT_EQ(hex->ShownChar(), 'F');
  DispatchWebData(d, "ClientNo=0&FPLNo=0&Control=MainModul.H1&Action=0", 0);
  EXPECT_EQ(hex->Stand(), 15);
}

TEST(WebInputs, ListsOfferTheirEntriesInAColouredSelect) {
  InputRig rig;
  auto* set = rig.Add<TSetliste>("TSetliste", "SL1", "Sets", 7);
  auto* sel = rig.Add<TAuswahlliste>("TAuswahlliste", "A1", "Wahl", 8);
  rig.Sync();
  set->resize(93, set->height());
  // Colours are held with red in the lowest byte, while the page wants red first: 0x0000FF is
  // written as #FF0000, and 0x102030 below as #302010.
  set->SetFontColor(0x0000FF);
  set->SetHintergrundFarbe(0x102030);
  set->List()->addItem("Tag");
  set->List()->addItem(ToQ("Nacht & <Ruhe>"));
  set->Select(1);
  const int listWidth = set->List()->width();
  // Guards the case under test: an even width times 1.5 is a whole number and would not exercise
  // the rounding.
  ASSERT_EQ(listWidth % 2, 1);  // 1.5 x an odd width ends in a half
  // Integer division drops the half, then an odd result is raised by one. A width of 93 gives
  // 139.5, cut to 139 and raised to 140; 91 gives 136.5, cut to 136, which stays.
  const int scaled = listWidth * 3 / 2 + ((listWidth * 3 / 2) % 2);  // the half goes to the even neighbour
  Lines want;
  Title(want, "SL1", "Sets");
  want.insert(want.end(),
              {"</BR>", "<form style=\"display:inline;\" action=\"/Submit\">",
               "<select style=\"width:" + std::to_string(scaled) +
                   "px; color:#FF0000;BACKGROUND-COLOR:#302010 \" name=\"Client0.FPL0.MainModul.SL1\">",
               "<option VALUE=\"0\">Tag", "<option VALUE=\"1\"selected>Nacht &amp; &lt;Ruhe&gt;", "</select>",
               "<input type=\"submit\" value=\"Absenden\">", "</form>"});
  EXPECT_EQ(Page(*set), want);
  Lines map;
  MapOpen(map, "MainModul.SL1", "Sets");
  // The area covers the whole element, 93 wide, and not the enlarged width that the select gets in
  // the form.
  map.push_back(Area("MainModul.SL1", 1, "0,0,93," + std::to_string(set->height()), "Sets"));
  map.push_back("</map>");
  EXPECT_EQ(Body(*set), map);

  // The selection list: the combo's own width, its colours, and the chosen text as a quoted
  // value, so a blank in it cannot start an attribute.
  sel->SetEntries({"Aus", "Ein x onmouseover=alert(1)", "<Hand>"});
  sel->Select(1);
  // This colour reads the same in both byte orders; the set list above is what pins down the
  // order.
  sel->SetZeichenFarbe(0x00FF00);
  want.clear();
  Title(want, "A1", "Wahl");
  want.insert(want.end(),
              {"</BR>", "<form style=\"display:inline;\" action=\"/Submit\"> ",
               "<select style=\"width:" + std::to_string(sel->Combo()->width()) +
                   "px; color:#00FF00;BACKGROUND-COLOR:#000000 \" name=\"Client0.FPL0.MainModul.A1\" "
                   "Value=\"Ein x onmouseover=alert(1)\">",
               "<option VALUE=\"0\">Aus", "<option VALUE=\"1\"selected>Ein x onmouseover=alert(1)",
               "<option VALUE=\"2\">&lt;Hand&gt;", "</select>", "<input type=\"submit\" value=\"Absenden\">",
               "</form>"});
  EXPECT_EQ(Page(*sel), want);
  // The submitted option chooses the entry by its decimal index; none past the last.
  DispatchWebData(*rig.doc.MainDesign(), "Client0.FPL0.MainModul.A1=2&Action=Absenden", 12);
  EXPECT_EQ(sel->Wert, 2);
  DispatchWebData(*rig.doc.MainDesign(), "Client0.FPL0.MainModul.A1=3", 12);
  // An index past the end clears the choice to -1; it neither keeps entry 2 nor falls back to the
  // last one.
  EXPECT_EQ(sel->Wert, -1);
}

TEST(WebInputs, WheelHalvesStepUpAndDown) {
  InputRig rig;
  auto* wheel = rig.Add<TFPRaendel>("TFPRaendel", "W1", "Rad", 7);
  rig.Sync();
  // The odd side of 33 is split at 16, so the second half gets the extra pixel, and the halves
  // share that edge without a gap. Upright, the upper half steps up; lying, the right half does.
  const struct {
    bool horizontal;
    int w, h;
    const char* up;
    const char* down;
  } cases[] = {
      {false, 16, 33, "0,0,16,16", "0,16,16,33"},
      {true, 33, 16, "16,0,33,16", "0,0,16,16"},
  };
  TDesign& d = *rig.doc.MainDesign();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.horizontal);
    wheel->Waagerecht = c.horizontal;
    wheel->resize(c.w, c.h);
    Lines map;
    MapOpen(map, "MainModul.W1", "Rad");
    map.push_back(Area("MainModul.W1", 4, c.up, "UP"));
    map.push_back(Area("MainModul.W1", 5, c.down, "DOWN"));
    map.push_back("</map>");
    EXPECT_EQ(Body(*wheel), map);
    Lines want;
    Title(want, "W1", "Rad");
    want.push_back("<meta http-equiv=\"refresh\" content=\"3\">");
    want.insert(want.end(), map.begin(), map.end());
    EXPECT_EQ(Page(*wheel), want);
  }
  // Leaves only the steps of the three dispatches below: 1 for up, 0 for down, and nothing for the
  // refreshing action 1.
  wheel->Queue.clear();
  DispatchWebData(d, "ClientNo=0&FPLNo=0&Control=MainModul.W1&Action=4", 4);
  DispatchWebData(d, "ClientNo=0&FPLNo=0&Control=MainModul.W1&Action=5", 5);
  DispatchWebData(d, "ClientNo=0&FPLNo=0&Control=MainModul.W1&Action=1", 1);
  EXPECT_EQ(std::vector<int>(wheel->Queue.begin(), wheel->Queue.end()), (std::vector<int>{1, 0}));
}

TEST(WebInputs, JoystickFieldsDeflectTheKnob) {
  InputRig rig;
  auto* joy = rig.Add<TFPJoystick>("TFPJoystick", "J1", "Stick", 7);
  rig.Sync();
  // The edges below are worked out for this size, so another default size has to stop the test
  // here.
  ASSERT_EQ(joy->size(), QSize(96, 96));
  // Fifths of 96, rounded: 19.2, 38.4, 57.6, 76.8.
  const int edge[6] = {0, 19, 38, 58, 77, 96};
  Lines map;
  MapOpen(map, "MainModul.J1", "Stick");
  // Codes run row by row from the top left, 100 to 124. Row 2, column 2 gives 100 + 10 + 2 = 112,
  // the centre.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      map.push_back(Area("MainModul.J1", 100 + 5 * r + c,
                         std::to_string(edge[c]) + "," + std::to_string(edge[r]) + "," + std::to_string(edge[c + 1]) +
                             "," + std::to_string(edge[r + 1]),
                         ""));
  map.push_back("</map>");
  EXPECT_EQ(Body(*joy), map);
  Lines want;
  Title(want, "J1", "Stick");
  want.push_back("<meta http-equiv=\"refresh\" content=\"3\">");
  want.insert(want.end(), map.begin(), map.end());
  EXPECT_EQ(Page(*joy), want);

  // Each field away from the centre is worth 50, and Y grows upwards. Code 108 is row 1, column 3:
  // one field right and one up, so 50, 50. Code 120 is row 4, column 0: -100, -100.
  const struct {
    int code;
    TPoint value;
  } clicks[] = {{100, {-100, 100}}, {112, {0, 0}}, {108, {50, 50}}, {124, {100, -100}}, {120, {-100, -100}}};
  for (const auto& k : clicks) {
    DispatchWebData(*rig.doc.MainDesign(), "Control=MainModul.J1&Action=" + std::to_string(k.code), k.code);
    const TPoint v = joy->GetValue();
    EXPECT_EQ(v.X, k.value.X) << k.code;
    EXPECT_EQ(v.Y, k.value.Y) << k.code;
    EXPECT_NE(joy->WebTime, 0u);
  }
}

// Every element class, with a hint, a name and (where the page shows one) a value holding a
// script: no page carries it as markup, and each published element's own page shows it as text.
TEST(WebInputs, EveryElementClassEscapesItsTexts) {
  InputRig rig;
  // Hint and value call different functions, h and v, so a failure shows which text got through.
  const std::string evilHint = "<script>h()</script>", escHint = "&lt;script&gt;h()&lt;/script&gt;";
  // The quote after the script tries to close a Value attribute, which would turn x='1' into an
  // attribute of its own.
  const std::string evilValue = "<script>v()</script>\" x='1'", escValue = "&lt;script&gt;v()&lt;/script&gt;";
  const struct {
    const char* cls;
    std::function<void(TFP_Element&)> setValue;
  } values[] = {
      {"TFP_Str_Edit", [&](TFP_Element& e) { dynamic_cast<TFP_Str_Edit&>(e).ShowValue(evilValue); }},
      {"TAuswahlliste",
       [&](TFP_Element& e) {
         auto& a = dynamic_cast<TAuswahlliste&>(e);
         a.SetEntries({evilValue});
         // The entry must be chosen, since only the chosen text also goes into the Value attribute
         // of the select.
         a.Select(0);
       }},
      {"TSetliste", [&](TFP_Element& e) { dynamic_cast<TSetliste&>(e).List()->addItem(ToQ(evilValue)); }},
  };
  struct Made {
    std::string cls;
    TFP_Element* e;
    bool value;
  };
  std::vector<Made> made;
  int n = 0;
  // Walks the registry, so a newly registered class is checked without a change here. If it shows
  // a value, it also needs a row in the table above.
  for (const std::string& cls : RegisteredElementClasses()) {
    TFP_Element* e = rig.doc.MainDesign()->AddElement(cls);
    ASSERT_NE(e, nullptr) << cls;
    // The running number keeps the names distinct, as the pages below are requested by web name.
    e->ElementName = "E" + std::to_string(++n) + "<script>";
    e->Hint = evilHint;
    e->WebSortOrder = 100 + n;
    bool value = false;
    for (const auto& v : values)
      if (cls == v.cls) {
        v.setValue(*e);
        value = true;
      }
    made.push_back({cls, e, value});
  }
  // The input elements are all among them.
  for (const char* cls : {"TNumEingabe", "TFP_Str_Edit", "THexInput", "TSetliste", "TAuswahlliste", "TFPRaendel",
                          "TFPJoystick", "TTastatur"})
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](const Made& m) { return m.cls == cls; })) << cls;

  TWebServerLink link(rig.doc);
  auto noMarkup = [](const Lines& page) {
    for (const auto& l : page) {
      std::string lower = l;
      // Lower case lets the search find a tag in any spelling. The pattern stops before ">" so
      // that a script tag with attributes is found too.
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      EXPECT_EQ(lower.find("<script"), std::string::npos) << l;
      EXPECT_EQ(lower.find("x='1'"), std::string::npos) << l;
    }
  };
  auto holds = [](const Lines& page, const std::string& text) {
    return std::any_of(page.begin(), page.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  for (bool run : {false, true}) {
    // A global that changes the title: while running, the name cells stay empty, which is why the
    // name is looked for only when editing.
    Running = run;
    Lines panel;
    link.BuildWebPage(0, "", panel);
    noMarkup(panel);
    for (const Made& m : made) {
      SCOPED_TRACE(m.cls + (run ? " running" : " editing"));
      Lines page;
      link.BuildWebPage(0, m.e->GetWebName(), page);
      noMarkup(page);
      // An unpublished element must still yield a page without markup, but its texts need not
      // appear there.
      if (!m.e->IsPublished()) continue;
      EXPECT_TRUE(holds(page, escHint));
      if (!run) { EXPECT_TRUE(holds(page, "&lt;script&gt;</div>")); }  // the name in the title
      if (m.value) { EXPECT_TRUE(holds(page, escValue)); }
    }
  }
  // Put back by hand, since the rig's destructor resets only WebClientNo.
  Running = false;
}
