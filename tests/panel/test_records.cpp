// Element record, hotkeys and the element base's own rules.
#include <gtest/gtest.h>

#include "core/Stream.h"
#include "platform/Ansi.h"
#include "platform/Locale.h"
#include "panel/FP_Element.h"
#include "panel/Hotkeys.h"

namespace {

// An operating element as the framework sees it: ten hotkeys, nothing of its own.
class TenKeyElement : public TFP_Element {
 public:
  // The ten hotkeys are in place before a record is read or written, so Hotkeys[4] is there for
  // the record tests and a written record carries ten hotkeys.
  explicit TenKeyElement(QWidget* owner = nullptr) : TFP_Element(owner) {
    for (int i = 0; i < 10; ++i) AddHotkey();
  }
};

// The ints are narrowed to bytes one by one, so a test can write 0xF3 or 77 in a plain list
// without a cast.
ByteBuffer Bytes(std::initializer_list<int> b) {
  ByteBuffer v;
  for (int x : b) v.push_back(static_cast<std::uint8_t>(x));
  return v;
}

}  // namespace

TEST(Hotkey, RecordIsByteExact) {
  THotkey h;
  h.Key = 65;
  h.Shift = ssShift | ssAlt;
  h.Action = 2;
  ByteBuffer out;
  TWriter w(out);
  h.writeToStream(w);
  // 2, 65 is a tagged one-byte Integer, the key. Then come three flags, 9 for true and 8 for
  // false, of which the middle one is not set here, and last the action as 2, 2.
  EXPECT_EQ(out, Bytes({2, 65, 9, 8, 9, 2, 2}));

  THotkey back;
  TReader r(out);
  back.readFromStream(r, 44);
  EXPECT_EQ(back.Key, 65);
  EXPECT_EQ(back.Shift, ssShift | ssAlt);
  EXPECT_EQ(back.Action, 2);
  EXPECT_TRUE(r.AtEnd());
}

TEST(Hotkey, MatchesTheWholeShiftStateOnceUntilReleased) {
  THotkey h;
  h.Key = 'A';
  h.Shift = ssCtrl;
  int downs = 0, ups = 0;
  h.OnKeyDown = [&](THotkey&) { ++downs; };
  h.OnKeyUp = [&](THotkey&) { ++ups; };
  h.KeyDown('A', ssCtrl | ssShift);
  h.KeyDown('A', 0);
  h.KeyDown('A', ssCtrl | ssLeft);  // a held mouse button is part of the state
  EXPECT_EQ(downs, 0);
  h.KeyDown('A', ssCtrl);
  // The hotkey remembers that it is held, so a second matching press does not call OnKeyDown until
  // KeyUp has cleared that state.
  h.KeyDown('A', ssCtrl);  // auto-repeat
  EXPECT_EQ(downs, 1);
  h.KeyUp('B');
  EXPECT_EQ(ups, 0);
  h.KeyUp('A');  // Ctrl may already be up: only the key counts
  // The second release finds the hotkey no longer held, so OnKeyUp is called once for each press.
  h.KeyUp('A');
  EXPECT_EQ(ups, 1);
  h.KeyDown('A', ssCtrl);
  EXPECT_EQ(downs, 2);

  // Key is 0 in a fresh hotkey and means that no key is assigned. A KeyDown of 0 with no shift
  // state would compare equal, yet it must not fire.
  THotkey none;
  none.OnKeyDown = [&](THotkey&) { ++downs; };
  none.KeyDown(0, 0);
  EXPECT_EQ(downs, 2);
}

