// The digit, number, text, counter, scale and ASCII displays of the front panel and the
// components that drive them: what they show, their records and their steps.
#include <gtest/gtest.h>

#include <QImage>
#include <QTextBlock>
#include <memory>

#include "platform/ScriptedUi.h"
#include "RenderUtil.h"
#include "core/Registry.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Stream.h"
#include "panel/displays/BT_Displays.h"
#include "panel/displays/FP_ASCII_Display.h"
#include "panel/displays/FP_Counter.h"
#include "panel/displays/FP_HEX_Display.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/displays/FP_Skale.h"
#include "panel/displays/LcdDisplay.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/Locale.h"
#include "platform/UiServices.h"

namespace {

// Acts as the output of a neighbouring component. Drive() puts the address of its own pin into the
// input, so the object has to stay in place and outlive the Calculate() calls that follow. After
// one Drive() the tests just change pin.Val; the next Calculate() sees the new level.
struct Source {
  TBauteilPin pin;
  void Drive(TIOBauteil& c, int input, Value v) {
    pin.Val = v;
    c.Input(input).Source = &pin;
  }
};

// Creates a component by class name and hands it over under its real type. If the class is of
// another type the cast gives null, the base pointer keeps ownership and frees the object, and the
// caller receives an empty pointer.
template <class T>
std::unique_ptr<T> Make(const char* cls) {
  std::unique_ptr<TBauteil> b = CreateBauteil(cls);
  auto* t = dynamic_cast<T*>(b.get());
  // Ownership moves out of b only after the cast has succeeded; releasing before the check would
  // leak a component of the wrong type.
  if (t) b.release();
  return std::unique_ptr<T>(t);
}

// The element's own bytes after the element record.
template <class E>
ByteBuffer OwnBytes(E& e) {
  // The element is written twice, once whole and once through the base class alone, and the length
  // of the second is cut from the front of the first. This holds as long as writeToStream() begins
  // with the TFP_Element record.
  ByteBuffer all, base;
  TWriter w(all), bw(base);
  e.writeToStream(w);
  // The qualified call bypasses the override, so the buffer receives just the base part.
  e.TFP_Element::writeToStream(bw);
  return ByteBuffer(all.begin() + static_cast<std::ptrdiff_t>(base.size()), all.end());
}

// The whole record, base part included. Writing an element that was read back and comparing the
// bytes covers its stored fields without naming them one by one.
template <class E>
ByteBuffer Record(E& e) {
  ByteBuffer all;
  TWriter w(all);
  e.writeToStream(w);
  return all;
}

bool SamePixel(const QImage& img, int x, int y, TColor c) { return PixelAt(img, x, y) == c; }

}  // namespace

// ---- seven-segment --------------------------------------------------------------------------------

TEST(SevenSegment, ElementFitsItsDigitAndShowsTheSegmentsAsked) {
  // The digit keeps 2 pixels clear on each side: 32 x 64 gives 28 x 60, and 50 x 90 gives 46 x 86.
  T7Segment e;
  EXPECT_EQ(e.size(), QSize(32, 64));
  EXPECT_EQ(e.Hint, "7-Segment-Anzeige");
  EXPECT_EQ(e.FrameWidth(), 0);
  TLcdDisplay& d = *e.Display();
  EXPECT_EQ(d.DigitHeight(), 60);
  EXPECT_EQ(d.DigitWidth(), 28);
  EXPECT_EQ(d.DigitLineWidth(), 8);
  EXPECT_EQ(d.BackgroundColor(), 0);
  e.resize(50, 90);
  e.RenderToImage();  // a hidden element hears of its new size when it is drawn
  EXPECT_EQ(d.DigitHeight(), 86);
  EXPECT_EQ(d.DigitWidth(), 46);
  EXPECT_EQ(d.DigitLineWidth(), 11);

  // A "7": a, b, c lit, the other four dark.
  e.resize(32, 64);
  // The digit has to be back at its 28 x 60 size before the probes below, whose coordinates hold
  // for that size alone.
  e.RenderToImage();
  auto c = Make<TBT7Segment>("TBT7Segment");
  ASSERT_NE(c, nullptr);
  c->SetFPElement(&e);
  c->SimStart();
  Source in[7];
  const bool seven[7] = {true, true, true, false, false, false, false};
  // Input k drives segment k and bit k of the pattern. With 5 V on inputs 0 to 2 and 0 V on the
  // rest, Pattern() is binary 0000111.
  for (int k = 0; k < 7; ++k) in[k].Drive(*c, k, seven[k] ? 5.0L : 0.0L);
  c->Calculate();
  EXPECT_EQ(c->Pattern(), 0b0000111);
  QImage img = e.RenderToImage();
  SaveRender(img, "seven_segment_7");
  // Digit at (2, 2) in the element, 28 x 60, line width 8; probe the middle of each segment.
  const TColor on = 0x00FF00, off = 0x008000;
  const struct {
    int x, y;
    bool lit;
  } probes[] = {{16, 5, true},    // a
                {27, 18, true},   // b
                {27, 46, true},   // c
                {16, 59, false},  // d
                {5, 46, false},   // e
                {5, 18, false},   // f
                {16, 32, false}};  // g
  for (const auto& p : probes) EXPECT_TRUE(SamePixel(img, p.x, p.y, p.lit ? on : off)) << p.x << "," << p.y;
  // The background shows between the segments.
  EXPECT_TRUE(SamePixel(img, 16, 18, 0));

  // The same pattern again: no rebuild; unconnected inputs read high: "8".
  const int builds = d.BuildCount();
  c->Calculate();
  EXPECT_EQ(d.BuildCount(), builds);
  // Four segments change from dark to lit in one Calculate(), yet the count rises by one: the
  // pattern has to be applied as a whole, not segment by segment.
  for (int k = 0; k < 7; ++k) c->Input(k).Source = nullptr;
  c->Calculate();
  EXPECT_EQ(d.BuildCount(), builds + 1);
  for (int k = 0; k < 7; ++k) EXPECT_TRUE(d.Seg(k));
  img = e.RenderToImage();
  for (const auto& p : probes) EXPECT_TRUE(SamePixel(img, p.x, p.y, on));
  // The stop leaves the digit dark.
  c->SimStop();
  for (int k = 0; k < 7; ++k) EXPECT_FALSE(d.Seg(k));
}

