#include "hardware/BT_Hardware.h"

#include <cctype>
#include <unordered_map>

#include "core/Bibo.h"
#include "core/ComponentTitle.h"
#include "core/MainFlags.h"
#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/IO_srial.h"
#include "hardware/Io_helpers.h"
#include "hardware/net/PureTcp.h"
#include "hardware/net/Snmp.h"
#include "hardware/net/TcpValueLink.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/VendorFamilies.h"
#include "platform/Canvas.h"
#include "platform/DeviceNotes.h"
#include "platform/UiServices.h"

// ---- legacy table -------------------------------------------------------------------------------

const std::vector<std::pair<const char*, const char*>>& LegacyHardwareTable() {
  static const std::vector<std::pair<const char*, const char*>> rows = {
      {"TBTRelaiskarte", "TRelaiskarte"},
      {"TBTRelaisSeriell", "TSerRelais"},
      {"TBTHardware", "TIOInterface"},
      {"TBTUSBDMM", "THID_DMM"},
      {"TBTCompuLab", "TCompuLab"},
      {"TBTSIOS", "TSios"},
      {"TBTPIO32", "TPIO32"},
      {"TBTELV_Analyzer", "TELVAnalyser"},
      {"TBTLPT", "TLPTInterface"},
      {"TBTChip8255", "T8255Interface"},
      {"TBTCSI7001", "TCSI7001"},
      {"TBTCSI7002", "TCSI7002"},
      {"TBTELVInterface", "TELVInterface"},
      {"TBTCOMD", "TCOM_D"},
      {"TBTMemPIO", "TBMCMEMPIO"},
      {"TBTAD12", "TAD12LC"},
      {"TBTHygroTec", "THygrotecInterface"},
      {"TBTOpto_3", "TOpto3"},
      {"TBTDAC4", "TDAC4"},
      {"TBTADGVT", "TADGVT"},
      {"TBTPCI_Analog", "TPCIAnalogkarte"},
      {"TBTPCI_Digital", "TPCIDigitalkarte"},
      {"TBTPort_W", "TwPort"},
      {"TBTPort_R", "TrPort"},
      {"TBTPort16_R", "TrPort16"},
      {"TBTPort16_W", "TwPort16"},
      {"TBTSartorius", "TSartoriusInterface"},
      {"TBTConrad8", "T8KanalInterface"},
      {"TBTConrad8_API", "T8KanalInterface_API"},
      {"TBTCOM_SendByte", "TComByteSenden"},
      {"TBTCOM_SendText", "TComBytefolgeSenden"},
      {"TBTCOM_SendValue", "TComZahlSenden"},
      {"TBTCOM_ReceiveByte", "TComByteEmpfangen"},
      {"TBTCOM_ReceiveValue", "TComZahlEmpfangen"},
      {"TBTSERAI18", "TSerai18"},
      {"TBTSERAI18API", "TSerai18_API"},
      {"TBTSERAI610", "TSerai610"},
      {"TBTSERAI610API", "TSerai610_API"},
      {"TBTSERAI812", "TSerai812"},
      {"TBTSERAI812API", "TSerai812_API"},
      {"TBTVModul", "TVModul"},
      {"TBTM232", "TM232"},
      {"TBTADS12", "TADS12"},
      {"TBTADS12_API", "TADS12_API"},
      {"TBTADA8", "TADA8"},
      {"TBTADA16_2", "TADA162"},
      {"TBTCounter1", "TCounter1"},
      {"TBTVModulAD", "TVModulAD"},
      {"TBTDAC416", "TDAC416"},
      {"TBTWetter", "TWettersensor"},
      {"TBTVModulUSB", "TVModulUSB"},
      {"TBTxcomUSB", "TxcomUSB"},
      {"TBTVModulADUSB", "TVModulADUSB"},
      {"TBTP500", "TP500"},
      {"TBTHT_Feuchte", "THT_Feuchte"},
      {"TBTHT_Temp16", "THT_Temp16"},
      {"TBTUSB_Counter", "TMini_Counter"},
      {"TBT_USB_DAC", "TMini_DAC"},
      {"TBT_USB_IO", "TMini_IO"},
      {"TBT_USB_Proto", "TMini_Proto"},
      {"TBT_USB_AD", "TMini_AD"},
      {"TBTJoystick", "TJoystick"},
      {"TBTDMM", "TDMMInterface"},
      {"TBTWatchdogRelaiskarte", "TWatchdogRel"},
      {"TBT_USB_Opto4_In", "TOpto4In"},
      {"TBT_USB_Opto4_Out", "TOpto4Out"},
      {"TBTBMC_PC20", "TBMC_PC20"},
      {"TBTSerai812USB", "TSerai812_USB"},
      {"TBTCompuLabUSB", "TCompulab_USB"},
      {"TBTMotech300", "TMotech_LPS305"},
      {"TBTVoltcraft_MXG9810A", "TVoltcraft_MXG9810A"},
      {"TBTVoltcraft_DIGI_35_CPU", "TVoltcraft_Digi35CPU"},
      {"TBTLabJack_U12", "TLabJack_U12"},
      {"TBTIntelligent", "TFT_Intelligent"},
      {"TBTIntelligentExtension", "TFT_IntelligentExtension"},
  };
  return rows;
}

