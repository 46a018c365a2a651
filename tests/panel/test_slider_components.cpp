// The slider and potentiometer components: registration, pins, library names, the outputs they
// write per step and their symbols.
#include <gtest/gtest.h>

#include <QImage>

#include "RenderUtil.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SliderComponents.h"
#include "panel/inputs/FP_Poti.h"
#include "panel/FP_Registry.h"
#include "panel/inputs/FP_Slider.h"
#include "platform/Ansi.h"
#include "platform/qt/QtCanvas.h"

namespace {

std::unique_ptr<TIOBauteil> Make(const char* cls) {
  std::unique_ptr<TBauteil> b = CreateBauteil(cls);
  auto* c = dynamic_cast<TIOBauteil*>(b.get());
  if (c) b.release();
  return std::unique_ptr<TIOBauteil>(c);
}

std::string Levels(const TIOBauteil& c) {
  std::string s;
  for (int i = 0; i < c.OutputCount(); ++i) s += c.Output(i).Val >= 2.5L ? '1' : '0';
  return s;
}

}  // namespace

TEST(SliderComponents, RegisteredWithPinsPrefixesHelpAndLibraryNames) {
  struct Row {
    const char* cls;
    const char* element;
    int outputs;
    const char* prefix;
    int help;
    const char* names[3];
  };
  const Row rows[] = {
      {"TBTSlider", "TSlider", 1, "SR", 18155,
       {"Einsteller analog\r(Schieber)", "Adjustor analogue\r(Slider)", "Ajusteur analog.\r(Curseur)"}},
      {"TBTDSlider", "TDSlider", 8, "DSR", 18115,
       {"Einsteller digital\r(Schieber)", "Slider (digital)", "Curseur (digital)"}},
      {"TBTPoti", "TPoti", 1, "PT", 18150,
       {"Einsteller analog\r(Potentiometer)", "Adjustor analogue\r(Potentiometer)", "Ajusteur analog.\r(Potentiomètre)"}},
      {"TBTDPoti", "TDPoti", 8, "DPT", 18110,
       {"Einsteller digital\r(Potentiometer)", "Adjustor digital\r(Potentiometer)", "Ajusteur digital\r(Potentiomètre)"}},
  };
  for (const Row& r : rows) {
    for (int lang = 0; lang < 3; ++lang) {
      LanguageIndex = static_cast<std::uint8_t>(lang);
      auto c = Make(r.cls);
      ASSERT_NE(c, nullptr) << r.cls;
      EXPECT_STREQ(c->ClassName(), r.cls);
      EXPECT_EQ(c->InputCount(), 0);
      EXPECT_EQ(c->OutputCount(), r.outputs);
      EXPECT_EQ(c->Prefix, r.prefix);  // the same in every language
      EXPECT_EQ(c->HelpContext, r.help);
      EXPECT_EQ(c->FPElementClass, r.element);
      EXPECT_EQ(c->BiboName(), Utf8ToAnsi(r.names[lang])) << r.cls << " " << lang;
    }
    EXPECT_NE(FindElementClass(r.element), nullptr) << r.element;
  }
  LanguageIndex = 0;
  TBTDSlider d;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.Output(i).Name(), "D" + std::to_string(7 - i));
  TBTSlider s;
  EXPECT_EQ(s.Output(0).Name(), "");
}

TEST(SliderComponents, DigitalSliderValue165SetsD7D5D2D0) {
  TBTDSlider c;
  TDSlider e;
  c.SetFPElement(&e);
  // 300 high: 278 pixels of travel, so that every byte has a knob position (on the standard
  // 160 the knob can show only 139 of the 256 values, and 165 is not among them).
  e.resize(32, 300);
  e.Relayout();
  e.SetWert(165);
  ASSERT_EQ(e.GetWert(), 165);
  c.SimStart();
  c.Calculate();
  //         D7 D6 D5 D4 D3 D2 D1 D0
  EXPECT_EQ(Levels(c), "10100101");
  EXPECT_EQ(c.Output(0).Val, 5.0L);
  EXPECT_EQ(c.Output(1).Val, 0.0L);
  // Written again only when the byte changes.
  c.Output(0).Val = 0;
  c.Calculate();
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  e.SetWert(255);
  c.Calculate();
  EXPECT_EQ(Levels(c), "11111111");

  TBTDPoti p;
  TDPoti pe;
  p.SetFPElement(&pe);
  pe.SetValue(165);
  p.SimStart();
  p.Calculate();
  EXPECT_EQ(Levels(p), "10100101");
  // Logarithmic: the byte is the rounded value (step 128 of 255 right: 61.67 -> 62).
  pe.SetCharakteristik(chLogAuf);
  pe.Schritt = 128;
  pe.StepToValue();
  p.Calculate();
  EXPECT_NEAR(pe.PotiWert, 61.67, 0.01);
  EXPECT_EQ(Levels(p), "00111110");
}

