/*
 * Binds the functions of the Meilhaus libraries at run time into one table of function pointers
 * per card family. Each Binding function owns a function-local static TVendorFamily, built on the
 * first call from a DLL name, a list of export names and a lambda that fills the table from the
 * loaded library. Callers load through the binding or the short Load functions at the end, and
 * must have done so before calling through a table. The meIDSmain family also opens its driver
 * after loading. The counter functions have three bindings of their own, chosen by a family
 * number, although they name the same DLLs as other families.
 */
#include "hardware/meilhaus/MeilhausApi.h"

#include "platform/devices/VendorLibrary.h"

// The field name doubles as the export name through #field, and decltype takes the signature from
// the table. A field must therefore be spelled exactly like the export, and the macro works only
// where the library is called l and the table a. KEL_ME_BIND(meOpen) becomes a.meOpen =
// l.Bind<decltype(a.meOpen)>("meOpen").
#define KEL_ME_BIND(field) a.field = l.Bind<decltype(a.field)>(#field)

// The 15 names in the list and the 15 bound fields are the same set, kept by hand in two places; a
// new call has to be added to both. The same pairing holds for the families below.
TVendorFamily<TMeIDSApi>& MeIDSBinding() {
  static TVendorFamily<TMeIDSApi> b{"meIDSmain.dll",
                                    {"meOpen", "meQueryNumberDevices", "meQueryNameDevice", "meQueryNumberSubdevices",
                                     "meQuerySubdeviceType", "meQueryNumberChannels", "meQuerySubdeviceCaps",
                                     "meQueryNumberRanges", "meQueryRangeInfo", "meQueryInfoDevice", "meIOSingleConfig",
                                     "meIOSingle", "meIOResetSubdevice", "meUtilityPhysicalToDigital",
                                     "meUtilityDigitalToPhysical"},
                                    [](const vendor::TLibrary& l, TMeIDSApi& a) {
                                      KEL_ME_BIND(meOpen);
                                      KEL_ME_BIND(meQueryNumberDevices);
                                      KEL_ME_BIND(meQueryNameDevice);
                                      KEL_ME_BIND(meQueryNumberSubdevices);
                                      KEL_ME_BIND(meQuerySubdeviceType);
                                      KEL_ME_BIND(meQueryNumberChannels);
                                      KEL_ME_BIND(meQuerySubdeviceCaps);
                                      KEL_ME_BIND(meQueryNumberRanges);
                                      KEL_ME_BIND(meQueryRangeInfo);
                                      KEL_ME_BIND(meQueryInfoDevice);
                                      KEL_ME_BIND(meIOSingleConfig);
                                      KEL_ME_BIND(meIOSingle);
                                      KEL_ME_BIND(meIOResetSubdevice);
                                      KEL_ME_BIND(meUtilityPhysicalToDigital);
                                      KEL_ME_BIND(meUtilityDigitalToPhysical);
                                    }};
  // The driver is opened once, right after binding; it stays open while the library is loaded.
  static const bool opened = [] {
    // Set inside the initialiser of a static, so it happens once, on the first call and before b
    // is returned; no caller can load the library earlier than the hook exists. The lambda needs
    // no capture because b has static storage.
    b.AfterLoad = [] {
      // meOpen is called only if it was bound. The hook returns true in either case, and the
      // result of meOpen is not looked at.
      if (b.Table().meOpen) b.Table().meOpen(0);
      return true;
    };
    // The value carries no information; it only gives the static something to be initialised with.
    return true;
  }();
  (void)opened;
  return b;
}

// The ME-4600 ports ask this binding for Loaded() at each step before they use the table. The
// counter functions of the same DLL are not here but in Me8254Binding(1).
TVendorFamily<TMe4000Api>& Me4000Binding() {
  static TVendorFamily<TMe4000Api> b{"ME4000.dll",
                                     {"me4000AISingle", "me4000AIDigitToVolt", "me4000AOVoltToDigit", "me4000AOSingle",
                                      "me4000DIOConfig", "me4000DIOGetByte", "me4000DIOSetByte"},
                                     [](const vendor::TLibrary& l, TMe4000Api& a) {
                                       KEL_ME_BIND(me4000AISingle);
                                       KEL_ME_BIND(me4000AIDigitToVolt);
                                       KEL_ME_BIND(me4000AOVoltToDigit);
                                       KEL_ME_BIND(me4000AOSingle);
                                       KEL_ME_BIND(me4000DIOConfig);
                                       KEL_ME_BIND(me4000DIOGetByte);
                                       KEL_ME_BIND(me4000DIOSetByte);
                                     }};
  return b;
}

