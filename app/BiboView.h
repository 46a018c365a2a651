#pragma once
// The component library on the left of the main window: the strip that shows one library
// (TBiboView on the model TBibo), the button with the library menu, next and previous
// category, the quick search, the macro library with its folder box, and the text-only option.
// A click on an entry places a copy on the shown board through a private stream; the user's
// copy buffer is never touched.
#include <QPointF>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Bibo.h"
#include "core/BiboKategorien.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QScrollArea;
class QToolButton;
class TPlatine;
class TProject;

// The strip: paints the model and hands it the mouse.
class TBiboView : public QWidget {
  Q_OBJECT
 public:
  TBiboView(TBibo& bibo, QWidget* parent);
  // Right clicks show this menu after the strip noted the macro entry under the mouse.
  QMenu* Popup = nullptr;
  // A left press and what follows while the button is held (global positions): the board
  // view takes them, so that an entry can be dragged onto the board.
  std::function<void()> OnPressBegin, OnPressed;
  std::function<void(const QPoint&)> OnDragMove, OnReleased;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TBibo& bibo_;
  bool leftDown_ = false;
};

class TBiboPanel : public QWidget {
  Q_OBJECT
 public:
  TBiboPanel(TProject& project, bool compiledMode, QWidget* parent);
  ~TBiboPanel() override;

  TBibo& Bibo() { return *bibo_; }
  TBiboView* View() const { return view_; }
  // The library menu (PopupBibo): the main window shows it in its menu bar too.
  QMenu* PopupBibo() const { return popup_; }
  // The library folder ("EXP_BIBO" in the program folder).
  std::string BiboFolder;
  // The categories in the language of this start.
  const std::array<TBiboKategorie, kKategorieCount>& Kategorien() const { return kategorien_; }

  // The shown library: a category index, or kMakroTag for the macro library.
  int Tag() const { return tag_; }
  void LoadKategorie(int k);
  void SB_BiboPlusClick();
  void SB_BiboMinusClick();
  // Shows the macro library of the project's macro folder.
  void MakroClick();
  // Shows the shown library again (after other code loaded libraries through the strip).
  void ShowUserLibrary();

  // ---- quick search -------------------------------------------------------------------------
  void BuildSearchIndex();
  const TSearchIndex& SearchIndex() const { return search_; }
  void SearchBtnClick();
  void SetSearchText(const std::string& text);
  // The names listed now.
  std::vector<std::string> SearchResults() const;
  // Places the selected result like a library click.
  void SearchAddClick();
  // Places a new component of a class (a class text of the search index) on the shown board.
  bool PlaceClass(const std::string& classText);

  // ---- macro library menu ----------------------------------------------------------------------
  void PopupBiboPopup();
  void Del1Click();

  // ---- parts list ---------------------------------------------------------------------------
  // The parts list lines of the shown board (the title lines not included).
  std::vector<std::string> PartsList(const TPartsListOptions& opt);

  // Library callbacks: a component entry / a macro entry was clicked.
  void BiboDropBauteil(const ByteBuffer& stream);
  void BiboDropMakro();
  // After a drop: the shown panel design brings its selected elements (the new component's)
  // to the front.
  std::function<void()> OnAfterDrop;
  void SetRunning(bool running);
  void CB_NurTextClick();
  // The texts in the current language (a change of language applies at once).
  void Localize();

  // Widgets, by their form names.
  QToolButton* BiboButton = nullptr;
  QToolButton* sb_BiboPlus = nullptr;
  QToolButton* sb_BiboMinus = nullptr;
  QToolButton* SearchBtn = nullptr;
  QWidget* SearchPanel = nullptr;
  QLineEdit* SearchEdit = nullptr;
  QListWidget* SearchResultListbox = nullptr;
  QLineEdit* MakroPathEdit = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QScrollArea* SB_Bibliothek = nullptr;
  QCheckBox* cb_NurText = nullptr;
  QAction* Del1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void BuildMenu();
  void FitStrip();
  void NoteSearchPress(QEvent* e);
  void ShowError(const std::string& text);
  void Load(const std::string& file);
  void RefillResults();
  void MakroPathEditChange();

  TProject& project_;
  bool compiledMode_;
  std::unique_ptr<TBibo> bibo_;
  TBiboView* view_ = nullptr;
  QMenu* popup_ = nullptr;
  QMenu* searchPopup_ = nullptr;
  std::array<TBiboKategorie, kKategorieCount> kategorien_;
  int tag_ = kStartKategorie;
  TSearchIndex search_;
  bool searchBuilt_ = false;
  // The search button's last left press as the mouse stamped it, and whether the press that
  // leads to the coming click was the second of a double click.
  quint64 searchPressStamp_ = 0;
  QPointF searchPressAt_;
  bool searchPressed_ = false;
  bool searchSecondOfDouble_ = false;
  std::string deletePath_;  // the macro file "Makro löschen" deletes
  std::string deleteName_;
  bool rebuilding_ = false;
};