TEST(SevenSegment, NumberModePadsAndCutsAndRecordCarriesSizeAndColours) {
  TLcdDisplay d;
  // Turns off the mode in which the segments are set one by one, so that the display forms its
  // digits from a number.
  d.SetBisteSeg7(false);
  d.SetNumDigits(4);
  d.SetValue(42);
  EXPECT_EQ(d.NumberText().substr(0, 4), "0042");
  // A number that is too long keeps its leading digits, 123456 becoming 1234. The text may run on
  // past the four digits, hence the substr().
  d.SetValue(123456);
  EXPECT_EQ(d.NumberText().substr(0, 4), "1234");

  T7Segment a;
  a.resize(40, 80);
  a.Display()->SetLightOnColor(0x0000FF);
  a.Display()->SetLightOffColor(0x000040);
  ByteBuffer expected;
  TWriter ew(expected);
  ew.Integer(40);
  ew.Integer(80);
  ew.RawI32(0x0000FF);
  ew.RawI32(0x000040);
  EXPECT_EQ(OwnBytes(a), expected);
  ByteBuffer rec = Record(a);
  T7Segment b;
  TReader r(rec);
  b.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(b.size(), QSize(40, 80));
  EXPECT_EQ(b.Display()->LightOnColor(), 0x0000FF);
  // 76 is the stored height of 80 less the two margins. Reading the record fits the digit at once,
  // with no render in between, unlike resize() on a hidden element.
  EXPECT_EQ(b.Display()->DigitHeight(), 76);
  EXPECT_EQ(Record(b), rec);
}

// ---- hex digit ------------------------------------------------------------------------------------

TEST(HexDisplay, ShowsTheInputDigitKeepsOutOfRangeAndRoundTrips) {
  THexDisplay e;
  EXPECT_EQ(e.size(), QSize(21, 26));
  EXPECT_EQ(e.FrameWidth(), 1);
  auto c = Make<TBTHexDisplay>("TBTHexDisplay");
  c->SetFPElement(&e);
  EXPECT_EQ(c->Input(3).Name(), "E3");
  c->SimStart();
  c->Calculate();  // unconnected: all high
  // ShownChar() follows the drawing, so a render comes before each check of it; Stand() already
  // holds the new value after Calculate().
  e.RenderToImage();
  EXPECT_EQ(e.ShownChar(), 'F');
  Source s[4];
  // Inputs 0 and 3 high give binary 1001, which is 9.
  const Value nine[4] = {5, 0, 0, 5};
  for (int i = 0; i < 4; ++i) s[i].Drive(*c, i, nine[i]);
  c->Calculate();
  EXPECT_EQ(e.Stand(), 9);
  e.resize(42, 52);
  QImage img = e.RenderToImage();
  SaveRender(img, "hex_9");
  EXPECT_EQ(e.ShownChar(), '9');
  int green = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) green += PixelAt(img, x, y) == 0x00FF00;
  EXPECT_GT(green, 50);
  // 16 is the first value that one hex digit cannot show; the 9 drawn before has to stay.
  e.SetStand(16);
  e.RenderToImage();
  EXPECT_EQ(e.ShownChar(), '9');

  e.SetZeichenFarbe(0x123456);
  e.SetHintergrundFarbe(0x654321);
  ByteBuffer expected;
  TWriter ew(expected);
  // The element's own part is two colours, character before background. The size of 42 x 52 set
  // above is not among these bytes.
  ew.RawI32(0x123456);
  ew.RawI32(0x654321);
  EXPECT_EQ(OwnBytes(e), expected);
  ByteBuffer rec = Record(e);
  THexDisplay b;
  TReader r(rec);
  b.readFromStream(r, 44);
  EXPECT_EQ(b.ZeichenFarbe(), 0x123456);
  EXPECT_EQ(Record(b), rec);
}

