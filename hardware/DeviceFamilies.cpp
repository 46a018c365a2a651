#include "hardware/DeviceFamilies.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "core/Translator.h"
#include "hardware/DRV_NT40.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/Io_helpers.h"
#include "hardware/Io_ports.h"
#include "hardware/vendor/VendorBinding.h"
#include "platform/Ansi.h"
#include "platform/devices/PortGrant.h"
#include "platform/devices/PortIo.h"
#include "platform/devices/SerialPortList.h"
#include "platform/devices/VendorLibrary.h"
#include "platform/devices/VendorRefusal.h"

namespace {

using K = TLinkKind;

struct TClassLink {
  const char* ClassName;
  TLinkKind Kind;
  const char* Libraries;  // blank-separated Windows names
  bool PortsToo = false;  // the library drives a printer port of this process: port access as well
};

// How each class reaches its device. A class missing here counts as a COM class, the way most
// of them go.
constexpr TClassLink kLinks[] = {
    {"TAD16f", K::Control, ""},
    {"TBMCMEMADDA", K::Control, ""},
    {"TBMCMEMADFO", K::Control, ""},
    {"TBMCMEMPIO", K::Control, ""},
    {"TBMCUSBPIO", K::Control, ""},
    {"TBMC_AD25A", K::Control, ""},
    {"TBMC_LIBADX", K::Control, ""},
    {"TBMC_PC20", K::Control, ""},
    {"TBMC_USB_AD12", K::Control, ""},
    {"TLabJack_U12", K::Control, ""},
    {"TVoltcraft_AD_USB3", K::Control, ""},
    {"TVoltcraft_AD_USB4", K::Control, ""},
    {"TDMMInterface", K::Com, ""},
    {"THygrotecInterface", K::Com, ""},
    {"TSartoriusInterface", K::Com, ""},
    {"TTrumeter", K::Com, ""},
    {"THID_DMM", K::Hid, ""},
    {"THID_OAK", K::Hid, ""},
    {"TOak_10V", K::Hid, ""},
    {"TOak_420mA", K::Hid, ""},
    {"TOak_Acc", K::Hid, ""},
    {"TOak_DIO", K::Hid, ""},
    {"TOak_Distance", K::Hid, ""},
    {"TOak_Feuchte", K::Hid, ""},
    {"TOak_Lux", K::Hid, ""},
    {"TOak_MagR", K::Hid, ""},
    {"TOak_Motion", K::Hid, ""},
    {"TOak_OptoIn", K::Hid, ""},
    {"TOak_Pressure", K::Hid, ""},
    {"TOak_Relais", K::Hid, ""},
    {"TOak_Tilt", K::Hid, ""},
    {"THT_USB_32In32Out", K::Vendor, "USB32IO.DLL"},
    {"THT_USB_8841", K::Vendor, "USB8IOADD.DLL"},
    {"THT_USB_REL", K::Vendor, "USB8IO.DLL"},
    {"TAN80", K::Com, ""},
    {"TBK1856D", K::Com, ""},
    {"TIR365RF", K::Com, ""},
    {"TLCR4080", K::Com, ""},
    {"TMotech_LPS305", K::Com, ""},
    {"TP500", K::Com, ""},
    {"TVoltcraft_Digi35CPU", K::Com, ""},
    {"TVoltcraft_MXG9810A", K::Com, ""},
    {"TGamePad", K::Joystick, ""},
    {"TJoystick", K::Joystick, ""},
    {"TLCD", K::Com, ""},
    {"T8KanalInterface_API", K::Com, ""},
    {"TADS12_API", K::Com, ""},
    {"TCOM_D", K::Com, ""},
    {"TLTC2400", K::Com, ""},
    {"TMini_AD", K::Com, ""},
    {"TMini_Counter", K::Com, ""},
    {"TMini_DAC", K::Com, ""},
    {"TMini_IO", K::Com, ""},
    {"TMini_Proto", K::Com, ""},
    {"TOpto4In", K::Com, ""},
    {"TOpto4Out", K::Com, ""},
    {"TSerai18_API", K::Com, ""},
    {"TSerai610_API", K::Com, ""},
    {"TSerai812_API", K::Com, ""},
    {"TVModul", K::Com, ""},
    {"TVModulAD", K::Com, ""},
    {"TVModulADUSB", K::Com, ""},
    {"TVModulUSB", K::Com, ""},
    {"TxcomUSB", K::Com, ""},
    {"TIDSInterface", K::Vendor, "meIDSmain.dll"},
    {"TME1000", K::Vendor, "ME1000.dll"},
    {"TME1400", K::Vendor, "ME1400.dll"},
    {"TME4600", K::Vendor, "ME4000.dll"},
    {"TME630", K::Vendor, "ME630.dll"},
    {"TME8100", K::Vendor, "ME8100.dll"},
    {"TME8254", K::Vendor, "ME1400.dll ME4000.dll ME8100.dll"},
    {"TME94", K::Vendor, "ME9x_32.dll"},
    {"TME95", K::Vendor, "ME9x_32.dll"},
    {"TME96", K::Vendor, "ME9x_32.dll"},
    {"TMIDIInterface", K::Midi, ""},
    {"TMIDIReceiveInterface", K::Midi, ""},
    {"TMIDIThruInterface", K::Midi, ""},
    {"TModbusRTU", K::Com, ""},
    {"TModbusRTU_ReadCoils", K::Com, ""},
    {"TModbusRTU_ReadDiscreteInputs", K::Com, ""},
    {"TModbusRTU_ReadInputRegs", K::Com, ""},
    {"TModbusRTU_ReadRegs", K::Com, ""},
    {"TModbusRTU_WriteCoils", K::Com, ""},
    {"TModbusRTU_WriteRegs", K::Com, ""},
    {"TModbusRTU_WriteSingleCoil", K::Com, ""},
    {"TModbusRTU_WriteSingleReg", K::Com, ""},
    {"TModbusTCP", K::Network, ""},
    {"TModbus_ReadCoils", K::Network, ""},
    {"TModbus_ReadDiscreteInputs", K::Network, ""},
    {"TModbus_ReadInputRegs", K::Network, ""},
    {"TModbus_ReadRegs", K::Network, ""},
    {"TModbus_WriteCoils", K::Network, ""},
    {"TModbus_WriteRegs", K::Network, ""},
    {"TModbus_WriteSingleCoil", K::Network, ""},
    {"TModbus_WriteSingleReg", K::Network, ""},
    {"TCW100", K::Network, ""},
    {"TCW110", K::Network, ""},
    {"TNetAVRTCP", K::Network, ""},
    {"TPureTCP", K::Network, ""},
    {"TTCP", K::Network, ""},
    {"TNORVEX_Multi", K::Com, ""},
    {"TNORVEX_Rotx", K::Com, ""},
    {"TNORVEX_THERMA", K::Com, ""},
    {"TNorvexFreq", K::Com, ""},
    {"TNorvexRelais", K::Com, ""},
    {"TOPC_DA2_ReadClient", K::Network, ""},
    {"TOPC_DA2_WriteClient", K::Network, ""},
    {"T8255Interface", K::Ports, ""},
    {"T8KanalInterface", K::Ports, ""},
    {"TAD12LC", K::Ports, ""},
    {"TADA162", K::Ports, ""},
    {"TADA8", K::Ports, ""},
    {"TADGVT", K::Ports, ""},
    {"TADS12", K::Ports, ""},
    {"TCSI7001", K::Ports, ""},
    {"TCounter1", K::Ports, ""},
    {"TDAC4", K::Ports, ""},
    {"TDAC416", K::Ports, ""},
    {"TELVAnalyser", K::Ports, ""},
    {"TLPTInterface", K::Ports, ""},
    {"TOpto3", K::Ports, ""},
    {"TPCIAnalogkarte", K::Ports, ""},
    {"TPCIDigitalkarte", K::Ports, ""},
    {"TPIO32", K::Ports, ""},
    {"TRelaiskarte", K::Ports, ""},
    {"TSerai18", K::Ports, ""},
    {"TSerai610", K::Ports, ""},
    {"TSerai812", K::Ports, ""},
    {"TWatchdogRel", K::Ports, ""},
    {"TrPort", K::Ports, ""},
    {"TrPort16", K::Ports, ""},
    {"TwPort", K::Ports, ""},
    {"TwPort16", K::Ports, ""},
    {"TQuancom_ReadAD", K::Vendor, "QLIB32.dll"},
    {"TQuancom_ReadDI", K::Vendor, "QLIB32.dll"},
    {"TQuancom_USBREL8", K::Vendor, "QLIB32.dll"},
    {"TQuancom_WriteDA", K::Vendor, "QLIB32.dll"},
    {"TQuancom_WriteDO", K::Vendor, "QLIB32.dll"},
    {"TChromoFlex", K::Com, ""},
    {"TELV_SLA1", K::Com, ""},
    {"THT_Feuchte", K::Com, ""},
    {"THT_Temp16", K::Com, ""},
    {"THT_Wetter", K::Com, ""},
    {"THTronic_BT_Modul", K::Com, ""},
    {"THTronic_HB627", K::Com, ""},
    {"THTronic_HB628", K::Com, ""},
    {"THTronic_USB_Modul", K::Com, ""},
    {"TIBP", K::Com, ""},
    {"TWettersensor", K::Com, ""},
    {"TAD210", K::Com, ""},
    {"TCSI7002", K::Com, ""},
    {"TCompuLab", K::Com, ""},
    {"TDLP_IO8", K::Com, ""},
    {"TDLP_IOR4", K::Com, ""},
    {"TELVInterface", K::Com, ""},
    {"TFT_Intelligent", K::Com, ""},
    {"TFT_IntelligentExtension", K::Com, ""},
    {"TIO88", K::Com, ""},
    {"TK8056", K::Com, ""},
    {"TM232", K::Com, ""},
    {"TRD30", K::Com, ""},
    {"TRavar_USB_IO24", K::Com, ""},
    {"TRelInt", K::Com, ""},
    {"TSerRelais", K::Com, ""},
    {"TSios", K::Com, ""},
    {"TWR64", K::Com, ""},
    {"TComByteEmpfangen", K::Com, ""},
    {"TComByteSenden", K::Com, ""},
    {"TComBytefolgeSenden", K::Com, ""},
    {"TComControl", K::Com, ""},
    {"TComStringEmpfangen", K::Com, ""},
    {"TComStringSenden", K::Com, ""},
    {"TComZahlEmpfangen", K::Com, ""},
    {"TComZahlSenden", K::Com, ""},
    {"TUserInterface", K::Com, ""},
    {"TPMD1008", K::Vendor, "cbw32.dll"},
    {"TPMD1024", K::Vendor, "cbw32.dll"},
    {"TPMD1208FS", K::Vendor, "cbw32.dll"},
    {"TPMD1208LS", K::Vendor, "cbw32.dll"},
    {"TPMD1408FS", K::Vendor, "cbw32.dll"},
    {"TPMD1608", K::Vendor, "cbw32.dll"},
    {"TPMD_31xx", K::Vendor, "cbw32.dll"},
    {"TPMD_RL5201", K::Vendor, "cbw32.dll"},
    {"TPMD_RL5203", K::Vendor, "cbw32.dll"},
    {"TPMD_RLTempAI", K::Vendor, "cbw32.dll"},
    {"TPMD_Temp", K::Vendor, "cbw32.dll"},
    {"TCompulab_USB", K::Vendor, "FTD2XX.dll"},
    {"TDEDITEC_ReadAD", K::Vendor, "delib.dll"},
    {"TDEDITEC_ReadDI", K::Vendor, "delib.dll"},
    {"TDEDITEC_Timeout", K::Vendor, "delib.dll"},
    {"TDEDITEC_WriteDA", K::Vendor, "delib.dll"},
    {"TDEDITEC_WriteDO", K::Vendor, "delib.dll"},
    {"TELV_CSI8", K::Usb, ""},
    {"TEasyBus", K::Vendor, "B32E.drv"},
    {"TK8000", K::Vendor, "K8D.dll", true},
    {"TK8000N", K::Vendor, "K8D.dll", true},
    {"TK8055", K::Vendor, "K8055D.dll"},
    {"TK8061", K::Vendor, "K8061.dll MPUSBAPI.dll"},
    {"TLabJack_U3", K::Vendor, "LabJackUD.dll"},
    {"TLabJack_U6", K::Vendor, "LabJackUD.dll"},
    {"TLabJack_UE9", K::Vendor, "LabJackUD.dll"},
    {"TLabJack_UE9_Timer_Counter", K::Vendor, "LabJackUD.dll"},
    {"TNORVEX_ADC", K::Vendor, "FTD2XX.dll"},
    {"TNORVEX_ADC_PT100", K::Vendor, "FTD2XX.dll"},
    {"TNORVEX_DAC", K::Vendor, "FTD2XX.dll"},
    {"TNORVEX_VRX", K::Vendor, "FTD2XX.dll"},
    {"TOpenLayer_AD", K::Vendor, "Oldaapi32.dll"},
    {"TOpenLayer_CT", K::Vendor, "Oldaapi32.dll"},
    {"TOpenLayer_DA", K::Vendor, "Oldaapi32.dll"},
    {"TOpenLayer_DIN", K::Vendor, "Oldaapi32.dll"},
    {"TOpenLayer_DOUT", K::Vendor, "Oldaapi32.dll"},
    {"TPhidgets_ACCEL", K::Vendor, "phidget20.dll"},
    {"TPhidgets_Encoder", K::Vendor, "phidget20.dll"},
    {"TPhidgets_IFK", K::Vendor, "phidget20.dll"},
    {"TPhidgets_RFID", K::Vendor, "phidget20.dll"},
    {"TPhidgets_Servo", K::Vendor, "phidget20.dll"},
    {"TPhidgets_TEMP", K::Vendor, "phidget20.dll"},
    {"TQB704A", K::Vendor, "QB704DLL.dll"},
    {"TRoboInterface", K::Vendor, "FTLib.dll"},
    {"TSerai812_USB", K::Usb, ""},
    {"TUAD8", K::Vendor, "FTD2XX.dll"},
    {"TUDA7", K::Vendor, "FTD2XX.dll"},
    {"TUIO88", K::Vendor, "UIO88.DLL"},
    {"TUSBLINE9", K::Vendor, "ULINE9DLL.dll"},
    {"TWarrior", K::Vendor, "iowkit.dll"},
    {"TWarrior56", K::Vendor, "iowkit.dll"},
    {"TWasco", K::Vendor, "Wasco.dll"},
};

const TClassLink* LinkOf(const std::string& cls) {
  for (const auto& l : kLinks)
    if (cls == l.ClassName) return &l;
  return nullptr;
}

std::vector<std::string> Split(const char* s) {
  std::vector<std::string> out;
  std::string cur;
  for (const char* p = s; *p; ++p) {
    if (*p == ' ') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The entries of a directory whose names start with prefix, at most 1024.
std::vector<std::string> Entries(const std::string& dir, const char* prefix) {
  std::vector<std::string> out;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (std::strncmp(e->d_name, prefix, std::strlen(prefix)) == 0 && e->d_name[0] != '.') out.push_back(e->d_name);
      if (out.size() >= 1024) break;
    }
    ::closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool CanReadWrite(const std::string& path) { return ::access(path.c_str(), R_OK | W_OK) == 0; }

std::string UdevFix() {
  return ByLanguage("udev-Regel einrichten: sudo cp 70-kelvanto-devices.rules /etc/udev/rules.d/ && sudo udevadm control "
                    "--reload && sudo udevadm trigger (Datei im Ordner udev des Programms)",
                    "install the udev rule: sudo cp 70-kelvanto-devices.rules /etc/udev/rules.d/ && sudo udevadm control "
                    "--reload && sudo udevadm trigger (the file is in the program's udev folder)",
                    "installer la r\xE8gle udev : sudo cp 70-kelvanto-devices.rules /etc/udev/rules.d/ && sudo udevadm control "
                    "--reload && sudo udevadm trigger (fichier dans le dossier udev du programme)");
}

std::string N(std::size_t n) { return std::to_string(n); }

}  // namespace

std::vector<TDeviceFamilyRow> DeviceFamilies() {
  std::map<std::string, std::vector<TDeviceClassRow>> byFamily;
  for (const TInterfaceClassInfo& info : RegisteredInterfaceClasses()) {
    if (info.LibraryFile.empty()) continue;  // stand-ins of tests
    TDeviceClassRow row;
    row.ClassName = info.Name;
    row.Caption = info.Name;
    if (InterfaceFactory make = FindInterfaceClass(info.Name)) {
      std::unique_ptr<TIOInterface> itf = make();
      row.HelpContext = itf->HelpContext;
      const std::string bibo = itf->BiboName();
      if (!bibo.empty() && bibo != "Hardware") row.Caption = bibo;
    }
    if (const TClassLink* l = LinkOf(info.Name)) {
      row.Kind = l->Kind;
      row.Libraries = Split(l->Libraries);
      row.PortsToo = l->PortsToo;
    }
    std::string family = info.LibraryFile;
    if (family.size() > 4 && family.compare(family.size() - 4, 4, ".bib") == 0) family.resize(family.size() - 4);
    byFamily[family].push_back(std::move(row));
  }
  std::vector<TDeviceFamilyRow> out;
  for (auto& [family, classes] : byFamily) {
    std::sort(classes.begin(), classes.end(),
              [](const TDeviceClassRow& a, const TDeviceClassRow& b) { return a.ClassName < b.ClassName; });
    out.push_back({family, std::move(classes)});
  }
  return out;
}

std::string LinkKindName(TLinkKind kind) {
  switch (kind) {
    case K::Com: return ByLanguage("COM-Anschluss", "COM port", "port COM");
    case K::Hid: return "HID";
    case K::Usb: return "USB";
    case K::Vendor: return ByLanguage("Herstellerbibliothek", "vendor library", "biblioth\xE8que du fabricant");
    case K::Control: return ByLanguage("Steuerelement des Herstellers", "maker's control", "contr\xF4le du fabricant");
    case K::Ports: return ByLanguage("Portzugriff", "port access", "acc\xE8s aux ports");
    case K::Network: return ByLanguage("Netzwerk", "network", "r\xE9seau");
    case K::Midi: return "MIDI";
    case K::Joystick: return "Joystick";
  }
  return {};
}

std::string LinuxNeeds(TLinkKind kind, const std::vector<std::string>& libraries) {
  switch (kind) {
    case K::Com:
      return ByLanguage("Gruppe dialout; COM-Nummer einem Anschluss zuordnen (Hardware...)",
                        "group dialout; a COM number mapped to a port (Hardware...)",
                        "groupe dialout ; num\xE9ro COM attribu\xE9 \xE0 un port (Mat\xE9riel...)");
    case K::Hid:
    case K::Usb:
      return ByLanguage("udev-Regel 70-kelvanto-devices.rules (uaccess)", "udev rule 70-kelvanto-devices.rules (uaccess)",
                        "r\xE8gle udev 70-kelvanto-devices.rules (uaccess)");
    case K::Vendor: {
      std::string files;
      for (const auto& l : libraries) files += (files.empty() ? "" : ", ") + Utf8ToAnsi(vendor::LinuxFileName(l));
      return files + ByLanguage(" im Herstellerordner (32-Bit-Integer statt long); die udev-Regeln des Herstellers",
                                " in the vendor folder (32-bit integers for long); the maker's udev rules",
                                " dans le dossier fabricant (entiers 32 bits pour long) ; les r\xE8gles udev du fabricant");
    }
    case K::Control:
      return ByLanguage("Steuerelement-Bibliothek im Herstellerordner", "control library in the vendor folder",
                        "biblioth\xE8que de contr\xF4le dans le dossier fabricant");
    case K::Ports:
      return ByLanguage("/etc/kelvanto/ports.ini (root) und CAP_SYS_RAWIO", "/etc/kelvanto/ports.ini (root) and CAP_SYS_RAWIO",
                        "/etc/kelvanto/ports.ini (root) et CAP_SYS_RAWIO");
    case K::Network:
      return ByLanguage("nichts", "nothing", "rien");
    case K::Midi:
      return ByLanguage("ALSA-Sequenzer (/dev/snd/seq, Gruppe audio)", "ALSA sequencer (/dev/snd/seq, group audio)",
                        "s\xE9quenceur ALSA (/dev/snd/seq, groupe audio)");
    case K::Joystick:
      return ByLanguage("/dev/input/js* (Gruppe input)", "/dev/input/js* (group input)", "/dev/input/js* (groupe input)");
  }
  return {};
}

TMachineState CheckMachine(TLinkKind kind, const std::vector<std::string>& libraries, const std::string& devRoot,
                           const std::string& sysRoot) {
  TMachineState s;
  switch (kind) {
    case K::Com: {
      const auto ports = serial::ListSerialPorts(devRoot, sysRoot);
      const auto map = serial::ComMap();
      std::size_t usable = 0;
      for (const auto& p : ports) usable += p.Accessible;
      s.Available = usable > 0;
      s.State = N(ports.size()) + ByLanguage(" Anschl\xFCsse (", " ports (", " ports (") + N(usable) +
                ByLanguage(" nutzbar), ", " usable), ", " utilisables), ") + N(map.size()) +
                ByLanguage(" COM-Nummern zugeordnet", " COM numbers mapped", " num\xE9ros COM attribu\xE9s");
      if (usable < ports.size())
        s.Fix = "sudo usermod -aG dialout $USER" + ByLanguage(", dann neu anmelden", ", then log in again", ", puis reconnectez-vous");
      else if (map.empty() && !ports.empty())
        s.Fix = ByLanguage("COM-Nummer zuordnen: Hardware...", "map a COM number: Hardware...", "attribuer un num\xE9ro COM : Mat\xE9riel...");
      return s;
    }
    case K::Hid: {
      const auto nodes = Entries(sysRoot + "/class/hidraw", "hidraw");
      std::size_t open = 0;
      for (const auto& n : nodes) open += CanReadWrite(devRoot + "/" + n);
      s.Available = open > 0;
      s.State = N(nodes.size()) + ByLanguage(" HID-Ger\xE4te, ", " HID devices, ", " p\xE9riph\xE9riques HID, ") + N(open) +
                ByLanguage(" zu \xF6""ffnen", " can be opened", " accessibles");
      if (open < nodes.size()) s.Fix = UdevFix();
      return s;
    }
    case K::Usb: {
      std::size_t all = 0, open = 0;
      for (const auto& bus : Entries(devRoot + "/bus/usb", ""))
        for (const auto& dev : Entries(devRoot + "/bus/usb/" + bus, "")) {
          ++all;
          open += CanReadWrite(devRoot + "/bus/usb/" + bus + "/" + dev);
        }
      s.Available = open > 0;
      s.State = N(all) + ByLanguage(" USB-Ger\xE4te, ", " USB devices, ", " p\xE9riph\xE9riques USB, ") + N(open) +
                ByLanguage(" zu \xF6""ffnen", " can be opened", " accessibles");
      if (open < all) s.Fix = UdevFix();
      return s;
    }
    case K::Vendor:
    case K::Control: {
      const std::string folder = vendor::Folder();
      if (folder.empty()) {
        s.State = ByLanguage("kein Herstellerordner gew\xE4hlt", "no vendor folder chosen", "aucun dossier fabricant choisi");
        s.Fix = ByLanguage("Optionen: Herstellerbibliotheken", "Options: vendor libraries", "Options : biblioth\xE8ques des fabricants");
        return s;
      }
      if (kind == K::Control || libraries.empty()) {
        s.Available = true;
        s.State = folder;
        return s;
      }
      s.Available = true;
      for (const auto& lib : libraries) {
        const vendor::TRefusal r = vendor::Probe(lib);
        std::string line = Utf8ToAnsi(r.File) + ": ";
        if (r.Why == vendor::Refusal::None) {
          std::string why;
          const vendor::TLibrary* l = vendor::Load(lib, &why);
          // Loaded is not enough: a library that lacks a function the devices call fails in the
          // middle of a run, so its entries are checked here as at a run start.
          std::string missing;
          if (l) {
            const std::vector<std::string> need = RequiredVendorEntries(lib);
            std::vector<const char*> names;
            for (const auto& n : need) names.push_back(n.c_str());
            missing = l->FirstMissing(names);
          }
          if (!l) {
            line += Utf8ToAnsi(why);
            s.Available = false;
          } else if (!missing.empty()) {
            line += ByLanguage("Funktion " + missing + " fehlt", "function " + missing + " missing",
                               "fonction " + missing + " absente");
            s.Available = false;
            if (s.Fix.empty())
              s.Fix = ByLanguage("die vollst\xE4ndige Bibliothek des Herstellers installieren (" + Utf8ToAnsi(r.File) +
                                     " ohne " + missing + ")",
                                 "install the maker's complete library (" + Utf8ToAnsi(r.File) + " lacks " + missing + ")",
                                 "installer la biblioth\xE8que compl\xE8te du fabricant (" + Utf8ToAnsi(r.File) +
                                     " sans " + missing + ")");
          } else {
            line += ByLanguage("geladen", "loaded", "charg\xE9""e");
          }
        } else {
          s.Available = false;
          line += ByLanguage("fehlt", "missing", "absente");
          if (s.Fix.empty()) s.Fix = VendorRefusalText(lib, r);
        }
        s.State += (s.State.empty() ? "" : "; ") + line;
      }
      return s;
    }
    case K::Ports: {
      struct stat st {};
      const bool ini = ::stat(devices::kPortsIniPath, &st) == 0 && st.st_uid == 0 && (st.st_mode & 022) == 0;
      const devices::TStartGrant& grant = devices::StartGrant();
      const int why = PortAccessUnavailableReason();
      std::string held;
      for (const auto& [first, last] : grant.Held) held += (held.empty() ? "" : ",") + HexWord(first) + "-" + HexWord(last);
      s.Available = why == 0 && !grant.Held.empty();
      s.State = std::string("ports.ini: ") + (ini ? "ok" : ByLanguage("fehlt", "missing", "absent")) +
                ByLanguage(", CAP_SYS_RAWIO beim Start: ", ", CAP_SYS_RAWIO at start: ", ", CAP_SYS_RAWIO au d\xE9marrage : ") +
                (grant.HadCapability ? ByLanguage("ja", "yes", "oui") : ByLanguage("nein", "no", "non")) +
                ByLanguage(", gew\xE4hrte Ports: ", ", ports granted: ", ", ports accord\xE9s : ") +
                (held.empty() ? ByLanguage("keine", "none", "aucun") : held);
      if (why == ENOSYS)
        s.Fix = PortAccessUnavailableText(why, "kelvanto40", devices::kPortsIniPath);
      else if (!ini)
        s.Fix = ByLanguage("root legt /etc/kelvanto/ports.ini mit den Bereichen unter [Ports] an",
                           "root writes /etc/kelvanto/ports.ini with the ranges under [Ports]",
                           "root cr\xE9""e /etc/kelvanto/ports.ini avec les plages sous [Ports]");
      else if (why != 0)
        s.Fix = PortAccessUnavailableText(why, "kelvanto40", devices::kPortsIniPath);
      return s;
    }
    case K::Network:
      s.Available = true;
      s.State = ByLanguage("vorhanden", "present", "pr\xE9sent");
      return s;
    case K::Midi: {
      const std::string seq = devRoot + "/snd/seq";
      struct stat st {};
      const bool there = ::stat(seq.c_str(), &st) == 0;
      s.Available = there && CanReadWrite(seq);
      s.State = there ? (s.Available ? ByLanguage("ALSA-Sequenzer offen", "ALSA sequencer open", "s\xE9quenceur ALSA ouvert")
                                     : ByLanguage("kein Zugriff", "no access", "pas d'acc\xE8s"))
                      : ByLanguage("kein ALSA-Sequenzer", "no ALSA sequencer", "pas de s\xE9quenceur ALSA");
      if (there && !s.Available) s.Fix = "sudo usermod -aG audio $USER";
      return s;
    }
    case K::Joystick: {
      const auto js = Entries(devRoot + "/input", "js");
      s.Available = !js.empty();
      s.State = N(js.size()) + ByLanguage(" Joysticks", " joysticks", " manettes");
      return s;
    }
  }
  return s;
}

std::string RowKey(const TDeviceClassRow& row) {
  std::string key = std::to_string(static_cast<int>(row.Kind));
  for (const auto& l : row.Libraries) key += " " + l;
  if (row.PortsToo) key += " +ports";
  return key;
}

std::string RowWay(const TDeviceClassRow& row) {
  return LinkKindName(row.Kind) + (row.PortsToo ? " + " + LinkKindName(K::Ports) : std::string());
}

std::string RowNeeds(const TDeviceClassRow& row) {
  std::string needs = LinuxNeeds(row.Kind, row.Libraries);
  if (row.PortsToo) needs += "; " + LinuxNeeds(K::Ports, {});
  return needs;
}

TMachineState CheckRow(const TDeviceClassRow& row) {
  TMachineState m = CheckMachine(row.Kind, row.Libraries);
  if (!row.PortsToo) return m;
  const TMachineState ports = CheckMachine(K::Ports, {});
  m.Available = m.Available && ports.Available;
  m.State += "; " + ports.State;
  if (!ports.Fix.empty()) m.Fix += (m.Fix.empty() ? "" : "; ") + ports.Fix;
  return m;
}

std::string DevicesReport() {
  std::string out;
  std::map<std::string, TMachineState> checked;  // each kind and library set checked once
  for (const auto& f : DeviceFamilies()) {
    out += f.Family + "\n";
    // Classes that reach their devices the same way share one line.
    std::vector<std::pair<std::string, std::string>> lines;  // key, classes
    std::map<std::string, const TDeviceClassRow*> first;
    for (const auto& c : f.Classes) {
      const std::string key = RowKey(c);
      auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& p) { return p.first == key; });
      if (it == lines.end()) {
        lines.emplace_back(key, c.ClassName);
        first[key] = &c;
      } else {
        it->second += ", " + c.ClassName;
      }
    }
    for (const auto& [key, classes] : lines) {
      const TDeviceClassRow& c = *first[key];
      auto it = checked.find(key);
      if (it == checked.end()) it = checked.emplace(key, CheckRow(c)).first;
      const TMachineState& m = it->second;
      out += "  " + classes + "\n    " + RowWay(c) + " - " + RowNeeds(c) + "\n    " + (m.Available ? "[+] " : "[-] ") +
             m.State + "\n";
      if (!m.Fix.empty()) out += "    -> " + m.Fix + "\n";
    }
  }
  return out;
}

