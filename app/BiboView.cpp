#include "app/BiboView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/MainSettings.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

namespace {

QString ByLanguage(const char* de, const char* en, const char* fr) {
  return QString::fromUtf8(LanguageIndex == 1 ? en : LanguageIndex == 2 ? fr : de);
}
std::string AnsiByLanguage(const char* de, const char* en, const char* fr) {
  return Utf8ToAnsi(LanguageIndex == 1 ? en : LanguageIndex == 2 ? fr : de);
}

char AnsiUpperChar(char ch) {
  auto c = static_cast<unsigned char>(ch);
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c = static_cast<unsigned char>(c - 32);
  return static_cast<char>(c);
}

bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return AnsiUpperChar(x) < AnsiUpperChar(y); });
}

// The macro files of a folder ("*.mak", any case), sorted by name as a file list shows them.
std::vector<std::string> MakroFiles(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& de : std::filesystem::directory_iterator(files::OsPath(folder), ec)) {
    if (!de.is_regular_file(ec)) continue;
    std::string name = files::FromOsPath(de.path().filename().string());
    if (name.size() < 5) continue;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = AnsiUpperChar(c);
    if (ext == ".MAK") out.push_back(name);
  }
  std::sort(out.begin(), out.end(), LessNoCase);
  return out;
}

// Puts the file's name in front of every message shown while it is read, so that the user
// learns which macro file was left out.
class FileNamedUi : public ui::UiServices {
 public:
  FileNamedUi(ui::UiServices& inner, std::string file) : inner_(inner), file_(std::move(file)) {}
  ui::Answer MessageBox(const std::string& caption, const std::string& text, ui::Buttons b, ui::Icon i) override {
    return inner_.MessageBox(caption, "\"" + file_ + "\":\r" + text, b, i);
  }
  ui::Answer MessageBoxEnter(const std::string& caption, const std::string& text, ui::Buttons b, ui::Icon i,
                             ui::Answer enter) override {
    return inner_.MessageBoxEnter(caption, "\"" + file_ + "\":\r" + text, b, i, enter);
  }
  std::optional<std::string> OpenFileDialog(const ui::FileDialogSetup& s) override { return inner_.OpenFileDialog(s); }
  std::optional<std::string> SaveFileDialog(const ui::FileDialogSetup& s) override { return inner_.SaveFileDialog(s); }
  void SetBusyCursor(bool busy) override { inner_.SetBusyCursor(busy); }

 private:
  ui::UiServices& inner_;
  std::string file_;
};

std::string WithoutExtension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// ---- TBiboView ---------------------------------------------------------------------------------

TBiboView::TBiboView(TBibo& bibo, QWidget* parent) : QWidget(parent), bibo_(bibo) {
  setObjectName("Bibo");
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBiboView::paintEvent(QPaintEvent*) {
  if (bibo_.NoPaint) return;
  QtCanvas c(this);
  bibo_.Paint(c, width(), height());
}

void TBiboView::mousePressEvent(QMouseEvent* e) {
  TBibo::Button b = e->button() == Qt::LeftButton    ? TBibo::Button::Left
                    : e->button() == Qt::RightButton ? TBibo::Button::Right
                                                     : TBibo::Button::Middle;
  const QPoint p = e->position().toPoint();
  const bool left = b == TBibo::Button::Left;
  if (left && OnPressBegin) OnPressBegin();
  bibo_.MouseDown(b, p.x(), p.y());
  if (left) {
    leftDown_ = true;
    if (OnPressed) OnPressed();
  }
  if (b == TBibo::Button::Right && Popup && bibo_.Enabled) Popup->popup(e->globalPosition().toPoint());
}

void TBiboView::mouseMoveEvent(QMouseEvent* e) {
  if (leftDown_ && (e->buttons() & Qt::LeftButton) && OnDragMove) OnDragMove(e->globalPosition().toPoint());
}

void TBiboView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !leftDown_) return;
  leftDown_ = false;
  if (OnReleased) OnReleased(e->globalPosition().toPoint());
}

// ---- TBiboPanel --------------------------------------------------------------------------------

