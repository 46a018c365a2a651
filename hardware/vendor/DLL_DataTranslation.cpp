/*
 * Binds the Open Layers entry points into one shared table and collects the names of the installed
 * boards. For the latter, EnumerateOpenLayersBoards passes the address of its own list through the
 * library as a plain integer; CollectBoard turns it back into the list for each reported board and
 * appends through AddOpenLayersBoard, which keeps the limits.
 */
#include "hardware/vendor/DLL_DataTranslation.h"

#include <cstring>

#include "platform/devices/VendorLibrary.h"

TVendorFamily<TOpenLayersApi>& OpenLayersBinding() {
  static TVendorFamily<TOpenLayersApi> b{
      "Oldaapi32.dll",
      {"olDaEnumBoards", "olDaInitialize", "olDaTerminate", "olDaGetDASS", "olDaReleaseDASS", "olDaGetSingleValue",
       "olDaPutSingleValue", "olDaSetDataFlow", "olDaConfig", "olDaSetRange", "olDaGetRange", "olDaSetChannelRange",
       "olDaGetChannelRange", "olDaSetChannelType", "olDaGetChannelType", "olDaGetEncoding", "olDaGetResolution",
       "olDaSetCTMode", "olDaSetClockSource", "olDaSetGateType", "olDaSetCascadeMode", "olDaSetPulseType",
       "olDaSetMeasureStartEdge", "olDaSetMeasureStopEdge", "olDaSetClockFrequency", "olDaSetPulseWidth",
       "olDaReadEvents", "olDaStart", "olDaStop"},
      [](const vendor::TLibrary& l, TOpenLayersApi& a) {
        a.EnumBoards = l.Bind<OlEnumBoardsFn>("olDaEnumBoards");
        a.Initialize = l.Bind<OlInitializeFn>("olDaInitialize");
        a.Terminate = l.Bind<OlBoardFn>("olDaTerminate");
        a.GetDASS = l.Bind<OlGetDassFn>("olDaGetDASS");
        a.ReleaseDASS = l.Bind<OlSubFn>("olDaReleaseDASS");
        a.GetSingleValue = l.Bind<OlGetSingleFn>("olDaGetSingleValue");
        a.PutSingleValue = l.Bind<OlPutSingleFn>("olDaPutSingleValue");
        a.SetDataFlow = l.Bind<OlSetCodeFn>("olDaSetDataFlow");
        a.Config = l.Bind<OlSubFn>("olDaConfig");
        // The range entries take the maximum before the minimum; both are doubles, so a swapped
        // pair still compiles.
        a.SetRange = l.Bind<OlSetRangeFn>("olDaSetRange");
        a.GetRange = l.Bind<OlGetRangeFn>("olDaGetRange");
        a.SetChannelRange = l.Bind<OlSetChannelRangeFn>("olDaSetChannelRange");
        a.GetChannelRange = l.Bind<OlGetChannelRangeFn>("olDaGetChannelRange");
        a.SetChannelType = l.Bind<OlSetCodeFn>("olDaSetChannelType");
        a.GetChannelType = l.Bind<OlGetCodeFn>("olDaGetChannelType");
        a.GetEncoding = l.Bind<OlGetCodeFn>("olDaGetEncoding");
        a.GetResolution = l.Bind<OlGetCodeFn>("olDaGetResolution");
        // These setters share one signature, subsystem and code, so the compiler does not notice
        // if two of the names are exchanged.
        a.SetCTMode = l.Bind<OlSetCodeFn>("olDaSetCTMode");
        a.SetClockSource = l.Bind<OlSetCodeFn>("olDaSetClockSource");
        a.SetGateType = l.Bind<OlSetCodeFn>("olDaSetGateType");
        a.SetCascadeMode = l.Bind<OlSetCodeFn>("olDaSetCascadeMode");
        a.SetPulseType = l.Bind<OlSetCodeFn>("olDaSetPulseType");
        a.SetMeasureStartEdge = l.Bind<OlSetCodeFn>("olDaSetMeasureStartEdge");
        a.SetMeasureStopEdge = l.Bind<OlSetCodeFn>("olDaSetMeasureStopEdge");
        a.SetClockFrequency = l.Bind<OlSetDoubleFn>("olDaSetClockFrequency");
        a.SetPulseWidth = l.Bind<OlSetDoubleFn>("olDaSetPulseWidth");
        a.ReadEvents = l.Bind<OlGetCodeFn>("olDaReadEvents");
        a.Start = l.Bind<OlSubFn>("olDaStart");
        a.Stop = l.Bind<OlSubFn>("olDaStop");
      }};
  return b;
}

bool LoadOpenLayers() { return OpenLayersBinding().Load(); }

void AddOpenLayersBoard(std::vector<std::string>& list, const char* name) {
  // A null name or a full list is passed over silently; the 65th board is dropped.
  if (!name || list.size() >= kMaxBoards) return;
  // The length stops at the first zero or at 255, so a name of 300 characters keeps its first 255
  // and no more than that is read.
  list.emplace_back(name, ::strnlen(name, kMaxBoardName));
}

namespace {
std::int32_t CollectBoard(const char* boardName, const char*, std::intptr_t data) {
  auto& list = *reinterpret_cast<std::vector<std::string>*>(data);
  // The return value below only asks the library to stop: with the 64th name it becomes 0. The
  // limit itself is kept in the append, even if further calls come.
  AddOpenLayersBoard(list, boardName);
  return list.size() < kMaxBoards ? 1 : 0;  // go on while there is room
}
}  // namespace

std::vector<std::string> EnumerateOpenLayersBoards() {
  std::vector<std::string> list;
  // The list is a local variable, so its address holds only until this function returns, and the
  // callback has to run within the call. A null entry gives an empty list.
  if (const OlEnumBoardsFn f = OpenLayers().EnumBoards) f(&CollectBoard, reinterpret_cast<std::intptr_t>(&list));
  return list;
}

KEL_VENDOR_ENTRIES(OpenLayersBinding())
