/*
 * Builds a scrolling list of property rows, each pairing a name column or a caption bar with the
 * widgets for a value that the caller owns. The Add functions wrap a reference to that value in a
 * row, and Take stacks the row below the earlier ones. Text, number and choice rows hold a working
 * copy: the box's WriteBack first asks the rows through Keeps whether their text can be stored,
 * and only then lets them write. Format, sync and frame rows write as soon as their own dialog is
 * accepted. Clicking a caption folds the rows under it, after which ArrangeRows closes the gaps.
 */
#include "app/dialogs/Props.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <map>
#include <sys/stat.h>

#include "app/dialogs/DLG_Format.h"
#include "app/dialogs/DLG_Fram.h"
#include "app/dialogs/DLG_Sync.h"
#include "app/dialogs/PropRows.h"
#include "core/Shipped.h"
#include "core/Translator.h"
#include "core/formats.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtStrings.h"
#include "platform/qt/QtUiServices.h"
#include "core/Publics.h"
#include "platform/DeviceNotes.h"
#include "platform/UiServices.h"
#include "panel/KeptText.h"

namespace {
// Editors 22 pixels high sit at y = 1 in such a row, which leaves 2 pixels below them.
constexpr int kRowHeight = 25;

// The size is in pixels, so the text keeps its proportion to the fixed row and editor heights
// whatever the font resolution.
QFont ArialFont() {
  QFont f("Arial");
  f.setPixelSize(12);
  return f;
}

// While this is empty, links go to QDesktopServices.
std::function<bool(const QUrl&)> g_urlOpener;
// The map is built at the first call, so its use does not depend on the order in which static
// objects are set up. Pointers to its lists stay valid as more names are added, which
// PropImageList relies on.
std::map<std::string, std::vector<QPixmap>>& ImageLists() {
  static std::map<std::string, std::vector<QPixmap>> lists;
  return lists;
}

std::string Upper(std::string s) {
  // toupper is undefined for negative values, so the byte is widened as unsigned first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  // For "  ab " a is 2 and b is 3, giving substr(2, 2), "ab". A text of blanks alone has no first
  // position, and the early choice keeps npos out of the arithmetic.
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool IsMailAddress(const std::string& t) {
  std::size_t at = t.find('@');
  if (at == std::string::npos || at == 0) return false;
  // counted from the "@" as the first character, a "." at the third character or later
  return t.find('.', at + 2) != std::string::npos;
}

// A document the desktop may open: a regular file that nobody may execute and that is no
// launcher or script by its name.
bool IsDocument(const std::string& ansiPath) {
  std::string path = files::OsPath(ansiPath);
  // stat follows symbolic links, so type and mode are those of the target, while the endings below
  // are compared with the name as given.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // One execute bit, for owner, group or others, is enough to refuse the file.
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return false;
  static const char* const kLaunchers[] = {".desktop", ".sh", ".bash", ".csh", ".zsh", ".exe", ".com", ".bat", ".cmd",
                                           ".msi", ".jar", ".appimage", ".run", ".bin", ".py", ".pl", ".rb", ".vbs",
                                           ".js", ".ps1", ".scr", ".pif", ".lnk", ".url", ".command"};
  // Lower case lets "SETUP.EXE" match ".exe"; the lowered copy serves the comparison only, stat
  // has already used the real path.
  std::string lower = path;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* ext : kLaunchers) {
    std::size_t n = std::strlen(ext);
    // The length test comes first because size() - n would wrap round for a path shorter than the
    // ending.
    if (lower.size() >= n && lower.compare(lower.size() - n, n, ext) == 0) return false;
  }
  return true;
}
}  // namespace

// ---- links of the edit row --------------------------------------------------------------

TLinkKind EditLinkKind(const std::string& text) {
  std::string up = Upper(text);
  if (up.find("WWW.") != std::string::npos || up.find("HTTP:") != std::string::npos) return TLinkKind::Web;
  if (!text.empty() && files::FileExists(files::NativeSeparators(text))) return TLinkKind::File;
  if (IsMailAddress(text)) return TLinkKind::Mail;
  return TLinkKind::None;
}

// An empty function brings back the desktop's own opener.
void SetUrlOpener(std::function<bool(const QUrl&)> opener) { g_urlOpener = std::move(opener); }

// Opens a web address or a document but no mail address. False means that the text was refused or
// that the opener reported failure.
bool OpenWebOrDocument(const std::string& text) {
  const std::string t = Trimmed(text);
  const std::string up = Upper(t);
  if (up.rfind("HTTP://", 0) == 0 || up.rfind("HTTPS://", 0) == 0) {
    const QUrl url(ToQ(t), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()) return false;
    return g_urlOpener ? g_urlOpener(url) : QDesktopServices::openUrl(url);
  }
  if (up.rfind("WWW.", 0) == 0) return OpenEditLink(t);
  if (t.empty() || !files::FileExists(files::NativeSeparators(t)) || !IsDocument(t)) return false;
  // A local file URL needs a full path; a relative one is resolved against the current directory.
  const QUrl url = QUrl::fromLocalFile(QFileInfo(PathQ(t)).absoluteFilePath());
  return g_urlOpener ? g_urlOpener(url) : QDesktopServices::openUrl(url);
}