TBiboPanel::TBiboPanel(TProject& project, bool compiledMode, QWidget* parent)
    : QWidget(parent), project_(project), compiledMode_(compiledMode), bibo_(std::make_unique<TBibo>()) {
  setObjectName("P_Bibo");
  // Beside the executable (also before the program folder is known, as in tests).
  BiboFolder = (ProgramFolder.empty() ? files::ProgramDir() : ProgramFolder) + "EXP_BIBO/";
  kategorien_ = FillKategorien(LanguageIndex);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(2, 2, 2, 2);
  top->setSpacing(2);

  BiboButton = new QToolButton(this);
  BiboButton->setObjectName("BiboButton");
  BiboButton->setPopupMode(QToolButton::InstantPopup);
  BiboButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  BiboButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  top->addWidget(BiboButton);

  auto* row = new QHBoxLayout();
  sb_BiboMinus = new QToolButton(this);
  sb_BiboMinus->setObjectName("sb_BiboMinus");
  sb_BiboMinus->setArrowType(Qt::UpArrow);
  sb_BiboPlus = new QToolButton(this);
  sb_BiboPlus->setObjectName("sb_BiboPlus");
  sb_BiboPlus->setArrowType(Qt::DownArrow);
  SearchBtn = new QToolButton(this);
  SearchBtn->setObjectName("SearchBtn");
  SearchBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Pressed while its list is open: a second click that hides it is no surprise.
  SearchBtn->setCheckable(true);
  SearchBtn->installEventFilter(this);
  row->addWidget(sb_BiboMinus);
  row->addWidget(sb_BiboPlus);
  row->addWidget(SearchBtn, 1);
  top->addLayout(row);

  SearchPanel = new QWidget(this);
  SearchPanel->setObjectName("SearchPanel");
  auto* sp = new QVBoxLayout(SearchPanel);
  sp->setContentsMargins(0, 0, 0, 0);
  SearchEdit = new QLineEdit(SearchPanel);
  SearchEdit->setObjectName("SearchEdit");
  SearchResultListbox = new QListWidget(SearchPanel);
  SearchResultListbox->setObjectName("SearchResultListbox");
  SearchResultListbox->setContextMenuPolicy(Qt::CustomContextMenu);
  sp->addWidget(SearchEdit);
  sp->addWidget(SearchResultListbox);
  SearchPanel->hide();
  top->addWidget(SearchPanel, 1);

  MakroPathEdit = new QLineEdit(this);
  MakroPathEdit->setObjectName("MakroPathEdit");
  MakroPathEdit->hide();
  top->addWidget(MakroPathEdit);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->hide();
  top->addWidget(ProgressBar1);

  SB_Bibliothek = new QScrollArea(this);
  SB_Bibliothek->setObjectName("SB_Bibliothek");
  SB_Bibliothek->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SB_Bibliothek->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SB_Bibliothek->setWidgetResizable(false);
  view_ = new TBiboView(*bibo_, SB_Bibliothek);
  SB_Bibliothek->setWidget(view_);
  SB_Bibliothek->viewport()->installEventFilter(this);
  top->addWidget(SB_Bibliothek, 3);

  cb_NurText = new QCheckBox(this);
  cb_NurText->setObjectName("cb_NurText");
  top->addWidget(cb_NurText);

  BuildMenu();
  view_->Popup = popup_;
  searchPopup_ = new QMenu(this);
  searchPopup_->setObjectName("SearchPopup");
  QAction* add = searchPopup_->addAction(QString());
  add->setObjectName("SearchAdd");
  connect(add, &QAction::triggered, this, [this] { SearchAddClick(); });
  connect(searchPopup_, &QMenu::aboutToShow, this,
          [this, add] { add->setEnabled(SearchResultListbox->currentItem() != nullptr); });
  connect(SearchResultListbox, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { searchPopup_->popup(SearchResultListbox->viewport()->mapToGlobal(p)); });
  // A click arms the result as a click on the strip's entry does. It comes at the release and
  // arms once the release is through, so that the new part never follows a pressed mouse; the
  // clicks that follow while it still follows (a double click's) arm nothing more.
  connect(SearchResultListbox, &QListWidget::itemClicked, this, [this] {
    QMetaObject::invokeMethod(
        this,
        [this] {
          const TPlatine* board = project_.AktPlatine();
          if (board && board->Mode != TPlatine::kModePaste) SearchAddClick();
        },
        Qt::QueuedConnection);
  });
  connect(SearchEdit, &QLineEdit::textChanged, this, [this] { RefillResults(); });
  connect(SearchBtn, &QToolButton::clicked, this, [this] { SearchBtnClick(); });
  connect(sb_BiboPlus, &QToolButton::clicked, this, [this] { SB_BiboPlusClick(); });
  connect(sb_BiboMinus, &QToolButton::clicked, this, [this] { SB_BiboMinusClick(); });
  connect(cb_NurText, &QCheckBox::clicked, this, [this] { CB_NurTextClick(); });
  connect(MakroPathEdit, &QLineEdit::textChanged, this, [this] { MakroPathEditChange(); });

  Localize();
  bibo_->OnChanged = [this] { FitStrip(); };
  bibo_->OnDropBauteil = [this](TBibo&, const ByteBuffer& s) { BiboDropBauteil(s); };
  bibo_->OnDropMakro = [this](TBibo&, const ByteBuffer&) { BiboDropMakro(); };
  setMinimumWidth(150);
}

