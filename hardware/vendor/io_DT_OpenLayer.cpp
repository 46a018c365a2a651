/*
 * Runs one subsystem of an Open Layers board as a component whose pins hold the values.
 * TOpenLayerDevice keeps the board list, the settings and the two handles; SimStart opens the
 * board by name and calls the virtual SetUpSubsystem, after which MachEsJetzt moves values between
 * pins and library while Ready() holds. SimStop releases the subsystem and then the board and
 * zeroes both handles, which makes Ready() false. The analog classes share the conversion between
 * volts and raw counts, based on the resolution and encoding read during set-up.
 */
#include "hardware/vendor/io_DT_OpenLayer.h"

#include <algorithm>
#include <cmath>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/DeviceReport.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/UiServices.h"

namespace {
constexpr std::uint32_t kSingleValue = 801;
constexpr std::uint32_t kSingleEnded = 100, kDifferential = 101;
constexpr std::uint32_t kAD = 0, kDA = 1, kDIN = 2, kDOUT = 3, kCT = 5;
}  // namespace

// ---- port ------------------------------------------------------------------------------------

TOpenLayerPort::TOpenLayerPort(std::string name, std::string prefix, std::string descriptionPrefix, Value min,
                               Value max, bool editable, bool output, int pins)
    : Prefix(std::move(prefix)),
      DescriptionPrefix(std::move(descriptionPrefix)),
      TemplateMin(min),
      TemplateMax(max),
      TemplateEditable(editable),
      TemplateOutput(output) {
  Name = std::move(name);
  InputPort = !output;
  SetPinCount(pins);
}

// Pins that stay keep their range and value, because only the end of the list changes. Going from
// 8 to 10 on a "DI" port adds DI8 and DI9 with the template's range; going to 6 drops DI7 and then
// DI6. A negative count is taken as 0.
void TOpenLayerPort::SetPinCount(int n) {
  n = std::max(n, 0);
  while (PinCount() > n) Pins.pop_back();
  for (int i = PinCount(); i < n; ++i) {
    TPin& p = AddPin(DescriptionPrefix + std::to_string(i), Prefix + std::to_string(i), TemplateMin, TemplateMax,
                     TemplateEditable);
    p.Direction = TemplateOutput ? 1 : 0;
  }
}

// ---- base ------------------------------------------------------------------------------------

std::vector<std::string>& TOpenLayerDevice::Boards() {
  static std::vector<std::string> list;
  return list;
}

// Entry 0 is the "none" choice, so a real board has index 1 or more and a BaseAddress of 0 opens
// nothing. The static list is shared by the components and rebuilt from scratch, so an old index
// can point at another board afterwards.
void TOpenLayerDevice::RefreshBoards() {
  auto& list = Boards();
  list.assign(1, Translate("Kein"));
  if (OpenLayersBinding().Loaded())
    for (std::string& b : EnumerateOpenLayersBoards()) list.push_back(std::move(b));
}

TOpenLayerDevice::TOpenLayerDevice() {
  // One name for every subsystem (the settings' caption, the settings file's "Name"); the
  // library strip tells them apart by their BiboName.
  Name = "Data Translation Open Layers";
  RefreshBoards();
  // The subclass constructors repeat this step: they free the port made here, so they have to
  // point port_ at their own new port and build the pin list again.
  FreePorts();
  port_ = &AddPort(std::make_unique<TOpenLayerPort>("", "DO", Translate("Ausgang") + " ", 0, 5, false, true, 8));
  BuildPinList();
  BaseAddress = 0;
  HelpContext = 41460;
}

bool TOpenLayerDevice::DriverLoaded() {
  if (LoadOpenLayers()) return EnsureVendorLibrary(OpenLayersBinding().Check(), "Data Translation");
  ShowDriverMissing("Data Translation");
  return false;
}

int TOpenLayerDevice::ShowKonfigDialog() {
  // Without the library the warning comes again before the dialog (the settings rows warned
  // first); the settings can be made all the same, so that a project is set up on a machine
  // without the device.
  DriverLoaded();
  return TIOInterface::ShowKonfigDialog();
}

