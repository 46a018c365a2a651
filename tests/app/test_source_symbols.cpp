// The symbols of the formula, source, correction table, sampler, data recorder and file
// components through the Qt canvas: each draws its own sign in the body on top of the standard
// symbol, red while selected. With KEL_RENDER_DIR=<folder> a sheet of all of them, plain and
// selected, is left there as source_symbols.png.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "components/analog/Formula.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "platform/qt/QtCanvas.h"

namespace {

const std::vector<std::string> kClasses = {"TBTFormel",          "TBTVcc",         "TBTRandom",
                                           "TBTRampenGenerator", "TBTPulse",       "TBTFktGenerator",
                                           "TBTKorrekturtabelle", "TBTSampler",    "TBTMesswertRecorder",
                                           "TBTFileReadLine",    "TBTFileWrite",   "TBTFileRead"};

// Size in pixels of one picture. Render makes each image this size, so two of them can be compared
// pixel by pixel and tiled on the sheet.
constexpr int kCell = 360, kHeight = 420;

QImage Render(TIOBauteil& b) {
  QImage img(kCell, kHeight, QImage::Format_RGB32);
  img.fill(Qt::white);
  QtCanvas c(&img);
  // The origin follows the component's own body, leaving a margin of 100 to its left and 60 above
  // for whatever is drawn outside it.
  c.SetWindowOrg(b.Body.Left - 100, b.Body.Top - 60);
  b.Paint(c);
  return img;
}

// Counts pixels of a that differ from b at the same place, so b must be at least as large as a.
// With redOnly, a differing pixel counts only if its colour in a is strongly red.
int Count(const QImage& a, const QImage& b, bool redOnly) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      QRgb p = a.pixel(x, y);
      if (p == b.pixel(x, y)) continue;
      if (!redOnly || (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80)) ++n;
    }
  return n;
}

}  // namespace

TEST(SourceSymbols, EachDrawsItsSignOnTheStandardSymbol) {
  const int perRow = 6;
  QImage sheet(kCell * perRow, kHeight * 4, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  for (std::size_t i = 0; i < kClasses.size(); ++i) {
    std::unique_ptr<TIOBauteil> b(dynamic_cast<TIOBauteil*>(CreateBauteil(kClasses[i]).release()));
    ASSERT_TRUE(b) << kClasses[i];
    // Has to come before the counts are copied below, so that the plain symbol gets the same
    // input.
    if (kClasses[i] == "TBTFormel") b->SetInputCount(1);
    // The reference picture: a bare standard symbol given the same pins, names, label and body, so
    // that what still differs is the component's own sign.
    TGrundBT plain;
    plain.SetInputCount(b->InputCount());
    plain.SetOutputCount(b->OutputCount());
    for (int k = 0; k < b->InputCount(); ++k) plain.Input(k).SetName(b->Input(k).Name());
    for (int k = 0; k < b->OutputCount(); ++k) plain.Output(k).SetName(b->Output(k).Name());
    plain.Prefix = b->Prefix;
    plain.Number = b->Number;
    plain.Body = b->Body;
    QImage own = Render(*b), base = Render(plain);
    EXPECT_GT(Count(own, base, false), 20) << kClasses[i];
    // Both are selected, so the standard symbol's selected look cancels out and the red pixels
    // counted come from the sign.
    b->Selected = true;
    plain.Selected = true;
    QImage sel = Render(*b), selBase = Render(plain);
    EXPECT_GT(Count(sel, selBase, true), 10) << kClasses[i] << ": the sign is red while selected";
    // Each row of classes takes two bands, plain above selected: i = 7 gives col 1, row 1, drawn
    // at x 360, y 840 and y 1260. Four bands hold twelve classes; more need a taller sheet.
    const int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
    p.drawImage(col * kCell, row * 2 * kHeight, own);
    p.drawImage(col * kCell, row * 2 * kHeight + kHeight, sel);
  }
  p.end();
  if (const char* dir = std::getenv("KEL_RENDER_DIR")) sheet.save(QString::fromStdString(std::string(dir) + "/source_symbols.png"));
}
