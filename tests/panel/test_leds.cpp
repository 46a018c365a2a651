// Panel LEDs and the LED components: colours, record, painting, the sensor, the steps.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <cstdlib>
#include <initializer_list>
#include <memory>

#include "core/Registry.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/displays/BT_LEDs.h"
#include "panel/displays/FP_PanelLED.h"
#include "panel/FP_Registry.h"
#include "platform/Ansi.h"
#include "platform/qt/QtCanvas.h"
#include "RenderUtil.h"

namespace {

// An output pin that stands in for a net's driver.
struct Source {
  TBauteilPin pin;
  void Drive(TIOBauteil& c, int input, Value v) {
    pin.Val = v;
    c.Input(input).Source = &pin;
  }
};

template <class T>
std::unique_ptr<T> Make(const char* cls) {
  std::unique_ptr<TBauteil> b = CreateBauteil(cls);
  auto* t = dynamic_cast<T*>(b.get());
  if (t) b.release();
  return std::unique_ptr<T>(t);
}

QRgb Rgb(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

int CountColour(const QImage& img, TColor c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (Rgb(c) & 0xFFFFFF)) ++n;
  return n;
}


// The smallest rectangle holding every pixel of a colour (empty when none).
QRect Spread(const QImage& img, std::initializer_list<TColor> colours) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      for (TColor c : colours)
        if ((img.pixel(x, y) & 0xFFFFFF) == (Rgb(c) & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
  return box;
}

constexpr TColor kLabelColour = 0xFF0000;  // blue, seen nowhere else on a lit green LED

void Label(TPLED& led, const std::string& text) {
  led.Text = text;
  led.Font.SetName("Arial");
  led.Font.SetHeight(-13);
  led.Font.SetStyle(fsBold);
  led.Font.SetColor(kLabelColour);
}

// Where the LED's text lies: the text's own box as the canvas measures it, placed where the
// LED writes it (centred in the inner rectangle).
QRect TextBox(const TPLED& led, const QRect& inner) {
  QImage scratch(1, 1, QImage::Format_RGB32);
  QtCanvas c(&scratch);
  c.Font = led.Font;
  const TSize ext = c.TextExtent(led.Text);
  return QRect(inner.left() + (inner.width() - ext.cx) / 2, inner.top() + (inner.height() - ext.cy) / 2, ext.cx, ext.cy);
}

}  // namespace

TEST(PanelLed, CurrentColourFollowsKindStateAndStatus) {
  TPLED plain;
  EXPECT_EQ(plain.ClassName(), "TPLED");
  EXPECT_EQ(plain.width(), 16);
  EXPECT_EQ(plain.height(), 16);
  EXPECT_EQ(plain.Hint, "LED");
  EXPECT_TRUE(plain.GetBisteTransparent());
  EXPECT_EQ(plain.CurrentColor(), 0x808080);
  plain.SetEingeschaltet(true);
  EXPECT_EQ(plain.CurrentColor(), 0x00FF00);

  TDuoLED duo;
  EXPECT_EQ(duo.Hint, "Duo-LED");
  const struct {
    int status;
    TColor colour;
    bool on;
  } table[] = {{0, 0x808080, false}, {1, 0x00FF00, true}, {2, 0x0000FF, true}, {3, 0x00FFFF, true}, {7, 0x808080, false}};
  for (const auto& t : table) {
    duo.SetDuoLEDStatus(t.status);
    EXPECT_EQ(duo.CurrentColor(), t.colour) << t.status;
    EXPECT_EQ(duo.Eingeschaltet(), t.on) << t.status;
  }
  EXPECT_EQ(duo.DuoLEDStatus(), 0);

  // An RGB LED shows its colour whether on or not, black included.
  TRGBLED rgb;
  EXPECT_EQ(rgb.CurrentColor(), 0);
  rgb.SetRGBFarbe(0x8000FF);
  EXPECT_EQ(rgb.CurrentColor(), 0x8000FF);

  // The element class is found whatever the letter case.
  ASSERT_NE(FindElementClass("TPLed"), nullptr);
  EXPECT_EQ(RegisteredElementName("tpled"), "TPLED");

  // The round shape keeps its proportions, the others do not.
  EXPECT_EQ(plain.GetAspectRatio(), 1.0);
  plain.SetShape(lsDreieckOben);
  EXPECT_EQ(plain.GetAspectRatio(), 0.0);
}

TEST(PanelLed, RecordRoundTripsAndOlderVersionsReadTheirFields) {
  TPLED a;
  a.SetShape(lsEckig);
  a.LED1Color = 0x010203;
  a.LED2Color = 0x040506;
  a.LED12Color = 0x070809;
  a.Text = "Öl"_a;
  a.Font.SetName("Arial");
  a.Font.SetHeight(-13);
  a.Font.SetStyle(fsBold | fsStrikeOut);
  a.Font.SetColor(0x0A0B0C);
  ByteBuffer out;
  TWriter w(out);
  a.writeToStream(w);

  // The LED's own fields after the element record.
  ByteBuffer base;
  TWriter bw(base);
  a.TFP_Element::writeToStream(bw);
  ByteBuffer own(out.begin() + static_cast<std::ptrdiff_t>(base.size()), out.end());
  ByteBuffer expected;
  TWriter ew(expected);
  ew.RawI32(0x010203);
  ew.RawI32(a.Color());
  ew.RawU8(1);
  ew.RawI16(0);
  ew.RawI32(0x040506);
  ew.RawI32(0x070809);
  ew.String("Öl"_a);
  ew.String("Arial");
  ew.Integer(-13);
  ew.Boolean(true);
  ew.Boolean(false);
  ew.Boolean(false);
  ew.Boolean(true);
  ew.Integer(0x0A0B0C);
  EXPECT_EQ(own, expected);

  TPLED b;
  TReader r(out);
  b.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(b.Shape(), lsEckig);
  EXPECT_EQ(b.LED2Color, 0x040506);
  EXPECT_EQ(b.Text, "Öl"_a);
  EXPECT_EQ(b.Font.Style(), fsBold | fsStrikeOut);
  EXPECT_EQ(b.Font.Color(), 0x0A0B0C);

  // Version 2: no second colours, no text; version 39: the legacy size shapes the element.
  auto old = [](int version, int shape, int size, TColor frame) {
    ByteBuffer buf;
    TWriter ow(buf);
    ow.Integer(3);       // z-index
    ow.Boolean(true);    // transparent
    if (version > 2) {
      ow.Integer(0);     // panel
      ow.String("alt");  // hint
      ow.Boolean(false);
    }
    ow.RawI32(0x00FF00);
    ow.RawI32(frame);
    ow.RawU8(static_cast<std::uint8_t>(shape));
    ow.RawI16(static_cast<std::int16_t>(size));
    if (version >= 3) {
      ow.RawI32(0x111111);
      ow.RawI32(0x222222);
    }
    return buf;
  };
  TPLED v2;
  const TColor frameBefore = v2.Color();
  ByteBuffer b2 = old(2, 0, 24, -5);
  TReader r2(b2, 2);
  v2.readFromStream(r2, 2);
  EXPECT_TRUE(r2.AtEnd());
  EXPECT_EQ(v2.LED2Color, 0x0000FF);
  EXPECT_EQ(v2.LED12Color, 0x00FFFF);
  EXPECT_EQ(v2.Text, "");
  EXPECT_EQ(v2.Color(), frameBefore);  // a negative frame colour is ignored
  EXPECT_EQ(v2.size(), QSize(24, 24));

  TPLED v39;
  ByteBuffer b39 = old(39, 2, 20, 0x123456);
  TReader r39(b39, 39);
  v39.readFromStream(r39, 39);
  EXPECT_TRUE(r39.AtEnd());
  EXPECT_EQ(v39.size(), QSize(10, 20));
  EXPECT_EQ(v39.Shape(), lsEckig);
  EXPECT_EQ(v39.LED2Color, 0x111111);
  EXPECT_EQ(v39.Color(), 0x123456);
}

TEST(PanelLed, PaintsItsShapeInTheCurrentColour) {
  TPLED led;
  led.SetBisteTransparent(false);
  led.resize(20, 20);
  QImage dark = led.RenderToImage();
  EXPECT_EQ(dark.pixel(10, 10) & 0xFFFFFF, Rgb(0x808080) & 0xFFFFFF);
  led.SetEingeschaltet(true);
  QImage lit = led.RenderToImage();
  EXPECT_EQ(lit.pixel(10, 10) & 0xFFFFFF, Rgb(0x00FF00) & 0xFFFFFF);
  // Round: the corners inside the frame stay background.
  EXPECT_NE(lit.pixel(2, 2) & 0xFFFFFF, Rgb(0x00FF00) & 0xFFFFFF);
  led.SetShape(lsEckig);
  EXPECT_EQ(led.RenderToImage().pixel(2, 2) & 0xFFFFFF, Rgb(0x00FF00) & 0xFFFFFF);

  // The text shape: nothing without a text; the text in the LED's colour with one.
  led.SetShape(lsLeuchttext);
  led.resize(60, 30);
  EXPECT_EQ(CountColour(led.RenderToImage(), 0x00FF00), 0);
  EXPECT_EQ(CountColour(led.RenderToImage(), 0xC0C0C0), 0);
  led.Text = "WWW";
  led.Font.SetName("Arial");
  led.Font.SetHeight(-20);
  led.Font.SetStyle(fsBold);
  EXPECT_GT(CountColour(led.RenderToImage(), 0x00FF00), 10);
  led.SetEingeschaltet(false);
  QImage off = led.RenderToImage();
  EXPECT_EQ(CountColour(off, 0x00FF00), 0);
  EXPECT_GT(CountColour(off, 0x808080), 10);
}

// The text is written over the LED, centred, and the lamp fills the element whatever its text:
// wide, tall and lamp-sized elements, every figure, a text wider than the element too.
TEST(PanelLed, TextIsWrittenOverTheWholeLampCentred) {
  struct Case {
    int shape, w, h;
    const char* text;
  } cases[] = {
      {lsRund, 16, 16, "1"},     {lsRund, 16, 16, "Motor"}, {lsEckig, 90, 20, "Motor"}, {lsRund, 60, 50, "Motor"},
      {lsEckig, 24, 60, "M"},    {lsDreieckOben, 50, 40, "A"}, {lsDreieckRechts, 90, 30, "Motor"},
      {lsEckig, 20, 20, "Motor"},
  };
  for (const Case& k : cases) {
    const std::string name = "led_text_" + std::to_string(k.shape) + "_" + std::to_string(k.w) + "x" +
                             std::to_string(k.h) + "_" + k.text;
    SCOPED_TRACE(name);
    TPLED led;
    led.SetBisteTransparent(false);
    led.SetShape(k.shape);
    led.resize(k.w, k.h);
    Label(led, k.text);
    led.SetEingeschaltet(true);
    const QImage img = led.RenderToImage();
    SaveRender(img, name);
    const int fw = led.FrameWidth();
    const QRect inner(fw, fw, k.w - 2 * fw, k.h - 2 * fw);
    // The whole lamp: its figure (fill and silver rim) reaches every side of the inner
    // rectangle it is drawn in (a triangle's flat sides one pixel short, as the figure says).
    const QRect lamp = Spread(img, {0x00FF00, 0xC0C0C0});
    EXPECT_LE(lamp.left(), inner.left()) << lamp.x() << "," << lamp.y() << " " << lamp.width() << "x" << lamp.height();
    EXPECT_LE(lamp.top(), inner.top());
    EXPECT_GE(lamp.right(), inner.right() - 1);
    EXPECT_GE(lamp.bottom(), inner.bottom() - 1);
    // The text over it: its pixels within the text's box centred in the element, centred as well
    // (a glyph's sides may differ by a pixel or two) and on the lamp.
    const QRect ink = Spread(img, {kLabelColour});
    ASSERT_FALSE(ink.isEmpty());
    const QRect box = TextBox(led, inner).intersected(img.rect());
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink))
        << "text at " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height() << ", its box "
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    EXPECT_LE(std::abs((ink.left() + ink.right() + 1) - k.w), 4) << "left " << ink.left() << ", right " << ink.right();
    EXPECT_TRUE(lamp.intersects(ink));
  }
}

