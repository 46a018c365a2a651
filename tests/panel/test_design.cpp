// The design surface: element list, panels, z-order, selection frames and the design section.
#include <gtest/gtest.h>

#include "RenderUtil.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/decor/FP_Deko.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Registry.h"
#include "panel/inputs/FP_Schalter.h"
#include "platform/Ansi.h"

namespace {

// Writes only the design section, so two designs can be compared byte for byte. Component switches
// held by the design are not part of it: their records come from writeElement.
ByteBuffer WriteDesign(TDesign& d) {
  ByteBuffer b;
  TWriter w(b);
  d.writeDesign(w);
  return b;
}

// A design as a panel window holds it: decorations and component switches on two panels.
struct TwoPanels {
  TDesign d;
  TBeschriftung* label;
  TRahmen* frame;
  TFlaeche* shape;
  TLogo* logo;
  TSchalter* sw1;
  TSchalter* sw2;

  // The order of calls decides where things land. An element belongs to the panel that is active
  // when it is added, so label, frame and sw1 go to panel 0, while shape, logo and sw2 go to panel
  // 1. The list order becomes label, frame, sw1, shape, logo, sw2, and tests that use indexes
  // depend on it.
  TwoPanels() {
    d.resize(400, 300);
    label = static_cast<TBeschriftung*>(d.AddElement("TBeschriftung"));
    label->SetText("Pumpe Süd"_a);
    label->Alignment = taCenter;
    label->move(10, 12);
    frame = static_cast<TRahmen*>(d.AddElement("TRahmen"));
    frame->Bevel()->Shape = bsTopLine;
    frame->setGeometry(5, 40, 200, 8);
    sw1 = static_cast<TSchalter*>(d.AddElement("TSchalter"));
    sw1->ElementName = "S1";
    sw1->move(30, 60);
    d.SetAktiveFrontplatte(1);
    shape = static_cast<TFlaeche*>(d.AddElement("TFlaeche"));
    shape->ShapeControl()->Shape = stRoundSquare;
    shape->ShapeControl()->Brush.SetColor(0x00FF00);
    shape->setGeometry(100, 100, 50, 30);
    logo = static_cast<TLogo*>(d.AddElement("TLogo"));
    logo->move(200, 20);
    sw2 = static_cast<TSchalter*>(d.AddElement("TSchalter"));
    sw2->ElementName = "T1";
    sw2->SetTaster(true);
    sw2->SetDarstellung(dsButton);
    sw2->resize(80, 30);
    d.WebSortOrder = 4;
    d.HtmlHead = {"<h1>"};
    d.SetBorderWidth(1);
    // Back to panel 0, so every test starts with the label showing and the shape parked.
    d.SetAktiveFrontplatte(0);
  }
};

}  // namespace

TEST(Design, CreatesElementsByNameIgnoringCase) {
  TDesign d;
  TFP_Element* e = d.AddElement("TSCHALTER");
  EXPECT_EQ(e->ClassName(), "TSchalter");
  EXPECT_EQ(d.ElementCount(), 1);
  EXPECT_EQ(e->ZIndex, 1);
  EXPECT_TRUE(e->userEdit);
  EXPECT_FALSE(e->isEnabled());  // a design in edit mode disables its elements
  try {
    d.AddElement("TGibtEsNicht");
    FAIL();
  } catch (const std::runtime_error& err) {
    EXPECT_NE(std::string(err.what()).find("TGibtEsNicht"), std::string::npos);
  }
  // The failed call must not leave a half-made entry in the list.
  EXPECT_EQ(d.ElementCount(), 1);
  TFP_Element* label = d.AddElement("TBeschriftung");
  EXPECT_FALSE(label->ShowHint);
  EXPECT_TRUE(TDesign::IsDecoration(label));
  EXPECT_FALSE(TDesign::IsDecoration(e));
  d.RemoveElement(e);
  EXPECT_EQ(d.IndexOfElement(label), 0);
  d.RemoveElement(e);  // not in the list any more: nothing happens
  EXPECT_EQ(d.ElementCount(), 1);
}