// Being a function-local static, the family is constructed on first use, so code running during
// static initialisation in another source file can call this without depending on the order of the
// files.
TVendorFamily<TMe1000Api>& Me1000Binding() {
  static TVendorFamily<TMe1000Api> b{"ME1000.dll", {"me1000DIGetLong", "me1000DOSetLong", "me1000DIOSetPortDirection"},
                                     [](const vendor::TLibrary& l, TMe1000Api& a) {
                                       KEL_ME_BIND(me1000DIGetLong);
                                       KEL_ME_BIND(me1000DOSetLong);
                                       KEL_ME_BIND(me1000DIOSetPortDirection);
                                     }};
  return b;
}

// A separate object from the ME1400.dll family in Me8254Binding(0): each fills its own table, so
// loading one does not supply the functions of the other.
TVendorFamily<TMe1400Api>& Me1400Binding() {
  static TVendorFamily<TMe1400Api> b{"ME1400.dll", {"me1400DIOSetPortDirection", "me1400DIGetByte", "me1400DOSetByte"},
                                     [](const vendor::TLibrary& l, TMe1400Api& a) {
                                       KEL_ME_BIND(me1400DIOSetPortDirection);
                                       KEL_ME_BIND(me1400DIGetByte);
                                       KEL_ME_BIND(me1400DOSetByte);
                                     }};
  return b;
}

// ME8100.dll likewise has a second family, for the counters, in Me8254Binding(2).
TVendorFamily<TMe8100Api>& Me8100Binding() {
  static TVendorFamily<TMe8100Api> b{"ME8100.dll",
                                     {"me8100DIGetWord", "me8100DOSetWord", "me8100SetSinkSourceMode",
                                      "me8100DIOSetTristateON", "me8100DIOSetTristateOFF"},
                                     [](const vendor::TLibrary& l, TMe8100Api& a) {
                                       KEL_ME_BIND(me8100DIGetWord);
                                       KEL_ME_BIND(me8100DOSetWord);
                                       KEL_ME_BIND(me8100SetSinkSourceMode);
                                       KEL_ME_BIND(me8100DIOSetTristateON);
                                       KEL_ME_BIND(me8100DIOSetTristateOFF);
                                     }};
  return b;
}

// One table for three models, and the calls are not symmetrical: DisableInt and DIGetByte exist
// for me94 and me96, DOSetByte for me95 and me96. Code using the table has to pick the entry by
// model.
TVendorFamily<TMe9xApi>& Me9xBinding() {
  static TVendorFamily<TMe9xApi> b{"ME9x_32.dll",
                                   {"me94DisableInt", "me96DisableInt", "me94DIGetByte", "me96DIGetByte", "me95DOSetByte",
                                    "me96DOSetByte"},
                                   [](const vendor::TLibrary& l, TMe9xApi& a) {
                                     KEL_ME_BIND(me94DisableInt);
                                     KEL_ME_BIND(me96DisableInt);
                                     KEL_ME_BIND(me94DIGetByte);
                                     KEL_ME_BIND(me96DIGetByte);
                                     KEL_ME_BIND(me95DOSetByte);
                                     KEL_ME_BIND(me96DOSetByte);
                                   }};
  return b;
}

TVendorFamily<TMe630Api>& Me630Binding() {
  static TVendorFamily<TMe630Api> b{"ME630.dll",
                                    {"_me630DIGetTTLByte", "_me630DIGetOptoByte", "_me630DOSetRelayWord",
                                     "_me630DIGetRelayWord"},
                                    [](const vendor::TLibrary& l, TMe630Api& a) {
                                      // Bound by hand because these exports begin with "_me630"
                                      // while the table fields do not, so KEL_ME_BIND would look
                                      // for "DIGetTTLByte". The pointer type is spelled out and
                                      // has to agree with the field.
                                      a.DIGetTTLByte = l.Bind<MeFn_IPu8>("_me630DIGetTTLByte");
                                      a.DIGetOptoByte = l.Bind<MeFn_IPu8>("_me630DIGetOptoByte");
                                      a.DOSetRelayWord = l.Bind<MeFn_Iu16>("_me630DOSetRelayWord");
                                      // Reads the relay word through a 16-bit pointer, whereas the
                                      // two input calls above use 8-bit ones; exchanging the types
                                      // would give the wrong buffer size.
                                      a.DIGetRelayWord = l.Bind<MeFn_IPu16>("_me630DIGetRelayWord");
                                    }};
  return b;
}

