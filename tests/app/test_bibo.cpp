// The component library in the main window: the generated category files, browsing, clicks
// that place components, the quick search, the macro library and the parts list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <set>

#include "common/TestFolders.h"
#include "platform/HangBound.h"
#include "app/BiboView.h"
#include "app/MainWindow.h"
#include "app/SList.h"
#include "core/BT_Makro.h"
#include "core/Bibo.h"
#include "core/BiboKategorien.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/PanelDocument.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"
#include "platform/UiServices.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

namespace {

using testfolders::Folder;
const std::string& LibraryFolder() { return testfolders::LibraryFolder("EXP_BIBO"); }

struct Window {
  ui::ScopedScriptedUi ui;
  TForm1 w{false};
  Window() {
    w.Bibo().BiboFolder = LibraryFolder();
    w.Bibo().LoadKategorie(kStartKategorie);
    w.resize(900, 700);
    ui.Boxes.clear();  // the program's own library folder does not exist beside the tests
  }
  TBiboPanel& bibo() { return w.Bibo(); }
  TPlatine& board() { return w.Project().MainPlatine(); }
  int Components() {
    int n = 0;
    for (auto& o : board().Objects()) n += dynamic_cast<TIOBauteil*>(o.get()) != nullptr;
    return n;
  }
  // A left click on entry i of the strip.
  void ClickEntry(int i, Qt::MouseButton button = Qt::LeftButton) {
    TBibo& b = bibo().Bibo();
    int y = (b.Entry(i).Y + 10) * 80 / 254;
    int x = b.WidthLU / 2 * 80 / 254;
    QTest::mouseClick(bibo().View(), button, {}, QPoint(x, y));
    Drop();
  }
  // The placed component follows the mouse over the board; a left click there drops it where
  // it is.
  void Drop() {
    TPlatine* b = w.Project().AktPlatine();
    if (b && b->Mode == TPlatine::kModePaste) b->EndDrag(TPlatine::kButtonLeft);
  }
};

// A macro file with n pins, written by the program itself.
void WriteMacro(TForm1& w, const std::string& path, int pins) {
  TPlatine& b = w.Project().MainPlatine();
  for (int i = 0; i < pins; ++i) {
    auto p = CreateBauteil("TBTPin");
    static_cast<TBTPin*>(p.get())->SetPinName("P" + std::to_string(i));
    b.PasteFromStream(OneObjectStream(*p), 44);
    b.EndDrag(TPlatine::kButtonLeft);  // dropped where it is
  }
  ASSERT_TRUE(w.Project().SaveProject(path));
  w.Project().NewProject();
}

}  // namespace

TEST(Library, EveryRegisteredComponentIsInACategory) {
  EXPECT_EQ(ClassesWithoutCategory(), std::vector<std::string>{});
  std::set<std::string> listed;
  for (const auto& [file, classes] : BiboFileContents())
    for (const std::string& cls : classes) {
      EXPECT_NE(CreateLibraryClass(cls), nullptr) << cls << " in " << file;
      listed.insert(cls);
    }
  // Every category of the table has its file.
  for (const TBiboKategorie& k : FillKategorien(0)) EXPECT_TRUE(files::FileExists(LibraryFolder() + k.Datei)) << k.Datei;
}

TEST(Library, BrowsingEveryCategoryShowsItsComponentsWithoutErrors) {
  LanguageIndex = 0;
  Window win;
  win.w.show();
  std::map<std::string, std::size_t> expected;
  for (const auto& [file, classes] : BiboFileContents()) expected[file] = classes.size();
  for (int k = 0; k < kKategorieCount; ++k) {
    win.bibo().LoadKategorie(k);
    EXPECT_EQ(win.bibo().Bibo().Count(), static_cast<int>(expected[win.bibo().Kategorien()[k].Datei])) << k;
    EXPECT_EQ(win.bibo().Tag(), k);
  }
  EXPECT_TRUE(win.ui.Boxes.empty());
  // Stepping through the menu with the buttons.
  win.bibo().LoadKategorie(49);
  win.bibo().sb_BiboPlus->click();
  EXPECT_EQ(win.bibo().Tag(), 16);
  win.bibo().sb_BiboMinus->click();
  EXPECT_EQ(win.bibo().Tag(), 49);
}

