// The hardware connections dialog: lines read from the hand-over file, the change button's
// rule, edits of one or several lines through the shared options dialog, and only the keys the
// sections hold written back.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <functional>
#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "app/MainWindow.h"
#include "app/dialogs/DLG_Hardware.h"
#include "app/dialogs/Dlg_SupportedHardware.h"
#include "common/PrivateHome.h"
#include "core/Project.h"
#include "core/Schaltung.h"
#include "hardware/BT_Hardware.h"
#include "hardware/ComReceiverRun.h"
#include "hardware/FakeDeviceTree.h"
#include "hardware/IO_srial.h"
#include "hardware/PtyPeer.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "platform/devices/SerialPort.h"
#include "platform/devices/SerialPortList.h"

namespace {

struct Fixture {
  Fixture() {
    InitTranslator();
    LanguageIndex = 1;
    SetOptionsDialog(&options);
  }
  ~Fixture() {
    SetOptionsDialog(nullptr);
    SetMidiListProvider(nullptr);
    LanguageIndex = 0;
  }
  // Writes the hand-over text and loads it into the dialog.
  std::string Load(const std::string& text) {
    file = files::TempDir() + "hw-" + std::to_string(++count) + ".ini";
    files::WriteAllAtomic(file, text);
    dlg.LoadFromIni(file);
    return file;
  }
  void Select(std::vector<int> rows) {
    dlg.NewGrid->clearSelection();
    for (int r : rows) dlg.NewGrid->topLevelItem(r)->setSelected(true);
  }
  std::string Shown(int row, int col) const { return dlg.NewGrid->topLevelItem(row)->text(col).toStdString(); }

  ScriptedOptionsDialog options;
  THardware_Dlg dlg;
  std::string file;
  int count = 0;
};

const char* kProject =
    "[1.COM1]\nName=Serial interface\nCOM=3\nPrefered_SerialNo=77\n"
    "[1.HW2]\nName=Port card\nBasisadresse=0300\n"
    "[2.COM3]\nName=Serial interface\nCOM=0\n"
    "[1.MIDI4]\nName=MIDI interface\nMIDIIN=0\nMIDIOUT=9\n";

}  // namespace

TEST(HardwareDialog, WithoutHardwareOneDisabledLine) {
  Fixture f;
  f.Load("");
  ASSERT_EQ(f.dlg.NewGrid->topLevelItemCount(), 1);
  EXPECT_EQ(f.Shown(0, 1), "No hardware devices in project");
  EXPECT_FALSE(f.dlg.NewGrid->isEnabled());
  EXPECT_FALSE(f.dlg.ChangeBtn->isEnabled());
  EXPECT_EQ(f.dlg.NewGrid->headerItem()->text(2), "Connection");
}

TEST(HardwareDialog, LinesAndTheChangeButtonRule) {
  Fixture f;
  SetMidiListProvider([](std::vector<std::string>& outs, std::vector<std::string>& ins) { ins.push_back("Keys"); });
  f.Load(kProject);
  ASSERT_EQ(f.dlg.NewGrid->topLevelItemCount(), 5);
  // A COM number says which port of this machine it means, or that it has none yet.
  const char* want[5][4] = {{"1.COM1", "Serial interface", "COM", "COM 3: no port assigned - choose one"},
                            {"1.HW2", "Port card", "PORT", "0300"},
                            {"2.COM3", "Serial interface", "COM", "0"},
                            {"1.MIDI4", "MIDI interface", "MIDI IN", "None"},  // 0: the translated "Kein"
                            {"1.MIDI4", "MIDI interface", "MIDI OUT", "9"}};   // beyond the list: the number
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(f.Shown(r, c), want[r][c]) << r << "," << c;

  struct Case {
    std::vector<int> rows;
    bool enabled;
  };
  const Case cases[] = {{{}, false}, {{0}, true}, {{0, 1}, false}, {{0, 2}, true}, {{3, 4}, false}, {{4}, true}};
  for (const auto& c : cases) {
    f.Select(c.rows);
    EXPECT_EQ(f.dlg.ChangeBtn->isEnabled(), c.enabled) << c.rows.size();
  }
}

