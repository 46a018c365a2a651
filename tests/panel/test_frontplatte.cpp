// The front panel window: moving and aligning on the design, panels as tabs, the modes and the
// full screen, activate and print requests, the window section, transparency on other tabs,
// keys, and the help documents it opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <sys/stat.h>

#include "platform/HangBound.h"
#include "PanelWindowRig.h"
#include "RenderUtil.h"
#include "core/PanelService.h"
#include "core/Publics.h"
#include "core/Stream.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "platform/qt/QtCanvas.h"
#include "panel/decor/FP_Deko.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/FP_Settings.h"
#include "panel/dialogs/PanelDlg.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/Ansi.h"
#include "platform/WorkingFolder.h"

namespace {

TFlaeche* AddShape(TDesign& d, int x, int y, int w = 60, int h = 30) {
  auto* e = static_cast<TFlaeche*>(d.AddElement("TFlaeche"));
  e->setGeometry(x, y, w, h);
  return e;
}

// Left, top of an element wherever it lies (inside its frame too).
QPoint Place(TDesign& d, TFP_Element* e) {
  if (TSizer* s = d.SizerOf(e)) return s->pos() + QPoint(6, 6);
  return e->pos();
}

void Drag(TSizer* s, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
  QTest::mousePress(s, Qt::LeftButton, {}, from);
  QTest::mouseEvent(QTest::MouseMove, s, Qt::NoButton, mods, to);
  QTest::mouseRelease(s, Qt::LeftButton, mods, to);
}

}  // namespace

TEST(PanelWindow, FramesMoveTheSelectionInGridStepsOrFreelyWithCtrl) {
  PanelWindowRig rig;
  rig.window->show();
  TDesign& d = rig.Main();
  struct Case {
    Qt::KeyboardModifiers mods;
    int moved;
  } cases[] = {{Qt::NoModifier, 16}, {Qt::ControlModifier, 20}};
  for (const Case& c : cases) {
    TFlaeche* a = AddShape(d, 48, 48);
    TFlaeche* b = AddShape(d, 160, 48);
    d.SelectElement(d.IndexOfElement(a));
    QTest::mousePress(&d, Qt::LeftButton, Qt::ShiftModifier, b->pos() + QPoint(10, 10));  // Shift adds b
    QTest::mouseRelease(&d, Qt::LeftButton, Qt::ShiftModifier, b->pos() + QPoint(10, 10));
    ASSERT_EQ(d.Sizers().size(), 2u);
    // Two frames: no handles, and a press on a corner handle moves instead of resizing.
    TSizer* s = d.SizerOf(a);
    EXPECT_FALSE(s->Sizeable());
    Drag(s, QPoint(2, 2), QPoint(22, 2), c.mods);
    EXPECT_EQ(Place(d, a), QPoint(48 + c.moved, 48));
    EXPECT_EQ(Place(d, b), QPoint(160 + c.moved, 48));
    EXPECT_EQ(a->size(), QSize(60, 30));
    d.Deselect(-1);
    d.RemoveElement(a);
    d.RemoveElement(b);
  }

  // A press with Shift held neither moves nor resizes.
  TFlaeche* e = AddShape(d, 64, 64);
  d.SelectElement(d.IndexOfElement(e));
  TSizer* s = d.SizerOf(e);
  QTest::mousePress(s, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, 12));
  QTest::mouseEvent(QTest::MouseMove, s, Qt::NoButton, Qt::ShiftModifier, QPoint(40, 12));
  QTest::mouseRelease(s, Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 12));
  EXPECT_EQ(Place(d, e), QPoint(64, 64));

  // The bottom-right handle of a single frame resizes the element; on release the frame fits.
  ASSERT_TRUE(s->Sizeable());
  const QPoint corner(s->width() - 2, s->height() - 2);
  EXPECT_EQ(s->HandleAt(corner), 8);
  QTest::mousePress(s, Qt::LeftButton, Qt::ControlModifier, corner);
  QTest::mouseEvent(QTest::MouseMove, s, Qt::NoButton, Qt::ControlModifier, corner + QPoint(20, 10));
  QTest::mouseRelease(s, Qt::LeftButton, Qt::ControlModifier, corner + QPoint(20, 10));
  EXPECT_EQ(e->size(), QSize(80, 40));
  EXPECT_EQ(s->size(), QSize(92, 52));
  EXPECT_EQ(Place(d, e), QPoint(64, 64));

  // For a person to look at: the grid shown, one frame with its handles, the design's popup.
  if (std::getenv("KEL_RENDER_DIR")) {
    GridVisible = true;
    rig.window->SB_ZeichneRaster->setChecked(true);
    SaveRender(rig.window->grab().toImage(), "panel_window_editing");
    d.PopupMenuPopup();
    d.PopupMenu()->adjustSize();
    SaveRender(d.PopupMenu()->grab().toImage(), "panel_design_popup");
    rig.window->SB_ZeichneRaster->setChecked(false);
  }

  // A frame never leaves the design further than its border.
  s->StepX = -500;
  s->StepY = 0;
  s->Moving = true;
  d.MoveSelection(*s);
  s->Moving = false;
  EXPECT_EQ(s->x(), -6);
}

