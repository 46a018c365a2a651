// Board printing and the print preview: the sheet keeps the page's proportions, the scale
// follows the size bar, centring places the circuit in the middle, dragging switches centring
// off, and printing gives a page with the circuit on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "platform/ScriptedUi.h"
#include "app/MainWindow.h"
#include "core/Project.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/dialogs/PreviewDlg.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "common/PrivateHome.h"

namespace {

void Drop(TPlatine& board, const std::string& cls, int x, int y) {
  std::unique_ptr<TBauteil> obj = CreateBauteil(cls);
  obj->MoveBy({x - obj->X, y - obj->Y});
  ByteBuffer stream;
  TWriter wr(stream);
  wr.Integer(1);
  wr.String(cls);
  obj->writeToStream(wr);
  wr.Boolean(false);
  board.PasteFromStream(stream, 44);
  board.EndDrag(TPlatine::kButtonLeft);  // dropped where it is
  board.SelectAll(false);
}

}  // namespace

TEST(PreviewDlg, SheetKeepsThePagesProportions) {
  struct Case {
    QSize panel, page;
    QRect sheet;
  } cases[] = {
      {{800, 600}, {210, 297}, {191, 5, 417, 590}},  // portrait: as high as the panel minus 10
      {{400, 600}, {210, 297}, {5, 24, 390, 551}},   // ... unless the panel is too narrow
      {{600, 800}, {297, 210}, {5, 191, 590, 417}},  // landscape: as wide as the panel minus 10
      {{600, 400}, {297, 210}, {24, 5, 551, 390}},   // ... unless the panel is too low
  };
  for (const Case& c : cases) EXPECT_EQ(TPreviewDlg::SheetRect(c.panel, c.page), c.sheet) << c.panel.width();
}

TEST(BoardPrint, PreviewScalesCentresAndPrintsToPdf) {
  LanguageIndex = 0;
  ui::ScopedScriptedUi ui;
  UsePrivateHome();
  files::RemoveFile(files::SettingsDir() + "EXPKEL.INI");
  TForm1 w(false);
  TPlatine& b = w.Project().MainPlatine();
  Drop(b, "TBTAnd", 100, 100);
  Drop(b, "TBTCNT4", 300, 160);
  const std::string pdf = files::TempDir() + "board.pdf";
  files::RemoveFile(pdf);
  QPrinter& printer = SystemPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));

  // The preview: the size bar sets the scale; Centred puts the circuit in the middle.
  TPreviewDlg& d = w.PreviewDlg();
  bool checked = false;
  w.UpdateCommands();
  QTimer::singleShot(0, &d, [&] {
    d.resize(700, 600);
    QApplication::processEvents();
    EXPECT_NEAR(static_cast<double>(b.PrintSettings.Scale), std::pow(10.0, 0.8) / 10, 1e-9);
    d.ZoomScroller->setValue(100);
    EXPECT_NEAR(static_cast<double>(b.PrintSettings.Scale), 1.0, 1e-12);
    d.ZoomScroller->setValue(0);
    EXPECT_NEAR(static_cast<double>(b.PrintSettings.Scale), 10.0, 1e-9);
    d.ZoomScroller->setValue(150);
    d.PaintBox()->repaint();
    const QPoint centred = d.PreviewOffset;
    // Dragging the picture switches centring off and moves it.
    QTest::mousePress(d.PaintBox(), Qt::LeftButton, {}, QPoint(50, 50));
    QMouseEvent mv(QEvent::MouseMove, QPointF(70, 60), d.PaintBox()->mapToGlobal(QPointF(70, 60)), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.PaintBox(), &mv);
    QTest::mouseRelease(d.PaintBox(), Qt::LeftButton, {}, QPoint(70, 60));
    EXPECT_FALSE(d.CB_Mitte->isChecked());
    EXPECT_EQ(d.PreviewOffset, centred + QPoint(20, 10));
    d.CB_Mitte->setChecked(true);
    d.PaintBox()->repaint();
    EXPECT_EQ(d.PreviewOffset, centred);
    checked = true;
    d.done(TPreviewDlg::kPrint);
  });
  w.Action("Drucken1")->trigger();
  EXPECT_TRUE(checked);
  EXPECT_EQ(b.PrintSettings.Size, 150);
  EXPECT_TRUE(b.PrintSettings.Centered);
  ASSERT_TRUE(files::FileExists(pdf));

  // The page is not blank.
  const std::string png = files::TempDir() + "board";
  const std::string cmd = "pdftoppm -r 40 -png -singlefile '" + pdf + "' '" + png + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  QImage img(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(img.isNull());
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 20);

  // Cancel keeps the settings as they were.
  QTimer::singleShot(0, &d, [&] {
    d.ZoomScroller->setValue(10);
    d.done(TPreviewDlg::kCancel);
  });
  w.Action("Drucken1")->trigger();
  EXPECT_EQ(b.PrintSettings.Size, 150);
  ui.Answers = {ui::idNo};
  w.close();
}
