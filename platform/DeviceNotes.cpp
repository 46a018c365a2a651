#include "platform/DeviceNotes.h"
#include "platform/BoundSeams.h"
#include "platform/ShownNames.h"

#include <algorithm>
#include <atomic>

namespace devnotes {

namespace {
struct State {
  int depth = 0;
  bool runOpen = false;
  unsigned long long runNumber = 0;  // of the last run begun
  std::vector<TNote> notes;
  std::string current;
  const void* lazyWho = nullptr;
  TLazyScope::Namer lazyNamer = nullptr;
  std::string lazyName;  // the lazy scope's name, made when asked for
  std::string startHeading, runHeading;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

// A name heads its lines in the list: a caption of several lines ("Meilhaus\rPMD-1008", a
// label typed over two) is put on one, each break a space.
// The one rule for a name on one line wherever it is shown so (the notes, the quick find, a
// dialog's title, the Name field, a refusal).
std::string OneLine(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c == '\r' || c == '\n') {
      // A label broken after its hyphen ("Messwert-" over "Rekorder") is one word again.
      if (!out.empty() && out.back() != ' ' && out.back() != '-') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool Collecting() { return S().depth > 0; }
bool RunOpen() { return S().runOpen; }

bool HasNote(const std::string& device) {
  const std::string name = OneLine(device);
  for (const auto& n : S().notes)
    if (n.Device == name) return true;
  return false;
}

const std::string& CurrentDevice() {
  State& s = S();
  // A named scope (the run start's, per component) names the component already.
  if (s.lazyNamer && s.current.empty()) {
    s.lazyName = s.lazyNamer(s.lazyWho);
    return s.lazyName;
  }
  return s.current;
}

bool Add(const std::string& device, const std::string& text) {
  State& s = S();
  if (s.depth == 0 && !s.runOpen) return false;
  TNote n{OneLine(device.empty() ? CurrentDevice() : device), text, s.depth > 0, {}};
  // Bounded: a board of thousands of refused components keeps each distinct note once, and
  // the list a user reads stays finite.
  constexpr std::size_t kMaxNotes = 500;
  if (s.notes.size() >= kMaxNotes) return true;
  for (const auto& o : s.notes)
    if (o.Device == n.Device && o.Text == n.Text) return true;
  s.notes.push_back(std::move(n));
  // A note of a running run is shown at once; those of the start wait for its end.
  if (s.depth == 0) ShowRun();
  return true;
}

bool AddUnder(const std::string& heading, const std::string& device, const std::string& text) {
  State& s = S();
  if (s.depth == 0 || !Add(device, text)) return false;
  const std::string who = OneLine(device.empty() ? CurrentDevice() : device);
  for (auto& n : s.notes)
    if (n.Device == who && n.Text == text) n.Heading = heading;
  return true;
}

bool Replace(const std::string& device, const std::string& oldText, const std::string& newText) {
  State& s = S();
  if (s.depth == 0 && !s.runOpen) return false;
  const std::string who = OneLine(device.empty() ? CurrentDevice() : device);
  for (auto& n : s.notes)
    if (n.Device == who && n.Text == oldText) {
      n.Text = newText;
      if (s.depth == 0) ShowRun();
      return true;
    }
  return Add(device, newText);
}

bool Rename(const std::string& oldDevice, const std::string& text, const std::string& newDevice) {
  State& s = S();
  if (s.depth == 0 && !s.runOpen) return false;
  const std::string from = OneLine(oldDevice), to = OneLine(newDevice);
  for (auto& n : s.notes)
    if (n.Device == from && n.Text == text) {
      n.Device = to;
      if (s.depth == 0) ShowRun();
      return true;
    }
  return false;
}

void BeginRun(std::string startHeading, std::string runHeading) {
  State& s = S();
  s.notes.clear();
  s.runOpen = true;
  ++s.runNumber;
  s.startHeading = std::move(startHeading);
  s.runHeading = std::move(runHeading);
}

void EndRun() { S().runOpen = false; }

unsigned long long RunNumber() { return S().runOpen ? S().runNumber : 0; }

std::vector<TNote> RunNotes() { return S().notes; }

std::string RunText() {
  const State& s = S();
  std::vector<TNote> start, later;
  std::vector<std::string> headings;
  for (const auto& n : s.notes) {
    if (!n.Heading.empty()) {
      if (std::find(headings.begin(), headings.end(), n.Heading) == headings.end()) headings.push_back(n.Heading);
      continue;
    }
    (n.AtStart ? start : later).push_back(n);
  }
  std::string out;
  if (!start.empty()) out = s.startHeading + "\n\n" + Format(start);
  // Devices that started by a road of their own are no failures: each road under its heading.
  for (const auto& h : headings) {
    std::vector<TNote> these;
    for (const auto& n : s.notes)
      if (n.Heading == h) these.push_back(n);
    out += (out.empty() ? "" : "\n") + h + "\n\n" + Format(these);
  }
  if (!later.empty()) out += (out.empty() ? "" : "\n") + s.runHeading + "\n\n" + Format(later);
  // The list names devices and files by the user's own labels: shown by the one rule for shown
  // names, whoever added the note.
  return files::Readable(out);
}

void ShowRun() {
  if (!S().notes.empty()) Show(RunText());
}

TCollect::TCollect() : outer_(S().depth == 0) {
  if (outer_ && !S().runOpen) S().notes.clear();
  ++S().depth;
}

TCollect::~TCollect() {
  --S().depth;
  if (outer_ && !S().runOpen) S().notes.clear();
}

std::vector<TNote> TCollect::Notes() const {
  std::vector<TNote> out;
  for (const auto& n : S().notes)
    if (n.AtStart) out.push_back(n);
  return out;
}

TDeviceScope::TDeviceScope(std::string device) : previous_(std::move(S().current)) {
  S().current = std::move(device);
  // A named scope inside a lazy one (a start inside a step) names the inner component.
  previousWho_ = S().lazyWho;
  previousNamer_ = S().lazyNamer;
  S().lazyNamer = nullptr;
}

TDeviceScope::~TDeviceScope() {
  S().current = std::move(previous_);
  S().lazyWho = previousWho_;
  S().lazyNamer = previousNamer_;
}

TLazyScope::TLazyScope(const void* who, Namer namer) : previousWho_(S().lazyWho), previousNamer_(S().lazyNamer) {
  S().lazyWho = who;
  S().lazyNamer = namer;
}

TLazyScope::~TLazyScope() {
  S().lazyWho = previousWho_;
  S().lazyNamer = previousNamer_;
}

namespace {
std::atomic<HeadingEndSource> gHeadingEnd{nullptr};
}  // namespace

void SetHeadingEndSource(HeadingEndSource source) { gHeadingEnd = source; }
bool HeadingEndSourceBound() { return gHeadingEnd.load() != nullptr; }

std::string Format(const std::vector<TNote>& notes) {
  const HeadingEndSource end = gHeadingEnd.load();
  const std::string colon = end ? end() : ":";
  std::string out;
  std::vector<std::string> devices;
  for (const auto& n : notes)
    if (std::find(devices.begin(), devices.end(), n.Device) == devices.end()) devices.push_back(n.Device);
  for (const auto& d : devices) {
    if (!out.empty()) out += "\n";
    out += d.empty() ? "?" : d;
    out += colon + "\n";
    for (const auto& n : notes)
      if (n.Device == d) out += "  " + n.Text + "\n";
  }
  return out;
}

Shower& InstalledShower() {
  static Shower s;
  return s;
}

void SetShower(Shower shower) { InstalledShower() = std::move(shower); }
bool ShowerBound() { return static_cast<bool>(InstalledShower()); }

void Show(const std::string& text) {
  if (InstalledShower()) InstalledShower()(text);
}

}  // namespace devnotes