// Shares the classification with the edit row's button, then checks more strictly, since the kind
// says only what the text resembles. Each case either returns false or leaves a finished url for
// the common call at the end.
bool OpenEditLink(const std::string& text) {
  QUrl url;
  switch (EditLinkKind(text)) {
    case TLinkKind::None: return false;
    case TLinkKind::Web: {
      std::string t = Trimmed(text);
      std::string up = Upper(t);
      if (up.rfind("HTTP://", 0) != 0 && up.rfind("HTTPS://", 0) != 0) {
        // "www.example.com" is a web address without its scheme; anything else with a
        // scheme of its own ("file:", "javascript:") is not opened.
        if (up.rfind("WWW.", 0) != 0) return false;
        t = "http://" + t;
      }
      url = QUrl(ToQ(t), QUrl::StrictMode);
      if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()) return false;
      break;
    }
    case TLinkKind::Mail: {
      std::string t = Trimmed(text);
      if (t.find_first_of(" ?&:/\\") != std::string::npos) return false;
      url = QUrl("mailto:" + ToQ(t), QUrl::StrictMode);
      if (!url.isValid()) return false;
      break;
    }
    case TLinkKind::File:
      // EditLinkKind only found that the file exists; whether it may be opened is decided here.
      if (!IsDocument(text)) return false;
      url = QUrl::fromLocalFile(QFileInfo(PathQ(text)).absoluteFilePath());
      break;
  }
  return g_urlOpener ? g_urlOpener(url) : QDesktopServices::openUrl(url);
}

// Registering a name again replaces the pictures inside the same map entry. Combo rows holding the
// pointer then see the new list at their next SetItems, while items already added keep their old
// icons.
void RegisterPropImageList(const std::string& name, std::vector<QPixmap> pictures) { ImageLists()[name] = std::move(pictures); }

// Returns null for an unknown name, and an image combo then shows its items as text only. The map
// keeps ownership of the list.
const std::vector<QPixmap>* PropImageList(const std::string& name) {
  auto it = ImageLists().find(name);
  return it == ImageLists().end() ? nullptr : &it->second;
}

// ---- editor -----------------------------------------------------------------------------

void TPropPanel::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  // Child widgets that accept the press, such as an edit field, keep it from arriving here. Labels
  // that should count as part of the panel are therefore made transparent to the mouse.
  if (e->button() == Qt::LeftButton && OnClick) OnClick();
}

// Creates the parts common to the rows: name column, value panel and a "..." button that stays
// hidden until a row wants it. Positions come from Relayout, as no Qt layout manages them.
TPropEditor::TPropEditor(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setMinimumWidth(kMinWidth);
  NamePanel = new QWidget(this);
  NamePanel->setAutoFillBackground(true);
  QPalette p = NamePanel->palette();
  p.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
  NamePanel->setPalette(p);
  NameLabel = new QLabel(NamePanel);
  NameLabel->setFont(ArialFont());
  NameLabel->move(2, 4);
  PropPanel = new TPropPanel(this);
  ChangeBtn = new QPushButton("...", PropPanel);
  // In a QDialog a push button is an auto default button, and Enter typed in a field could press
  // it.
  ChangeBtn->setAutoDefault(false);
  ChangeBtn->setDefault(false);
  ChangeBtn->setFixedWidth(20);
  ChangeBtn->hide();
}

void TPropEditor::SetNameWidth(int w) {
  nameWidth_ = w;
  Relayout();
}

void TPropEditor::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  Relayout();
}

// Places the parts from the current size and name width. With 300 pixels and a name width of 100
// the value panel starts at 100 and is 200 wide; with the name column hidden it starts at 0 and
// takes the full width.
void TPropEditor::Relayout() {
  int w = width(), h = height();
  int x = 0;
  // isHidden asks for the panel's own flag; isVisible would be false as long as the window is not
  // on screen.
  if (!NamePanel->isHidden()) {
    NamePanel->setGeometry(0, 0, nameWidth_, h);
    x = nameWidth_;
  }
  PropPanel->setGeometry(x, 0, std::max(0, w - x), h);
  // The coordinates are relative to the button's parent, so this flag and the actual parent must
  // be changed together, as TEditProp does.
  if (ChangeBtnInNamePanel)
    ChangeBtn->setGeometry(nameWidth_ - 20, 1, 20, std::max(0, h - 2));
  else
    ChangeBtn->setGeometry(PropPanel->width() - 20, 0, 20, h);
}

// ---- rows -------------------------------------------------------------------------------

TProp::TProp(TPropScrollbox& box, TPropKind kind, const std::string& name)
    : WideName(ToQ(name)), Editor(new TPropEditor(box.Content())), box_(box), kind_(kind), name_(name) {
  Editor->NameLabel->setText(WideName);
  Editor->NameLabel->adjustSize();
  // Execute is virtual and runs only on a later click, so the derived row's version is reached.
  // With Editor as the context object the connection ends when the editor is deleted, and the
  // captured pointer is not used after that.
  QObject::connect(Editor->ChangeBtn, &QPushButton::clicked, Editor, [this] { Execute(); });
  Editor->PropPanel->OnClick = [this] { Execute(); };
}

// Deleting the editor also deletes the row's child widgets and detaches it from the box's content
// widget, so Qt does not delete it a second time.
TProp::~TProp() { delete Editor; }

bool TProp::Enabled() const { return Editor->isEnabled(); }
void TProp::SetEnabled(bool enabled) { Editor->setEnabled(enabled); }
// Returns the row's own flag, not the widget's state: a widget counts as invisible while its
// window is not shown, and ArrangeRows would then give the row no height.
bool TProp::Visible() const { return visible_; }
// Neighbouring rows do not move; the box's ArrangeRows must run afterwards to close or open the
// gap.
void TProp::SetVisible(bool visible) {
  visible_ = visible;
  Editor->setVisible(visible);
}
std::string TProp::Name() const { return name_; }
// WideName must follow name_ because FitNameColumn measures it. The column width itself is not
// adjusted here, so a longer name needs another FitNameColumn.
void TProp::SetName(const std::string& name) {
  name_ = name;
  WideName = ToQ(name);
  Editor->NameLabel->setText(WideName);
  Editor->NameLabel->adjustSize();
}
void TProp::SetFontColor(std::int32_t colour) {
  QPalette p = Editor->NameLabel->palette();
  p.setColor(QPalette::WindowText, TColorToQColor(colour));
  Editor->NameLabel->setPalette(p);
}
void TProp::Changed() {
  if (OnChange) OnChange(*this);
}
// Turns the result of a conversion into the answer of Keeps; only whether there is a value matters
// here. On a refusal the editor gets the focus, and the text of a line edit or editable combo is
// selected so that typing replaces it.
bool TProp::Keep(const std::optional<std::string>& kept, QWidget* editor) {
  if (kept) return true;
  if (editor) {
    editor->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
  }
  return false;
}