TEST(Hotkey, KeyListAndIndexMapping) {
  const auto& names = HotkeyKeyNames();
  ASSERT_EQ(names.size(), 38u);
  EXPECT_EQ(names[1], " < 0 >");
  EXPECT_EQ(names[11], " < A >");
  EXPECT_EQ(names[36], " < Z >");
  EXPECT_EQ(names[37], "<SPC>");
  // Index 0 is no key, 1 to 10 are the digits, 11 to 36 the letters and 37 is the space bar. Both
  // conversions must stay inverse over this whole range.
  for (int i = 0; i <= 37; ++i) EXPECT_EQ(HotkeyKeyToIndex(HotkeyIndexToKey(i)), i) << i;
  EXPECT_EQ(HotkeyIndexToKey(37), 32);
  // An index past the end of the list gives key 0, and a key that is not in the list gives index
  // 0, so both fall back to no key.
  EXPECT_EQ(HotkeyIndexToKey(38), 0);
  EXPECT_EQ(HotkeyKeyToIndex(112), 0);
  EXPECT_EQ(HotkeyKeyToIndex('0'), 1);
}

// A fully set element, written once; each version reads only its own part of it.
class ElementRecord : public ::testing::Test {
 protected:
  // The fields get values unlike those of a fresh element. A field that a version skips therefore
  // shows up as a default, and one that is read shows up as the value set here.
  void SetUp() override {
    src.setGeometry(10, 20, 77, 33);
    src.ZIndex = 5;
    src.SetBisteTransparent(true);
    src.SetFrontplattenNR(3);
    src.Hint = "Zähler"_a;
    src.Einstellbar = true;
    src.SetBorderWidth(2);
    src.SetBevelWidth(3);
    src.SetBevelInner(bvLowered);
    src.SetBevelOuter(bvRaised);
    src.SetHintergrundFarbe(0x123456);
    src.SetColor(0x0000FF);
    src.RahmenWieFrontplatte = false;
    src.HintergrundWieFrontplatte = true;
    src.Hotkeys[4]->Key = 'K';
    src.Hotkeys[4]->Shift = ssCtrl;
    src.Hotkeys[4]->Action = 3;
    src.WebSortOrder = 9;
    src.WebPublish = false;
    src.WebTitle = false;
    src.HtmlHead = {"<b>", "x"};
    src.HtmlFoot = {"</b>"};
    TWriter w(data);
    src.writeToStream(w);
  }

  // Reads the record with a version into a fresh element and checks it read exactly the part
  // that version holds.
  std::unique_ptr<TenKeyElement> ReadWith(int version) {
    // The fresh element gets a geometry unlike the source's, so the tests can tell a size taken
    // from the record from one left alone. The reader's end position goes into consumed for the
    // tests to compare.
    auto e = std::make_unique<TenKeyElement>();
    e->setGeometry(1, 2, 40, 50);
    TReader r(data);
    e->readFromStream(r, version);
    consumed = r.Position();
    return e;
  }

  TenKeyElement src;
  ByteBuffer data;
  // Holds the position of the latest ReadWith only; a second call in the same test overwrites it.
  size_t consumed = 0;
};

TEST_F(ElementRecord, PanelThreeIsWrittenAsMinus9997WithTheSize) {
  // ZIndex 5, True, then Integer -9997 (tag 3, two bytes) and the raw client size.
  ByteBuffer head(data.begin(), data.begin() + 12);
  // The panel number is stored minus 10000, so 3 becomes -9997, which is 0xD8F3 with its low byte
  // first. Width 77 and height 33 follow as two untagged bytes each, and the last two bytes
  // already belong to the hint.
  EXPECT_EQ(head, Bytes({2, 5, 9, 3, 0xF3, 0xD8, 77, 0, 33, 0, 20, 7}));
}

TEST_F(ElementRecord, Version2ReadsZIndexAndTransparencyOnly) {
  auto e = ReadWith(2);
  // Two bytes for the tagged ZIndex and one for the Boolean.
  EXPECT_EQ(consumed, 3u);
  EXPECT_EQ(e->ZIndex, 5);
  EXPECT_TRUE(e->GetBisteTransparent());
  EXPECT_EQ(e->FrontplattenNR(), 0);
  EXPECT_EQ(e->size(), QSize(40, 50));
  EXPECT_EQ(e->Hint, "");
}