TEST(Library, StripPaintsSymbolsNamesAndBoxes) {
  LanguageIndex = 1;
  Window win;
  win.w.show();
  win.bibo().LoadKategorie(2);  // gates
  QApplication::processEvents();
  QImage img = win.bibo().View()->grab().toImage();
  ASSERT_FALSE(img.isNull());
  // Something darker than the background gradient is drawn in the upper part: symbols and names.
  int dark = 0;
  for (int y = 0; y < std::min(img.height(), 200); ++y)
    for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 100;
  EXPECT_GT(dark, 100);
  if (const char* out = std::getenv("KEL_SHOT_DIR")) img.save(QString(out) + "/strip_gates.png");
  LanguageIndex = 0;
}

TEST(Library, AClickPlacesACopyThroughAPrivateStream) {
  LanguageIndex = 0;
  Window win;
  win.w.show();
  win.bibo().LoadKategorie(2);
  QApplication::processEvents();
  TPlatine& board = win.board();
  // Something in the user's copy buffer, which the click must leave alone.
  *board.CopyBuffer = ByteBuffer{1, 2, 3};
  int placedCalls = 0;
  win.w.Project().OnPlaceAtMouse = [&](TPlatine& b) {
    ++placedCalls;
    EXPECT_TRUE(b.PasteFromLibrary);
    EXPECT_EQ(b.Mode, TPlatine::kModePaste);
    b.EndDrag(TPlatine::kButtonLeft);
  };
  win.ClickEntry(0);
  EXPECT_EQ(win.Components(), 1);
  EXPECT_EQ(placedCalls, 1);
  EXPECT_STREQ(board.SelectedBauteil()->ClassName(), "TBTAnd");
  EXPECT_EQ(*board.CopyBuffer, (ByteBuffer{1, 2, 3}));
  EXPECT_FALSE(board.PasteFromLibrary);
  // The right button places nothing.
  win.ClickEntry(1, Qt::RightButton);
  EXPECT_EQ(win.Components(), 1);
  // A switch brings its panel element.
  win.bibo().LoadKategorie(0);
  const int elements = win.w.Panel().MainDesign()->ElementCount();
  win.ClickEntry(0);
  EXPECT_EQ(win.Components(), 2);
  EXPECT_EQ(win.w.Panel().MainDesign()->ElementCount(), elements + 1);
  // During a run the strip ignores clicks.
  win.bibo().SetRunning(true);
  win.ClickEntry(0);
  EXPECT_EQ(win.Components(), 2);
}

TEST(Library, QuickSearchFindsPlacesAndListsEachNameOnce) {
  LanguageIndex = 0;
  Window win;
  win.bibo().BuildSearchIndex();
  const auto& names = win.bibo().SearchIndex().Names;
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size());
  EXPECT_GT(names.size(), 60u);
  win.bibo().SetSearchText("bit z\xE4hler");
  auto one = win.bibo().SearchResults();
  win.bibo().SetSearchText("bit  z\xE4hler");
  EXPECT_EQ(win.bibo().SearchResults(), one);
  ASSERT_GE(one.size(), 4u);
  for (const std::string& n : one) {
    EXPECT_NE(n.find("bit"), std::string::npos) << n;
    EXPECT_NE(n.find("Z\xE4hler"), std::string::npos) << n;
  }
  *win.board().CopyBuffer = ByteBuffer{9};
  win.bibo().SearchAddClick();  // nothing selected: nothing happens
  EXPECT_EQ(win.Components(), 0);
  win.bibo().SearchResultListbox->setCurrentRow(0);
  win.bibo().SearchAddClick();
  EXPECT_EQ(win.Components(), 1);
  EXPECT_EQ(*win.board().CopyBuffer, ByteBuffer{9});
}