// ---- numeric, LED and text displays -----------------------------------------------------------

TEST(NumDisplay, AutoRangePicksTheMetricPrefix) {
  // The columns are the value set, the number shown and its unit. The prefix changes at 1000, so
  // 999.9 stays in V while 1000 becomes 1 kV, and the sign plays no part in the choice. 5e-12
  // still gets pV, but 1e-12 falls back to plain V. \xB5 is the micro sign in the ANSI code page.
  const struct {
    double v, range;
    const char* unit;
  } table[] = {{0.0005, 500, "\xB5V"}, {1000, 1, "kV"},      {999.9, 999.9, "V"}, {-2e-6, -2, "\xB5V"},
               {5e-12, 5, "pV"},       {1e-12, 0, "V"},      {0, 0, "V"},         {2.5e-9, 2.5, "nV"},
               {0.25, 250, "mV"},      {3e6, 3, "MV"},       {-4e9, -4, "GV"}};
  TNumDisplay e;
  e.SetAutoRange(true);
  for (const auto& t : table) {
    e.SetNDValue(t.v);
    // The tolerance grows with the expected number but does not fall below 1e-9: for 500 it is
    // 5e-7, for 0 it is 1e-9. A purely relative bound would demand an exact 0.
    EXPECT_NEAR(e.RangeValue(), t.range, 1e-9 * std::max(1.0, std::fabs(t.range))) << t.v;
    EXPECT_EQ(e.RangeUnitText(), t.unit) << t.v;
  }
}

TEST(NumDisplay, FormatsThroughItsFormatAndInvalidatesOnlyChangedCells) {
  // Fixes the decimal separator for this test, so the texts and their lengths do not depend on the
  // locale of the machine.
  FixedLocale comma(",");
  ScopedLocale use(comma);
  TNumDisplay e;
  e.SetNDValue(1.25);
  TFormat f;
  f.Options = TFormatOptions{TFormatOption::Float};
  f.Digits = 6;
  f.Decimals = 2;
  EXPECT_EQ(e.ValueText(), f.FormatValue(1.25));
  ASSERT_GT(e.CellWidth(), 5);
  // Same length, one character changed: one cell's rectangle (and no unit area).
  e.SetNDValue(1.26);
  ASSERT_EQ(e.ValueText().size(), f.FormatValue(1.25).size());
  ASSERT_EQ(e.LastInvalidated().size(), 1u) << e.ValueText() << "|" << f.FormatValue(1.25);
  // The rectangle reaches one and a half cells to both sides of its middle, so it covers part of
  // the neighbours too. A cell width of 10 gives 2 * 15 + 1 = 31 pixels. nearbyint() rounds halves
  // to even by default: a width of 11 gives 16.5, then 16, then 33.
  EXPECT_EQ(e.LastInvalidated()[0].width(), 2 * static_cast<int>(std::nearbyint(1.5 * e.CellWidth())) + 1);
  // Another length: the whole inner area.
  const std::size_t len = e.ValueText().size();
  e.Format.Digits = 3;
  e.SetNDValue(-2);
  ASSERT_NE(e.ValueText().size(), len);
  ASSERT_EQ(e.LastInvalidated().size(), 1u);
  // A QRect made from two points includes both corners, so this area is 156 x 28 pixels.
  EXPECT_EQ(e.LastInvalidated()[0], QRect(QPoint(2, 2), QPoint(157, 29)));
  // A new unit: the unit area as well.
  e.SetNDEinheit("A");
  EXPECT_EQ(e.LastInvalidated().size(), 1u);
  EXPECT_EQ(e.LastInvalidated()[0].right(), 157);
  QImage img = e.RenderToImage();
  SaveRender(img, "numdisplay");
  // Switched off: frame and background only.
  e.SetNDEingeschaltet(false);
  // The digits are drawn in black, so a picture without a single black pixel shows that neither
  // value nor unit was painted.
  QImage blank = e.RenderToImage();
  int dark = 0;
  for (int y = 0; y < blank.height(); ++y)
    for (int x = 0; x < blank.width(); ++x) dark += PixelAt(blank, x, y) == 0;
  EXPECT_EQ(dark, 0);
}