namespace {

// A filled square in a raised button.
class TColorProp : public TProp {
 public:
  // colour_ is the working copy, and target_ changes only in WriteBack. The caller's variable must
  // outlive the row, as it must for the other rows that hold a reference.
  TColorProp(TPropScrollbox& box, const std::string& name, std::int32_t& colour)
      : TProp(box, TPropKind::Color, name), target_(colour), colour_(colour) {
    button_ = new QToolButton(Editor->PropPanel);
    button_->setGeometry(4, 3, 16, 16);
    button_->setFocusPolicy(Qt::StrongFocus);
    button_->setAutoRaise(false);
    button_->setIconSize(QSize(12, 12));
    // The button accepts its own mouse presses, so they do not reach the panel's OnClick and need
    // this connection.
    QObject::connect(button_, &QToolButton::clicked, Editor, [this] { Execute(); });
    Paint();
  }
  void Execute() override {
    std::int32_t c = PickColor(colour_);
    // Picking the colour already shown neither repaints nor reports a change.
    if (c != colour_) {
      colour_ = c;
      Paint();
      Changed();
    }
  }
  void WriteBack() override { target_ = colour_; }
  int IntValue() const override { return colour_; }
  void SetIntValue(int v) override {
    colour_ = v;
    Paint();
  }
  QToolButton* button_;

 private:
  void Paint() {
    QPixmap pm(12, 12);
    pm.fill(TColorToQColor(colour_));
    button_->setIcon(QIcon(pm));
  }
  std::int32_t& target_;
  std::int32_t colour_;
};

class TComboProp : public TProp {
 public:
  TComboProp(TPropScrollbox& box, TPropKind kind, const std::string& name, std::int32_t& index, int width,
             const std::vector<std::string>& items)
      : TProp(box, kind, name), target_(index) {
    combo_ = new QComboBox(Editor->PropPanel);
    combo_->setMaxVisibleItems(20);
    combo_->setGeometry(4, 1, width, 22);
    SetItems(items);
    SetItemIndex(index);
    // activated comes only from a choice by the user, so SetItemIndex and SetItems do not call
    // OnChange.
    QObject::connect(combo_, &QComboBox::activated, Editor, [this](int) { Changed(); });
  }
  void WriteBack() override { target_ = combo_->currentIndex(); }
  int ItemIndex() const override { return combo_->currentIndex(); }
  // An index outside the list clears the selection: with 3 items, 3 becomes -1. WriteBack then
  // stores -1, not the index that was passed in.
  void SetItemIndex(int index) override { combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1); }
  int IntValue() const override { return ItemIndex(); }
  void SetIntValue(int v) override { SetItemIndex(v); }
  // Replaces items and codes and leaves nothing selected, so the caller sets the index again
  // afterwards. Items beyond the end of the picture list get text only.
  void SetItems(const std::vector<std::string>& items, const std::vector<std::int32_t>& codes = {}) override {
    combo_->clear();
    const auto* pictures = images_;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (pictures && i < pictures->size())
        combo_->addItem(QIcon((*pictures)[i]), ToQ(items[i]));
      else
        combo_->addItem(ToQ(items[i]));
    }
    codes_ = codes;
    combo_->setCurrentIndex(-1);
  }
  // Codes run parallel to the items. No selection (-1) or an item without a code gives 0, which
  // cannot be told from a real code 0.
  std::int32_t ItemCode(int index) const override {
    return index >= 0 && index < static_cast<int>(codes_.size()) ? codes_[static_cast<std::size_t>(index)] : 0;
  }
  std::string Text() const override { return OwnText(combo_->currentText()); }
  QComboBox* combo_;
  const std::vector<QPixmap>* images_ = nullptr;

 private:
  std::int32_t& target_;
  std::vector<std::int32_t> codes_;
};

class TEditComboProp : public TProp {
 public:
  TEditComboProp(TPropScrollbox& box, const std::string& name, std::string& text, int width, const std::vector<std::string>& items)
      : TProp(box, TPropKind::EditCombo, name), target_(text) {
    combo_ = new QComboBox(Editor->PropPanel);
    combo_->setEditable(true);
    // Without this, Enter would add the typed text to the list.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setMaxVisibleItems(20);
    combo_->setGeometry(4, 1, width, 22);
    for (auto& i : items) combo_->addItem(ToQ(i));
    // Adding the first item selects it and puts it in the edit field. The selection is cleared and
    // the stored text set last, so a text that is not in the list still appears.
    combo_->setCurrentIndex(-1);
    combo_->setEditText(ToQ(text));
    QObject::connect(combo_, &QComboBox::editTextChanged, Editor, [this](const QString&) { Changed(); });
  }
  bool Keeps() override { return Keep(KeptOrRefused(combo_->currentText(), Name()), combo_); }
  // The result is dereferenced untested, so this may run only after Keeps has accepted the same
  // text; the box's WriteBack keeps that order.
  void WriteBack() override { target_ = *KeptQ(combo_->currentText()); }
  std::string Text() const override { return OwnText(combo_->currentText()); }
  void SetText(const std::string& t) override { combo_->setEditText(ToQ(t)); }
  int ItemIndex() const override { return combo_->currentIndex(); }
  void SetItemIndex(int i) override { combo_->setCurrentIndex(i); }
  void SetItems(const std::vector<std::string>& items, const std::vector<std::int32_t>& = {}) override {
    // Clearing and refilling overwrite the edit field, so what the user typed is saved first and
    // put back at the end.
    QString t = combo_->currentText();
    combo_->clear();
    for (auto& i : items) combo_->addItem(ToQ(i));
    combo_->setEditText(t);
  }
  QComboBox* combo_;