namespace {
std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}
}  // namespace

std::optional<std::string> HardwareClassByName(const std::string& componentClass) {
  // Every object a board file names is asked for here first, segments included: a lookup, not a
  // walk over the table. A name listed twice means its last row.
  static const std::unordered_map<std::string, std::string> byName = [] {
    std::unordered_map<std::string, std::string> m;
    for (const auto& [old, itf] : LegacyHardwareTable()) m[AsciiUpper(old)] = itf;
    return m;
  }();
  const auto it = byName.find(AsciiUpper(componentClass));
  if (it == byName.end()) return std::nullopt;
  return it->second;
}

// ---- the component ----------------------------------------------------------------------------

TBTHardware::TBTHardware() {
  HelpContext = 35500;
  HasOptions = true;
  Ticked = true;  // device watchdogs and polls run in the 50 ms tick
  GradientColor1 = 0x909090;
  GradientColor2 = 0xD0D0D0;
}

TBTHardware::~TBTHardware() = default;

std::unique_ptr<TBTHardware> TBTHardware::CreateFor(const std::string& componentClass) {
  const auto cls = HardwareClassByName(componentClass);
  if (!cls) return nullptr;
  if (*cls == "TIOInterface") return std::make_unique<TBTHardware>();
  return CreateForInterface(*cls);
}

std::unique_ptr<TBTHardware> TBTHardware::CreateForInterface(const std::string& interfaceClass) {
  const InterfaceFactory f = FindInterfaceClass(interfaceClass);
  if (!f) return nullptr;
  auto c = std::make_unique<TBTHardware>();
  c->SetInterface(f());
  return c;
}

void TBTHardware::SetInterface(std::unique_ptr<TIOInterface> itf) {
  itf_ = std::move(itf);
  if (!itf_) return;
  Prefix = itf_->Praefix().substr(0, 10);
  SymbolText = itf_->Beschriftung().substr(0, 40);
  TakeCounts();
}

void TBTHardware::TakeCounts() {
  // The output count rebuilds the aggregated list, which fixes the device's output count.
  const int outputs = itf_->InputPinCount();
  SetInputCount(itf_->ComponentInputCount());
  SetOutputCount(outputs);
  NameInputs();
  NameOutputs();
  LayoutPins();
  HelpContext = itf_->HelpContext;
}

namespace {
// What the device reports while it steps or stops goes under the component's name.
std::string HardwareTitle(const void* who) { return ComponentTitle(*static_cast<const TBTHardware*>(who)); }
}  // namespace

template <class F>
bool TBTHardware::Guarded(F&& f) {
  devnotes::TLazyScope scope(this, &HardwareTitle);
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    if (!(itf_ && itf_->ErrorIsLoss())) Fail(e.what());
  } catch (...) {
    if (!(itf_ && itf_->ErrorIsLoss())) Fail("?");
  }
  return false;
}