TEST(HardwareDialog, EveryValueIsShownWholeInEveryLanguage) {
  Fixture f;
  for (int lang : {0, 1, 2}) {
    SCOPED_TRACE(lang);
    LanguageIndex = lang;
    f.Load(kProject);
    f.dlg.show();
    QApplication::processEvents();
    QTreeWidget& grid = *f.dlg.NewGrid;
    ASSERT_GE(f.Shown(0, 3).size(), 30u);  // the long line: "COM 3: no port assigned - choose one"
    for (int c = 0; c < grid.columnCount(); ++c) {
      SCOPED_TRACE(c);
      EXPECT_GE(grid.columnWidth(c), static_cast<QAbstractItemView&>(grid).sizeHintForColumn(c));
      EXPECT_LE(grid.header()->sectionViewportPosition(c) + grid.columnWidth(c), grid.viewport()->width());
    }
    f.dlg.hide();
  }
}

TEST(HardwareDialog, EditsWriteOnlyTheTouchedKeys) {
  Fixture f;
  const std::string file = f.Load(kProject);
  // Two COM lines at once: one choice sets both.
  f.Select({0, 2});
  f.options.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.Caption(), "COM");
    auto& row = d.RowNamed("COM");
    EXPECT_EQ(row.Items().size(), 100u);
    EXPECT_EQ(row.Items()[7], "COM 7");
    // Beside the number, this machine's ports; the first keeps the number's port as it is.
    EXPECT_EQ(d.RowNamed("Port").Items().at(0), "(unchanged)");
    row.SetItemIndex(7);
    return static_cast<int>(mrOK);
  };
  f.dlg.GridDblClick();
  EXPECT_EQ(f.Shown(0, 3), "COM 7: no port assigned - choose one");
  EXPECT_EQ(f.Shown(2, 3), "COM 7: no port assigned - choose one");

  // Addresses keep their last four hexadecimal digits (the edit itself takes four characters).
  EXPECT_EQ(HexWordText("12345"), "2345");
  struct Addr {
    const char* typed;
    const char* stored;
  };
  for (const auto& a : {Addr{"378", "0378"}, Addr{"12345", "1234"}, Addr{"1g", "0010"}}) {
    f.Select({1});
    f.options.OnShow = [&](ScriptedOptionsDialog& d) {
      EXPECT_EQ(d.Caption(), "Port card");
      d.RowNamed("PORT").SetText(a.typed);
      return static_cast<int>(mrOK);
    };
    f.dlg.GridDblClick();
    EXPECT_EQ(f.Shown(1, 3), a.stored);
  }

  // One of the two MIDI lines: only its key changes.
  f.Select({4});
  f.options.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("MIDI OUT").SetItemIndex(0);
    return static_cast<int>(mrOK);
  };
  f.dlg.GridDblClick();
  // A cancelled editor changes nothing.
  f.Select({3});
  f.options.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("MIDI IN").SetItemIndex(0);
    return static_cast<int>(mrCancel);
  };
  f.dlg.GridDblClick();

  f.dlg.SaveToIni(file);
  TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString("1.COM1", "COM", ""), "7");
  EXPECT_EQ(ini.ReadString("1.COM1", "Prefered_SerialNo", ""), "77");
  EXPECT_EQ(ini.ReadString("2.COM3", "COM", ""), "7");
  EXPECT_EQ(ini.ReadString("1.HW2", "Basisadresse", ""), "0010");
  EXPECT_FALSE(ini.ValueExists("1.HW2", "COM"));
  EXPECT_EQ(ini.ReadString("1.MIDI4", "MIDIOUT", ""), "0");
  EXPECT_EQ(ini.ReadString("1.MIDI4", "MIDIIN", ""), "0");
  EXPECT_EQ(ini.ReadSection("1.MIDI4").size(), 3u);
}