 private:
  std::string& target_;
};

class TCaptionProp : public TProp {
 public:
  // A caption has no value: it hides the name column and fills the row with a label of its own.
  TCaptionProp(TPropScrollbox& box, const std::string& name) : TProp(box, TPropKind::Caption, name) {
    Editor->NamePanel->hide();
    label_ = new QLabel(WideName, Editor->PropPanel);
    QFont f = ArialFont();
    f.setBold(true);
    label_->setFont(f);
    label_->setAutoFillBackground(true);
    QPalette p = label_->palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));  // the button shadow colour
    p.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(p);
    label_->setContentsMargins(4, 0, 0, 0);
    // The label covers the whole panel; the press must pass through it to reach OnClick.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    Editor->PropPanel->setCursor(Qt::PointingHandCursor);
    // Replaces the base class's Execute with folding, which the box does because it concerns the
    // rows that follow.
    Editor->PropPanel->OnClick = [this] { box_.CaptionClick(*this); };
  }
  // The base updates only the hidden name label, so the visible one is set as well. CaptionClick
  // relies on this to show or remove the "...".
  void SetName(const std::string& name) override {
    TProp::SetName(name);
    label_->setText(WideName);
  }
  // Nothing resizes the label by itself; FitWidth calls this after the value panel has its final
  // width.
  void Layout() { label_->setGeometry(0, 0, Editor->PropPanel->width(), Editor->PropPanel->height()); }
  int CaptionWidth() const { return QFontMetrics(label_->font()).horizontalAdvance(WideName); }
  QLabel* label_;
};

class TEditProp : public TProp {
 public:
  TEditProp(TPropScrollbox& box, const std::string& name, std::string& text, int width, int maxLength)
      : TProp(box, TPropKind::Edit, name), target_(text) {
    edit_ = new QLineEdit(Editor->PropPanel);
    edit_->setFont(ArialFont());
    edit_->setGeometry(4, 1, width, 22);
    // Zero or less leaves Qt's own limit. Being set before the text, the limit also cuts a longer
    // stored text when it is shown.
    if (maxLength > 0) edit_->setMaxLength(maxLength);
    edit_->setText(ToQ(text));
    // The button moves to the name column, leaving the value side to the field. setParent also
    // hides it, and UpdateButton below decides whether it appears.
    Editor->ChangeBtn->setParent(Editor->NamePanel);
    Editor->ChangeBtnInNamePanel = true;
    Editor->PropPanel->OnClick = nullptr;  // only the button opens the text
    UpdateButton();
    // Connected after the text is set, so building the row does not report a change.
    QObject::connect(edit_, &QLineEdit::textChanged, Editor, [this](const QString&) {
      UpdateButton();
      Changed();
    });
  }
  void Execute() override {
    // Execute can also be called from code, so the button's state is checked again; a masked text
    // or one without a link opens nothing.
    if (!Editor->ChangeBtn->isHidden()) OpenEditLink(OwnText(edit_->text()));
  }
  // A hidden text's refusal does not repeat it.
  bool Keeps() override { return Keep(KeptOrRefused(edit_->text(), Name(), masked_), edit_); }
  void WriteBack() override { target_ = *KeptQ(edit_->text()); }
  std::string Text() const override { return OwnText(edit_->text()); }
  void SetText(const std::string& t) override { edit_->setText(ToQ(t)); }
  void SetMasked(bool masked) override {
    masked_ = masked;
    edit_->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    UpdateButton();
  }
  // A hidden text is never offered as a link: the button would tell what it holds.
  void UpdateButton() {
    // Runs at each change of the text, and EditLinkKind may then look for a file on disk.
    Editor->ChangeBtn->setVisible(!masked_ && EditLinkKind(OwnText(edit_->text())) != TLinkKind::None);
  }
  QLineEdit* edit_;
  bool masked_ = false;

 private:
  std::string& target_;
};

class TMemoProp : public TProp {
 public:
  TMemoProp(TPropScrollbox& box, const std::string& name, std::vector<std::string>& lines, int height, int width)
      : TProp(box, TPropKind::Memo, name), target_(lines) {
    memo_ = new QPlainTextEdit(Editor->PropPanel);
    memo_->setGeometry(4, 1, width, height);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList l;
    for (auto& s : lines) l << ToQ(s);
    memo_->setPlainText(l.join('\n'));
    QObject::connect(memo_, &QPlainTextEdit::textChanged, Editor, [this] { Changed(); });
  }
  void WriteBack() override {
    target_.clear();
    QString t = memo_->toPlainText();
    // Splitting an empty text would give one empty line; returning here leaves the list with none.
    // "a\nb\n", in contrast, gives three entries, the last one empty.
    if (t.isEmpty()) return;
    for (const QString& s : t.split('\n')) target_.push_back(*KeptQ(s));
  }
  // Looks at the whole text once, before WriteBack clears the list, so a refusal leaves the
  // caller's lines as they were.
  bool Keeps() override { return Keep(KeptOrRefused(memo_->toPlainText(), Name()), memo_); }
  std::string Text() const override { return OwnText(memo_->toPlainText()); }
  void SetText(const std::string& t) override { memo_->setPlainText(ToQ(t)); }
  QPlainTextEdit* memo_;

 private:
  std::vector<std::string>& target_;
};