TEST(PanelWindow, PressOnAnElementSelectsItAndTheDragMovesIt) {
  PanelWindowRig rig;
  rig.window->show();
  TDesign& d = rig.Main();
  // As the user does it: press on the element, move, release. The drag counts from the press,
  // however far the first move report lies from it: a slow hand reports every pixel or two, a
  // quick one a grid step or more at once.
  TFlaeche* e = nullptr;
  for (int step : {2, 12, 36}) {
    SCOPED_TRACE(step);
    if (e) d.RemoveElement(e);
    e = AddShape(d, 32, 32);
    QWidget* target = d.childAt(QPoint(40, 40));
    ASSERT_NE(target, nullptr);
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(&d, QPoint(40, 40)));
    EXPECT_TRUE(d.IsSelected(e));
    for (int x = 40 + step; x <= 76; x += step) QTest::mouseMove(&d, QPoint(x, 40));
    QTest::mouseRelease(&d, Qt::LeftButton, {}, QPoint(76, 40));
    EXPECT_EQ(Place(d, e), QPoint(64, 32));
    d.Deselect(-1);
  }
  d.SelectElement(d.IndexOfElement(e));

  // The rubber band selects what it touches.
  TFlaeche* f = AddShape(d, 200, 200);
  QTest::mousePress(&d, Qt::LeftButton, {}, QPoint(190, 190));
  EXPECT_EQ(d.Sizers().size(), 0u);
  QTest::mouseMove(&d, QPoint(210, 210));
  QTest::mouseRelease(&d, Qt::LeftButton, {}, QPoint(210, 210));
  EXPECT_TRUE(d.IsSelected(f));
  EXPECT_FALSE(d.IsSelected(e));
}

// The mouse as the window system reports it: the press goes to the widget under the mouse and
// Qt sends the moves of the held button to that widget only while it stays shown. A quick hand
// reports moves of several grid steps at once.
TEST(PanelWindow, AQuickDragThroughTheWindowKeepsTheElementOnTheMouse) {
  PanelWindowRig rig;
  rig.window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.window.get(), kHangBoundMs));
  QWindow* w = rig.window->windowHandle();
  ASSERT_NE(w, nullptr);
  TDesign& d = rig.Main();
  auto at = [&](QPoint p) { return d.mapTo(rig.window.get(), p); };
  auto newLed = [&](int x, int y) {
    auto* led = static_cast<TPLED*>(d.AddElement("TPLED"));
    led->setGeometry(x, y, 20, 20);
    EXPECT_TRUE(led->GetBisteTransparent());
    return led;
  };
  // Presses 10 px into the element, then moves (dx, 0) per report; the element keeps its place
  // under the mouse to within the grid.
  auto drag = [&](TFP_Element* e, std::initializer_list<int> moves) {
    QPoint p = Place(d, e) + QPoint(10, 10);
    const QPoint start = Place(d, e);
    QTest::mousePress(w, Qt::LeftButton, {}, at(p));
    int total = 0;
    for (int dx : moves) {
      p.rx() += dx;
      total += dx;
      QTest::mouseMove(w, at(p));
      EXPECT_EQ(Place(d, e), start + QPoint(total / 16 * 16, 0)) << "after " << total;
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, at(p));
    EXPECT_EQ(Place(d, e), start + QPoint(total / 16 * 16, 0));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  };

  // A selected element, moved by three grid steps in one report and on by one and by two.
  TPLED* a = newLed(32, 32);
  d.SelectElement(d.IndexOfElement(a));
  {
    SCOPED_TRACE("selected");
    drag(a, {48, 16, 40, 8});
  }
  // With that one selected, the first press on another one selects it and drags it at once.
  TPLED* b = newLed(32, 160);
  {
    SCOPED_TRACE("another");
    drag(b, {4, 4, 40, 20});
  }
  EXPECT_TRUE(d.IsSelected(b));
  EXPECT_FALSE(d.IsSelected(a));
  // Nothing selected: the press selects and drags as well.
  d.Deselect(-1);
  {
    SCOPED_TRACE("none selected");
    drag(a, {64, -32, 20});
  }
  // A frame that goes in the middle of a drag (the run starts) does not keep the mouse.
  const QPoint p = Place(d, a) + QPoint(10, 10);
  QTest::mousePress(w, Qt::LeftButton, {}, at(p));
  QTest::mouseMove(w, at(p + QPoint(40, 0)));
  EXPECT_EQ(QWidget::mouseGrabber(), d.SizerOf(a));
  d.Deselect(-1);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at(p + QPoint(40, 0)));
}