// The box is the dialog's own, titled as the dialog is in the program's language.
TEST(HardwareDialog, AValueThatIsNoNumberIsReportedNotEdited) {
  Fixture f;
  struct Row {
    int lang;
    const char* title;
    const char* text;
  };
  for (const Row& r : {Row{0, "Hardware", "'x3' ist kein g\xFCltiger Integerwert"},
                       Row{1, "Hardware", "'x3' is not a valid integer value"},
                       Row{2, "Mat\xE9riel", "'x3' n'est pas une valeur enti\xE8re valide"}}) {
    SCOPED_TRACE(r.lang);
    LanguageIndex = static_cast<std::uint8_t>(r.lang);
    ui::ScopedScriptedUi ui;
    f.Load("[1.COM1]\nName=Serial interface\nCOM=x3\n");
    f.Select({0});
    f.dlg.GridDblClick();
    EXPECT_EQ(f.options.ShowCount(), 0);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Caption, r.title);
    EXPECT_EQ(ui.Boxes[0].Text, r.text);
  }
}

// The value ("COM 3: kein Anschluss zugeordnet - wählen Sie einen") came cut in a wide dialog.
// Whatever the room: names wider than the screen (the dialog cannot grow to show every column),
// a font the dialog takes only as it is shown (a desktop's, larger than the one it was measured
// in), a dialog the user draws narrower. Every column keeps its texts' width as shown and the grid
// scrolls sideways to it; every cell tells its whole text under the mouse.
TEST(HardwareDialog, TheValueStaysWholeWhateverTheRoom) {
  Fixture f;
  LanguageIndex = 0;
  QTreeWidget& grid = *f.dlg.NewGrid;
  const QFont plain = f.dlg.font();
  const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
  std::string wide = "Schnittstelle";
  while (grid.fontMetrics().horizontalAdvance(QString::fromStdString(wide)) < screen) wide += " am Messplatz";
  const struct Case {
    const char* what;
    std::string name;
    int pointSize;  // the font the dialog takes once it is shown (0: its own)
    int width;      // the width the user draws it to (0: as it opens)
  } cases[] = {{"names wider than the screen", wide, 0, 0},
               {"a larger font as shown", "Schnittstelle", plain.pointSize() + 5, 0},
               {"drawn narrower", "Schnittstelle", 0, 320}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.Load("[1.COM1]\nName=" + c.name + "\nCOM=3\n");
    ASSERT_EQ(f.Shown(0, 3).rfind("COM 3: kein Anschluss zugeordnet", 0), 0u) << f.Shown(0, 3);
    if (c.pointSize) {
      QFont larger = plain;
      larger.setPointSize(c.pointSize);
      f.dlg.setFont(larger);
    }
    f.dlg.show();
    if (c.width) f.dlg.resize(c.width, f.dlg.height());
    QApplication::processEvents();
    const int value = grid.columnCount() - 1;
    EXPECT_GE(grid.columnWidth(value), static_cast<QAbstractItemView&>(grid).sizeHintForColumn(value));
    QScrollBar* sideways = grid.horizontalScrollBar();
    sideways->setValue(sideways->maximum());
    QApplication::processEvents();
    EXPECT_LE(grid.header()->sectionViewportPosition(value) + grid.columnWidth(value), grid.viewport()->width())
        << "scrolled to its end, the value is seen whole";
    for (int col = 0; col < grid.columnCount(); ++col)
      EXPECT_EQ(grid.topLevelItem(0)->toolTip(col), grid.topLevelItem(0)->text(col)) << col;
    f.dlg.hide();
    f.dlg.setFont(plain);
    f.dlg.resize(581, 291);
  }
}