// Two switches from the quick search, as the user takes them: open the search, type the name,
// double-click the result, drop the component on the board. The second one's element lands
// beside the first on the panel, as two clicks on the strip's entry place them.
TEST(Library, QuickSearchPlacesASecondElementBesideTheFirst) {
  LanguageIndex = 0;
  Window win;
  win.w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win.w, kHangBoundMs));
  const TSearchIndex& index = win.bibo().SearchIndex();
  const auto cls = std::find(index.Classes.begin(), index.Classes.end(), "TBTSchalter");
  ASSERT_NE(cls, index.Classes.end());
  const QString name = ToQ(index.Names[static_cast<std::size_t>(cls - index.Classes.begin())]);
  QTest::mouseClick(win.bibo().SearchBtn, Qt::LeftButton);
  ASSERT_TRUE(win.bibo().SearchResultListbox->isVisible());
  QTest::keyClicks(win.bibo().SearchEdit, name);
  QListWidget& list = *win.bibo().SearchResultListbox;
  const auto found = list.findItems(name, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << ::testing::PrintToString(win.bibo().SearchResults());
  TPlatine& board = win.board();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    list.scrollToItem(found[0]);
    QApplication::processEvents();  // the list lays its items out
    const QPoint at = list.visualItemRect(found[0]).center();
    ASSERT_TRUE(list.viewport()->rect().contains(at));
    // What the mouse reports for a double click: a click, then a second press as a double
    // click, then its release.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.Mode == TPlatine::kModePaste; }, kHangBoundMs));
    win.Drop();
    ASSERT_EQ(win.Components(), i + 1);
  }
  TDesign& d = *win.w.Panel().MainDesign();
  ASSERT_EQ(d.ElementCount(), 2);
  // In the design's coordinates, whether an element is selected (in its frame) or not.
  auto at = [&d](TFP_Element* e) { return QRect(e->mapTo(&d, QPoint(0, 0)), e->size()); };
  // Beside, not on or against it: the strip's road keeps a gap of 8 around each element.
  const QRect a = at(d.Element(0)), b = at(d.Element(1));
  EXPECT_FALSE(a.adjusted(-8, -8, 8, 8).intersects(b)) << a.x() << "," << a.y() << " " << b.x() << "," << b.y();
}

// A single click on a result arms the part, as a click on the strip's entry does: it follows the
// mouse until a click on the board drops it. Further clicks in the list while it follows arm
// nothing more, so the double click of earlier habit places one part too.
TEST(Library, QuickSearchArmsTheResultASingleClickChooses) {
  LanguageIndex = 0;
  Window win;
  win.w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win.w, kHangBoundMs));
  const TSearchIndex& index = win.bibo().SearchIndex();
  QTest::mouseClick(win.bibo().SearchBtn, Qt::LeftButton);
  QListWidget& list = *win.bibo().SearchResultListbox;
  ASSERT_TRUE(list.isVisible());
  auto itemOf = [&](const char* cls) -> QListWidgetItem* {
    const auto at = std::find(index.Classes.begin(), index.Classes.end(), cls);
    if (at == index.Classes.end()) return nullptr;
    const auto found =
        list.findItems(ToQ(index.Names[static_cast<std::size_t>(at - index.Classes.begin())]), Qt::MatchExactly);
    return found.size() == 1 ? found[0] : nullptr;
  };
  auto click = [&](QListWidgetItem* item) {
    list.scrollToItem(item);
    QApplication::processEvents();  // the list lays its items out
    const QPoint at = list.visualItemRect(item).center();
    ASSERT_TRUE(list.viewport()->rect().contains(at));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  };
  QListWidgetItem* led = itemOf("TBTLed");
  QListWidgetItem* gate = itemOf("TBTAnd");
  ASSERT_TRUE(led && gate);
  TPlatine& board = win.board();
  ASSERT_NO_FATAL_FAILURE(click(led));
  ASSERT_TRUE(QTest::qWaitFor([&] { return board.Mode == TPlatine::kModePaste; }, kHangBoundMs)) << "armed at one click";
  ASSERT_NO_FATAL_FAILURE(click(gate));
  ASSERT_NO_FATAL_FAILURE(click(led));
  QTest::qWait(50);
  win.Drop();
  ASSERT_EQ(win.Components(), 1);
  for (auto& o : board.Objects())
    if (dynamic_cast<TIOBauteil*>(o.get())) {
      EXPECT_STREQ(o->ClassName(), "TBTLed");
    }
  EXPECT_NE(board.Mode, TPlatine::kModePaste);
}