TBiboPanel::~TBiboPanel() {
  // The strip's widget paints the model: no callbacks into a half-destroyed panel.
  bibo_->OnChanged = nullptr;
  bibo_->OnDropBauteil = nullptr;
  bibo_->OnDropMakro = nullptr;
}

void TBiboPanel::BuildMenu() {
  popup_ = new QMenu(this);
  popup_->setObjectName("PopupBibo");
  static const char* const names[kMenuTopCount] = {"Frontplattenelemente2", "Frontplattenelemente1", "Analoges1",
                                                   "Diverses1",            "Hardware1",             "N12",
                                                   "Makros1",              "N15",                   "Del1"};
  const auto& menu = BiboMenu();
  for (int g = 0; g < kMenuTopCount; ++g) {
    if (g < 5) {
      QMenu* sub = popup_->addMenu(QString());
      sub->setObjectName(names[g]);
      for (int k : menu[static_cast<std::size_t>(g)]) {
        if (k == kSeparatorTag) {
          sub->addSeparator();
          continue;
        }
        // "&&" in a caption is one ampersand, not a mnemonic.
        QAction* a = sub->addAction(QString());
        a->setObjectName(QString("Kategorie%1").arg(k));
        a->setData(k);
        connect(a, &QAction::triggered, this, [this, k] { LoadKategorie(k); });
      }
    } else if (g == kMenuMakros) {
      QAction* a = popup_->addAction(QString());
      a->setObjectName(names[g]);
      connect(a, &QAction::triggered, this, [this] { MakroClick(); });
    } else if (g == kMenuDelete) {
      Del1 = popup_->addAction(QString());
      Del1->setObjectName(names[g]);
      Del1->setVisible(false);
      connect(Del1, &QAction::triggered, this, [this] { Del1Click(); });
    } else {
      popup_->addSeparator()->setObjectName(names[g]);
    }
  }
  connect(popup_, &QMenu::aboutToShow, this, [this] { PopupBiboPopup(); });
  BiboButton->setMenu(popup_);
}

// Every text of the library in the current language: the menu, the button of the shown
// library, the quick search and the text-only option follow a change of language at once.
void TBiboPanel::Localize() {
  const int lang = LanguageIndex;
  kategorien_ = FillKategorien(lang);
  // "&Bearbeiten" holds B in the menu bar.
  popup_->setTitle(ByLanguage("B&ibliothek", "&Library", "&Librairie"));
  int g = 0;
  for (QAction* top : popup_->actions()) {
    if (g >= kMenuTopCount) break;
    if (QMenu* sub = top->menu()) {
      sub->setTitle(ToQ(BiboMenuCaption(g, lang)));
      for (QAction* a : sub->actions())
        if (!a->isSeparator()) a->setText(ToQ(kategorien_[static_cast<std::size_t>(a->data().toInt())].Caption));
    } else if (g == kMenuMakros) {
      top->setText(ToQ(BiboMenuCaption(g, lang)));
    } else if (g == kMenuDelete && !top->isVisible()) {  // a shown one names its macro
      top->setText(ToQ(BiboMenuCaption(g, lang)));
    }
    ++g;
  }
  sb_BiboMinus->setToolTip(ByLanguage("Vorherige Seite", "Previous page", "Page précédente"));
  sb_BiboPlus->setToolTip(ByLanguage("Nächste Seite", "Next page", "Page suivante"));
  SearchBtn->setText(ByLanguage("Schnell finden...", "Quick find...", "Trouvaille rapide..."));
  cb_NurText->setText(ByLanguage("Nur Text", "Text only", "Texte seul"));
  if (!searchPopup_->actions().isEmpty())
    searchPopup_->actions().first()->setText(ByLanguage("Zum Projekt hinzufügen", "Add to project", "Ajoutez au projet"));
  // The shown library's button.
  QString caption = tag_ == kMakroTag ? ToQ(MakroCaption(lang))
                                      : ToQ(kategorien_[static_cast<std::size_t>(std::clamp(tag_, 0, kKategorieCount - 1))].Caption);
  BiboButton->setText(caption);
  BiboButton->setToolTip(caption);
  // The quick search lists and finds the names the library shows, in the language chosen now.
  if (searchBuilt_) BuildSearchIndex();
}

