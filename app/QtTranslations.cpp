#include "app/QtTranslations.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QListView>
#include <QLocale>
#include <QScrollBar>
#include <QSplitter>
#include <QTranslator>
#include <QTreeView>
#include <cstring>

#include "core/Publics.h"
#include "platform/Files.h"
#include "platform/qt/QtStrings.h"

namespace {

// Qt 6 asks for some texts under a context Qt 5 filed them under another: the kinds the file
// dialog shows in its type column ("Folder", "Drive") now belong to its icon provider. A
// catalogue still made for the older names (Debian's French one) holds them only under the
// file dialog's own context; there they are looked up when their new one has none.
class TQtCatalogue : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    QString t = QTranslator::translate(context, source, disambiguation, n);
    if (!t.isNull() || !context) return t;
    static const struct {
      const char* now;
      const char* before;
    } moved[] = {{"QAbstractFileIconProvider", "QFileDialog"}};
    for (const auto& m : moved)
      if (std::strcmp(context, m.now) == 0) return QTranslator::translate(m.before, source, disambiguation, n);
    return t;
  }
};

QTranslator* g_installed = nullptr;

// The columns of Qt's file model: name, size, kind, date.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

// The locale Qt's locale-made words take: a file's kind is the desktop's description of its
// type in the default locale's language, a size's unit that locale's.
QLocale LocaleOf(int languageIndex) {
  switch (languageIndex) {
    case 0: return QLocale(QLocale::German, QLocale::Germany);
    case 1: return QLocale(QLocale::English, QLocale::UnitedStates);
    case 2: return QLocale(QLocale::French, QLocale::France);
    default: return QLocale::system();
  }
}

// Every Qt file dialog, whoever makes it (the program's open and save dialogs, a picture's,
// a folder's), is fitted to the language when it is shown: its sizes in the program's
// language, and its side bar as wide as its longest place ("Ordinateur" came cut to "Ordinat…"
// in the width Qt gives it).
class TFileDialogFitter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show)
      if (auto* dlg = qobject_cast<QFileDialog*>(watched)) Fit(*dlg);
    return false;
  }

 private:
  static void Fit(QFileDialog& dlg) {
    if (auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView")))
      if (!dynamic_cast<TFileDialogDelegate*>(view->itemDelegateForColumn(kSizeColumn))) {
        auto* delegate = new TFileDialogDelegate(view);
        view->setItemDelegateForColumn(kSizeColumn, delegate);
        view->setItemDelegateForColumn(kDateColumn, delegate);
      }
    auto* side = dlg.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* split = dlg.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!side || !split || split->count() < 2 || split->widget(0) != side) return;
    const int bar = side->verticalScrollBar()->isVisible() ? side->verticalScrollBar()->sizeHint().width() : 0;
    const int wanted = side->sizeHintForColumn(0) + 2 * side->frameWidth() + bar + 4;
    QList<int> sizes = split->sizes();
    if (sizes.size() < 2 || sizes[0] >= wanted) return;
    const int total = sizes[0] + sizes[1];
    // The files keep at least half of the room: a dialog too narrow for both grows instead.
    if (wanted > total / 2) dlg.resize(dlg.width() + wanted - total / 2, dlg.height());
    sizes[1] = std::max(total - wanted, total / 2);
    sizes[0] = wanted;
    split->setSizes(sizes);
  }
};

void FitEveryFileDialog() {
  static TFileDialogFitter* fitter = nullptr;
  if (fitter || !QCoreApplication::instance()) return;
  fitter = new TFileDialogFitter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(fitter);
}

}  // namespace

QString TFileDialogDelegate::Shown(const QModelIndex& index) const {
  QStyleOptionViewItem o;
  initStyleOption(&o, index);
  return o.text;
}

void TFileDialogDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const auto* model = qobject_cast<const QFileSystemModel*>(index.model());
  if (!model) return;
  // A folder has no size; the model leaves its cell empty.
  if (index.column() == kSizeColumn && !model->isDir(index))
    option->text = QLocale().formattedDataSize(model->size(index));
  else if (index.column() == kDateColumn)
    option->text = QLocale().toString(model->lastModified(index), QLocale::ShortFormat);
}

bool InstallQtTranslations(int languageIndex) {
  FitEveryFileDialog();
  QLocale::setDefault(LocaleOf(languageIndex));
  if (g_installed) {
    QCoreApplication::removeTranslator(g_installed);
    delete g_installed;
    g_installed = nullptr;
  }
  const char* lang = languageIndex == 0 ? "de" : languageIndex == 2 ? "fr" : nullptr;
  if (!lang) return false;
  auto* t = new TQtCatalogue(QCoreApplication::instance());
  // An installed program carries its own copy ("translations/" beside it); a build uses Qt's.
  const QString own = ToQ(files::NativeSeparators(ProgramFolder) + "translations");
  if (!t->load(QString("qtbase_") + lang, own) &&
      !t->load(QString("qtbase_") + lang, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  g_installed = t;
  return true;
}