TEST(PanelWindow, AlignSnapsOneElementToTheGridAndSeveralToTheLastSelected) {
  PanelWindowRig rig;
  rig.window->show();
  TDesign& d = rig.Main();
  struct Case {
    int kind, left, top, expectLeft, expectTop;
  } cases[] = {
      {0, 24, 40, 32, 40},   // 24 / 16 = 1.5 rounds to 2
      {0, 8, 40, 0, 40},     // 0.5 rounds to 0
      {2, 40, 23, 40, 16},
      {1, 10, 40, 4, 40},    // right edge 70 -> 64
      {4, 10, 40, 2, 40},    // centre 40 -> 32, less 30
  };
  for (const Case& c : cases) {
    TFlaeche* e = AddShape(d, c.left, c.top);
    d.SelectElement(d.IndexOfElement(e));
    rig.window->Align(c.kind);
    EXPECT_EQ(Place(d, e), QPoint(c.expectLeft, c.expectTop)) << c.kind << " " << c.left;
    EXPECT_TRUE(d.IsSelected(e));  // selected again
    d.Deselect(-1);
    d.RemoveElement(e);
  }
  // Several: the last selected is the reference; the selection is empty afterwards.
  TFlaeche* a = AddShape(d, 100, 10);
  TFlaeche* b = AddShape(d, 50, 60, 40, 20);
  TFlaeche* ref = AddShape(d, 77, 110);
  for (auto* e : {a, b, ref}) d.SelectElement(d.IndexOfElement(e));
  rig.window->Align(1);  // right edges to 77 + 60
  EXPECT_EQ(a->x(), 77);
  EXPECT_EQ(b->x(), 97);
  EXPECT_EQ(ref->x(), 77);
  EXPECT_TRUE(d.Sizers().empty());

  // The nudge buttons and Ctrl+arrow: a grid step, or one pixel without changing the grid.
  d.SelectElement(d.IndexOfElement(a));
  rig.window->SB_Right->click();
  EXPECT_EQ(Place(d, a), QPoint(93, 10));
  QTest::keyClick(rig.window.get(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Place(d, a), QPoint(93, 11));
  EXPECT_EQ(GridStep, 16);
}

TEST(PanelWindow, NewPanelsMoveElementsAndOnlyEmptyPanelsCanBeDeleted) {
  PanelWindowRig rig;
  rig.window->show();
  TDesign& d = rig.Main();
  TFlaeche* a = AddShape(d, 20, 20);
  TFlaeche* b = AddShape(d, 120, 20);
  EXPECT_TRUE(rig.Tabs().isHidden());  // one panel: no tabs

  d.SelectElement(d.IndexOfElement(b));
  rig.window->NeueFrontplatte1->trigger();
  ASSERT_EQ(rig.Tabs().count(), 2);
  EXPECT_EQ(rig.Tabs().currentIndex(), 1);
  EXPECT_EQ(rig.Tabs().tabText(1), "Frontplatte 2");
  EXPECT_FALSE(rig.Tabs().isHidden());
  EXPECT_EQ(b->FrontplattenNR(), 1);
  EXPECT_EQ(b->parentWidget(), &d);
  EXPECT_TRUE(a->OnHiddenPanel());

  // The design's popup: exactly one new-panel entry and one move submenu, however often it opens.
  d.SelectElement(d.IndexOfElement(b));
  d.PopupMenuPopup();
  d.PopupMenuPopup();
  int newEntries = 0;
  QMenu* sub = nullptr;
  for (QAction* act : d.PopupMenu()->actions()) {
    if (act->objectName() == "NEUEFP") ++newEntries;
    if (act->menu() && act->menu()->objectName() == "FPLSUB") sub = act->menu();
  }
  EXPECT_EQ(newEntries, 1);
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->menuAction()->isEnabled());
  QAction* toFirst = nullptr;
  for (QAction* act : sub->actions())
    if (act->data().toInt() == 0 && !act->isSeparator()) toFirst = act;
  ASSERT_NE(toFirst, nullptr);
  EXPECT_EQ(toFirst->text(), "Frontplatte 1");
  toFirst->trigger();  // b goes back to the first panel, which is shown
  EXPECT_EQ(b->FrontplattenNR(), 0);
  EXPECT_EQ(rig.Tabs().currentIndex(), 0);
  EXPECT_EQ(b->parentWidget(), &d);

  // The first panel holds elements: refused with the message, nothing changes.
  rig.window->Lschen1->trigger();
  ASSERT_EQ(rig.ui.Boxes.size(), 1u);
  EXPECT_EQ(rig.ui.Boxes[0].Caption, "Frontplatte l\xF6schen");
  EXPECT_EQ(rig.ui.Boxes[0].Text, "Es k\xF6nnen nur leere Frontplatten gel\xF6scht werden!");
  EXPECT_EQ(rig.Tabs().count(), 2);
  // The empty second one goes; the tab before it is shown.
  rig.Tabs().setCurrentIndex(1);
  rig.window->Lschen1->trigger();
  EXPECT_EQ(rig.ui.Boxes.size(), 1u);
  EXPECT_EQ(rig.Tabs().count(), 1);
  EXPECT_EQ(rig.Tabs().currentIndex(), 0);
  EXPECT_TRUE(rig.Tabs().isHidden());

  // Deleting stays disabled while a component's element is selected.
  auto* sw = d.AddElement("TSchalter");
  d.SelectElement(d.IndexOfElement(a));
  d.SelectElement(d.IndexOfElement(sw));
  d.PopupMenuPopup();
  EXPECT_FALSE(d.PopupEntry(13)->isEnabled());
  d.Deselect(-1);
  d.SelectElement(d.IndexOfElement(a));
  d.PopupMenuPopup();
  EXPECT_TRUE(d.PopupEntry(13)->isEnabled());
  d.PopupEntry(15)->trigger();  // duplicate: a copy 4 pixels off
  ASSERT_EQ(d.ElementCount(), 4);
  EXPECT_EQ(d.Element(3)->pos(), a->pos() + QPoint(4, 4));
}