TEST(SliderComponents, AnalogOutputsOnTheFirstStepAndOnChange) {
  TBTSlider s;
  TSlider se;
  s.SetFPElement(&se);
  se.SetWert(0);
  s.Output(0).Val = 9;  // whatever the pin held before the run
  s.SimStart();
  s.Calculate();
  EXPECT_EQ(s.Output(0).Val, 0.0L);
  se.SetWert(200);
  s.Calculate();
  EXPECT_EQ(s.Output(0).Val, static_cast<Value>(se.GetWert()));

  TBTPoti p;
  TPoti pe;
  p.SetFPElement(&pe);
  pe.SetValue(33.3);
  p.SimStart();
  p.Calculate();
  EXPECT_EQ(p.Output(0).Val, 33.0L);
  p.Output(0).Val = 1;
  p.Calculate();
  EXPECT_EQ(p.Output(0).Val, 1.0L);  // unchanged value: not written again
  // Without an element nothing is written.
  TBTPoti lone;
  lone.SimStart();
  lone.Calculate();
  EXPECT_EQ(lone.Output(0).Val, 0.0L);
  EXPECT_EQ(RoundToByteSource(2.5), 2);
  EXPECT_EQ(RoundToByteSource(std::nan("")), 0);
  EXPECT_EQ(RoundToByteSource(1e300), 2147483647);
}

TEST(SliderComponents, RecordsWithOtherPinsAreRefused) {
  TBTDSlider c;
  ByteBuffer b;
  TWriter w(b);
  c.writeToStream(w);
  TBTDSlider back;
  TReader r(b);
  back.readFromStream(r, 44);
  EXPECT_EQ(back.OutputCount(), 8);
  // The same record read by the one-output class: the step would write pins it does not have.
  TBTSlider wrong;
  TReader r2(b);
  EXPECT_THROW(wrong.readFromStream(r2, 44), StreamError);
}

TEST(SliderComponents, Symbols) {
  const char* classes[4] = {"TBTSlider", "TBTDSlider", "TBTPoti", "TBTDPoti"};
  for (const char* cls : classes) {
    auto c = Make(cls);
    TRect bounds;
    c->GetBounds(bounds);
    QImage img(bounds.Width() + 40, bounds.Height() + 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QtCanvas canvas(&img);
    canvas.SetWindowOrg(bounds.Left - 20, bounds.Top - 20);
    c->Paint(canvas);
    SaveRender(img, std::string("symbol_") + cls);
    const int cx = (c->Body.Left + c->Body.Right) / 2 - bounds.Left + 20;
    const int cy = (c->Body.Top + c->Body.Bottom) / 2 - bounds.Top + 20;
    const bool digital = c->OutputCount() == 8;
    // Inside the resistor it is white; its frame is black.
    EXPECT_EQ(PixelAt(img, cx - 10, cy + (digital ? 30 : -12)), clWhite) << cls;
    int black = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) black += PixelAt(img, x, y) == clBlack;
    EXPECT_GT(black, 100) << cls;
    if (digital) {
      int grey = 0;  // "h00...hFF"
      for (int y = cy + 86; y < cy + 120 && y < img.height(); ++y)
        for (int x = cx - 45; x < cx + 60 && x < img.width(); ++x) grey += PixelAt(img, x, y) == 0x808080;
      EXPECT_GT(grey, 20) << cls;
    }
  }
}
