#pragma once
// TBauteil: the root of every object that lies on a board (components, wire segments, text
// labels). Files store objects by class name, so every class carries its stored name
// (KEL_CLASS) and registers a factory under it (KEL_REGISTER_CLASS, see Registry.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Stream.h"
#include "platform/Graphics.h"

class Canvas;          // the drawing surface (platform/Canvas.h)
class TPlatine;        // the board (Schaltung.h)
class TCustomIniFile;  // run-time value files (platform/IniFile.h)

// Put at the top of every class body that is stored by name. Also lets the registrar check
// that a class did not forget it (it would otherwise be written under its parent's name).
#define KEL_CLASS(T)                                                   \
 public:                                                               \
  using SelfType = T;                                                  \
  static constexpr const char* StaticClassName() { return #T; }        \
  const char* ClassName() const override { return #T; }                \
                                                                       \
 private:

class TBauteil;

// One thing an object will do outside the program when it runs: start a program, load a
// library, send mail, write a file outside the project and data folders. `What` is the line the
// user reads; `Settings` is everything the act depends on, so that a change to it asks again.
struct TOutsideAction {
  TBauteil* Owner = nullptr;
  std::string What;
  std::string Settings;
  // What the walk of a start's trees met (a bound): it asks at every start and says so. Beside
  // the act, not in it: the act's key is Settings at its object's place, on every road.
  std::string Met{};
};

class TBauteil {
 public:
  using SelfType = TBauteil;
  static constexpr const char* StaticClassName() { return "TBauteil"; }
  virtual const char* ClassName() const { return "TBauteil"; }

  TBauteil();
  virtual ~TBauteil();
  TBauteil(const TBauteil&) = delete;
  TBauteil& operator=(const TBauteil&) = delete;

  // Virtual operations, in the order every class overrides them.
  virtual void Paint(Canvas& canvas) {}
  virtual void SetSelected(bool on) { Selected = on; }
  virtual bool GetSelected() const { return Selected; }
  // Whether a point in device units hits the object, under the canvas's current mapping.
  virtual bool HitTest(const TPoint& devicePt, const Canvas& canvas) const { return false; }
  // The free end of a pin when a board point lies within 10 units of it (pin stubs answer).
  virtual std::optional<TPoint> HitAnschluss(const TPoint& boardPt) const { return std::nullopt; }
  // Whether a board point lies on a pin's inversion zone (pin stubs answer).
  virtual bool HitInvert(const TPoint& boardPt) const { return false; }
  virtual void MoveBy(const TPoint& delta) {}
  // Bounding rectangle in board units; the base leaves r as it is.
  virtual void GetBounds(TRect& r) const {}
  virtual void writeToStream(TWriter& w);
  // fileVersion is the version of the stream being read (44 now), not the class data version.
  virtual void readFromStream(TReader& r, int fileVersion);
  virtual void TimerTick() {}
  // Shows the options dialog; returns its modal result (0 when there is none).
  virtual int Eigenschaften() { return 0; }
  virtual std::string GetHinweistext() const { return {}; }
  virtual void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {}
  virtual void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {}
  // The files a compiled program of the project needs beside it (a contents file, a sound, a
  // user library...), as the object names them - the rows its record keeps, which the compile
  // resolves and places (CompiledPlace); none by default.
  virtual std::vector<std::string> CompileFiles() const { return {}; }
  // Every file row the object keeps (those of files it writes too), as its record keeps them:
  // the names a project saved into another folder may name other files by. Its compiled files
  // by default.
  virtual std::vector<std::string> FileRows() const { return CompileFiles(); }
  // The files the object itself writes during a run under a name fixed before it (a recording,
  // a file it appends to), by their rows or full names; none by default. A recompile keeps such
  // a file where the compiled program wrote it: it is the program's, not a stale copy.
  virtual std::vector<std::string> WrittenFiles() const { return {}; }
  // What the object will do outside the program during a run (see TOutsideAction); nothing by
  // default. Asked before every run; an object the user did not allow runs with OutsideIdle set.
  virtual void OutsideActions(std::vector<TOutsideAction>& out) {}

  TRect Bounds() const {
    TRect r;
    GetBounds(r);
    return r;
  }

  // Fields. Pointers, then numbers, then flags: a board holds several objects per component
  // (pin stubs and wires are objects too), so padding here is paid many times over.
  TPlatine* Board = nullptr;  // owner board; for a macro, later its own inner board
  void* TreeNode = nullptr;   // the node of the object tree window that shows the object
  int X = 0;
  int Y = 0;
  std::int32_t ClassDataVersion = 0;
  int PinPitch = 20;
  int HelpContext = 0;
  bool Selected = false;
  bool Ticked = false;        // gets TimerTick every 50 ms of a run
  bool HasOptions = false;    // the board opens Eigenschaften only for such objects
  bool LineDisplay = false;
  bool StatusDisplay = false;
  bool PinLevelsDirty = false;
  bool StatusDirty = false;
  bool PrintMode = false;     // painting for a black-and-white printout
  bool OutsideIdle = false;   // the user did not allow this run to act outside the program
};

// Sent to the main window (it repaints the object on the shown board). Components send it
// for their pin stubs when selected. Nothing happens while no handler is installed.
using RepaintObjectHandler = void (*)(TBauteil& obj);
void SetRepaintObjectHandler(RepaintObjectHandler h);
void SendRepaintObject(TBauteil& obj);