TEST(PanelWindow, FullScreenRunHasNoBorderAndLeavingItRestoresTheEditBounds) {
  PanelWindowRig rig;
  rig.window->show();
  rig.doc->Options.FullScreen = true;
  rig.doc->Options.AutoSave = false;
  rig.window->setGeometry(100, 120, 700, 400);
  rig.window->StoreEditBounds();
  rig.doc->SetRunMode(true);  // as the run start does it
  EXPECT_EQ(rig.window->BorderStyle(), TPanelBorder::None);
  EXPECT_TRUE(rig.window->windowFlags() & Qt::FramelessWindowHint);
  const QRect screen = rig.window->screen()->geometry();
  EXPECT_EQ(rig.window->geometry().size(), screen.size());
  EXPECT_EQ(rig.Main().size(), QSize(screen.width(), screen.height() - 2));
  EXPECT_TRUE(rig.window->Statusbar->isHidden());
  EXPECT_FALSE(rig.Main().IsEditing());

  rig.doc->SetRunMode(false);
  EXPECT_EQ(rig.window->BorderStyle(), TPanelBorder::Sizeable);
  EXPECT_FALSE(rig.window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(rig.window->geometry(), QRect(100, 120, 700, 400));
  EXPECT_FALSE(rig.window->Statusbar->isHidden());
  EXPECT_TRUE(rig.Main().IsEditing());

  // The border rules, later ones winning.
  struct Case {
    bool run, scalable, toolTitle, full;
    TPanelBorder border;
  } cases[] = {
      {false, false, false, false, TPanelBorder::Sizeable}, {true, false, false, false, TPanelBorder::Single},
      {true, true, false, false, TPanelBorder::Sizeable},   {true, true, true, false, TPanelBorder::SizeToolWin},
      {true, false, true, false, TPanelBorder::ToolWindow}, {false, false, true, true, TPanelBorder::SizeToolWin},
  };
  rig.doc->Options.AutoSave = true;
  for (const Case& c : cases) {
    rig.doc->Options.Skalierbar = c.scalable;
    rig.doc->Options.ToolTitel = c.toolTitle;
    rig.doc->Options.FullScreen = c.full;
    rig.doc->SetRunMode(c.run);
    EXPECT_EQ(rig.window->BorderStyle(), c.border) << c.run << c.scalable << c.toolTitle << c.full;
  }
  rig.doc->SetRunMode(false);
}

// The picture that is printed and copied is the panel's: the grid bar of designing is not in
// it, and is back for the designer afterwards.
TEST(PanelWindow, ThePrintedPictureLeavesOutTheDesignBar) {
  PanelWindowRig rig;
  rig.window->show();
  QApplication::processEvents();
  QWidget& bar = *rig.window->Statusbar;
  ASSERT_TRUE(bar.isVisible());
  const QRect place = bar.geometry();
  const QImage drawn = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage img = rig.window->Grab().convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(img.rect().contains(place));
  EXPECT_NE(img.copy(place), drawn) << "the grid bar is in the picture";
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.geometry(), place);
}

TEST(PanelWindow, ActivateRequestSelectsThePanelAndPrintsIt) {
  PanelWindowRig rig;
  rig.window->show();
  TDesign& d = rig.Main();
  AddShape(d, 10, 10);
  rig.window->NeueFrontplatte1->trigger();
  TFlaeche* green = AddShape(d, 40, 40, 200, 120);
  green->ShapeControl()->Brush.SetColor(RGB(0, 200, 0));
  rig.window->NeueFrontplatte1->trigger();
  rig.Tabs().setCurrentIndex(0);
  ASSERT_EQ(rig.Tabs().count(), 3);
  ASSERT_EQ(green->FrontplattenNR(), 1);

  const std::string pdf = rig.dir + "panel.pdf";
  TFrontplatte::PrintToFile = pdf;
  PanelService().Activate(2);  // the second panel, no print
  EXPECT_EQ(rig.Tabs().currentIndex(), 1);
  EXPECT_FALSE(files::FileExists(pdf));
  rig.Tabs().setCurrentIndex(0);
  PanelService().Activate(kPanelActivatePrintBit | 2);
  TFrontplatte::PrintToFile.clear();
  EXPECT_EQ(rig.Tabs().currentIndex(), 1);
  EXPECT_EQ(green->parentWidget(), &d);
  ASSERT_TRUE(files::FileExists(pdf));

  // The page shows the panel: green where the shape is.
  const std::string png = rig.dir + "page";
  ASSERT_EQ(QProcess::execute("pdftoppm", {"-png", "-r", "50", "-singlefile", QString::fromStdString(pdf),
                                           QString::fromStdString(png)}),
            0);
  QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  SaveRender(page, "panel_print");
  int greenPixels = 0, other = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb p = page.pixel(x, y);
      if (qGreen(p) > 150 && qRed(p) < 60 && qBlue(p) < 60) ++greenPixels;
      else if (p != qRgb(255, 255, 255)) ++other;
    }
  EXPECT_GT(greenPixels, 100);
  EXPECT_GT(other, 100);  // the panel's background around it

  // The zoom bar: 10 times at 0, the page fit at 100, a tenth at 200.
  EXPECT_DOUBLE_EQ(TFrontplatte::ZoomOfPosition(100), 1.0);
  EXPECT_NEAR(TFrontplatte::ZoomOfPosition(0), 10.0, 1e-9);
  EXPECT_NEAR(TFrontplatte::ZoomOfPosition(200), 0.1, 1e-9);
}

