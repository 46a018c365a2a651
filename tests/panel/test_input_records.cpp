// Element records of the value inputs, lists, thumbwheel, joystick and keyboard: byte-exact round
// trips, the layout of their own fields, damaged records, and how they look.
#include <gtest/gtest.h>

#include <memory>

#include "RenderUtil.h"
#include "core/Limits.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "platform/qt/QtCanvas.h"
#include "panel/inputs/BT_InputComponents.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "panel/inputs/FP_Raendel.h"
#include "panel/FP_Registry.h"
#include "panel/inputs/FP_Setliste.h"
#include "platform/Ansi.h"
#include "platform/Locale.h"

namespace {

// Looks the class up by name and calls its factory with a null parent, so the returned pointer is
// the sole owner. An unregistered name gives null, which the round trip test checks before it uses
// the element.
std::unique_ptr<TFP_Element> Make(const std::string& cls) {
  const TFPElementFactory* f = FindElementClass(cls);
  if (!f) return nullptr;
  return std::unique_ptr<TFP_Element>((*f)(nullptr));
}

// Writes the complete record through the virtual writeToStream: the element base first, then the
// fields of the class itself.
ByteBuffer Record(TFP_Element& e) {
  ByteBuffer b;
  TWriter w(b);
  e.writeToStream(w);
  return b;
}

// The bytes the element writes after the element base.
ByteBuffer OwnPart(TFP_Element& e) {
  // The qualified call skips the override and writes the base alone. Its length is the offset at
  // which the class's own fields start in the full record, which holds only as long as every
  // writer puts the base first.
  ByteBuffer base;
  TWriter w(base);
  e.TFP_Element::writeToStream(w);
  ByteBuffer all = Record(e);
  return ByteBuffer(all.begin() + static_cast<std::ptrdiff_t>(base.size()), all.end());
}

// Each element with settings away from its defaults.
void Customise(TFP_Element& e) {
  // Hint and hotkey belong to the element base, so they are changed for every class before the
  // casts pick the branch with that class's own settings.
  e.Hint = "Probe";
  e.Hotkeys[1]->Key = 'K';
  e.Hotkeys[1]->Action = 1;
  if (auto* n = qobject_cast<TNumEingabe*>(&e)) {
    n->Vorgabe = -12.625;
    n->SetZeichenFarbe(0x123456);
    n->SetHintergrundFarbe(0x654321);
    n->resize(120, 25);
  } else if (auto* s = qobject_cast<TFP_Str_Edit*>(&e)) {
    s->Vorgabe = "Grüße"_a;
    s->SetZeichenFarbe(0x00AA00);
    s->resize(200, 30);
  } else if (auto* h = qobject_cast<THexInput*>(&e)) {
    h->ZeichenFarbe = 0x0000FF;
    h->Vorgabe = 9;
    h->Dezimal = true;
    h->resize(40, 60);
  } else if (auto* l = qobject_cast<TSetliste*>(&e)) {
    l->SetFontColor(0xFF0000);
    l->Vorgabe = 2;
  } else if (auto* a = qobject_cast<TAuswahlliste*>(&e)) {
    a->SetEntries({"eins", "zwei", "drei"});
    a->SetZeichenFarbe(0xFFFFFF);
    a->Vorgabe = 1;
  } else if (auto* r = qobject_cast<TFPRaendel*>(&e)) {
    r->Waagerecht = true;
    r->Knopf()->KnurlColor = 0x00FFFF;
    r->resize(40, 16);
  } else if (auto* j = qobject_cast<TFPJoystick*>(&e)) {
    // Both coordinates lie inside -100..100. A preset outside that range would be cut on reading,
    // and the record written back would differ.
    j->Vorgabe = {-40, 60};
    j->Mittelstellung = false;
    j->AutoRueckstellung = true;
    j->Knopf()->Color = 0xFF00FF;
    j->resize(120, 100);
  } else if (auto* t = qobject_cast<TTastatur*>(&e)) {
    t->MemoFont.SetName("Courier New");
    t->MemoFont.SetHeight(-16);
    t->MemoFont.SetStyle(fsBold | fsItalic);
    t->MemoFont.SetColor(0x0000AA);
    t->resize(150, 40);
  }
}

// Drives both the round trip and the render test. A class added here also needs a branch in
// Customise, otherwise its own fields are compared at their defaults, where a field that is never
// read back goes unnoticed.
const char* const kClasses[] = {"TNumEingabe", "TFP_Str_Edit", "THexInput", "TSetliste",
                                "TAuswahlliste", "TFPRaendel", "TFPJoystick", "TTastatur"};

}  // namespace