// Family 1 selects ME4000.dll, 2 selects ME8100.dll, and any other number, such as 0 or 7, falls
// back to ME1400.dll. All three families are constructed on the first call whatever the number,
// but constructing them is separate from loading.
TVendorFamily<TMe8254Api>& Me8254Binding(int family) {
  static TVendorFamily<TMe8254Api> me1400{"ME1400.dll", {"me1400CntWrite", "me1400CntRead", "me1400CntInitSrc"},
                                          [](const vendor::TLibrary& l, TMe8254Api& a) {
                                            a.CntWrite = l.Bind<MeFn_CntWrite>("me1400CntWrite");
                                            a.CntRead = l.Bind<MeFn_IIPI>("me1400CntRead");
                                            // Only this family binds CntInitSrc. In the ME4000 and
                                            // ME8100 tables the field keeps its initial value, so
                                            // a caller must know the family is the ME-1400 one
                                            // before using it.
                                            a.CntInitSrc = l.Bind<MeFn_III>("me1400CntInitSrc");
                                          }};
  static TVendorFamily<TMe8254Api> me4000{"ME4000.dll", {"me4000CntWrite", "me4000CntRead"},
                                          [](const vendor::TLibrary& l, TMe8254Api& a) {
                                            // The counter exports differ only in their card
                                            // prefix, and the shared field names let the same
                                            // calling code work with each of the three tables.
                                            a.CntWrite = l.Bind<MeFn_CntWrite>("me4000CntWrite");
                                            a.CntRead = l.Bind<MeFn_IIPI>("me4000CntRead");
                                          }};
  static TVendorFamily<TMe8254Api> me8100{"ME8100.dll", {"me8100CntWrite", "me8100CntRead"},
                                          [](const vendor::TLibrary& l, TMe8254Api& a) {
                                            a.CntWrite = l.Bind<MeFn_CntWrite>("me8100CntWrite");
                                            a.CntRead = l.Bind<MeFn_IIPI>("me8100CntRead");
                                          }};
  // The comparison chain ends in me1400, which makes it the default and means the function has a
  // valid object to return for each number.
  return family == 1 ? me4000 : family == 2 ? me8100 : me1400;
}

// Each Load wrapper passes on the result of its binding's Load, so a caller can test it before
// using the table.
bool LoadMeIDS() { return MeIDSBinding().Load(); }
bool LoadME4000DLL() { return Me4000Binding().Load(); }
// After this, calls through the table are no longer allowed; the ME-4600 ports notice because they
// test Loaded() anew in each step.
void UnloadME4000DLL() { Me4000Binding().Unload(); }
bool LoadME1000DLL() { return Me1000Binding().Load(); }
bool LoadME1400DLL() { return Me1400Binding().Load(); }
void UnloadME1400DLL() { Me1400Binding().Unload(); }
bool LoadME8100DLL() { return Me8100Binding().Load(); }
void UnloadME8100DLL() { Me8100Binding().Unload(); }
bool LoadME9xDLL() { return Me9xBinding().Load(); }
void UnloadME9xDLL() { Me9xBinding().Unload(); }
bool LoadME630DLL() { return Me630Binding().Load(); }
void UnloadME630DLL() { Me630Binding().Unload(); }
// An unknown family number loads ME1400.dll here too, since the choice is made in Me8254Binding.
bool LoadME8254DLL(int family) { return Me8254Binding(family).Load(); }

// Lists all ten families. Me8254Binding appears three times because one call yields only one of
// its objects; a new binding has to be added here as well.
KEL_VENDOR_ENTRIES(MeIDSBinding(), Me4000Binding(), Me1000Binding(), Me1400Binding(), Me8100Binding(), Me9xBinding(), Me630Binding(), Me8254Binding(0), Me8254Binding(1), Me8254Binding(2))