TEST(PanelWindow, WindowSectionRoundTripsWithTheRealBoundsAndAnEmptyPanelIsPublished) {
  PanelWindowRig rig;
  rig.window->show();
  EXPECT_TRUE(rig.Main().IsPublished());  // the window's properties handler
  {
    ByteBuffer b;
    TWriter w(b);
    rig.Main().writeDesign(w);
    TReader r(b);
    EXPECT_EQ(r.Integer(), 0);
    for (int i = 0; i < 6; ++i) r.Integer();
    r.Boolean();
    r.Boolean();
    r.Integer();
    EXPECT_TRUE(r.Boolean());
  }
  rig.window->setGeometry(33, 44, 555, 333);
  rig.window->NeueFrontplatte1->trigger();
  rig.doc->Options.PrintHeadline = "Anlage";
  const std::string path = rig.dir + "Fenster.prj";
  ASSERT_TRUE(rig.project->SaveProject(path));
  const ByteBuffer first = *files::ReadAll(path);
  ByteBuffer section;
  {
    TWriter w(section);
    rig.doc->Options.writeToStream(w);
  }
  ASSERT_GE(first.size(), section.size());
  EXPECT_TRUE(std::equal(section.begin(), section.end(), first.end() - static_cast<long>(section.size())));
  EXPECT_EQ(rig.doc->Options.Bounds, (TPanelBounds{33, 44, 555, 333}));

  rig.window->setGeometry(0, 0, 300, 200);
  ASSERT_TRUE(rig.project->OpenProject(path));
  EXPECT_EQ(rig.window->geometry(), QRect(33, 44, 555, 333));
  EXPECT_EQ(rig.Tabs().count(), 2);
  ASSERT_TRUE(rig.project->SaveProject(path));
  EXPECT_EQ(*files::ReadAll(path), first);
}

TEST(PanelWindow, TransparentElementShowsWhatLiesUnderItOnAnotherTab) {
  PanelWindowRig rig;
  rig.window->show();
  TDesign& d = rig.Main();
  rig.window->NeueFrontplatte1->trigger();
  TFlaeche* under = AddShape(d, 20, 20, 100, 100);
  under->ShapeControl()->Pen.SetWidth(0);
  under->ShapeControl()->Brush.SetColor(RGB(0, 0, 255));
  auto* led = static_cast<TPLED*>(d.AddElement("TPLED"));
  led->setGeometry(40, 40, 30, 30);
  led->SetBisteTransparent(true);
  rig.Tabs().setCurrentIndex(0);
  rig.Tabs().setCurrentIndex(1);
  ASSERT_EQ(led->parentWidget(), &d);
  ASSERT_FALSE(led->BackgroundSnapshot.Empty());
  EXPECT_EQ(led->BackgroundSnapshot.Pixel(2, 2), RGB(0, 0, 255));
}

