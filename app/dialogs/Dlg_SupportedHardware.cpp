#include "app/dialogs/Dlg_SupportedHardware.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <vector>

#include "app/ActionCaptions.h"
#include "app/MainWindow.h"
#include "core/HelpSection.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/DeviceFamilies.h"
#include "platform/UiServices.h"
#include "platform/devices/VendorLibrary.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"

namespace {
constexpr int kHelpRole = Qt::UserRole + 1;
constexpr int kClassRole = Qt::UserRole + 2;

// A tree view asks its delegate for a row's height without the column's width, so a long
// text stays one line and is cut. This delegate measures each cell wrapped at the width its
// column gives it now and hands the style the lines it measured.
// The lines break at spaces only: the style's own wrapping breaks a word anywhere and between a
// path's slashes ("/" and "etc/kelvanto/ports.ini" on two lines), and a path or a command
// copied from two lines no longer works. The columns are at least as wide as the longest word.
class TWrapDelegate : public QStyledItemDelegate {
 public:
  explicit TWrapDelegate(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    opt.features |= QStyleOptionViewItem::WrapText;
    int width = view_->columnWidth(index.column());
    if (view_->header()->visualIndex(index.column()) == 0) width -= view_->indentation() * (Depth(index) + (view_->rootIsDecorated() ? 1 : 0));
    opt.rect = QRect(0, 0, std::max(width, 1), 1 << 20);
    return QStyledItemDelegate::sizeHint(opt, index);
  }
  static int Depth(QModelIndex index) {
    int d = 0;
    while ((index = index.parent()).isValid()) ++d;
    return d;
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    const bool wrap = option->features & QStyleOptionViewItem::WrapText;
    QStyledItemDelegate::initStyleOption(option, index);
    if (!wrap || option->text.isEmpty()) return;
    const QWidget* w = option->widget;
    const QStyle* style = w ? w->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    option->text = LinesAtSpaces(option->text, option->fontMetrics, option->rect.width() - 2 * margin).join(QChar::LineSeparator);
    option->features &= ~QStyleOptionViewItem::WrapText;
  }

 private:
  // The words as many to a line as `width` holds; a word wider than that stands alone, whole.
  static QStringList LinesAtSpaces(const QString& text, const QFontMetrics& fm, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
      const QString longer = line.isEmpty() ? word : line + ' ' + word;
      if (line.isEmpty() || fm.horizontalAdvance(longer) <= width) {
        line = longer;
      } else {
        lines << line;
        line = word;
      }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
  }

  QTreeView* view_;
};
}  // namespace

TSupportedHardwareDlg::TSupportedHardwareDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("SupportedHardwareDlg");
  List = new QTreeWidget(this);
  List->setObjectName("List");
  List->setColumnCount(5);
  // Long needs and fixes wrap inside their columns rather than run off the window or end in
  // "...": the columns share the window's width (FitColumns) and every row is as high as its
  // longest cell.
  List->setWordWrap(true);
  List->setTextElideMode(Qt::ElideNone);
  List->setUniformRowHeights(false);
  List->setItemDelegate(new TWrapDelegate(List));
  List->header()->setStretchLastSection(true);
  List->viewport()->installEventFilter(this);
  // A column the user drags wider or narrower wraps anew; the rows are laid out once the
  // header is done.
  connect(List->header(), &QHeaderView::sectionResized, this, [this] {
    if (relayout_) return;
    relayout_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          relayout_ = false;
          List->doItemsLayout();
        },
        Qt::QueuedConnection);
  });
  RefreshBtn = new QPushButton(this);
  CloseBtn = new QPushButton(this);
  connect(RefreshBtn, &QPushButton::clicked, this, [this] { Fill(); });
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(List, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) { OpenHelp(item); });
  auto* v = new QVBoxLayout(this);
  v->addWidget(List, 1);
  auto* b = new QHBoxLayout;
  b->addWidget(RefreshBtn);
  b->addStretch();
  b->addWidget(CloseBtn);
  v->addLayout(b);
  resize(1280, 700);
  Localize();
  Fill();
}

