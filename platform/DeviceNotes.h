#pragma once
// Why devices could not start, gathered over one run start and shown to the user once, as one
// list (never one box per component and never a line per component on the terminal).
//
// The run start opens a collection (TCollect); while it is open, each component's start runs
// inside a TDeviceScope naming it, and a device layer that is refused (a serial node the user
// may not open, a maker's library that is missing, a node without its udev rule) adds a note.
// A note without a device name takes the scope's. The same device and text are kept once.
// Outside a collection, Add reports false and keeps nothing: the caller then tells the user
// its own way (a settings dialog's warning box). GUI thread only.
#include <functional>
#include <string>
#include <vector>

namespace devnotes {

struct TNote {
  std::string Device;  // the component (class and name) that could not start
  std::string Text;    // what went wrong and what to do, in the current language
};

// True while a run start collects.
bool Collecting();
// Adds a note to the open collection; false (nothing kept) when none is open.
bool Add(const std::string& device, const std::string& text);
// Whether the open collection holds a note for this device.
bool HasNote(const std::string& device);
// The component whose start runs now ("" outside any).
const std::string& CurrentDevice();

// A collection for one run start; nested collections add to the outer one.
class TCollect {
 public:
  TCollect();
  ~TCollect();
  TCollect(const TCollect&) = delete;
  TCollect& operator=(const TCollect&) = delete;
  // The notes so far (the outermost collection's, in order of arrival).
  std::vector<TNote> Notes() const;

 private:
  bool outer_;
};

class TDeviceScope {
 public:
  explicit TDeviceScope(std::string device);
  ~TDeviceScope();
  TDeviceScope(const TDeviceScope&) = delete;
  TDeviceScope& operator=(const TDeviceScope&) = delete;

 private:
  std::string previous_;
};

// The notes as one text: per device its name, then its lines indented.
std::string Format(const std::vector<TNote>& notes);

// Shows the run's notes once, after the run has started, through the installed shower (the
// program's is a window that does not hold the run); nothing without one.
void Show(const std::string& text);
using Shower = std::function<void(const std::string&)>;
void SetShower(Shower shower);

}  // namespace devnotes