TEST(HardwareDialog, TheMainWindowsCommandWaitsForTheDialog) {
  UsePrivateHome();
  InitTranslator();
  TForm1 w(false);
  EXPECT_FALSE(w.Action("Hardware2")->isEnabled());
  EXPECT_FALSE(w.Button("tb_ConfigHW")->isEnabled());
  InstallHardwareDialog(w);
  EXPECT_TRUE(w.Action("Hardware2")->isEnabled());
  EXPECT_TRUE(w.Button("tb_ConfigHW")->isEnabled());
  EXPECT_EQ(w.Action("Hardware2")->shortcut(), QKeySequence("Ctrl+H"));
  // Without hardware the dialog shows its one line; Cancel leaves no hand-over file behind.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<THardware_Dlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->NewGrid->topLevelItemCount(), 1);
    d->reject();
  });
  w.Action("Hardware2")->trigger();
  EXPECT_FALSE(files::FileExists(TForm1::HardwareHandOverFile()));
}

// Texts in the chosen language at once: the dialog's title, and the options menu's command for
// the makers' libraries after a switch of language (no restart).
TEST(HardwareDialog, TitleAndTheVendorCommandFollowTheLanguage) {
  UsePrivateHome();
  InitTranslator();
  const char* titles[3] = {"Hardware", "Hardware", "Mat\u00e9riel"};
  for (int lang : {0, 1, 2}) {
    LanguageIndex = static_cast<std::uint8_t>(lang);
    THardware_Dlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(titles[lang]));
  }
  LanguageIndex = 0;
  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  InstallVendorFolderCommand(w);
  auto* command = w.findChild<QAction*>("VendorFolder1");
  ASSERT_TRUE(command);
  const char* captions[3] = {"&Herstellerbibliotheken...", "&Vendor libraries...",
                             "&Biblioth\u00e8ques des fabricants..."};
  for (int lang : {1, 2, 0}) {
    w.SetLanguage(lang);
    EXPECT_EQ(command->text(), QString::fromUtf8(captions[lang]));
  }
  LanguageIndex = 0;
}

// The supported-hardware window at its own size: every cell's text fits its cell whole in every
// language (long needs, states and fixes on several lines of a taller row, no word wider than
// its column), every column lies inside the window, and every header is whole.
TEST(HardwareDialog, TheSupportedHardwareWindowShowsEveryTextWhole) {
  UsePrivateHome();
  InitTranslator();
  for (int lang : {0, 1, 2}) {
    SCOPED_TRACE(lang);
    LanguageIndex = static_cast<std::uint8_t>(lang);
    TSupportedHardwareDlg dlg;
    dlg.show();
    QApplication::processEvents();
    QApplication::processEvents();
    QTreeWidget& list = *dlg.List;
    const QStyle& style = *list.style();
    const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const int room = list.viewport()->width();
    const QFontMetrics headerFm(list.header()->font());
    for (int c = 0; c < list.columnCount(); ++c) {
      EXPECT_LE(headerFm.horizontalAdvance(list.headerItem()->text(c)), list.header()->sectionSize(c)) << "header " << c;
      EXPECT_LE(list.header()->sectionViewportPosition(c) + list.columnWidth(c), room) << "column " << c;
    }
    int cells = 0;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
      for (int r = 0; r < list.model()->rowCount(parent); ++r) {
        for (int c = 0; c < list.columnCount(); ++c) {
          const QModelIndex index = list.model()->index(r, c, parent);
          const QString text = index.data().toString();
          if (text.isEmpty()) continue;
          const QVariant font = index.data(Qt::FontRole);
          const QFontMetrics fm(font.isValid() ? font.value<QFont>() : list.font());
          const QRect cell = list.visualRect(index);
          const int width = cell.width() - 2 * margin;
          const QRect needed = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignLeft | Qt::TextWordWrap, text);
          ++cells;
          EXPECT_LE(needed.width(), width) << text.toStdString();
          EXPECT_LE(needed.height(), cell.height()) << text.toStdString();
        }
        walk(list.model()->index(r, 0, parent));
      }
    };
    walk(QModelIndex());
    EXPECT_GT(cells, 100);
  }
  LanguageIndex = 0;
}

