#pragma once
// The control that shows the current board of the project in the main window's scroll box.
// The board keeps the editing (mouse handling in board space, drawing through Canvas); the
// view forwards the mouse, paints the visible part with the drawing aids on top, follows the
// board's zoom and scroll offset with the scroll box, shows component hints, the component
// popup menu and the clipboard, and offers the board commands of the main window.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/RunSeams.h"
#include "core/Schaltung.h"
#include "platform/qt/ClipboardOffer.h"

#include <QMenu>
class QScrollArea;
class QTimer;
class THintBox;
class TProject;

class TBoardView : public QWidget, public TPlatine::Host {
  Q_OBJECT
 public:
  // The clipboard format of the circuit stream, beside the PNG picture.
  static constexpr const char* kMimeType = "application/x-kelvanto-circuit";

  TBoardView(TProject& project, QScrollArea* scrollBox);
  ~TBoardView() override;

  // The board shown (the project's AktPlatine); nullptr shows nothing. The board shown
  // before keeps its scroll positions for when it is shown again.
  void SetBoard(TPlatine* board);
  TPlatine* Board() const { return board_; }

  // ---- commands of the main window ------------------------------------------------------
  void Copy();
  void Cut();
  // The copy buffer (or a circuit another program put on the clipboard) follows the mouse
  // until a click drops it. A damaged stream is refused with a message, the board unchanged.
  void Paste();
  void Duplicate();
  void Delete();
  void SelectAll();
  void BringToFront();
  void SendToBack();
  void Mirror();
  void Properties();
  void TidyUp();
  void EditMakro();
  void Undo();
  void Redo();
  void ZoomIn();
  void ZoomOut();
  void ZoomAll();
  void ZoomObjects();
  void ZoomMarked();
  // The object tree window of the shown board.
  void ShowObjectTree();
  // A component of the class, as the library strip hands it over: it follows the mouse and a
  // click places it.
  bool PlaceComponent(const std::string& className);
  // The copy buffer holds data or the clipboard holds a circuit, as last announced: asks
  // nobody (never during a run).
  bool CanPaste() const;
  // Another program's clipboard turned out to offer a circuit, or not: the commands follow.
  std::function<void()> OnClipboardKnown;
  // A press on the library strip: before it the pointer stays where the hand holds it (a paste
  // from the strip would move it to the middle of the view); after it the view notes whether
  // the press started a placing. While the button is held the strip hands its moves over
  // (global positions): over the board the new component follows; the release over the board
  // drops it at that point, a release that never left the strip is a click (the component
  // follows the mouse from the middle of the view until a click drops it), and a release
  // elsewhere after a drag takes the component away again.
  void LibraryPressBegin();
  void LibraryPressed();
  void LibraryDragMove(const QPoint& globalPos);
  void LibraryReleased(const QPoint& globalPos);
  // The mode buttons: tag 1 standard (select), 2 zoom, 3 wires; every open board takes the
  // mode. Text mode is for the shown board only.
  void SpeedBtnClick(int tag);
  void SB_TextClick();
  void SetGrid(bool on);
  bool Grid() const;
  void SetComponentHints(bool on);
  // The component popup menu at a global position, enabled by the selection.
  void ShowPopup(const QPoint& globalPos);
  // The popup menu of the last right click (for tests; nullptr before the first).
  QMenu* PopupMenu() const { return popup_; }
  THintBox* HintBox() const { return hint_; }
  // What the shown board draws live during a run (wire levels, pin levels, status markers)
  // reaches the screen through this; the board holds it while it is shown.
  TRunView& LiveView() { return liveView_; }
  // A run starts or ends: the live displays start afresh.
  void ForgetLiveDisplays() { liveView_.Forget(); }

  // ---- TPlatine::Host ------------------------------------------------------------------
  void InvalidateDevice(const TRect& r) override;
  void UpdateNow() override;
  void SizeChanged() override;
  TSize ParentClientSize() const override;
  TPoint MouseInParent() const override;
  void SetCursor(int id) override;
  // The pointer is kept over the visible part of the board by warping it back (where the
  // window system lets a program move the pointer).
  void ConfineCursor(bool on) override { confined_ = on; }
  void MoveMouseTo(TPoint devicePt) override;
  void SetAutoscroll(bool on) override;

 signals:
  // The mode buttons follow (0 zoom, 1 select, 2 wire, 4 text).
  void ModeChanged(int mode);
  // Tool buttons follow the selection and the copy buffer.
  void ToolsChanged();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  // The board asks for its live displays between steps; nothing is painted there. Each request
  // marks only what changed as dirty, and Qt paints the union at the next pass of the message
  // queue: a fast run costs one paint per pass that found something changed, never a paint per
  // step or per wire.
  class LiveDisplay : public TRunView {
   public:
    explicit LiveDisplay(TBoardView& view) : view_(view) {}
    void PaintObject(TBauteil& obj) override;
    void DrawPinLevels(TIOBauteil& comp) override;
    void DrawStatus(TIOBauteil& comp) override;
    // What was last drawn is known no more (a run starts or ends, another board is shown):
    // the next status request repaints every component.
    void Forget();

   private:
    TBoardView& view_;
    std::unordered_map<const TIOBauteil*, std::uint64_t> drawn_;  // per component, what its status drew
  };

  void Connect(TPlatine& b);
  void Disconnect(TPlatine& b);
  void AdoptScroll();
  void ScrollBarsMoved();
  void ShowHint(const std::string& text);
  void CopyPictureToClipboard(const TSize& size, const std::function<void(Canvas&)>& draw);
  void Autoscroll();
  TPoint ViewCentre() const;
  // The clipboard changed: whether it holds a circuit, without waiting on another program.
  void ClipboardChanged();

  TProject& project_;
  QScrollArea* scroll_;
  TPlatine* board_ = nullptr;
  QTimer* autoscroll_;
  THintBox* hint_ = nullptr;
  QPointer<QMenu> popup_;
  QPoint lastMouse_{-100, -100};  // the last mouse position, in the control's pixels
  bool adopting_ = false;
  bool confined_ = false;
  bool holdPointer_ = false;   // a strip press is on: the pointer is the hand's
  bool libraryDrag_ = false;   // the strip press started a placing
  bool libraryMoved_ = false;  // and the component has been over the board since
  bool clipboardCircuit_ = false;  // the clipboard holds a circuit
  bool clipboardAsked_ = false;    // another program's clipboard, the probe's answer not yet in
  bool settingClipboard_ = false;  // our own copy is going onto the clipboard
  // Asks another program's clipboard for a circuit off the window's thread (X11); answers here.
  std::unique_ptr<ClipboardOfferProbe> offerProbe_;
  LiveDisplay liveView_{*this};
  void HideHintOutsideSelect();
};