std::string LinuxHelpText(const std::string& interfaceClass) {
  const TClassLink* l = LinkOf(interfaceClass);
  const TLinkKind kind = l ? l->Kind : K::Com;
  if (!l) {
    if (!FindInterfaceClass(interfaceClass)) return {};
  }
  const std::vector<std::string> libs = l ? Split(l->Libraries) : std::vector<std::string>{};
  switch (kind) {
    case K::Com:
      return ByLanguage(
          "Unter Linux: das Ger\xE4t h\xE4ngt an einem seriellen Anschluss (/dev/ttyUSB0, /dev/ttyACM0, /dev/ttyS0). "
          "W\xE4hlen Sie im Einstellungsdialog oder unter Hardware... die COM-Nummer und daneben den Anschluss aus "
          "der Liste dieses Rechners; Namen unter /dev/serial/by-id bleiben beim Umstecken gleich. Die Anschl\xFCsse "
          "geh\xF6ren der Gruppe dialout: sudo usermod -aG dialout $USER, dann neu anmelden.",
          "On Linux: the device sits on a serial port (/dev/ttyUSB0, /dev/ttyACM0, /dev/ttyS0). In the options "
          "dialog or under Hardware... choose the COM number and, beside it, the port from this machine's list; "
          "names under /dev/serial/by-id stay the same when the device is plugged in again. The ports belong to "
          "group dialout: sudo usermod -aG dialout $USER, then log in again.",
          "Sous Linux : l'appareil est reli\xE9 \xE0 un port s\xE9rie (/dev/ttyUSB0, /dev/ttyACM0, /dev/ttyS0). Dans "
          "la bo\xEEte de r\xE9glages ou sous Mat\xE9riel..., choisissez le num\xE9ro COM et, \xE0 c\xF4t\xE9, le port "
          "dans la liste de cette machine ; les noms sous /dev/serial/by-id restent les m\xEAmes quand on rebranche "
          "l'appareil. Les ports appartiennent au groupe dialout : sudo usermod -aG dialout $USER, puis "
          "reconnectez-vous.");
    case K::Hid:
    case K::Usb:
      return ByLanguage(
          "Unter Linux: das Programm \xF6""ffnet das Ger\xE4t selbst (/dev/hidraw* oder /dev/bus/usb). Die udev-Regel "
          "70-kelvanto-devices.rules gibt dem angemeldeten Benutzer den Zugriff (uaccess): sudo install -m 644 "
          "70-kelvanto-devices.rules /etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo udevadm "
          "trigger, dann das Ger\xE4t neu einstecken.",
          "On Linux: the program opens the device itself (/dev/hidraw* or /dev/bus/usb). The udev rule "
          "70-kelvanto-devices.rules gives the user at the seat access (uaccess): sudo install -m 644 "
          "70-kelvanto-devices.rules /etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo udevadm "
          "trigger, then plug the device in again.",
          "Sous Linux : le programme ouvre lui-m\xEAme l'appareil (/dev/hidraw* ou /dev/bus/usb). La r\xE8gle udev "
          "70-kelvanto-devices.rules donne l'acc\xE8s \xE0 l'utilisateur du poste (uaccess) : sudo install -m 644 "
          "70-kelvanto-devices.rules /etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo udevadm "
          "trigger, puis rebranchez l'appareil.");
    case K::Vendor: {
      std::string files;
      for (const auto& lib : libs)
        files += (files.empty() ? "" : ", ") + Utf8ToAnsi(vendor::LinuxFileName(lib)) + " (" + lib + ")";
      return ByLanguage("Unter Linux: die Bibliothek des Herstellers ", "On Linux: the maker's library ",
                        "Sous Linux : la biblioth\xE8que du fabricant ") +
             files +
             ByLanguage(
                 " muss als Linux-Bibliothek im Herstellerordner liegen (Optionen, Herstellerbibliotheken). Wo die "
                 "Funktionen des Herstellers ein Windows-long nehmen, muss sie 32-Bit-Integer nehmen: eine mit 64-Bit-long "
                 "gebaute Bibliothek zerst\xF6rt den Stack. Sie \xF6""ffnet das Ger\xE4t selbst, daher sind die udev-Regeln "
                 "des Herstellers n\xF6tig.",
                 " must lie as a Linux library in the vendor folder (Options, Vendor libraries). Where the maker's "
                 "functions take a Windows long, it must take 32-bit integers: a library built with a 64-bit long "
                 "corrupts the stack. It opens the device itself, so the maker's own udev rules are needed.",
                 " doit se trouver sous forme de biblioth\xE8que Linux dans le dossier fabricant (Options, "
                 "Biblioth\xE8ques des fabricants). L\xE0 o\xF9 les fonctions du fabricant prennent un long de Windows, "
                 "elle doit prendre des entiers de 32 bits : une biblioth\xE8que construite avec un long de 64 bits "
                 "d\xE9truit la pile. Elle ouvre elle-m\xEAme l'appareil, il faut donc les r\xE8gles udev du fabricant.");
    }
    case K::Control:
      return ByLanguage(
          "Unter Linux: an Stelle des ActiveX-Steuerelements des Herstellers steht eine Steuerelement-Bibliothek "
          "im Herstellerordner (Optionen, Herstellerbibliotheken); sie \xF6""ffnet das Ger\xE4t selbst und braucht die "
          "udev-Regeln des Herstellers.",
          "On Linux: the maker's ActiveX control is replaced by a control library in the vendor folder (Options, "
          "Vendor libraries); it opens the device itself and needs the maker's own udev rules.",
          "Sous Linux : le contr\xF4le ActiveX du fabricant est remplac\xE9 par une biblioth\xE8que de contr\xF4le dans le "
          "dossier fabricant (Options, Biblioth\xE8ques des fabricants) ; elle ouvre elle-m\xEAme l'appareil et a "
          "besoin des r\xE8gles udev du fabricant.");
    case K::Ports:
      return ByLanguage(
          "Unter Linux: die Karte wird \xFC""ber direkten Portzugriff angesprochen, wo der Kernel ihn bietet (x86, "
          "ioperm). root tr\xE4gt die erlaubten Bereiche in /etc/kelvanto/ports.ini ein (Abschnitt [Ports]), und das "
          "Programm braucht beim Start CAP_SYS_RAWIO - wahlweise sudo setcap cap_sys_rawio+ep kelvanto40. Es gibt sich "
          "beim Start genau diese Bereiche und legt die F\xE4higkeit ab, bevor es anderes l\xE4""dt; Risiko: jeder, der "
          "das Programm starten darf, und alles, was es l\xE4""dt, kann diese Ports lesen und schreiben, solange es "
          "l\xE4uft, und ein falscher Bereich kann den Rechner anhalten oder Daten besch\xE4""digen.",
          "On Linux: the card is reached through direct port access, where the kernel offers it (x86, ioperm). root "
          "enters the permitted ranges in /etc/kelvanto/ports.ini (section [Ports]), and the program needs "
          "CAP_SYS_RAWIO when it starts - if you choose to, sudo setcap cap_sys_rawio+ep kelvanto40. At its start it "
          "grants itself exactly those ranges and gives the capability up before it loads anything else; the risk: "
          "every user who can start the program, and everything it loads, may read and write those ports while it "
          "runs, and a wrong range can hang the machine or damage data.",
          "Sous Linux : la carte est atteinte par acc\xE8s direct aux ports, l\xE0 o\xF9 le noyau l'offre (x86, "
          "ioperm). root inscrit les plages permises dans /etc/kelvanto/ports.ini (section [Ports]) et le programme "
          "a besoin de CAP_SYS_RAWIO \xE0 son d\xE9marrage - au choix, sudo setcap cap_sys_rawio+ep kelvanto40. Au "
          "d\xE9marrage il s'accorde exactement ces plages et abandonne la capacit\xE9 avant de charger quoi que ce soit "
          "d'autre ; le risque : tout utilisateur qui peut lancer le programme, et tout ce qu'il charge, peut lire et "
          "\xE9""crire ces ports tant qu'il tourne, et une plage fausse peut bloquer la machine ou endommager des "
          "donn\xE9""es.");
    case K::Network:
      return ByLanguage("Unter Linux: nichts einzurichten; das Ger\xE4t wird \xFC""ber das Netzwerk erreicht.",
                        "On Linux: nothing to set up; the device is reached over the network.",
                        "Sous Linux : rien \xE0 configurer ; l'appareil est atteint par le r\xE9seau.");
    case K::Midi:
      return ByLanguage("Unter Linux: MIDI l\xE4uft \xFC""ber den ALSA-Sequenzer (/dev/snd/seq, Gruppe audio).",
                        "On Linux: MIDI goes through the ALSA sequencer (/dev/snd/seq, group audio).",
                        "Sous Linux : le MIDI passe par le s\xE9quenceur ALSA (/dev/snd/seq, groupe audio).");
    case K::Joystick:
      return ByLanguage("Unter Linux: \"Joystick #n\" ist /dev/input/js(n-1), lesbar f\xFCr die Gruppe input.",
                        "On Linux: \"Joystick #n\" is /dev/input/js(n-1), readable by group input.",
                        "Sous Linux : \"Joystick #n\" est /dev/input/js(n-1), lisible par le groupe input.");
  }
  return {};
}
