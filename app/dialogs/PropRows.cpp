/*
 * Builds three property rows that edit a font's name and size, a font's style, and a hotkey. Each
 * row holds a reference to the font or hotkey it edits, so that object must outlive the row. User
 * actions on the widgets call Changed, and WriteBack carries the widgets' state into the object.
 * The name and hotkey rows fill their lists in Prepare, and their WriteBack runs it first if that
 * has not happened; the style row is complete once constructed.
 */
#include "app/dialogs/PropRows.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QIntValidator>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QToolButton>

#include "app/dialogs/Props.h"
#include "panel/Hotkeys.h"
#include "platform/Canvas.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"

namespace {

QToolButton* FlatToggle(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setCheckable(true);
  b->setAutoRaise(true);
  b->setGeometry(x, y, w, h);
  return b;
}

// Font name with a preview of each font in the list, and its size.
class TFontNameProp : public TProp {
 public:
  TFontNameProp(TPropScrollbox& box, const std::string& name, TFont& font) : TProp(box, TPropKind::FontName, name), font_(font) {
    names_ = new QComboBox(Editor->PropPanel);
    names_->setMaxVisibleItems(20);
    names_->setGeometry(4, 1, 150, 22);
    sizes_ = new QComboBox(Editor->PropPanel);
    sizes_->setEditable(true);
    sizes_->lineEdit()->setValidator(new QIntValidator(1, 999, sizes_));
    // right() is the last pixel inside, 4 + 150 - 1 = 153, so adding 1 and a gap of 5 puts the
    // size box at 159.
    sizes_->setGeometry(names_->geometry().right() + 1 + 5, 1, 40, 22);
    // activated comes from the user's picks alone, so filling this list needs no guard. The size
    // box also has to react to typing, and currentTextChanged fires for changes made by code too,
    // hence the filled_ test.
    QObject::connect(names_, &QComboBox::activated, Editor, [this](int) { Changed(); });
    QObject::connect(sizes_, &QComboBox::currentTextChanged, Editor, [this](const QString&) {
      if (filled_) Changed();
    });
  }
  void Prepare() override {
    // Dropped before the lists are rebuilt: clearing and refilling sizes_ emits text changes that
    // would otherwise call Changed with half-filled widgets.
    filled_ = false;
    names_->clear();
    QStringList families = QFontDatabase::families();
    QString current = ToQ(font_.Name());
    // A font that is not installed still gets an entry. Without it setCurrentText would find no
    // match, the first family would stay selected and WriteBack would replace the font's name.
    if (!families.contains(current)) families.prepend(current);
    for (const QString& f : families) {
      names_->addItem(f);
      QFont preview(f);
      preview.setPixelSize(20);
      names_->setItemData(names_->count() - 1, preview, Qt::FontRole);
    }
    names_->setCurrentText(current);
    sizes_->clear();
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) sizes_->addItem(QString::number(s));
    sizes_->setCurrentText(QString::number(font_.Size()));
    filled_ = true;
  }
  void WriteBack() override {
    // An unfilled list has no current text, so the font's own values are loaded first and written
    // back as they were.
    if (!filled_) Prepare();
    font_.SetName(*KeptQ(names_->currentText()));
    bool ok = false;
    int size = sizes_->currentText().toInt(&ok);
    // The size box may be empty or hold 0 while the user types; the font then keeps its previous
    // size.
    if (ok && size > 0) font_.SetSize(size);
  }
  bool Keeps() override { return Keep(KeptOrRefused(names_->currentText(), Name()), names_); }
  std::string Text() const override { return OwnText(names_->currentText()); }
  int IntValue() const override { return sizes_->currentText().toInt(); }

 private:
  TFont& font_;
  QComboBox *names_, *sizes_;
  bool filled_ = false;
};

class TFontStyleProp : public TProp {
 public:
  TFontStyleProp(TPropScrollbox& box, const std::string& name, TFont& font) : TProp(box, TPropKind::FontStyle, name), font_(font) {
    const std::pair<const char*, TFontStyle> styles[4] = {
        {"BOLD", fsBold}, {"ITALIC", fsItalic}, {"STRIKE", fsStrikeOut}, {"UNDER", fsUnderline}};
    for (int i = 0; i < 4; ++i) {
      // Buttons 47 wide at a step of 48 start at 4, 52, 100 and 148, one pixel apart.
      auto* b = FlatToggle(Editor->PropPanel, styles[i].first, 4 + i * 48, 2, 47, 20);
      QFont f = b->font();
      f.setPixelSize(10);
      f.setBold(styles[i].second == fsBold);
      f.setItalic(styles[i].second == fsItalic);
      f.setStrikeOut(styles[i].second == fsStrikeOut);
      f.setUnderline(styles[i].second == fsUnderline);
      b->setFont(f);
      b->setChecked(font.Style() & styles[i].second);
      bits_[i] = styles[i].second;
      buttons_[i] = b;
      QObject::connect(b, &QToolButton::clicked, Editor, [this](bool) { Changed(); });
    }
  }
  void WriteBack() override {
    TFontStyles s = font_.Style();
    // Starts from the font's present style and touches just the four bits with buttons; other bits
    // survive.
    for (int i = 0; i < 4; ++i) s = buttons_[i]->isChecked() ? (s | bits_[i]) : (s & ~bits_[i]);
    font_.SetStyle(s);
  }
  // Read from the buttons, so it can differ from the font until WriteBack has run.
  int IntValue() const override {
    int s = 0;
    for (int i = 0; i < 4; ++i)
      if (buttons_[i]->isChecked()) s |= static_cast<int>(bits_[i]);
    return s;
  }
  QToolButton* buttons_[4];