class TCheckProp : public TProp {
 public:
  TCheckProp(TPropScrollbox& box, const std::string& name, bool& flag) : TProp(box, TPropKind::Check, name), target_(flag) {
    check_ = new QCheckBox(" ", Editor->PropPanel);
    check_->move(4, 2);
    check_->adjustSize();
    check_->setChecked(flag);
    // clicked comes from the user or from click(), not from setChecked, so SetChecked does not
    // call OnChange.
    QObject::connect(check_, &QCheckBox::clicked, Editor, [this](bool) { Changed(); });
    // The box is small in a wide cell: a click beside it flips it as one on it does, rather
    // than changing nothing.
    Editor->PropPanel->OnClick = [this] { check_->click(); };
  }
  void WriteBack() override { target_ = check_->isChecked(); }
  bool Checked() const override { return check_->isChecked(); }
  void SetChecked(bool c) override { check_->setChecked(c); }
  QCheckBox* check_;

 private:
  bool& target_;
};


}  // namespace

namespace {

class TFileProp : public TProp {
 public:
  TFileProp(TPropScrollbox& box, TPropKind kind, const std::string& name, std::string& file, const std::string& defaultExt,
            const std::string& filter, int width, int maxLength)
      : TProp(box, kind, name), target_(file), defaultExt_(defaultExt), filter_(filter) {
    edit_ = new QLineEdit(Editor->PropPanel);
    // The field and its button share the given width: 200 gives a field of 178 pixels from x = 4
    // and a button at 183. Narrow rows still keep a field of 30.
    edit_->setGeometry(4, 1, std::max(30, width - 22), 22);
    if (maxLength > 0) edit_->setMaxLength(maxLength);
    // row_ is optional because it needs the line edit, which exists only from here on. It handles
    // what the field shows and what is stored.
    row_.emplace(edit_);
    row_->Show(file);
    browse_ = new QToolButton(Editor->PropPanel);
    browse_->setText("...");
    browse_->setGeometry(edit_->geometry().right() + 2, 1, 20, 22);
    QObject::connect(browse_, &QToolButton::clicked, Editor, [this] { Browse(); });
    QObject::connect(edit_, &QLineEdit::textChanged, Editor, [this](const QString&) { Changed(); });
  }
  // The dialog starts in the folder of the current entry, and the row's kind picks a save or an
  // open dialog. Cancelling returns no name and leaves the row untouched.
  void Browse() {
    const std::string folder = files::FolderPart(files::NativeSeparators(row_->Current()));
    ui::FileDialogSetup s;
    s.Filter = filter_;
    s.DefaultExt = defaultExt_;
    s.InitialDir = folder;
    std::optional<std::string> chosen;
    if (Kind() == TPropKind::SaveFile) {
      // A file a run will write: the one guard of every written file the user names.
      s.OverwritePrompt = true;
      chosen = AskSaveFile(s);
    } else {
      s.PathMustExist = true;
      chosen = ui::Ui().OpenFileDialog(s);
    }
    if (chosen) Take(*chosen);
  }
  void Take(const std::string& chosen) { row_->Choose(chosen, Name()); }
  bool Keeps() override {
    // The value to store is worked out once and kept in stored_, so WriteBack writes just what was
    // accepted here. WriteBack without a successful Keeps would dereference an empty optional.
    stored_ = row_->Take(Name());
    return Keep(stored_, edit_);
  }
  void WriteBack() override { target_ = *stored_; }
  std::string Text() const override { return row_->Current(); }
  void SetText(const std::string& t) override { row_->Show(t); }
  QLineEdit* edit_;
  QToolButton* browse_;
  std::optional<std::string> stored_;

 private:
  std::string& target_;
  std::string defaultExt_, filter_;
  std::optional<TStoredFileRow> row_;
};

class TSpinProp : public TProp {
 public:
  TSpinProp(TPropScrollbox& box, const std::string& name, std::int32_t& value, int width, int maximum, int minimum)
      : TProp(box, TPropKind::Spin, name), target_(value) {
    spin_ = new QSpinBox(Editor->PropPanel);
    spin_->setGeometry(4, 1, width, 22);
    // A maximum below the minimum narrows the range to the minimum alone: 5 and 0 give 5 to 5. The
    // range must come before the value, as Qt's default of 0 to 99 would clamp it; a value outside
    // the range is shown, and later written, as the nearest limit.
    spin_->setRange(minimum, std::max(minimum, maximum));
    spin_->setValue(value);
    QObject::connect(spin_, &QSpinBox::valueChanged, Editor, [this](int) { Changed(); });
  }
  void WriteBack() override { target_ = spin_->value(); }
  int IntValue() const override { return spin_->value(); }
  void SetIntValue(int v) override { spin_->setValue(v); }
  std::string Text() const override { return OwnText(spin_->text()); }
  QSpinBox* spin_;

 private:
  std::int32_t& target_;
};

class TRangeProp : public TProp {
 public:
  TRangeProp(TPropScrollbox& box, const std::string& name, std::string& minText, std::string& maxText)
      : TProp(box, TPropKind::Range, name), min_(minText), max_(maxText) {
    minEdit_ = new QLineEdit(ToQ(minText), Editor->PropPanel);
    minEdit_->setGeometry(4, 1, 64, 22);
    maxEdit_ = new QLineEdit(ToQ(maxText), Editor->PropPanel);
    maxEdit_->setGeometry(80, 1, 64, 22);
    QObject::connect(minEdit_, &QLineEdit::textChanged, Editor, [this](const QString&) { Changed(); });
    QObject::connect(maxEdit_, &QLineEdit::textChanged, Editor, [this](const QString&) { Changed(); });
  }
  bool Keeps() override {
    // The && stops at a refused minimum, so the focus stays there and is not moved on to the
    // maximum.
    return Keep(KeptOrRefused(minEdit_->text(), Name()), minEdit_) && Keep(KeptOrRefused(maxEdit_->text(), Name()), maxEdit_);
  }
  void WriteBack() override {
    min_ = *KeptQ(minEdit_->text());
    max_ = *KeptQ(maxEdit_->text());
  }
  std::string Text() const override { return OwnText(minEdit_->text()); }
  QLineEdit *minEdit_, *maxEdit_;