// Reads the fields back in the order writeDesign puts them. The first integer is the element
// count; the unchecked reads only move the reader on to the published flag, so a field added to
// the section must be added here too.
TEST(Design, EmptySectionIsTheFixedTail) {
  TDesign d;
  ByteBuffer b = WriteDesign(d);
  TReader r(b);
  EXPECT_EQ(r.Integer(), 0);
  for (int i = 0; i < 6; ++i) r.Integer();
  r.Boolean();
  r.Boolean();
  r.Integer();
  EXPECT_FALSE(r.Boolean());  // no properties handler, no elements: not published
  r.Boolean();
  EXPECT_EQ(r.Integer(), 0);
  EXPECT_EQ(r.Integer(), 0);
  // Nothing may follow the last field, otherwise a reader of the enclosing stream would continue
  // at the wrong place.
  EXPECT_TRUE(r.AtEnd());
}

TEST(Design, SectionRoundTripsWithDecorationsAndSwitchesOnTwoPanels) {
  TwoPanels a;
  ByteBuffer section = WriteDesign(a.d);
  // The components' switches travel in the circuit section, each as its placement record.
  ByteBuffer s1, s2;
  {
    // Each switch gets its own buffer, so that its record can be read and compared alone.
    TWriter w1(s1), w2(s2);
    a.d.writeElement(a.sw1, w1);
    a.d.writeElement(a.sw2, w2);
  }

  TDesign b;
  b.resize(400, 300);
  {
    TReader r(section);
    b.readDesign(r, 44);
    EXPECT_TRUE(r.AtEnd());
  }
  // Six elements were placed, but the two switches stay out of the section, which leaves four. The
  // indexes close up as well: the logo is entry 4 in the first design and entry 3 here.
  ASSERT_EQ(b.ElementCount(), 4);
  EXPECT_EQ(b.Element(0)->ClassName(), "TBeschriftung");
  EXPECT_EQ(b.Element(3)->ClassName(), "TLogo");
  EXPECT_EQ(b.Element(2)->FrontplattenNR(), 1);
  EXPECT_EQ(b.Element(0)->pos(), QPoint(10, 12));
  EXPECT_EQ(static_cast<TBeschriftung*>(b.Element(0))->Text(), "Pumpe Süd"_a);
  EXPECT_EQ(static_cast<TRahmen*>(b.Element(1))->Bevel()->Shape, bsTopLine);
  EXPECT_EQ(b.WebSortOrder, 4);
  EXPECT_EQ(b.HtmlHead, (std::vector<std::string>{"<h1>"}));
  // The switches have to exist before their records are read, because readElement fills a given
  // element and does not create one.
  auto* c1 = static_cast<TSchalter*>(b.AddElement("TSchalter"));
  auto* c2 = static_cast<TSchalter*>(b.AddElement("TSchalter"));
  c2->SetTaster(true);
  {
    TReader r1(s1), r2(s2);
    b.readElement(c1, r1, 44);
    b.readElement(c2, r2, 44);
  }
  // The test sets neither the panel nor the display style on c2, so both values must come from its
  // record.
  EXPECT_EQ(c2->FrontplattenNR(), 1);
  EXPECT_EQ(c2->Darstellung(), dsButton);
  // The switches are now in the list of b, and the section must still equal the one written from
  // a: they neither add to its count nor change its decorations.
  EXPECT_EQ(WriteDesign(b), section);
  ByteBuffer t1, t2;
  {
    TWriter w1(t1), w2(t2);
    b.writeElement(c1, w1);
    b.writeElement(c2, w2);
  }
  EXPECT_EQ(t1, s1);
  EXPECT_EQ(t2, s2);
}