 private:
  TFont& font_;
  TFontStyles bits_[4];
};

class THotkeyProp : public TProp {
 public:
  // The action list is kept as a pointer and read again at each Prepare, so it must live as long
  // as the row. Null means a row without actions.
  THotkeyProp(TPropScrollbox& box, const std::string& name, THotkey& hotkey, const std::vector<std::string>* actions)
      : TProp(box, TPropKind::Hotkey, name), hotkey_(hotkey), actions_(actions) {
    keys_ = new QComboBox(Editor->PropPanel);
    keys_->setMaxVisibleItems(20);
    keys_->setGeometry(4, 2, 60, 20);
    // The toggles start at 63 + 2 = 65 and step by 26 to 91 and 117, which leaves x at 143 and the
    // action box at 144.
    int x = keys_->geometry().right() + 2;
    const std::pair<const char*, TShiftState> mods[3] = {{"Ctrl", ssCtrl}, {"Alt", ssAlt}, {"Shift", ssShift}};
    for (int i = 0; i < 3; ++i) {
      mods_[i] = FlatToggle(Editor->PropPanel, mods[i].first, x, 2, 25, 20);
      QFont f = mods_[i]->font();
      f.setPixelSize(9);
      mods_[i]->setFont(f);
      mods_[i]->setChecked(hotkey.Shift & mods[i].second);
      bits_[i] = mods[i].second;
      x += 26;
      QObject::connect(mods_[i], &QToolButton::clicked, Editor, [this](bool) { Changed(); });
    }
    actionBox_ = new QComboBox(Editor->PropPanel);
    actionBox_->setMaxVisibleItems(20);
    actionBox_->setGeometry(x + 1, 2, 60, 20);
    // The box is hidden rather than left out, so Prepare can clear it without a test.
    if (!actions) actionBox_->hide();
    QObject::connect(keys_, &QComboBox::activated, Editor, [this](int) { Changed(); });
    QObject::connect(actionBox_, &QComboBox::activated, Editor, [this](int) { Changed(); });
  }
  void Prepare() override {
    keys_->clear();
    for (auto& k : HotkeyKeyNames()) keys_->addItem(ToQ(k));
    keys_->setCurrentIndex(HotkeyKeyToIndex(hotkey_.Key));
    actionBox_->clear();
    if (actions_) {
      for (auto& a : *actions_) actionBox_->addItem(ToQ(a));
      // An action outside the list selects nothing: with 5 entries, action 7 gives index -1.
      actionBox_->setCurrentIndex(hotkey_.Action >= 0 && hotkey_.Action < actionBox_->count() ? hotkey_.Action : -1);
    }
    filled_ = true;
  }
  void WriteBack() override {
    if (!filled_) Prepare();
    // A row without actions leaves the action alone rather than writing "none selected".
    if (actions_) hotkey_.Action = actionBox_->currentIndex();
    hotkey_.Key = HotkeyIndexToKey(keys_->currentIndex());
    // Built up from zero, unlike the font style: modifiers other than these three do not survive a
    // write.
    TShiftState s = 0;
    for (int i = 0; i < 3; ++i)
      if (mods_[i]->isChecked()) s |= bits_[i];
    hotkey_.Shift = s;
  }
  int ItemIndex() const override { return keys_->currentIndex(); }
  // Setting the index by code does not emit activated, so Changed is not called from here.
  void SetItemIndex(int i) override { keys_->setCurrentIndex(i); }

 private:
  THotkey& hotkey_;
  const std::vector<std::string>* actions_;
  QComboBox *keys_, *actionBox_;
  QToolButton* mods_[3];
  TShiftState bits_[3];
  bool filled_ = false;
};

}  // namespace

std::unique_ptr<TProp> NewFontNameProp(TPropScrollbox& box, const std::string& name, TFont& font) {
  return std::make_unique<TFontNameProp>(box, name, font);
}
std::unique_ptr<TProp> NewFontStyleProp(TPropScrollbox& box, const std::string& name, TFont& font) {
  return std::make_unique<TFontStyleProp>(box, name, font);
}
std::unique_ptr<TProp> NewHotkeyProp(TPropScrollbox& box, const std::string& name, THotkey& hotkey,
                                     const std::vector<std::string>* actions) {
  return std::make_unique<THotkeyProp>(box, name, hotkey, actions);
}