// A stored LED keeps its size and proportions: a text typed in the settings dialog does not grow
// a lamp-sized element, and a round LED with a text stays round when it is sized.
TEST(PanelLed, ATextLeavesTheElementItsSize) {
  InitTranslator();
  LanguageIndex = 1;
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    for (int i = 0; i < d.RowCount(); ++i)
      if (d.RowAt(i).Kind() == TPropKind::Edit && d.RowAt(i).Name() == "Text") d.RowAt(i).SetText("Motor");
    return static_cast<int>(mrOK);
  };
  for (const QSize size : {QSize(16, 16), QSize(16, 40), QSize(40, 16)}) {
    TPLED led;  // a new LED is a 16 x 16 lamp
    led.resize(size);
    ASSERT_EQ(led.Eigenschaften(), mrOK);
    EXPECT_EQ(led.Text, "Motor");
    EXPECT_EQ(led.size(), size);
    EXPECT_EQ(led.GetAspectRatio(), 1.0);
  }
  TPLED square;
  square.SetShape(lsEckig);
  square.Text = "Motor";
  EXPECT_EQ(square.GetAspectRatio(), 0.0);

  // The record carries the text; read back, the LED has the size it was stored with.
  TPLED stored;
  stored.setGeometry(10, 20, 16, 16);
  Label(stored, "Motor");
  ByteBuffer buf;
  TWriter w(buf);
  stored.writeToStream(w);
  TPLED back;
  TReader r(buf, 44);
  back.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(back.Text, "Motor");
  EXPECT_EQ(back.size(), QSize(16, 16));
}