void TOpenLayerDevice::getKonfigData() {
  TIOInterface::getKonfigData();
  DriverLoaded();
  RefreshBoards();
  if (PendingAddress >= static_cast<std::int32_t>(Boards().size())) PendingAddress = 0;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  // setKonfigData sizes the port from ChannelCount, whose default is 8. Copying the real count
  // first keeps the counter's 3 pins and a new D/A's 2 when no channel row changes it.
  ChannelCount = port_->PinCount();
  if (!KonfigDlg) return;
  KonfigDlg->Rows().AddComboProp(Translate("Ger\xE4t"), PendingAddress, 130, Boards());
  AddRows();
}

void TOpenLayerDevice::setKonfigData() {
  port_->SetPinCount(std::clamp(ChannelCount, 1, maxChannels_));
  const auto& boards = Boards();
  BaseAddress = static_cast<std::uint16_t>(std::clamp<std::int32_t>(PendingAddress, 0, static_cast<std::int32_t>(boards.size()) - 1));
  // The name is stored beside the index because SimStart opens the board by name; there the index
  // only tells whether a board is chosen.
  if (BaseAddress < boards.size()) BoardName = boards[BaseAddress];
  Element = std::clamp(Element, 0, 255);
  TIOInterface::setKonfigData();
  BuildPinList();
  UpdatePorts();
}

void TOpenLayerDevice::writeToStream(TWriter& w) {
  // A run changes pins (ranges read back, values): the aggregated copies follow first.
  BuildPinList();
  TIOInterface::writeToStream(w);
  // The subclasses append their own fields after these, and readFromStream must take them in the
  // same order. The Reserved values are carried through unchanged and keep their place in the
  // record.
  w.Integer(Element);
  w.String(BoardName);
  for (std::int32_t r : Reserved) w.Integer(r);
}

void TOpenLayerDevice::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Element");
  Element = std::clamp(r.Integer(), 0, 255);
  field.Is("Board name");
  BoardName = r.String();
  int i = 0;
  for (std::int32_t& x : Reserved) {
    field.Is("Reserved", ++i);
    x = r.Integer();
  }
  ChannelCount = port_->PinCount();
}

// Shared by the digital and analog classes. A SubHandle of 0 means that the subsystem was not
// granted; the method returns quietly, and Ready() stays false for the run. Callers that go on to
// use the handle must test it themselves.
void TOpenLayerDevice::GetSingleValueSubsystem(std::uint32_t type) {
  const TOpenLayersApi& api = OpenLayers();
  api.GetDASS(BoardHandle, type, static_cast<std::uint32_t>(Element), &SubHandle);
  if (SubHandle == 0) return;
  api.SetDataFlow(SubHandle, kSingleValue);
  api.Config(SubHandle);
}

void TOpenLayerDevice::SimStart() {
  Idle = false;
  if (!DriverLoaded()) return;
  // Old handles must not survive a failed opening: Ready() tests SubHandle, so a leftover value
  // would let MachEsJetzt call the library with it.
  BoardHandle = SubHandle = 0;
  if (BaseAddress != 0) {
    Status = OpenLayers().Initialize(BoardName.c_str(), &BoardHandle);
    if (BoardHandle != 0) SetUpSubsystem();
  }
  for (auto& p : port_->Pins) p->SetValue(0);
  TIOInterface::SimStart();
}

void TOpenLayerDevice::SimStop() {
  if (!OpenLayersBinding().Loaded()) return;
  TIOInterface::SimStop();
  if (BaseAddress != 0 && BoardHandle != 0) {
    // The subsystem belongs to the board, so it is released before the board is closed. With both
    // handles at 0 a second stop finds nothing to release.
    if (SubHandle != 0) OpenLayers().ReleaseDASS(SubHandle);
    OpenLayers().Terminate(BoardHandle);
    BoardHandle = SubHandle = 0;
  }
}

// ---- digital input and output ------------------------------------------------------------------

