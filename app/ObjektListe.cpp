#include "app/ObjektListe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/MainFlags.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "panel/FP_Element.h"
#include "platform/Ansi.h"
#include "platform/qt/QtStrings.h"

namespace {
constexpr int kNodeRole = Qt::UserRole + 1;

// A board without entries would leave a blank tree: the note says why and what to do. During a
// run nothing can be placed; what the tree lacks then is a mark set after the stop.
QString EmptyText(bool running) {
  static const std::string editing[3] = {
      "Diese Schaltung enthält noch keine einstellbaren Bauteile.\n\nSetzen Sie Bauteile aus der Bibliothek "
      "auf die Platine: Hier erscheinen dann ihre Einstellungen, ein Doppelklick öffnet sie. Fett und grün "
      "Geschriebenes ist auch während des Laufs einstellbar."_a,
      "This circuit has no adjustable components yet.\n\nPlace components from the library on the board: their "
      "settings then appear here, and a double click opens them. Entries in bold green can also be adjusted "
      "during a run.",
      "Ce circuit ne contient pas encore de composants réglables.\n\nPlacez des composants de la bibliothèque "
      "sur la platine : leurs réglages apparaissent alors ici, et un double-clic les ouvre. Les entrées en vert "
      "gras sont réglables aussi pendant l'exécution."_a};
  static const std::string running3[3] = {
      "In dieser Schaltung ist kein Bauteil und kein Frontplattenelement als während des Laufs einstellbar "
      "markiert.\n\nDas wird nach dem Stopp festgelegt: im Eigenschaften-Dialog eines Bauteils mit \"Zur "
      "Laufzeit einstellbar\", bei einem Bedienelement der Frontplatte (Doppelklick darauf) mit \"Eigenschaften "
      "zur Laufzeit einstellbar\". Es erscheint dann beim nächsten Lauf hier."_a,
      "No component and no panel element of this circuit is marked as adjustable during a run.\n\nThat is set "
      "after the stop: in a component's options dialog with \"Editable at run-time\", on a control of the front "
      "panel (double-click it) with \"Editable at run-time\" as well. It then appears here during the next run.",
      "Aucun composant ni élément du panneau de ce circuit n'est marqué comme réglable pendant "
      "l'exécution.\n\nCela se règle après l'arrêt : dans le dialogue des propriétés "
      "d'un composant avec « Modifiable en mode-RUN », sur un élément de commande du panneau "
      "de contrôle (double-clic dessus) de même. Il apparaîtra alors ici lors de la prochaine "
      "exécution."_a};
  return ToQ(ByLanguage(running ? running3 : editing));
}
}  // namespace

TObjektliste::TObjektliste(QWidget* parent) : QDialog(parent) {
  setObjectName("Objektliste");
  // The help button (topic 17550) is offered only where help exists, never in a compiled program.
  setWindowFlag(Qt::WindowContextHelpButtonHint, !::CompiledMode);
  VTree = new QTreeWidget(this);
  VTree->setObjectName("VTree");
  VTree->setHeaderHidden(true);
  VTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Button1 = new QPushButton(this);
  Button1->setObjectName("Button1");
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(VTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it, int) { Open(it); });
  Note = new QLabel(this);
  Note->setObjectName("EmptyNote");
  Note->setWordWrap(true);
  Note->setAlignment(Qt::AlignCenter);
  Note->setMargin(16);
  Note->hide();
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(VTree, 1);
  lay->addWidget(Note, 1);
  auto* bottom = new QHBoxLayout;
  // Window managers here draw no help button in the title bar: the window has one of its own.
  if (!::CompiledMode) {
    HelpBtn = new QPushButton(this);
    HelpBtn->setObjectName("HelpBtn");
    connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(17550); });
    bottom->addWidget(HelpBtn);
  }
  bottom->addStretch(1);
  bottom->addWidget(Button1);
  lay->addLayout(bottom);
  resize(420, 480);
  Localize();
}