TEST(PanelWindow, KeysCloseAndHints) {
  PanelWindowRig rig;
  rig.window->show();
  int stops = 0, starts = 0;
  rig.window->OnFPStop = [&] { ++stops; };
  rig.window->OnFPStart = [&] { ++starts; };
  QTest::keyClick(rig.window.get(), Qt::Key_F9);
  QTest::keyClick(rig.window.get(), Qt::Key_Escape);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 1);

  // During a run the close is refused and stops the run, as the stop component asks it.
  rig.doc->SetRunMode(true);
  PanelService().RequestClose();
  EXPECT_TRUE(rig.window->isVisible());
  EXPECT_EQ(stops, 2);
  // Keys reach the elements' hotkeys and the receivers.
  struct Receiver : THotkeyReceiver {
    std::vector<int> keys;
    void PanelKeyDown(std::uint16_t k, std::uint8_t) override { keys.push_back(k); }
    void PanelKeyUp(std::uint16_t k, std::uint8_t) override { keys.push_back(-k); }
  } receiver;
  AddHotkeyReceiver(&receiver);
  PanelService().KeyDown('A', 0);
  PanelService().KeyUp('A', 0);
  EXPECT_EQ(receiver.keys, (std::vector<int>{'A', -'A'}));
  // A key on a focused element: the window sees it once, first, and the element still gets it.
  receiver.keys.clear();
  auto* sw = static_cast<TSchalter*>(rig.Main().AddElement("TSchalter"));
  sw->setEnabled(true);
  sw->setFocus();
  const bool before = sw->Eingeschaltet();
  QTest::keyClick(sw, Qt::Key_Space);
  EXPECT_EQ(receiver.keys, (std::vector<int>{32, -32}));
  EXPECT_NE(sw->Eingeschaltet(), before);
  RemoveHotkeyReceiver(&receiver);
  rig.doc->SetRunMode(false);
  // Outside a run the close hides the window; showing it again is the main window's.
  rig.window->close();
  EXPECT_FALSE(rig.window->isVisible());
  rig.window->show();
  EXPECT_TRUE(rig.window->isVisible());

  // An element's hint appears above the mouse and goes with an empty text.
  const QPoint at = rig.window->mapToGlobal(QPoint(100, 200));
  PanelService().ShowHintAt("Schalter S1", at.x(), at.y());
  EXPECT_TRUE(rig.window->HintBox->isVisible());
  EXPECT_EQ(rig.window->HintBox->HintText(), "Schalter S1");
  EXPECT_EQ(rig.window->HintBox->y(), 200 - rig.window->HintBox->height() - 5);
  PanelService().ShowHint("");
  EXPECT_FALSE(rig.window->HintBox->isVisible());
}

TEST(PanelWindow, HelpDocumentsAreOpenedOnlyWhenTheyAreDocuments) {
  std::vector<std::string> opened;
  SetPanelDocumentOpener([&](const std::string& p) {
    opened.push_back(p);
    return true;
  });
  const std::string dir = files::TempDir() + "helpdocs/";
  files::MakeDirs(dir);
  struct Case {
    std::string name, content;
    bool executable, open;
  } cases[] = {
      {"Hilfe.txt", "Bedienung der Anlage\n", false, true},
      {"Hilfe.htm", "<html><body>Hilfe</body></html>\n", false, true},
      {"Hilfe.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n", false, true},
      {"Tool.txt", "Bedienung\n", true, false},                         // may be executed
      {"start.sh", "#!/bin/sh\necho x\n", false, false},                // a script by name
      {"Hilfe.exe", "MZ", false, false},                                 // no document type
      {"Programm.pdf", std::string("\x7F" "ELF\x02\x01\x01", 7) + std::string(64, '\0'), false, false},
      {"Fehlt.pdf", "", false, false},
  };
  for (const Case& c : cases) {
    const std::string path = dir + c.name;
    if (c.name != "Fehlt.pdf") {
      ASSERT_TRUE(files::WriteAllAtomic(path, c.content));
      chmod(path.c_str(), c.executable ? 0755 : 0644);
    }
    opened.clear();
    EXPECT_EQ(OpenPanelDocument(path), c.open) << c.name;
    EXPECT_EQ(opened.size(), c.open ? 1u : 0u) << c.name;
  }
  SetPanelDocumentOpener(nullptr);

  // The window icon is a picture or nothing.
  PanelWindowRig rig;
  const std::string png = dir + "Anlage.png";
  QImage icon(16, 16, QImage::Format_RGB32);
  icon.fill(Qt::blue);
  ASSERT_TRUE(icon.save(QString::fromStdString(png)));
  rig.window->SetIconFile(png);
  EXPECT_EQ(rig.doc->Options.IconFile, png);
  rig.window->SetIconFile(dir + "start.sh");
  EXPECT_EQ(rig.doc->Options.IconFile, "");
  rig.window->SetIconFile(dir + "Fehlt.ico");
  EXPECT_EQ(rig.doc->Options.IconFile, "");
  // A row kept relative to the project's folder names its picture below that folder, and keeps
  // its form; one that climbs out of it names none, though the picture lies there.
  files::MakeDirs(dir + "proj/");
  ASSERT_TRUE(icon.save(QString::fromStdString(dir + "proj/Anlage.png")));
  // The program's folder, where a picture of the same name would win, holds none.
  files::MakeDirs(dir + "prog/");
  const std::string keptFolder = ProjectFolder, keptProgram = ProgramFolder, keptCurrent = files::CurrentDir();
  ProjectFolder = dir + "proj";
  ProgramFolder = dir + "prog/";
  ASSERT_TRUE(files::SetCurrentDir(dir + "proj"));
  for (const auto& [row, kept] : std::initializer_list<std::pair<std::string, std::string>>{
           {"./Anlage.png", "./Anlage.png"}, {".\\Anlage.png", ".\\Anlage.png"}, {"./../Anlage.png", ""}, {".\\..\\proj\\Anlage.png", ""}}) {
    rig.window->SetIconFile(row);
    EXPECT_EQ(rig.doc->Options.IconFile, kept) << row;
  }
  ASSERT_TRUE(files::SetCurrentDir(keptCurrent));
  ProjectFolder = keptFolder;
  ProgramFolder = keptProgram;
}

