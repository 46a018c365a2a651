// The message sender of the external audio generator, the panel activation and the hotkey
// receiver and sender.
#include "panel/BT_SystemComponents.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstring>

#include "components/strings/Strings.h"
#include "components/strings/SystemComponents.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "core/RecordError.h"

// Turns changes on a board's input pins into actions outside the board, and key strokes on the
// front panel into an output level. The components act on differences: each Calculate compares the
// input with a remembered value, so a steady input causes nothing further. Numbers leave as
// 12-byte datagrams through a replaceable sender, while panel pages and keys go through
// PanelService. Key strokes arrive through the receiver registration and set the output from the
// callbacks of the component's own hotkey. When stored, each component lets the base class go
// first and then handles its own fields, and reading must keep that same order.
KEL_REGISTER_CLASS(TBtSendMessage);

// The information component reads the screen through the toolkit, which only this layer knows.
namespace {
// The constant exists only for its initializer, which installs the reader during static
// initialization, before any component can ask for screen facts.
const bool kScreenFacts = [] {
  SetScreenFactsReader([] {
    TScreenFacts f;
    // Without an application object the toolkit has no screens to ask, so the caller gets the
    // default facts. The same happens when there is no primary screen.
    if (!qApp) return f;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
      f.Width = s->geometry().width();
      f.Height = s->geometry().height();
      f.PixelsPerInch = static_cast<int>(std::lround(s->logicalDotsPerInch()));
      f.ColorDepth = s->depth();
    }
    return f;
  });
  return true;
}();
}  // namespace
KEL_REGISTER_CLASS(TBTFPActivate);
KEL_REGISTER_CLASS(TBTHotkey_Empfangen);
KEL_REGISTER_CLASS(TBTHotkey_Senden);

// ---- the local channel -----------------------------------------------------------------------

namespace {
// Empty means the socket is used; SendLocalMessage tests this on each call.
LocalMessageSender gSender;

void SendOverSocket(const TLocalMessage& m) {
  const std::string path = LocalMessageChannel(m.WindowClass);
  sockaddr_un addr{};
  // The path must fit together with its terminating zero, hence >= and not >. A longer path drops
  // the message silently, since a shortened one would name a different socket.
  if (path.size() >= sizeof addr.sun_path) return;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  // Non-blocking, because sending happens inside Calculate: a listener whose queue is full loses
  // the message instead of stalling the simulation.
  int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  unsigned char bytes[12];
  EncodeLocalMessage(m, bytes);
  // Nobody listening is no error: the message goes to no window, as with a missing program.
  (void)::sendto(fd, bytes, sizeof bytes, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  ::close(fd);
}

// Writes the lowest byte first whatever the byte order of the machine: 1024 (0x400) becomes 00 04
// 00 00.
void Put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The sign of the four symbols: pen and text black, red while selected.
void PrepareSign(Canvas& c, const TIOBauteil& b) {
  c.Pen.SetStyle(psSolid);
  c.Pen.SetColor(b.Selected ? clRed : clBlack);
  c.Font.SetName("ARIAL");
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  c.Font.SetColor(b.Selected ? clRed : clBlack);
  // A clear brush lets the component body show through behind text and shapes. SignText sets it
  // back to solid when it is done.
  c.Brush.SetStyle(bsClear);
}

void SignText(Canvas& c, const TIOBauteil& b, int dx, int height, const char* text) {
  PrepareSign(c, b);
  c.Font.SetHeight(height);
  // The centre is taken from the body's edges, so the sign moves with the component; dx then
  // shifts the text sideways from that centre.
  int cx = b.Body.Left + (b.Body.Right - b.Body.Left) / 2, cy = b.Body.Top + (b.Body.Bottom - b.Body.Top) / 2;
  c.TextOut(cx + dx, cy - 34, text);
  c.Brush.SetStyle(bsSolid);
}

void CheckCounts(const TIOBauteil& b, int in, int out) {
  // Call this after the base class has read its part, as it compares the pin counts the component
  // has by then with the fixed ones its constructor sets.
  CheckPinCountFields(b.InputCount() == in, b.OutputCount() == out);
}

// The "Optionen" rows that every dialog of this family ends with at design time.
struct OptionRows {
  // The edit row works on this copy, so the OptionRows object must live until ShowModal has
  // returned and Apply has run.
  std::string label;
  // Read once at construction, so that Add and Apply agree on whether the rows exist.
  bool design = strings::DesignTime();
  void Add(TPropRows& rows, TIOBauteil& b, int nameWidth) {
    label = b.GetLabel();
    if (!design) return;
    rows.AddCaptionProp(Translate("Optionen"));
    rows.AddEditProp(Translate("Name"), label, nameWidth, 0);
    // This row is given the component's own field, so Apply has nothing to carry over for it.
    rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), b.RuntimeAdjustable);
  }
  void Apply(TIOBauteil& b) const {
    // SetLabel is called only for a name that really changed.
    if (design && label != b.GetLabel()) b.SetLabel(label);
  }
};
}  // namespace

