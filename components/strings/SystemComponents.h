#pragma once
// Components that reach out of the board into the computer: program start, the system
// information texts and the user library component.
#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include "components/strings/UserLibraryApi.h"
#include "core/GrundBT.h"

// ---- program start -------------------------------------------------------------------------------

class TBTEXE : public TGrundBT {
  KEL_CLASS(TBTEXE)
 public:
  TBTEXE();
  std::string BiboName() const override;
  void NameInputs() override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void SimStart() override;
  void OutsideActions(std::vector<TOutsideAction>& out) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  // What it starts, as listed and as checked before each start (the started file's bytes too).
  TOutsideAction StartAction() const;
  // The program it starts; its parameters are words a start reads where it runs, no file row.
  std::vector<std::string> FileRows() const override { return {File}; }

  std::string File, Parameters, Action;
  std::int32_t WindowState = 0;  // 0 normal, 1 minimised, 2 maximised
  bool Previous = false;
};

class TBTEXEPARAM : public TGrundBT {
  KEL_CLASS(TBTEXEPARAM)
 public:
  TBTEXEPARAM();
  std::string BiboName() const override;
  void NameInputs() override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void SimStart() override;
  void OutsideActions(std::vector<TOutsideAction>& out) override;
  void readFromStream(TReader& r, int fileVersion) override;
  TOutsideAction StartAction() const;

  bool Previous = false;
};

// ---- system information --------------------------------------------------------------------------

// Where the facts about the computer and the program come from. The program installs the
// real one; tests install their own (every member is virtual).
class TSystemFacts {
 public:
  virtual ~TSystemFacts() = default;
  // The value text of item 0..71 and 79 (the items whose text does not depend on the load).
  virtual std::string Fact(int item);
  // Refreshes the load figures: the load of every processor since the previous refresh, 0..1.
  virtual std::vector<double> ProcessorLoads();
  // The number of processors the load is measured for.
  virtual int ProcessorCount();
  // The caption of the front panel window, the panel page shown (from 0), whether the
  // external web server runs.
  virtual std::string PanelCaption();
  virtual int ActivePanel();
  virtual bool WebServerRunning();

  // The folder that stands for "/" where /proc and /sys are read (empty: the real ones).
  std::string Root;

 private:
  // The previous totals of /proc/stat per processor (busy, all).
  std::vector<std::pair<unsigned long long, unsigned long long>> last_;
};
// The screen as the toolkit knows it; the panel layer installs the reader (without it the
// screen facts read 0).
struct TScreenFacts {
  int Width = 0, Height = 0, PixelsPerInch = 0, ColorDepth = 0;
};
void SetScreenFactsReader(std::function<TScreenFacts()> reader);
TSystemFacts& SystemFacts();
// nullptr: the real facts again. The caller keeps ownership.
void SetSystemFacts(TSystemFacts* facts);

constexpr int kStrInfoItems = 80;

class TBTStrInfo : public TGrundBT {
  KEL_CLASS(TBTStrInfo)
 public:
  TBTStrInfo();
  std::string BiboName() const override;
  void NameOutputs() override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  static const std::vector<std::string>& ItemNames();
  // A load figure as the component writes it: " 3.25%", with the locale's decimal separator.
  static std::string LoadText(double percent);

  std::int32_t Item = 0;
  std::string LastLoadTime;  // time of day of the last load update
};

// ---- user library --------------------------------------------------------------------------------

