#pragma once
// The frame around a selected element while the design is edited: the element lies in it at
// (6, 6) and the frame is 12 pixels larger, so a 6-pixel border with eight handles surrounds
// the element. The frame moves the selection in grid steps, resizes its element from the
// handles (keeping the element's aspect ratio where it has one), opens the element's settings
// on a double-click and reports every change to its design.
#include <QRect>
#include <QWidget>
#include <functional>

#include "platform/Graphics.h"

class QRubberBand;
class TDesign;
class TFP_Element;

class TSizer : public QWidget {
  Q_OBJECT

 public:
  explicit TSizer(QWidget* owner);
  ~TSizer() override;

  TFP_Element* Element = nullptr;
  TColor Color;
  // Handles active (drawn black); the design keeps it true only for a single selection.
  bool Sizeable() const { return sizeable_; }
  void SetSizeable(bool v);
  // Moving: the whole selection follows the mouse (read and written by the design).
  bool Moving = false;
  // The move the design applies; also set by the panel window's nudge buttons.
  int StepX = 0, StepY = 0;

  std::function<void(TSizer&)> OnChange;
  std::function<void(TSizer&)> OnSetMoving;
  std::function<void(TSizer&)> OnResetMoving;
  std::function<void(TSizer&)> MachTransparent;

  // Handle rectangles of the present size, 1..8 (index 0 unused), corners inclusive.
  static QRect HandleRect(int handle, int w, int h);
  // The handle at a frame point, filtered by the element's scalability; 0 for none.
  int HandleAt(QPoint p) const;
  // Whether the element can be resized from that handle.
  bool HandleUsable(int handle) const;
  int DraggedHandle() const { return dragged_; }
  bool OverHandle() const { return overHandle_; }
  bool Resizing() const { return dragged_ != 0; }

  // The resize outline for a drag of the handle by (dx, dy), in frame coordinates (left, top,
  // right, bottom as corners). snap: the dragged right or bottom edge goes onto the grid.
  QRect ComputeOutline(int handle, int dx, int dy, bool snap) const;

  // The mouse, as the frame and the design hand it on (the design forwards a drag that began
  // with the press that selected the element).
  void HandleMousePress(Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers mods);
  void HandleMouseMove(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
  void HandleMouseRelease(Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers mods);
  void HandleDoubleClick();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Ends a move or resize before its release (Esc, the window deactivated): the selection stays
  // where it was moved to, a resize is dropped, and the moves of the still held button change
  // nothing until the next press.
  void AbandonDrag();
  void WatchKeys();
  TDesign* Design() const;
  void EnterMoving();
  void ReleaseGrab();
  void ShowOutline(const QRect& frameRect);
  void HideOutline();
  QPoint Snapped(QPoint p, Qt::KeyboardModifiers mods) const;

  bool sizeable_ = true;
  QPoint grab_;
  QPoint resizeStart_;
  QRect outline_;
  bool outlineShown_ = false;
  bool dblGuard_ = false;
  bool snap_ = false;
  bool overHandle_ = false;
  bool watching_ = false;   // the application's keys are watched for Esc while the mouse is held
  bool abandoned_ = false;  // the drag ended before its release
  int dragged_ = 0;
  QRubberBand* band_ = nullptr;
};