 private:
  std::string &min_, &max_;
};

class TDayTimeProp : public TProp {
 public:
  // Splits the time into three whole numbers, each with its own spin box at x = 4, 44 and 84.
  // WriteBack puts them together again, so fractions of a second are not kept, even when nothing
  // was edited.
  TDayTimeProp(TPropScrollbox& box, const std::string& name, double& time) : TProp(box, TPropKind::DayTime, name), target_(time) {
    int h, m, s;
    DayTimeToHMS(time, h, m, s);
    const int values[3] = {h, m, s};
    const int maxima[3] = {23, 59, 59};
    const char* hints[3] = {"H", "M", "S"};
    for (int i = 0; i < 3; ++i) {
      spins_[i] = new QSpinBox(Editor->PropPanel);
      spins_[i]->setGeometry(4 + 40 * i, 1, 40, 22);
      // The range is set first; the value would otherwise be clamped to Qt's default limits.
      spins_[i]->setRange(0, maxima[i]);
      spins_[i]->setValue(values[i]);
      spins_[i]->setToolTip(hints[i]);
      QObject::connect(spins_[i], &QSpinBox::valueChanged, Editor, [this](int) { Changed(); });
    }
  }
  void WriteBack() override { target_ = HMSToDayTime(spins_[0]->value(), spins_[1]->value(), spins_[2]->value()); }
  QSpinBox* spins_[3];

 private:
  double& target_;
};

// A label with the "..." button: format, sync, frame and dialog rows.
class TLabelProp : public TProp {
 public:
  TLabelProp(TPropScrollbox& box, TPropKind kind, const std::string& name) : TProp(box, kind, name) {
    label_ = new QLabel(Editor->PropPanel);
    label_->move(4, 4);
    // Lets a click on the text reach the panel, where it runs Execute just as the "..." button
    // does.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    Editor->ChangeBtn->show();
  }
  void Show(const QString& text) {
    label_->setText(text);
    label_->adjustSize();
  }
  std::string Text() const override { return OwnText(label_->text()); }
  QLabel* label_;
};

class TFormatProp : public TLabelProp {
 public:
  TFormatProp(TPropScrollbox& box, const std::string& name, TFormat& format) : TLabelProp(box, TPropKind::Format, name), format_(format) {
    Show(ToQ(FormatKindName(format.Options)));
  }
  void Execute() override {
    // EditFormat works on the caller's format itself, so an accepted change is in place before the
    // box's WriteBack runs.
    if (EditFormat(format_, Name(), Editor->window()) == mrOK) Show(ToQ(FormatKindName(format_.Options)));
  }

 private:
  TFormat& format_;
};

class TSyncProp : public TLabelProp {
 public:
  TSyncProp(TPropScrollbox& box, const std::string& name, std::string& text) : TLabelProp(box, TPropKind::Sync, name), text_(text) {
    Show("Synchron.");
    Show(ToQ(text));
  }
  void Execute() override {
    TSync_Dlg dlg(Editor->window());
    dlg.setWindowTitle(WideName);
    dlg.SetSyncText(text_);
    // The text is taken over only on acceptance, and at once: a host that lets its user cancel the
    // whole box must hand in a copy.
    if (dlg.exec() == QDialog::Accepted) {
      text_ = dlg.SyncText();
      Show(ToQ(text_));
    }
  }

 private:
  std::string& text_;
};

class TFrameProp : public TLabelProp {
 public:
  TFrameProp(TPropScrollbox& box, const std::string& name, std::string& prefix, std::string& suffix)
      : TLabelProp(box, TPropKind::Frame, name), prefix_(prefix), suffix_(suffix) {
    // The separator is for display only; prefix and suffix stay separate, so "(" and ")" appear as
    // "( // )".
    Show(ToQ(prefix + " // " + suffix));
  }
  void Execute() override {
    TFrame_Dlg dlg(Editor->window());
    dlg.setWindowTitle(WideName);
    dlg.SetTexts(prefix_, suffix_);
    if (dlg.exec() == QDialog::Accepted) {
      prefix_ = dlg.Prefix();
      suffix_ = dlg.Suffix();
      Show(ToQ(prefix_ + " // " + suffix_));
    }
  }

 private:
  std::string &prefix_, &suffix_;
};

class TDialogProp : public TLabelProp {
 public:
  TDialogProp(TPropScrollbox& box, const std::string& name, std::int32_t& result, std::function<int()> showModal)
      : TLabelProp(box, TPropKind::Dialog, name), result_(result), showModal_(std::move(showModal)) {
    QFont f = label_->font();
    f.setUnderline(true);
    label_->setFont(f);
    QPalette p = label_->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    label_->setPalette(p);
    Editor->PropPanel->setCursor(Qt::PointingHandCursor);
    // Called after the font is set, because Show fits the label to the text in its current font.
    Show(ToQ(Translate("Bearbeiten")));
  }
  // Stores the modal result at once, whatever it is; without a function the click counts as
  // cancelled.
  void Execute() override { result_ = showModal_ ? showModal_() : mrCancel; }

 private:
  std::int32_t& result_;
  std::function<int()> showModal_;
};

}  // namespace

// ---- the box ----------------------------------------------------------------------------

TPropScrollbox::TPropScrollbox(QWidget* parent) : TScrollBoxEx(parent) {
  setFrameShape(QFrame::NoFrame);
  // The content widget keeps the size that UpdateContentSize gives it rather than following the
  // viewport.
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setFixedWidth(18);
  content_ = new QWidget;
  content_->resize(0, 0);
  // The scroll area takes ownership of the content widget, on which the row editors are then
  // created.
  setWidget(content_);
}

