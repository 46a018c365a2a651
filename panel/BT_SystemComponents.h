#pragma once
// Components that act on the program around the board: the message sender of the external
// audio generator, the panel activation (bring a panel page to the front or print it) and the
// two hotkey components that hear and press keys on the front panel. They live beside the
// panel because the hotkey components own a panel hotkey; they talk to the panel window only
// through the panel service.
#include <cstdint>
#include <functional>
#include <string>

#include "core/GrundBT.h"
#include "core/PanelService.h"
#include "panel/Hotkeys.h"

// ---- a local message channel -----------------------------------------------------------------

// One message to a program that listens on a local channel named by its window class ("TSonarix"):
// the message number, a 16-bit word and a 32-bit value. The channel is a Unix datagram socket
// "<class>.sock" in the user's folder; nothing happens when nobody listens there.
struct TLocalMessage {
  std::string WindowClass;
  std::uint32_t Msg = 0;
  std::uint32_t WParam = 0;
  std::int32_t LParam = 0;
};
// The socket path of a window class's channel.
std::string LocalMessageChannel(const std::string& windowClass);
// The 12 bytes of a message on the channel: message, word and value, little-endian.
void EncodeLocalMessage(const TLocalMessage& m, unsigned char out[12]);
// Sends a message; a test replaces the sender and sees every message (nullptr: the socket again).
void SendLocalMessage(const TLocalMessage& m);
using LocalMessageSender = std::function<void(const TLocalMessage&)>;
void SetLocalMessageSender(LocalMessageSender sender);

constexpr std::uint32_t kWmUser = 1024;

// ---- window message sender -----------------------------------------------------------------------

class TBtSendMessage : public TGrundBT {
  KEL_CLASS(TBtSendMessage)
 public:
  TBtSendMessage();
  std::string BiboName() const override;
  void NameInputs() override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void SimStart() override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  // The 54 entries of the function list in the current language.
  static std::vector<std::string> FunctionNames();

  std::uint16_t Code = 33;
  Value LastSent = 0;
};

// ---- panel activation ----------------------------------------------------------------------------

class TBTFPActivate : public TGrundBT {
  KEL_CLASS(TBTFPActivate)
 public:
  TBTFPActivate();
  std::string BiboName() const override;
  void NameInputs() override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void SimStart() override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;

  // Bits 0..11 the panel number (1..50), bit 12 print it.
  std::int32_t PanelWord = 1;
  bool Previous = false;
};

// ---- hotkeys -------------------------------------------------------------------------------------

class TBTHotkey_Empfangen : public TGrundBT, public THotkeyReceiver {
  KEL_CLASS(TBTHotkey_Empfangen)
 public:
  TBTHotkey_Empfangen();
  ~TBTHotkey_Empfangen() override;
  std::string BiboName() const override;
  void NameOutputs() override;
  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  // THotkeyReceiver
  void PanelKeyDown(std::uint16_t key, std::uint8_t shift) override;
  void PanelKeyUp(std::uint16_t key, std::uint8_t shift) override;

  THotkey Hotkey;
};

class TBTHotkey_Senden : public TGrundBT {
  KEL_CLASS(TBTHotkey_Senden)
 public:
  TBTHotkey_Senden();
  std::string BiboName() const override;
  void NameInputs() override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;

  THotkey Hotkey;
  bool Previous = false;  // not reset at run start: it starts low when the component is made
};
