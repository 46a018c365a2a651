// The user library component: a shared library of the user's that reports its pins and is
// called at run start, every step and run stop (the interface is in UserLibraryApi.h).
//
// A project names its library, but reading the project never loads it: loading runs the
// library's code with all the program's rights, so it waits until a run starts or the import
// form opens, and then only once the user has allowed this project that library (remembered
// with the library's contents, so a library replaced later is asked for again).
#include <fcntl.h>
#include "components/BoundSeams.h"
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "components/strings/Strings.h"
#include "components/strings/SystemComponents.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/SaveQuestion.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/Sha256.h"
#include "platform/SharedLibrary.h"
#include "platform/UiServices.h"

KEL_REGISTER_CLASS(TBTDLL);

namespace {

DLLDialogFn gDialog;

// ---- permission -------------------------------------------------------------------------------

// The path as the system takes it; empty for a name without a folder, which the loader would
// look for in the system's folders.
std::string SystemPath(const std::string& path) {
  std::string p = files::ResolveNoCase(files::NativeSeparators(path));
  if (p.empty() || p[0] != '/') return {};
  return files::OsPath(p);
}

// A library opened once: what is hashed is what is loaded (through /proc/self/fd), not
// whatever the name points at a moment later.
struct OpenFile {
  int fd = -1;
  std::string hash;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

bool OpenAndHash(const std::string& path, OpenFile& f) {
  const std::string sys = SystemPath(path);
  if (sys.empty()) return false;
  f.fd = ::open(sys.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  f.hash = sha256::HexOfFd(f.fd);
  return !f.hash.empty();
}

// A library whose own search path names a folder the user (or anyone running as him) can write
// would load whatever is put there later, unseen by its hash: such a library is refused.
bool SearchesWritableFolders(int fd, const std::string& sysPath) { return shlib::SearchesWritableFolders(fd, sysPath); }

template <class F>
F Entry(void* handle, const char* name) {
  return reinterpret_cast<F>(shlib::Entry(handle, name));
}

std::string NamePart(const std::string& path) { return files::FileNamePart(files::NativeSeparators(path)); }

}  // namespace

namespace userlib {

std::string Sha256Hex(const unsigned char* data, std::size_t n) { return sha256::Hex(data, n); }

std::string FileHash(const std::string& path) {
  OpenFile f;
  return OpenAndHash(path, f) ? f.hash : std::string();
}

namespace {
// The component that loads it owns the act: an allowance is for that component only.
TOutsideAction ActionFor(const std::string& path, const std::string& hash, const TBauteil* owner) {
  return {const_cast<TBauteil*>(owner), Translate("lädt die Bibliothek:"_a) + " " + path,
          "library\n" + files::NativeSeparators(path) + "\n" + hash};
}
}  // namespace

std::optional<TOutsideAction> LibraryAction(const std::string& path) {
  const std::string hash = FileHash(path);
  if (hash.empty()) return std::nullopt;
  return ActionFor(path, hash, nullptr);
}

bool IsAllowed(const std::string& path, const TBauteil* owner) {
  auto a = LibraryAction(path);
  if (a) a->Owner = const_cast<TBauteil*>(owner);
  return a && trust::IsAllowed(trust::ProjectFile(), {*a});
}

void RememberAllowed(const std::string& path, const TBauteil* owner) {
  auto a = LibraryAction(path);
  if (a) a->Owner = const_cast<TBauteil*>(owner);
  if (a) trust::Remember(trust::ProjectFile(), {*a});
}

bool AllowLibrary(const std::string& path) {
  // A library that cannot be read cannot be loaded either: nothing to ask.
  auto a = LibraryAction(path);
  return a && trust::Allow(trust::ProjectFile(), {*a});
}

Library::~Library() {
  shlib::Unload(Handle);
}

std::unique_ptr<Library> Open(const std::string& path, bool ask, bool* refused, const TBauteil* owner) {
  if (refused) *refused = true;
  OpenFile f;
  if (!OpenAndHash(path, f)) return nullptr;
  if (SearchesWritableFolders(f.fd, SystemPath(path))) return nullptr;
  const std::vector<TOutsideAction> action{ActionFor(path, f.hash, owner)};
  if (!(ask ? trust::Allow(trust::ProjectFile(), action) : trust::IsAllowed(trust::ProjectFile(), action))) return nullptr;
  if (refused) *refused = false;
  void* h = shlib::LoadFd(f.fd);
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
bool DLLDialogBound() { return static_cast<bool>(gDialog); }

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

std::string TBTDLL::StoredRow() const { return !foundPath_.empty() && Path == foundPath_ ? readPath_ : Path; }

void TBTDLL::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.String(StoredRow());
  const bool runsOnly = WritingForSaveQuestion && ran_ && (Running || User == afterRun_);
  for (long double v : runsOnly ? beforeRuns_ : User) w.Float(v);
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
  readPath_ = path;
  foundPath_ = Path;
  User = user;
  ran_ = false;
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
  bool refused = false;
  lib_ = userlib::Open(path, true, &refused, this);
  // Not allowed (or unreadable): the pins of the record stay, so its wires do too.
  if (refused) return false;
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

void TBTDLL::SimPrepare() {
  if (!OutsideIdle) EnsureLoaded();
}

void TBTDLL::OutsideActions(std::vector<TOutsideAction>& out) {
  if (Path.empty()) return;
  if (auto a = userlib::LibraryAction(Path)) out.push_back(*a);
}

void TBTDLL::SimStart() {
  if (!ran_ || User != afterRun_) beforeRuns_ = User;
  ran_ = true;
  for (int i = 0; i < userlib::kCells; ++i) Texts[i] = TextBuffers.data() + static_cast<std::size_t>(i) * userlib::kTextSize;
  const userlib::Library* l = OutsideIdle ? nullptr : lib_.get();
  if (!l) return;
  FillInputs(false);
  if (l->SimStart) {
    l->SimStart(In.data(), Out.data(), User.data());
    WriteOutputs(Out, false);
  }
  if (l->CSimStart) CallDoubles(l->CSimStart);
}

void TBTDLL::Calculate() {
  const userlib::Library* l = OutsideIdle ? nullptr : lib_.get();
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
  const userlib::Library* l = OutsideIdle ? nullptr : lib_.get();
  if (l) {
    FillInputs(false);
    if (l->SimStop) {
      l->SimStop(In.data(), Out.data(), User.data());
      WriteOutputs(Out, false);
    }
    if (l->CSimStop) CallDoubles(l->CSimStop);
  }
  afterRun_ = User;
}

int TBTDLL::Eigenschaften() {
  EnsureLoaded();
  User[userlib::kCells - 1] = Number;
  for (int i = 0; i < userlib::kCells; ++i) DUser[i] = static_cast<double>(User[i]);
  TDLLDialogRequest request{this, Path};
  const int result = gDialog ? gDialog(request) : static_cast<int>(mrCancel);
  if (result == mrOK) {
    ran_ = false;  // the memory the library's own dialog set is the project's
    LoadLibrary(request.Path);
    if (!request.Stored.empty()) {
      readPath_ = request.Stored;
      foundPath_ = Path;
    }
    if (lib_ && lib_->CConfigure)
      for (int i = 0; i < userlib::kCells; ++i) User[i] = DUser[i];
    SetPinCounts();
  }
  return result;
}

std::vector<std::string> TBTDLL::CompileFiles() const {
  if (Path.empty()) return {};
  // The row the project keeps, as every carried file is named: the compile places the library
  // where the compiled program's lookup of that row finds it ("./sub/name" below its own
  // folder), and a save elsewhere knows the row is named from the project's folder.
  return {StoredRow()};
}