TEST(PanelWindow, SettingsOnScreenForDecorationsThePanelAndSeveralElements) {
  InitTranslator();
  PanelWindowRig rig;
  rig.window->show();
  ScopedScriptedOptionsDialog dlg;
  TDesign& d = rig.Main();
  TFlaeche* a = AddShape(d, 20, 20);
  TFlaeche* b = AddShape(d, 120, 20);

  // A double-click on a selected decoration opens its settings; OK applies them.
  d.SelectElement(d.IndexOfElement(a));
  dlg.OnShow = [](ScriptedOptionsDialog& s) {
    s.RowNamed("Stil").Value = 5;  // the rounded square, the list's last entry
    return int(mrOK);
  };
  QTest::mouseDClick(d.SizerOf(a), Qt::LeftButton, {}, QPoint(3, 12));
  EXPECT_EQ(dlg.Last().Caption, "Fl\xE4" "che");
  EXPECT_EQ(a->ShapeControl()->Shape, stRoundSquare);

  // Properties of several: the first one's dialog, then the question; Yes copies its record.
  d.SelectElement(d.IndexOfElement(b));
  ASSERT_EQ(d.Sizers().size(), 2u);
  dlg.OnShow = [](ScriptedOptionsDialog& s) {
    s.RowNamed("Stiftbreite").Value = 7;
    return int(mrOK);
  };
  rig.ui.Answers.push_back(ui::idYes);
  d.PopupMenuPopup();
  ASSERT_TRUE(d.PopupEntry(0)->isEnabled());
  d.PopupEntry(0)->trigger();
  ASSERT_EQ(rig.ui.Boxes.size(), 1u);
  EXPECT_EQ(rig.ui.Boxes[0].Text, "S\xE4mtliche Eigenschaften f\xFCr gew\xE4hlte Objekte \xFC" "bernehmen?");
  EXPECT_EQ(b->ShapeControl()->Pen.Width(), 7);
  EXPECT_EQ(b->ShapeControl()->Shape, stRoundSquare);
  EXPECT_TRUE(d.Sizers().empty());

  // Nothing selected: the panel's own options.
  dlg.OnShow = [](ScriptedOptionsDialog& s) {
    EXPECT_EQ(s.HelpContext(), 5400);
    s.RowNamed("Titel").Text1 = "Heizung";
    s.RowNamed("Name").Text1 = "Kessel";
    s.RowNamed("Vollbild").Check = true;
    return int(mrOK);
  };
  d.PopupEntry(0)->trigger();
  EXPECT_EQ(rig.doc->Options.PanelTitle, "Heizung");
  EXPECT_EQ(rig.window->windowTitle(), "Heizung");
  EXPECT_EQ(rig.Tabs().tabText(0), "Kessel");
  EXPECT_TRUE(rig.doc->Options.FullScreen);
  // Cancel changes nothing.
  dlg.OnShow = [](ScriptedOptionsDialog& s) {
    s.RowNamed("Titel").Text1 = "Anders";
    return int(mrCancel);
  };
  rig.window->SetupBtnClick();
  EXPECT_EQ(rig.doc->Options.PanelTitle, "Heizung");
}

TEST(PanelWindow, PreviewCentresTheImageAndThePrintUsesThatPlace) {
  PanelWindowRig rig;
  rig.window->resize(400, 300);
  rig.window->GrabbedImage = QImage(200, 100, QImage::Format_RGB32);
  rig.window->GrabbedImage.fill(Qt::red);
  TPanelOptions& o = rig.doc->Options;
  o.PrintCentre = true;
  o.PrintZoomPosition = 200;  // a tenth of the page fit
  rig.window->PreviewZoom();
  EXPECT_NEAR(static_cast<double>(o.PrintZoom), 0.1, 1e-9);
  o.PrintZoomPosition = 100;
  rig.window->PreviewZoom();
  QImage box(400, 300, QImage::Format_RGB32);
  {
    QtCanvas c(&box);
    rig.window->RenderPanelImage(c, 400, 300, true);
  }
  // q = 1: the image in the middle of the box, the rest white.
  EXPECT_EQ(o.PrintOffset.X, 100);
  EXPECT_EQ(o.PrintOffset.Y, 100);
  EXPECT_EQ(o.PreviewOffset.X, 100);
  EXPECT_EQ(box.pixel(200, 150), qRgb(255, 0, 0));
  EXPECT_EQ(box.pixel(50, 150), qRgb(255, 255, 255));
  const TPanelPageLayout printed = rig.window->PageLayout(800, 600, false);
  EXPECT_EQ(printed.S, 100);
  EXPECT_EQ(printed.R, 100);
  EXPECT_DOUBLE_EQ(printed.Scale, 2.0);
  rig.window->GrabbedImage = QImage();
}

