/*
 * Implements a small text terminal on the front panel. PutChar is the entry for incoming bytes: it
 * changes lines_, which holds the text, and then brings the read-only box into line with it. Font
 * and background reach the box through ApplyToMemo, which the constructor, the settings dialog and
 * the record reader call after their changes. The HTML page is built from lines_, not from the
 * box.
 */
#include "panel/displays/FP_ASCII_Display.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/web/FP_Web.h"
#include "panel/InputCommon.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

static TFPElementRegistrar<TASCII_Display> g_regAscii("TASCII_Display");

namespace {
// The box passes a double-click to the element's settings.
class TMemoBox : public QPlainTextEdit {
 public:
  TMemoBox(TASCII_Display& owner) : QPlainTextEdit(&owner), owner_(owner) {}

 protected:
  // The base handler is not called, so a double-click selects no word; accepting the event keeps
  // it from travelling on to the parent widget.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    owner_.OpenSettingsOnDblClick();
    e->accept();
  }

 private:
  TASCII_Display& owner_;
};
}  // namespace

TASCII_Display::TASCII_Display(QWidget* owner) : TFP_Element(owner) {
  SetBevelInner(bvLowered);
  SetBevelOuter(bvNone);
  SetBorderWidth(0);
  SetBevelWidth(3);
  // The box is a child widget of the element, so Qt deletes it with its owner and the owner
  // reference stays valid.
  memo_ = new TMemoBox(*this);
  memo_->setReadOnly(true);
  memo_->setTabChangesFocus(false);
  memo_->setFrameShape(QFrame::NoFrame);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  AlignToClient(memo_);
  Font.SetName("MS Sans Serif");
  Font.SetHeight(-11);
  Font.SetColor(0x808000);
  SetHintergrundFarbe(0x09EAB7);
  setGeometry(x(), y(), 160, 64);
  Hint = "ASCII-Display";
  for (int i = 0; i < 5; ++i) AddHotkey().OnKeyDown = [this](THotkey& h) { HotkeyAction(h); };
  // An action's number is its position in this list: "= CLR" is 1, the value HotkeyAction tests. A
  // new action needs its place in both.
  ActionNames = std::make_unique<std::vector<std::string>>(std::vector<std::string>{" ---", "= CLR"});
  ApplyToMemo();
}

void TASCII_Display::HotkeyAction(THotkey& h) {
  if (h.Action == 1) Clear();
}

void TASCII_Display::Clear() {
  lines_.clear();
  if (memo_) memo_->clear();
}

// Replaces the whole last block by the last line, which serves added and deleted characters alike.
// lines_ must not be empty here.
void TASCII_Display::ShowLastLine() {
  if (!memo_) return;
  QTextCursor cur(memo_->document()->lastBlock());
  cur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cur.insertText(ToQ(lines_.back()));
}

void TASCII_Display::PutChar(std::uint8_t c) {
  // At the start and after Clear there is no line yet, but the cases below use lines_.back().
  if (lines_.empty()) {
    lines_.emplace_back();
    if (memo_) memo_->setPlainText(QString());
  }
  switch (c) {
    case 7:
      QApplication::beep();
      return;
    case 8:
      // A backspace on an empty line does nothing; it does not join the line to the one above.
      if (!lines_.back().empty()) lines_.back().pop_back();
      break;
    case 10:
      // Code 13 already starts the new line, so the pair 13, 10 gives one line break and not two.
      return;
    case 13:
      lines_.emplace_back();
      // The 501st line pushes out the first.
      if (static_cast<int>(lines_.size()) > kMaxLines) lines_.erase(lines_.begin());
      if (memo_) {
        memo_->appendPlainText(QString());
        if (memo_->document()->blockCount() > kMaxLines) {
          QTextCursor cur(memo_->document()->firstBlock());
          cur.select(QTextCursor::BlockUnderCursor);
          // Extending the selection to the next block takes in the line break too; otherwise an
          // empty block would stay at the top.
          cur.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
          cur.removeSelectedText();
        }
      }
      return;
    case 18:
      Clear();
      return;
    default:
      lines_.back().push_back(static_cast<char>(c));
      break;
  }
  ShowLastLine();
}

void TASCII_Display::ApplyToMemo() {
  if (!memo_) return;
  const int h = Font.Height();
  // The height may be negative, as the default -11 is; its absolute value is used, and zero is
  // raised to 1.
  memo_->setFont(QtCanvas::MakeQFont(Font, std::max(h < 0 ? -h : h, 1)));
  QPalette p = memo_->palette();
  p.setColor(QPalette::Base, TColorToQColor(HintergrundFarbe()));
  p.setColor(QPalette::Window, TColorToQColor(HintergrundFarbe()));
  p.setColor(QPalette::Text, TColorToQColor(Font.Color()));
  memo_->setPalette(p);
}

void TASCII_Display::SetHintergrundFarbe(TColor value) {
  TFP_Element::SetHintergrundFarbe(value);
  ApplyToMemo();
}

void TASCII_Display::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.Integer(width());
  w.Integer(height());
  w.String(Font.Name());
  w.Integer(static_cast<std::int16_t>(Font.Height()));
  w.RawU8(static_cast<std::uint8_t>(Font.Style() & 0x0F));
  w.RawI32(Font.Color());
  w.RawI32(HintergrundFarbe());
}

void TASCII_Display::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  // The fields are read in the order writeToStream puts them, and all of them before the first is
  // applied.
  const int w = r.Integer(), h = r.Integer();
  std::string name = r.String();
  const int height = r.Integer();
  const int style = r.RawU8();
  const TColor fore = r.RawI32(), back = r.RawI32();
  resize(ClampRecordSize(w), ClampRecordSize(h));
  Font.SetName(std::move(name));
  Font.SetHeight(static_cast<std::int16_t>(height));
  Font.SetStyle(static_cast<TFontStyles>(style & 0x0F));
  if (fore >= 0) Font.SetColor(fore);
  // A negative colour leaves the present one in force. The base setter is called directly, so the
  // box is refreshed once, by the ApplyToMemo below.
  if (back >= 0) TFP_Element::SetHintergrundFarbe(back);
  ApplyToMemo();
}

int TASCII_Display::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(0);
  std::int32_t fore = Font.Color(), back = HintergrundFarbe();
  rows.AddCaptionProp(Translate("Farbe"));
  rows.AddColorProp(Translate("Text"), fore);
  // Without this row, back keeps the value read above, and setting it after the dialog changes
  // nothing.
  if (!HintergrundWieFrontplatte && !GetBisteTransparent()) rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddCaptionProp(Translate("Schriftart"));
  rows.AddFontNameProp(Translate("Schriftart"), Font);
  rows.AddFontStyleProp(Translate("Stil"), Font);
  AddHotkeyRows(*this, rows);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  Font.SetColor(fore);
  TFP_Element::SetHintergrundFarbe(back);
  ApplyToMemo();
  return result;
}

void TASCII_Display::WriteHtmlPage(std::vector<std::string>& lines) {
  WriteHtmlTitle(lines);
  // Escaping keeps characters such as < in the received text from acting as markup.
  for (const std::string& l : lines_) lines.push_back(HtmlEscape(l) + "</BR>");
  lines.push_back("</BR>");
}