TEST(LedComponents, LedLightsFromItsInputAndStartsDark) {
  auto c = Make<TBTLed>("TBTLed");
  ASSERT_NE(c, nullptr);
  TPLED led;
  c->SetFPElement(&led);
  EXPECT_EQ(c->Prefix, "LED");
  EXPECT_EQ(c->InputCount(), 1);
  EXPECT_EQ(c->OutputCount(), 0);
  EXPECT_EQ(c->Input(0).Name(), "");
  led.SetEingeschaltet(true);
  c->SimStart();
  EXPECT_FALSE(led.Eingeschaltet());
  // An open input reads high: lit at the first step.
  c->Calculate();
  EXPECT_TRUE(led.Eingeschaltet());
  Source s;
  s.Drive(*c, 0, 0.0L);
  c->Calculate();
  EXPECT_FALSE(led.Eingeschaltet());
  s.pin.Val = 2.5L;
  c->Calculate();
  EXPECT_TRUE(led.Eingeschaltet());
  // The stop shows the start state again.
  c->SimStop();
  EXPECT_FALSE(led.Eingeschaltet());
}

TEST(LedComponents, DuoAndRgbMixTheirInputs) {
  auto duo = Make<TBTDuoLED>("TBTDuoLED");
  TDuoLED de;
  duo->SetFPElement(&de);
  EXPECT_EQ(duo->Input(0).Name(), "L1");
  EXPECT_EQ(duo->Input(1).Name(), "L2");
  EXPECT_EQ(duo->Prefix, "DLED");
  Source l1, l2;
  duo->SimStart();
  l1.Drive(*duo, 0, 5.0L);
  l2.Drive(*duo, 1, 5.0L);
  duo->Calculate();
  EXPECT_EQ(de.DuoLEDStatus(), 3);
  EXPECT_EQ(de.CurrentColor(), 0x00FFFF);
  l1.pin.Val = l2.pin.Val = 0;
  duo->Calculate();
  EXPECT_EQ(de.DuoLEDStatus(), 0);
  EXPECT_EQ(de.CurrentColor(), 0x808080);

  auto rgb = Make<TBTRGB_LED>("TBTRGB_LED");
  TRGBLED re;
  rgb->SetFPElement(&re);
  EXPECT_EQ(rgb->Input(2).Name(), "B");
  Source r, g, b;
  r.Drive(*rgb, 0, 5.0L);
  g.Drive(*rgb, 1, 0.0L);
  b.Drive(*rgb, 2, 2.5L);  // 127.5 goes to the even 128
  rgb->Calculate();
  EXPECT_EQ(re.RGBFarbe(), 0x8000FF);
  r.pin.Val = -1;
  g.pin.Val = 12;
  b.pin.Val = 0;
  rgb->Calculate();
  EXPECT_EQ(re.RGBFarbe(), 0x00FF00);
  // All inputs at 0 V: black, not grey.
  g.pin.Val = 0;
  rgb->Calculate();
  EXPECT_EQ(re.CurrentColor(), 0);
  EXPECT_EQ(RgbFromInputs(0.5L, 0.5L, 0.5L), 0x1A1A1A);  // 25.5 goes to 26
}