std::string LocalMessageChannel(const std::string& windowClass) { return files::UserDir() + windowClass + ".sock"; }

void EncodeLocalMessage(const TLocalMessage& m, unsigned char out[12]) {
  Put32(out, m.Msg);
  Put32(out + 4, m.WParam);
  // The cast keeps the bit pattern of negative values: -1 goes out as FF FF FF FF.
  Put32(out + 8, static_cast<std::uint32_t>(m.LParam));
}

void SendLocalMessage(const TLocalMessage& m) {
  if (gSender)
    gSender(m);
  else
    SendOverSocket(m);
}

void SetLocalMessageSender(LocalMessageSender sender) { gSender = std::move(sender); }

// ---- window message sender -----------------------------------------------------------------------

TBtSendMessage::TBtSendMessage() {
  Prefix = "SNX";
  HelpContext = 18565;
  HasOptions = true;
  SetInputCount(1);
  SetOutputCount(0);
}

std::string TBtSendMessage::BiboName() const { return "Sonarix 2.0\rmessage"; }
void TBtSendMessage::NameInputs() { strings::NamePins(Inputs(), {"E"}); }

void TBtSendMessage::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  PrepareSign(c, *this);
  c.Pen.SetWidth(2);
  int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  c.Rectangle(cx - 10, cy - 24, cx, cy - 4);
  c.MoveTo(cx, cy - 24);
  c.LineTo(cx + 10, cy - 34);
  c.LineTo(cx + 10, cy + 6);
  c.LineTo(cx, cy - 4);
  // Back to the normal width, so that later drawing on this canvas does not inherit the thick pen.
  c.Pen.SetWidth(1);
}

void TBtSendMessage::Calculate() {
  // The comparison uses the unrounded input: going from 3.2 to 3.4 sends the value 3 a second
  // time.
  const Value v = GetInputValue(0);
  // A value that is no number never compares equal; it counts as unchanged all the same.
  if (v == LastSent || std::isnan(v)) return;
  // Both limits are exclusive. A value outside is not sent but is still remembered below, so the
  // inputs 10, 70000, 10 send 10 twice.
  if (v > -65535 && v < 65535)
    SendLocalMessage({"TSonarix", kWmUser, Code, static_cast<std::int32_t>(std::nearbyint(v))});
  LastSent = v;
}

// A start value other than 0 makes the first calculation of a run send even when the input is 0.
void TBtSendMessage::SimStart() { LastSent = -30000; }

std::vector<std::string> TBtSendMessage::FunctionNames() {
  const std::string L = Translate("Links"), R = Translate("Rechts");
  // The position in this list is the code that is sent, so entries must not be reordered or
  // removed. The default code 33, for example, is "Power On/Off".
  const std::string names[54] = {
      "Freq. " + L + " +",    "Freq. " + L + " -",     "Freq. " + R + " +",     "Freq. " + R + " -",
      "Freq. " + L + " +1Hz", "Freq. " + L + " -1Hz",  "Freq. " + R + " +1Hz",  "Freq. " + R + " -1Hz",
      "Freq. " + L + "=" + R, "Vol. " + L + " +",      "Vol. " + L + " -",      "Vol. " + R + " +",
      "Vol. " + R + " -",     "Vol. " + L + " +0,1%",  "Vol. " + L + " -0,1%",  "Vol. " + R + " +0,1%",
      "Vol. " + R + " -0,1%", "Vol. " + L + "=" + R,   L + "  0dB",             L + " -3dB",
      L + " -6dB",            L + " -10dB",            L + " -20dB",            L + " -30dB",
      "Mute " + L,            R + "  0dB",             R + " -3dB",             R + " -6dB",
      R + " -10dB",           R + " -20dB",            R + " -30dB",            "Mute " + R,
      "dB " + L + "=" + R,    "Power On/Off",          "Mod. Start",            "Mod. Stop",
      "Mod. Loop",            "Mod. FM",               "Mod. AM",               "Mod. Noise",
      "Freq. " + L,           "Freq. " + R,            "Vol. " + L,             "Vol. " + R,
      "Phase " + L + "/" + R, "LFO Mode",              "LFO Duration",          "Mod. Freq. Max.",
      "Mod. Freq. Min.",      "Mod. AM %",             "Freq. Mode " + L,       "Freq. Mode " + R,
      "Wave " + L,            "Wave " + R};
  std::vector<std::string> out;
  for (int i = 0; i < 54; ++i) out.push_back(std::to_string(i) + " - " + names[i]);
  return out;
}