TOpenLayer_DIN::TOpenLayer_DIN() {
  FreePorts();
  port_ = &AddPort(std::make_unique<TOpenLayerPort>("Digital IN Subsystem", "DI", "Digital IN ", 0, 5, false, false, 8));
  BuildPinList();
  HelpContext = 41461;
}

const std::vector<std::string>& TOpenLayer_DIN::PortNames() {
  static const std::vector<std::string> v = {"Port A", "Port B", "Port C", "Port D", "Port E", "Port F"};
  return v;
}

void TOpenLayer_DIN::AddRows() {
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp(port_->Name);
  rows.AddSpinProp("Subsystem #", Element, 60, 255, 0);
  rows.AddComboProp("Port", PortIndex, 60, PortNames());
  if (ChannelsOffered()) rows.AddSpinProp(Translate("Kan\xE4le"), ChannelCount, 60, 16, 1);
}

void TOpenLayer_DOUT::AddRows() { TOpenLayer_DIN::AddRows(); }

void TOpenLayer_DIN::SetUpSubsystem() { GetSingleValueSubsystem(kDIN); }

// The port number goes in as the channel, with a gain of 1.0. Only the low 16 bits reach the pins:
// 0x12345 sets them from 0x2345. Since v starts at 0, a call that does not fill it gives a word of
// 0.
void TOpenLayer_DIN::MachEsJetzt() {
  if (!Ready()) return;
  std::int32_t v = 0;
  OpenLayers().GetSingleValue(SubHandle, &v, static_cast<std::uint32_t>(PortIndex), 1.0);
  port_->SetPinsFromWord(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & 0xFFFFu));
  port_->Wait(kWaitMs);
}

void TOpenLayer_DIN::writeToStream(TWriter& w) {
  TOpenLayerDevice::writeToStream(w);
  w.Integer(PortIndex);
}

void TOpenLayer_DIN::readFromStream(TReader& r) {
  TOpenLayerDevice::readFromStream(r);
  TRecordField field("Port index");
  PortIndex = std::clamp(r.Integer(), 0, 5);
}

// TOpenLayer_DIN's constructor has already run, so the input port it made is replaced by an output
// port. PortIndex and its place in the stream are inherited.
TOpenLayer_DOUT::TOpenLayer_DOUT() {
  FreePorts();
  port_ = &AddPort(std::make_unique<TOpenLayerPort>("Digital OUT Subsystem", "DO", "Digital OUT ", 0, 5, false, true, 8));
  BuildPinList();
  HelpContext = 41462;
}

void TOpenLayer_DOUT::SetUpSubsystem() {
  GetSingleValueSubsystem(kDOUT);
  LastWritten = static_cast<std::uint16_t>(~Current);
}

// An unchanged word costs neither a library call nor the wait: after 0x0003 was written, a step
// that finds 0x0003 again returns at once, while 0x0001 is sent and remembered.
void TOpenLayer_DOUT::MachEsJetzt() {
  if (!Ready()) return;
  const std::uint16_t v = port_->PinsToWord();
  if (v == LastWritten) return;
  LastWritten = Current = v;
  OpenLayers().PutSingleValue(SubHandle, v, static_cast<std::uint32_t>(PortIndex), 1.0);
  port_->Wait(kWaitMs);
}

// ---- counter/timer -----------------------------------------------------------------------------

TOpenLayer_CT::TOpenLayer_CT() {
  FreePorts();
  port_ = &AddPort(std::make_unique<TOpenLayerPort>("Counter/Timer Subsystem", "", "", 0, 5, false, true, 0));
  // The order matters: MachEsJetzt takes pin 0 as the frequency, pin 1 as the pulse width and pin
  // 2 as the count. The port is made with 0 pins so that no numbered template pins come before
  // them.
  TPin& frq = port_->AddPin("Output frequency [Hz]", "FRQ", 0, 1e12L, false);
  frq.Direction = 1;
  TPin& pw = port_->AddPin("Pulse width [%]", "PW", 0, 100, false);
  pw.Direction = 1;
  port_->AddPin("Count", "CNT", 0, 1, false).Direction = 0;
  BuildPinList();
  HelpContext = 41463;
}

