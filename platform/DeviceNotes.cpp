#include "platform/DeviceNotes.h"

#include <algorithm>

namespace devnotes {

namespace {
struct State {
  int depth = 0;
  std::vector<TNote> notes;
  std::string current;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

bool Collecting() { return S().depth > 0; }

bool HasNote(const std::string& device) {
  for (const auto& n : S().notes)
    if (n.Device == device) return true;
  return false;
}

const std::string& CurrentDevice() { return S().current; }

bool Add(const std::string& device, const std::string& text) {
  State& s = S();
  if (s.depth == 0) return false;
  TNote n{device.empty() ? s.current : device, text};
  // Bounded: a board of thousands of refused components keeps each distinct note once, and
  // the list a user reads stays finite.
  constexpr std::size_t kMaxNotes = 500;
  if (s.notes.size() >= kMaxNotes) return true;
  for (const auto& o : s.notes)
    if (o.Device == n.Device && o.Text == n.Text) return true;
  s.notes.push_back(std::move(n));
  return true;
}

TCollect::TCollect() : outer_(S().depth == 0) {
  if (outer_) S().notes.clear();
  ++S().depth;
}

TCollect::~TCollect() {
  --S().depth;
  if (outer_) S().notes.clear();
}

std::vector<TNote> TCollect::Notes() const { return S().notes; }

TDeviceScope::TDeviceScope(std::string device) : previous_(std::move(S().current)) { S().current = std::move(device); }

TDeviceScope::~TDeviceScope() { S().current = std::move(previous_); }

std::string Format(const std::vector<TNote>& notes) {
  std::string out;
  std::vector<std::string> devices;
  for (const auto& n : notes)
    if (std::find(devices.begin(), devices.end(), n.Device) == devices.end()) devices.push_back(n.Device);
  for (const auto& d : devices) {
    if (!out.empty()) out += "\n";
    out += d.empty() ? "?" : d;
    out += ":\n";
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

void Show(const std::string& text) {
  if (InstalledShower()) InstalledShower()(text);
}

}  // namespace devnotes