void TSupportedHardwareDlg::Localize() {
  const int lang = LanguageIndex;
  setWindowTitle(Pick3(lang, "Unterstützte Hardware", "Supported hardware", "Matériel pris en charge"));
  List->setHeaderLabels({Pick3(lang, "Familie / Klasse", "Family / class", "Famille / classe"),
                         Pick3(lang, "Verbindung", "Interface", "Interface"),
                         Pick3(lang, "Unter Linux nötig", "Needs on Linux", "Requis sous Linux"),
                         Pick3(lang, "Dieser Rechner", "This machine", "Cette machine"),
                         Pick3(lang, "Abhilfe", "Fix", "Solution")});
  RefreshBtn->setText(Pick3(lang, "&Neu prüfen", "&Check again", "&Vérifier à nouveau"));
  CloseBtn->setText(Pick3(lang, "&Schließen", "&Close", "&Fermer"));
}

void TSupportedHardwareDlg::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // The rows speak the language too: the table is filled again.
  if (e->type() == QEvent::LanguageChange) {
    Localize();
    Fill();
  }
}

void TSupportedHardwareDlg::Fill() {
  List->clear();
  // Each way of reaching a device is checked once per filling, not once per class.
  std::map<std::string, TMachineState> checked;
  for (const TDeviceFamilyRow& f : DeviceFamilies()) {
    auto* family = new QTreeWidgetItem(QStringList{ToQ(f.Caption)});
    QFont bold = family->font(0);
    bold.setBold(true);
    family->setFont(0, bold);
    List->addTopLevelItem(family);
    for (const TDeviceClassRow& c : f.Classes) {
      const std::string key = RowKey(c);
      auto it = checked.find(key);
      if (it == checked.end()) it = checked.emplace(key, CheckRow(c)).first;
      const TMachineState& m = it->second;
      auto* item = new QTreeWidgetItem(QStringList{ToQ(RowCaption(c)),
                                                   ToQ(RowWay(c)), ToQ(RowNeeds(c)),
                                                   QString(QChar(m.Available ? 0x2713 : 0x2717)) + " " + ToQ(m.State),
                                                   ToQ(m.Fix)});
      item->setData(0, kHelpRole, c.HelpContext);
      item->setData(0, kClassRole, ToQ(c.ClassName));
      item->setToolTip(3, ToQ(m.State));
      item->setToolTip(4, ToQ(m.Fix));
      item->setForeground(3, m.Available ? QColor(0, 110, 0) : QColor(170, 0, 0));
      family->addChild(item);
    }
  }
  List->expandAll();
  FitColumns();
}

bool TSupportedHardwareDlg::eventFilter(QObject* watched, QEvent* event) {
  // Once the resize is done (a scroll bar that comes or goes resizes the viewport again).
  if (watched == List->viewport() && event->type() == QEvent::Resize && !fitQueued_) {
    fitQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          fitQueued_ = false;
          FitColumns();
        },
        Qt::QueuedConnection);
  }
  return QDialog::eventFilter(watched, event);
}

