// The user library component: a shared library of the user's that reports its pins and is
// called at run start, every step and run stop (the interface is in UserLibraryApi.h).
//
// A project names its library, but reading the project never loads it: loading runs the
// library's code with all the program's rights, so it waits until a run starts or the import
// form opens, and then only once the user has allowed this project that library (remembered
// with the library's contents, so a library replaced later is asked for again).
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "components/strings/Strings.h"
#include "components/strings/SystemComponents.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"

KEL_REGISTER_CLASS(TBTDLL);

namespace {

DLLDialogFn gDialog;

// ---- SHA-256 ----------------------------------------------------------------------------------

struct Sha256 {
  std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  unsigned char block[64];
  std::size_t used = 0;
  std::uint64_t bits = 0;

  static std::uint32_t Rot(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
  void Compress() {
    static const std::uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98,
        0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
        0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8,
        0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
        0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819,
        0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
        0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
        0xc67178f2};
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i)
      w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
             std::uint32_t(block[4 * i + 2]) << 8 | block[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
      std::uint32_t s0 = Rot(w[i - 15], 7) ^ Rot(w[i - 15], 18) ^ (w[i - 15] >> 3);
      std::uint32_t s1 = Rot(w[i - 2], 17) ^ Rot(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
      std::uint32_t t1 = hh + (Rot(e, 6) ^ Rot(e, 11) ^ Rot(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
      std::uint32_t t2 = (Rot(a, 2) ^ Rot(a, 13) ^ Rot(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      hh = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
  }
  void Add(const unsigned char* p, std::size_t n) {
    bits += std::uint64_t(n) * 8;
    while (n--) {
      block[used++] = *p++;
      if (used == 64) {
        Compress();
        used = 0;
      }
    }
  }
  std::string Hex() {
    const std::uint64_t total = bits;
    const unsigned char one = 0x80, zero = 0;
    Add(&one, 1);
    while (used != 56) Add(&zero, 1);
    for (int i = 7; i >= 0; --i) {
      unsigned char b = static_cast<unsigned char>(total >> (8 * i));
      Add(&b, 1);
    }
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint32_t v : h)
      for (int i = 28; i >= 0; i -= 4) out += digits[(v >> i) & 15];
    return out;
  }
};

// ---- permission -------------------------------------------------------------------------------

std::string PermissionFile() { return files::SettingsDir() + "UserLibraries.ini"; }

// The project and the library as one key (paths may hold any character an INI key cannot).
std::string PermissionKey(const std::string& path) {
  std::string folder = files::NativeSeparators(ProjectFolder);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string both = folder + "\n" + path;
  return userlib::Sha256Hex(reinterpret_cast<const unsigned char*>(both.data()), both.size());
}

// The path as the system takes it; empty for a name without a folder, which the loader would
// look for in the system's folders.
std::string SystemPath(const std::string& path) {
  std::string p = files::ResolveNoCase(files::NativeSeparators(path));
  if (p.empty() || p[0] != '/') return {};
  return AnsiToUtf8(p);
}

template <class F>
F Entry(void* handle, const char* name) {
  void* p = ::dlsym(handle, name);
  if (!p) p = ::dlsym(handle, (std::string("_") + name).c_str());
  return reinterpret_cast<F>(p);
}

std::string NamePart(const std::string& path) { return files::FileNamePart(files::NativeSeparators(path)); }

}  // namespace

namespace userlib {

std::string Sha256Hex(const unsigned char* data, std::size_t n) {
  Sha256 s;
  s.Add(data, n);
  return s.Hex();
}

std::string FileHash(const std::string& path) {
  auto bytes = files::ReadAll(path);
  if (!bytes) return {};
  return Sha256Hex(bytes->data(), bytes->size());
}

bool IsAllowed(const std::string& path) {
  const std::string hash = FileHash(path);
  if (hash.empty()) return false;
  TMemIniFile ini(PermissionFile());
  return ini.ReadString("Allowed", PermissionKey(path), "") == hash;
}

void RememberAllowed(const std::string& path) {
  const std::string hash = FileHash(path);
  if (hash.empty()) return;
  TMemIniFile ini(PermissionFile());
  ini.WriteString("Allowed", PermissionKey(path), hash);
  ini.UpdateFile();
}

bool AllowLibrary(const std::string& path) {
  if (IsAllowed(path)) return true;
  // A library that cannot be read cannot be loaded either: nothing to ask.
  if (FileHash(path).empty()) return false;
  const std::string text = Translate("Das Projekt möchte eine eigene Bibliothek laden:"_a) + "\r" + path + "\r\r" +
                           Translate("Ihr Code läuft mit allen Rechten des Programms. Mit Ja wird sie geladen; nur zulassen, wenn "
                                     "Projekt und Bibliothek aus vertrauenswürdiger Quelle stammen."_a);
  if (ui::Ui().MessageBox(ByLanguage({"DLL-Import", "DLL import", "Import DLL"}), text, ui::Buttons::YesNo,
                          ui::Icon::Warning) != ui::idYes)
    return false;
  RememberAllowed(path);
  return true;
}

Library::~Library() {
  if (Handle) ::dlclose(Handle);
}

std::unique_ptr<Library> Open(const std::string& path) {
  const std::string sys = SystemPath(path);
  if (sys.empty()) return nullptr;
  void* h = ::dlopen(sys.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) return nullptr;
  auto lib = std::make_unique<Library>();
  lib->Handle = h;
  lib->InitValues = Entry<kel_InitValues>(h, "InitValues");
  lib->InputName = Entry<kel_PinName>(h, "InputName");
  lib->OutputName = Entry<kel_PinName>(h, "OutputName");
  lib->Configure = Entry<kel_Configure>(h, "Configure");
  lib->SimStart = Entry<kel_Step>(h, "SimStart");
  lib->SimStop = Entry<kel_Step>(h, "SimStop");
  lib->Calculate = Entry<kel_Step>(h, "Calculate");
  lib->CalculateEx = Entry<kel_StepEx>(h, "CalculateEx");
  lib->NumInputsEx = Entry<kel_NumPinsEx>(h, "NumInputsEx");
  lib->NumOutputsEx = Entry<kel_NumPinsEx>(h, "NumOutputsEx");
  lib->CInitValues = Entry<kel_CInitValues>(h, "CInitValues");
  lib->GetInputName = Entry<kel_CPinName>(h, "GetInputName");
  lib->GetOutputName = Entry<kel_CPinName>(h, "GetOutputName");
  lib->CConfigure = Entry<kel_CConfigure>(h, "CConfigure");
  lib->CSimStart = Entry<kel_CStep>(h, "CSimStart");
  lib->CSimStop = Entry<kel_CStep>(h, "CSimStop");
  lib->CCalculate = Entry<kel_CStep>(h, "CCalculate");
  lib->CCalculateEx = Entry<kel_CStepEx>(h, "CCalculateEx");
  lib->CNumInputsEx = Entry<kel_CNumPinsEx>(h, "CNumInputsEx");
  lib->CNumOutputsEx = Entry<kel_CNumPinsEx>(h, "CNumOutputsEx");
  lib->NumInputs = Entry<kel_NumPins>(h, "NumInputs");
  lib->NumOutputs = Entry<kel_NumPins>(h, "NumOutputs");
  return lib;
}

std::vector<std::string> EntryList(const Library& l) {
  std::vector<std::string> out;
  if (l.NumInputs) out.push_back("NumInputs = " + std::to_string(l.NumInputs() & 0xFF));
  if (l.NumOutputs) out.push_back("NumOutputs = " + std::to_string(l.NumOutputs() & 0xFF));
  const std::pair<bool, const char*> named[] = {
      {l.NumInputsEx, "NumInputsEx"},   {l.NumOutputsEx, "NumOutputsEx"}, {l.CNumInputsEx, "CNumInputsEx"},
      {l.CNumOutputsEx, "CNumOutputsEx"}, {l.InputName, "InputName"},     {l.GetInputName, "GetInputName"},
      {l.OutputName, "OutputName"},     {l.GetOutputName, "GetOutputName"}, {l.SimStart, "SimStart"},
      {l.SimStop, "SimStop"},           {l.CSimStart, "CSimStart"},       {l.CSimStop, "CSimStop"},
      {l.Calculate, "Calculate"},       {l.CCalculate, "CCalculate"},     {l.CalculateEx, "CalculateEx"},
      {l.CCalculateEx, "CCalculateEx"}, {l.Configure, "Configure"},       {l.CConfigure, "CConfigure"}};
  for (const auto& [has, name] : named)
    if (has) out.push_back(name);
  return out;
}

}  // namespace userlib

void SetDLLDialog(DLLDialogFn fn) { gDialog = std::move(fn); }

// ---- the component ---------------------------------------------------------------------------

TBTDLL::TBTDLL() : TextBuffers(static_cast<std::size_t>(userlib::kCells) * userlib::kTextSize, '\0') {
  Prefix = "DLL";
  HelpContext = 18515;
  HasOptions = true;
  ClassDataVersion = 5;
  for (int i = 0; i < userlib::kCells; ++i) Texts[i] = TextBuffers.data() + static_cast<std::size_t>(i) * userlib::kTextSize;
  SetInputCount(0);
  SetOutputCount(0);
}

TBTDLL::~TBTDLL() = default;

std::string TBTDLL::BiboName() const { return ByLanguage({"DLL-Import", "DLL import", "Import DLL"}); }

void TBTDLL::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  std::string name = NamePart(Path);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  DrawSymbolText(c, name, clBlack);
}

std::string TBTDLL::GetHinweistext() const {
  std::string h = TGrundBT::GetHinweistext();
  const std::string name = NamePart(Path);
  if (!name.empty()) h += "\r" + name;
  return h;
}

void TBTDLL::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.String(Path);
  for (long double v : User) w.Float(v);
}

void TBTDLL::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // The arrays hold 101 cells: a record with more pins is damaged.
  if (InputCount() > userlib::kCells || OutputCount() > userlib::kCells) throw StreamError(StreamError::InvalidValue);
  std::string path = r.String();
  std::array<long double, userlib::kCells> user{};
  if (ClassDataVersion >= 5)
    for (auto& v : user) v = r.Float();
  lib_.reset();
  Path = FindDataFile(path);
  User = user;
  for (int i = 0; i < userlib::kCells; ++i) DUser[i] = static_cast<double>(User[i]);
  pending_ = !Path.empty();
  ClassDataVersion = 5;
}

void TBTDLL::EnsureLoaded() {
  if (!pending_ || lib_) return;
  pending_ = false;
  // The stored memory of the library wins over the start values its load writes.
  const auto stored = User;
  if (!LoadLibrary(Path)) return;
  User = stored;
  for (int i = 0; i < userlib::kCells; ++i) DUser[i] = static_cast<double>(User[i]);
  SetPinCounts();
}

bool TBTDLL::LoadLibrary(const std::string& path) {
  lib_.reset();
  Path = path;
  pending_ = false;
  if (!userlib::AllowLibrary(path)) return false;
  lib_ = userlib::Open(path);
  SetPinCounts();
  if (!lib_) return false;
  if (lib_->InitValues) lib_->InitValues(Out.data(), User.data());
  if (lib_->CInitValues) {
    for (int i = 0; i < userlib::kCells; ++i) DUser[i] = static_cast<double>(User[i]);
    lib_->CInitValues(DOut.data(), DUser.data());
    for (int i = 0; i < userlib::kCells; ++i) User[i] = DUser[i];
  }
  return true;
}

void TBTDLL::SetPinCounts() {
  int in = 0, out = 0;
  if (const userlib::Library* l = lib_.get()) {
    if (l->NumInputs) in = l->NumInputs() & 0xFF;
    if (l->NumOutputs) out = l->NumOutputs() & 0xFF;
    if (l->NumInputsEx) in = l->NumInputsEx(User.data()) & 0xFF;
    if (l->NumOutputsEx) out = l->NumOutputsEx(User.data()) & 0xFF;
    if (l->CNumInputsEx || l->CNumOutputsEx)
      for (int i = 0; i < userlib::kCells; ++i) DUser[i] = static_cast<double>(User[i]);
    if (l->CNumInputsEx) in = l->CNumInputsEx(DUser.data()) & 0xFF;
    if (l->CNumOutputsEx) out = l->CNumOutputsEx(DUser.data()) & 0xFF;
    // Every array has 101 cells; a library asking for more would be handed memory beyond them.
    if (in > userlib::kCells || out > userlib::kCells) {
      lib_.reset();
      in = out = 0;
    }
  }
  if (in == InputCount() && out == OutputCount()) {
    // Same pins: keep them (and their wires and inversions), only the names may change.
    NameInputs();
    NameOutputs();
    return;
  }
  SetInputCount(0);
  SetOutputCount(0);
  SetInputCount(in);
  SetOutputCount(out);
}

void TBTDLL::NameInputs() {
  const userlib::Library* l = lib_.get();
  if (!l) return;
  for (int i = 0; i < InputCount(); ++i) {
    unsigned char buf[userlib::kNameBuffer] = {};
    if (l->InputName) {
      l->InputName(i, buf);
      Input(i).SetName(std::string(reinterpret_cast<char*>(buf) + 1, std::min<std::size_t>(buf[0], 10)));
    }
    if (l->GetInputName) {
      std::memset(buf, 0, sizeof buf);
      l->GetInputName(i, reinterpret_cast<char*>(buf));
      buf[sizeof buf - 1] = 0;
      Input(i).SetName(std::string(reinterpret_cast<char*>(buf)).substr(0, 10));
    }
  }
}

// The library's output channel j is the component's output n - 1 - j: channel 0 at the top.
void TBTDLL::NameOutputs() {
  const userlib::Library* l = lib_.get();
  if (!l) return;
  const int n = OutputCount();
  for (int j = 0; j < n; ++j) {
    unsigned char buf[userlib::kNameBuffer] = {};
    if (l->OutputName) {
      l->OutputName(j, buf);
      Output(n - 1 - j).SetName(std::string(reinterpret_cast<char*>(buf) + 1, std::min<std::size_t>(buf[0], 10)));
    }
    if (l->GetOutputName) {
      std::memset(buf, 0, sizeof buf);
      l->GetOutputName(j, reinterpret_cast<char*>(buf));
      buf[sizeof buf - 1] = 0;
      Output(n - 1 - j).SetName(std::string(reinterpret_cast<char*>(buf)).substr(0, 10));
    }
  }
}

void TBTDLL::FillInputs(bool texts) {
  const int n = std::min(InputCount(), userlib::kCells);
  for (int i = 0; i < n; ++i) {
    In[i] = GetInputLevel(i);
    DIn[i] = static_cast<double>(In[i]);
  }
  User[userlib::kCells - 1] = Number;
  if (!texts) return;
  for (int i = 0; i < n; ++i) {
    const std::string t = GetInputString(i);
    const std::size_t len = std::min<std::size_t>(t.size(), userlib::kTextSize - 1);
    std::memcpy(Texts[i], t.data(), len);
    Texts[i][len] = '\0';
  }
}

template <class T>
void TBTDLL::WriteOutputs(const std::array<T, userlib::kCells>& values, bool texts) {
  const int n = std::min(OutputCount(), userlib::kCells);
  for (int j = 0; j < n; ++j) {
    if (texts) {
      // The library may have filled the whole buffer: its last byte ends the text.
      TextBuffers[static_cast<std::size_t>(j) * userlib::kTextSize + userlib::kTextSize - 1] = '\0';
      SetOutputString(n - 1 - j, std::string(TextBuffers.data() + static_cast<std::size_t>(j) * userlib::kTextSize));
    }
    SetOutputValue(n - 1 - j, static_cast<Value>(values[j]));
  }
}

void TBTDLL::CallDoubles(kel_CStep fn) {
  for (int i = 0; i < userlib::kCells; ++i) DUser[i] = static_cast<double>(User[i]);
  fn(DIn.data(), DOut.data(), DUser.data());
  WriteOutputs(DOut, false);
  for (int i = 0; i < userlib::kCells; ++i) User[i] = DUser[i];
}

void TBTDLL::CallDoublesEx(kel_CStepEx fn) {
  for (int i = 0; i < userlib::kCells; ++i) DUser[i] = static_cast<double>(User[i]);
  fn(DIn.data(), DOut.data(), DUser.data(), Texts.data());
  WriteOutputs(DOut, true);
  for (int i = 0; i < userlib::kCells; ++i) User[i] = DUser[i];
}

void TBTDLL::SimPrepare() { EnsureLoaded(); }

void TBTDLL::SimStart() {
  for (int i = 0; i < userlib::kCells; ++i) Texts[i] = TextBuffers.data() + static_cast<std::size_t>(i) * userlib::kTextSize;
  const userlib::Library* l = lib_.get();
  if (!l) return;
  FillInputs(false);
  if (l->SimStart) {
    l->SimStart(In.data(), Out.data(), User.data());
    WriteOutputs(Out, false);
  }
  if (l->CSimStart) CallDoubles(l->CSimStart);
}

void TBTDLL::Calculate() {
  const userlib::Library* l = lib_.get();
  if (!l) return;
  FillInputs(true);
  if (l->Calculate) {
    l->Calculate(In.data(), Out.data(), User.data());
    WriteOutputs(Out, false);
  }
  if (l->CCalculate) CallDoubles(l->CCalculate);
  if (l->CalculateEx) {
    l->CalculateEx(In.data(), Out.data(), User.data(), Texts.data());
    WriteOutputs(Out, true);
  }
  if (l->CCalculateEx) CallDoublesEx(l->CCalculateEx);
}

void TBTDLL::SimStop() {
  const userlib::Library* l = lib_.get();
  if (!l) return;
  FillInputs(false);
  if (l->SimStop) {
    l->SimStop(In.data(), Out.data(), User.data());
    WriteOutputs(Out, false);
  }
  if (l->CSimStop) CallDoubles(l->CSimStop);
}

int TBTDLL::Eigenschaften() {
  EnsureLoaded();
  User[userlib::kCells - 1] = Number;
  for (int i = 0; i < userlib::kCells; ++i) DUser[i] = static_cast<double>(User[i]);
  TDLLDialogRequest request{this, Path};
  const int result = gDialog ? gDialog(request) : static_cast<int>(mrCancel);
  if (result == mrOK) {
    LoadLibrary(request.Path);
    if (lib_ && lib_->CConfigure)
      for (int i = 0; i < userlib::kCells; ++i) User[i] = DUser[i];
    SetPinCounts();
  }
  return result;
}

std::vector<std::string> TBTDLL::CompileFiles() const {
  if (Path.empty()) return {};
  return {Path};
}
