// The program's own paste road for text fields keeps what the toolkit's did: a paste is one undo
// step (Ctrl+Z right after it takes back the pasted text and leaves what the user typed before
// it), and a disabled field - a panel element while its panel is designed - leaves its mouse and
// menu events to its parent, whose menu is the designer's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <string>

#include "platform/qt/TextPaste.h"

namespace {

// A field of each kind behind the same few calls.
struct Field {
  std::unique_ptr<QWidget> widget;
  std::function<QString()> text;
  std::function<void()> undo;
  std::function<void(int, int)> select;  // start, length (0: only the cursor there)
};

Field LineField() {
  auto* l = new QLineEdit;
  return {std::unique_ptr<QWidget>(l), [l] { return l->text(); }, [l] { l->undo(); },
          [l](int start, int length) {
            if (length > 0) l->setSelection(start, length);
            else l->setCursorPosition(start);
          }};
}

template <class Edit>
Field EditField() {
  auto* e = new Edit;
  return {std::unique_ptr<QWidget>(e), [e] { return e->toPlainText(); }, [e] { e->undo(); },
          [e](int start, int length) {
            QTextCursor c = e->textCursor();
            c.setPosition(start);
            if (length > 0) c.setPosition(start + length, QTextCursor::KeepAnchor);
            e->setTextCursor(c);
          }};
}

}  // namespace

TEST(FieldPaste, APasteIsAnUndoStepOfItsOwnInEveryKindOfField) {
  struct Case {
    const char* name;
    std::function<Field()> make;
  };
  const Case kinds[] = {{"line edit", LineField},
                        {"text edit", EditField<QTextEdit>},
                        {"plain text edit", EditField<QPlainTextEdit>}};
  for (const Case& kind : kinds) {
    SCOPED_TRACE(kind.name);
    {
      // Typed, pasted, undone: the typing stays.
      Field f = kind.make();
      QTest::keyClicks(f.widget.get(), "abc");
      ASSERT_EQ(f.text(), "abc");
      ASSERT_TRUE(textpaste::PasteInto(f.widget.get(), "xyz"));
      EXPECT_EQ(f.text(), "abcxyz");
      f.undo();
      EXPECT_EQ(f.text(), "abc");
    }
    if (&kind == &kinds[0]) {
      // Pasted, typed, undone: the paste stays. (A text edit's own paste joins the typing after
      // it, the toolkit's way, and so does this one.)
      Field f = kind.make();
      QTest::keyClicks(f.widget.get(), "ab");
      ASSERT_TRUE(textpaste::PasteInto(f.widget.get(), "xyz"));
      QTest::keyClicks(f.widget.get(), "q");
      EXPECT_EQ(f.text(), "abxyzq");
      f.undo();
      EXPECT_EQ(f.text(), "abxyz");
    }
    {
      // Pasted over a selection: the selected text goes, and comes back with the undo.
      Field f = kind.make();
      QTest::keyClicks(f.widget.get(), "hello");
      f.select(1, 3);
      ASSERT_TRUE(textpaste::PasteInto(f.widget.get(), "Y"));
      EXPECT_EQ(f.text(), "hYo");
      f.undo();
      EXPECT_EQ(f.text(), "hello");
    }
    {
      // Pasted with the cursor in the middle: in its place.
      Field f = kind.make();
      QTest::keyClicks(f.widget.get(), "ad");
      f.select(1, 0);
      ASSERT_TRUE(textpaste::PasteInto(f.widget.get(), "bc"));
      EXPECT_EQ(f.text(), "abcd");
      QTest::keyClicks(f.widget.get(), "-");
      EXPECT_EQ(f.text(), "abc-d");
    }
  }
}

namespace {

// A parent that shows its own menu, as a panel's designer does for its disabled elements.
class MenuOwner : public QWidget {
 public:
  int menus = 0;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override {
    ++menus;
    e->accept();
  }
};

}  // namespace

TEST(FieldPaste, ADisabledFieldLeavesItsMenuToItsParent) {
  ASSERT_TRUE(textpaste::Installed());
  MenuOwner owner;
  auto* element = new QWidget(&owner);
  auto* field = new QLineEdit(element);
  field->setText("Kelvanto");
  element->setEnabled(false);
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(field, &e);
  EXPECT_EQ(owner.menus, 1) << "the field's menu was shown in place of its owner's";
  EXPECT_EQ(field->findChild<QMenu*>(), nullptr);
  EXPECT_EQ(field->text(), "Kelvanto");
}
