// The byte-sequence editor as a user drives it: 257 rows, a preview of the current row cut at
// 85 bytes, texts written back only on OK, and a text of more than 255 bytes refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

#include "app/dialogs/DLG_Byte.h"
#include "core/Translator.h"
#include "common/English.h"
#include "platform/ScriptedUi.h"

TEST(ByteDialog, RowsPreviewAndRoundTrip) {
  English lang;
  TByte_Dlg d;
  EXPECT_EQ(d.windowTitle(), "Byte sequences");
  ASSERT_EQ(d.Grid->rowCount(), 257);
  EXPECT_EQ(d.Grid->item(0, 0)->text(), " Nr.");
  EXPECT_EQ(d.Grid->item(1, 0)->text(), " $00");
  EXPECT_EQ(d.Grid->item(256, 0)->text(), " $FF");
  EXPECT_FALSE(d.Grid->item(5, 0)->flags() & Qt::ItemIsEditable);

  TByteSequenceSetup s;
  s.Texts[0] = " Definition";
  s.Texts[1] = "\"AB\" $0D 10";
  s.Texts[256] = "\"" + std::string(100, 'A') + "\"";
  d.Fill(s);
  EXPECT_EQ(d.MonitorMemo->toPlainText(), " 41 42 0D 0A");
  d.Grid->setCurrentCell(256, 1);
  EXPECT_EQ(d.MonitorMemo->toPlainText().size(), 255);  // 85 bytes of the 100

  d.Grid->item(2, 1)->setText("$FF");
  TByteSequenceSetup back;
  d.Apply(back);
  EXPECT_EQ(back.Texts[0], " Definition");
  EXPECT_EQ(back.Texts[2], "$FF");
  EXPECT_EQ(back.Texts[256], s.Texts[256]);
}

TEST(ByteDialog, OkRefusesATextOfMoreThan255Bytes) {
  English lang;
  ui::ScopedScriptedUi ui;
  InstallByteDialog();
  TByteSequenceSetup s;
  s.Texts[0x42 + 1] = "\"" + std::string(250, 'x') + "\" 1 2 3 4 5 6";  // 256 bytes
  s.Texts[3] = "\"" + std::string(255, 'y') + "\"";                    // exactly 255: fine
  int result = -1;
  // The user presses OK, reads the message, shortens the text and presses OK again.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TByte_Dlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->accept();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Grid->currentRow(), 0x42 + 1);
    d->Grid->item(0x42 + 1, 1)->setText("1 2 3");
    d->accept();
  });
  result = ShowByteSequenceDialog(s);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Text, "The byte sequence $42 gives more than 255 bytes.");
  EXPECT_EQ(s.Texts[0x42 + 1], "1 2 3");

  // Cancel leaves the texts as they were.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  s.Texts[1] = "7";
  EXPECT_EQ(ShowByteSequenceDialog(s), 2);
  EXPECT_EQ(s.Texts[1], "7");
  SetByteSequenceForm(nullptr);
  EXPECT_EQ(ShowByteSequenceDialog(s), 2);
}