TEST(NumDisplay, RecordIsByteExactAndVersion39TakesTheLegacyDigits) {
  TNumDisplay a;
  a.Font.SetName("Arial");
  a.Font.SetHeight(-16);
  a.Font.SetStyle(fsItalic);
  a.Font.SetColor(0x0000FF);
  a.SetHintergrundFarbe(0x00FFFF);
  a.SetAutoRange(true);
  a.SetNDEinheit("mA");
  a.SetNDVorKomma(5);
  a.SetNDNachKomma(3);
  a.Format.Decimals = 1;
  a.Alignment = naRight;
  a.resize(120, 40);
  // The expected record is built by hand, field by field, so that a change of order or width in
  // the writer shows up here. A short string takes its length byte plus its full capacity, however
  // short the text: 32 bytes for the font name, 256 for the unit.
  ByteBuffer expected;
  TWriter ew(expected);
  WriteShortString(ew, "Arial", 31);
  ew.RawI16(-16);
  ew.RawU8(2);
  ew.RawI32(0x0000FF);
  ew.RawI32(0x00FFFF);
  ew.RawU8(1);
  WriteShortString(ew, "mA", 255);
  ew.RawU8(4);  // Float
  ew.RawI16(5);
  ew.RawI16(3);
  ew.RawI16(120);
  ew.RawI16(40);
  a.Format.writeToStream(ew);
  ew.Integer(1);
  const ByteBuffer own = OwnBytes(a);
  EXPECT_EQ(own, expected);
  // The fields up to the height add up to 309 bytes; what follows them is the format record and
  // the alignment.
  EXPECT_EQ(own.size(), 32u + 2 + 1 + 4 + 4 + 1 + 256 + 1 + 2 + 2 + 2 + 2 + (expected.size() - 309));

  ByteBuffer rec = Record(a);
  TNumDisplay b;
  TReader r(rec);
  b.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(b.NDEinheit(), "mA");
  EXPECT_EQ(b.Format.Decimals, 1);
  EXPECT_EQ(b.Alignment, naRight);
  EXPECT_EQ(b.Font.Style(), fsItalic);
  EXPECT_EQ(Record(b), rec);

  // Version 39: no format record, no alignment.
  ByteBuffer old;
  // The first five writes form the element's base record, which the reader takes before the
  // display's own fields. The version goes both to the TReader and to readFromStream().
  TWriter ow(old);
  ow.Integer(1);
  ow.Boolean(false);
  ow.Integer(0);
  ow.String("alt");
  ow.Boolean(false);
  WriteShortString(ow, "Arial", 31);
  ow.RawI16(-20);
  ow.RawU8(1);
  ow.RawI32(-5);  // a system colour: not applied
  ow.RawI32(0x112233);
  ow.RawU8(0);
  WriteShortString(ow, "V", 255);
  ow.RawU8(1);  // Fixed
  ow.RawI16(4);
  ow.RawI16(2);
  ow.RawI16(100);
  ow.RawI16(30);
  TNumDisplay c;
  TReader r39(old, 39);
  c.readFromStream(r39, 39);
  EXPECT_TRUE(r39.AtEnd());
  // Digits and decimals come from the two 16-bit fields 4 and 2, since this version holds no
  // format record to supply them.
  EXPECT_EQ(c.Format.Digits, 4);
  EXPECT_EQ(c.Format.Decimals, 2);
  EXPECT_TRUE(c.Format.Options.Has(TFormatOption::Fixed));
  EXPECT_EQ(c.Alignment, naCenter);
  EXPECT_EQ(c.Font.Color(), 0);
  EXPECT_EQ(c.HintergrundFarbe(), 0x112233);
  EXPECT_EQ(c.size(), QSize(100, 30));

  // A truncated record is refused.
  ByteBuffer cut(rec.begin(), rec.begin() + static_cast<std::ptrdiff_t>(rec.size() - 3));
  TNumDisplay d;
  TReader rc(cut);
  EXPECT_THROW(d.readFromStream(rc, 44), StreamError);
}