// The stored setting is the position in Items, and the library's code is that position plus Base:
// "One-Shot" is position 2 and gives 702. Inserting or moving an item therefore changes both the
// code sent and the meaning of saved projects. The rows stand in the order of Settings.
const std::vector<TOpenLayer_CT::TSettingList>& TOpenLayer_CT::SettingLists() {
  static const std::vector<TSettingList> v = [] {
    const std::vector<std::string> edges = {"Gate rising", "Gate falling", "Clock rising", "Clock falling"};
    std::vector<std::string> clocks = {"Internal", "External"};
    for (int i = 1; i <= 16; ++i) clocks.push_back("Extra " + std::to_string(i));
    return std::vector<TSettingList>{
        {"Mode",
         {"Event counting", "Continuous pulse output", "One-Shot", "Repetitive one-shot", "Up/down counting",
          "Edge-to-edge measurement", "Cont. Edge-to-edge measurement"},
         700},
        {"Clock Source", clocks, 400},
        {"Gate Type",
         {"Software", "High-Level", "Low-Level", "High-Edge", "Low-Edge", "Any level", "High-Level debounced",
          "Low-Level debounced", "High-Edge debounced", "Low-Edge debounced", "Level debounced"},
         500},
        {"Cascade", {"Enabled", "Disabled"}, 900},
        {"Pulse Type", {"High-to-Low", "Low-to-High"}, 600},
        {"Start Edge", edges, 750},
        {"Stop Edge", edges, 750},
    };
  }();
  return v;
}

void TOpenLayer_CT::AddRows() {
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("Counter/Timer Subsystem");
  rows.AddSpinProp("Subsystem #", Element, 60, 255, 0);
  const auto& lists = SettingLists();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (i == 5) rows.AddCaptionProp("Edge-to-edge measurement");
    rows.AddComboProp(lists[i].Row, Settings[i], 180, lists[i].Items);
  }
}

void TOpenLayer_CT::SetUpSubsystem() {
  const TOpenLayersApi& api = OpenLayers();
  api.GetDASS(BoardHandle, kCT, static_cast<std::uint32_t>(Element), &SubHandle);
  if (SubHandle == 0) return;
  // Setter i has to match row i of SettingLists. Both have seven entries, as does Settings; a row
  // without a setter would make the loop read past this array.
  const OlSetCodeFn setters[] = {api.SetCTMode,   api.SetClockSource,      api.SetGateType,       api.SetCascadeMode,
                                 api.SetPulseType, api.SetMeasureStartEdge, api.SetMeasureStopEdge};
  const auto& lists = SettingLists();
  for (std::size_t i = 0; i < lists.size(); ++i) setters[i](SubHandle, static_cast<std::uint32_t>(Settings[i]) + lists[i].Base);
  api.Config(SubHandle);
  api.Start(SubHandle);
}

// Frequency and pulse width are sent only on a change. The counter is then stopped, given the
// value, configured and started again, so a pin that changes in every step also restarts it in
// every step. The count is read last.
void TOpenLayer_CT::MachEsJetzt() {
  if (!Ready() || port_->PinCount() < 3) return;
  const TOpenLayersApi& api = OpenLayers();
  for (int i = 0; i < 2; ++i) {
    TPin& p = port_->Pin(i);
    const Value v = p.GetValue();
    if (v == p.LastValue) continue;
    p.LastValue = v;
    api.Stop(SubHandle);
    (i == 0 ? api.SetClockFrequency : api.SetPulseWidth)(SubHandle, static_cast<double>(v));
    api.Config(SubHandle);
    api.Start(SubHandle);
    port_->Wait(kWaitMs);
    if (!Ready()) return;
  }
  std::uint32_t count = 0;
  api.ReadEvents(SubHandle, &count);
  port_->Pin(2).SetValue(count);
  port_->Wait(kWaitMs);
}