void TBTHardware::Fail(const std::string& what) {
  failed_ = true;
  lastError_ = what;
  if (reported_) return;
  reported_ = true;
  const std::string name = itf_ ? itf_->Name : BiboName();
  // A failure while the run starts, steps or stops joins the run's one list of notes.
  if (devnotes::Add({}, what)) return;
  ui::Ui().MessageBox(ShownName() + " " + name,
                      ByLanguage("Ger\xE4tefehler: ", "Device error: ", "Erreur de l'appareil : ") + what,
                      ui::Buttons::OK, ui::Icon::Warning);
}

// ---- run ----------------------------------------------------------------------------------------

std::vector<TWaitPort*> TBTHardware::RunAdapter::WaitPorts() {
  std::vector<TWaitPort*> out;
  if (TIOInterface* itf = owner_.itf_.get()) {
    out.push_back(itf);  // a driver may wait on the interface itself
    for (auto& p : itf->Ports) out.push_back(p.get());
  }
  return out;
}

void TBTHardware::RunAdapter::SimPrepare() {
  // A new run: a new chance for the device, and one report again.
  owner_.failed_ = false;
  owner_.reported_ = false;
  owner_.stopPending_ = false;
  if (TIOInterface* itf = owner_.itf_.get()) owner_.Guarded([&] { itf->SimPrepare(); });
}

// The device's clients: raw TCP (the AVR-NET-IO and Modbus TCP among them), value link
// clients, SNMP (Teracom).
void TBTHardware::ForEachPeer(const std::function<void(const std::string& host, int port, bool datagram)>& each) const {
  if (auto* t = dynamic_cast<const TPureTCP*>(itf_.get()); t && t->Type == 0) each(t->Host, t->TcpPort, false);
  if (auto* t = dynamic_cast<const TTCP*>(itf_.get()); t && t->Type == 0) each(t->Host, t->TcpPort, false);
  if (auto* s = dynamic_cast<const TSNMPC*>(itf_.get())) each(s->Host, s->SnmpPort, true);
}

// Every machine other than this one the device talks to, and every port of this machine that
// another account holds.
void TBTHardware::OutsideActions(std::vector<TOutsideAction>& out) {
  ForEachPeer([&](const std::string& host, int port, bool datagram) {
    if (auto a = trust::NetworkAction(host, port, datagram)) out.push_back(*a);
  });
}

namespace {
// Every pin the interface's record holds: its own list, then each port's.
template <class F>
void ForEachStoredPin(TIOInterface& itf, F f) {
  for (auto& p : itf.Pins) f(*p);
  for (auto& port : itf.Ports)
    for (auto& p : port->Pins) f(*p);
}
}  // namespace

void TBTHardware::KeepPinValues() {
  kept_.clear();
  ForEachStoredPin(*itf_, [&](TPin& p) { kept_.push_back({p.Val, p.History}); });
}

void TBTHardware::PutBackPinValues() {
  if (!itf_) return;
  std::size_t n = 0;
  ForEachStoredPin(*itf_, [&](TPin&) { ++n; });
  // Pins made anew during the run (another device chosen) hold no run's values.
  if (n == kept_.size()) {
    std::size_t i = 0;
    ForEachStoredPin(*itf_, [&](TPin& p) {
      p.Val = kept_[i].val;
      p.History = std::move(kept_[i].history);
      ++i;
    });
  }
  kept_.clear();
}

void TBTHardware::SimStart() {
  if (!itf_) return;
  stopped_ = false;
  KeepPinValues();
  // Not allowed to reach the other machine: the device stays untouched for the run.
  if (OutsideIdle) failed_ = true;
  const int n = OutputCount();
  for (int i = 0; i < InputCount() && i < itf_->OutputCount; ++i) itf_->SetOutputUsed(i, Input(i).Connected);
  for (int i = 0; i < n; ++i) itf_->SetInputUsed(n - 1 - i, Output(i).Connected);
  if (failed_) return;
  grants_.Clear();
  ForEachPeer([&](const std::string& host, int port, bool datagram) { trust::GrantLoopback(*this, host, port, datagram, grants_); });
  Guarded([&] { itf_->SimStart(); });
}

