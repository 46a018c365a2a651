// The symbols of the analog components drawn through the Qt canvas: each draws its own mark in
// the body on top of the standard symbol. With KEL_RENDER_DIR=<folder> a sheet of all of them,
// plain and selected, is left there as analog_symbols.png.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "components/analog/Functions.h"
#include "components/analog/Scaling.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "platform/qt/QtCanvas.h"

namespace {

// The position in this list decides the cell on the sheet, counted row by row.
const std::vector<std::string> kClasses = {
    "TBTAdd",     "TBTSub",       "TBTMul",          "TBTDiv",         "TBTOffset",         "TBTGain",
    "TBTVerstaerker", "TBTLimiter", "TBTRangeCheck", "TBTTrigger",     "TBTAnalogVgl",      "TBTFest",
    "TBTPolynom", "TBTMath",      "TBTDAC",          "TBTADC",         "TBTRelais_2",       "TBTRelais",
    "TBTSample",  "TBT_AnalogDelay", "TBT_Inkretment", "TBTAnalogMux", "TBTAnalogDemux",   "TBT_2_Punkt_Regler",
    "TBT_Totzone", "TBT_Spiel",   "TBTSysDate",      "TBTSysTime"};

// kCell is both the width of one picture and the column step. Each of the kRows rows takes two
// bands of 1000 pixels, plain above selected.
constexpr int kCell = 320, kRows = 2;

QImage Render(TIOBauteil& b) {
  QImage img(kCell, 1000, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels; unfilled, two renders could differ where nothing was
  // drawn.
  img.fill(Qt::white);
  QtCanvas c(&img);
  // The origin follows the body, so two components with equal Body land on the same pixels and can
  // be compared.
  c.SetWindowOrg(b.Body.Left - 100, b.Body.Top - 60);
  b.Paint(c);
  return img;
}

// Counts unequal pixels over a's size, so b must be at least as large.
int Differences(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

}  // namespace

TEST(AnalogSymbols, EachDrawsItsMarkOnTheStandardSymbol) {
  QImage sheet(kCell * static_cast<int>(kClasses.size()) / kRows * 1, 1000 * kRows * 2, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  // Rounded up so that the row index stays below kRows: 28 classes give 29 / 2 = 14 per row.
  const int perRow = static_cast<int>(kClasses.size() + kRows - 1) / kRows;
  for (std::size_t i = 0; i < kClasses.size(); ++i) {
    std::unique_ptr<TIOBauteil> b(dynamic_cast<TIOBauteil*>(CreateBauteil(kClasses[i]).release()));
    ASSERT_TRUE(b) << kClasses[i];
    if (auto* m = dynamic_cast<TBTOffset*>(b.get())) m->Constant = -2.5L;
    if (auto* m = dynamic_cast<TBTMath*>(b.get())) m->SetFunction(32);
    // The same pins and body drawn by the base alone.
    TGrundBT plain;
    // The counts come first, as the loops below name pins by index. Names, prefix and number are
    // copied too, so that labels don't count as part of the mark.
    plain.SetInputCount(b->InputCount());
    plain.SetOutputCount(b->OutputCount());
    for (int k = 0; k < b->InputCount(); ++k) plain.Input(k).SetName(b->Input(k).Name());
    for (int k = 0; k < b->OutputCount(); ++k) plain.Output(k).SetName(b->Output(k).Name());
    plain.Prefix = b->Prefix;
    plain.Number = b->Number;
    plain.Body = b->Body;
    QImage own = Render(*b), base = Render(plain);
    EXPECT_GT(Differences(own, base), 20) << kClasses[i];
    // Set only after the comparison, because plain is never selected.
    b->Selected = true;
    QImage sel = Render(*b);
    // For i = 17, col is 3 and row is 1: plain goes to (960, 2000), selected to (960, 3000).
    int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
    p.drawImage(col * kCell, row * 2000, own);
    p.drawImage(col * kCell, row * 2000 + 1000, sel);
  }
  // Painting must end before the sheet is saved.
  p.end();
  if (const char* dir = std::getenv("KEL_RENDER_DIR")) sheet.save(QString::fromStdString(std::string(dir) + "/analog_symbols.png"));
}