TEST(NumDisplay, ComponentsDriveNumberLedColourAndText) {
  InitTranslator();
  TNumDisplay nd;
  auto num = Make<TBTNumDisplay>("TBTNumDisplay");
  num->SetFPElement(&nd);
  Source s;
  s.Drive(*num, 0, 3.5L);
  num->Calculate();
  EXPECT_DOUBLE_EQ(nd.NDValue(), 3.5);
  // Unformatted: the input as text through the format's prefix and suffix.
  nd.Format.Options = TFormatOptions{TFormatOption::Unformatted};
  nd.Format.Prefix = "<";
  s.pin.SetName("$S");
  s.pin.Text = "abc";
  num->Calculate();
  // The user text holds the bare input; the prefix "<" set above is not part of it.
  EXPECT_EQ(nd.NDUserText(), "abc");
  // The start of a run clears the 3.5 left over from the earlier step.
  num->SimStart();
  EXPECT_EQ(nd.NDValue(), 0);

  TLEDDisplay ld;
  auto led = Make<TBTLEDDisplay>("TBTLEDDisplay");
  led->SetFPElement(&ld);
  EXPECT_EQ(led->Input(4).Name(), "EN");
  led->Calculate();
  EXPECT_EQ(ld.Label()->LitColor(), 0xFFFFFF);  // open colour inputs read 5 V
  Source r, g, b, en;
  r.Drive(*led, 1, 2.5L);
  g.Drive(*led, 2, 6.0L);
  b.Drive(*led, 3, -1.0L);
  led->Calculate();
  // 0 to 5 V is spread over 0 to 255 and limited at both ends: 2.5 V gives 127.5, rounded to 128,
  // 6 V stops at 255 and -1 V at 0. Red sits in the low byte of the colour and green in the next,
  // which gives 128 + 255 * 256.
  EXPECT_EQ(ld.Red, 128);
  EXPECT_EQ(ld.Green, 255);
  EXPECT_EQ(ld.Blue, 0);
  EXPECT_EQ(ld.Label()->LitColor(), 128 + 255 * 256);
  // Auto range without a prefix keeps the caption's width with one more blank.
  ld.SetAutoRange(true);
  ld.SetNDValue(12);
  EXPECT_EQ(ld.LedCaption().substr(ld.LedCaption().size() - 3), " V ");
  ld.SetNDValue(0.012);
  EXPECT_EQ(ld.LedCaption().substr(ld.LedCaption().size() - 3), " mV");
  EXPECT_EQ(ld.LedCaption().find(','), std::string::npos);
  en.Drive(*led, 4, 0.0L);
  led->Calculate();
  EXPECT_FALSE(ld.NDEingeschaltet());
  // Switched off, the caption may hold nothing but blanks; EN at 0 V does this without touching
  // the value.
  EXPECT_EQ(ld.LedCaption().find_first_not_of(' '), std::string::npos);
  SaveRender(ld.RenderToImage(), "leddisplay_off");
  en.pin.Val = 5;
  led->Calculate();
  SaveRender(ld.RenderToImage(), "leddisplay");

  TTDisplay td;
  EXPECT_TRUE(td.TextMode());
  EXPECT_EQ(td.NDUserText(), "Text");
  auto text = Make<TBTTextDisplay>("TBTTextDisplay");
  text->SetFPElement(&td);
  for (int i = 0; i < 16; ++i) text->Texts[static_cast<std::size_t>(i)] = "T" + std::to_string(i);
  text->Calculate();
  // Open inputs read high, so the four of them select text 15. Driven with 5, 0, 0, 5 they select
  // text 9.
  EXPECT_EQ(td.NDUserText(), "T15");
  Source e[4];
  const Value nine[4] = {5, 0, 0, 5};
  for (int i = 0; i < 4; ++i) e[i].Drive(*text, i, nine[i]);
  text->Calculate();
  EXPECT_EQ(td.NDUserText(), "T9");
  SaveRender(td.RenderToImage(), "textdisplay");
  text->SimStart();
  EXPECT_EQ(td.NDUserText(), "Text");

  // The 16 texts: raw blocks of 51 bytes after the component record.
  text->Texts[3] = std::string(60, 'x');
  ByteBuffer buf;
  TWriter w(buf);
  text->writeToStream(w);
  auto copy = Make<TBTTextDisplay>("TBTTextDisplay");
  TReader rd(buf);
  copy->readFromStream(rd, 44);
  EXPECT_TRUE(rd.AtEnd());
  EXPECT_EQ(copy->Texts[9], "T9");
  EXPECT_EQ(copy->Texts[3], std::string(50, 'x'));
}

// ---- counter ----------------------------------------------------------------------------------

TEST(Counter, WrapsAtItsDigitsAndCountsFallingEdges) {
  TCounter e;
  EXPECT_EQ(e.CStellen(), 4);
  EXPECT_EQ(e.Hotkeys.size(), 10u);
  e.SetCount(100 * 100 - 1);
  auto c = Make<TBTCounter>("TBTCounter");
  c->SetFPElement(&e);
  EXPECT_EQ(c->Input(0).Name(), "|UP");
  EXPECT_EQ(c->Input(2).Name(), "/RST");
  EXPECT_EQ(c->Output(0).Name(), "Z");
  // The component has one output whatever count is asked for.
  c->SetOutputCount(3);
  EXPECT_EQ(c->OutputCount(), 1);
  Source up, dn, rst;
  up.Drive(*c, 0, 5);
  dn.Drive(*c, 1, 5);
  rst.Drive(*c, 2, 5);
  c->SimStart();
  // This step lets the component see the inputs high. An edge is found by comparison with the
  // previous step, so the low level set next counts as a falling one.
  c->Calculate();
  up.pin.Val = 0;
  c->Calculate();  // falling edge: 9999 + 1 wraps to 0
  EXPECT_EQ(e.CZaehlerstand(), 0);
  EXPECT_EQ(c->Output(0).Val, 0);
  dn.pin.Val = 0;
  c->Calculate();
  EXPECT_EQ(e.CZaehlerstand(), 9999);
  EXPECT_EQ(c->Output(0).Val, 9999);
  // Both falling in one step: up, then down.
  up.pin.Val = 5;
  dn.pin.Val = 5;
  // Both inputs must be seen high again before they can fall a second time. Rising edges do not
  // count, so the stand is still 9999 here.
  c->Calculate();
  up.pin.Val = 0;
  dn.pin.Val = 0;
  c->Calculate();
  EXPECT_EQ(e.CZaehlerstand(), 9999);
  // "/RST" low holds the preset.
  e.SetPreset(17);
  // While "/RST" is low the falling edge on "|UP" is lost and the count stays at 17. After the
  // release the input has to go high and fall once more to reach 18.
  rst.pin.Val = 0;
  up.pin.Val = 5;
  c->Calculate();
  up.pin.Val = 0;
  c->Calculate();
  EXPECT_EQ(e.CZaehlerstand(), 17);
  rst.pin.Val = 5;
  up.pin.Val = 5;
  c->Calculate();
  up.pin.Val = 0;
  c->Calculate();
  EXPECT_EQ(e.CZaehlerstand(), 18);

  // 2 digits: 100 becomes 0, -1 becomes 99.
  e.SetCStellen(2);
  e.SetCount(100);
  EXPECT_EQ(e.CZaehlerstand(), 0);
  e.SetCount(-1);
  EXPECT_EQ(e.CZaehlerstand(), 99);
}

