#include "hardware/vendor/VendorFamilies.h"

#include <algorithm>

#include "hardware/meilhaus/MeilhausApi.h"
#include "hardware/hygrosens/DLL_HygroSensUSB.h"
#include "hardware/unilab/UniLab.h"
#include "hardware/vendor/DLL_IOWarrior.h"
#include "hardware/wasco/DLL_wasco.h"
#include "platform/devices/VendorLibrary.h"

namespace {

struct TCompileRow {
  const char* InterfaceClass;
  std::vector<const char*> Libraries;  // Windows names
};

// The makers' port drivers and programs ("DLPORTIO.SYS", "DLPORTIO.DLL", "K8E.exe") stay out:
// the compiled program reaches ports through the program's own port access.
const std::vector<TCompileRow>& CompileRows() {
  static const std::vector<TCompileRow> rows = {
      {"TK8055", {"K8055D.dll"}},
      {"TK8061", {"K8061.dll", "MPUSBAPI.dll"}},
      {"TK8000", {"K8D.dll"}},
      {"TK8000N", {"K8D.dll"}},
      {"TWarrior", {"iowkit.dll"}},
      {"TWarrior56", {"iowkit.dll"}},
      {"TLabJack_U3", {"LabJackUD.dll"}},
      {"TLabJack_UE9", {"LabJackUD.dll"}},
      {"TLabJack_UE9_Timer_Counter", {"LabJackUD.dll"}},
      {"TLabJack_U6", {"LabJackUD.dll"}},
      {"TDEDITEC_ReadDI", {"delib.dll"}},
      {"TDEDITEC_WriteDO", {"delib.dll"}},
      {"TDEDITEC_ReadAD", {"delib.dll"}},
      {"TDEDITEC_WriteDA", {"delib.dll"}},
      {"TDEDITEC_Timeout", {"delib.dll"}},
      {"TOpenLayer_DIN", {"Oldaapi32.dll"}},
      {"TOpenLayer_DOUT", {"Oldaapi32.dll"}},
      {"TOpenLayer_CT", {"Oldaapi32.dll"}},
      {"TOpenLayer_AD", {"Oldaapi32.dll"}},
      {"TOpenLayer_DA", {"Oldaapi32.dll"}},
      {"TIDSInterface", {"meIDSmain.dll"}},
      {"TME4600", {"ME4000.dll"}},
      {"TME1000", {"ME1000.dll"}},
      {"TME1400", {"ME1400.dll"}},
      {"TME8100", {"ME8100.dll"}},
      {"TME94", {"ME9x_32.dll"}},
      {"TME95", {"ME9x_32.dll"}},
      {"TME96", {"ME9x_32.dll"}},
      {"TME630", {"ME630.dll"}},
      {"TME8254", {"ME1400.dll", "ME4000.dll", "ME8100.dll"}},
      {"TEasyBus", {"B32E.drv"}},
      {"TRoboInterface", {"FTLib.dll"}},
      {"TUIO88", {"UIO88.DLL"}},
      {"THT_USB_32In32Out", {"USB32IO.DLL"}},
      {"THT_USB_8841", {"USB8IOADD.DLL"}},
      {"THT_USB_REL", {"USB8IO.DLL"}},
      {"TPhidgets", {"phidget20.dll"}},
      {"TQuancomInterface", {"QLIB32.dll"}},
      {"TQuancom_USBREL8", {"QLIB32.dll"}},
      {"TWasco", {"Wasco.dll"}},
      {"TPMDFrame", {"cbw32.dll"}},
      {"TElvUsbConverter", {"FTD2XX.dll"}},
      {"TFTDIDevice", {"FTD2XX.dll"}},
      {"TQB704Interface", {"QB704DLL.dll"}},
      {"TUSBLINE9", {"ULINE9DLL.dll"}},
      // The plug-ins that stand for the makers' controls lie in the same folder.
      {"TBMC_LIBADX", {"LIBADX.ocx"}},
      {"TBMC_AD25A", {"LIBADX.ocx"}},
      {"TBMC_Device", {"LIBADX.ocx"}},
      {"TBMC_PC20", {"PC20.ocx"}},
      {"TLabJack_U12", {"ljackuwx.ocx"}},
      {"TBMCMEMADDA", {"meMADDA.ocx"}},
      {"TBMCMEMADFO", {"meMADfo.ocx"}},
      {"TBMCMEMPIO", {"meMPIO.ocx"}},
      {"TVoltcraft_AD_USB4", {"AD_USB.ocx"}},
      {"TVoltcraft_AD_USB3", {"AD_USB2XX.ocx"}},
  };
  return rows;
}

struct TUnloadRow {
  const char* WindowsName;
  void (*Unload)();
};

// The order the program ends them in: "cbw32.dll", "ME4000.dll", "ME630.dll", "ME9x_32.dll",
// "iowkit.dll", "ME1400.dll", "ME8100.dll", "USB8IO.DLL", "USB32IO.DLL", "Wasco.dll"; a
// family built later puts its row in its place.
const std::vector<TUnloadRow>& UnloadRows() {
  static const std::vector<TUnloadRow> rows = {
      {"cbw32.dll", UnloadUniLab},
      {"ME4000.dll", UnloadME4000DLL},
      {"ME630.dll", UnloadME630DLL},
      {"ME9x_32.dll", UnloadME9xDLL},
      {"iowkit.dll", UnloadIOWarriorDLL},
      {"ME1400.dll", UnloadME1400DLL},
      {"ME8100.dll", UnloadME8100DLL},
      {"USB8IO.DLL", UnloadUSB8IODLL},
      {"USB32IO.DLL", UnloadUSB32IODLL},
      {"Wasco.dll", UnloadWascoDLL},
  };
  return rows;
}

}  // namespace

std::vector<std::string> VendorCompileFiles(const std::vector<std::string>& interfaceClasses) {
  std::vector<std::string> out;
  for (const TCompileRow& row : CompileRows()) {
    if (std::find(interfaceClasses.begin(), interfaceClasses.end(), row.InterfaceClass) == interfaceClasses.end())
      continue;
    for (const char* lib : row.Libraries) {
      // Where the library has to be, there or not: one that is missing is the compile's error
      // to show, on its own line. Without an absolute vendor folder it is named by its file alone.
      std::string folder = vendor::Folder();
      if (folder.empty() || folder[0] != '/') folder.clear();
      const std::string f = folder + vendor::LinuxFileName(lib);
      if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    }
  }
  return out;
}

std::string VendorFolderPath() { return vendor::Folder(); }

const std::vector<std::string>& ProgramEndUnloadOrder() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const TUnloadRow& r : UnloadRows()) v.push_back(r.WindowsName);
    return v;
  }();
  return names;
}

void UnloadVendorLibrariesAtProgramEnd() {
  for (const TUnloadRow& r : UnloadRows()) r.Unload();
}
