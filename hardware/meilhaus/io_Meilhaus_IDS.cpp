/*
 * Connects one subdevice of a Meilhaus IDS card to the simulation as a single port whose pins are
 * the subdevice's channels. The dialog lists devices and subdevices, a change of subdevice lays
 * the pins anew, and closing it copies ranges and directions to the pins. ConfigureChannels then
 * sends the settings to the driver and learns the subdevice type and transfer mode, which
 * MachEsJetzt needs to move values. DeviceIndex is 0 for no device and otherwise one more than the
 * driver's number, so driver calls use DeviceIndex - 1.
 */
#include "hardware/meilhaus/io_Meilhaus_IDS.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "core/formats.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"

using namespace meids;

namespace {

const char* const kDriverName = "Meilhaus IDS (meIDSmain.dll)";

// The position is the stored value: 0 is input and 1 is output, both in Dir and in a pin's
// Direction, so the order must stay.
const std::vector<std::string>& Directions() {
  static const std::vector<std::string> v = {"INPUT", "OUTPUT"};
  return v;
}
// The order must match the driver array in ConfigureChannels, which is indexed by DioMode.
const std::vector<std::string>& DriverModes() {
  static const std::vector<std::string> v = {"SINK", "SOURCE", "HIGH IMPEDANCE"};
  return v;
}
// The position is added to kCounterMode0, so entries cannot be reordered or left out.
const std::vector<std::string>& CounterModes() {
  static const std::vector<std::string> v = {
      "MODE 0: INTERRUPT ON TERMINAL COUNT", "MODE 1: HARDWARE RETRIGGERABLE ONE-SHOT", "MODE 2: RATE GENERATOR",
      "MODE 3: SQUARE WAVE MODE",            "MODE 4: SOFTWARE TRIGGERED STROBE",       "MODE 5: HARDWARE TRIGGERED STROBE"};
  return v;
}
// Shown until UpdateRows replaces the list with the clocks that the chosen counter reports.
const std::vector<std::string>& InitialClocks() {
  static const std::vector<std::string> v = {"EXTERNAL", "INTERNAL 1MHZ", "INTERNAL 10MHZ", "INTERNAL PREVIOUS"};
  return v;
}

std::string N(int i) { return std::to_string(i); }

bool Usable() { return MeIDSBinding().Loaded() && MeIDSBinding().Check().Usable(); }

// A count outside 0..max becomes 0 and is not cut to max: 300 channels against a limit of 256
// gives none, since a nonsensical answer says nothing about the real number.
int Bounded(MeInt v, MeInt max) { return v >= 0 && v <= max ? v : 0; }

// Both results are cleared first, so a query that stores nothing leaves type 0, which matches no
// known subdevice type.
void SubdeviceType(int d, int s, MeInt& type, MeInt& subtype) {
  type = subtype = 0;
  MeIDS().meQuerySubdeviceType(d, s, &type, &subtype);
}

MeInt Caps(int d, int s) {
  MeInt caps = 0;
  MeIDS().meQuerySubdeviceCaps(d, s, &caps);
  return caps;
}

// Unit, limits and scale of one range as the driver reports them; Scale ends up in a pin's
// Params[5] for the raw conversion.
struct TRange {
  MeInt Unit = 0;
  double Min = 0, Max = 0;
  MeInt Scale = 0;
};
TRange RangeInfo(int d, int s, int range) {
  TRange r;
  MeIDS().meQueryRangeInfo(d, s, range, &r.Unit, &r.Min, &r.Max, &r.Scale);
  // A range the driver answers with no number is none.
  if (!std::isfinite(r.Min) || !std::isfinite(r.Max)) r.Min = r.Max = 0;
  return r;
}

std::string TypeText(MeInt type) {
  switch (type) {
    case kTypeAI: return ": ADC IN";
    case kTypeAO: return ": DAC OUT";
    case kTypeDI: return ": DIGITAL IN";
    case kTypeDO: return ": DIGITAL OUT";
    case kTypeDIO: return ": DIGITAL I/O";
    case kTypeCounter: return ": COUNTER";
    case kTypeIrq: return "; IRQ";
    default: return "; " + Translate("UNKNOWN");
  }
}

// The editor gets plain pointers while the interface keeps ownership of the ports. Call this again
// after the pins were laid anew, as SubdeviceChanged does.
void PortsToEditor(TIOInterface& itf) {
  std::vector<TIOPort*> ports;
  for (auto& p : itf.Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
}

}  // namespace

namespace meids {

// Number of lines that share one direction. The lowest set bit wins, so caps 0x06 gives 8. A
// result of 0 means no direction can be set, and callers must test for it before dividing by the
// width.
int GroupWidth(MeInt caps) {
  if (caps & 0x01) return 1;
  if (caps & 0x02) return 8;
  if (caps & 0x04) return 16;
  if (caps & 0x08) return 32;
  return 0;
}

// For -10 to 10 volts this gives "-10.00V ... 10.00V", with the decimal sign chosen by
// LocalizeDecimal. An unknown unit leaves a space in place of the letter, and snprintf cuts a huge
// number to the buffer.
std::string RangeText(MeInt unit, double min, double max) {
  const char* letter = unit == kUnitVolt ? "V" : unit == kUnitAmpere ? "A" : " ";
  auto fixed = [&](double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", v);
    return LocalizeDecimal(b) + letter;
  };
  return fixed(min) + " ... " + fixed(max);
}

int NumberDevices() {
  MeInt n = 0;
  MeIDS().meQueryNumberDevices(&n);
  return Bounded(n, kMaxDevices);
}
int NumberSubdevices(int d) {
  MeInt n = 0;
  MeIDS().meQueryNumberSubdevices(d, &n);
  return Bounded(n, kMaxSubdevices);
}
int NumberChannels(int d, int s) {
  MeInt n = 0;
  MeIDS().meQueryNumberChannels(d, s, &n);
  return Bounded(n, kMaxChannels);
}

}  // namespace meids

// ---- port ---------------------------------------------------------------------------------------

TIDSPort::TIDSPort() {
  Name = "Not defined";
  AddPin("Not defined", "nc", 0, 5, false);
  SetInputPort(true);
}

// TypeCode must be set before the call, because it selects the layout. The old pins are freed
// first, so pointers to them are no longer valid. A counter gets its four fixed pins whatever the
// count is.
void TIDSPort::BuildChannels(int count) {
  FreePins();
  count = std::clamp(count, 0, kMaxChannels);
  auto add = [&](const std::string& desc, const std::string& name, bool editable, int kind, int dir) {
    // The limits 0 and 5 are placeholders; SubdeviceChanged overwrites them with the driver's
    // range. A kind of 1 marks a digital line, and a dir of 1 marks an output.
    TPin& p = AddPin(desc, name, 0, 5, editable);
    p.PinKind = static_cast<std::uint8_t>(kind);
    p.Direction = static_cast<std::uint8_t>(dir);
  };
  struct Row {
    MeInt type;
    const char* port;
    const char* pin;
    bool editable;
    int kind;
    bool output;
  };
  // DIO lines start as inputs that cannot be edited; UpdateRows makes them editable when each line
  // has a direction of its own.
  static const Row rows[] = {{kTypeAO, "ANALOG OUT", "AO", true, 0, true}, {kTypeAI, "ANALOG IN", "AI", true, 0, false},
                             {kTypeDIO, "DIO", "D", false, 1, false},      {kTypeDO, "DIGITAL OUT", "DO", false, 1, true},
                             {kTypeDI, "DIGITAL IN", "DI", false, 1, false}};
  if (TypeCode == kTypeCounter) {
    Name = "COUNTER";
    InputPort = false;
    // CounterStep addresses these pins by position: 0 is the value to load, 1 the count read, 2
    // the load line and 3 the reset line. Keep this order.
    add("COUNT (write)", "CW", false, 0, 1);
    add("COUNT (read)", "CR", false, 0, 0);
    add("/LOAD", "|LD", false, 1, 1);
    add("/RESET", "|RST", false, 1, 1);
  } else {
    // Stays null for a type without a row, such as an interrupt subdevice, which then gets "nc"
    // pins.
    const Row* row = nullptr;
    for (const Row& r : rows)
      if (r.type == TypeCode) row = &r;
    if (row) {
      Name = row->port;
      for (int i = 0; i < count; ++i) add(Name + " " + N(i), row->pin + N(i), row->editable, row->kind, row->output ? 1 : 0);
      InputPort = !row->output;
    } else {
      Name = Translate("NOT SUPPORTED");
      for (int i = 0; i < count; ++i) add(Name + N(i), "nc" + N(i), false, 0, 0);
      InputPort = true;
    }
  }
  // Added after the loop because the pin descriptions are built from Name. Sixteen analog inputs
  // give pins "ANALOG IN 0" to "ANALOG IN 15" and the port name "ANALOG IN; CHANNELS: 16".
  if (count > 0) Name += "; CHANNELS: " + N(count);
}

// ---- interface ----------------------------------------------------------------------------------

TIDSInterface::TIDSInterface() {
  Name = "IDS";
  FreePorts();
  // The interface owns the port, and port_ is a plain pointer to it for direct access; ports
  // present before are removed first.
  port_ = &AddPort(std::make_unique<TIDSPort>());
  BuildPinList();
  HelpContext = kHelpContext;
}

std::string TIDSInterface::BiboName() const {
  return "Meilhaus\r" + ByLanguage("Karten mit IDS", "Cards with IDS", "Cartes avec IDS");
}

bool TIDSInterface::DriverLoaded() {
  const TVendorCheck c = MeIDSBinding().Check();
  return EnsureVendorLibrary(c, kDriverName);
}

// While the dialog's rows exist their selection counts, otherwise the stored index does. Item 0 is
// "NONE", so item 2 means driver device 1 and "NONE" gives -1. The subdevice list has no such item
// and needs no shift.
int TIDSInterface::ShownDevice() const { return (DeviceRow ? DeviceRow->ItemIndex() : DeviceIndex) - 1; }
int TIDSInterface::ShownSubdevice() const { return SubdeviceRow ? SubdeviceRow->ItemIndex() : SubdeviceIndex; }

// Builds the rows in a fixed order: the base class provides the dialog, the rows are filled and
// selected, and the change handlers are attached last. In this way no selection made while
// building can reach SubdeviceChanged, which would lay the pins anew.
void TIDSInterface::getKonfigData() {
  if (!Usable() && !DriverLoaded()) return;
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  std::vector<std::string> devices = {"NONE"};
  const int n = NumberDevices();
  for (int i = 0; i < n; ++i) {
    char name[256] = {};
    // One byte less than the buffer is offered and the last byte is set to zero, so the name ends
    // inside the buffer even if the driver fills all it was given.
    MeIDS().meQueryNameDevice(i, name, 255);
    name[255] = '\0';
    devices.push_back("DEVICE " + N(i) + ": " + name);
  }
  // A stored device may no longer be installed: index 3 with one card present exceeds the two list
  // items and falls back to "NONE".
  if (DeviceIndex < 0 || DeviceIndex >= static_cast<int>(devices.size())) DeviceIndex = 0;
  TPropRows& rows = KonfigDlg->Rows();
  DeviceRow = &rows.AddComboProp("Device", DeviceIndex, 300, devices);
  DeviceRow->SetItemIndex(DeviceIndex);
  SubdeviceRow = &rows.AddComboProp("Subdevice", SubdeviceIndex, 300, {});
  // The row was created with an empty list, so it must be filled before a subdevice can be
  // selected in it.
  FillSubdevices();
  SubdeviceRow->SetItemIndex(SubdeviceIndex);
  DioModeRow = &rows.AddComboProp("Mode", DioMode, 300, DriverModes());
  for (int g = 0; g < 4; ++g) DirRows[g] = &rows.AddComboProp("Dir" + N(g), Dir[g], 300, Directions());
  CounterModeRow = &rows.AddComboProp("Mode", CounterMode, 300, CounterModes());
  ClockRowRef = &rows.AddComboProp("Clock source", ClockRow, 300, InitialClocks());
  // Must come before the rows are hidden for a running board, since it makes the direction rows
  // visible again.
  UpdateRows();
  // A running board keeps its pins: another card or subdevice and the groups' directions each lay
  // them anew, so those rows are not offered during a run or in a compiled program.
  if (SimRunning || CompiledMode)
    for (TPropRow* r : {DeviceRow, SubdeviceRow, DirRows[0], DirRows[1], DirRows[2], DirRows[3]}) r->SetVisible(false);
  SubdeviceRow->OnChange = [this](TPropRow&) { SubdeviceChanged(); };
  DeviceRow->OnChange = [this](TPropRow&) { DeviceChanged(); };
  ClockRowRef->OnChange = [this](TPropRow&) { ClockChanged(); };
  KonfigDlg->SetCaption(DeviceRow->ItemIndex() > 0 ? "IDS " + devices[static_cast<std::size_t>(DeviceRow->ItemIndex())]
                                                   : std::string("Meilhaus IDS"));
  PortsToEditor(*this);
  PinEditor().OnEditPin = [this](TPinEdit& e) { EditPin(e); };
  // A digital line's only edit is its direction, which moves it to the component's other side;
  // a running board keeps its pins, so then the line has nothing to change.
  PinEditor().OnCanEditPin = [this](const TPin& p) { return p.Editable && !(p.PinKind == 1 && (SimRunning || CompiledMode)); };
}

// Lists the subdevices of the device selected in the dialog. With "NONE" or without a usable
// driver the list becomes empty.
void TIDSInterface::FillSubdevices() {
  if (!SubdeviceRow) return;
  std::vector<std::string> items;
  const int d = ShownDevice();
  if (d >= 0 && Usable()) {
    const int n = NumberSubdevices(d);
    for (int s = 0; s < n; ++s) {
      MeInt type = 0, subtype = 0;
      SubdeviceType(d, s, type, subtype);
      std::string item = "SUBDEVICE " + N(s) + TypeText(type);
      const int channels = NumberChannels(d, s);
      if (channels > 0) item += "; CHANNELS: " + N(channels);
      items.push_back(item);
    }
  }
  SubdeviceRow->SetItems(items);
}

void TIDSInterface::DeviceChanged() {
  if (KonfigDlg && DeviceRow) {
    const int i = DeviceRow->ItemIndex();
    KonfigDlg->SetCaption(i > 0 ? "IDS DEVICE " + N(i - 1) : std::string("Meilhaus IDS"));
  }
  FillSubdevices();
  // A subdevice number has no meaning on another card, so the user has to choose again; the pins
  // are laid anew only after that choice.
  if (SubdeviceRow) SubdeviceRow->SetItemIndex(-1);
  UpdateRows();
}

void TIDSInterface::SubdeviceChanged() {
  const int d = ShownDevice(), s = ShownSubdevice();
  if (d >= 0 && s >= 0 && Usable()) {
    const int count = NumberChannels(d, s);
    MeInt type = 0, subtype = 0;
    SubdeviceType(d, s, type, subtype);
    // BuildChannels reads TypeCode, so it has to be set first.
    port_->TypeCode = type;
    port_->BuildChannels(count);
    for (auto& p : port_->Pins) {
      // New pins start with range 0; a range chosen later is kept in Params[9] and applied by
      // setKonfigData or ConfigureChannels.
      const TRange r = RangeInfo(d, s, 0);
      p->Min = r.Min;
      p->Max = r.Max;
    }
  }
  // Follows BuildChannels because it uses the new pin count and replaces the port name set there.
  UpdateRows();
  BuildPinList();
  PortsToEditor(*this);
}

// Hides all the type-dependent rows first and then shows those that fit the selected subdevice, so
// nothing is left over from the previous choice.
void TIDSInterface::UpdateRows() {
  if (!Usable() && !DriverLoaded()) return;
  for (TPropRow* r : {DioModeRow, DirRows[0], DirRows[1], DirRows[2], DirRows[3], CounterModeRow, ClockRowRef})
    if (r) r->SetVisible(false);
  const int d = ShownDevice(), s = ShownSubdevice();
  MeInt type = 0, subtype = 0;
  if (d >= 0 && s >= 0) {
    NumberChannels(d, s);
    SubdeviceType(d, s, type, subtype);
    const int pins = port_->PinCount();
    auto show = [](TPropRow* r, const std::string& label) {
      if (!r) return;
      r->SetName(label);
      r->SetVisible(true);
    };
    if (type == kTypeDIO) {
      switch (GroupWidth(Caps(d, s))) {
        // Each line has its own direction, chosen in the pin editor, so no group row is shown.
        case 1:
          for (auto& p : port_->Pins) {
            p->Editable = true;
            p->Direction = 0;
          }
          break;
        case 8:
          // One row for each group that really has lines: 24 pins show the first three rows, as
          // the fourth needs more than 24.
          show(DirRows[0], "DIR  0..7");
          if (pins > 8) show(DirRows[1], "DIR  8..15");
          if (pins > 16) show(DirRows[2], "DIR 16..23");
          if (pins > 24) show(DirRows[3], "DIR 24..31");
          break;
        case 16:
          show(DirRows[0], "DIR  0..15");
          if (pins > 16) show(DirRows[1], "DIR 16..31");
          break;
        case 32: show(DirRows[0], "DIR 0..31"); break;
        default: break;
      }
    } else if (type == kTypeDO) {
      // Bit 0x10 marks outputs whose driver mode can be chosen; ConfigureChannels tests the same
      // bit before it sends the mode.
      if (Caps(d, s) & 0x10) show(DioModeRow, "Mode");
    } else if (type == kTypeCounter && subtype == kSubtype8254) {
      show(CounterModeRow, "Mode");
      const MeInt caps = Caps(d, s);
      // Both lists grow together, so an item and its code share a position. Caps 0x0A gives
      // "EXTERNAL" with 0x40004 and "INTERNAL 1MHz" with 0x40002; the position alone therefore
      // does not tell which clock is meant.
      std::vector<std::string> items;
      std::vector<std::int32_t> codes;
      if (caps & 0x08) items.push_back("EXTERNAL"), codes.push_back(kClockExternal);
      if (caps & 0x02) items.push_back("INTERNAL 1MHz"), codes.push_back(kClock1MHz);
      if (caps & 0x04) items.push_back("INTERNAL 10MHz"), codes.push_back(kClock10MHz);
      if (caps & 0x01) items.push_back("PREVIOUS"), codes.push_back(kClockPrevious);
      if (ClockRowRef) {
        ClockRowRef->SetItems(items, codes);
        ClockRowRef->SetItemIndex(items.empty() ? -1 : 0);
        show(ClockRowRef, "Clock source");
      }
    }
  }
  switch (type) {
    case kTypeAO: port_->Name = "SUBDEVICE " + N(s) + ": DAC OUT"; break;
    case kTypeAI: port_->Name = "SUBDEVICE " + N(s) + ": ADC IN"; break;
    case kTypeDIO: port_->Name = "SUBDEVICE " + N(s) + ": DIGITAL I/O"; break;
    case kTypeDO: port_->Name = "SUBDEVICE " + N(s) + ": DIGITAL OUT"; break;
    case kTypeDI: port_->Name = "SUBDEVICE " + N(s) + ": DIGITAL IN"; break;
    case kTypeCounter: port_->Name = "SUBDEVICE " + N(s) + ": COUNTER"; break;
    default: port_->Name = "SUBDEVICE " + N(s) + "; NOT SUPPORTED"; break;
  }
  // Without a chosen subdevice there are no channels to edit.
  if (KonfigDlg) KonfigDlg->ShowPinButton(s >= 0);
}

// Keeps the driver's code of the selected item, which stays valid although the list differs from
// card to card.
void TIDSInterface::ClockChanged() {
  if (port_->TypeCode == kTypeCounter && ClockRowRef) ClockCode = ClockRowRef->ItemCode(ClockRowRef->ItemIndex());
}

void TIDSInterface::setKonfigData() {
  // Cleared even when the driver is not usable, so that ShownDevice and ShownSubdevice go back to
  // the stored indices once the dialog is done.
  DeviceRow = SubdeviceRow = DioModeRow = CounterModeRow = ClockRowRef = nullptr;
  DirRows = {};
  if (!Usable()) return;
  TIOInterface::setKonfigData();
  const int d = DeviceIndex - 1, s = SubdeviceIndex;
  if (d >= 0 && s >= 0) {
    if (port_->TypeCode == kTypeAI) {
      for (auto& p : port_->Pins) {
        // Params[9] is the range number chosen in EditPin. Limits and scale are fetched together
        // because the raw conversion needs all three from the same range.
        const TRange r = RangeInfo(d, s, p->Params[9]);
        p->Min = r.Min;
        p->Max = r.Max;
        p->Params[5] = r.Scale;
      }
    } else if (port_->TypeCode == kTypeDIO) {
      const int width = GroupWidth(Caps(d, s));
      for (int i = 0; i < port_->PinCount(); ++i) {
        int group = -1;
        if (width == 8) group = i / 8;
        if (width == 16) group = i / 16;
        if (width == 32) group = 0;
        if (group >= 0 && group < 4) port_->Pin(i).Direction = Dir[static_cast<std::size_t>(group)] == 1 ? 1 : 0;
      }
    }
  }
  // Direction decides on which side of the component a pin sits, so the list is built after the
  // directions are set.
  BuildPinList();
}

int TIDSInterface::ShowKonfigDialog() {
  if (!DriverLoaded()) return mrCancel;
  return TIOInterface::ShowKonfigDialog();
}

void TIDSInterface::SimStart() {
  // The run starts whatever the answer is; ConfigureChannels tests the driver again and leaves at
  // once if it cannot be used.
  DriverLoaded();
  ConfigureChannels();
  TIOInterface::SimStart();
}

// Sends the stored settings to the card, both at the start of a run and after loading from a
// stream. It takes the subdevice type from the driver and not from the stored data, and refreshes
// ranges in the pins so that they agree with what the card was told.
void TIDSInterface::ConfigureChannels() {
  if (!Usable() || DeviceIndex < 1) return;
  const int d = DeviceIndex - 1, s = SubdeviceIndex;
  MeInt info[8] = {};
  MeIDS().meQueryInfoDevice(d, &info[0], &info[1], &info[2], &info[3], &info[4], &info[5], &info[6], &info[7]);
  // Stays 0 if the query stores nothing, and MachEsJetzt then transfers nothing.
  TransferMode = info[3];
  const MeInt caps = Caps(d, s);
  MeInt type = 0, subtype = 0;
  SubdeviceType(d, s, type, subtype);
  port_->TypeCode = type;
  const int n = port_->PinCount();
  auto& api = MeIDS();
  if (type == kTypeAI || type == kTypeAO) {
    // The fourth argument is carried over from its old value; the right side is complete before
    // the assignment, so reading it there is sound.
    ConfigArgs = {kRef, kTrigger, 0, ConfigArgs[3]};
    for (int i = 0; i < n; ++i) {
      TPin& p = port_->Pin(i);
      MeInt mode = type == kTypeAI ? kAISingleEnded : kAOMode;
      // A differential input uses up two channels, so only the lower half can have one: 0 to 7 of
      // 16. EditPin offers the choice under the same condition.
      if (type == kTypeAI && i < n / 2 && p.Option1 == 1) {
        // A differential pair takes the even range of its pair.
        mode = kAIDifferential;
        if (p.Params[9] == 1) p.Params[9] = 0;
        if (p.Params[9] == 3) p.Params[9] = 2;
      }
      const TRange r = RangeInfo(d, s, p.Params[9]);
      p.Min = r.Min;
      p.Max = r.Max;
      p.Params[5] = r.Scale;
      api.meIOSingleConfig(d, s, i, p.Params[9], mode, kRef, kTrigger, 0, ConfigArgs[3]);
    }
    // The component's pin copies carry the ranges just set.
    BuildPinList();
  } else if (type == kTypeCounter) {
    if (subtype != kSubtype8254) return;
    ConfigArgs = {kRef, 0, 0, 0};
    // ClockCode already is a driver code, while CounterMode is a list position and needs the base
    // added.
    api.meIOSingleConfig(d, s, 0, kCounterMode0 + CounterMode, ClockCode, kRef, 0, 0, 0);
  } else if (type == kTypeIrq) {
    return;
  } else {
    const int width = GroupWidth(caps);
    static const MeInt driver[3] = {kDioSink, kDioSource, kDioHighZ};
    for (int i = 0; i < n; ++i) {
      TPin& p = port_->Pin(i);
      if (p.PinKind != 1) continue;
      ConfigArgs = {0, 0, 0, 0};
      // Applies to the whole subdevice, hence channel 0. The clamp keeps DioMode inside the
      // three-entry table.
      if (caps & 0x10) api.meIOSingleConfig(d, s, 0, driver[std::clamp(DioMode, 0, 2)], 0, 0, 0, 0, 0);
      if (width > 0) api.meIOSingleConfig(d, s, i / width, p.Direction == 0 ? kDioInput : kDioOutput, 0, 0, 0, 0, 0);
    }
  }
}

// Results come back in the same vector, so the caller reads inputs from it afterwards. With 70
// entries the calls take 32, 32 and 6.
void TIDSInterface::TransferEntries(std::vector<TMeIOSingle>& entries) {
  // The driver takes at most 32 entries a call: a larger subdevice is moved in several calls.
  for (std::size_t first = 0; first < entries.size(); first += kMaxEntries) {
    const std::size_t count = std::min<std::size_t>(kMaxEntries, entries.size() - first);
    MeIDS().meIOSingle(&entries[first], static_cast<MeInt>(count), TransferArg);
  }
}

// One pass of the running simulation: outputs go from the pins to the card and inputs from the
// card to the pins. Counters take their own path, and interrupt subdevices have nothing to
// transfer.
void TIDSInterface::MachEsJetzt() {
  if (!MeIDSBinding().Loaded() || DeviceIndex < 1 || port_->Waiting || !port_->PortRunning) return;
  if (port_->TypeCode == kTypeCounter) {
    CounterStep();
    return;
  }
  if (port_->TypeCode == kTypeIrq) return;
  // An unknown mode, including the 0 of a query without an answer, moves nothing.
  if (TransferMode != kTransferAll && TransferMode != kTransferEach) return;
  const int d = DeviceIndex - 1, s = SubdeviceIndex;
  auto& api = MeIDS();
  // Builds the driver entry for one pin. Digital outputs carry 0 or 1, analog outputs the raw
  // number converted with the pin's limits and scale; inputs leave Value at 0 for the driver to
  // fill.
  auto entryOf = [&](int i) {
    const TPin& p = port_->Pin(i);
    TMeIOSingle e;
    e.Device = d;
    e.Subdevice = s;
    e.Channel = i;
    e.Dir = p.Direction == 0 ? kDirRead : kDirWrite;
    if (p.PinKind == 1) {
      e.Flags = 1;
      if (p.Direction != 0) e.Value = p.GetDigital() ? 1 : 0;
    } else if (p.Direction != 0) {
      MeInt raw = 0;
      api.meUtilityPhysicalToDigital(static_cast<double>(p.Min), static_cast<double>(p.Max), p.Params[5],
                                     static_cast<double>(p.GetValue()), &raw);
      e.Value = raw;
    }
    return e;
  };
  // Counterpart of entryOf for inputs; outputs are skipped so that the pin keeps the value the
  // simulation gave it.
  auto readBack = [&](int i, const TMeIOSingle& e) {
    TPin& p = port_->Pin(i);
    if (p.Direction != 0) return;
    if (p.PinKind == 1) {
      p.SetDigital(e.Value & 1);
    } else {
      double phys = 0;
      api.meUtilityDigitalToPhysical(static_cast<double>(p.Min), static_cast<double>(p.Max), p.Params[5], e.Value, 0,
                                     0.0, &phys);
      // A result that is not a finite number is dropped, and the pin keeps its last value.
      if (std::isfinite(phys)) p.SetValue(phys);
    }
  };
  // Set on each pass, so a value loaded from a stream does not reach the transfer calls.
  TransferArg = 0;
  const int n = port_->PinCount();
  if (TransferMode == kTransferAll) {
    std::vector<TMeIOSingle> entries;
    entries.reserve(static_cast<std::size_t>(n));
    // Entries keep the pin order, so entry i can be matched with pin i when reading back.
    for (int i = 0; i < n; ++i) entries.push_back(entryOf(i));
    TransferEntries(entries);
    for (int i = 0; i < n; ++i) readBack(i, entries[static_cast<std::size_t>(i)]);
  } else {
    // The pin count is read anew for each channel and PortRunning is tested after each Wait, so a
    // run that ends during the wait also ends the pass.
    for (int i = 0; i < n && i < port_->PinCount(); ++i) {
      TMeIOSingle e = entryOf(i);
      api.meIOSingle(&e, 1, TransferArg);
      readBack(i, e);
      port_->Wait(0.1);
      if (!port_->PortRunning) break;
    }
  }
}

// Does one thing per step: a change on the reset line comes first, then a change on the load line,
// and the count is read only when neither changed. Both lines are active low, so the action
// follows the falling edge, and the rising edge is merely remembered.
void TIDSInterface::CounterStep() {
  if (!MeIDSBinding().Loaded() || port_->PinCount() < 4) return;
  const int d = DeviceIndex - 1, s = SubdeviceIndex;
  TPin& reset = port_->Pin(3);
  TPin& load = port_->Pin(2);
  const bool r = reset.GetDigital();
  if (r != reset.LastState) {
    reset.LastState = r;
    if (!r) {
      MeIDS().meIOResetSubdevice(d, s, 0);
      // After a reset the counter starts from the largest 16-bit value.
      WriteCounter(65535);
    }
    return;
  }
  const bool l = load.GetDigital();
  if (l != load.LastState) {
    load.LastState = l;
    // The limits 0 and 65535 are those of the 16-bit parameter, so the cast loses nothing.
    if (!l) WriteCounter(static_cast<std::uint16_t>(port_->Pin(0).DeviceInt(0, 65535)));
    return;
  }
  // Channel stays 0, as a counter subdevice is addressed through its first channel here.
  TMeIOSingle e;
  e.Device = d;
  e.Subdevice = s;
  e.Dir = kDirRead;
  MeIDS().meIOSingle(&e, 1, 0);
  port_->Pin(1).SetValue(e.Value);
}

// Shared by reset and load. The value is unsigned, so 65535 arrives in the 32-bit Value field as
// 65535 and not as -1.
void TIDSInterface::WriteCounter(std::uint16_t value) {
  if (!MeIDSBinding().Loaded()) return;
  TMeIOSingle e;
  e.Device = DeviceIndex - 1;
  e.Subdevice = SubdeviceIndex;
  e.Dir = kDirWrite;
  e.Value = value;
  MeIDS().meIOSingle(&e, 1, 0);
}

void TIDSInterface::EditPin(TPinEdit& editor) {
  TPin* pin = editor.CurrentPin;
  if (!pin || !Usable()) return;
  // The pin is looked up by address because the channel number decides below whether a
  // differential input is offered; a pin of another port is ignored.
  int index = -1;
  for (int i = 0; i < port_->PinCount(); ++i)
    if (&port_->Pin(i) == pin) index = i;
  if (index < 0) return;
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetHelpContext(kHelpContext);
  dlg.SetCaption(pin->Description);
  dlg.ShowPinButton(false);
  const int d = ShownDevice(), s = ShownSubdevice();
  if (pin->PinKind == 1) {
    if (SimRunning || CompiledMode) return;
    // A local copy is edited and written to the pin only after OK, so Cancel changes nothing.
    std::int32_t dir = pin->Direction == 0 ? 0 : 1;
    dlg.Rows().AddComboProp(Translate("Richtung"), dir, 200, Directions());
    if (dlg.ShowModal() == mrOK) pin->Direction = dir == 1 ? 1 : 0;
  } else {
    MeInt count = 0;
    MeIDS().meQueryNumberRanges(d, s, kUnitAny, &count);
    count = Bounded(count, kMaxRanges);
    std::vector<std::string> ranges;
    for (int i = 0; i < count; ++i) {
      const TRange r = RangeInfo(d, s, i);
      // Each list position equals the driver's range number, so the selection can go straight into
      // Params[9].
      ranges.push_back(meids::RangeText(r.Unit, r.Min, r.Max));
    }
    std::int32_t range = pin->Params[9];
    std::int32_t mode = pin->Option1 == 1 ? 1 : 0;
    dlg.Rows().AddComboProp(Translate("Bereich"), range, 200, ranges);
    const bool modeRow = pin->Direction == 0 && index < port_->PinCount() / 2;
    if (modeRow)
      dlg.Rows().AddComboProp(Translate("Modus"), mode, 200,
                              {"SINGLE ENDED (all devices)", "DIFFERENTIAL (if supported by device)"});
    if (dlg.ShowModal() == mrOK) {
      // Also covers a driver that reports no ranges: the pin then keeps its range and limits.
      if (range >= 0 && range < count) {
        pin->Params[9] = range;
        const TRange r = RangeInfo(d, s, range);
        pin->Min = r.Min;
        pin->Max = r.Max;
      }
      // Pins that were not offered the mode keep their stored Option1.
      if (modeRow) pin->Option1 = mode == 1 ? 1 : 0;
    }
  }
  editor.ShowPin(pin);
}

// Writes sixteen integers ahead of the base class data. Their number and order are the file format
// and must match kFields and the assignments in readFromStream.
void TIDSInterface::writeToStream(TWriter& w) {
  for (std::int32_t v : {DeviceIndex, SubdeviceIndex, Dir[0], Dir[1], Dir[2], Dir[3], DioMode, CounterMode, ClockCode,
                         ClockRow, Reserved, ConfigArgs[0], ConfigArgs[1], ConfigArgs[2], ConfigArgs[3], TransferArg})
    w.Integer(v);
  TIOInterface::writeToStream(w);
}

void TIDSInterface::readFromStream(TReader& r) {
  // Values that pick list items stay inside their lists; the rest goes to the driver as read.
  struct Field {
    const char* label;
    int index, lo, hi;
  };
  // The lower limit is written as -kAny - 1 because the smallest int has no positive counterpart;
  // together the two limits admit any 32-bit value.
  constexpr int kAny = std::numeric_limits<int>::max();
  // One row per integer in the order of writeToStream. Device 0 means none and subdevice -1 means
  // nothing chosen, so both are accepted.
  static constexpr Field kFields[16] = {
      {"Device index", -1, 0, kMaxDevices},
      {"Subdevice index", -1, -1, kMaxSubdevices},
      {"Direction", 0, 0, 1},
      {"Direction", 1, 0, 1},
      {"Direction", 2, 0, 1},
      {"Direction", 3, 0, 1},
      {"DIO mode", -1, 0, 2},
      {"Counter mode", -1, 0, 5},
      {"Clock source", -1, -kAny - 1, kAny},
      {"Clock row", -1, -kAny - 1, kAny},
      {"Reserved", -1, -kAny - 1, kAny},
      {"Configuration argument", 6, -kAny - 1, kAny},
      {"Configuration argument", 7, -kAny - 1, kAny},
      {"Configuration argument", 8, -kAny - 1, kAny},
      {"Configuration argument", 9, -kAny - 1, kAny},
      {"Transfer argument", -1, -kAny - 1, kAny},
  };
  // Values are collected here and assigned only after the base class has read its part, so if
  // reading throws, these members keep their old values.
  std::int32_t v[16];
  for (int i = 0; i < 16; ++i) {
    TRecordField field(kFields[i].label, kFields[i].index);
    v[i] = field.Checked(r.Integer(), kFields[i].lo, kFields[i].hi);
  }
  TIOInterface::readFromStream(r);
  DeviceIndex = v[0];
  SubdeviceIndex = v[1];
  Dir = {v[2], v[3], v[4], v[5]};
  DioMode = v[6];
  CounterMode = v[7];
  ClockCode = v[8];
  ClockRow = v[9];
  Reserved = v[10];
  ConfigArgs = {v[11], v[12], v[13], v[14]};
  TransferArg = v[15];
  // Comes last because it works with the indices and modes assigned above.
  ConfigureChannels();
}

KEL_REGISTER_INTERFACE(TIDSInterface, "meilhaus.bib");