TEST_F(ElementRecord, Version39AddsPanelSizeHintAndAdjustable) {
  auto e = ReadWith(39);
  EXPECT_EQ(e->FrontplattenNR(), 3);
  // Only the size comes from the record. The position 1, 2 is the one ReadWith set, not the
  // source's 10, 20.
  EXPECT_EQ(e->geometry(), QRect(1, 2, 77, 33));
  EXPECT_EQ(e->Hint, "Zähler"_a);
  EXPECT_TRUE(e->Einstellbar);
  // From here on the fields lie beyond version 39, so they must keep the defaults of a fresh
  // element although the data holds other values.
  EXPECT_EQ(e->BorderWidth(), 0);
  EXPECT_EQ(e->BevelOuter(), bvNone);
  EXPECT_EQ(e->Hotkeys[4]->Key, 0);
  EXPECT_TRUE(e->RahmenWieFrontplatte);
  EXPECT_EQ(e->WebSortOrder, 0);
}

TEST_F(ElementRecord, Version42AddsFrameColoursAndHotkeysAndSortsByZIndex) {
  auto e = ReadWith(42);
  EXPECT_EQ(e->BorderWidth(), 2);
  EXPECT_EQ(e->BevelWidth(), 3);
  EXPECT_EQ(e->BevelInner(), bvLowered);
  EXPECT_EQ(e->BevelOuter(), bvRaised);
  // Border 2 plus bevel width 3 for the inner and 3 for the outer bevel.
  EXPECT_EQ(e->FrameWidth(), 8);
  EXPECT_EQ(e->HintergrundFarbe(), 0x123456);
  EXPECT_EQ(e->Color(), 0x0000FF);
  EXPECT_FALSE(e->RahmenWieFrontplatte);
  EXPECT_TRUE(e->HintergrundWieFrontplatte);
  EXPECT_EQ(e->Hotkeys[4]->Key, 'K');
  EXPECT_EQ(e->Hotkeys[4]->Shift, ssCtrl);
  EXPECT_EQ(e->Hotkeys[4]->Action, 3);
  EXPECT_EQ(e->WebSortOrder, 5);  // the ZIndex
  // The source has WebPublish off. True here shows that version 42 leaves the web fields unread.
  EXPECT_TRUE(e->WebPublish);
  EXPECT_TRUE(e->HtmlHead.empty());
}

TEST_F(ElementRecord, Version44ReadsEverythingAndWritesTheSameBytes) {
  auto e = ReadWith(44);
  EXPECT_EQ(consumed, data.size());
  EXPECT_EQ(e->WebSortOrder, 9);
  EXPECT_FALSE(e->WebPublish);
  EXPECT_FALSE(e->WebTitle);
  EXPECT_EQ(e->HtmlHead, (std::vector<std::string>{"<b>", "x"}));
  EXPECT_EQ(e->HtmlFoot, (std::vector<std::string>{"</b>"}));
  ByteBuffer again;
  TWriter w(again);
  e->writeToStream(w);
  // Comparing the bytes also covers fields without an expectation of their own: one that was lost
  // or changed on reading would be written differently.
  EXPECT_EQ(again, data);
  // A copy in memory (version 255) reads every field too.
  auto copy = ReadWith(255);
  EXPECT_EQ(consumed, data.size());
}

TEST(ElementBase, OldRecordWithPositivePanelKeepsTheSize) {
  ByteBuffer b;
  TWriter w(b);
  // The calls follow the order in which version 39 reads: ZIndex, transparency, panel, hint,
  // adjustable. A positive panel number tells the reader that the hint comes next, whereas -9997
  // is followed by a size.
  w.Integer(1);
  w.Boolean(false);
  w.Integer(2);  // a panel number, no size follows
  w.String("H");
  w.Boolean(false);
  TenKeyElement e;
  e.resize(30, 40);
  TReader r(b);
  e.readFromStream(r, 39);
  EXPECT_EQ(e.FrontplattenNR(), 2);
  EXPECT_EQ(e.size(), QSize(30, 40));
  EXPECT_EQ(e.Hint, "H");
}

