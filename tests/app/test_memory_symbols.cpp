// The symbols of ROM, RAM and I2C master drawn through the Qt canvas: the symbol text reads
// upwards in the body, red while selected; no clock wedge.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "core/GrundBT.h"
#include "core/Registry.h"
#include "platform/qt/QtCanvas.h"

namespace {

constexpr int kOrgX = 150, kOrgY = 200;

int Count(const QImage& img, const TRect& r, TColor c) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      QRgb p = img.pixel(x - kOrgX, y - kOrgY);
      n += RGB(qRed(p), qGreen(p), qBlue(p)) == c;
    }
  return n;
}

QImage Render(TBauteil& obj) {
  QImage img(520, 1200, QImage::Format_RGB32);
  img.fill(Qt::white);
  QtCanvas c(&img);
  c.SetWindowOrg(kOrgX, kOrgY);
  obj.Paint(c);
  return img;
}

}  // namespace

TEST(MemorySymbols, TextInTheBodyRedWhenSelected) {
  for (const char* cls : {"TBTROM", "TBTRAM", "TBT_I2C_Master"}) {
    std::unique_ptr<TIOBauteil> b(dynamic_cast<TIOBauteil*>(CreateBauteil(cls).release()));
    ASSERT_TRUE(b) << cls;
    const int cx = (b->Body.Left + b->Body.Right) / 2;
    TRect mid{cx - 20, b->Body.Top + 30, cx + 20, b->Body.Bottom - 30};
    QImage img = Render(*b);
    EXPECT_GT(Count(img, mid, clBlack), 30) << cls;
    b->Selected = true;
    QImage sel = Render(*b);
    EXPECT_GT(Count(sel, mid, clRed), 30) << cls;
    EXPECT_EQ(Count(sel, mid, clBlack), 0) << cls;
  }
}