void TSupportedHardwareDlg::FitColumns() {
  // Per column: the width that shows every cell on one line, and the least that still shows
  // its longest word and its header whole. Where the window holds all on one line, so be it;
  // else every column keeps its least width and the room beyond that goes to the columns in
  // proportion to what they would need more, so the long texts wrap onto a few lines.
  const int columns = List->columnCount();
  const int pad = 2 * (List->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List) + 1) + 4;
  std::vector<int> natural(static_cast<std::size_t>(columns), 0), least(static_cast<std::size_t>(columns), 0);
  const QFontMetrics headerFm(List->header()->font());
  const int headerPad = 2 * List->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, List->header()) + 8;
  for (int c = 0; c < columns; ++c) {
    const int w = headerFm.horizontalAdvance(List->headerItem()->text(c)) + headerPad;
    natural[static_cast<std::size_t>(c)] = least[static_cast<std::size_t>(c)] = w;
  }
  const int indent = List->indentation();
  std::vector<std::pair<QTreeWidgetItem*, int>> items;  // item, depth
  for (int i = 0; i < List->topLevelItemCount(); ++i) {
    items.emplace_back(List->topLevelItem(i), 0);
    for (int k = 0; k < List->topLevelItem(i)->childCount(); ++k) items.emplace_back(List->topLevelItem(i)->child(k), 1);
  }
  for (const auto& [item, depth] : items)
    for (int c = 0; c < columns; ++c) {
      const QString text = item->text(c);
      if (text.isEmpty()) continue;
      const QFontMetrics fm(item->font(c));
      const int extra = pad + (c == 0 ? indent * (depth + (List->rootIsDecorated() ? 1 : 0)) : 0);
      int word = 0;
      for (const QString& w : text.split(' ', Qt::SkipEmptyParts)) word = std::max(word, fm.horizontalAdvance(w));
      auto& n = natural[static_cast<std::size_t>(c)];
      auto& l = least[static_cast<std::size_t>(c)];
      n = std::max(n, fm.horizontalAdvance(text) + extra);
      l = std::max(l, word + extra);
    }
  const int room = List->viewport()->width();
  int sumNatural = 0, sumLeast = 0;
  for (int c = 0; c < columns; ++c) {
    sumNatural += natural[static_cast<std::size_t>(c)];
    sumLeast += least[static_cast<std::size_t>(c)];
  }
  const int spare = room - sumLeast, wanted = sumNatural - sumLeast;
  relayout_ = true;  // one layout of the rows below, not one per column
  for (int c = 0; c < columns; ++c) {
    const auto n = natural[static_cast<std::size_t>(c)], l = least[static_cast<std::size_t>(c)];
    const int w = sumNatural <= room ? n : spare <= 0 || wanted <= 0 ? l : l + static_cast<int>(static_cast<long long>(spare) * (n - l) / wanted);
    List->setColumnWidth(c, w);
  }
  relayout_ = false;
  List->doItemsLayout();
}

void TSupportedHardwareDlg::OpenHelp(QTreeWidgetItem* item) {
  if (!item) return;
  const int context = item->data(0, kHelpRole).toInt();
  // Classes that share a context share a page: the row's own section of it.
  if (context > 0) ShowHelpSection(context, OwnText(item->data(0, kClassRole).toString()));
}

QString VendorPickerStart() {
  // The chosen folder, else the user's home (where a maker's download lands), never the
  // process's working folder.
  const std::string chosen = vendor::Folder();
  return chosen.empty() ? QDir::homePath() : PathQ(chosen);
}

void PickVendorFolder(QWidget* parent) {
  const int lang = LanguageIndex;
  const QString start = VendorPickerStart();
  for (;;) {
    const QString dir = QFileDialog::getExistingDirectory(
        parent, Pick3(lang, "Ordner der Herstellerbibliotheken", "Folder of the vendor libraries", "Dossier des bibliothèques des fabricants"),
        start);
    if (dir.isEmpty()) return;
    const std::string refusal = ChooseVendorFolder(FromPathQ(dir));
    if (refusal.empty()) return;
    // The reason, then the picker again: a folder others may write never becomes the store.
    ui::Ui().MessageBox(Translate("Hardware"), refusal, ui::Buttons::OK, ui::Icon::Warning);
  }
}

void InstallVendorFolderCommand(TForm1& window) {
  if (QMenu* options = window.Menu("Option"); options && !window.CompiledMode()) {
    QAction* a = options->addAction(Pick3(LanguageIndex, "&Herstellerbibliotheken...", "&Vendor libraries...",
                                          "&Bibliothèques des fabricants..."));
    a->setObjectName("VendorFolder1");
    // A language switch renames it with the window's own commands.
    a->setProperty(kCaptionsProperty, QStringList{QString::fromUtf8("&Herstellerbibliotheken..."), "&Vendor libraries...",
                                                  QString::fromUtf8("&Bibliothèques des fabricants...")});
    QObject::connect(a, &QAction::triggered, &window, [&window] { PickVendorFolder(&window); });
  }
}
