#pragma once
// The component library strip as a model: the entries of one library file (".bib"), their
// layout in logical units, painting through Canvas, hit tests and the click stream that places
// a copy of an entry on a board. The widget (app/BiboView) only forwards paint and mouse
// events. Qt-free.
//
// Library file: 02 | 00 00 | 2C 00 (as project files), Integer count, then per entry the class
// name (String) and the class's record. Anything after the last entry is not read.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Bauteil.h"
#include "core/Stream.h"

class Canvas;
class TIOBauteil;

// Set while the strip reads a library file: port records of hardware entries keep their pins.
extern bool BiboLoading;

// What the library needs of hardware components; the hardware layer installs the answers
// (until it does, no entry counts as hardware).
struct TBiboHardwareInfo {
  bool IsHardware = false;
  bool ListedLast = false;      // the interface asks to be listed after the other entries
  std::string InterfaceClass;   // class name of the component's interface
};
struct TBiboHardwareHooks {
  TBiboHardwareInfo (*Query)(const TBauteil& b) = nullptr;
  // A hardware component for an interface class name (quick search); nullptr when unknown.
  std::unique_ptr<TBauteil> (*CreateFor)(const std::string& interfaceClass) = nullptr;
  // The manufacturer dialog of the component's interface.
  void (*ShowHerstellerInfo)(TBauteil& b) = nullptr;
  // Every registered interface class with the library file it belongs in ("" for none).
  std::vector<std::pair<std::string, std::string>> (*InterfaceClasses)() = nullptr;
  // Forgets the objects devices share (a COM number's port object and its line settings), so
  // that the next object made starts from its own class's defaults.
  void (*ForgetSharedDevices)() = nullptr;
};
void SetBiboHardwareHooks(const TBiboHardwareHooks& hooks);
const TBiboHardwareHooks& BiboHardwareHooks();
TBiboHardwareInfo BiboHardware(const TBauteil& b);

class TPlatine;

// The one-object stream of a library click or a quick-search result: Integer 1, the class
// name, the object's record written at (0, 0), Boolean False (no panel element).
ByteBuffer OneObjectStream(TBauteil& b);
// A placement from the library ended (the board view calls it when the pasted selection was
// dropped; leftButton: the left button dropped it). A hardware component opens its options.
void LibraryDropEnded(TPlatine& board, bool leftButton);

// A library file that cannot be read: the message (ANSI) says what and where.
class EBiboError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The header every library file starts with.
void WriteBiboHeader(TWriter& w);
// Checks the header (02 00 00 v 00, v from 1 to 44); the version, or 0 for a wrong header.
int ReadBiboHeader(TReader& r);
// A whole library file of these entries, each written with its position at (0, 0).
ByteBuffer WriteBiboFile(const std::vector<TBauteil*>& entries);
// One entry of a library file: the class name and the record at (0, 0).
void WriteBiboEntry(TBauteil& entry, TWriter& w);

class TBibo {
 public:
  TBibo();
  ~TBibo();
  TBibo(const TBibo&) = delete;
  TBibo& operator=(const TBibo&) = delete;

  // ---- entries ------------------------------------------------------------------------
  // Replaces the entries by those of the file. A missing file or a damaged one throws
  // EBiboError; the complete entries read before the damage stay (a missing file: none).
  void LoadFromFile(const std::string& path);
  // The same for the bytes of a library file; a stream of one byte or less is an empty library.
  void ReadFromStream(const ByteBuffer& stream);
  void Clear();
  int Count() const { return static_cast<int>(Entries.size()); }
  TBauteil& Entry(int i) const { return *Entries.at(static_cast<std::size_t>(i)); }
  // The library name with its first carriage return replaced by a blank.
  static std::string EntryText(const TBauteil& entry);

  // ---- layout and painting ---------------------------------------------------------------
  // The strip's width in pixels; WidthLU follows it.
  void SetWidthPx(int px);
  // Places every entry below the last; the strip's height in pixels follows.
  void Layout();
  int HeightPx() const;
  // The mapping of the strip: 254 logical units to round(BiboZoom * 16) pixels.
  void ApplyMapping(Canvas& c) const;
  // Paints the strip into a canvas of the strip's size (device units).
  void Paint(Canvas& c, int widthPx, int heightPx);

  // ---- mouse ------------------------------------------------------------------------------
  enum class Area { None, Entry, Help, Info };
  struct Hit {
    Area area = Area::None;
    int index = -1;
  };
  // The entry and box at a point of the strip in pixels.
  Hit HitTest(int xPx, int yPx) const;
  enum class Button { Left, Right, Middle };
  // Help box: the entry's help topic; information box: the manufacturer dialog; elsewhere on
  // an entry the click stream goes to OnDropBauteil or OnDropMakro (left button only).
  void MouseDown(Button b, int xPx, int yPx);
  // Integer 1, the class name, the entry's record written at (0, 0), Boolean False.
  ByteBuffer ClickStream(int i) const;
  // Whether the entry is a macro of the macro library.
  bool IsMakroEntry(int i) const;

  // ---- fields -----------------------------------------------------------------------------
  double BiboZoom = 5.0;
  std::vector<std::unique_ptr<TBauteil>> Entries;
  std::vector<int> EntryBottoms;  // per entry, the logical y of the bottom of its area
  int CurY = 0;
  int WidthLU = 0;
  bool TextOnly = false;
  bool NoPaint = false;
  bool Enabled = true;            // false during a run: grey, clicks ignored
  std::string FileName;
  int Version = 44;
  // The macro library: the file of each entry (empty for other libraries).
  std::vector<std::string> MakroPaths;
  int LastMakro = -1;             // index of the macro entry clicked last, or -1
  // The click stream of a component entry / a macro entry; valid only during the call.
  std::function<void(TBibo&, const ByteBuffer&)> OnDropBauteil;
  std::function<void(TBibo&, const ByteBuffer&)> OnDropMakro;
  // Reads the header before the entries: the version, or 0 for a wrong header. Without it the
  // stream starts with the count.
  std::function<int(TReader&)> OnReadHeader = ReadBiboHeader;
  // The strip wants to be repainted / resized (the widget listens).
  std::function<void()> OnChanged;

 private:
  void PlaceEntry(TBauteil& e);
  void Changed();
  int widthPx_ = 40;
};
