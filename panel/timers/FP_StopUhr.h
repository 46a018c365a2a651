#pragma once
// The stop watch of the front panel: elapsed time as "00:00:00:000" from two readings of the
// performance counter. The element only shows and holds the counts; start, stop and reset from
// its popup menu and hotkeys go to its component, which runs the watch.
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panel/FP_Element.h"

class QMenu;

class TStopUhr : public TFP_Element {
  Q_OBJECT

 public:
  explicit TStopUhr(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TStopUhr"; }

  TColor TextColor = 0;
  bool Running = false;
  std::string TimeText = "00:00:00:000";
  std::string ShownText = "00:00:00:000";
  std::int64_t StartCount = 0;
  std::int64_t CurrentCount = 0;
  std::function<void(TStopUhr&)> OnStart, OnStop, OnReset;

  std::int64_t ElapsedTicks() const { return CurrentCount - StartCount; }
  // The time text of the counts; while running the milliseconds show tenths only. Stops the
  // watch (through OnStop) once it reaches 99 hours.
  std::string FormatElapsed();
  // Formats the time and repaints the character cells that changed.
  void UpdateDisplay();
  // The cells the last UpdateDisplay invalidated.
  const std::vector<QRect>& LastInvalidated() const { return invalidated_; }
  // Popup menu (tags 1 start, 2 stop, 3 reset) and hotkey actions (the same numbers).
  void MenuItemClick(int tag);
  QMenu* PopupMenu() const { return popup_; }

  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void CreatePopupMenu();
  void HotkeyPressed(THotkey& h);
  QMenu* popup_ = nullptr;
  std::vector<QRect> invalidated_;
};