// The counter was started in SetUpSubsystem and has to be stopped while its handle is still held;
// the base class releases the handle and sets it to 0.
void TOpenLayer_CT::SimStop() {
  if (OpenLayersBinding().Loaded() && BaseAddress != 0 && BoardHandle != 0 && SubHandle != 0) OpenLayers().Stop(SubHandle);
  TOpenLayerDevice::SimStop();
}

void TOpenLayer_CT::writeToStream(TWriter& w) {
  TOpenLayerDevice::writeToStream(w);
  for (std::int32_t s : Settings) w.Integer(s);
}

void TOpenLayer_CT::readFromStream(TReader& r) {
  TOpenLayerDevice::readFromStream(r);
  const auto& lists = SettingLists();
  for (std::size_t i = 0; i < Settings.size(); ++i) {
    TRecordField field("Setting", static_cast<int>(i) + 1);
    // An index outside the list is brought back into it: a mode read as 9 becomes 6, the last of
    // the seven.
    Settings[i] = std::clamp(r.Integer(), 0, static_cast<std::int32_t>(lists[i].Items.size()) - 1);
  }
}

// ---- analog subsystems -------------------------------------------------------------------------

std::uint32_t TOpenLayerAnalog::Flip(std::uint32_t raw) const {
  // Converts between two's complement and straight counts by inverting the top bit; the same step
  // works both ways. With 12 bits, 0 becomes 2048, and -1, read as 0xFFFFFFFF, becomes 2047 once
  // the mask has cut it to 12 bits. The shifts are done in 64 bits because shifting a 32-bit value
  // by 32 is undefined. Resolution must be at least 1.
  const std::uint64_t mask = (std::uint64_t{1} << Resolution) - 1;
  return static_cast<std::uint32_t>((raw ^ (std::uint64_t{1} << (Resolution - 1))) & mask);
}

// Count 0 gives the pin's Min and RawMax its Max; larger counts are capped. With 12 bits and -10
// to 10, raw 2048 gives -10 + 2048 * 20 / 4095, about 0.0024. A RawMax of 0 returns Min instead of
// dividing by zero.
Value TOpenLayerAnalog::FromRaw(const TPin& p, std::uint32_t raw) const {
  if (RawMax <= 0) return p.Min;
  return p.Min + static_cast<Value>(std::min<double>(raw, RawMax)) * (p.Max - p.Min) / static_cast<Value>(RawMax);
}

// The inverse of FromRaw, held inside the range: with 12 bits and -10 to 10, a value of 12 would
// be 4504.5 and is cut to 4095. A pin whose Min equals its Max gives 0, since the span is the
// divisor.
std::uint32_t TOpenLayerAnalog::ToRaw(const TPin& p, Value v) const {
  if (p.Max == p.Min) return 0;
  const Value t = (v - p.Min) / (p.Max - p.Min) * static_cast<Value>(RawMax);
  return static_cast<std::uint32_t>(
      p.DeviceInt(std::clamp<Value>(t, 0, static_cast<Value>(RawMax)), 0, static_cast<std::int64_t>(RawMax)));
}

namespace {
// A range the library reports is taken when it is one.
void TakeRange(TPin& p, double maximum, double minimum) {
  if (!std::isfinite(maximum) || !std::isfinite(minimum)) return;
  p.Max = maximum;
  p.Min = minimum;
}
}  // namespace