int TBtSendMessage::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(18565);
  TPropRows& rows = dlg.Rows();
  // The combo row edits a 32-bit index, so the 16-bit code is copied out here and back after the
  // dialog.
  std::int32_t index = Code;
  rows.AddComboProp(Translate("Funktion") + " [wparam]", index, 160, FunctionNames());
  OptionRows opts;
  opts.Add(rows, *this, 160);
  int result = dlg.ShowModal();
  // A stored code beyond the list, such as 200, fails this test and survives the dialog unless the
  // user picks a listed entry.
  if (index >= 0 && index < 54) Code = static_cast<std::uint16_t>(index);
  opts.Apply(*this);
  return result;
}

std::string TBtSendMessage::GetHinweistext() const {
  return TGrundBT::GetHinweistext() + "\rMSG = " + std::to_string(Code);
}

void TBtSendMessage::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  // Written as a raw 16-bit word; readFromStream must take it back with RawU16 at the same place.
  w.RawU16(Code);
}

void TBtSendMessage::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  CheckCounts(*this, 1, 0);
  // Any word is kept: the external program decides what a code means.
  Code = r.RawU16();
}

// ---- panel activation ----------------------------------------------------------------------------

TBTFPActivate::TBTFPActivate() {
  Prefix = "FPA";
  HelpContext = 18580;
  HasOptions = true;
  SetInputCount(1);
  SetOutputCount(0);
}

std::string TBTFPActivate::BiboName() const {
  switch (LanguageIndex) {
    case 1: return "Front Panel\rActivate/Print";
    case 2: return "Activation/" + Translate("Drucken") + "\rPanneau de contr.";
    default: return "Frontplatte\raktivieren/drucken";
  }
}

void TBTFPActivate::NameInputs() { strings::NamePins(Inputs(), {"|CLK"}); }
void TBTFPActivate::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  SignText(c, *this, -30, 35, "FPA");
}

void TBTFPActivate::Calculate() {
  // Acts on the falling edge: the input sequence low, high, low activates the panel once, at the
  // second low.
  if (Previous && !GetInputBool(0)) PanelService().Activate(PanelWord);
  Previous = GetInputBool(0);
}

// Starting from low means an input that is low when the run begins is not mistaken for a falling
// edge.
void TBTFPActivate::SimStart() { Previous = false; }

int TBTFPActivate::Eigenschaften() {
  // The word is split for the dialog and joined again afterwards. With the print flag in bit 12,
  // 4099 shows as panel 3 with printing ticked.
  bool print = (PanelWord & kPanelActivatePrintBit) != 0;
  std::int32_t number = PanelWord & ~kPanelActivatePrintBit;
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(18580);
  TPropRows& rows = dlg.Rows();
  rows.AddSpinProp(Translate("Frontplatte") + " #", number, 64, 50, 1);
  rows.AddCheckProp(Translate("Drucken"), print);
  OptionRows opts;
  opts.Add(rows, *this, 120);
  int result = dlg.ShowModal();
  // Adding works like setting the bit here, because the number was stripped of the print bit and
  // the row keeps it within 1 to 50.
  PanelWord = number + (print ? kPanelActivatePrintBit : 0);
  opts.Apply(*this);
  return result;
}

std::string TBTFPActivate::GetHinweistext() const {
  // The mask hides the print bit, so 4099 is shown as "# 3".
  return TGrundBT::GetHinweistext() + "\r# " + std::to_string(PanelWord & kPanelActivateNumberMask);
}

void TBTFPActivate::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Integer(PanelWord);
}

void TBTFPActivate::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  CheckCounts(*this, 1, 0);
  // The panel window ignores a number it has no page for, so any word is harmless.
  PanelWord = r.Integer();
}