// Runs while the content widget still exists, which Clear needs for its final resize.
TPropScrollbox::~TPropScrollbox() { Clear(); }

// Returns the first match when names repeat, or null. A folded caption carries "..." in its name
// and is not found under the plain one.
TProp* TPropScrollbox::FindProp(const std::string& name) {
  for (auto& r : Rows)
    if (r->Name() == name) return r.get();
  return nullptr;
}

TPropRow& TPropScrollbox::Row(int index) {
  if (index < 0 || index >= RowCount()) throw std::out_of_range("row index");
  return *Rows[static_cast<std::size_t>(index)];
}

// Takes ownership and places the row at the current total height. The returned reference stays
// valid while more rows are added, because the vector moves only the pointers; Clear ends it.
TProp& TPropScrollbox::Take(std::unique_ptr<TProp> prop, int height) {
  TPropEditor* e = prop->Editor;
  e->setGeometry(0, TotalHeight, std::max(TPropEditor::kMinWidth, viewport()->width()), height);
  // A child created after its parent was shown stays hidden until it is shown itself.
  e->show();
  TotalHeight += height;
  Rows.push_back(std::move(prop));
  UpdateContentSize();
  return *Rows.back();
}

void TPropScrollbox::UpdateContentSize() {
  int w = 0;
  // Hidden rows count too, so folding a section does not change the content width.
  for (auto& r : Rows) w = std::max(w, r->Editor->width());
  content_->resize(w, TotalHeight);
}

// Hidden rows get a position but add no height: with heights 16, 25 (hidden) and 25 the rows stand
// at 0, 16 and 16, and the total is 41.
void TPropScrollbox::ArrangeRows() {
  TotalHeight = 0;
  for (auto& r : Rows) {
    r->Editor->move(0, TotalHeight);
    if (r->Visible()) TotalHeight += r->Editor->height();
  }
  UpdateContentSize();
}

// Gives all rows one name width so that their value columns line up. A longest name of 140 pixels
// gives 150, and the result is at least 100. Captions are measured as well, although their name
// column is hidden.
void TPropScrollbox::FitNameColumn() {
  int widest = 0;
  for (auto& r : Rows) widest = std::max(widest, QFontMetrics(r->Editor->NameLabel->font()).horizontalAdvance(r->WideName));
  int w = std::max(100, widest + 10);
  for (auto& r : Rows) r->Editor->SetNameWidth(w);
}

// Shrinks or widens the rows to what their editors need. Run it after FitNameColumn, since each
// row's width is built on its name width.
void TPropScrollbox::FitWidth() {
  int extent = 0;
  for (auto& r : Rows) {
    if (r->Kind() == TPropKind::Caption) {
      // The cast is allowed only because the kind was tested first. The text is measured without
      // its left margin of 4, which the addition after the loop provides.
      extent = std::max(extent, static_cast<TCaptionProp&>(*r).CaptionWidth());
      continue;
    }
    for (QObject* o : r->Editor->PropPanel->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      // The "..." button is placed from the panel's right edge, so counting it would keep a wide
      // panel from shrinking.
      if (!w || w->isHidden() || w == r->Editor->ChangeBtn) continue;
      // QRect's right() is the last pixel inside: a field at 4 with width 200 has right() 203, so
      // its extent is 204 and the value column becomes 208.
      extent = std::max(extent, w->geometry().right() + 1);
    }
  }
  extent = std::max(100, extent + 4);
  for (auto& r : Rows) {
    TPropEditor* e = r->Editor;
    int width = e->NameWidth() + extent;
    if (width < TPropEditor::kMinWidth) {
      // The shortfall goes to the name column, and the value column keeps the measured extent.
      e->SetNameWidth(e->NameWidth() + TPropEditor::kMinWidth - width);
      width = TPropEditor::kMinWidth;
    }
    e->resize(width, e->height());
    // Qt delays the resize event of a widget that is not visible, so the parts are placed
    // explicitly. The caption's Layout below reads the panel width set here.
    e->Relayout();
    if (r->Kind() == TPropKind::Caption) static_cast<TCaptionProp&>(*r).Layout();
  }
  UpdateContentSize();
}

// Folds or unfolds the rows from this caption to the next one or the end. The header must be a row
// of this box, because the search result is stepped past without a test.
void TPropScrollbox::CaptionClick(TProp& header) {
  TPropEditor* e = header.Editor;
  e->Folded = !e->Folded;
  std::string name = header.Name();
  if (e->Folded)
    name += "...";
  else
    name.resize(name.size() >= 3 ? name.size() - 3 : 0);
  header.SetName(name);
  auto it = std::find_if(Rows.begin(), Rows.end(), [&](auto& p) { return p.get() == &header; });
  bool nextHeader = false;
  for (++it; it != Rows.end(); ++it) {
    if ((*it)->Kind() == TPropKind::Caption) {
      nextHeader = true;
      break;
    }
    (*it)->SetVisible(!(*it)->Visible());
  }
  // Below the last caption the list is scrolled to its top before the heights change.
  if (!nextHeader) verticalScrollBar()->setValue(0);
  ArrangeRows();
  // Called last, so a listener already finds the new positions and TotalHeight.
  if (OnRowsChanged) OnRowsChanged();
}

bool TPropScrollbox::WriteBack() {
  // Every row's text is looked at before any is written: a refused one writes none, and its
  // editor keeps what was typed for the user to mend.
  for (auto& r : Rows)
    if (!r->Keeps()) return false;
  // Reached only when no row refused, which is what lets the rows dereference their converted
  // texts.
  for (auto& r : Rows) r->WriteBack();
  return true;
}

void TPropScrollbox::Prepare() {
  for (auto& r : Rows) r->Prepare();
}

