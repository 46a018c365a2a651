#pragma once
// The scroll box that the board, the library strip, the front panel window and the property
// box share: the content follows the thumb while it is dragged, every scroll is reported, and
// a zoom mode turns the scroll wheel into zoom steps.
#include <QScrollArea>
#include <functional>

class TScrollBoxEx : public QScrollArea {
  Q_OBJECT
 public:
  explicit TScrollBoxEx(QWidget* parent = nullptr);

  // The scroll bars' notification codes, as the class library numbers them.
  enum ScrollCode : int { LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4, ThumbTrack = 5, Top = 6,
                          Bottom = 7, EndScroll = 8 };

  void SetSmoothScrolling(bool on);
  bool SmoothScrolling() const { return smooth_; }
  // After every scroll (not in zoom mode): the code and whether the horizontal bar moved.
  std::function<void(TScrollBoxEx&, int code, bool horz)> OnScroll;
  // Asked for arrow, tab and the like: wanted = true makes the box take the key.
  std::function<void(TScrollBoxEx&, int key, bool& wanted)> OnWantSpecialKey;
  // Zoom mode: wheel steps up or down (while the left button is not held) fire these instead
  // of scrolling.
  bool WillsteZoom = false;
  std::function<void(TScrollBoxEx&)> OnZoomUp, OnZoomDown;

 protected:
  void wheelEvent(QWheelEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void Connect(class QScrollBar* bar, bool horz);
  bool smooth_ = true;
};