TEST(LedComponents, SensorOutputsReportTheMouseOnTheLed) {
  InitTranslator();
  LanguageIndex = 0;
  ScopedScriptedOptionsDialog dlg;
  auto c = Make<TBTLed>("TBTLed");
  TPLED led;
  c->SetFPElement(&led);

  // Cancelled: the count stays; ticked and OK: three outputs S, R, L.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Sensorausgänge"_a).SetChecked(true);
    return static_cast<int>(mrCancel);
  };
  c->Eigenschaften();
  EXPECT_EQ(c->OutputCount(), 0);
  EXPECT_EQ(dlg.Last().Caption, "LED");
  EXPECT_EQ(dlg.Last().HelpContext, 18005);
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Sensorausgänge"_a).SetChecked(true);
    return static_cast<int>(mrOK);
  };
  c->Eigenschaften();
  ASSERT_EQ(c->OutputCount(), 3);
  EXPECT_EQ(c->Output(0).Name(), "S");
  EXPECT_EQ(c->Output(1).Name(), "R");
  EXPECT_EQ(c->Output(2).Name(), "L");

  auto levels = [&] {
    c->Calculate();
    return std::string{c->Output(0).Val >= 2.5L ? 'S' : '-', c->Output(1).Val >= 2.5L ? 'R' : '-',
                       c->Output(2).Val >= 2.5L ? 'L' : '-'};
  };
  EXPECT_EQ(levels(), "---");
  led.MouseMove(5, 5);
  EXPECT_EQ(levels(), "S--");
  led.MouseDown(Qt::LeftButton);
  EXPECT_EQ(levels(), "S-L");
  // Held while the pointer leaves: still pressed.
  led.MouseMove(40, 5);
  EXPECT_EQ(levels(), "--L");
  led.MouseUp(Qt::LeftButton);
  EXPECT_EQ(levels(), "---");
  led.MouseMove(3, 3);
  led.MouseDown(Qt::RightButton);
  led.MouseDown(Qt::MiddleButton);
  EXPECT_EQ(levels(), "SR-");
  led.MouseUp(Qt::RightButton);
  led.MouseMove(-1, 3);
  EXPECT_EQ(levels(), "---");

  // Unticked again: no outputs.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Sensorausgänge"_a).SetChecked(false);
    return static_cast<int>(mrOK);
  };
  c->Eigenschaften();
  EXPECT_EQ(c->OutputCount(), 0);

  // A record that gives the LED other pins is refused.
  auto other = Make<TBTLed>("TBTLed");
  other->SetOutputCount(2);
  ByteBuffer buf;
  TWriter w(buf);
  other->writeToStream(w);
  TReader r(buf);
  EXPECT_THROW(c->readFromStream(r, 44), StreamError);
}

