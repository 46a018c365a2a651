// Every element rendered at its default size, off screen, with pixel probes of its look.
// KEL_RENDER_DIR=/some/folder keeps the pictures as PNG files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include "RenderUtil.h"
#include "panel/FP_Designer.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/inputs/GradBtn.h"
#include "panel/inputs/SchalterBitmaps.h"
#include "panel/displays/IAgaloLED.h"
#include "platform/qt/QtCanvas.h"

namespace {

// All built-in pictures of one colour side by side, off above on.
QImage Sheet(int colour) {
  // Eleven columns for the types and two rows for off and on. Each cell is 48 by 52 pixels, and
  // the picture sits 2 pixels in from the cell's corner.
  QImage sheet(11 * 48, 2 * 52, QImage::Format_RGB32);
  sheet.fill(QColor(0xEC, 0xE9, 0xD8));
  QPainter p(&sheet);
  for (int t = 0; t < kSwitchTypeCount; ++t)
    for (int on = 0; on < 2; ++on) {
      // A picture's number is the base plus 100 per colour, 2 per type and 1 for on. Colour 1,
      // type 3, on is therefore base + 107.
      TBitmap b = SwitchPictureResource(kSwitchPictureBase + 100 * colour + 2 * t + on).ToBitmap();
      // This QImage only refers to the bitmap's pixels and does not copy them, so b has to stay
      // alive until drawImage is done.
      QImage img(reinterpret_cast<const uchar*>(b.Bits()), b.Width(), b.Height(), QImage::Format_RGB32);
      p.drawImage(t * 48 + 2, on * 52 + 2, img);
    }
  return sheet;
}

}  // namespace

TEST(Render, BuiltInSwitchPictures) {
  for (int c = 0; c < kSwitchColourCount; ++c) {
    SaveRender(Sheet(c), "switch_pictures_colour" + std::to_string(c));
    for (int t = 0; t < kSwitchTypeCount; ++t) {
      TBitmap off = SwitchPictureResource(kSwitchPictureBase + 100 * c + 2 * t).ToBitmap();
      TBitmap on = SwitchPictureResource(kSwitchPictureBase + 100 * c + 2 * t + 1).ToBitmap();
      ASSERT_FALSE(off.Empty());
      EXPECT_EQ(off.Width(), on.Width());
      EXPECT_FALSE(off == on) << "colour " << c << " type " << t;  // the two states differ
      if (t == 0 || t == 4 || t == 10) {
        EXPECT_EQ(off.Pixel(0, 0), SwitchPictureBackground());
      }
    }
  }
  // Type 11 is one past the last type, and an offset of 500 asks for a colour 5. Both must give an
  // empty picture, not one of a neighbouring type or colour.
  EXPECT_TRUE(SwitchPictureResource(kSwitchPictureBase + 2 * 11).Empty());
  EXPECT_TRUE(SwitchPictureResource(kSwitchPictureBase + 500).Empty());
}

TEST(Render, SwitchInItsFourLooks) {
  // PanelColor is global and the frame is painted with it, so it is set here instead of relying on
  // what earlier tests left.
  PanelColor = kDefaultPanelColor;
  for (int look = 0; look <= 3; ++look)
    for (int on = 0; on < 2; ++on) {
      TSchalter s;
      s.SetDarstellung(static_cast<std::int16_t>(look));
      // The built-in look keeps the size that its picture gave the element; the other looks get a
      // fixed size so that the probes below hit known places.
      if (look != dsBuiltIn) s.resize(75, 40);
      s.SetEingeschaltet(on);
      QImage img = s.RenderToImage();
      SaveRender(img, "switch_look" + std::to_string(look) + (on ? "_on" : "_off"));
      // The frame around the inner area is the panel colour.
      EXPECT_EQ(PixelAt(img, 0, 0), kDefaultPanelColor) << look;
      const int cx = img.width() / 2, cy = img.height() / 2;
      switch (look) {
        case dsBuiltIn: {
          // The transparent background of the picture shows the panel colour, the lever does not.
          EXPECT_EQ(PixelAt(img, 3, 3), kDefaultPanelColor);
          break;
        }
        case dsButton: {
          // Grey horizontal gradient: light at the left, darker at the right (exchanged when on).
          const int l = GetRValue(PixelAt(img, 6, cy)), r = GetRValue(PixelAt(img, img.width() - 7, cy));
          if (on) {
            EXPECT_LT(l, r);
          } else {
            EXPECT_GT(l, r);
          }
          break;
        }
        case dsUserBitmap:
          EXPECT_NE(PixelAt(img, cx, cy), kDefaultPanelColor);
          break;
        case dsLamp: {
          // Red plastic: brighter when lit.
          const TColor p = PixelAt(img, cx, cy);
          // Only the red and green parts are compared, so this holds for the dark lamp as well as
          // the lit one.
          EXPECT_GT(GetRValue(p), GetGValue(p));
          if (on) {
            EXPECT_GT(GetRValue(p), 200);
          } else {
            EXPECT_LT(GetRValue(p), 150);
          }
          break;
        }
      }
    }
}

TEST(Render, SwitchFocusMarkAndTransparency) {
  TSchalter s;
  QWidget host;
  // The switch needs a shown parent in the active window to get the keyboard focus. Without the
  // focus the red mark would not be painted, hence the ASSERT below before the pixels are probed.
  host.resize(80, 80);
  s.setParent(&host);
  host.show();
  QApplication::setActiveWindow(&host);
  s.setFocus();
  ASSERT_TRUE(s.hasFocus());
  QImage img = s.RenderToImage();
  EXPECT_EQ(PixelAt(img, 3, 1), clRed);
  EXPECT_EQ(PixelAt(img, 0, 3), clRed);
  s.clearFocus();
  img = s.RenderToImage();
  EXPECT_NE(PixelAt(img, 3, 1), clRed);
  // host was declared after s and is destroyed first. A widget deletes its children, and s lives
  // on the stack, so it must be taken out of host before that.
  s.setParent(nullptr);
}

