#pragma once
// The media player: plays a video or sound file inside its rectangle on the front panel; while
// no run is going it shows the still frame of the middle of the medium. Its component plays,
// stops and positions it from edge inputs; ten hotkeys do the same from the keyboard.
#include <functional>
#include <memory>
#include <string>

#include "panel/FP_Element.h"
#include "panel/media/MediaDevice.h"

class THotkey;

class TMediPlayer : public TFP_Element {
  Q_OBJECT

 public:
  explicit TMediPlayer(QWidget* owner = nullptr);
  ~TMediPlayer() override;
  std::string ClassName() const override { return "TMediPlayer"; }

  std::string FileName;
  TMediaDevice& Player() { return *player_; }
  // Opens the file, puts the video into the element and shows the middle; failures leave the
  // element empty without a message.
  void ShowMedium();
  void HotkeyAction(THotkey& h);
  // Run by the "= RST" hotkey; the component installs it at run start.
  std::function<void()> OnReset;

  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  void StopElement() override;
  void PaintToBitmap(QImage& image) override {}
  bool IsPublished() const override { return false; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  std::unique_ptr<TMediaDevice> player_;
};