// ---- hotkey receiver -----------------------------------------------------------------------------

TBTHotkey_Empfangen::TBTHotkey_Empfangen() {
  Prefix = "HKR";
  HelpContext = 18865;
  HasOptions = true;
  SetInputCount(0);
  SetOutputCount(1);
  // Both callbacks hold this pointer. They belong to the Hotkey member and end with it, but the
  // component must stay at its address.
  Hotkey.OnKeyDown = [this](THotkey&) { SetOutputBool(0, true); };
  Hotkey.OnKeyUp = [this](THotkey&) { SetOutputBool(0, false); };
  // Registered last, when pins and callbacks are ready for the first key.
  AddHotkeyReceiver(this);
}

// Takes the component off the receiver list, so that no later key stroke reaches a destroyed
// object.
TBTHotkey_Empfangen::~TBTHotkey_Empfangen() { RemoveHotkeyReceiver(this); }

std::string TBTHotkey_Empfangen::BiboName() const {
  return strings::ByLanguage("Hotkey empfangen", "Receive Hotkey", "Réception\rtouche raccourci");
}

void TBTHotkey_Empfangen::NameOutputs() { strings::NamePins(Outputs(), {""}); }
void TBTHotkey_Empfangen::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  SignText(c, *this, -30, 40, "Key");
}

void TBTHotkey_Empfangen::PanelKeyDown(std::uint16_t key, std::uint8_t shift) { Hotkey.KeyDown(key, shift); }
// The shift state is left out on release, so letting go of a modifier first does not affect how
// the release is passed on.
void TBTHotkey_Empfangen::PanelKeyUp(std::uint16_t key, std::uint8_t) { Hotkey.KeyUp(key); }

namespace {
// Shared by the receiver and the sender. The hotkey row edits the component's hotkey directly, so
// only the option rows need applying after the dialog.
int HotkeyDialog(TIOBauteil& b, THotkey& hotkey, int help) {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(b.BiboName());
  dlg.SetHelpContext(help);
  TPropRows& rows = dlg.Rows();
  rows.AddHotkeyProp(Translate("Hotkey"), hotkey, nullptr);
  OptionRows opts;
  opts.Add(rows, b, 120);
  int result = dlg.ShowModal();
  opts.Apply(b);
  return result;
}
}  // namespace

int TBTHotkey_Empfangen::Eigenschaften() { return HotkeyDialog(*this, Hotkey, 18865); }

void TBTHotkey_Empfangen::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  Hotkey.writeToStream(w);
}

void TBTHotkey_Empfangen::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // The receiver is the one component here with an output and no input, so the counts are the
  // reverse of the others.
  CheckCounts(*this, 0, 1);
  Hotkey.readFromStream(r, fileVersion);
}

// ---- hotkey sender -------------------------------------------------------------------------------

TBTHotkey_Senden::TBTHotkey_Senden() {
  Prefix = "HKS";
  HelpContext = 18868;
  HasOptions = true;
  SetInputCount(1);
  SetOutputCount(0);
}

std::string TBTHotkey_Senden::BiboName() const {
  return strings::ByLanguage("Hotkey senden", "Send Hotkey", "Envoi\rtouche raccourci");
}

void TBTHotkey_Senden::NameInputs() { strings::NamePins(Inputs(), {"|SND"}); }
void TBTHotkey_Senden::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  SignText(c, *this, -30, 40, "Key");
}

// The key is held down on the panel while the input is low.
void TBTHotkey_Senden::Calculate() {
  const bool t = GetInputBool(0);
  // Only a change of level acts. As Previous begins low, an input that is low from the start
  // presses nothing; going high then calls KeyUp, and going low again calls KeyDown.
  if (t == Previous) return;
  // Stored before the panel is called, so a nested calculation with the same level would return at
  // once.
  Previous = t;
  if (t)
    PanelService().KeyUp(Hotkey.Key, Hotkey.Shift);
  else
    PanelService().KeyDown(Hotkey.Key, Hotkey.Shift);
}

int TBTHotkey_Senden::Eigenschaften() { return HotkeyDialog(*this, Hotkey, 18868); }

void TBTHotkey_Senden::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  Hotkey.writeToStream(w);
}

void TBTHotkey_Senden::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  CheckCounts(*this, 1, 0);
  // The hotkey follows the base part directly, as writeToStream put it there.
  Hotkey.readFromStream(r, fileVersion);
}
