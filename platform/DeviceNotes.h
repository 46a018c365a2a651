#pragma once
// Why devices could not start, gathered over one run start and shown to the user once, as one
// list (never one box per component and never a line per component on the terminal).
//
// The run start opens a collection (TCollect); while it is open, each component's start runs
// inside a TDeviceScope naming it, and a device layer that is refused (a serial node the user
// may not open, a maker's library that is missing, a node without its udev rule) adds a note.
// A note without a device name takes the scope's. The same device and text are kept once.
//
// The run keeps its notes from its start to the end of its stop (BeginRun .. EndRun): what a
// device or peer reports while the run steps or stops (a line that takes nothing, a peer
// dropped, a lost connection, a library missing at the stop) joins the same list, which is
// shown again with the new note, so no box ever holds the run. A component that steps or stops
// names itself through a TLazyScope (its name is made only when it reports).
// Outside a collection and a run, Add reports false and keeps nothing: the caller then tells
// the user its own way (a settings dialog's warning box). GUI thread only.
#include <functional>
#include <string>
#include <vector>

namespace devnotes {

struct TNote {
  std::string Device;  // the component (class and name) that could not start or reported
  std::string Text;    // what went wrong and what to do, in the current language
  bool AtStart = true; // said while the run started (else while it stepped or stopped)
  std::string Heading; // a start's note that is no failure, under a heading of its own ("" none)
};

// True while a run start collects.
bool Collecting();
// True from BeginRun to EndRun.
bool RunOpen();
// Which run is open: a number that differs for every BeginRun, 0 while none is open. What a
// run holds to (a serial line's device) is held by this number and ends with it.
unsigned long long RunNumber();
// A run begins: its notes so far are dropped. The headings precede the notes of the start
// (devices that could not start) and those that came later, in the shown text.
void BeginRun(std::string startHeading, std::string runHeading);
// The run's stop has ended: later reports are no longer the run's (its list stays shown).
void EndRun();
// The run's notes so far (start and later), in order of arrival.
std::vector<TNote> RunNotes();
// The run's notes as the shown text (headings, then per device its lines); "" without notes.
std::string RunText();
// Shows RunText through the installed shower when the run has notes.
void ShowRun();
// A name as the notes show it: on one line, each line break of its caption a space. Add puts
// the device's name so; a note's text that names a device uses it too.
std::string OneLine(const std::string& name);
// Adds a note to the open collection; false (nothing kept) when none is open.
bool Add(const std::string& device, const std::string& text);
// A note of the start that tells of a device that did start, by another road than asked (an
// adapter followed to its new node): shown under its own heading, not among those that could not
// start. Kept as Add keeps it.
bool AddUnder(const std::string& heading, const std::string& device, const std::string& text);
// A note whose state changes (a line lost, then back): the device's note that reads oldText
// takes newText in its place and the list is shown again; without one, newText is added.
bool Replace(const std::string& device, const std::string& oldText, const std::string& newText);
// The note of oldDevice that reads text is put under newDevice (a note that comes to name more
// components) and the list is shown again; false when there is none.
bool Rename(const std::string& oldDevice, const std::string& text, const std::string& newDevice);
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
  const void* previousWho_ = nullptr;
  std::string (*previousNamer_)(const void*) = nullptr;
};

// The component that steps or stops now, named only when a note asks for it: setting it costs
// two pointers, so it may stand around every step of a device. A named scope around it wins.
class TLazyScope {
 public:
  using Namer = std::string (*)(const void* who);
  TLazyScope(const void* who, Namer namer);
  ~TLazyScope();
  TLazyScope(const TLazyScope&) = delete;
  TLazyScope& operator=(const TLazyScope&) = delete;

 private:
  const void* previousWho_;
  Namer previousNamer_;
};

// The notes as one text: per device its name and the heading's end, then its lines indented.
std::string Format(const std::vector<TNote>& notes);
// What closes a device's heading, asked at each formatting: ":" unless the installed source says
// otherwise (French puts a space before the colon). nullptr restores ":".
using HeadingEndSource = const char* (*)();
void SetHeadingEndSource(HeadingEndSource source);

// Shows a text through the installed shower (the program's is one window, reused, that does
// not hold the run); nothing without one.
void Show(const std::string& text);
using Shower = std::function<void(const std::string&)>;
void SetShower(Shower shower);

}  // namespace devnotes