void TPropScrollbox::Clear() {
  // Destroys the rows and with them their editors, so references returned by the Add functions and
  // pointers from FindProp must not be used afterwards.
  Rows.clear();
  TotalHeight = 0;
  UpdateContentSize();
}

TPropRow& TPropScrollbox::AddColorProp(const std::string& name, std::int32_t& colour) {
  return Take(std::make_unique<TColorProp>(*this, name, colour), kRowHeight);
}

TPropRow& TPropScrollbox::AddComboProp(const std::string& name, std::int32_t& index, int width, const std::vector<std::string>& items) {
  return Take(std::make_unique<TComboProp>(*this, TPropKind::Combo, name, index, width, items), kRowHeight);
}

TPropRow& TPropScrollbox::AddImageComboProp(const std::string& name, std::int32_t& index, const std::string& imageList, int width,
                                            const std::vector<std::string>& items) {
  // Starts with an empty list because the constructor fills the items before images_ is set. Its
  // index is lost on the empty list as well, so items and index are both set again below, in that
  // order.
  auto p = std::make_unique<TComboProp>(*this, TPropKind::ImageCombo, name, index, width, std::vector<std::string>{});
  p->images_ = PropImageList(imageList);
  int imageHeight = 16;
  if (p->images_ && !p->images_->empty()) {
    QSize s = p->images_->front().size();
    // The first picture sets the size for the whole list: 32 pixels high gives a combo of 38 and a
    // row of 40. Without pictures the height of 16 gives 22 and 24.
    imageHeight = s.height();
    p->combo_->setIconSize(s);
  }
  p->combo_->setFixedHeight(std::max(22, imageHeight + 6));
  p->SetItems(items);
  p->SetItemIndex(index);
  return Take(std::move(p), imageHeight + 8);
}

TPropRow& TPropScrollbox::AddEditComboProp(const std::string& name, std::string& text, int width, const std::vector<std::string>& items) {
  return Take(std::make_unique<TEditComboProp>(*this, name, text, width, items), kRowHeight);
}

TPropRow& TPropScrollbox::AddCaptionProp(const std::string& name) {
  return Take(std::make_unique<TCaptionProp>(*this, name), 16);
}

TPropRow& TPropScrollbox::AddEditProp(const std::string& name, std::string& text, int width, int maxLength) {
  return Take(std::make_unique<TEditProp>(*this, name, text, width, maxLength), kRowHeight);
}

TPropRow& TPropScrollbox::AddMemoProp(const std::string& name, std::vector<std::string>& lines, int height, int width) {
  // The memo starts at y = 1, so the extra 5 leave 4 pixels below it.
  return Take(std::make_unique<TMemoProp>(*this, name, lines, height, width), height + 5);
}

TPropRow& TPropScrollbox::AddCheckProp(const std::string& name, bool& flag) {
  return Take(std::make_unique<TCheckProp>(*this, name, flag), kRowHeight);
}

TPropRow& TPropScrollbox::AddFileProp(const std::string& name, std::string& fileName, const std::string& defaultExt,
                                      const std::string& filter, int width, int maxLength) {
  return Take(std::make_unique<TFileProp>(*this, TPropKind::File, name, fileName, defaultExt, filter, width, maxLength), kRowHeight);
}

// Same row class as AddFileProp; the SaveFile kind makes Browse ask for a file to write, with the
// overwrite prompt.
TPropRow& TPropScrollbox::AddSaveFileProp(const std::string& name, std::string& fileName, const std::string& defaultExt,
                                          const std::string& filter, int width, int maxLength) {
  return Take(std::make_unique<TFileProp>(*this, TPropKind::SaveFile, name, fileName, defaultExt, filter, width, maxLength),
              kRowHeight);
}

TPropRow& TPropScrollbox::AddSpinProp(const std::string& name, std::int32_t& value, int width, int maximum, int minimum) {
  return Take(std::make_unique<TSpinProp>(*this, name, value, width, maximum, minimum), kRowHeight);
}

TPropRow& TPropScrollbox::AddRangeProp(const std::string& name, std::string& minText, int, std::string& maxText) {
  return Take(std::make_unique<TRangeProp>(*this, name, minText, maxText), kRowHeight);
}

TPropRow& TPropScrollbox::AddDayTimeProp(const std::string& name, double& timeOfDay) {
  return Take(std::make_unique<TDayTimeProp>(*this, name, timeOfDay), kRowHeight);
}

TPropRow& TPropScrollbox::AddFormatProp(const std::string& name, TFormat& format) {
  return Take(std::make_unique<TFormatProp>(*this, name, format), kRowHeight);
}

TPropRow& TPropScrollbox::AddSyncProp(const std::string& name, std::string& syncText) {
  return Take(std::make_unique<TSyncProp>(*this, name, syncText), kRowHeight);
}

TPropRow& TPropScrollbox::AddFrameProp(const std::string& name, std::string& prefix, std::string& suffix) {
  return Take(std::make_unique<TFrameProp>(*this, name, prefix, suffix), kRowHeight);
}

TPropRow& TPropScrollbox::AddDialogProp(const std::string& name, std::int32_t& modalResult, std::function<int()> showModal) {
  return Take(std::make_unique<TDialogProp>(*this, name, modalResult, std::move(showModal)), kRowHeight);
}

TPropRow& TPropScrollbox::AddFontNameProp(const std::string& name, TFont& font) {
  // This row is built behind PropRows.h, but it is placed and owned like the others.
  return Take(NewFontNameProp(*this, name, font), kRowHeight);
}

TPropRow& TPropScrollbox::AddFontStyleProp(const std::string& name, TFont& font) {
  return Take(NewFontStyleProp(*this, name, font), kRowHeight);
}

TPropRow& TPropScrollbox::AddHotkeyProp(const std::string& name, THotkey& hotkey, const std::vector<std::string>* actions) {
  return Take(NewHotkeyProp(*this, name, hotkey, actions), kRowHeight);
}
