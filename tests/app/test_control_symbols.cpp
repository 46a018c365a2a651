// The symbols of the control elements drawn through the Qt canvas: each draws its
// characteristic, symbol text or letters in the body over the standard symbol. With
// KEL_RENDER_DIR=<folder> a sheet of all of them, plain and selected, in German and French, is
// left there as control_symbols.png.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/GrundBT.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/qt/QtCanvas.h"

namespace {

const std::vector<std::string> kClasses = {"TBT_P_Regler", "TBT_PI_Regler", "TBT_PD_Regler", "TBT_PID_Regler",
                                           "TBTPT1",       "TBTPT2",        "TBTDT1",        "TBTIntegrierer",
                                           "TBTDifferenzierer", "TBTMittelwert"};

constexpr int kW = 320, kH = 420;

QImage Render(TIOBauteil& b) {
  QImage img(kW, kH, QImage::Format_RGB32);
  img.fill(Qt::white);
  QtCanvas c(&img);
  c.SetWindowOrg(b.Body.Left - 100, b.Body.Top - 60);
  b.Paint(c);
  return img;
}

int Differences(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

}  // namespace

TEST(ControlSymbols, EachDrawsItsSignOnTheStandardSymbol) {
  const int n = static_cast<int>(kClasses.size());
  QImage sheet(kW * n, kH * 3, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  for (int i = 0; i < n; ++i) {
    std::unique_ptr<TIOBauteil> b(dynamic_cast<TIOBauteil*>(CreateBauteil(kClasses[i]).release()));
    ASSERT_TRUE(b) << kClasses[i];
    TGrundBT plain;
    plain.SetInputCount(b->InputCount());
    plain.SetOutputCount(b->OutputCount());
    for (int k = 0; k < b->InputCount(); ++k) plain.Input(k).SetName(b->Input(k).Name());
    for (int k = 0; k < b->OutputCount(); ++k) plain.Output(k).SetName(b->Output(k).Name());
    plain.Prefix = b->Prefix;
    plain.Number = b->Number;
    plain.Body = b->Body;
    QImage own = Render(*b), base = Render(plain);
    EXPECT_GT(Differences(own, base), 20) << kClasses[i];
    b->Selected = true;
    QImage sel = Render(*b);
    EXPECT_GT(Differences(own, sel), 20) << kClasses[i];
    b->Selected = false;
    LanguageIndex = 2;
    QImage fr = Render(*b);
    LanguageIndex = 0;
    p.drawImage(i * kW, 0, own);
    p.drawImage(i * kW, kH, sel);
    p.drawImage(i * kW, 2 * kH, fr);
  }
  p.end();
  if (const char* dir = std::getenv("KEL_RENDER_DIR"))
    sheet.save(QString::fromStdString(std::string(dir) + "/control_symbols.png"));
}