TEST(InputRecords, EveryClassRoundTripsByteForByte) {
  for (const char* cls : kClasses) {
    auto a = Make(cls);
    ASSERT_NE(a, nullptr) << cls;
    EXPECT_EQ(a->ClassName(), cls);
    Customise(*a);
    // 44 is the record version handed to the reader. Writing the second element out again compares
    // all stored fields at once, while AtEnd catches a reader that stops short of what the writer
    // produced.
    const ByteBuffer first = Record(*a);
    auto b = Make(cls);
    TReader r(first);
    b->readFromStream(r, 44);
    EXPECT_TRUE(r.AtEnd()) << cls;
    EXPECT_EQ(Record(*b), first) << cls;
    EXPECT_EQ(b->size(), a->size()) << cls;
    // A record cut anywhere is a read error, never a partial element that claims success.
    for (std::size_t cut : {first.size() - 1, first.size() / 2}) {
      // A fresh element for each cut, since a failed read may leave the previous one half filled.
      // Cutting a single byte damages just the last field, cutting at half hits the record much
      // earlier.
      auto c = Make(cls);
      TReader t(first.data(), cut);
      EXPECT_THROW(c->readFromStream(t, 44), StreamError) << cls << " cut at " << cut;
    }
  }
}

TEST(InputRecords, OwnFieldsAreLaidOutAsStored) {
  TNumEingabe n;
  n.Vorgabe = 1.5;
  n.SetHintergrundFarbe(0x010203);
  n.SetZeichenFarbe(0x0A0B0C);
  const ByteBuffer own = OwnPart(n);
  TReader r(own);
  // The size was never set here, so 96 x 21 is the default, stored width first.
  EXPECT_EQ(r.Integer(), 96);
  EXPECT_EQ(r.Integer(), 21);
  double v = 0;
  r.Raw(&v, 8);
  EXPECT_EQ(v, 1.5);
  // 1.5 as an IEEE double, little-endian.
  EXPECT_EQ(ByteBuffer(own.end() - 16, own.end() - 8), (ByteBuffer{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
  // Background before character colour, four raw bytes each. These last eight bytes are why the
  // double above is found between 16 and 8 bytes from the end.
  EXPECT_EQ(r.RawI32(), 0x010203);
  EXPECT_EQ(r.RawI32(), 0x0A0B0C);
  EXPECT_TRUE(r.AtEnd());

  THexInput h;
  h.Vorgabe = 7;
  const ByteBuffer hex = OwnPart(h);
  TReader hr(hex);
  EXPECT_EQ(hr.RawI32(), 0x00FF00);
  EXPECT_EQ(hr.RawI32(), 0);
  EXPECT_EQ(hr.Integer(), 7);
  EXPECT_FALSE(hr.Boolean());
  EXPECT_TRUE(hr.AtEnd());
  // Records before version 3 end without the range flag (and have a short element base).
  ByteBuffer old;
  TWriter ow(old);
  // An Integer and a Boolean make up the whole short base. Two colours and the preset follow, and
  // the data stops there: a reader that asked for the flag at version 2 would run off the end and
  // throw.
  ow.Integer(0);
  ow.Boolean(false);
  ow.RawI32(0x00FF00);
  ow.RawI32(0);
  ow.Integer(12);
  THexInput back;
  TReader br(old);
  back.readFromStream(br, 2);
  // The preset becomes the current value on loading, and 12 is shown as the hexadecimal digit C.
  EXPECT_EQ(back.Stand(), 12);
  EXPECT_EQ(back.ShownChar(), 'C');

  TFPRaendel w;
  const ByteBuffer wheel = OwnPart(w);
  TReader wr(wheel);
  EXPECT_EQ(wr.RawI16(), 32);  // height first
  EXPECT_EQ(wr.RawI16(), 16);
  // 8421504 is 0x808080, a medium grey with 128 in each channel.
  EXPECT_EQ(wr.Integer(), 8421504);
  EXPECT_FALSE(wr.Boolean());

  TTastatur t;
  const ByteBuffer keyboard = OwnPart(t);
  TReader tr(keyboard);
  // Width and height, then the font as name, height, one style byte and colour, and finally a
  // second colour, white.
  EXPECT_EQ(tr.Integer(), 128);
  EXPECT_EQ(tr.Integer(), 32);
  EXPECT_EQ(tr.String(), "Arial");
  EXPECT_EQ(tr.Integer(), -13);
  EXPECT_EQ(tr.RawU8(), 0);
  EXPECT_EQ(tr.RawI32(), 0);
  EXPECT_EQ(tr.RawI32(), 0xFFFFFF);
  EXPECT_TRUE(tr.AtEnd());
}

TEST(InputRecords, DamagedSizesAndCountsAreBounded) {
  // A selection list that claims a billion entries fails at the end of its data.
  TAuswahlliste a;
  ByteBuffer b;
  TWriter w(b);
  a.TFP_Element::writeToStream(w);
  // The count promises far more than the single entry that follows. Reserving memory by the count
  // up front could fail with an allocation error in place of the StreamError expected here.
  w.Integer(1000000000);
  w.String("x");
  TAuswahlliste back;
  TReader r(b);
  EXPECT_THROW(back.readFromStream(r, 44), StreamError);
  // Sizes outside 16 bits are cut.
  TNumEingabe n;
  ByteBuffer nb;
  TWriter nw(nb);
  n.TFP_Element::writeToStream(nw);
  // The width is cut to the largest element extent. The height of -5 would fit 16 bits but still
  // becomes 0, so the lower bound is zero.
  nw.Integer(2000000000);
  nw.Integer(-5);
  double v = 0;
  // The rest of the record is complete, so the read succeeds and the sizes are the only thing put
  // to the test.
  nw.Raw(&v, 8);
  nw.RawI32(0);
  nw.RawI32(0);
  TNumEingabe nback;
  TReader nr(nb);
  nback.readFromStream(nr, 44);
  EXPECT_EQ(nback.width(), limits::kMaxElementExtent);
  EXPECT_EQ(nback.height(), 0);
  // A joystick preset beyond -100..100 is cut to the field.
  TFPJoystick j;
  ByteBuffer jb;
  TWriter jw(jb);
  j.TFP_Element::writeToStream(jw);
  jw.RawI16(96);
  jw.RawI16(96);
  // X goes from 5000 to 100 and Y from -5000 to -100. The live value has to follow the cut preset,
  // not the stored one.
  jw.Integer(5000);
  jw.Integer(-5000);
  jw.Boolean(true);
  jw.Boolean(false);
  jw.Integer(255);
  TFPJoystick jback;
  TReader jr(jb);
  jback.readFromStream(jr, 44);
  EXPECT_EQ(jback.Vorgabe, (TPoint{100, -100}));
  EXPECT_EQ(jback.GetValue(), (TPoint{100, -100}));
}

TEST(InputRender, EachElementShowsItsFace) {
  // Pins the decimal separator, so that 3.25 is drawn the same whatever the locale of the machine.
  FixedLocale point(".");
  ScopedLocale use(point);
  for (const char* cls : kClasses) {
    auto e = Make(cls);
    if (auto* n = qobject_cast<TNumEingabe*>(e.get())) n->ShowValue(3.25);
    if (auto* s = qobject_cast<TFP_Str_Edit*>(e.get())) s->ShowValue("Hallo");
    if (auto* h = qobject_cast<THexInput*>(e.get())) h->SetStand(11);
    if (auto* a = qobject_cast<TAuswahlliste*>(e.get())) {
      a->SetEntries({"Eins", "Zwei"});
      a->Select(1);
    }
    if (auto* l = qobject_cast<TSetliste*>(e.get())) {
      l->List()->addItem("Abend");
      l->List()->addItem("Morgen");
      l->Select(1);
    }
    if (auto* t = qobject_cast<TTastatur*>(e.get())) t->Memo()->setPlainText("ASCII");
    if (auto* j = qobject_cast<TFPJoystick*>(e.get())) j->SetValue({50, 50});
    e->show();
    // Taken while the element is enabled. The pixel probes below read this image; the disabled
    // rendering is just saved.
    const QImage img = e->RenderToImage();
    SaveRender(img, std::string("input_") + cls);
    // In the designer the elements are disabled; they keep their face.
    e->setEnabled(false);
    SaveRender(e->RenderToImage(), std::string("input_design_") + cls);
    e->setEnabled(true);
    ASSERT_EQ(img.size(), e->size()) << cls;
    if (auto* h = qobject_cast<THexInput*>(e.get())) {
      // The digit in green on black, above the buttons.
      bool green = false;
      // Stops above the buttons, so green found here must come from the digit. One pixel of the
      // exact colour is enough, as smoothed edges may be blended.
      for (int y = 0; y < h->height() - h->PlusButton()->height(); ++y)
        for (int x = 0; x < h->width(); ++x) green |= PixelAt(img, x, y) == 0x00FF00;
      EXPECT_TRUE(green);
      EXPECT_EQ(PixelAt(img, 2, 2), 0);
    }
    if (auto* j = qobject_cast<TFPJoystick*>(e.get())) {
      const TPoint c = j->KnobCentre();
      // The knob centre counts Y from the bottom, the image from the top, hence height minus Y.
      // Red sits in the low byte of a TColor, so 255 is pure red.
      EXPECT_EQ(PixelAt(img, c.X + 4, j->height() - c.Y + 4), 255);  // the red knob
      EXPECT_EQ(PixelAt(img, 12, 12), 0);                             // black field
    }
    if (auto* r = qobject_cast<TFPRaendel*>(e.get())) {
      // Darker at the ends than in the middle.
      const TColor end = PixelAt(img, 8, 3), mid = PixelAt(img, 9, 15);
      EXPECT_LT(end & 0xFF, mid & 0xFF) << std::hex << end << " " << mid;
      (void)r;
    }
  }
}

TEST(InputRender, ComponentSymbols) {
  // One image per symbol, with the body where the board puts it; the probes look at the marks
  // that tell the classes apart.
  for (const char* cls : {"TBTNumEingabe", "TBTStrEdit", "TBTHexInput", "TBTSetliste", "TBTAuswahlliste",
                          "TBTRaendel", "TBTJoyst", "TBTTastatur"}) {
    auto obj = CreateBauteil(cls);
    auto* c = dynamic_cast<TIOBauteil*>(obj.get());
    ASSERT_NE(c, nullptr);
    // MoveBy takes a distance, so the difference brings the reference point to (200, 200). The
    // bounds are read afterwards because they are board coordinates.
    c->MoveBy({200 - c->X, 200 - c->Y});
    TRect r = c->Bounds();
    QImage img(r.Right - r.Left + 20, r.Bottom - r.Top + 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QtCanvas canvas(&img);
      // Leaves a margin of 10 pixels: with Left = 180 the origin is 170, and board x 180 lands on
      // image column 10.
      canvas.SetWindowOrg(r.Left - 10, r.Top - 10);
      c->Paint(canvas);
    }
    SaveRender(img, std::string("symbol_") + cls);
    // The body centre, shifted by the same origin as the canvas. With Left = 180 and a body from
    // 190 to 230, the centre 210 becomes column 40.
    const int cx = (c->Body.Left + c->Body.Right) / 2 - (r.Left - 10);
    const int cy = (c->Body.Top + c->Body.Bottom) / 2 - (r.Top - 10);
    const std::string name = cls;
    if (name == "TBTNumEingabe") {  // black field
      EXPECT_EQ(PixelAt(img, cx - 34, cy), 0) << name;
    }
    if (name == "TBTHexInput") {  // blue box
      // Blue is the high byte of a TColor, so 0x800000 is a dark blue.
      EXPECT_EQ(PixelAt(img, cx - 14, cy + 20), 0x800000) << name;
    }
    if (name == "TBTRaendel" || name == "TBTJoyst") {
      EXPECT_EQ(PixelAt(img, cx - 5, cy - 20), 0xFFFFFF) << name;
    }
    if (name == "TBTAuswahlliste") {  // the triangle
      EXPECT_EQ(PixelAt(img, cx, cy - 30), 0) << name;
    }
  }
}