TEST(Library, MacroLibraryShowsTheFolderSkipsBadFilesAndLeavesNothingBehind) {
  LanguageIndex = 0;
  Window win;
  const std::string dir = Folder("macros3");
  WriteMacro(win.w, dir + "Addierer.mak", 2);
  WriteMacro(win.w, dir + "Lauflichtsteuerung.mak", 4);
  WriteMacro(win.w, dir + "zaehler.MAK", 2);
  win.w.Project().MakroFolder = dir;
  win.bibo().MakroClick();
  TBibo& b = win.bibo().Bibo();
  ASSERT_EQ(b.Count(), 3);
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) shown.push_back(TBibo::EntryText(b.Entry(i)));
  EXPECT_EQ(shown, (std::vector<std::string>{"Addierer", "Lauflichts", "zaehler"}));
  auto& second = static_cast<TMakro&>(b.Entry(1));
  EXPECT_EQ(second.InputCount(), 2);
  EXPECT_EQ(second.Input(1).Name(), "P1");
  EXPECT_EQ(b.MakroPaths[1], dir + "Lauflichtsteuerung.mak");
  EXPECT_EQ(win.bibo().Tag(), kMakroTag);
  EXPECT_TRUE(win.bibo().MakroPathEdit->isVisibleTo(&win.bibo()));
  EXPECT_FALSE(files::FileExists(files::TempDir() + "Temp.bib"));
  for (auto& box : win.ui.Boxes) ADD_FAILURE() << box.Text;

  // A damaged macro file is skipped and reported; nothing of the reading stays anywhere.
  ASSERT_TRUE(files::WriteAllAtomic(dir + "Kaputt.mak", ByteBuffer{2, 0, 0, 44, 0, 4, 1, 0}));
  const int elements = win.w.Panel().MainDesign()->ElementCount();
  win.bibo().MakroClick();
  EXPECT_EQ(b.Count(), 3);
  ASSERT_EQ(win.ui.Boxes.size(), 1u);
  EXPECT_NE(win.ui.Boxes[0].Text.find(dir + "Kaputt.mak"), std::string::npos) << win.ui.Boxes[0].Text;
  EXPECT_EQ(win.Components(), 0);
  EXPECT_EQ(win.w.Panel().MainDesign()->ElementCount(), elements);

  // A click places the macro from its file; the copy buffer stays.
  *win.board().CopyBuffer = ByteBuffer{7};
  win.w.show();
  QApplication::processEvents();
  win.ClickEntry(0);
  EXPECT_EQ(win.Components(), 1);
  EXPECT_EQ(*win.board().CopyBuffer, ByteBuffer{7});

  // Deleting a macro through the strip's menu, after a question.
  win.ClickEntry(2, Qt::RightButton);
  // The strip's menu opened and offers to delete the macro clicked.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  ASSERT_TRUE(win.bibo().Del1->isVisible());
  EXPECT_EQ(win.bibo().Del1->text(), QString::fromUtf8("Makro löschen: zaehler"));
  win.ui.Answers = {ui::idOK};
  win.ui.Boxes.clear();
  win.bibo().Del1Click();
  ASSERT_EQ(win.ui.Boxes.size(), 2u);  // the question, then the damaged file again
  EXPECT_EQ(win.ui.Boxes[0].Text, "M\xF6" "chten Sie das Makro \"zaehler.MAK\" wirklich l\xF6schen?");
  EXPECT_FALSE(files::FileExists(dir + "zaehler.MAK"));
  EXPECT_EQ(b.Count(), 2);

  // An empty folder gives an empty strip.
  win.w.Project().MakroFolder = Folder("macros0");
  win.bibo().MakroClick();
  EXPECT_EQ(b.Count(), 0);
}