// Reads one buffer under different versions and lengths. It holds a single decoration record,
// since the switches of TwoPanels do not enter a section.
TEST(Design, OlderSectionsAndDamagedOnes) {
  TwoPanels a;
  a.d.DeleteDecorations();
  auto* label = static_cast<TBeschriftung*>(a.d.AddElement("TBeschriftung"));
  label->ZIndex = 7;
  ByteBuffer b = WriteDesign(a.d);
  {  // Version 39: only the decorations; the design's sort order takes its ZIndex.
    TDesign d;
    // The buffer carries sort order 4 and the label has ZIndex 7, so a result of 3 can only come
    // from this design's own ZIndex.
    d.ZIndex = 3;
    TReader r(b);
    d.readDesign(r, 39);
    EXPECT_EQ(d.ElementCount(), 1);
    EXPECT_EQ(d.WebSortOrder, 3);
    // The source design had border width 1. Version 39 does not take it from the stream, so the
    // width stays 0.
    EXPECT_EQ(d.BorderWidth(), 0);
  }
  {  // A section cut short leaves no half-read decorations behind.
    TDesign d;
    // The missing three bytes belong to the tail behind the decorations. The label has therefore
    // been read completely when the error comes, and it must still be taken out again.
    TReader r(b.data(), b.size() - 3);
    EXPECT_THROW(d.readDesign(r, 44), StreamError);
    EXPECT_EQ(d.ElementCount(), 0);
  }
  {  // An unknown class name fails the read and keeps the list as it was.
    ByteBuffer bad;
    TWriter w(bad);
    // An element count of 1 followed by a class name is enough, because the read already fails on
    // the name.
    w.Integer(1);
    w.String("TUnbekannt");
    TDesign d;
    // This frame stands for the existing content that a failed read must not touch.
    d.AddElement("TRahmen");
    TReader r(bad);
    EXPECT_THROW(d.readDesign(r, 44), std::runtime_error);
    EXPECT_EQ(d.ElementCount(), 1);
  }
}

// A selected element becomes a child of its selection frame, so its pos() is then relative to that
// frame. The section must still hold the position on the design, which is why the bytes are
// compared with a copy taken before selecting.
TEST(Design, SelectedElementIsWrittenWhereItIsAndGoesBackIntoItsFrame) {
  TwoPanels a;
  a.d.show();
  ByteBuffer plain = WriteDesign(a.d);
  a.d.SelectElement(0);
  a.d.SelectElement(1);
  ASSERT_TRUE(a.d.IsSelected(a.label));
  EXPECT_FALSE(a.d.SizerOf(a.label)->Sizeable());  // two frames: no handles
  // The frame reaches 6 pixels beyond the element on each side: 10 - 6 = 4, 12 - 6 = 6, and 12
  // more in width and height.
  EXPECT_EQ(a.d.SizerOf(a.label)->geometry(), QRect(4, 6, a.label->width() + 12, a.label->height() + 12));
  EXPECT_EQ(WriteDesign(a.d), plain);
  // Writing must not disturb the selection: afterwards the label sits in its frame again, at the 6
  // pixel margin.
  EXPECT_EQ(a.label->parentWidget(), a.d.SizerOf(a.label));
  EXPECT_EQ(a.label->pos(), QPoint(6, 6));
  a.d.DeselectElement(a.frame);
  EXPECT_TRUE(a.d.SizerOf(a.label)->Sizeable());  // one left: handles again
  // An index of -1 clears the whole selection, and the label returns to the design at its old
  // position.
  a.d.Deselect(-1);
  EXPECT_EQ(a.label->parentWidget(), &a.d);
  EXPECT_EQ(a.label->pos(), QPoint(10, 12));
  // Hits: the topmost element, edges included.
  EXPECT_EQ(a.d.ElementAt(QPoint(10, 12)), 0);
  EXPECT_EQ(a.d.ElementAt(QPoint(399, 299)), -1);
  a.d.hide();
}