void TBTHardware::Calculate() {
  // After the stop its pins hold the project's values again; a transfer now would leave the
  // run's in the project (and ask to save it) and drive a device that was stopped.
  if (!itf_ || stopped_) return;
  TIOInterface& d = *itf_;
  for (int i = 0; i < InputCount(); ++i) {
    d.SetOutputValue(i, GetInputLevel(i));
    if (Input(i).IsStringPin()) d.SetOutputText(i, GetInputString(i));
  }
  if (!failed_ && !stopPending_) {
    ++calcDepth_;
    Guarded([&] { d.MachEsJetzt(); });
    --calcDepth_;
    // A stop that came while the transfer waited: the device is stopped now that nothing of
    // its transfer is left on the stack.
    if (calcDepth_ == 0 && stopPending_) {
      StopInterface();
      return;
    }
    if (!itf_) return;
  }
  const int n = OutputCount();
  for (int i = 0; i < n; ++i) {
    SetOutputLevel(i, d.GetInputValue(n - 1 - i));
    if (Output(i).IsStringPin()) SetOutputString(i, d.GetInputText(n - 1 - i));
  }
}

void TBTHardware::SimStop() {
  if (!itf_) return;
  if (calcDepth_ > 0) {
    // Inside a wait of this device's transfer: the waits end at their next round, the device
    // stops once its transfer has returned.
    stopPending_ = true;
    itf_->PortRunning = false;
    for (auto& p : itf_->Ports) p->PortRunning = false;
    return;
  }
  StopInterface();
}

void TBTHardware::StopInterface() {
  stopPending_ = false;
  stopped_ = true;
  Guarded([&] { itf_->SimStop(); });
  grants_.Clear();
  PutBackPinValues();
}

void TBTHardware::TimerTick() {
  if (!itf_ || failed_ || !itf_->PortRunning) return;
  Guarded([&] { itf_->TimerTick(); });
}

// ---- names, label, hint -----------------------------------------------------------------------

void TBTHardware::NameInputs() {
  if (!itf_) return;
  for (int i = 0; i < InputCount() && i < itf_->ComponentInputCount(); ++i)
    Input(i).SetName(itf_->GetOutputName(i).substr(0, 10));
}

void TBTHardware::NameOutputs() {
  if (!itf_) return;
  const int n = OutputCount();
  const int inputs = static_cast<int>(itf_->Pins.size()) - itf_->OutputCount;
  for (int i = 0; i < n && i < inputs; ++i) Output(i).SetName(itf_->GetInputName(n - 1 - i).substr(0, 10));
}

std::string TBTHardware::BiboName() const { return itf_ ? itf_->BiboName() : "Hardware"; }
// Before its interface is read, the stored label names the device (or, when none was read, the
// library name "Hardware").
std::string TBTHardware::GetLabel() const { return itf_ ? itf_->Name : TIOBauteil::GetLabel(); }

void TBTHardware::SetLabel(const std::string& s) {
  if (itf_) itf_->Name = s;
  TIOBauteil::SetLabel(s);
}

namespace {
std::string NetAddressHint(bool client, const std::string& host, int port) {
  return client ? host + ":" + std::to_string(port) : "Port " + std::to_string(port);
}
}  // namespace

std::string TBTHardware::GetHinweistext() const {
  // A network device is reached at a host and port, not at a base address: a client names the
  // server it connects to, a server the port it listens on.
  if (auto* t = dynamic_cast<const TPureTCP*>(itf_.get()))
    return TIOBauteil::GetHinweistext() + "\r" + NetAddressHint(t->Type == 0, t->Host, t->TcpPort);
  if (auto* t = dynamic_cast<const TTCP*>(itf_.get()))
    return TIOBauteil::GetHinweistext() + "\r" + NetAddressHint(t->Type == 0, t->Host, t->TcpPort);
  if (auto* t = dynamic_cast<const TSNMPC*>(itf_.get()))
    return TIOBauteil::GetHinweistext() + "\r" + NetAddressHint(true, t->Host, t->SnmpPort);
  const unsigned a = itf_ ? itf_->BaseAddress : 0;
  // A serial device's number is its COM number, not a port address.
  if (dynamic_cast<const TSerialInterface*>(itf_.get()))
    return TIOBauteil::GetHinweistext() + "\r" + (a == 0 ? Translate("Kein") : ComName(static_cast<int>(a)));
  return TIOBauteil::GetHinweistext() + "\rPort " + HexWord(static_cast<std::uint16_t>(a)) + "h ( " +
         std::to_string(a) + " )";
}