void TBiboPanel::ShowError(const std::string& text) {
  ui::Ui().MessageBox("Kelvanto", text, ui::Buttons::OK, ui::Icon::Error);
}

void TBiboPanel::FitStrip() {
  if (bibo_->NoPaint) return;
  const int w = SB_Bibliothek->viewport()->width();
  bibo_->SetWidthPx(w);
  bibo_->Layout();
  int h = bibo_->HeightPx();
  // A strip lower than its box is as high as the box, plus a little.
  if (h < SB_Bibliothek->viewport()->height()) h = SB_Bibliothek->viewport()->height() + 10;
  view_->resize(w, h);
  view_->update();
}

void TBiboPanel::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  FitStrip();
}

void TBiboPanel::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!searchBuilt_ && !compiledMode_) {
    searchBuilt_ = true;
    BuildSearchIndex();
  }
  FitStrip();
}

void TBiboPanel::Load(const std::string& file) {
  bibo_->SetWidthPx(SB_Bibliothek->viewport()->width());
  try {
    bibo_->LoadFromFile(file);
  } catch (const EBiboError& e) {
    ShowError(e.what());
  }
  FitStrip();
}

void TBiboPanel::LoadKategorie(int k) {
  if (k < 0 || k >= kKategorieCount) k = kStartKategorie;
  MakroPathEdit->hide();
  const TBiboKategorie& kat = kategorien_[static_cast<std::size_t>(k)];
  tag_ = k;
  QString caption = ToQ(kat.Caption);
  BiboButton->setText(caption);
  BiboButton->setToolTip(caption);
  BiboButton->setProperty("glyph", BiboGroupGlyph(kat.Gruppe));
  // Case-insensitive lookup: the names in the table are spelled as the files always were.
  auto found = files::FindNoCase(BiboFolder, kat.Datei);
  Load(found ? *found : BiboFolder + kat.Datei);
  SB_Bibliothek->verticalScrollBar()->setValue(0);
}

void TBiboPanel::SB_BiboPlusClick() { LoadKategorie(NextKategorie(tag_)); }
void TBiboPanel::SB_BiboMinusClick() { LoadKategorie(PrevKategorie(tag_)); }

void TBiboPanel::CB_NurTextClick() {
  bibo_->TextOnly = cb_NurText->isChecked();
  bibo_->Layout();
  FitStrip();
}

void TBiboPanel::SetRunning(bool running) {
  bibo_->Enabled = !running;
  for (QWidget* w : std::initializer_list<QWidget*>{BiboButton, sb_BiboPlus, sb_BiboMinus, SearchBtn, cb_NurText,
                                                    MakroPathEdit, SearchPanel})
    w->setEnabled(!running);
  view_->update();
}

void TBiboPanel::ShowUserLibrary() {
  if (tag_ < 0)
    MakroClick();
  else
    LoadKategorie(tag_);
}