TEST(Library, PartsListCountsGatesByInputsSavesAndPrints) {
  LanguageIndex = 0;
  Window win;
  TPlatine& board = win.board();
  for (int inputs : {2, 2, 3, 2}) {
    auto g = CreateBauteil("TBTAnd");
    static_cast<TIOBauteil*>(g.get())->SetInputCount(inputs);
    board.PasteFromStream(OneObjectStream(*g), 44);
    board.EndDrag(TPlatine::kButtonLeft);  // dropped where it is
  }
  win.w.SB_SListClick();
  TSList& list = win.w.SList();
  std::vector<std::string> lines = list.Lines();
  const std::string name = TBibo::EntryText(*CreateBauteil("TBTAnd"));
  EXPECT_EQ(lines, (std::vector<std::string>{"St\xFC" "ckliste", "", "3x " + name + ", 2 Eing\xE4nge",
                                             "1x " + name + ", 3 Eing\xE4nge"}));
  // Group headings: the gates' category, and no macro heading without macros.
  list.CB_Gruppen->click();
  lines = list.Lines();
  EXPECT_EQ(lines, (std::vector<std::string>{"St\xFC" "ckliste", "", "", "--- Gatter ---", "3x " + name + ", 2 Eing\xE4nge",
                                             "1x " + name + ", 3 Eing\xE4nge"}));
  // The strip shows the user's library again.
  EXPECT_EQ(win.bibo().Tag(), kStartKategorie);
  EXPECT_FALSE(win.bibo().Bibo().NoPaint);

  const std::string dir = Folder("partslist");
  ASSERT_TRUE(list.SaveToFile(dir + "liste.txt"));
  list.Clear();
  ASSERT_TRUE(list.LoadFromFile(dir + "liste.txt"));
  EXPECT_EQ(list.Lines(), lines);

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir + "liste.pdf"));
  list.PrintTo(printer);
  auto pdf = files::ReadAll(dir + "liste.pdf");
  ASSERT_TRUE(pdf);
  std::string text(pdf->begin(), pdf->end());
  EXPECT_NE(text.find("/Font"), std::string::npos);
  EXPECT_NE(text.find("/Type /Page"), std::string::npos);
  if (const char* out = std::getenv("KEL_SHOT_DIR")) files::WriteAllAtomic(std::string(out) + "/liste.pdf", *pdf);

  // A long list goes on over several pages.
  std::vector<std::string> many(400, "\tx");
  list.SetLines(many);
  printer.setOutputFileName(QString::fromStdString(dir + "lang.pdf"));
  list.PrintTo(printer);
  pdf = files::ReadAll(dir + "lang.pdf");
  ASSERT_TRUE(pdf);
  text.assign(pdf->begin(), pdf->end());
  int pages = 0;
  for (std::size_t at = 0; (at = text.find("/Type /Page\n", at)) != std::string::npos; ++at) ++pages;
  if (pages == 0)
    for (std::size_t at = 0; (at = text.find("/Type /Page", at)) != std::string::npos; ++at)
      pages += text.compare(at, 12, "/Type /Pages") != 0;
  EXPECT_GT(pages, 1);
}

TEST(Library, PartsListBreaksDownMacrosWhenAsked) {
  LanguageIndex = 0;
  Window win;
  const std::string dir = Folder("partsmacros");
  WriteMacro(win.w, dir + "Zwei.mak", 2);
  TPlatine& board = win.board();
  ASSERT_NE(win.w.Project().ImportMakro(dir + "Zwei.mak", false, board), nullptr);
  ASSERT_NE(win.w.Project().ImportMakro(dir + "Zwei.mak", false, board), nullptr);
  TSList& list = win.w.SList();
  win.w.SB_SListClick();
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"St\xFC" "ckliste", "", "2x Zwei"}));
  list.CB_Makros->click();
  list.CB_Gruppen->click();
  const std::string pin = TBibo::EntryText(*CreateBauteil("TBTPin"));
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"St\xFC" "ckliste", "", "", "--- Makros ---", "2x Zwei", "",
                                                    "   --- Diverses ---", "   2x " + pin, ""}))
      << "the inner board's empty macro heading goes again";
}