TEST(ElementBase, TruncatedRecordFailsWithTheReadError) {
  TenKeyElement src;
  ByteBuffer b;
  TWriter w(b);
  src.writeToStream(w);
  // The cuts fall inside the first Integer, right after its tag, then halfway, and then one byte
  // before the end, so that even the last field must notice the missing data.
  for (size_t cut : {size_t(1), b.size() / 2, b.size() - 1}) {
    TenKeyElement e;
    // The reader gets the full buffer's address but only cut bytes as its length.
    TReader r(b.data(), cut);
    EXPECT_THROW(e.readFromStream(r, 44), StreamError) << cut;
  }
}

TEST(ElementBase, NoHotkeysWriteNothingAtTheirPlace) {
  TFP_Element plain;
  TenKeyElement ten;
  ByteBuffer a, b;
  TWriter wa(a), wb(b);
  plain.writeToStream(wa);
  ten.writeToStream(wb);
  // An unset hotkey takes 2 bytes for the key, 3 for the flags and 2 for the action, which makes
  // 70 bytes for ten.
  EXPECT_EQ(b.size() - a.size(), 10u * 7u);  // key, three flags, action
}

TEST(ElementBase, NewElementsCascade) {
  // The next position is shared by all elements, so those created by earlier tests have moved it
  // on. It also outlives the elements, which are destroyed in each pass of the loop.
  ResetCascadePosition();
  std::vector<QPoint> at;
  for (int i = 0; i < 26; ++i) {
    TFP_Element e;
    at.push_back(e.pos());
  }
  // The step is 32 pixels, with five places in a row and five rows. Element 24 is thus at 32 + 4 *
  // 32 = 160 both ways, and element 25 starts again at the first place.
  EXPECT_EQ(at[0], QPoint(32, 32));
  EXPECT_EQ(at[4], QPoint(160, 32));
  EXPECT_EQ(at[5], QPoint(32, 64));
  EXPECT_EQ(at[24], QPoint(160, 160));
  EXPECT_EQ(at[25], QPoint(32, 32));
}

TEST(ElementBase, FrameWidth) {
  TFP_Element e;
  e.SetBorderWidth(2);
  e.SetBevelWidth(3);
  e.SetBevelInner(bvRaised);
  e.SetBevelOuter(bvLowered);
  EXPECT_EQ(e.FrameWidth(), 8);
  e.SetBevelOuter(bvNone);
  // A bevel set to bvNone adds nothing, which leaves 2 + 3.
  EXPECT_EQ(e.FrameWidth(), 5);
}

TEST(ElementBase, NumberTexts) {
  FixedLocale point(".");
  ScopedLocale use(point);
  EXPECT_EQ(TFP_Element::FloatToText(0), "0");
  EXPECT_EQ(TFP_Element::FloatToText(1.5), "1.5");
  EXPECT_EQ(TFP_Element::FloatToText(-12345678), "-12345678");
  // Eight significant digits are kept. Nine digits before the point no longer fit, so the text is
  // rounded and takes the exponent form with a sign and four digits.
  EXPECT_EQ(TFP_Element::FloatToText(123456789), "1.2345679E+0008");
  EXPECT_EQ(TFP_Element::FloatToText(0.0001), "0.0001");
  EXPECT_EQ(TFP_Element::FloatToText(0.000001), "1E-0006");
  EXPECT_EQ(TFP_Element::FloatToText(1.0 / 3), "0.33333333");
  // A comma is accepted although the locale's separator is the point. Spaces around the number are
  // ignored, and text that is no number gives 0 instead of an error.
  EXPECT_DOUBLE_EQ(TFP_Element::TextToFloat("3,5"), 3.5);
  EXPECT_DOUBLE_EQ(TFP_Element::TextToFloat(" -2.25 "), -2.25);
  EXPECT_DOUBLE_EQ(TFP_Element::TextToFloat("abc"), 0);
  EXPECT_DOUBLE_EQ(TFP_Element::TextToFloat(""), 0);
  FixedLocale comma(",");
  SetLocaleService(&comma);
  EXPECT_EQ(TFP_Element::FloatToText(-2.5), "-2,5");
  EXPECT_EQ(TFP_Element::FloatToText(2.5e-7), "2,5E-0007");
  // comma was declared last and is destroyed first, so the service is set back to point, which
  // lives longer, before the test ends.
  SetLocaleService(&point);
}
