/*
 * Binds the calls of the QUANCOM library to a table of typed function pointers and turns card-type
 * ids into names. One binding object serves the whole program: LoadQLIB loads through it, and
 * Qlib() hands out the table it filled. The name lookup is independent of that and works without
 * the library.
 */
#include "hardware/quancom/QLIB.h"

#include "platform/devices/VendorLibrary.h"

// The local static is built on the first call, so constructors of static objects elsewhere can use
// it too. A new call needs a field in TQlibApi, a Bind line and, like the other card calls, an
// entry in the name list; QAPIGetLastErrorStringEx is bound without one.
TVendorFamily<TQlibApi>& QlibBinding() {
  static TVendorFamily<TQlibApi> b{
      "QLIB32.dll",
      {"QAPIExtOpenCard", "QAPIExtCloseCard", "QAPIExtWriteDO1", "QAPIExtWriteDO8", "QAPIExtWriteDO16",
       "QAPIExtWriteDO32", "QAPIExtWriteDO64", "QAPIExtReadDI1", "QAPIExtReadDI8", "QAPIExtReadDI16", "QAPIExtReadDI32",
       "QAPIExtReadDI64", "QAPIExtWriteDA", "QAPIExtLatchDA", "QAPIExtReadAD"},
      [](const vendor::TLibrary& l, TQlibApi& a) {
        // Symbols are found by name alone, so the compiler can't check a signature: a wrong
        // function type here shows up only as corrupt arguments at run time.
        a.OpenCard = l.Bind<QOpenCardFn>("QAPIExtOpenCard");
        a.CloseCard = l.Bind<QCloseCardFn>("QAPIExtCloseCard");
        a.WriteDO1 = l.Bind<QWriteDOFn>("QAPIExtWriteDO1");
        a.WriteDO8 = l.Bind<QWriteDOFn>("QAPIExtWriteDO8");
        a.WriteDO16 = l.Bind<QWriteDOFn>("QAPIExtWriteDO16");
        a.WriteDO32 = l.Bind<QWriteDOFn>("QAPIExtWriteDO32");
        a.WriteDO64 = l.Bind<QWriteDO64Fn>("QAPIExtWriteDO64");
        a.ReadDI1 = l.Bind<QReadDIFn>("QAPIExtReadDI1");
        a.ReadDI8 = l.Bind<QReadDIFn>("QAPIExtReadDI8");
        a.ReadDI16 = l.Bind<QReadDIFn>("QAPIExtReadDI16");
        a.ReadDI32 = l.Bind<QReadDIFn>("QAPIExtReadDI32");
        // Shares the 32-bit read type, whereas WriteDO64 has its own for a 64-bit value.
        a.ReadDI64 = l.Bind<QReadDIFn>("QAPIExtReadDI64");
        a.WriteDA = l.Bind<QWriteDAFn>("QAPIExtWriteDA");
        a.LatchDA = l.Bind<QLatchDAFn>("QAPIExtLatchDA");
        a.ReadAD = l.Bind<QReadADFn>("QAPIExtReadAD");
        a.LastErrorString = l.Bind<QLastErrorFn>("QAPIGetLastErrorStringEx");
      }};
  return b;
}

bool LoadQLIB() { return QlibBinding().Load(); }

const char* QuancomCardTypeName(int id) {
  // The id is the index, so the order is fixed.
  static const char* const names[] = {
      "PAR8DA",        "UNITIMER",     "PAR12AD",      "PDAC4",        "PAD12",        "sPAD16",       "PAD12DAC4",
      "PAD16DAC4",     "PUNIREL",      "ADGVT12",      "ADGVT16",      "PAR16AD",      "PREL8",        "PREL16",
      "POPTOREL16",    "POPTO16IN",    "PWDOG",        "POPTOLCA",     "WATCHDOG",     "PTTL24IO",     "PROTO1",
      "PROTO2",        "PAR8R",        "PAR8O",        "PAR48IO",      "PAR2DA",       "DAC4",         "OPTORELTTL",
      "OPTOREL16",     "OPTOMOS",      "OPTOLCALC",    "OPTOLCA",      "OPTO16IN",     "DAC4UI",       "DAC16BITDUAL",
      "ADI1",          "ADI2",         "AD12BIT",      "C3X32BIT",     "R220V",        "REL16",        "REL8",
      "REL8UM",        "TIMER9",       "TIMER9LCA",    "TTL24IO",      "WATCHDOG3",    "MFB51",        "TAP13PCI",
      "TAP13ISA",      "USBWDOG1",     "USBWDOG2",     "USBWDOG3",     "GPIB",         "PCIGPIB",      "USBGPIB",
      "PCITTL32",      "PCIOPTOREL16", "PCIOPTO16IO",  "PCIOPTO16IOLC", "PCIREL16",    "PCIPROTO",     "USBOPTOREL16",
      "USBOPTO16IO",   "USBREL8",      "USBOPTO8",     "PCIAD16DAC4",  "USBREL8LC",    "USBOPTO8LC",   "LOGICANALYZER",
      "TASTMAUS1",     "PCIWDOG3",     "PCIWDOG4",     "USBOPTOREL32", "USBOPTOIO32",  "PCIEXT64",     "PCITTL64",
      "USBFLASH",      "USBAD8LC",     "USBOPTOIN64",  "USBOPTOOUT64", "USBREL64",     "PCITTL64FIFO", "PCIDAC416",
      "USBAD8DAC2",    "SEROPTOREL32", "SERREL64",     "ETHOPTOREL32", "ETHREL64",     "USBOPTOREL8",  "USBOPTOIO8",
      "USBAD8DAC214",  "USBTTL24",     "ETHOPTO64IN",  "ETHOPTO64OUT", "ETHOPTO32IO",  "ETHOPTOREL16", "ETHOPTO16IO",
      "ETHOPTOREL8",   "ETHOPTO8IO",   "SEROPTO64IN",  "SEROPTO64OUT", "SEROPTO32IO",  "SEROPTOREL16", "SEROPTO16IO",
      "SEROPTOREL8",   "SEROPTO8IO",   "USBPROTO1",    "USBCAN1",      "USBSPIMON",    "USBSPIANA",    "USBCOUNTER1",
      "PCIEXPTTL128",  "PCIEXPPROTO1"};
  // Catches a lost comma too: two adjacent literals would merge and shift every later name by one.
  static_assert(sizeof names / sizeof names[0] == 114);
  // 113 gives "PCIEXPPROTO1"; -1 and 114 give "RESERVED".
  return id >= 0 && id < 114 ? names[id] : "RESERVED";
}

KEL_VENDOR_ENTRIES(QlibBinding())