void TObjektliste::Localize() {
  static const std::string caption[3] = {"Konfiguration", "Configuration", "Configuration"};
  static const std::string close[3] = {"&Schließen"_a, "&Close", "&Fermer"};
  static const std::string help[3] = {"&Hilfe", "&Help", "&Aide"};
  setWindowTitle(ToQ(ByLanguage(caption)));
  Button1->setText(ToQ(ByLanguage(close)));
  if (HelpBtn) HelpBtn->setText(ToQ(ByLanguage(help)));
  Note->setText(EmptyText(running_));
}

void TObjektliste::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() != QEvent::LanguageChange) return;
  Localize();
  if (board_ && isVisible()) Fill(*board_, running_);
}

TObjektliste::~TObjektliste() {
  if (board_) {
    // The components must not point at nodes that go with the window.
    std::function<void(TPlatine&)> clear = [&](TPlatine& b) {
      for (const auto& o : b.Objects()) {
        o->TreeNode = nullptr;
        if (auto* m = dynamic_cast<TMakro*>(o.get()); m && m->InnerBoard()) clear(*m->InnerBoard());
      }
    };
    clear(*board_);
  }
}

void TObjektliste::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centred on the screen, not over its parent: in a compiled program the main window that owns
  // it lies off the screen, and the window landed at the screen's left edge.
  if (QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(sc->availableGeometry().center());
    move(r.topLeft());
  }
}

bool TObjektliste::event(QEvent* e) {
  if (e->type() == QEvent::EnterWhatsThisMode) {
    ShowHelpTopic(17550);
    return true;
  }
  return QDialog::event(e);
}

void TObjektliste::Fill(TPlatine& board, bool running) {
  board_ = &board;
  running_ = running;
  VTree->clear();
  nodes_.clear();
  // The panel layer answers for the elements, on the board and on the boards of its macros.
  std::vector<std::pair<TPlatine*, std::function<TElementInfo(TFP_Element*)>>> saved;
  std::function<void(TPlatine&)> bind = [&](TPlatine& b) {
    saved.emplace_back(&b, b.OnElementInfo);
    if (!b.OnElementInfo)
      b.OnElementInfo = [](TFP_Element* e) {
        TElementInfo info;
        info.RuntimeAdjustable = e->Einstellbar;
        info.PanelCaption = MainDesignName;
        info.Hint = e->Hint;
        return info;
      };
    for (const auto& o : b.Objects())
      if (auto* m = dynamic_cast<TMakro*>(o.get()); m && m->InnerBoard()) bind(*m->InnerBoard());
  };
  bind(board);
  board.FillObjectTree(nodes_, running, [](const TBauteil&) { return true; });
  for (auto& [b, info] : saved) b->OnElementInfo = std::move(info);
  AddNodes(nullptr, nodes_);
  VTree->expandAll();  // the tree expands by itself
  VTree->setVisible(!nodes_.empty());
  Note->setText(EmptyText(running));
  Note->setVisible(nodes_.empty());
}

void TObjektliste::AddNodes(QTreeWidgetItem* parent, const std::vector<std::unique_ptr<TObjectTreeNode>>& nodes) {
  for (const auto& n : nodes) {
    auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(VTree);
    it->setText(0, ToQ(n->Caption));
    it->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(n.get())));
    if (n->RuntimeAdjustable && !running_) {
      QFont f = it->font(0);
      f.setBold(true);
      it->setFont(0, f);
      it->setForeground(0, QColor(0, 0x80, 0));
    }
    AddNodes(it, n->Children);
  }
}

void TObjektliste::Open(QTreeWidgetItem* item) {
  if (!item) return;
  auto* n = static_cast<TObjectTreeNode*>(item->data(0, kNodeRole).value<void*>());
  if (!n) return;
  if (n->Element) {
    // A tree filled before the run started may still list an element the run does not let
    // change.
    if (board_ && board_->RunLocked() && !n->RuntimeAdjustable) return;
    n->Element->Eigenschaften();
  } else if (n->Component && !dynamic_cast<TMakro*>(n->Component)) {
    // Through the board, which lets a run change only what is marked adjustable.
    TPlatine* b = n->Component->Board ? n->Component->Board : board_;
    if (b) {
      b->ShowOptions(*n->Component);
      b->Repaint();
    }
  }
}