namespace {
// What the style draws of a cell: the option its delegate gives it, laid out as the style lays
// it out (wrapped at the text's width, or on the lines the delegate made).
struct PeekDelegate : QStyledItemDelegate {
  using QStyledItemDelegate::initStyleOption;
};

QStringList DrawnLines(const QTreeWidget& list, const QModelIndex& index) {
  QStyleOptionViewItem opt;
  opt.initFrom(&list);
  opt.widget = &list;
  opt.font = list.font();
  opt.fontMetrics = QFontMetrics(opt.font);
  if (list.wordWrap()) opt.features |= QStyleOptionViewItem::WrapText;
  opt.rect = list.visualRect(index);
  const auto init = &PeekDelegate::initStyleOption;
  (static_cast<QStyledItemDelegate*>(list.itemDelegate())->*init)(&opt, index);
  const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  QString text = opt.text;
  text.replace('\n', QChar::LineSeparator);
  QTextLayout layout(text, opt.font);
  QTextOption o;
  o.setWrapMode(opt.features & QStyleOptionViewItem::WrapText ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
  layout.setTextOption(o);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
    l.setLineWidth(opt.rect.width() - 2 * margin);
    lines << text.mid(l.textStart(), l.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}
}  // namespace

// A long cell wraps between its words only: a path ("/etc/kelvanto/ports.ini", "LPT1=/dev/lp0")
// or a command stays on one line, where the style's own wrapping broke it after its first slash.
TEST(HardwareDialog, TheSupportedHardwareWindowKeepsEveryPathOnOneLine) {
  UsePrivateHome();
  InitTranslator();
  for (int lang : {0, 1, 2}) {
    SCOPED_TRACE(lang);
    LanguageIndex = static_cast<std::uint8_t>(lang);
    TSupportedHardwareDlg dlg;
    dlg.show();
    QApplication::processEvents();
    QApplication::processEvents();
    QTreeWidget& list = *dlg.List;
    int paths = 0;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
      for (int r = 0; r < list.model()->rowCount(parent); ++r) {
        for (int c = 0; c < list.columnCount(); ++c) {
          const QModelIndex index = list.model()->index(r, c, parent);
          const QString text = index.data().toString();
          if (text.isEmpty()) continue;
          const QStringList lines = DrawnLines(list, index);
          EXPECT_LE(lines.size() * QFontMetrics(list.font()).lineSpacing(), list.visualRect(index).height()) << text.toStdString();
          for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
            paths += word.contains("/dev/") || word.contains("/etc/");
            const bool whole = std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
              return l.split(' ', Qt::SkipEmptyParts).contains(word);
            });
            EXPECT_TRUE(whole) << word.toStdString() << " split in: " << lines.join(" | ").toStdString();
          }
        }
        walk(list.model()->index(r, 0, parent));
      }
    };
    walk({});
    EXPECT_GE(paths, 3);  // the walk saw the rows with device paths
  }
  LanguageIndex = 0;
}