// An element whose panel is not active stays in the list but is hidden. Activating its panel makes
// it a visible child of the design again.
TEST(Design, PanelsParkTheOtherElements) {
  TwoPanels a;
  a.d.show();
  EXPECT_TRUE(a.label->isVisible());
  EXPECT_FALSE(a.shape->isVisible());
  EXPECT_TRUE(a.shape->OnHiddenPanel());
  a.d.SetAktiveFrontplatte(1);
  EXPECT_FALSE(a.label->isVisible());
  EXPECT_TRUE(a.shape->isVisible());
  EXPECT_EQ(a.shape->parentWidget(), &a.d);
  // Moving the selection to another panel.
  a.d.SelectElement(a.d.IndexOfElement(a.shape));
  a.d.MoveSelectionToPanel(2);
  EXPECT_EQ(a.shape->FrontplattenNR(), 2);
  // Panel 1 is still active, so the shape moved to panel 2 is out of sight and may not keep a
  // selection frame.
  EXPECT_TRUE(a.d.Sizers().empty());
  LanguageIndex = 1;
  EXPECT_EQ(a.d.NewPanelCaption(), "Front panel 1");
  // LanguageIndex is global; without this reset later tests would see translated texts.
  LanguageIndex = 0;
  a.d.hide();
}

TEST(Design, ZOrderCommandsKeepTheRelativeOrder) {
  TDesign d;
  d.show();
  std::vector<TFP_Element*> e;
  for (int i = 0; i < 4; ++i) e.push_back(d.AddElement("TRahmen"));
  d.SelectElement(1);
  d.SelectElement(2);
  // The selected pair e1, e2 moves in front of e0, e3 in the list, each pair keeping its inner
  // order. ZIndex is numbered anew from 1, the rearmost element coming first.
  d.NachHintenSetzen();
  std::vector<TFP_Element*> expect = {e[1], e[2], e[0], e[3]};
  EXPECT_EQ(d.Elements(), expect);
  EXPECT_EQ(e[1]->ZIndex, 1);
  EXPECT_EQ(e[3]->ZIndex, 4);
  // The selection has survived the first command, so the same pair now moves to the end of the
  // list.
  d.NachVorneHolen();
  expect = {e[0], e[3], e[1], e[2]};
  EXPECT_EQ(d.Elements(), expect);
  d.Deselect(-1);
  // Stored z-indexes put the list back in order after loading.
  e[0]->ZIndex = 2;
  e[3]->ZIndex = 1;
  e[1]->ZIndex = 4;
  e[2]->ZIndex = 3;
  // Sorts by ascending ZIndex: e3 has 1, e0 has 2, e2 has 3 and e1 has 4.
  d.RestoreZOrder();
  expect = {e[3], e[0], e[2], e[1]};
  EXPECT_EQ(d.Elements(), expect);
  d.hide();
}

TEST(Design, ForwardsHotkeysAndResetsToEveryElement) {
  TwoPanels a;
  a.sw1->Vorgabe = true;
  a.sw1->Hotkeys[0]->Key = 'A';
  a.sw1->Hotkeys[0]->Action = 1;
  a.d.HotkeyDown('A', 0);
  EXPECT_TRUE(a.sw1->Eingeschaltet());
  a.d.HotkeyUp('A', 0);
  // Switched off by hand, so that the next check can only pass through SetzeVorgabe and not
  // through the hotkey's effect.
  a.sw1->SetEingeschaltet(false);
  a.d.SetzeVorgabe();
  EXPECT_TRUE(a.sw1->Eingeschaltet());
  EXPECT_FALSE(a.sw2->Eingeschaltet());
}

TEST(Design, EmptyNestedDesignsAndElementsRect) {
  TDesign outer;
  auto* inner = static_cast<TDesign*>(outer.AddElement("TDesign"));
  // Emptiness is judged through nested designs: a design that holds only an empty design is empty,
  // and one frame inside the inner design changes that.
  EXPECT_TRUE(TDesign::IsDesignEmpty(&outer));
  inner->AddElement("TRahmen");
  EXPECT_FALSE(TDesign::IsDesignEmpty(&outer));
  TDesign d;
  EXPECT_EQ(d.GetElementsRect(), QRect(0, 0, 0, 0));
  // Folder and extension are dropped and the rest is put in upper case, with either kind of path
  // separator. The sharp s has no single capital here and stays as it is.
  EXPECT_EQ(TDesign::ProjectBaseName("C:\\Mess\\Anlage.prj"), "ANLAGE");
  EXPECT_EQ(TDesign::ProjectBaseName("/x/größe.prj"_a), "GRÖßE"_a);
}