bool TBiboPanel::eventFilter(QObject* watched, QEvent* e) {
  if (watched == SearchBtn) NoteSearchPress(e);
  if (watched == SB_Bibliothek->viewport()) {
    if (e->type() == QEvent::Resize) {
      FitStrip();
    } else if (e->type() == QEvent::Wheel) {
      auto* we = static_cast<QWheelEvent*>(e);
      const int notches = we->angleDelta().y() / 120;
      if (notches == 0) return true;
      if (we->buttons() & Qt::MiddleButton) {
        if (notches > 0)
          SB_BiboMinusClick();
        else
          SB_BiboPlusClick();
      } else {
        QScrollBar* sb = SB_Bibliothek->verticalScrollBar();
        sb->setValue(sb->value() - notches * std::max(1, sb->maximum() / 10));
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

// ---- placing ------------------------------------------------------------------------------------

void TBiboPanel::BiboDropBauteil(const ByteBuffer& stream) {
  TPlatine* board = project_.AktPlatine();
  if (!board) return;
  board->PasteFromLibrary = true;
  try {
    board->PasteFromStream(stream, 44);
  } catch (const std::exception& e) {
    board->PasteFromLibrary = false;
    ShowError(e.what());
    return;
  }
  board->Repaint();
  if (OnAfterDrop) OnAfterDrop();
  if (project_.OnPlaceAtMouse) {
    project_.OnPlaceAtMouse(*board);  // the view lets it follow the mouse and ends the drop
  } else {
    LibraryDropEnded(*board, true);
  }
}

void TBiboPanel::BiboDropMakro() {
  TBibo& b = *bibo_;
  if (b.LastMakro < 0 || b.LastMakro >= static_cast<int>(b.MakroPaths.size())) return;
  TPlatine* board = project_.AktPlatine();
  if (board) project_.ImportMakro(b.MakroPaths[static_cast<std::size_t>(b.LastMakro)], true, *board);
}

bool TBiboPanel::PlaceClass(const std::string& classText) {
  std::unique_ptr<TBauteil> obj;
  try {
    const auto createFor = BiboHardwareHooks().CreateFor;
    if (classText.rfind("Hardware", 0) == 0) {
      if (createFor) obj = createFor(classText.substr(8, 100));
    } else if (FindBauteilClass(classText) || !createFor) {
      obj = CreateBauteil(classText);
    } else {
      // A device interface's class name: the interface wrapped in its hardware component.
      obj = createFor(classText);
      if (!obj) obj = CreateBauteil(classText);
    }
  } catch (const std::exception& e) {
    ShowError(e.what());
    return false;
  }
  if (!obj) return false;
  TPlatine* board = project_.AktPlatine();
  if (!board) return false;
  board->SelectAll(false);
  // Through a stream of its own, like a library click: the copy buffer keeps what it holds.
  BiboDropBauteil(OneObjectStream(*obj));
  return true;
}

// ---- quick search -------------------------------------------------------------------------------

void TBiboPanel::BuildSearchIndex() {
  searchBuilt_ = true;
  std::vector<std::string> errors;
  search_ = ::BuildSearchIndex(*bibo_, BiboFolder, [&](const std::string& e) { errors.push_back(e); });
  for (const std::string& e : errors) ShowError(e);
  RefillResults();
  ShowUserLibrary();
}

// The button shows the list or hides it. A click while the list is open but the typing goes
// elsewhere (the board, the panel) brings the typing back to the search, as does the second
// click of a double click; only a click while the user types in the search hides it. Hidden,
// the keyboard stays on the button: what is typed next never goes to the board or a panel
// element the user did not choose.
void TBiboPanel::SearchBtnClick() {
  const bool open = !SearchPanel->isHidden();
  const bool typing = SearchPanel->isAncestorOf(QApplication::focusWidget());
  const bool secondOfDouble = std::exchange(searchSecondOfDouble_, false);
  if (open && typing && !secondOfDouble) {
    SearchBtn->setFocus(Qt::OtherFocusReason);
    SearchPanel->hide();
  } else {
    SearchPanel->show();
    SearchEdit->setFocus(Qt::OtherFocusReason);
    SearchEdit->selectAll();
  }
  SearchBtn->setChecked(!SearchPanel->isHidden());
}

// Whether two clicks were a double click is told by the times the mouse gave its presses, as the
// toolkit tells it: when the program gets round to handling them says nothing about the user's
// hand, and a busy machine handles a quick pair late or a slow pair at once. A press the toolkit
// delivers as a double click counts as such; the stamps decide for presses it hands on plainly.
void TBiboPanel::NoteSearchPress(QEvent* e) {
  const QEvent::Type type = e->type();
  if (type == QEvent::KeyPress) {
    searchSecondOfDouble_ = false;  // a click by the keyboard is never half of a double click
    return;
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return;
  const auto* me = static_cast<QMouseEvent*>(e);
  if (me->button() != Qt::LeftButton) return;
  const quint64 stamp = me->timestamp();
  const QPointF at = me->globalPosition();
  const int distance = QApplication::styleHints()->mouseDoubleClickDistance();
  const bool near = (at - searchPressAt_).manhattanLength() <= distance;
  const bool quick = stamp >= searchPressStamp_ &&
                     stamp - searchPressStamp_ < static_cast<quint64>(QApplication::doubleClickInterval());
  // A double click's press may reach the button as a press and again as the double click itself.
  if (searchSecondOfDouble_ && stamp == searchPressStamp_) return;
  const bool second = type == QEvent::MouseButtonDblClick || (searchPressed_ && quick && near);
  searchSecondOfDouble_ = second;
  // A third press begins a new pair, as the toolkit counts.
  searchPressed_ = !second;
  searchPressStamp_ = stamp;
  searchPressAt_ = at;
}

void TBiboPanel::SetSearchText(const std::string& text) { SearchEdit->setText(ToQ(text)); }

void TBiboPanel::RefillResults() {
  SearchResultListbox->clear();
  for (int i : SearchFilter(search_.Texts.size() == search_.Names.size() ? search_.Texts : search_.Names,
                            LossyFromQ(SearchEdit->text())))
    SearchResultListbox->addItem(ToQ(search_.Names[static_cast<std::size_t>(i)]));
}

std::vector<std::string> TBiboPanel::SearchResults() const {
  std::vector<std::string> out;
  for (int i = 0; i < SearchResultListbox->count(); ++i) out.push_back(OwnText(SearchResultListbox->item(i)->text()));
  return out;
}

void TBiboPanel::SearchAddClick() {
  QListWidgetItem* item = SearchResultListbox->currentItem();
  if (!item) return;
  int i = FindSearchName(search_, OwnText(item->text()));
  if (i < 0) return;
  PlaceClass(search_.Classes[static_cast<std::size_t>(i)]);
}

// ---- macro library ------------------------------------------------------------------------------

void TBiboPanel::MakroClick() {
  if (rebuilding_) return;
  rebuilding_ = true;
  struct Done {
    bool& f;
    ~Done() { f = false; }
  } done{rebuilding_};

  std::string& folder = project_.MakroFolder;
  if (folder.empty() || !files::DirExists(folder)) {
    folder = ProgramFolder;
    if (auto m = files::FindNoCase(ProgramFolder, "MAKROS"); m && files::DirExists(*m)) folder = *m;
  }
  folder = files::WithSlash(folder);
  {
    QSignalBlocker block(MakroPathEdit);
    MakroPathEdit->setText(PathQ(folder));
  }
  tag_ = kMakroTag;
  BiboButton->setText(ToQ(MakroCaption(LanguageIndex)));
  BiboButton->setToolTip(BiboButton->text());
  BiboButton->setProperty("glyph", BiboGroupGlyph(-1));

  const std::vector<std::string> names = MakroFiles(folder);
  SB_Bibliothek->hide();
  ProgressBar1->setValue(0);
  ProgressBar1->show();

  // The macros are read onto a board of their own, wired like every board of the project so
  // that their panel parts come and go with them; nothing of it stays behind.
  std::unique_ptr<TPlatine> temp = project_.CreatePlatine();
  std::vector<TMakro*> makros;
  std::vector<std::string> paths;
  std::vector<std::string> shownNames;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string path = folder + names[i];
    // A file that cannot be read is reported by the import, under its name, and left out.
    ui::UiServices& outer = ui::Ui();
    FileNamedUi named(outer, path);
    ui::SetUi(&named);
    TMakro* m = nullptr;
    try {
      m = project_.ImportMakro(path, false, *temp);
    } catch (...) {
      ui::SetUi(&outer);
      throw;
    }
    ui::SetUi(&outer);
    if (m) {
      m->OnReadMakro = nullptr;
      m->OnWriteMakro = nullptr;
      makros.push_back(m);
      paths.push_back(path);
      shownNames.push_back(WithoutExtension(names[i]).substr(0, 10));
    }
    ProgressBar1->setValue(static_cast<int>((i + 1) * 100 / names.size()));
  }

  // The strip reads its entries from a library file, written into the process's private
  // temporary folder.
  const std::string tempFile = files::TempDir() + "Temp.bib";
  std::vector<TBauteil*> entries(makros.begin(), makros.end());
  bool written = false;
  try {
    written = files::WriteAllAtomic(tempFile, WriteBiboFile(entries));
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
  bibo_->SetWidthPx(SB_Bibliothek->viewport()->width());
  if (written) {
    try {
      bibo_->LoadFromFile(tempFile);
    } catch (const EBiboError& e) {
      ShowError(e.what());
    }
  } else {
    bibo_->Clear();
  }
  const int n = std::min(bibo_->Count(), static_cast<int>(makros.size()));
  bibo_->MakroPaths.assign(paths.begin(), paths.begin() + n);
  for (int i = 0; i < n; ++i) {
    auto* m = dynamic_cast<TMakro*>(&bibo_->Entry(i));
    if (!m) continue;
    m->SetMakroName(shownNames[static_cast<std::size_t>(i)]);
    if (TPlatine* inner = makros[static_cast<std::size_t>(i)]->InnerBoard()) {
      m->SetPinCount(inner->CountMakroPins());
      for (int a = 1; a <= m->PinTotal(); ++a) m->SetPinName(a, inner->MakroPinName(a));
    }
  }
  bibo_->Layout();

  temp->SelectAll(true);
  temp->DeleteSelected();
  temp.reset();
  files::RemoveFile(tempFile);

  MakroPathEdit->setToolTip(PathQ(folder));
  MakroPathEdit->show();
  ProgressBar1->hide();
  SB_Bibliothek->show();
  SB_Bibliothek->verticalScrollBar()->setValue(0);
  FitStrip();
}

void TBiboPanel::MakroPathEditChange() {
  if (!MakroPathEdit->isVisible() || rebuilding_) return;
  std::string text = FromPathQ(MakroPathEdit->text());
  if (text.empty() || !files::DirExists(text)) return;
  // The settings file keeps this folder for the next start: one it cannot keep whole is refused
  // here, and the library stays on the folder it shows.
  if (!SettingsCanKeepMacroFolder(text)) {
    const std::string caption = MakroCaption(LanguageIndex);
    const std::string message = ByLanguage(
        "Dieser Name enth\xE4lt Zeichen, die die Einstellungsdatei nicht speichern kann: " + text +
            "; bitte einen anderen Ordner w\xE4hlen",
        "This name holds letters the settings file cannot store: " + text + "; choose another folder",
        "Ce nom contient des lettres que le fichier de param\xE8tres ne peut pas enregistrer : " + text +
            " ; choisissez un autre dossier");
    if (!devnotes::Add(caption, message)) ui::Ui().MessageBox(caption, message, ui::Buttons::OK, ui::Icon::Warning);
    return;
  }
  project_.MakroFolder = text;
  MakroPathEdit->setToolTip(PathQ(text));
  MakroClick();
}

void TBiboPanel::PopupBiboPopup() {
  TBibo& b = *bibo_;
  if (b.LastMakro >= 0 && b.LastMakro < b.Count() && b.LastMakro < static_cast<int>(b.MakroPaths.size())) {
    auto* m = dynamic_cast<TMakro*>(&b.Entry(b.LastMakro));
    deleteName_ = m ? m->BiboName() : std::string();
    deletePath_ = b.MakroPaths[static_cast<std::size_t>(b.LastMakro)];
    Del1->setText(ByLanguage("Makro löschen: ", "Delete macro: ", "Effacer macro: ") + ToQ(deleteName_));
    Del1->setVisible(true);
    b.LastMakro = -1;
  } else {
    Del1->setVisible(false);
  }
}

void TBiboPanel::Del1Click() {
  if (deletePath_.empty()) return;
  const std::string file = files::FileNamePart(deletePath_);
  std::string text = AnsiByLanguage("Möchten Sie das Makro \"", "OK to delete macro \"", "OK pour effacer la macro \"") + file +
                     AnsiByLanguage("\" wirklich löschen?", "\" ?", "\" ?");
  std::string title = AnsiByLanguage("Makro löschen", "Delete macro", "Effacer macro");
  if (ui::Ui().MessageBox(title, text, ui::Buttons::OKCancel, ui::Icon::Question) != ui::idOK) return;
  files::RemoveFile(deletePath_);
  deletePath_.clear();
  MakroClick();
}

// ---- parts list ---------------------------------------------------------------------------------

std::vector<std::string> TBiboPanel::PartsList(const TPartsListOptions& opt) {
  std::vector<std::string> lines;
  std::vector<std::string> errors;
  TPlatine* board = project_.AktPlatine();
  if (board)
    StuecklisteReport(*board, 0, *bibo_, BiboFolder, opt, lines, [&](const std::string& e) { errors.push_back(e); });
  for (const std::string& e : errors) ShowError(e);
  ShowUserLibrary();
  return lines;
}
