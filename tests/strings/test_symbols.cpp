// The symbols of the layer drawn through the Qt canvas, one board unit to one pixel. With
// KEL_RENDER_DIR set the sheet is saved for a person to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "StrRig.h"
#include "platform/qt/QtCanvas.h"

namespace {

// Does nothing when the variable is unset or empty, so a normal run writes no picture.
void Save(const QImage& img, const char* name) {
  const char* dir = std::getenv("KEL_RENDER_DIR");
  if (dir && *dir) img.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// Counts exact matches only, so blended edge pixels are left out; the mask drops the alpha byte.
// Right and Bottom are exclusive, and the area is clipped to the image, so a body lying outside it
// counts 0 instead of reading invalid pixels.
int CountColour(const QImage& img, const TRect& r, QRgb colour) {
  int n = 0;
  for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, img.height()); ++y)
    for (int x = std::max(r.Left, 0); x < std::min(r.Right, img.width()); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return n;
}

QImage Paint(TPlatine& b, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  // A new QImage has undefined pixels; without the fill, the colour counts would be random.
  img.fill(Qt::white);
  QtCanvas c(&img);
  for (const auto& o : b.Objects()) o->Paint(c);
  return img;
}

TEST(StrSymbols, SheetOfEverySymbol) {
  const char* classes[] = {"TBTStrDelete",  "TBTStrIndex",   "TBTStrUpper",  "TBTStrTrim",   "TBTStrPos",
                           "TBTStrLength",  "TBTStrInsert",  "TBTStrASCII",  "TBTStrChr",    "TBTStrCompare",
                           "TBTStrReplace", "TBTStrCopy",    "TBTStrPlus",   "TBT_Str_Value", "TBT_Str_Fest",
                           "TBTStrHold",    "TBTStrBuffer",  "TBTStrMux",    "TBTStrParts",  "TBTStrFormat",
                           "TBTStrDisplay", "TBTJump",       "TBTJumpTarget", "TBTTestpunkt", "TBTStop"};
  TPlatine b;
  int i = 0;
  std::vector<TIOBauteil*> placed;
  for (const char* cls : classes) {
    auto o = CreateBauteil(cls);
    auto& io = dynamic_cast<TIOBauteil&>(*o);
    // MoveBy takes a distance, hence the subtraction of the present position. Five symbols fill a
    // row: i = 7 lands at X = 100 + 2 * 330 = 760, Y = 80 + 1 * 560 = 640.
    io.MoveBy({100 + (i % 5) * 330 - io.X, 80 + (i / 5) * 560 - io.Y});
    // Noted before the move below empties o; the board then owns the object.
    placed.push_back(&io);
    b.AddBauteil(std::move(o));
    ++i;
  }
  b.SelectAll(false);
  // The indices 20 to 22 follow the order of classes; after a reordering these reference casts
  // throw.
  dynamic_cast<TBTJump&>(*placed[21]).SetLabel("A");
  dynamic_cast<TBTJumpTarget&>(*placed[22]).SetLabel("A");
  placed[22]->SetMirrored(true);
  // The last symbol sits at 1420, 2320; further rows need a taller image.
  QImage img = Paint(b, 1750, 2900);
  Save(img, "strings_symbols");
  // Every symbol drew its body: dark pixels inside each body.
  for (TIOBauteil* io : placed) EXPECT_GT(CountColour(img, io->Body, qRgb(0, 0, 0)), 20) << io->ClassName();
  // The display's grey screen.
  EXPECT_GT(CountColour(img, placed[20]->Body, qRgb(0x80, 0x80, 0x80)), 500);
}

TEST(StrSymbols, TestPointShowsItsValueInRedOnlyWhileRunningWithStatusDisplay) {
  TPlatine b;
  auto& tp = Place<TBTTestpunkt>(b, 200, 100);
  tp.Current = 3.14159L;
  QImage idle = Paint(b, 500, 300);
  EXPECT_EQ(CountColour(idle, tp.Body, qRgb(255, 0, 0)), 0);
  // Proves that the idle symbol was drawn at all, so the zero red count means something.
  EXPECT_GT(CountColour(idle, tp.Body, qRgb(0x80, 0x80, 0x80)), 10);  // grey "TEST"
  b.RunMode = true;
  tp.StatusDisplay = true;
  QImage live = Paint(b, 500, 300);
  Save(live, "strings_testpoint_live");
  EXPECT_GT(CountColour(live, tp.Body, qRgb(255, 0, 0)), 10);  // "3.14" in red
  b.RunMode = false;
}

}  // namespace