void TOpenLayerAnalog::SetUpSubsystem() {
  GetSingleValueSubsystem(type_);
  if (SubHandle == 0) return;
  const TOpenLayersApi& api = OpenLayers();
  std::uint32_t resolution = 0, encoding = 0;
  api.GetResolution(SubHandle, &resolution);
  api.GetEncoding(SubHandle, &encoding);
  Encoding = encoding;
  // Counts of 0 bits or more than 32 cannot be converted (2^(bits-1) has no meaning for them).
  if (resolution < 1 || resolution > 32) {
    Resolution = 0;
    RawMax = 0;
    Idle = true;
    ReportDevice("Data Translation",
                 ByLanguage("Das Subsystem meldet eine Aufl\xF6sung von ", "The subsystem reports a resolution of ",
                            "Le sous-syst\xE8me indique une r\xE9solution de ") +
                     std::to_string(resolution) +
                     ByLanguage(" Bit; umgerechnet werden 1 bis 32 Bit. Das Subsystem bleibt unt\xE4tig.",
                                " bits; 1 to 32 bits can be converted. The subsystem stays idle.",
                                " bits ; seuls 1 \xE0 32 bits sont convertis. Le sous-syst\xE8me reste inactif."));
    return;
  }
  Resolution = resolution;
  RawMax = std::ldexp(1.0, static_cast<int>(resolution)) - 1;
  if (port_->PinCount() == 0) return;
  TPin& first = port_->Pin(0);
  api.SetRange(SubHandle, static_cast<double>(first.Max), static_cast<double>(first.Min));
  api.Config(SubHandle);
  double maximum = 0, minimum = 0;
  api.GetRange(SubHandle, &maximum, &minimum);
  TakeRange(first, maximum, minimum);
  if (analogIn_) {
    api.SetChannelType(SubHandle, first.Option1 == 1 ? kDifferential : kSingleEnded);
    std::uint32_t type = 0;
    api.GetChannelType(SubHandle, &type);
  }
  for (int i = 0; i < port_->PinCount(); ++i) {
    TPin& p = port_->Pin(i);
    p.RawMin = 0;
    // The pin's own limit has 16 bits: a resolution of 12 bits gives 4095, one of 24 bits is
    // capped at 65535. FromRaw and ToRaw use the component's RawMax and keep the full resolution.
    p.RawMax = static_cast<std::uint16_t>(std::min(RawMax, 65535.0));
    const auto ch = static_cast<std::uint32_t>(i);
    api.SetChannelRange(SubHandle, ch, static_cast<double>(p.Max), static_cast<double>(p.Min));
    api.Config(SubHandle);
    maximum = minimum = 0;
    // When the call for the single channel returns anything but 0, the range of the whole
    // subsystem is read in its place.
    if (api.GetChannelRange(SubHandle, ch, &maximum, &minimum) != 0) api.GetRange(SubHandle, &maximum, &minimum);
    TakeRange(p, maximum, minimum);
  }
}

void TOpenLayerAnalog::AddRows() {
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp(port_->Name);
  rows.AddSpinProp("Subsystem #", Element, 60, 255, 0);
  if (ChannelsOffered()) rows.AddSpinProp(Translate("Kan\xE4le"), ChannelCount, 60, 32, 1);
  if (analogIn_) {
    auto& ad = static_cast<TOpenLayer_AD&>(*this);
    // The mode is kept in the first pin's Option1; DialogChannelType is only the dialog's copy,
    // which setKonfigData writes back.
    ad.DialogChannelType = port_->PinCount() > 0 && port_->Pin(0).Option1 == 1 ? 1 : 0;
    rows.AddComboProp(Translate("Modus"), ad.DialogChannelType, 120, {"single ended", "differential"});
  }
  PinEditor().OnEditPin = [this](TPinEdit& e) { EditPin(e); };
}

void TOpenLayerAnalog::EditPin(TPinEdit& editor) {
  TPin* pin = editor.CurrentPin;
  if (!pin) return;
  auto dlg = NewOptionsDialog();
  dlg->SetHelpContext(0);
  dlg->SetCaption(pin->Description);
  dlg->ShowPinButton(false);
  std::string minText = LocaleFloatText(pin->Min), maxText = LocaleFloatText(pin->Max),
              gainText = LocaleFloatText(pin->OptionA);
  dlg->Rows().AddRangeProp(Translate("Bereich") + " [min/max]", minText, 0, maxText);
  dlg->Rows().AddEditProp(Translate("Verst\xE4rkung"), gainText, 60, 0);
  if (dlg->ShowModal() != mrOK) return;
  const auto lo = LocaleTextToFloat(minText), hi = LocaleTextToFloat(maxText), gain = LocaleTextToFloat(gainText);
  if (lo && hi && gain) {
    pin->Min = *lo;
    pin->Max = *hi;
    pin->OptionA = *gain;
  } else {
    // One unreadable text resets all three values: a gain of "abc" also turns a range of -10 to 10
    // into 0 to 5. Cancelling leaves the pin as it was.
    pin->Min = 0;
    pin->Max = 5;
    pin->OptionA = 1;
  }
  editor.ShowPin(pin);
}