TEST(Counter, DigitsDialogHotkeysAndRetainedCount) {
  InitTranslator();
  TCounter e;
  e.SetCStellen(6);
  e.SetCount(12345);
  e.SetCStellen(3);
  EXPECT_EQ(e.CZaehlerstand(), 12345);  // shown as its last digits until it changes
  QImage img = e.RenderToImage();
  SaveRender(img, "counter_345");
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.HelpContext(), 18050);
    EXPECT_NE(d.FindRow("Hotkey 10"), nullptr);
    const std::vector<std::string>* actions = d.RowNamed("Hotkey 1").Actions;
    EXPECT_TRUE(actions && actions->size() == 5 && (*actions)[4] == "= DEC");
    return static_cast<int>(mrOK);
  };
  e.Eigenschaften();
  // OK without any change brings the count within three digits: 12345 becomes the largest, 999,
  // and not the 345 that was on show.
  EXPECT_EQ(e.CZaehlerstand(), 999);
  // A preset that is no whole number is refused with a message.
  ui::ScopedScriptedUi ui;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Vorgabe").SetText("1x");
    d.RowNamed("Stellen").SetIntValue(5);
    return static_cast<int>(mrOK);
  };
  e.Eigenschaften();
  EXPECT_EQ(ui.Boxes.size(), 1u);
  // The refusal covers the whole dialog: the valid 5 for the digits is dropped together with the
  // bad preset.
  EXPECT_EQ(e.CStellen(), 3);
  EXPECT_EQ(e.Preset(), 0);

  // Hotkeys: "= RST" loads the preset, "= NUL" clears, "= INC" and "= DEC" count.
  e.SetPreset(7);
  e.Hotkeys[0]->Key = 'R';
  // Action is the index in the list of the dialog: 1 is "= NUL", 2 "= RST", 3 "= INC" and 4 "=
  // DEC".
  e.Hotkeys[0]->Action = 2;
  e.Hotkeys[1]->Key = 'N';
  e.Hotkeys[1]->Action = 1;
  e.Hotkeys[2]->Key = 'I';
  e.Hotkeys[2]->Action = 3;
  e.HotkeyDown('R', 0);
  EXPECT_EQ(e.CZaehlerstand(), 7);
  e.HotkeyDown('I', 0);
  EXPECT_EQ(e.CZaehlerstand(), 8);
  e.HotkeyDown('N', 0);
  EXPECT_EQ(e.CZaehlerstand(), 0);

  // The count is a run-time value.
  e.ElementName = "CO1";
  e.SetCount(321);
  TMemIniFile ini("");
  e.EinstellungenSpeichern(ini, "P");
  EXPECT_EQ(ini.ReadInteger("P.CO1", "Count", -1), 321);
  TCounter f;
  f.ElementName = "CO1";
  f.SetPreset(5);
  // With true as the last argument the call reports that the entry exists but leaves the count
  // alone, at 0 here. With false it loads the 321. The preset of 5 has no effect in either case.
  EXPECT_TRUE(f.EinstellungenLaden(ini, "P", true));
  EXPECT_EQ(f.CZaehlerstand(), 0);
  EXPECT_TRUE(f.EinstellungenLaden(ini, "P", false));
  EXPECT_EQ(f.CZaehlerstand(), 321);
  f.ElementName = "CO2";
  EXPECT_FALSE(f.EinstellungenLaden(ini, "P", true));
  // Nothing is stored under CO2, so loading falls back to the preset.
  f.EinstellungenLaden(ini, "P", false);
  EXPECT_EQ(f.CZaehlerstand(), 5);
  f.SetCount(9);
  f.SetzeVorgabe();
  EXPECT_EQ(f.CZaehlerstand(), 5);
}