// Hardware..., a COM line, Modify...: a port chosen in the inner dialog and confirmed there is
// still no choice while the outer dialog is cancelled. Cancel leaves the machine's settings as
// they were - the map and the adapter each number keeps - and the project's line as it was.
TEST(HardwareDialog, CancelLeavesThePortChosenInTheInnerDialogUnchosen) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 1;
  TPtyPeer device;
  const std::string settings = files::SettingsDir() + "Devices.ini";
  {
    TIniFile ini(settings);
    ini.WriteString("COM", "COM3", "/dev/ttyUSB7");
    ini.WriteString("COM", "COM4", device.SlavePath());
    ini.WriteString("COM identity", "COM3", "/dev/ttyUSB7");
    ini.WriteString("COM identity", "COM3.Major", "188");
    ini.WriteString("COM identity", "COM3.Device", "1a86:7523");
    ini.WriteString("COM identity", "COM3.Interface", "1.0");
    ini.WriteString("COM identity", "COM3.UsbPort", "1-1.3");
  }
  const auto sections = [&] {
    TIniFile ini(settings);
    std::vector<std::string> out;
    for (const char* section : {"COM", "COM identity"})
      for (const auto& key : ini.ReadSection(section)) out.push_back(key + "=" + ini.ReadString(section, key, ""));
    return out;
  };
  const auto before = sections();
  ScriptedOptionsDialog options;
  SetOptionsDialog(&options);
  {
    TForm1 w(false);
    InstallHardwareDialog(w);
    auto hw = TBTHardware::CreateForInterface("TComZahlEmpfangen");
    ASSERT_NE(hw, nullptr);
    static_cast<TSerialInterface*>(hw->Interface())->SetCom(3);
    TBTHardware* component = hw.get();
    w.Project().MainPlatine().AddBauteil(std::move(hw));
    for (const char* how : {"Cancel", "Esc"}) {
      SCOPED_TRACE(how);
      options.OnShow = [&](ScriptedOptionsDialog& d) {
        d.RowNamed("COM").SetItemIndex(3);
        auto& port = d.RowNamed("Port");
        const auto& items = port.Items();
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const std::string& i) { return i.rfind(device.SlavePath(), 0) == 0; });
        EXPECT_NE(it, items.end());
        port.SetItemIndex(static_cast<int>(it - items.begin()));
        return static_cast<int>(mrOK);
      };
      QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<THardware_Dlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->NewGrid->topLevelItem(0)->setSelected(true);
        d->UpdateChangeButton();
        d->GridDblClick();
        EXPECT_EQ(d->NewGrid->topLevelItem(0)->text(3).toStdString(), "COM 3 = " + device.SlavePath())
            << "the inner dialog's choice shows";
        if (std::string(how) == "Esc")
          QTest::keyClick(d, Qt::Key_Escape);
        else
          d->CancelBtn->click();
      });
      w.Action("Hardware2")->trigger();
      EXPECT_EQ(sections(), before);
      EXPECT_EQ(static_cast<TSerialInterface*>(component->Interface())->ComNumber, 3);
    }
  }
  SetOptionsDialog(nullptr);
  LanguageIndex = 0;
  // The pseudo-terminal's number goes to the next test's: no COM number of this test names it.
  files::RemoveFile(settings);
}

