#include "app/dialogs/Dlg_SupportedHardware.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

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
}  // namespace

TSupportedHardwareDlg::TSupportedHardwareDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("SupportedHardwareDlg");
  const int lang = LanguageIndex;
  setWindowTitle(Pick3(lang, "Unterstützte Hardware", "Supported hardware", "Soutien matériel"));
  List = new QTreeWidget(this);
  List->setObjectName("List");
  List->setColumnCount(5);
  List->setHeaderLabels({Pick3(lang, "Familie / Klasse", "Family / class", "Famille / classe"),
                         Pick3(lang, "Verbindung", "Interface", "Interface"),
                         Pick3(lang, "Unter Linux nötig", "Needs on Linux", "Requis sous Linux"),
                         Pick3(lang, "Dieser Rechner", "This machine", "Cette machine"),
                         Pick3(lang, "Abhilfe", "Fix", "Solution")});
  // Long needs and fixes wrap inside their columns rather than run off the window; the widths
  // share the window's width and the last column takes what is left.
  List->setWordWrap(true);
  List->setTextElideMode(Qt::ElideNone);
  List->setUniformRowHeights(false);
  List->header()->setStretchLastSection(true);
  List->setColumnWidth(0, 250);
  List->setColumnWidth(1, 150);
  List->setColumnWidth(2, 280);
  List->setColumnWidth(3, 250);
  RefreshBtn = new QPushButton(Pick3(lang, "&Neu prüfen", "&Check again", "&Vérifier à nouveau"), this);
  CloseBtn = new QPushButton(Pick3(lang, "&Schließen", "&Close", "&Fermer"), this);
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
  Fill();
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
}

void TSupportedHardwareDlg::OpenHelp(QTreeWidgetItem* item) {
  if (!item) return;
  const int context = item->data(0, kHelpRole).toInt();
  // Classes that share a context share a page: the row's own section of it.
  if (context > 0) ShowHelpSection(context, FromQ(item->data(0, kClassRole).toString()));
}

QString VendorPickerStart() {
  // The chosen folder, else the user's home (where a maker's download lands), never the
  // process's working folder.
  const std::string chosen = vendor::Folder();
  return chosen.empty() ? QDir::homePath() : ToQ(chosen);
}

void PickVendorFolder(QWidget* parent) {
  const int lang = LanguageIndex;
  const QString start = VendorPickerStart();
  for (;;) {
    const QString dir = QFileDialog::getExistingDirectory(
        parent, Pick3(lang, "Ordner der Herstellerbibliotheken", "Folder of the vendor libraries", "Dossier des bibliothèques des fabricants"),
        start);
    if (dir.isEmpty()) return;
    const std::string refusal = ChooseVendorFolder(FromQ(dir));
    if (refusal.empty()) return;
    // The reason, then the picker again: a folder others may write never becomes the store.
    ui::Ui().MessageBox("Hardware", refusal, ui::Buttons::OK, ui::Icon::Warning);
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
