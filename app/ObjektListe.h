#pragma once
// The object tree window ("Konfiguration"): the components of a board and their panel
// elements, macros as branches, sorted by caption. A double click opens the options dialog of
// the component (not of a macro) or the settings of the element.
#include <QDialog>
#include <memory>
#include <vector>

#include "core/Schaltung.h"

class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;
class QLabel;

class TObjektliste : public QDialog {
  Q_OBJECT
 public:
  explicit TObjektliste(QWidget* parent = nullptr);
  ~TObjektliste() override;
  // Fills the tree anew from the board; during a run only run-time adjustable entries.
  void Fill(TPlatine& board, bool running);
  QTreeWidget* Tree() const { return VTree; }
  // The help button (none in a compiled program) and the note an empty tree shows instead.
  QPushButton* HelpButton() const { return HelpBtn; }
  QLabel* EmptyNote() const { return Note; }
  // Opens what the node stands for (the double click).
  void Open(QTreeWidgetItem* item);

 protected:
  // The title bar's help button: the window's help topic.
  bool event(QEvent* e) override;
  // A change of language: the texts, and the tree, whose captions name the panel.
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Localize();
  void AddNodes(QTreeWidgetItem* parent, const std::vector<std::unique_ptr<TObjectTreeNode>>& nodes);

  QTreeWidget* VTree;
  QPushButton* Button1;
  QPushButton* HelpBtn = nullptr;
  QLabel* Note;
  TPlatine* board_ = nullptr;
  bool running_ = false;
  std::vector<std::unique_ptr<TObjectTreeNode>> nodes_;
};