TEST(Library, MouseWheelStepsCategoriesWithTheMiddleButtonAndScrollsWithout) {
  LanguageIndex = 0;
  Window win;
  win.w.show();
  win.bibo().LoadKategorie(2);
  QApplication::processEvents();
  QWidget* box = win.bibo().SB_Bibliothek->viewport();
  auto wheel = [&](int dy, Qt::MouseButtons buttons) {
    QWheelEvent e(QPointF(20, 20), box->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, dy), buttons, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &e);
  };
  wheel(-120, Qt::MiddleButton);
  EXPECT_EQ(win.bibo().Tag(), NextKategorie(2));
  wheel(120, Qt::MiddleButton);
  EXPECT_EQ(win.bibo().Tag(), 2);
  win.w.resize(900, 300);
  QApplication::processEvents();
  QScrollBar* sb = win.bibo().SB_Bibliothek->verticalScrollBar();
  ASSERT_GT(sb->maximum(), 0);
  wheel(-120, Qt::NoButton);
  EXPECT_EQ(sb->value(), std::max(1, sb->maximum() / 10));
}

TEST(Library, HiddenDeveloperCommandsWriteAndReadALibraryFile) {
  LanguageIndex = 0;
  Window win;
  ASSERT_TRUE(win.w.CreateByName("TBTOr"));
  win.Drop();
  ASSERT_TRUE(win.w.CreateByName("TBTLed"));
  win.Drop();
  const std::string dir = Folder("devbibo");
  ASSERT_TRUE(win.w.SaveBibo(dir + "eigene.bib"));
  TBibo strip;
  strip.LoadFromFile(dir + "eigene.bib");
  ASSERT_EQ(strip.Count(), 2);
  EXPECT_STREQ(strip.Entry(1).ClassName(), "TBTLed");
  win.ui.Answers = {ui::idNo};
  ASSERT_TRUE(win.w.LoadBibo(dir + "eigene.bib"));
  EXPECT_EQ(win.Components(), 2);
  EXPECT_TRUE(win.w.Project().ProjectFile().empty());
}

namespace {
// Shows a board read-only, a quarter of its size, for the screenshots of the tour below.
class BoardPicture : public QWidget {
 public:
  BoardPicture(TPlatine& b, QWidget* parent) : QWidget(parent), board_(b) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QtCanvas c(this);
    c.Brush.SetColor(clWhite);
    c.FillRect({0, 0, width(), height()});
    c.SetMapping(TMapping{{0, 0}, {4, 4}, {0, 0}, {1, 1}});
    for (auto& o : board_.Objects()) o->Paint(c);
  }

 private:
  TPlatine& board_;
};
}  // namespace