TEST(PanelWindow, ResizingARoundLedKeepsItSquare) {
  PanelWindowRig rig;
  rig.window->show();
  TDesign& d = rig.Main();
  auto* led = static_cast<TPLED*>(d.AddElement("TPLED"));
  led->setGeometry(40, 40, 30, 30);
  ASSERT_DOUBLE_EQ(led->GetAspectRatio(), 1.0);
  d.SelectElement(d.IndexOfElement(led));
  TSizer* s = d.SizerOf(led);
  const QPoint bottom(s->width() / 2, s->height() - 2);
  ASSERT_EQ(s->HandleAt(bottom), 5);
  QTest::mousePress(s, Qt::LeftButton, Qt::ControlModifier, bottom);
  QTest::mouseEvent(QTest::MouseMove, s, Qt::NoButton, Qt::ControlModifier, bottom + QPoint(0, 20));
  QTest::mouseRelease(s, Qt::LeftButton, Qt::ControlModifier, bottom + QPoint(0, 20));
  EXPECT_EQ(led->height(), 50);
  EXPECT_EQ(led->width(), led->height());
  EXPECT_EQ(Place(d, led), QPoint(40, 40));
}

TEST(PanelWindow, AMacroDesignIsShownInPlaceOfTheMainDesignAndGoesBack) {
  PanelWindowRig rig;
  rig.window->show();
  TDesign& d = rig.Main();
  auto* nested = static_cast<TDesign*>(d.AddElement("TDesign"));
  nested->ElementName = "Regler";
  nested->setGeometry(50, 60, 200, 100);
  AddShape(*nested, 10, 10);
  rig.window->NeueFrontplatte1->trigger();  // two panels: tabs shown over the main design
  rig.Tabs().setCurrentIndex(0);
  ASSERT_FALSE(rig.Tabs().isHidden());

  rig.window->ShowDesign(nested);
  EXPECT_EQ(rig.window->ActiveDesign(), nested);
  EXPECT_EQ(nested->parentWidget(), rig.window->Host());
  EXPECT_EQ(rig.window->windowTitle(), "REGLER");
  EXPECT_TRUE(rig.Tabs().isHidden());
  EXPECT_TRUE(rig.window->NewToolPanel->isHidden());

  rig.window->ShowDesign(&d);
  EXPECT_EQ(nested->parentWidget(), &d);
  EXPECT_EQ(nested->geometry(), QRect(50, 60, 200, 100));
  EXPECT_EQ(rig.window->windowTitle(), "Frontplatte");
  EXPECT_FALSE(rig.Tabs().isHidden());
  EXPECT_FALSE(rig.window->NewToolPanel->isHidden());
}

TEST(PanelWindow, ClosedToolbarStaysThinDuringARunAndGrowsUnderTheMouseWhileEditing) {
  PanelWindowRig rig;
  rig.window->show();
  QCursor::setPos(rig.window->mapToGlobal(QPoint(300, 300)));  // over the design, not the tool bar
  rig.doc->Options.ToolbarMode = 2;
  QWidget* bar = rig.window->NewToolPanel;
  auto enter = [&] {
    QEvent e(QEvent::Enter);
    QApplication::sendEvent(bar, &e);
  };
  rig.window->Timer1Timer();
  EXPECT_EQ(bar->height(), 2);
  enter();
  EXPECT_EQ(bar->maximumHeight(), 25);  // editing: it grows under the mouse
  rig.doc->SetRunMode(true);
  rig.window->Timer1Timer();
  EXPECT_EQ(bar->maximumHeight(), 2);
  enter();
  EXPECT_EQ(bar->maximumHeight(), 2);  // closed during a run
  rig.doc->SetRunMode(false);
  rig.doc->Options.ToolbarMode = 0;
  rig.window->Timer1Timer();
  EXPECT_EQ(bar->maximumHeight(), 25);
}

TEST(PanelWindow, PanelsChangePlacesWithTheirElements) {
  PanelWindowRig rig;
  rig.window->show();
  TDesign& d = rig.Main();
  TFlaeche* first = AddShape(d, 10, 10);
  rig.window->NeueFrontplatte1->trigger();
  TFlaeche* second = AddShape(d, 20, 20);
  rig.Tabs().setTabText(1, "Zwei");
  rig.Tabs().setCurrentIndex(0);
  rig.window->FPopupPopup();
  EXPECT_FALSE(rig.window->Nachlinks1->isEnabled());
  EXPECT_TRUE(rig.window->Nachrechts1->isEnabled());
  rig.window->Nachrechts1->trigger();
  EXPECT_EQ(first->FrontplattenNR(), 1);
  EXPECT_EQ(second->FrontplattenNR(), 0);
  EXPECT_EQ(rig.Tabs().tabText(0), "Zwei");
  EXPECT_EQ(rig.Tabs().tabText(1), "Frontplatte 1");
  EXPECT_EQ(rig.Tabs().currentIndex(), 1);
  EXPECT_EQ(first->parentWidget(), &d);  // it went along and is shown
  EXPECT_TRUE(second->OnHiddenPanel());
}
