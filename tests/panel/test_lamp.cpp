// The rendered lamp control: accepted values, sizes, the light direction of its borders.
#include <gtest/gtest.h>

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
