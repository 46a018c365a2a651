// The rendered lamp control: accepted values, sizes, the light direction of its borders.
#include <gtest/gtest.h>

#include <QImage>

#include "panel/displays/IAgaloLED.h"

TEST(Lamp, AccessorsIgnoreValuesOutsideTheirRange) {
  TIAgaloLED led;
  led.SetAngle(2700);
  EXPECT_EQ(led.Angle(), -900);
  led.SetAngle(-1800);
  EXPECT_EQ(led.Angle(), 1800);
  for (int bad : {0, 11}) {
    led.SetLedPlasticDepth(bad);
    EXPECT_EQ(led.LedPlasticDepth(), 5);
  }
  led.SetGaloSize(50);
  EXPECT_EQ(led.GaloSize(), 10);
  led.SetGaloIntensity(0);
  EXPECT_EQ(led.GaloIntensity(), 5);
  led.SetLedWidth(-1);
  EXPECT_EQ(led.LedWidth(), 22);
}

TEST(Lamp, SizeFollowsTheTurnAndRefusesOtherAngles) {
  TIAgaloLED led;
  led.SetAngle(900);
  EXPECT_EQ(led.StoredSize(), QSize(16, 26));  // 12 + 4 wide, 22 + 4 high
  led.resize(30, 50);
  led.grab();
  EXPECT_EQ(led.LedWidth(), 46);
  EXPECT_EQ(led.LedHeight(), 26);
  EXPECT_EQ(led.size(), QSize(30, 50));

  TIAgaloLED turned;
  turned.SetAngle(450);
  const QSize s = turned.StoredSize();
  turned.resize(80, 80);
  turned.grab();
  EXPECT_EQ(turned.size(), s);
  // A lamp smaller than its borders keeps a lamp of size 0.
  TIAgaloLED tiny;
  tiny.resize(3, 3);
  tiny.grab();
  EXPECT_EQ(tiny.LedWidth(), 0);
}

TEST(Lamp, LightComesFromTheSameSideWhateverTheTurn) {
  for (int angle : {0, 900}) {
    TIAgaloLED led;
    led.SetAngle(angle);
    led.resize(40, 40);
    led.grab();
    const TBitmap& img = led.DarkImage();
    const TColor dark = DarkerColor(0x808080), light = LighterColor(0x808080);
    EXPECT_EQ(img.Pixel(20, 0), dark) << angle;
    EXPECT_EQ(img.Pixel(0, 20), dark) << angle;
    EXPECT_EQ(img.Pixel(20, 39), light) << angle;
    EXPECT_EQ(img.Pixel(39, 20), light) << angle;
  }
  EXPECT_TRUE(TIAgaloLED::IsShadowEdge(1800));
  EXPECT_FALSE(TIAgaloLED::IsShadowEdge(900));
}

TEST(Lamp, DarkIsHalfTheLitColourAtTheCentre) {
  TIAgaloLED led;
  led.SetLedPlasticColor(RGB(200, 100, 0));
  led.SetOuterBorderStyle(iablsNone);
  led.resize(41, 41);
  led.grab();
  const TColor lit = led.LitImage().Pixel(20, 20), dark = led.DarkImage().Pixel(20, 20);
  // Full colour apart from the grain (+15 - r, clamped).
  EXPECT_NEAR(GetRValue(lit), 200, 16);
  EXPECT_NEAR(GetRValue(dark), 100, 9);
  EXPECT_EQ(GetBValue(lit), 0);
}

// A lamp at the size limit keeps no full-size picture: its two images are held at the reduced
// size and stretched when shown, and its borders are still drawn at full size over them (the
// shadow along the top, the light along the bottom), whatever part of it is painted.
TEST(Lamp, ALampAtTheSizeLimitKeepsNoFullSizeImage) {
  for (TIALedClass shape : {ialcRect, ialcRound}) {
    TIAgaloLED led;
    led.SetLedClass(shape);
    led.resize(4096, 4096);
    led.SetLedOn(true);
    ASSERT_EQ(led.size(), QSize(4096, 4096));
    EXPECT_LE(led.LitImage().Width(), TIAgaloLED::kMaxImageSide) << shape;
    EXPECT_LE(led.LitImage().Height(), TIAgaloLED::kMaxImageSide) << shape;
    EXPECT_LE(led.DarkImage().Width() * led.DarkImage().Height(), TIAgaloLED::kMaxImageSide * TIAgaloLED::kMaxImageSide);
    QImage top(64, 8, QImage::Format_RGB32), bottom(64, 8, QImage::Format_RGB32);
    top.fill(Qt::black);
    bottom.fill(Qt::black);
    led.render(&top, QPoint(), QRegion(2016, 0, 64, 8));
    led.render(&bottom, QPoint(), QRegion(2016, 4088, 64, 8));
    const TColor dark = DarkerColor(0x808080), light = LighterColor(0x808080);
    auto rgb = [](TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); };
    EXPECT_EQ(top.pixel(32, 0), rgb(dark)) << shape;
    EXPECT_EQ(bottom.pixel(32, 7), rgb(light)) << shape;
    // The plastic inside the borders: lit, in the lamp's red, not the border grey.
    EXPECT_GT(qRed(top.pixel(32, 7)), 2 * qBlue(top.pixel(32, 7))) << shape;
  }
  // A curved outline at the limit has a point per pixel of a cached image, not of the control;
  // the mask still cuts the corners off and keeps the edges.
  for (TIALedClass shape : {ialcRound, ialcHalfCircle}) {
    TIAgaloLED led;
    led.SetLedClass(shape);
    led.resize(4096, 4096);
    QImage corner(1, 1, QImage::Format_RGB32);
    led.render(&corner, QPoint(), QRegion(0, 0, 1, 1));  // shown: the resize reaches the lamp
    for (int ring = 0; ring < 4; ++ring) EXPECT_LE(led.Outline(ring).size(), 2u * TIAgaloLED::kMaxImageSide + 2) << shape;
    const QRegion mask = led.mask();
    EXPECT_FALSE(mask.contains(QPoint(4000, 100))) << shape;
    EXPECT_FALSE(mask.contains(QPoint(4000, 3995))) << shape;
    EXPECT_TRUE(mask.contains(QPoint(2048, 2048))) << shape;
    EXPECT_TRUE(mask.contains(QPoint(4094, 2048))) << shape;
    EXPECT_TRUE(mask.contains(QPoint(1, 2048))) << shape;
    EXPECT_TRUE(mask.contains(QPoint(shape == ialcRound ? 2048 : 2, 1))) << shape;
  }
}