namespace userlib {
constexpr int kCells = 101;       // cells 0..100 of every array
constexpr int kTextSize = 1001;   // 1000 characters and the terminating zero
constexpr int kNameBuffer = 256;  // the name buffers of the naming entries

// A loaded library and its 22 entries (null when not exported). Unloaded when destroyed.
struct Library {
  ~Library();
  void* Handle = nullptr;
  kel_NumPins NumInputs = nullptr, NumOutputs = nullptr;
  kel_NumPinsEx NumInputsEx = nullptr, NumOutputsEx = nullptr;
  kel_PinName InputName = nullptr, OutputName = nullptr;
  kel_InitValues InitValues = nullptr;
  kel_Configure Configure = nullptr;
  kel_Step SimStart = nullptr, SimStop = nullptr, Calculate = nullptr;
  kel_StepEx CalculateEx = nullptr;
  kel_CNumPinsEx CNumInputsEx = nullptr, CNumOutputsEx = nullptr;
  kel_CPinName GetInputName = nullptr, GetOutputName = nullptr;
  kel_CInitValues CInitValues = nullptr;
  kel_CConfigure CConfigure = nullptr;
  kel_CStep CSimStart = nullptr, CSimStop = nullptr, CCalculate = nullptr;
  kel_CStepEx CCalculateEx = nullptr;
};
// Loads the library at an absolute path (a name without a folder is never searched for) when
// the current project is allowed to load exactly these bytes; with `ask` the user is asked when
// it is not yet. nullptr when it cannot be loaded, is not allowed, or searches its own
// dependencies in folders the user can write. Runs the library's own start code.
// `refused` (when given) tells a library not allowed or not readable from one that failed to load.
// `owner` is the component that loads it: what was allowed for one component is not for another.
std::unique_ptr<Library> Open(const std::string& path, bool ask = false, bool* refused = nullptr,
                              const TBauteil* owner = nullptr);
// The lines of the import form's list for a loaded library: "NumInputs = 3", ... then the
// names of the other entries found, in the form's order.
std::vector<std::string> EntryList(const Library& lib);

// Whether the user allows the current project file to load the library at `path`: the one
// trust rule of the project (core/Trust.h), keyed by the library's path and contents (its
// SHA-256). Remember records a library the user picked himself.
bool AllowLibrary(const std::string& path);
// What loading it does, for the trust question; nullopt when it cannot be read.
std::optional<TOutsideAction> LibraryAction(const std::string& path);
bool IsAllowed(const std::string& path, const TBauteil* owner = nullptr);
void RememberAllowed(const std::string& path, const TBauteil* owner = nullptr);
// The library's contents as a hex SHA-256 text; empty when it cannot be read.
std::string FileHash(const std::string& path);
std::string Sha256Hex(const unsigned char* data, std::size_t n);
}  // namespace userlib

class TBTDLL : public TGrundBT {
  KEL_CLASS(TBTDLL)
 public:
  TBTDLL();
  ~TBTDLL() override;
  std::string BiboName() const override;
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override;
  void SimPrepare() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  void SimStop() override;
  void OutsideActions(std::vector<TOutsideAction>& out) override;

  // Frees the library held and loads the one at `path` (the path is kept also when loading
  // fails or is not allowed), asking the user unless the project already allowed it; sets the
  // pins and runs the start values. A library that reports more pins than the arrays hold is
  // refused. True when it is loaded.
  bool LoadLibrary(const std::string& path);
  // The library travels with a compiled program.
  std::vector<std::string> CompileFiles() const override;
  void SetPinCounts();
  const userlib::Library* Lib() const { return lib_.get(); }
  // A project's library is loaded only when a run starts or the import form opens, never
  // while the project is read.
  void EnsureLoaded();

  std::string Path;
  std::array<long double, userlib::kCells> In{}, Out{}, User{};
  std::array<double, userlib::kCells> DIn{}, DOut{}, DUser{};
  std::vector<char> TextBuffers;  // kCells buffers of kTextSize bytes
  std::array<char*, userlib::kCells> Texts{};

 private:
  void FillInputs(bool texts);
  template <class T>
  void WriteOutputs(const std::array<T, userlib::kCells>& values, bool texts);
  void CallDoubles(kel_CStep fn);
  void CallDoublesEx(kel_CStepEx fn);
  // The library's name as the project keeps it.
  std::string StoredRow() const;
  std::unique_ptr<userlib::Library> lib_;
  bool pending_ = false;  // a library named by a record, not loaded yet
  // The name as the record gave it and the file it was found as: a project read and written
  // back unchanged keeps the name (a library beside the project by its name alone).
  std::string readPath_, foundPath_;
  // The library's memory before the runs and as the last run left it: the save question sees
  // the first while nobody changed the memory since (the memory a run leaves is the library's,
  // and a save still writes it).
  std::array<long double, userlib::kCells> beforeRuns_{}, afterRun_{};
  bool ran_ = false;
};

// The import form as the component sees it. The panel layer installs the real form; without
// it the component's dialog answers Cancel. The form edits `Path` and may call the library's
// configuration on the component's user arrays.
struct TDLLDialogRequest {
  TBTDLL* Component = nullptr;
  std::string Path;
  // A library chosen anew: the row the project keeps for it (StorableChoice); empty otherwise.
  std::string Stored{};
};
using DLLDialogFn = std::function<int(TDLLDialogRequest& request)>;
void SetDLLDialog(DLLDialogFn fn);