// A walk through the library as a user takes it: every category is shown, a search is typed,
// and the first component of every category that has one is placed on the board by a click on
// the strip. With KEL_SHOT_DIR set (run it under xvfb-run) the window is saved as pictures.
TEST(Library, TourPlacesOneComponentOfEveryCategory) {
  const char* out = std::getenv("KEL_SHOT_DIR");
  const QString dir(out ? out : "");
  auto save = [&](QWidget& w, const QString& name) {
    if (out) w.grab().save(dir + name);
  };
  LanguageIndex = 0;
  Window win;
  auto* picture = new BoardPicture(win.board(), &win.w);
  win.w.setCentralWidget(picture);
  win.w.resize(1280, 980);
  win.w.show();
  QApplication::processEvents();
  int placed = 0;
  for (int g = 0; g < 5; ++g)
    for (int k : BiboMenu()[static_cast<std::size_t>(g)]) {
      if (k == kSeparatorTag) continue;
      win.bibo().LoadKategorie(k);
      QApplication::processEvents();
      save(win.w, QString("/cat_%1.png").arg(k, 2, 10, QChar('0')));
      if (win.bibo().Bibo().Count() == 0) continue;
      win.ClickEntry(0);
      TPlatine& b = win.board();
      // Lay the new component out in a grid, so that every one can be seen.
      const TPoint to{200 + (placed % 6) * 600, 200 + (placed / 6) * 700};
      for (auto& o : b.Objects())
        if (o->GetSelected()) o->MoveBy(to);
      b.SelectAll(false);
      ++placed;
      picture->update();
    }
  win.bibo().SearchBtnClick();
  win.bibo().BuildSearchIndex();
  win.bibo().SetSearchText("bit z\xE4hler");
  win.bibo().LoadKategorie(2);
  QApplication::processEvents();
  save(win.w, "/board.png");
  win.bibo().cb_NurText->click();
  QApplication::processEvents();
  save(win.w, "/textonly.png");
  win.bibo().cb_NurText->click();
  win.w.SList().CB_Gruppen->setChecked(true);
  win.w.SB_SListClick();
  QApplication::processEvents();
  save(win.w.SList(), "/slist.png");
  const std::string macros = Folder("tourmacros");
  auto* design = win.w.Panel().MainDesign();
  const int elements = design->ElementCount();
  TForm1 scratch(false);
  WriteMacro(scratch, macros + "Addierer.mak", 2);
  WriteMacro(scratch, macros + "Lauflichtsteuerung.mak", 4);
  WriteMacro(scratch, macros + "Zaehler.mak", 2);
  win.w.Project().MakroFolder = macros;
  win.bibo().MakroClick();
  QApplication::processEvents();
  save(win.w, "/macros.png");
  EXPECT_EQ(design->ElementCount(), elements);
  // One component of every category that holds any.
  int filled = 0;
  for (const auto& [file, classes] : BiboFileContents()) filled += !classes.empty();
  EXPECT_EQ(placed, filled);
  EXPECT_EQ(win.bibo().Bibo().Count(), 3);
  int components = 0;
  for (auto& o : win.board().Objects()) components += dynamic_cast<TIOBauteil*>(o.get()) != nullptr;
  EXPECT_EQ(components, filled);
}

// The gates are shown by their English function names in every language; a user finds them by
// his own language's words as well, and only by those of the language chosen. So he finds the
// component that starts another program by what it does.
TEST(Library, QuickSearchFindsTheGatesByTheirNamesInTheCurrentLanguage) {
  struct Case {
    int language;
    const char* typed;
    const char* found;  // "" when the gate must not be among the results
    const char* gate;
  };
  const Case cases[] = {
      {0, "UND", "AND", "AND"},      {0, "nicht-und", "NAND", "NAND"}, {0, "ODER", "OR", "OR"},
      {0, "exklusiv", "EXOR", "EXOR"}, {2, "ET", "AND", "AND"},        {2, "non-ou", "NOR", "NOR"},
      {1, "XOR", "EXOR", "EXOR"},    {1, "AND", "AND", "AND"},         {2, "UND", "", "AND"},
      {1, "ODER", "", "OR"},
      // The component that starts a program, by what it does in each language.
      {1, "program", "Execute", "Execute"}, {1, "start", "Execute", "Execute"},
      {1, "run program", "Execute", "Execute"}, {2, "programme", "Ex\xE9" "cuter", "Ex\xE9" "cuter"},
      {2, "d\xE9marrer", "Ex\xE9" "cuter", "Ex\xE9" "cuter"}, {2, "lancer", "Ex\xE9" "cuter", "Ex\xE9" "cuter"},
      {0, "programm", "Programm starten", "Programm starten"}, {1, "program", "ShellExecute", "ShellExecute"},
      {2, "programme", "ShellExecute", "ShellExecute"}, {1, "programme", "", "Execute"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    LanguageIndex = static_cast<std::uint8_t>(c.language);
    Window win;
    win.bibo().BuildSearchIndex();
    win.bibo().SetSearchText(c.typed);
    const auto results = win.bibo().SearchResults();
    const bool there = std::find(results.begin(), results.end(), c.gate) != results.end();
    EXPECT_EQ(there, *c.found != 0) << ::testing::PrintToString(results);
  }
  LanguageIndex = 0;
}