TEST(Counter, RecordRoundTripsAndVersion39GivesWhiteDigits) {
  TCounter a;
  a.SetCStellen(6);
  a.SetPreset(42);
  a.SetDigitColor(0x00FF00);
  ByteBuffer own = OwnBytes(a);
  ByteBuffer expected;
  TWriter ew(expected);
  // The order is digits, preset, height, width and colour. Height comes before width, the reverse
  // of the other displays. The running count is not part of the record, so an element read back
  // starts at its preset, 42 below.
  ew.RawI16(6);
  ew.RawI32(42);
  ew.RawI16(static_cast<std::int16_t>(a.height()));
  ew.RawI16(static_cast<std::int16_t>(a.width()));
  ew.Integer(0x00FF00);
  EXPECT_EQ(own, expected);
  ByteBuffer rec = Record(a);
  TCounter b;
  TReader r(rec);
  b.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(b.CStellen(), 6);
  EXPECT_EQ(b.CZaehlerstand(), 42);
  EXPECT_EQ(b.DigitColor(), 0x00FF00);
  EXPECT_EQ(Record(b), rec);

  ByteBuffer old;
  TWriter ow(old);
  ow.Integer(1);
  ow.Boolean(false);
  ow.Integer(0);
  ow.String("alt");
  ow.Boolean(false);
  ow.RawI16(3);
  ow.RawI32(5);
  ow.RawI16(40);
  ow.RawI16(60);
  TCounter c;
  // Red is set first to prove that reading version 39 puts the colour to white, and does not
  // merely leave the one the element had.
  c.SetDigitColor(0x0000FF);
  TReader r39(old, 39);
  c.readFromStream(r39, 39);
  EXPECT_TRUE(r39.AtEnd());
  EXPECT_EQ(c.DigitColor(), 0xFFFFFF);
  EXPECT_EQ(c.CStellen(), 3);
  EXPECT_EQ(c.CZaehlerstand(), 5);
}

// ---- ASCII display ----------------------------------------------------------------------------

TEST(AsciiDisplay, LinesControlCodesAndTheLineLimit) {
  TASCII_Display e;
  // Code 13 closes the line and opens a new, empty one, into which the "!" goes.
  for (int ch : {int('H'), int('i'), 13, int('!')}) e.PutChar(static_cast<std::uint8_t>(ch));
  EXPECT_EQ(e.Lines(), (std::vector<std::string>{"Hi", "!"}));
  EXPECT_EQ(e.Memo()->toPlainText(), "Hi\n!");
  // The first backspace removes the "!". The second finds an empty line and must not join it to
  // "Hi".
  e.PutChar(8);
  e.PutChar(8);  // on an empty last line: stays empty
  EXPECT_EQ(e.Lines(), (std::vector<std::string>{"Hi", ""}));
  // A line feed is ignored, so a pair of 13 and 10 yields one new line and not two.
  e.PutChar(10);
  EXPECT_EQ(e.Lines().size(), 2u);
  e.PutChar(0xE4);  // "ä" of the code page
  EXPECT_EQ(e.Lines().back(), "\xE4");
  e.PutChar(18);
  EXPECT_TRUE(e.Lines().empty());
  EXPECT_EQ(e.Memo()->toPlainText(), "");
  // 501 lines, each closed by 13, leave an empty one at the end, 502 in all. The limit of 500
  // drops the two oldest, "0" and "1". The memo must drop the same blocks, or it and Lines() would
  // drift apart.
  for (int i = 0; i < 501; ++i) {
    e.PutChar(static_cast<std::uint8_t>('0' + i % 10));
    e.PutChar(13);
  }
  EXPECT_EQ(e.Lines().size(), 500u);
  EXPECT_EQ(e.Lines().front(), "2");  // "0" and "1" went
  EXPECT_EQ(e.Memo()->document()->blockCount(), 500);
  EXPECT_EQ(e.Memo()->document()->firstBlock().text(), "2");
  // The hotkey "= CLR".
  e.Hotkeys[4]->Key = 'C';
  e.Hotkeys[4]->Action = 1;
  e.HotkeyDown('C', 0);
  EXPECT_TRUE(e.Lines().empty());

  std::vector<std::string> page;
  e.PutChar('a');
  e.PutChar('<');
  e.WebTitle = false;
  e.WriteHtmlPage(page);
  ASSERT_GE(page.size(), 2u);
  // "<" has to be escaped, or a browser would take the shown text for markup.
  EXPECT_EQ(page[page.size() - 2], "a&lt;</BR>");
  EXPECT_EQ(page.back(), "</BR>");
}

