#pragma once
// The design surface: an element that holds elements. It creates elements from their stored
// class names, keeps them in one list (back to front: the list order is the stacking order and
// the z-order), distributes them over panels (tabs), holds macro designs nested as elements,
// writes and reads the decorations and its own settings as the front panel design section, and
// passes run-time values, hotkeys and resets on to its elements.
#include <functional>
#include <string>
#include <vector>

#include "panel/FP_Element.h"
#include "panel/Sizer.h"

class QMenu;
class QAction;
class QRubberBand;
class QTabBar;

// The main window's undo snapshot, run before an edit when SnapshotDue is set.
extern std::function<void()> UndoSnapshotHook;
// Set by the panel window when it returns to edit mode: the first release of the mouse on a
// design repaints it.
extern bool RepaintAfterEditing;

class TDesign : public TFP_Element {
  Q_OBJECT

 public:
  explicit TDesign(QWidget* owner = nullptr);
  ~TDesign() override;
  std::string ClassName() const override { return "TDesign"; }

  // ---- element list ------------------------------------------------------------------
  // Creates an element by class name (letter case ignored) and appends it; throws
  // EClassNotFound for an unknown name and leaves the list unchanged.
  TFP_Element* AddElement(const std::string& className);
  void RemoveElement(TFP_Element* e);
  int IndexOfElement(const TFP_Element* e) const;
  int ElementCount() const { return static_cast<int>(elements_.size()); }
  TFP_Element* Element(int i) const { return elements_[static_cast<size_t>(i)]; }
  const std::vector<TFP_Element*>& Elements() const { return elements_; }
  void DeleteDecorations();
  // Moves a newly made element to the first free place of its panel: row by row from the top
  // left, left to right within the design's width, beside the elements already there. The
  // design grows downwards when its rows are full.
  void PlaceBesideOthers(TFP_Element& e);
  QRect GetElementsRect();
  static bool IsDesignEmpty(const TDesign* d);
  static bool IsDecoration(const TFP_Element* e);

  // ---- selection ----------------------------------------------------------------------
  void SelectElement(int i);
  void Deselect(int i);  // -1 = all
  void DeselectElement(TFP_Element* e);
  bool IsSelected(const TFP_Element* e) const;
  TSizer* SizerOf(const TFP_Element* e) const;
  const std::vector<TSizer*>& Sizers() const { return sizers_; }
  int ElementAt(QPoint p) const;

  // ---- modes --------------------------------------------------------------------------
  bool IsEditing() const { return isEditing_; }
  void SetIsEditing(bool v);
  bool IsVisibleFlag() const { return isVisible_; }
  void SetIsVisible(bool v);

  // ---- panels ---------------------------------------------------------------------------
  int AktiveFrontplatte() const { return aktiveFrontplatte_; }
  void SetAktiveFrontplatte(int n);
  void SetFrontplattenNR(int value) override;
  void MoveSelectionToPanel(int n);
  std::string NewPanelCaption() const;
  // Top design only: elements of other panels go to the parking panel, those of panel n
  // come back.
  void ParkOtherPanels(int n);
  // A design that is not placed on another design (nor in its selection frame).
  bool IsTopLevelDesign() const;
  // Where parked elements live: the panel window's hidden panel, or a hidden panel of this
  // design while there is no window.
  QWidget* ParkingPanel();

  // ---- forwarded to every element ----------------------------------------------------------
  void SetzeVorgabe() override;
  void StopElement() override;
  void HotkeyDown(std::uint16_t key, TShiftState shift) override;
  void HotkeyUp(std::uint16_t key, TShiftState shift) override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  bool MatchSection(const std::string& prefix, const std::string& section) override;
  bool IsPublished() const override;

  // ---- stream ---------------------------------------------------------------------------
  // Left, Top, then the element's record; a selected element is taken out of its frame for
  // it and put back afterwards.
  void writeElement(TFP_Element* e, TWriter& w);
  // fileStream false (clipboard, undo): the element then takes the design's panel number.
  void readElement(TFP_Element* e, TReader& r, int version, bool fileStream = true);
  void writeDesign(TWriter& w);
  // On a read error the decorations read so far are removed again and the error is rethrown.
  void readDesign(TReader& r, int version);

  // ---- z-order ------------------------------------------------------------------------
  void RenumberZOrder();
  void RestoreZOrder();
  void NachVorneHolen();
  void NachHintenSetzen();

  void RefreshTransparent();
  void Paint(Canvas& c) override;

  static std::string ProjectBaseName(const std::string& fileName);

  // ---- editing ---------------------------------------------------------------------------
  // A frame's press: another element under the mouse takes the selection (true: the frame
  // abandons the press).
  bool SizerPressed(TSizer& s, QPoint designPos);
  // The hint of the element under the mouse (or none) goes to the panel window.
  void HintAt(QPoint designPos);
  // The frames' events: the whole selection moves by the frame's step.
  void MoveSelection(TSizer& s);
  void SizerSetMoving(TSizer& s);
  void SizerResetMoving(TSizer& s);
  // The nudge buttons and arrow keys: every selected element by (dx, dy), limited like a drag.
  void NudgeSelection(int dx, int dy);
  // 0 left, 1 right, 2 top, 3 bottom, 4 horizontal centre, 5 vertical centre.
  void AlignSelection(int kind);
  void DeleteSelected();
  void DuplicateSelected();
  TFP_Element* DuplicateElement(TFP_Element* e);
  // The popup menu; PopupMenuPopup enables its entries and rebuilds the panel entries.
  QMenu* PopupMenu() const { return popup_; }
  void PopupMenuPopup();
  QAction* PopupEntry(int i) const;
  // The popup commands.
  void PropertiesCommand();
  void FrameCommand();
  void WebCommand();
  void AddPanelCommand();
  void MoveToPanelCommand(int tag);
  TFP_Element* AddDecoration(const std::string& className);
  // The mouse on the design itself, as Qt hands it and as tests call it.
  void DesignMousePress(Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers mods);
  void DesignMouseMove(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
  void DesignMouseRelease(Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers mods);
  bool RubberBandShown() const { return bandShown_; }

  // ---- fields set by the panel window ----------------------------------------------------
  bool PanelMoveAllowed = false;
  QTabBar* TabControl = nullptr;
  bool TransparencyRefreshPending = false;
  std::function<void()> PropertiesHandler;
  // The tab control's change handler (the panel window's); without one the design shows the
  // tab's panel itself.
  std::function<void()> TabChangeHandler;
  bool Moved = false;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void ApplySizeable();
  void PutIntoFrame(TSizer* s, TFP_Element* e);
  void TakeOutOfFrame(TSizer* s, TFP_Element* e);
  std::string ExtendedPrefix(const std::string& prefix) const;

  std::vector<TFP_Element*> elements_;
  std::vector<TSizer*> sizers_;
  bool isEditing_ = true;
  bool isVisible_ = true;
  int aktiveFrontplatte_ = 0;
  QWidget* parking_ = nullptr;
  void BuildPopup();
  void RunTabChange();
  QMenu* popup_ = nullptr;
  std::vector<QAction*> entries_;
  QAction* newPanelEntry_ = nullptr;
  QMenu* panelSub_ = nullptr;
  QRubberBand* band_ = nullptr;
  QRect bandRect_;
  bool bandShown_ = false;
  QPointer<TSizer> pressSizer_;
};
