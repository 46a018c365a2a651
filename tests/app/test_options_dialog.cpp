/*
 * Drives the options dialog and the dialogs its rows open the way a user would. A test binds rows
 * to local variables, RunModal runs the test's steps inside the dialog's modal loop, and the
 * variables are compared once the dialog has closed. A modal call blocks, so whatever has to
 * happen inside it is queued with a zero timer beforehand. The colour chooser, format dialog
 * runner, link opener and language are shared by the whole process, so the fixture puts them back
 * after each test. The helpers behind the dialogs, such as link detection, preview lines, format
 * examples and the custom colours file, are also called directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <fstream>
#include <sys/stat.h>

#include "app/dialogs/DLG_Format.h"
#include "app/dialogs/DLG_Fram.h"
#include "app/dialogs/DLG_Sync.h"
#include "app/dialogs/Dialogs.h"
#include "app/dialogs/Dlg_Default.h"
#include "panel/inputs/FP_Schalter.h"
#include "app/dialogs/Props.h"
#include "core/ScriptedOptionsDialog.h"
#include "panel/Hotkeys.h"
#include "platform/Canvas.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtStrings.h"

namespace {

// Runs `whileOpen` inside the dialog's modal loop; the dialog is cancelled afterwards if the
// test body left it open (a failed assertion must not hang the run).
int RunModal(TDefault_Dlg& d, std::function<void()> whileOpen) {
  // Queued before ShowModal, because that call returns only when the dialog has closed; the timer
  // fires as soon as the modal loop takes events. Passing the dialog as context drops the call if
  // the dialog is destroyed first.
  QTimer::singleShot(0, &d, [&d, whileOpen] {
    whileOpen();
    if (d.isVisible()) d.reject();
  });
  return d.ShowModal();
}

// Answers the next modal dialog of type T (opened by a row's "..." button).
template <class T>
void WhenModal(std::function<void(T&)> f) {
  // Call this before the click that opens the dialog: the click does not return until that dialog
  // closes. The timer then fires in the inner loop, where the active modal widget is the newly
  // opened dialog and no longer the options dialog. A failed assertion leaves only this lambda,
  // not the test.
  QTimer::singleShot(0, [f] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr) << "no modal " << T::staticMetaObject.className();
    f(*w);
    if (w->isVisible()) w->reject();
  });
}

// Finds the n-th control of type W in the row with this name, at any depth of the row's panel. For
// example, Control<QSpinBox>(box, "Zeit", 2) is the seconds box of the time row. An unknown row or
// too large an n gives nullptr. A folded header is found only under its name with "..." added.
template <class W>
W* Control(TPropScrollbox& box, const std::string& row, int n = 0) {
  TProp* p = box.FindProp(row);
  if (!p) return nullptr;
  auto list = p->Editor->PropPanel->findChildren<W*>();
  return n < list.size() ? list[n] : nullptr;
}

// Gives the tests the German texts (language 0) and the pictures for the image rows. A test may
// change LanguageIndex freely, because the value found at the start is put back.
class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTranslator();
    savedLanguage_ = LanguageIndex;
    LanguageIndex = 0;
    RegisterOptionsDialogPictures();
  }
  // Runs even after a failed assertion. That matters because several tests install lambdas that
  // refer to their own local variables, and such a hook must not be called once the test has
  // returned.
  void TearDown() override {
    LanguageIndex = savedLanguage_;
    SetColorChooser(nullptr);
    SetFormatDialogRunner(nullptr);
    SetUrlOpener(nullptr);
    TDefault_Dlg::CompiledMode = nullptr;
  }
  std::uint8_t savedLanguage_ = 0;
};

// One variable for each row that AddAll makes. The rows write into these members when a dialog
// closes, so the object has to live until the modal run is over.
struct Vars {
  std::int32_t colour = 255, combo = 1, spin = 5, dialogResult = 0, picture = 0;
  std::string edit = "alt", editCombo = "x", file = "a.txt", rangeMin = "0", rangeMax = "10", sync = "13", prefix = "",
              suffix = "13 10";
  std::vector<std::string> memo{"eins"};
  bool check = false;
  // Times are fractions of a day: 13:45:30.75 is 49530.75 seconds, about 0.5733. The odd three
  // quarters of a second show what a row with whole seconds does to the value.
  double time = (13 * 3600 + 45 * 60 + 30.75) / 86400.0;
  TFormat format;

  // The row names are the keys that Control and FindProp look up, so they must stay different from
  // one another.
  void AddAll(TPropRows& rows) {
    rows.AddCaptionProp("Kopf");
    rows.AddColorProp("Farbe", colour);
    rows.AddComboProp("Liste", combo, 80, {"a", "b", "c"});
    rows.AddImageComboProp("Bild", picture, "MeterBitmaps", 50, {"1", "2", "3", "4", "5", "6", "7", "8"});
    // The maximum comes before the minimum: 10, 0 allows 0 to 10. In the edit row below, the last
    // number limits the length of the text, here to 5 characters.
    rows.AddSpinProp("Zahl", spin, 50, 10, 0);
    rows.AddEditProp("Text", edit, 100, 5);
    rows.AddEditComboProp("Wahl", editCombo, 80, {"x", "y"});
    rows.AddFileProp("Datei", file, "txt", "Text|*.txt", 120, 0);
    rows.AddRangeProp("Bereich", rangeMin, 0, rangeMax);
    rows.AddMemoProp("Memo", memo, 40, 100);
    rows.AddCheckProp("Haken", check);
    rows.AddDayTimeProp("Zeit", time);
    rows.AddSyncProp("Sync", sync);
    rows.AddFrameProp("Rahmen", prefix, suffix);
    rows.AddFormatProp("Format", format);
    rows.AddDialogProp("Dialog", dialogResult, [] { return int(mrOK); });
  }
};

}  // namespace

// Rows fall into two groups. Plain rows keep the user's input in their controls and write it to
// the variable on OK. Rows with a dialog of their own write as soon as that dialog is accepted, so
// their values are changed even when the options dialog is cancelled.
TEST_F(OptionsDialogTest, RowsWriteBackOnlyOnOkAndSomeAtOnce) {
  // The colour and format choices are answered directly by these functions, without a second modal
  // loop. The sync and frame rows below open real dialogs and therefore need WhenModal.
  SetColorChooser([](std::int32_t, TCustomColors&) { return std::optional<std::int32_t>(0x00FF00); });
  SetFormatDialogRunner([](TFormatDlg& f) {
    f.FixedBtn->click();
    f.VK->setValue(5);
    f.NK->setValue(1);
    return int(mrOK);
  });
  // Each pass builds a new dialog and new variables, so the values written on OK cannot come from
  // the cancelled pass.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    TDefault_Dlg d;
    Vars v;
    v.AddAll(d.Rows());
    TPropScrollbox& box = *d.Box;
    int r = RunModal(d, [&] {
      Control<QToolButton>(box, "Farbe")->click();
      Control<QComboBox>(box, "Liste")->setCurrentIndex(2);
      Control<QComboBox>(box, "Bild")->setCurrentIndex(7);
      Control<QSpinBox>(box, "Zahl")->setValue(99);
      Control<QLineEdit>(box, "Text")->setText("neuer Text");
      Control<QComboBox>(box, "Wahl")->setEditText("frei");
      Control<QLineEdit>(box, "Datei")->setText("b.txt");
      Control<QLineEdit>(box, "Bereich", 0)->setText("-5");
      Control<QLineEdit>(box, "Bereich", 1)->setText("5");
      Control<QPlainTextEdit>(box, "Memo")->setPlainText("zwei\ndrei");
      Control<QCheckBox>(box, "Haken")->setChecked(true);
      Control<QSpinBox>(box, "Zeit", 0)->setValue(7);
      // The answer must be queued before the button is clicked. In the other order the click would
      // wait in the sync dialog with nobody to close it.
      WhenModal<TSync_Dlg>([](TSync_Dlg& s) {
        s.SynchronEdit->setText("$0D");
        s.Button2->click();
      });
      box.FindProp("Sync")->Editor->ChangeBtn->click();
      WhenModal<TFrame_Dlg>([](TFrame_Dlg& f) {
        f.PrefixEdit->setText("\"A\"");
        f.SuffixEdit->setText("10");
        f.Button2->click();
      });
      box.FindProp("Rahmen")->Editor->ChangeBtn->click();
      box.FindProp("Format")->Editor->ChangeBtn->click();
      box.FindProp("Dialog")->Editor->ChangeBtn->click();
      EXPECT_EQ(box.FindProp("Rahmen")->Text(), "\"A\" // 10");
      EXPECT_EQ(box.FindProp("Format")->Text(), FormatKindName({TFormatOption::Fixed}));
      (ok ? d.OKBtn : d.CancelBtn)->click();
    });
    EXPECT_EQ(r, ok ? mrOK : mrCancel);
    // Sync, frame, format and dialog rows have written when their own dialogs closed.
    EXPECT_EQ(v.sync, "$0D");
    EXPECT_EQ(v.prefix, "\"A\"");
    EXPECT_EQ(v.suffix, "10");
    EXPECT_EQ(v.format.Options.Notation(), TFormatOption::Fixed);
    EXPECT_EQ(v.format.Digits, 5);
    EXPECT_EQ(v.format.Decimals, 1);
    EXPECT_EQ(v.dialogResult, mrOK);
    if (!ok) {
      EXPECT_EQ(v.colour, 255);
      EXPECT_EQ(v.combo, 1);
      EXPECT_EQ(v.picture, 0);
      EXPECT_EQ(v.spin, 5);
      EXPECT_EQ(v.edit, "alt");
      EXPECT_EQ(v.editCombo, "x");
      EXPECT_EQ(v.file, "a.txt");
      EXPECT_EQ(v.rangeMin, "0");
      EXPECT_EQ(v.memo, std::vector<std::string>{"eins"});
      EXPECT_FALSE(v.check);
    } else {
      EXPECT_EQ(v.colour, 0x00FF00);
      EXPECT_EQ(v.combo, 2);
      EXPECT_EQ(v.picture, 7);
      EXPECT_EQ(v.spin, 10) << "the spin edit keeps its maximum";
      EXPECT_EQ(v.edit, "neuer") << "the edit takes at most 5 characters";
      EXPECT_EQ(v.editCombo, "frei");
      EXPECT_EQ(v.file, "b.txt");
      EXPECT_EQ(v.rangeMin, "-5");
      EXPECT_EQ(v.rangeMax, "5");
      EXPECT_EQ(v.memo, (std::vector<std::string>{"zwei", "drei"}));
      EXPECT_TRUE(v.check);
      // Only the hour was changed, to 7. Minutes and seconds come from the loaded 13:45:30.75, so
      // the result is 7:45:30, or 27930 seconds of the day.
      EXPECT_DOUBLE_EQ(v.time, (7 * 3600 + 45 * 60 + 30) / 86400.0) << "milliseconds are dropped";
    }
    // Closing empties the box whether by OK or Cancel, so a dialog that is shown again needs its
    // rows added again.
    EXPECT_EQ(box.RowCount(), 0);
    EXPECT_EQ(box.TotalHeight, 0);
  }
}

TEST_F(OptionsDialogTest, RowsLoadTheirVariables) {
  TDefault_Dlg d;
  Vars v;
  v.combo = 7;  // no such item: nothing selected, and OK writes -1
  v.AddAll(d.Rows());
  TPropScrollbox& box = *d.Box;
  // Read before the dialog is shown: adding a row already fills its controls from the variable.
  EXPECT_EQ(Control<QComboBox>(box, "Liste")->currentIndex(), -1);
  EXPECT_EQ(Control<QSpinBox>(box, "Zahl")->minimum(), 0);
  EXPECT_EQ(Control<QSpinBox>(box, "Zahl")->maximum(), 10);
  EXPECT_EQ(Control<QSpinBox>(box, "Zeit", 0)->value(), 13);
  EXPECT_EQ(Control<QSpinBox>(box, "Zeit", 1)->value(), 45);
  EXPECT_EQ(Control<QSpinBox>(box, "Zeit", 2)->value(), 30);
  EXPECT_EQ(box.FindProp("Sync")->Text(), "13");
  EXPECT_EQ(box.FindProp("Rahmen")->Text(), " // 13 10");
  EXPECT_EQ(box.FindProp("Format")->Text(), FormatKindName(v.format.Options));
  EXPECT_EQ(box.FindProp("Dialog")->Text(), "Bearbeiten");
  EXPECT_FALSE(box.FindProp("Dialog")->Editor->ChangeBtn->isHidden());
  EXPECT_TRUE(box.FindProp("Liste")->Editor->ChangeBtn->isHidden());
  // The picture row is as high as its pictures plus 8.
  EXPECT_EQ(box.FindProp("Bild")->Editor->height(), PropImageList("MeterBitmaps")->front().height() + 8);
  EXPECT_EQ(box.FindProp("Memo")->Editor->height(), 45);
  EXPECT_EQ(box.FindProp("Kopf")->Editor->height(), 16);
  // OK writes what the controls hold, even when nobody touched them. The list has three items and
  // could not show 7, so the variable ends as -1.
  RunModal(d, [&] { d.OKBtn->click(); });
  EXPECT_EQ(v.combo, -1);
}

TEST_F(OptionsDialogTest, FoldingHidesTheSectionAndMarksTheHeader) {
  TDefault_Dlg d;
  bool b[4] = {};
  auto& rows = d.Rows();
  rows.AddCaptionProp("Eins");
  rows.AddCheckProp("a", b[0]);
  rows.AddCheckProp("b", b[1]);
  rows.AddCaptionProp("Zwei");
  rows.AddCheckProp("c", b[2]);
  TPropScrollbox& box = *d.Box;
  RunModal(d, [&] {
    int full = box.TotalHeight;
    int height = d.height();
    // A header row is 16 high and a check row 25, which makes 107 in all. Folding the first
    // section takes away two check rows and leaves 57, with the second header moving up to 16,
    // right below the first.
    EXPECT_EQ(full, 16 + 25 + 25 + 16 + 25);
    QTest::mouseClick(box.FindProp("Eins")->Editor->PropPanel, Qt::LeftButton);
    // Folding adds "..." to the header's name, so the row has to be looked up by the longer name.
    // The pointer stays valid when the second click takes the dots away again.
    TProp* head = box.FindProp("Eins...");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->Editor->Folded);
    EXPECT_FALSE(box.FindProp("a")->Visible());
    EXPECT_FALSE(box.FindProp("b")->Visible());
    EXPECT_TRUE(box.FindProp("c")->Visible());
    EXPECT_EQ(box.TotalHeight, full - 50);
    EXPECT_EQ(box.FindProp("Zwei")->Editor->y(), 16);
    EXPECT_EQ(d.height(), height - 50) << "the dialog follows its rows";
    QTest::mouseClick(head->Editor->PropPanel, Qt::LeftButton);
    EXPECT_EQ(head->Name(), "Eins");
    EXPECT_TRUE(box.FindProp("a")->Visible());
    EXPECT_EQ(box.TotalHeight, full);
    // A header text that ends in "..." of its own still loses exactly the three added.
    head->SetName("Mehr...");
    // The first call folds and makes the name "Mehr......"; the second unfolds and removes three
    // dots, leaving "Mehr...". Removing every dot at the end would lose the header's own.
    box.CaptionClick(*head);
    box.CaptionClick(*head);
    EXPECT_EQ(head->Name(), "Mehr...");
    d.OKBtn->click();
  });
}

TEST_F(OptionsDialogTest, FoldingTheLastSectionScrollsToTheTop) {
  TDefault_Dlg d;
  std::vector<std::int32_t> values(60);
  auto& rows = d.Rows();
  rows.AddCaptionProp("Oben");
  rows.AddCaptionProp("Alles");
  // Sixty rows make the contents taller than the box, so that there is something to scroll.
  for (auto& v : values) rows.AddSpinProp("n", v, 50, 10, 0);
  TPropScrollbox& box = *d.Box;
  RunModal(d, [&] {
    box.verticalScrollBar()->setValue(200);
    box.CaptionClick(*box.FindProp("Oben"));  // followed by a header: no scrolling
    EXPECT_EQ(box.verticalScrollBar()->value(), 200);
    box.CaptionClick(*box.FindProp("Oben..."));
    // This section runs to the last row. Folding it leaves just the two headers, and the position
    // goes from 200 to 0. The header "Oben" was unfolded before only to restore its name and
    // state.
    box.CaptionClick(*box.FindProp("Alles"));
    EXPECT_EQ(box.verticalScrollBar()->value(), 0);
    d.CancelBtn->click();
  });
}

// The dialog takes its size from its rows when it is shown, so every case measures inside the
// modal loop. Each case has its own dialog, because a size left by one set of rows would influence
// the next.
TEST_F(OptionsDialogTest, SizeRules) {
  const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
  {
    SCOPED_TRACE("no rows: keeps its width, shrinks to the button panel");
    TDefault_Dlg d;
    // Without rows only the width of 260 survives; the height of 300 gives way to that of the
    // button panel.
    d.resize(260, 300);
    RunModal(d, [&] {
      EXPECT_EQ(d.width(), 260);
      EXPECT_EQ(d.height(), TDefault_Dlg::kPanelHeight);
      d.CancelBtn->click();
    });
  }
  {
    SCOPED_TRACE("short names: a name column of 100, rows never below 180, dialog never below 198");
    TDefault_Dlg d;
    bool f = false;
    d.Rows().AddCheckProp("ab", f);
    RunModal(d, [&] {
      TPropEditor* e = d.Box->Rows[0]->Editor;
      EXPECT_EQ(e->NameWidth(), 100);
      EXPECT_GE(e->width(), TPropEditor::kMinWidth);
      EXPECT_EQ(d.width(), std::max(e->width(), TDefault_Dlg::kMinWidth));
      EXPECT_EQ(d.height(), 25 + TDefault_Dlg::kPanelHeight);
      d.CancelBtn->click();
    });
  }
  {
    SCOPED_TRACE("a long editor makes every row as wide as the widest; long names widen the name column");
    TDefault_Dlg d;
    std::string a, b;
    d.Rows().AddEditProp("Ein sehr langer Name einer Zeile", a, 300, 0);
    d.Rows().AddEditProp("x", b, 40, 0);
    RunModal(d, [&] {
      TPropEditor* e0 = d.Box->Rows[0]->Editor;
      TPropEditor* e1 = d.Box->Rows[1]->Editor;
      // Measured with the label's own font, so the expected width holds whichever font the machine
      // supplies. The name column is the text plus 10.
      QFontMetrics fm(e0->NameLabel->font());
      EXPECT_EQ(e0->NameWidth(), fm.horizontalAdvance("Ein sehr langer Name einer Zeile") + 10);
      EXPECT_EQ(e1->NameWidth(), e0->NameWidth());
      // The row is the name column, a gap of 4, the editor of 300 and another 4. The second row
      // asks for an editor of only 40 and still gets the same total, so the rows line up.
      EXPECT_EQ(e0->width(), e0->NameWidth() + 4 + 300 + 4);
      EXPECT_EQ(e1->width(), e0->width());
      EXPECT_EQ(d.width(), e0->width());
      d.CancelBtn->click();
    });
  }
  {
    SCOPED_TRACE("a long header caption sets the editor extent: its text width + 4");
    TDefault_Dlg d;
    bool f = false;
    const char* caption = "Ein sehr langer Abschnittskopf mit vielen Worten";
    d.Rows().AddCaptionProp(caption);
    d.Rows().AddCheckProp("ab", f);
    RunModal(d, [&] {
      // This has to be the font the header is drawn with, otherwise the measured text width would
      // not match. The name column takes 100 of the least row width of 180, so a caption must need
      // more than 80 to widen the rows; the assertion demands more than 100.
      QFont bold("Arial");
      bold.setPixelSize(12);
      bold.setBold(true);
      int extent = QFontMetrics(bold).horizontalAdvance(caption) + 4;
      ASSERT_GT(extent, 100);
      TPropEditor* e = d.Box->Rows[1]->Editor;
      EXPECT_EQ(e->width(), e->NameWidth() + extent);
      EXPECT_EQ(d.Box->Rows[0]->Editor->width(), e->width());
      d.CancelBtn->click();
    });
  }
  {
    SCOPED_TRACE("more rows than three quarters of the screen: scrolls, 18 wider");
    TDefault_Dlg d;
    std::vector<std::int32_t> values(40);
    for (auto& v : values) d.Rows().AddSpinProp("n", v, 50, 10, 0);
    RunModal(d, [&] {
      int rowWidth = d.Box->Rows[0]->Editor->width();
      // The limit is worked out in whole pixels: a screen 768 high gives 768 - 192 = 576. The two
      // subtractions are not the same as multiplying by three quarters when the height does not
      // divide by 4, so keep the form of the expression.
      EXPECT_EQ(d.maximumHeight(), screenHeight - screenHeight / 4);
      EXPECT_EQ(d.height(), d.maximumHeight());
      EXPECT_EQ(d.width(), rowWidth + 18);
      EXPECT_GT(d.Box->verticalScrollBar()->maximum(), 0);
      d.CancelBtn->click();
    });
  }
}

TEST_F(OptionsDialogTest, CaptionHelpButtonPinButtonAndFocus) {
  TDefault_Dlg d;
  std::int32_t v = 0;
  std::string t;
  // The caption has two line breaks, and its readers treat them differently. The window title
  // turns both into blanks; the pin dialog gets a text in which only the first has become a blank.
  d.SetCaption("Zähler\r4 Bit\rvorwärts"_a);
  d.Rows().AddCaptionProp("Kopf");
  d.Rows().AddSpinProp("Wert", v, 50, 10, 0);
  d.Rows().AddEditProp("Text", t, 50, 0);
  d.ShowPinButton(true);
  std::string pinCaption;
  // This hook is static and refers to the local pinCaption. The fixture does not reset it, so the
  // test clears it itself right after the modal run.
  TDefault_Dlg::PinDialog = [&](const std::string& c) { pinCaption = c; };
  RunModal(d, [&] {
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Zähler 4 Bit vorwärts")) << "a title is one line: each break a blank";
    EXPECT_FALSE(d.HelpButtonShown());
    EXPECT_FALSE(d.windowFlags() & Qt::WindowContextHelpButtonHint);
    // The header row has nothing to type into, so the focus goes to the first row that has a
    // control.
    EXPECT_EQ(d.focusWidget(), Control<QSpinBox>(*d.Box, "Wert"));
    EXPECT_FALSE(d.PinBtn->isHidden());
    d.PinBtn->click();
    d.OKBtn->click();
  });
  TDefault_Dlg::PinDialog = nullptr;
  EXPECT_EQ(pinCaption, "Zähler 4 Bit\rvorwärts"_a) << "the pin dialog gets the caption as shown";
  EXPECT_TRUE(d.PinBtn->isHidden()) << "closing hides the pin button";
  // Whether the help button is shown depends on the help context and on the compiled mode at the
  // moment of asking, so both changes are seen without opening the dialog again.
  d.SetHelpContext(5200);
  EXPECT_TRUE(d.HelpButtonShown());
  TDefault_Dlg::CompiledMode = [] { return true; };
  EXPECT_FALSE(d.HelpButtonShown());
}

// The Add calls return the row itself, so one row's event can control another: picking entry 1 of
// the list enables the number row. The references are used only while the dialog still has its
// rows.
TEST_F(OptionsDialogTest, LastRowIsReachableWithItsEvents) {
  TDefault_Dlg d;
  std::int32_t mode = 0, count = 3;
  auto& list = d.Rows().AddComboProp("Modus", mode, 80, {"a", "b"});
  auto& spin = d.Rows().AddSpinProp("Anzahl", count, 50, 8, 1);
  EXPECT_EQ(&d.Rows().Row(1), &spin);
  spin.SetEnabled(false);
  // Replaces the two items given when the row was added. Each item has a code beside its text, so
  // index 1 stands for "y" and code 20.
  list.SetItems({"x", "y", "z"}, {10, 20, 30});
  list.SetItemIndex(0);
  int changes = 0;
  list.OnChange = [&](TPropRow& r) {
    ++changes;
    spin.SetEnabled(r.ItemIndex() == 1);
  };
  RunModal(d, [&] {
    QComboBox* c = Control<QComboBox>(*d.Box, "Modus");
    // Setting the index from code does not count as a user's choice and raises no OnChange. Only
    // the activated signal in the next step does, which is why exactly one change is expected.
    c->setCurrentIndex(1);
    emit c->activated(1);  // what a user's pick sends
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(spin.Enabled());
    EXPECT_EQ(list.ItemCode(list.ItemIndex()), 20);
    spin.SetIntValue(6);
    EXPECT_EQ(spin.IntValue(), 6);
    EXPECT_EQ(count, 3) << "variables are written only on OK";
    d.OKBtn->click();
  });
  // The variable receives the index of the item, 1, and not its code, 20.
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(count, 6);
}

TEST_F(OptionsDialogTest, FreshDialogsForDeviceConfiguration) {
  TDefault_Dlg shared;
  InstallOptionsDialog(&shared);
  EXPECT_EQ(&OptionsDialog(), static_cast<TOptionsDialog*>(&shared));
  auto own = NewOptionsDialog();
  EXPECT_NE(dynamic_cast<TDefault_Dlg*>(own.get()), nullptr);
  EXPECT_NE(own.get(), static_cast<TOptionsDialog*>(&shared));
  // The installed dialog is a local of this test, so it must be taken out before the test ends.
  // Otherwise the program would keep a pointer to a destroyed dialog.
  InstallOptionsDialog(nullptr);
  EXPECT_NE(&OptionsDialog(), static_cast<TOptionsDialog*>(&shared));
}

// ---- the edit row's "..." button ---------------------------------------------------------

TEST_F(OptionsDialogTest, EditRowButtonShowsForLinksOnly) {
  std::string doc = files::TempDir() + "notes.txt";
  ASSERT_TRUE(files::WriteAllAtomic(doc, std::string("x")));
  struct Case { std::string text; TLinkKind kind; } cases[] = {
      {"www.example.com", TLinkKind::Web},   {"siehe HTTP://x.de", TLinkKind::Web}, {"a@b.de", TLinkKind::Mail},
      {"@b.de", TLinkKind::None},            {"a@.de", TLinkKind::None},           {"a@bde", TLinkKind::None},
      {"ab@c.d", TLinkKind::Mail},           {doc, TLinkKind::File},               {"nur Text", TLinkKind::None},
      {"", TLinkKind::None},
  };
  for (auto& c : cases) EXPECT_EQ(EditLinkKind(c.text), c.kind) << c.text;

  TDefault_Dlg d;
  std::string t = "Text";
  d.Rows().AddEditProp("Adresse", t, 150, 0);
  TProp* p = d.Box->FindProp("Adresse");
  EXPECT_TRUE(p->Editor->ChangeBtn->isHidden());
  // Changing the text is enough to bring up the button; neither OK nor leaving the field is
  // needed.
  Control<QLineEdit>(*d.Box, "Adresse")->setText("info@example.com");
  EXPECT_FALSE(p->Editor->ChangeBtn->isHidden());
  EXPECT_EQ(p->Editor->ChangeBtn->parentWidget(), p->Editor->NamePanel);

  // A masked row hides what is typed and never offers it as a link.
  std::string secret = "a@b.de";
  d.Rows().AddEditProp("Passwort", secret, 150, 0).SetMasked(true);
  EXPECT_EQ(Control<QLineEdit>(*d.Box, "Passwort")->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(d.Box->FindProp("Passwort")->Editor->ChangeBtn->isHidden());
}

TEST_F(OptionsDialogTest, EditRowOpensOnlySafeTargets) {
  std::vector<QUrl> opened;
  // Records the address instead of starting a browser or mail program. Returning true reports the
  // opening as successful, so a false from OpenEditLink means the text was refused.
  SetUrlOpener([&](const QUrl& u) {
    opened.push_back(u);
    return true;
  });
  std::string doc = files::TempDir() + "Bericht.txt";
  std::string prog = files::TempDir() + "tool.txt";
  std::string launcher = files::TempDir() + "start.desktop";
  for (auto& f : {doc, prog, launcher}) ASSERT_TRUE(files::WriteAllAtomic(f, std::string("x")));
  // tool.txt differs from Bericht.txt only in name and in being executable. It is refused all the
  // same, so the ending .txt alone does not decide what may be opened.
  chmod(prog.c_str(), 0755);
  struct Case { std::string text; QString url; } cases[] = {
      {"www.example.com", "http://www.example.com"},
      {"https://www.example.com/a?b=1", "https://www.example.com/a?b=1"},
      {"https://example.com", ""},  // neither "WWW." nor "HTTP:": no button, nothing to open
      {"HTTP://example.com", "http://example.com"},
      {"a@b.de", "mailto:a@b.de"},
      {doc, QUrl::fromLocalFile(ToQ(doc)).toString()},
      {"javascript:alert(1)//www.x", ""},
      {"file:///etc/passwd http:", ""},
      {"siehe http://x.de", ""},
      {"a@b.de?subject=x&body=y", ""},
      {prog, ""},
      {launcher, ""},
      {"Text", ""},
  };
  for (auto& c : cases) {
    // Emptied for each case, so that the count of one belongs to this text alone.
    opened.clear();
    bool r = OpenEditLink(c.text);
    EXPECT_EQ(r, !c.url.isEmpty()) << c.text;
    if (!c.url.isEmpty()) {
      ASSERT_EQ(opened.size(), 1u) << c.text;
      EXPECT_EQ(opened[0].toString(), c.url);
    } else {
      EXPECT_TRUE(opened.empty()) << c.text;
    }
  }
}

// ---- frame and sync dialogs ---------------------------------------------------------------

TEST_F(OptionsDialogTest, FramePreview) {
  // The third argument is the language. Each byte appears as a blank and two hex digits, whether
  // it was written in hex or decimal: "$0D" gives 0D and "13 10" gives 0D 0A. The word in angle
  // brackets marks the place of the value between prefix and suffix.
  EXPECT_EQ(FramePreviewLine("$0D", "13 10", 0), " 0D <Wert> 0D 0A");
  EXPECT_EQ(FramePreviewLine("$0D", "13 10", 1), " 0D <Data> 0D 0A");
  // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
  // and the next letter is an e.
  EXPECT_EQ(FramePreviewLine("$0D", "13 10", 2), " 0D <Donn\xE9" "e> 0D 0A");
  EXPECT_EQ(FramePreviewLine("", "", 0), " <Wert>");
  // Quoted text gives one byte for each character, so OK becomes 4F 4B.
  EXPECT_EQ(SyncPreviewLine("\"OK\" 13"), " 4F 4B 0D");
  EXPECT_EQ(SyncPreviewLine(""), "");
  std::string hundred;
  // One hundred bytes would need 300 characters at three each. The line is cut at 255, so the
  // value's placeholder at its end is lost too.
  for (int i = 0; i < 100; ++i) hundred += "1 ";
  std::string line = FramePreviewLine(hundred, "", 0);
  EXPECT_EQ(line.size(), 255u);
  EXPECT_EQ(line.substr(0, 6), " 01 01");

  for (int lang : {0, 1}) {
    LanguageIndex = static_cast<std::uint8_t>(lang);
    TFrame_Dlg f;
    f.SetTexts("$0D", "13 10");
    f.show();
    EXPECT_EQ(f.MonitorMemo->toPlainText(), lang == 0 ? " 0D <Wert> 0D 0A" : " 0D <Data> 0D 0A");
    // The preview follows the edit field at once, without a button. An empty suffix simply leaves
    // nothing after the placeholder.
    f.SuffixEdit->setText("");
    EXPECT_EQ(f.MonitorMemo->toPlainText(), lang == 0 ? " 0D <Wert>" : " 0D <Data>");
    EXPECT_EQ(f.PrefixEdit->maxLength(), 200);
  }
  TSync_Dlg s;
  s.SetSyncText("$FF 0");
  EXPECT_EQ(s.MonitorMemo->toPlainText(), " FF 00");
}

// ---- number format dialog ------------------------------------------------------------------

TEST_F(OptionsDialogTest, FormatExamples) {
  using O = TFormatOption;
  // vk and nk are the digits before and after the comma and matter for the fixed notation only;
  // the others count digits with n. Thus fixed 4 and 2 ends at 9999,99 and binary with 3 ends at
  // 111. A plus sign also makes the lower example negative, but hex and unformatted ignore it. In
  // the last case the prefix is cut to ten characters, so "0123456789" is followed directly by
  // 0,01.
  struct Case { TFormatOptions o; int vk, nk, n; bool zero, plus; const char *p, *s, *min, *max; } cases[] = {
      {{O::Fixed}, 4, 2, 4, false, false, "", "", "0000,01", "9999,99"},
      {{O::Fixed}, 4, 2, 4, true, false, "", "", "0,01", "9999,99"},
      {{O::Fixed}, 3, 0, 4, false, false, "", "", "000", "999"},
      {{O::Fixed}, 2, 1, 4, false, true, "U=", "V", "U=-00,1V", "U=+99,9V"},
      {{O::Float}, 4, 2, 4, false, false, "", "", "0,001", "9999"},
      {{O::Float}, 4, 2, 2, false, true, "", "", "-0,1", "+99"},
      {{O::Expo}, 4, 2, 4, false, false, "", "", "0,001E-99", "9,999E+99"},
      {{O::Hexadecimal}, 4, 2, 4, false, true, "$", "", "$0000", "$FFFF"},
      {{O::Binary}, 4, 2, 3, false, false, "", "b", "000b", "111b"},
      {{O::Unformatted}, 4, 2, 4, false, true, "", "", "\"String\"", "\"String\""},
      {{O::Float}, 4, 2, 3, false, false, "0123456789ABC", " mA", "01234567890,01 mA", "0123456789999 mA"},
  };
  for (auto& c : cases) {
    auto e = FormatExamples(c.o, c.vk, c.nk, c.n, c.zero, c.plus, c.p, c.s);
    EXPECT_EQ(e.Min, c.min) << c.min;
    EXPECT_EQ(e.Max, c.max) << c.max;
  }
}

TEST_F(OptionsDialogTest, FormatDialogLoadsAndStoresByNotation) {
  TFormatDlg dlg;
  EXPECT_EQ(dlg.VK->value(), 4);
  EXPECT_EQ(dlg.NK->value(), 2);
  EXPECT_EQ(dlg.fStellen->value(), 4);
  TFormat f;
  f.Options = {TFormatOption::Fixed, TFormatOption::NoZero};
  f.Digits = 3;
  f.Decimals = 1;
  f.Prefix = "U=";
  f.PlusSign = true;
  // For the fixed notation the 3 digits are loaded into VK, which gives 999,9 as the upper
  // example. Without leading zeros the lower one is 0,1, and the plus sign makes it negative.
  dlg.Load(f);
  dlg.show();
  EXPECT_TRUE(dlg.FixedBtn->isChecked());
  EXPECT_TRUE(dlg.Zero->isChecked());
  EXPECT_TRUE(dlg.VK->isEnabled());
  EXPECT_FALSE(dlg.fStellen->isEnabled());
  EXPECT_EQ(dlg.von->text(), "U=-0,1");
  EXPECT_EQ(dlg.bis->text(), "U=+999,9");
  // Another notation keeps "no leading zeros" and leaves the decimals alone.
  dlg.HexBtn->click();
  EXPECT_FALSE(dlg.VK->isEnabled());
  EXPECT_FALSE(dlg.cbPlus->isEnabled());
  EXPECT_TRUE(dlg.fStellen->isEnabled());
  dlg.fStellen->setValue(6);
  EXPECT_EQ(dlg.von->text(), "U=000000");
  TFormat out = f;
  // The notation decides which field supplies the digits: hex takes the 6 from fStellen, not the 3
  // still standing in VK. The decimals have no meaning in hex and keep their loaded value of 1.
  dlg.Store(out);
  EXPECT_EQ(out.Options, (TFormatOptions{TFormatOption::Hexadecimal, TFormatOption::NoZero}));
  EXPECT_EQ(out.Digits, 6);
  EXPECT_EQ(out.Decimals, 1);
  dlg.UnformBtn->click();
  EXPECT_FALSE(dlg.fStellen->isEnabled());
  dlg.Store(out);
  EXPECT_EQ(out.Digits, 6) << "unformatted leaves the digits alone";
}

TEST_F(OptionsDialogTest, CancellingTheOptionsDialogKeepsAChangedFormat) {
  SetFormatDialogRunner([](TFormatDlg& f) {
    f.ExpBtn->click();
    f.fStellen->setValue(7);
    return int(mrOK);
  });
  TDefault_Dlg d;
  TFormat format;
  d.Rows().AddFormatProp("Anzeige", format);
  // Accepting the format's own dialog has already written to the variable. Cancelling the options
  // dialog afterwards takes nothing back, which the two checks at the end rely on.
  RunModal(d, [&] {
    d.Box->FindProp("Anzeige")->Execute();
    d.CancelBtn->click();
  });
  EXPECT_EQ(format.Options.Notation(), TFormatOption::Expo);
  EXPECT_EQ(format.Digits, 7);
}

// ---- custom colours ------------------------------------------------------------------------

TEST_F(OptionsDialogTest, CustomColoursSurviveARestart) {
  // Colours saved by an earlier run would otherwise be loaded in place of the white ones expected
  // first.
  files::RemoveFile(CustomColorsFile());
  TCustomColors seen{};
  // The chooser gets the sixteen custom colours by reference and changes them in place. They are
  // written to the file only when it also returns a colour.
  SetColorChooser([&](std::int32_t start, TCustomColors& custom) {
    seen = custom;
    EXPECT_EQ(start, 0x123456);
    custom[0] = 0x0000FF;
    custom[15] = 0xABCDEF;
    return std::optional<std::int32_t>(0x00FF00);
  });
  EXPECT_EQ(PickColor(0x123456), 0x00FF00);
  EXPECT_EQ(seen, DefaultCustomColors()) << "a fresh installation starts with white";
  auto text = files::ReadAll(CustomColorsFile());
  ASSERT_TRUE(text);
  std::string s(text->begin(), text->end());
  // One line is the name, an equals sign, six hex digits and CR LF, 15 characters in all. The
  // letters A to P stand for the entries 0 to 15.
  EXPECT_EQ(s.substr(0, 15), "ColorA=0000FF\r\n");
  EXPECT_NE(s.find("ColorP=ABCDEF\r\n"), std::string::npos);

  // The next run reads them back; a cancelled choice keeps the colour and the file.
  SetColorChooser([&](std::int32_t, TCustomColors& custom) {
    seen = custom;
    custom[1] = 0x111111;
    // An empty result means cancelled: PickColor gives back the start colour, and the change to
    // entry 1 above is not saved, so that entry is still white when loaded.
    return std::optional<std::int32_t>();
  });
  EXPECT_EQ(PickColor(0x123456), 0x123456);
  EXPECT_EQ(seen[0], 0x0000FF);
  EXPECT_EQ(seen[15], 0xABCDEF);
  EXPECT_EQ(LoadCustomColors()->at(1), 0xFFFFFF);

  // A damaged file loses only its damaged lines.
  ASSERT_TRUE(files::WriteAllAtomic(CustomColorsFile(), std::string("ColorB=00ff00\nColorZ=1\ncolorc=xyz\n\x01\x02garbage\nColorD=")));
  // ColorB is accepted with small hex digits and a bare line feed. ColorZ lies beyond the last
  // letter P, "xyz" is no number and ColorD has no value, so entries 2 and 3 stay white.
  auto loaded = LoadCustomColors();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->at(1), 0x00FF00);
  EXPECT_EQ(loaded->at(2), 0xFFFFFF);
  EXPECT_EQ(loaded->at(3), 0xFFFFFF);
  files::RemoveFile(CustomColorsFile());
}

TEST_F(OptionsDialogTest, ColourRowPicksThroughTheColourButton) {
  std::int32_t colour = 0x0000FF;
  // Returns 0xFF0000 only when it is started with the row's present colour, so the test also
  // notices a wrong start value.
  SetColorChooser([](std::int32_t start, TCustomColors&) { return std::optional<std::int32_t>(start == 0x0000FF ? 0xFF0000 : 0); });
  TDefault_Dlg d;
  auto& row = d.Rows().AddColorProp("Farbe", colour);
  RunModal(d, [&] {
    QTest::mouseClick(d.Box->FindProp("Farbe")->Editor->PropPanel, Qt::LeftButton, {}, QPoint(60, 10));
    // The row already has the new colour while the variable keeps the old one until OK.
    EXPECT_EQ(row.IntValue(), 0xFF0000);
    EXPECT_EQ(colour, 0x0000FF);
    d.OKBtn->click();
  });
  EXPECT_EQ(colour, 0xFF0000);
}

// ---- font and hotkey rows -------------------------------------------------------------------

TEST_F(OptionsDialogTest, FontAndHotkeyRows) {
  TFont font;
  font.SetName("Arial");
  font.SetSize(10);
  font.SetStyle(fsBold | fsUnderline);
  THotkey first, second;
  first.Key = 'B';
  first.Shift = ssCtrl;
  first.Action = 2;
  second.Action = 3;
  std::vector<std::string> actions{" ---", "= MIN", "= MAX", "= CTR"};
  TDefault_Dlg d;
  // Two rows share one font and each must write only its own part: the first the name and size,
  // the second the style. Were either to write the whole font, it would undo the other's change.
  d.Rows().AddFontNameProp("Name", font);
  d.Rows().AddFontStyleProp("Stil", font);
  d.Rows().AddHotkeyProp("Hotkey 1", first, &actions);
  d.Rows().AddHotkeyProp("Hotkey 2", second, nullptr);
  TPropScrollbox& box = *d.Box;
  RunModal(d, [&] {
    QComboBox* names = Control<QComboBox>(box, "Name", 0);
    QComboBox* sizes = Control<QComboBox>(box, "Name", 1);
    EXPECT_EQ(names->currentText(), "Arial");
    EXPECT_EQ(sizes->currentText(), "10");
    auto styles = box.FindProp("Stil")->Editor->PropPanel->findChildren<QToolButton*>();
    ASSERT_EQ(styles.size(), 4);
    EXPECT_EQ(styles[0]->text(), "BOLD");
    EXPECT_TRUE(styles[0]->isChecked());
    EXPECT_FALSE(styles[1]->isChecked());
    EXPECT_TRUE(styles[3]->isChecked()) << "UNDER";
    QComboBox* keys = Control<QComboBox>(box, "Hotkey 1", 0);
    QComboBox* acts = Control<QComboBox>(box, "Hotkey 1", 1);
    EXPECT_EQ(keys->count(), 38);
    EXPECT_EQ(keys->currentIndex(), HotkeyKeyToIndex('B'));
    // The action is the index into the list of names, so action 2 shows "= MAX". Choosing entry 3
    // below stores 3.
    EXPECT_EQ(acts->currentText(), "= MAX");
    auto mods = box.FindProp("Hotkey 1")->Editor->PropPanel->findChildren<QToolButton*>();
    ASSERT_EQ(mods.size(), 3);
    EXPECT_EQ(mods[0]->text(), "Ctrl");
    EXPECT_TRUE(mods[0]->isChecked());
    EXPECT_TRUE(Control<QComboBox>(box, "Hotkey 2", 1)->isHidden()) << "no actions: no action box";

    sizes->setCurrentText("14");
    styles[0]->setChecked(false);
    styles[1]->setChecked(true);
    keys->setCurrentIndex(1);
    mods[0]->setChecked(false);
    mods[2]->setChecked(true);
    acts->setCurrentIndex(3);
    d.OKBtn->click();
  });
  EXPECT_EQ(font.Name(), "Arial");
  EXPECT_EQ(font.Size(), 14);
  // Bold was switched off and italic on, while underline was never touched and has to survive.
  EXPECT_EQ(font.Style(), unsigned(fsItalic | fsUnderline));
  EXPECT_EQ(first.Key, '0');
  EXPECT_EQ(first.Shift, ssShift);
  EXPECT_EQ(first.Action, 3);
  EXPECT_EQ(second.Action, 3) << "a row without actions leaves the action alone";
  EXPECT_EQ(second.Key, 0);
}

TEST_F(OptionsDialogTest, StartUpCreatesAndInstallsTheDialogForms) {
  // Creating the forms also fills static hooks in the panel classes, so a panel element can open
  // its dialogs. FreeDialogForms has to follow within the test, or later tests would find these
  // forms still installed.
  CreateDialogForms();
  EXPECT_NE(dynamic_cast<TDefault_Dlg*>(&OptionsDialog()), nullptr);
  EXPECT_TRUE(TFP_Element::FrameDialogHook);
  EXPECT_TRUE(TSchalter::SettingsDialogHook);
  FreeDialogForms();
  EXPECT_EQ(dynamic_cast<TDefault_Dlg*>(&OptionsDialog()), nullptr);
  EXPECT_FALSE(TFP_Element::FrameDialogHook);
}