TEST(AsciiDisplay, ComponentLatchesOnRisingAndShowsOnFallingClock) {
  TASCII_Display e;
  auto c = Make<TBTASCII_Display>("TBTASCII_Display");
  c->SetFPElement(&e);
  EXPECT_EQ(c->Input(8).Name(), "CLK");
  EXPECT_EQ(c->Input(9).Name(), "/CLR");
  Source d[8], clk, clr;
  for (int i = 0; i < 8; ++i) d[i].Drive(*c, i, 0);
  clk.Drive(*c, 8, 0);
  clr.Drive(*c, 9, 5);
  c->SimStart();
  // Spreads a byte over the eight data inputs, lowest bit on input 0. It just sets the pins; the
  // component notices at the next Calculate().
  auto byte = [&](std::uint8_t b) {
    for (int i = 0; i < 8; ++i) d[i].pin.Val = (b >> i) & 1 ? 5 : 0;
  };
  byte('A');
  // A step with CLK low comes first, so that the 5 V set next is a rising edge that latches the
  // "A".
  c->Calculate();
  clk.pin.Val = 5;
  c->Calculate();
  byte('B');  // ignored while CLK is high
  c->Calculate();
  clk.pin.Val = 0;
  c->Calculate();
  EXPECT_EQ(e.Lines(), (std::vector<std::string>{"A"}));
  byte(0);
  clk.pin.Val = 5;
  c->Calculate();
  clk.pin.Val = 0;
  c->Calculate();
  EXPECT_EQ(e.Lines(), (std::vector<std::string>{"A"}));  // byte 0 is never shown
  // "/CLR" acts by its low level and needs no clock.
  clr.pin.Val = 0;
  c->Calculate();
  EXPECT_TRUE(e.Lines().empty());

  // Record: size, font name, height, style byte, colours.
  e.Font.SetName("Courier New");
  e.Font.SetHeight(-13);
  e.Font.SetStyle(fsBold);
  ByteBuffer expected;
  TWriter ew(expected);
  ew.Integer(e.width());
  ew.Integer(e.height());
  ew.String("Courier New");
  ew.Integer(-13);
  ew.RawU8(1);
  ew.RawI32(0x808000);
  ew.RawI32(0x09EAB7);
  EXPECT_EQ(OwnBytes(e), expected);
  ByteBuffer rec = Record(e);
  TASCII_Display b;
  TReader r(rec);
  b.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(Record(b), rec);
}

// ---- scale ------------------------------------------------------------------------------------

TEST(Scale, TicksOrientationAndRecord) {
  InitTranslator();
  TSkale s;
  // The background must be a known opaque white, or the probes next to the ticks could not tell a
  // short tick from whatever lies behind the scale.
  s.SetBisteTransparent(false);
  s.SetHintergrundFarbe(0xFFFFFF);
  EXPECT_EQ(s.size(), QSize(200, 30));
  EXPECT_FALSE(s.IsPublished());
  QImage img = s.RenderToImage();
  SaveRender(img, "scale_oben");
  // 21 ticks at x = 199 (i - 1) div 20; 1, 6, 11, 16, 21 long.
  for (int i = 1; i <= 21; ++i) {
    // The division drops the fraction: tick 2 lies at 199 / 20 = 9, tick 6 at 995 / 20 = 49 and
    // tick 21 at 199, the last column of the 200.
    const int x = 199 * (i - 1) / 20;
    const bool longTick = (i - 1) % 5 == 0;
    EXPECT_TRUE(SamePixel(img, x, 28, 0)) << i;
    EXPECT_TRUE(SamePixel(img, x, 16, 0)) << i;
    // y = 28 and y = 16 lie on short and long ticks alike; y = 5 is reached by the long ones
    // alone.
    EXPECT_EQ(SamePixel(img, x, 5, 0), longTick) << i;
  }
  // Settings out of range are pulled to the nearest limit, 0 to 1 and 500 to 100. The 20 parts are
  // then put back because the record below expects them.
  s.SetSKGrossStart(0);
  EXPECT_EQ(s.SKGrossStart(), 1);
  s.SetSKTeile(500);
  EXPECT_EQ(s.SKTeile(), 100);
  s.SetSKTeile(20);

  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.Caption(), "Skale");
    d.RowNamed("Orientierung").SetItemIndex(0);
    return static_cast<int>(mrOK);
  };
  s.Eigenschaften();
  EXPECT_EQ(s.SKOrientierung(), rechts);
  // Turning the scale from horizontal to vertical swaps its sides, 200 x 30 becoming 30 x 200, and
  // the record stores the swapped size.
  EXPECT_EQ(s.size(), QSize(30, 200));

  ByteBuffer expected;
  TWriter ew(expected);
  ew.RawI16(20);
  ew.RawI16(1);
  ew.RawI16(5);
  ew.RawU8(0);
  ew.RawI16(30);
  ew.RawI16(200);
  ew.Integer(0);
  EXPECT_EQ(OwnBytes(s), expected);
  ByteBuffer rec = Record(s);
  TSkale b;
  TReader r(rec);
  b.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(Record(b), rec);
}