TEST(Decorations, DefaultsAndTheirRecords) {
  PanelColor = kDefaultPanelColor;
  TBeschriftung label;
  EXPECT_EQ(label.size(), QSize(60, 20));
  EXPECT_EQ(label.Text(), "Text");
  EXPECT_EQ(label.Font.Name(), "Arial");
  EXPECT_EQ(label.Font.Size(), 9);
  EXPECT_FALSE(label.WebTitle);
  EXPECT_FALSE(label.IsPublished());
  // Text is cut to 60 characters, not refused.
  label.SetText(std::string(70, 'x'));
  EXPECT_EQ(label.Text().size(), 60u);

  // An alignment outside 0..2 leaves the alignment as it was.
  ByteBuffer b;
  {
    TWriter w(b);
    label.writeToStream(w);
  }
  TFP_Element probe;
  ByteBuffer base;
  {
    TWriter w(base);
    probe.writeToStream(w);
  }
  // The label's record starts with the common element record. Its length is measured on a plain
  // element, so only the distance from there to the alignment byte is fixed here. A field added to
  // the label before the alignment must be counted in, or the 7 lands in another field.
  const size_t alignAt = base.size() + 32 + 2 + 1 + 4;
  b[alignAt] = 7;
  TBeschriftung back;
  back.Alignment = taCenter;
  TReader r(b);
  back.readFromStream(r, 44);
  EXPECT_EQ(back.Alignment, taCenter);

  TLogo logo;
  EXPECT_EQ(logo.Hint, "Bitmap");
  EXPECT_EQ(logo.Picture().Width(), 40);
  EXPECT_EQ(logo.size(), QSize(40, 40));
  EXPECT_TRUE(logo.IsPublished());
  // A file that cannot be loaded leaves the 40 x 40 placeholder with its crossed diagonals.
  logo.LoadPicture("gibt_es_nicht.bmp");
  EXPECT_EQ(logo.Picture().Pixel(20, 20), clBlack);  // on the diagonals
  EXPECT_EQ(logo.Picture().Pixel(20, 5), clWhite);
  // The record ends with the element's size, not the picture's.
  logo.resize(90, 70);
  ByteBuffer lb;
  {
    TWriter w(lb);
    logo.writeToStream(w);
  }
  ASSERT_GE(lb.size(), 4u);
  const size_t n = lb.size();
  // Width and height are the last two 16-bit values, low byte first. 90 x 70 differs from the 40 x
  // 40 picture, so the two sizes cannot be confused.
  EXPECT_EQ(lb[n - 4] | (lb[n - 3] << 8), 90);
  EXPECT_EQ(lb[n - 2] | (lb[n - 1] << 8), 70);
}

// The order of the dialog's list differs from the stored codes, so both directions go through a
// mapping. Reordering the list without it would change what a chosen entry stores.
TEST(Decorations, DialogListsMapToStoredCodes) {
  EXPECT_EQ(TRahmen::ShapeOfEntry(4), bsTopLine);
  EXPECT_EQ(TRahmen::EntryOfShape(bsFrame), 0);
  EXPECT_EQ(TFlaeche::ShapeOfEntry(5), stRoundSquare);
  EXPECT_EQ(TFlaeche::ShapeOfEntry(0), stCircle);
}