TOpenLayer_AD::TOpenLayer_AD() {
  type_ = kAD;
  analogIn_ = true;
  maxChannels_ = 32;
  FreePorts();
  port_ = &AddPort(std::make_unique<TOpenLayerPort>("A/D Subsystem", "AI", "Analog IN ", -10, 10, true, false, 8));
  BuildPinList();
  HelpContext = 41464;
}

void TOpenLayer_AD::setKonfigData() {
  TOpenLayerDevice::setKonfigData();
  // This comes after the base class has set the pin count, which keeps at least one pin to carry
  // the mode.
  if (port_->PinCount() > 0) port_->Pin(0).Option1 = DialogChannelType == 1 ? 1 : 0;
}

// An encoding other than kPlainEncoding goes through Flip; a plain count is masked to the
// resolution. The volts are then divided by the gain: with 12 bits, -10 to 10 and gain 2, raw 4095
// is 10 V and the pin shows 5. A gain of 0 skips the division. Ready() is asked again for each
// channel, because a wait lies between them.
void TOpenLayer_AD::MachEsJetzt() {
  for (int i = 0; i < port_->PinCount(); ++i) {
    if (!Ready()) return;
    TPin& p = port_->Pin(i);
    std::int32_t value = 0;
    OpenLayers().GetSingleValue(SubHandle, &value, static_cast<std::uint32_t>(i), static_cast<double>(p.OptionA));
    std::uint32_t raw = static_cast<std::uint32_t>(value);
    raw = Encoding != kPlainEncoding ? Flip(raw) : static_cast<std::uint32_t>(raw & static_cast<std::uint64_t>(RawMax));
    Value v = FromRaw(p, raw);
    if (p.OptionA != 0) v /= p.OptionA;
    p.SetValue(v);
    port_->Wait(kWaitMs);
  }
}

TOpenLayer_DA::TOpenLayer_DA() {
  type_ = kDA;
  maxChannels_ = 32;
  FreePorts();
  port_ = &AddPort(std::make_unique<TOpenLayerPort>("D/A Subsystem", "AO", "Analog OUT ", -10, 10, true, true, 2));
  BuildPinList();
  HelpContext = 41465;
}

// LastValue keeps the pin's value before the gain is applied, so the next step compares like with
// like. With gain 2, 12 bits and -10 to 10, a pin at 10 is converted as 5: 15 / 20 * 4095 =
// 3071.25, which then becomes a whole count.
void TOpenLayer_DA::MachEsJetzt() {
  for (int i = 0; i < port_->PinCount(); ++i) {
    if (!Ready()) return;
    TPin& p = port_->Pin(i);
    const Value v = p.GetValue();
    if (v == p.LastValue) continue;
    p.LastValue = v;
    std::uint32_t raw = ToRaw(p, p.OptionA != 0 ? v / p.OptionA : v);
    if (Encoding != kPlainEncoding) raw = Flip(raw);
    OpenLayers().PutSingleValue(SubHandle, static_cast<std::int32_t>(raw), static_cast<std::uint32_t>(i),
                                static_cast<double>(p.OptionA));
    port_->Wait(kWaitMs);
  }
}

KEL_REGISTER_INTERFACE(TOpenLayer_DIN, "DataTranslation.bib");
KEL_REGISTER_INTERFACE(TOpenLayer_DOUT, "DataTranslation.bib");
KEL_REGISTER_INTERFACE(TOpenLayer_CT, "DataTranslation.bib");
KEL_REGISTER_INTERFACE(TOpenLayer_AD, "DataTranslation.bib");
KEL_REGISTER_INTERFACE(TOpenLayer_DA, "DataTranslation.bib");