TEST(Render, GradientButtonPatterns) {
  TGradBtn b;
  b.SetBeginColor(0x000000);
  b.SetEndColor(0xFFFFFF);
  // With no caption and no frame, the gradient alone decides the colour of each pixel probed.
  b.SetCaption("");
  b.SetBtnFrameSize(0);
  b.SetGradientStyle(gsVertCenter);
  TBitmap bmp(75, 25);
  {
    // The canvas is closed at the end of this block, before the pixels of bmp are read.
    QtCanvas c(bmp);
    b.PaintTo(c);
  }
  EXPECT_EQ(bmp.Pixel(30, 0), clBlack);
  EXPECT_EQ(bmp.Pixel(30, 24), clBlack);
  EXPECT_EQ(bmp.Pixel(30, 12), clWhite);
  // The colour runs from row 0 to the middle row 12. Row 6 is half way, 255 * 6 / 12 = 127.5, cut
  // to 127.
  EXPECT_EQ(bmp.Pixel(30, 6), RGB(127, 127, 127));
  b.SetGradientStyle(gsHorizontal);
  {
    QtCanvas c(bmp);
    b.PaintTo(c);
  }
  // The first column is already one step of 75 into the gradient: 255 / 75 = 3.4, cut to 3. The
  // last column reaches the full end colour.
  EXPECT_EQ(bmp.Pixel(0, 12), RGB(3, 3, 3));
  EXPECT_EQ(bmp.Pixel(74, 12), clWhite);
  const char* names[] = {"horizontal", "vertical", "elliptic", "rectangle", "vertcenter", "horizcenter"};
  // g also picks the entry in names, so that list must follow the order of the styles and have a
  // name for each one up to gsHorizCenter.
  for (int g = 0; g <= gsHorizCenter; ++g) {
    TGradBtn k;
    k.SetGradientStyle(static_cast<TGradientStyle>(g));
    k.SetCaption("&Start");
    SaveRender(k.grab().toImage(), std::string("gradbtn_") + names[g]);
  }
}

TEST(Render, GradientButtonFrameSizeLimit) {
  TGradBtn b;
  b.SetBtnFrameSize(8);
  // A size of 8 ends up as 1 and is not cut down to 7, the value that is accepted below.
  EXPECT_EQ(b.BtnFrameSize(), 1);
  b.SetBtnFrameSize(7);
  EXPECT_EQ(b.BtnFrameSize(), 7);
  // A doubled & stands for one literal &, a single one before a letter is dropped, and one at the
  // very end stays because no letter follows it.
  EXPECT_EQ(TGradBtn::StripAccelerators("&&Word"), "&Word");
  EXPECT_EQ(TGradBtn::StripAccelerators("&Word"), "Word");
  EXPECT_EQ(TGradBtn::StripAccelerators("End&"), "End&");
}

TEST(Render, LampShapesAndBorders) {
  for (int cls = 0; cls <= ialcTrapezium; ++cls)
    for (int on = 0; on < 2; ++on) {
      TIAgaloLED led;
      led.SetLedClass(static_cast<TIALedClass>(cls));
      led.resize(60, 40);
      led.SetLedOn(on);
      SaveRender(led.grab().toImage(), "lamp_class" + std::to_string(cls) + (on ? "_on" : "_off"));
    }
  {  // Round lamp on a host: outside the outline the host shows.
    QWidget host;
    host.resize(70, 50);
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    // Green has no red part, so the host and the lit red lamp cannot be mistaken for each other in
    // the probes.
    pal.setColor(QPalette::Window, QColor(0, 255, 0));
    host.setPalette(pal);
    TIAgaloLED round(&host);
    round.SetLedClass(ialcRound);
    round.setGeometry(5, 5, 60, 40);
    round.SetLedOn(true);
    QImage img = host.grab().toImage();
    SaveRender(img, "lamp_round_on_host");
    // 6, 6 lies inside the lamp's rectangle, which starts at 5, 5, but outside its round outline.
    // The second probe, 35, 25, is the middle of the lamp.
    EXPECT_EQ(PixelAt(img, 6, 6), RGB(0, 255, 0));
    EXPECT_GT(GetRValue(PixelAt(img, 35, 25)), 200);
  }
  // The default sunken border: dark at the top and left, light at the bottom and right.
  TIAgaloLED led;
  led.SetLedPlasticColor(0x0000FF);
  led.resize(40, 30);
  led.grab();  // a hidden control gets its resize when it is first drawn
  const TBitmap& img = led.DarkImage();
  // The images must have been rebuilt for 40 by 30 by now, or the edge probes below would look at
  // the wrong pixels.
  ASSERT_EQ(img.Width(), 40);
  EXPECT_EQ(img.Pixel(20, 0), DarkerColor(0x808080));
  EXPECT_EQ(img.Pixel(0, 15), DarkerColor(0x808080));
  EXPECT_EQ(img.Pixel(20, 29), LighterColor(0x808080));
  EXPECT_EQ(img.Pixel(39, 15), LighterColor(0x808080));
  led.SetOuterBorderStyle(iablsUp);
  // The raised style turns the shading round. The image is asked for again without another grab,
  // so changing the style alone must bring it up to date.
  EXPECT_EQ(led.DarkImage().Pixel(20, 0), LighterColor(0x808080));
}