TEST(Render, Decorations) {
  PanelColor = kDefaultPanelColor;
  TBeschriftung label;
  QImage img = label.RenderToImage();
  SaveRender(img, "deko_label");
  EXPECT_EQ(PixelAt(img, 59, 0), kDefaultPanelColor);
  // Looks for any black pixel in the left half, since the exact place of the strokes depends on
  // the font.
  bool ink = false;
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 20; ++y) ink |= PixelAt(img, x, y) == clBlack;
  EXPECT_TRUE(ink);  // "Text" at the left in black

  TRahmen frame;
  frame.resize(60, 30);
  frame.Bevel()->Shape = bsTopLine;
  img = frame.RenderToImage();
  SaveRender(img, "deko_frame_topline");
  // The line is two pixels high, a shadow row above a highlight row, and the rest keeps the panel
  // colour.
  EXPECT_EQ(PixelAt(img, 30, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(img, 30, 1), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(PixelAt(img, 30, 29), kDefaultPanelColor);
  frame.Bevel()->Shape = bsBox;
  SaveRender(frame.RenderToImage(), "deko_frame_box");

  TFlaeche shape;
  shape.resize(60, 40);
  img = shape.RenderToImage();
  SaveRender(img, "deko_shape");
  EXPECT_EQ(PixelAt(img, 0, 0), clBlack);
  EXPECT_EQ(PixelAt(img, 30, 20), clWhite);
  shape.ShapeControl()->Shape = stCircle;
  img = shape.RenderToImage();
  // With a circle the corner lies outside the shape and shows the panel colour.
  EXPECT_EQ(PixelAt(img, 1, 1), kDefaultPanelColor);

  TLogo logo;
  img = logo.RenderToImage();
  SaveRender(img, "deko_logo");
  EXPECT_EQ(PixelAt(img, 10, 10), clBlack);
  EXPECT_EQ(PixelAt(img, 10, 20), clWhite);

  TDesign d;
  d.resize(120, 80);
  GridVisible = true;
  img = d.RenderToImage();
  // GridVisible is global and is reset straight after rendering, so that other renders stay
  // without a grid.
  GridVisible = false;
  SaveRender(img, "design_grid");
  EXPECT_EQ(PixelAt(img, 16, 5), GridColor);
  EXPECT_EQ(PixelAt(img, 17, 5), kDefaultPanelColor);
}

TEST(Design, TransparentElementsShowWhatLiesUnderThem) {
  PanelColor = kDefaultPanelColor;
  TDesign d;
  d.resize(200, 100);
  // Without this the design takes the panel colour, and the green set next would not show.
  d.HintergrundWieFrontplatte = false;
  d.SetHintergrundFarbe(RGB(0, 200, 0));
  auto* shape = static_cast<TFlaeche*>(d.AddElement("TFlaeche"));
  shape->setGeometry(0, 0, 100, 100);
  shape->ShapeControl()->Brush.SetColor(RGB(0, 0, 255));
  auto* label = static_cast<TBeschriftung*>(d.AddElement("TBeschriftung"));
  label->setGeometry(50, 40, 100, 20);
  // Without text no letter can cover the pixels checked below.
  label->SetText("");
  label->SetBisteTransparent(true);
  d.show();
  d.RefreshTransparent();
  EXPECT_TRUE(label->isVisible());
  QImage img = label->RenderToImage();
  SaveRender(d.RenderToImage(), "design_transparent_label");
  // The label starts at x = 50, so its pixel 10 lies at 60 on the design, inside the shape. Pixel
  // 90 lies at 140, past the shape, and pixel 49 lies at 99, the shape's last column.
  EXPECT_EQ(PixelAt(img, 10, 10), RGB(0, 0, 255));   // over the shape
  EXPECT_EQ(PixelAt(img, 90, 10), RGB(0, 200, 0));   // over the design
  EXPECT_EQ(PixelAt(img, 49, 10), clBlack);          // the shape's outline
  // Parked on another panel it paints as an ordinary element.
  label->SetFrontplattenNR(1);
  d.SetAktiveFrontplatte(0);
  ASSERT_TRUE(label->OnHiddenPanel());
  img = label->RenderToImage();
  EXPECT_EQ(PixelAt(img, 90, 10), kDefaultPanelColor);
  d.hide();
}
