// The slide projector: the slide from the component's input value, the width from the
// picture's aspect ratio, a missing file, the record, and the slide tray dialog.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTableWidget>

#include "ProjectRig.h"
#include "RenderUtil.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/dialogs/DLG_Projektor.h"
#include "panel/media/BT_Media.h"
#include "panel/media/FP_Projektor.h"
#include "platform/Ansi.h"
#include "platform/qt/QtStrings.h"

namespace {

struct Slides {
  explicit Slides(const std::string& dir) {
    QImage a(400, 300, QImage::Format_RGB32);
    a.fill(QColor(200, 30, 30));
    QImage b(200, 200, QImage::Format_RGB32);
    b.fill(QColor(30, 30, 200));
    wide = dir + "wide.png";
    square = dir + "square.png";
    a.save(QString::fromStdString(wide));
    b.save(QString::fromStdString(square));
  }
  std::string wide, square;
};

TEST(Projektor, SlideFromInputValueAndWidthFromThePicture) {
  ProjectRig rig;
  Slides files(rig.dir);
  TPlatine& b = rig.project.MainPlatine();
  auto& pj = static_cast<TBTProjektor&>(rig.Drop(b, "TBTProjektor", 300, 300));
  TProjektor* e = pj.Element();
  ASSERT_NE(e, nullptr);
  e->Slides = {files.wide, files.square, rig.dir + "gone.png"};
  e->resize(200, 96);

  TBauteilPin src;
  src.SetName("V");
  pj.Input(0).Source = &src;
  pj.SimStart();
  struct {
    Value v;
    int index, width;
    bool image;
  } steps[] = {{2.7L, 2, 96, true},   // truncated: slide 2, square
               {0.9L, 0, 96, false},  // nothing
               {1.0L, 1, 128, true},  // 400 x 300 on 96 high: 128 wide
               {3.0L, 3, 128, false}, // the file is missing: hidden, the number stays
               {7.5L, 3, 128, false}, // beyond the list: the last slide
               {-4.0L, 0, 128, false}};
  for (const auto& s : steps) {
    src.Val = s.v;
    pj.Calculate();
    EXPECT_EQ(e->PictureIndex(), s.index) << static_cast<double>(s.v);
    EXPECT_EQ(e->width(), s.width) << static_cast<double>(s.v);
    EXPECT_EQ(e->ImageVisible(), s.image) << static_cast<double>(s.v);
  }
  // An open input reads 5 V: slide 5, which is the last one here.
  pj.Input(0).Source = nullptr;
  pj.Calculate();
  EXPECT_EQ(e->PictureIndex(), 3);
  pj.SimStart();
  EXPECT_EQ(e->PictureIndex(), 0);

  e->SetPictureIndex(1);
  QImage img(e->size(), QImage::Format_RGB32);
  e->PaintToBitmap(img);
  SaveRender(img, "projektor_slide1");
  EXPECT_EQ(PixelAt(img, e->width() / 2, e->height() / 2), RGB(200, 30, 30));
}

TEST(Projektor, RecordRoundTripsAndDamageIsRefused) {
  ProjectRig rig;
  Slides files(rig.dir);
  TProjektor a;
  a.Slides = {files.wide, files.square};
  a.resize(150, 80);
  ByteBuffer first;
  TWriter w(first);
  a.writeToStream(w);
  TProjektor b;
  TReader r(first, 44);
  b.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(b.Slides, a.Slides);
  EXPECT_EQ(b.width(), 150);
  EXPECT_EQ(b.PictureIndex(), 0);
  ByteBuffer second;
  TWriter w2(second);
  b.writeToStream(w2);
  EXPECT_EQ(second, first);

  // A slide count far beyond the bytes left.
  ByteBuffer bad;
  TWriter wb(bad);
  TProjektor c;
  c.TFP_Element::writeToStream(wb);
  wb.Integer(100);
  wb.Integer(100);
  wb.Integer(2000000000);
  TReader rb(bad, 44);
  TProjektor d;
  EXPECT_THROW(d.readFromStream(rb, 44), StreamError);
}

TEST(Projektor, SlideTrayDialog) {
  ProjectRig rig;
  Slides files(rig.dir);
  TProjektor e;
  e.Hint = "Dias";
  e.Slides = {files.wide};
  // Add a second slide, move it up, delete the first: OK takes the list back.
  rig.ui.Files.push_back(files.square);
  SetProjektorDlgRunner([&](TProjektor_Dlg& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Dias");
    EXPECT_TRUE(d.DelBtn->isEnabled());
    EXPECT_FALSE(d.UpBtn->isEnabled());
    d.AddBtnClick();
    EXPECT_EQ(d.Grid->rowCount(), 2);
    EXPECT_EQ(d.Grid->item(1, 1)->text().toStdString(), "square.png");
    EXPECT_TRUE(d.UpBtn->isEnabled());
    EXPECT_FALSE(d.DownBtn->isEnabled());
    d.UpBtnClick();
    EXPECT_EQ(d.Slides, (std::vector<std::string>{files.square, files.wide}));
    d.SelectRow(1);
    d.DelBtnClick();
    d.SelectRow(0);
    d.DelBtnClick();
    const std::string empty[3] = {"keine Bilder geladen", "No slides loaded", "Aucune image chargée"_a};
    EXPECT_EQ(LossyFromQ(d.Grid->item(0, 1)->text()), ByLanguage(empty));
    EXPECT_FALSE(d.DelBtn->isEnabled());
    return 2;
  });
  EXPECT_EQ(e.Eigenschaften(), 2);
  EXPECT_EQ(e.Slides.size(), 1u);
  SetProjektorDlgRunner(nullptr);
}

}  // namespace