// A reboot gave two alike adapters' kernel names out the other way round, and the run's start
// followed COM 9's adapter to its new name. Hardware..., COM 9's line, Modify...: the port row
// opens where COM 9's own adapter is now, and every row names whose kept adapter its device is,
// in each language. OK as it opened keeps COM 9 on its own adapter: the next start shows COM 9's
// instrument under COM 9, COM 10's under COM 10.
TEST(HardwareDialog, ModifyAfterAFollowedStartKeepsTheNumberOnItsOwnAdapter) {
  UsePrivateHome();
  InitTranslator();
  ScopedMachineId machine("7a6b5c4d3e2f10293847566574839201");
  FakeDeviceTree tree("modifyroad");
  const std::string usb0 = files::TempDir() + "ttyUSB0.m" + std::to_string(::getpid());
  const std::string usb1 = files::TempDir() + "ttyUSB1.m" + std::to_string(::getpid());
  FakeAdapter a{"ttyUSB0", "1a86", "7523", "", "1-1.3"}, b{"ttyUSB1", "1a86", "7523", "", "1-1.4"};
  comrun::Map(9, usb0);
  comrun::Map(10, usb1);
  ASSERT_NO_FATAL_FAILURE(comrun::RunOnTwoThenUnplug(tree, a, usb0, b, usb1, comrun::Notes::End));
  a.Kernel = "ttyUSB1", b.Kernel = "ttyUSB0";
  TPtyPeer nowB, nowA;
  tree.PlugNamed(nowB.SlavePath(), b, usb0);
  tree.PlugNamed(nowA.SlavePath(), a, usb1);
  {
    comrun::Receivers run;
    comrun::Start(run, {9, 10});
    ASSERT_EQ(run[0]->Comm().Node(), nowA.SlavePath()) << "the start followed COM 9's adapter";
    comrun::Stop(run, comrun::Notes::End);
  }

  ScriptedOptionsDialog options;
  SetOptionsDialog(&options);
  {
    TForm1 w(false);
    InstallHardwareDialog(w);
    auto hw = TBTHardware::CreateForInterface("TComZahlEmpfangen");
    ASSERT_NE(hw, nullptr);
    static_cast<TSerialInterface*>(hw->Interface())->SetCom(9);
    w.Project().MainPlatine().AddBauteil(std::move(hw));
    struct Language {
      int index;
      const char* portRow;
      const char* own;
      const char* other;
      int answer;
    };
    const Language languages[] = {{0, "Anschluss", " - Adapter von COM 9", " - Adapter von COM 10", mrCancel},
                                  {2, "Port", " - adaptateur de COM 9", " - adaptateur de COM 10", mrCancel},
                                  {1, "Port", " - COM 9's adapter", " - COM 10's adapter", mrOK}};
    for (const Language& l : languages) {
      SCOPED_TRACE(l.index);
      LanguageIndex = l.index;
      options.OnShow = [&](ScriptedOptionsDialog& d) {
        auto& port = d.RowNamed(l.portRow);
        const auto& items = port.Items();
        const auto rowOf = [&](const std::string& path) {
          return std::find_if(items.begin(), items.end(), [&](const std::string& i) { return i.rfind(path + " ", 0) == 0; });
        };
        const auto own = rowOf(usb1), other = rowOf(usb0);
        EXPECT_NE(own, items.end());
        EXPECT_NE(other, items.end());
        if (own == items.end() || other == items.end()) return static_cast<int>(mrCancel);
        EXPECT_EQ(port.ItemIndex(), own - items.begin()) << "preselected: " << items.at(static_cast<std::size_t>(port.ItemIndex()));
        EXPECT_NE(own->find(l.own), std::string::npos) << *own;
        EXPECT_NE(other->find(l.other), std::string::npos) << *other;
        return l.answer;
      };
      QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<THardware_Dlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->NewGrid->topLevelItem(0)->setSelected(true);
        d->UpdateChangeButton();
        d->GridDblClick();
        d->OK_Btn->click();
      });
      w.Action("Hardware2")->trigger();
    }
  }
  SetOptionsDialog(nullptr);
  LanguageIndex = 1;
  const auto map = serial::ComMap();
  ASSERT_EQ(map.count(9), 1u);
  EXPECT_EQ(serial::ResolvedNode(map.at(9)), nowA.SlavePath()) << "COM 9 is mapped to its own adapter's name";
  EXPECT_EQ(serial::RememberedAdapter(9, map.at(9)).UsbPort, "1-1.3") << "COM 9 keeps its own adapter";

  // The next start: each number on its own instrument, COM 10 not refused as held by COM 9.
  comrun::Receivers run;
  comrun::Start(run, {9, 10});
  ASSERT_TRUE(run[0]->Comm().Connected());
  ASSERT_TRUE(run[1]->Comm().Connected()) << devnotes::Format(devnotes::RunNotes());
  EXPECT_EQ(comrun::Read(*run[0], &nowA, "901\r"), 901);
  EXPECT_EQ(comrun::Read(*run[1], &nowB, "902\r"), 902);
  EXPECT_EQ(comrun::Read(*run[0], &nowB, "903\r"), 901) << "never COM 10's instrument under COM 9";
  comrun::Stop(run, comrun::Notes::End);
  ::unlink(usb0.c_str());
  ::unlink(usb1.c_str());
  LanguageIndex = 0;
  files::RemoveFile(files::SettingsDir() + "Devices.ini");
}