void TBTHardware::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, SymbolText, PrintMode ? clBlack : clWhite);
}

void TBTHardware::DrawPinLevel(Canvas& c, const TBauteilPin& pin, bool isInput, bool high) {
  if (LineDisplay) TGrundBT::DrawPinLevel(c, pin, isInput, high);
  DrawPinMarker(c, pin, isInput, high);
}

// ---- record -----------------------------------------------------------------------------------

void TBTHardware::writeToStream(TWriter& w) {
  TIOBauteil::writeToStream(w);
  if (!itf_) {
    w.String("");
    return;
  }
  w.String(itf_->ClassName());
  itf_->writeToStream(w);
}

void TBTHardware::readFromStream(TReader& r, int fileVersion) {
  TIOBauteil::readFromStream(r, fileVersion);
  if (!itf_) {
    const std::string cls = [&r] {
      TRecordField field("Interface class");
      return r.String();
    }();
    const InterfaceFactory f = FindInterfaceClass(cls);
    if (!f) throw EClassNotFound(cls);
    std::unique_ptr<TIOInterface> itf = f();
    itf->readFromStream(r);
    itf_ = std::move(itf);
    Prefix = itf_->Praefix().substr(0, 10);
    SymbolText = itf_->Beschriftung().substr(0, 40);
  } else {
    // Older files hold the interface record right after the component record.
    itf_->readFromStream(r);
  }
  TakeCounts();
}

std::vector<std::string> TBTHardware::CompileFiles() const {
  if (!itf_) return {};
  // The makers' libraries of the interface's family (by its class or a base), then its own.
  std::vector<std::string> files = VendorCompileFiles(InterfaceClasses());
  for (std::string& f : itf_->CompileFiles()) files.push_back(std::move(f));
  return files;
}

void TBTHardware::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  if (itf_) itf_->SaveSettings(ini, section);
}

void TBTHardware::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  if (itf_) itf_->LoadSettings(ini, section);
}

std::vector<std::string> TBTHardware::InterfaceClasses() const {
  return itf_ ? itf_->ClassNames() : std::vector<std::string>{};
}

// ---- options ----------------------------------------------------------------------------------

int TBTHardware::Eigenschaften() {
  if (!itf_) return 0;
  if (!::Running) reported_ = false;  // every failed settings dialog is shown
  TIOInterface& d = *itf_;
  d.CompiledMode = ::CompiledMode;
  d.SimRunning = ::Running;
  std::unique_ptr<TOptionsDialog> dlg = d.CreateKonfigDialog();
  d.KonfigDlg = dlg.get();
  struct Release {
    TIOInterface& d;
    ~Release() { d.KonfigDlg = nullptr; }
  } release{d};
  // The pin editor's events belong to this dialog and never outlive it.
  struct ClearPinEvents {
    ~ClearPinEvents() { PinEditor().Clear(); }
  } clearEvents;
  int result = mrCancel;
  if (!Guarded([&] { d.getKonfigData(); })) {
    d.RestoreKonfigData();
    return mrCancel;
  }
  bool adjustable = RuntimeAdjustable;
  if (!::CompiledMode && !::Running) dlg->Rows().AddCheckProp(Translate("Zur Laufzeit einstellbar"), adjustable);
  if (!::CompiledMode) dlg->SetHelpContext(d.HelpContext);
  result = d.ShowKonfigDialog();
  if (result == mrOK) {
    RuntimeAdjustable = adjustable;
    if (Guarded([&] { d.setKonfigData(); })) {
      TakeCounts();
    } else {
      d.RestoreKonfigData();
      result = mrCancel;
    }
  }
  NameInputs();
  NameOutputs();
  return result;
}
