#pragma once
// What components ask of the front panel window, without knowing the toolkit: select (and
// print) a panel, stop the run by closing the panel, show or hide an element's hint, and
// press or release a key as if it were pressed on the panel. The panel window registers
// itself at start; without it every request does nothing. Components that receive the
// panel's keys in a run register here as hotkey receivers.
#include <cstdint>
#include <string>
#include <vector>

class TPanelService {
 public:
  virtual ~TPanelService() = default;
  // Bits 0 to 11: the panel number counted from 1; bit 12: print that panel at once.
  virtual void Activate(std::int32_t request) {}
  // The panel window is asked to close: during a run this stops the run.
  virtual void RequestClose() {}
  // An element's hint near the mouse (at the given screen point when one is given); an empty
  // text hides the hint.
  virtual void ShowHint(const std::string& text) {}
  virtual void ShowHintAt(const std::string& text, int screenX, int screenY) { ShowHint(text); }
  // A key as if pressed or released on the panel window (key: virtual key code, shift: the
  // one-byte shift state of the hotkeys).
  virtual void KeyDown(std::uint16_t key, std::uint8_t shift) {}
  virtual void KeyUp(std::uint16_t key, std::uint8_t shift) {}
  // What a component may read of the window: its caption, the panel page shown (from 0), and
  // whether the web server program runs.
  virtual std::string Caption() const { return {}; }
  virtual int ActivePanel() const { return 0; }
  virtual bool WebServerRunning() const { return false; }
};

constexpr std::int32_t kPanelActivateNumberMask = 0xFFF;
constexpr std::int32_t kPanelActivatePrintBit = 0x1000;

TPanelService& PanelService();
// Registers the panel window (nullptr goes back to none). The caller keeps ownership.
void SetPanelService(TPanelService* service);

// A component that hears the panel's keys during a run.
class THotkeyReceiver {
 public:
  virtual ~THotkeyReceiver() = default;
  virtual void PanelKeyDown(std::uint16_t key, std::uint8_t shift) = 0;
  virtual void PanelKeyUp(std::uint16_t key, std::uint8_t shift) = 0;
};

void AddHotkeyReceiver(THotkeyReceiver* r);
void RemoveHotkeyReceiver(THotkeyReceiver* r);
// The receivers in the order they registered.
const std::vector<THotkeyReceiver*>& HotkeyReceivers();