TEST(PanelLed, SettingsDialogRowsAndShape) {
  InitTranslator();
  LanguageIndex = 0;
  ScopedScriptedOptionsDialog dlg;
  TDuoLED duo;
  duo.userEdit = true;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_NE(d.FindRow("Farbe [LED1]"), nullptr);
    EXPECT_NE(d.FindRow("Farbe [LED1 + LED2]"), nullptr);
    EXPECT_EQ(d.FindRow("Hintergrund"), nullptr);  // transparent
    EXPECT_NE(d.FindRow("Zur Laufzeit einstellbar"), nullptr);
    d.RowNamed("Stil").SetItemIndex(5);
    return static_cast<int>(mrOK);
  };
  EXPECT_EQ(duo.Eigenschaften(), mrOK);
  EXPECT_EQ(dlg.Last().HelpContext, 18010);
  EXPECT_EQ(dlg.Last().Caption, "Duo-LED");
  EXPECT_EQ(duo.Shape(), lsDreieckRechts);
}

TEST(LedComponents, BoardSymbolShowsTheLampWhileTheStatusDisplayIsOn) {
  auto c = Make<TBTLed>("TBTLed");
  TPLED led;
  c->SetFPElement(&led);
  led.SetEingeschaltet(true);
  auto lamp = [&](TIOBauteil& comp) {
    const TRect& b = comp.Body;
    const int x = b.Left + (b.Right - b.Left) / 2, y = b.Top + (b.Bottom - b.Top) / 2 - 12;
    QImage img(b.Right + 60, b.Bottom + 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QtCanvas canvas(&img);
    comp.Paint(canvas);
    QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  };
  EXPECT_EQ(lamp(*c), 0x808080);
  c->StatusDisplay = true;
  EXPECT_EQ(lamp(*c), 0x00FF00);
  // The RGB LED's lamp is always dark red.
  auto rgb = Make<TBTRGB_LED>("TBTRGB_LED");
  rgb->StatusDisplay = true;
  EXPECT_EQ(lamp(*rgb), 0x000080);
}
