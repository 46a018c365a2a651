#pragma once
// TPlatine: the circuit board as a model. It owns every object on it in one list, which is at
// once the drawing order, the step order and the file order. The view (zoom, scrolling, mouse
// editing, painting) sits on top of it and listens to its events.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/Bauteil.h"
#include "core/RunData.h"
#include "platform/Canvas.h"

class TIOBauteil;
class TSegment;
class TText;
class TMakro;
class TMakroDesign;
class TBTPin;
class TFP_Element;

// Print settings of a board, stored after its circuit in files.
struct TPrintSettings {
  TPoint Origin{0, 0};      // board offset used when printing on paper
  TPoint PreviewPos{0, 0};  // position of the circuit in the print preview
  int Size = 120;           // the preview's zoom position
  Value Scale = 0.5L;
  std::string Headline;
  bool BlackWhite = true;
  bool Centered = true;
  bool Background = false;
  int PrinterIndex = -1;    // the default printer
  int Orientation = 0;
  std::vector<std::string> TextLines;  // printed with the circuit
  friend bool operator==(const TPrintSettings&, const TPrintSettings&) = default;
};

// One node of the object tree (the configuration window shows these).
struct TObjectTreeNode {
  std::string Caption;
  TBauteil* Component = nullptr;   // the component whose options the node opens, or none
  TFP_Element* Element = nullptr;  // the panel element whose settings the node opens, or none
  bool RuntimeAdjustable = false;  // drawn bold and green while no run is on
  std::vector<std::unique_ptr<TObjectTreeNode>> Children;
};

// What the tree needs to know of a panel element (the panel layer answers).
struct TElementInfo {
  bool RuntimeAdjustable = false;
  std::string PanelCaption;  // caption of the element's panel tab
  std::string Hint;
};

// The progress window shared by reading and run preparation.
// The tidy-up searches hashed end points before it compares segments pairwise (on unless a
// test compares the two).
extern bool TidyFastPaths;
// How often the pairwise rules ran over a whole work list (tests watch it stay still).
extern int TidyPairwiseRuns;

class TProgressWindow {
 public:
  virtual ~TProgressWindow() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetPosition(int percent) = 0;  // 0..100
  virtual void Show() = 0;
  virtual void Close() = 0;
};
// nullptr (the default) shows nothing.
void SetProgressWindow(TProgressWindow* w);
TProgressWindow* GetProgressWindow();

class TPlatine {
 public:
  TPlatine();
  ~TPlatine();
  TPlatine(const TPlatine&) = delete;
  TPlatine& operator=(const TPlatine&) = delete;

  // ---- object list ----------------------------------------------------------------------
  const std::vector<std::unique_ptr<TBauteil>>& Objects() const { return objects_; }
  int Count() const { return static_cast<int>(objects_.size()); }
  TBauteil* Object(int i) const { return objects_.at(static_cast<std::size_t>(i)).get(); }
  int IndexOf(const TBauteil* obj) const;
  // Places an object at the end of the list as a new object of this board: owner and palette
  // set, a component gets its pin stubs, its class numbered and its pins events; a text label
  // its repaint event.
  TBauteil& AddBauteil(std::unique_ptr<TBauteil> obj);
  // Deletes one object: a component's remove event first; then it leaves the list and is
  // destroyed; numbers and board names follow. A component's pin stubs go with it.
  void DeleteBauteil(TBauteil* obj);

  // ---- selection ------------------------------------------------------------------------
  void Select(TBauteil* obj, bool on);
  void SelectAll(bool on);
  bool AnySelected() const;
  int SelectedCount() const;             // selected objects other than segments
  TBauteil* SelectedBauteil() const;     // the one selected non-segment object, else nullptr
  bool OneComponentSelected() const;
  TRect SelectionBounds(bool selectedOnly) const;

  // ---- wire network -----------------------------------------------------------------------
  void AddPinStubs(TIOBauteil& comp);
  void RemovePinStubs(TIOBauteil& comp);
  void BeforePinsChange(TIOBauteil& comp);
  void AfterPinsChange(TIOBauteil& comp);
  // After an edit: the selected segments and the unselected ones touching them.
  void TidyWires();
  // Before pins change, before the selection is deleted, before the first move of a drag.
  void LoosenSelection();
  // After a macro's inner board was read: every segment.
  void TidyAllWires();

  // ---- circuit section ------------------------------------------------------------------
  // A count, then class name and record per object (pin stubs never); a file stream (project,
  // macro and library files) then carries the print settings.
  void writeToStream(TWriter& w, bool selectedOnly, bool fileStream);
  // Reads a section and appends its objects, all selected. The stream is untrusted: on any
  // error the objects read so far are removed again (their remove events fire) and the error
  // passes on; the board stays as it was.
  void readFromStream(TReader& r, int fileVersion, bool fileStream);
  // While a section is read: whether it comes from a file (project, macro, library) rather
  // than the copy buffer. The element reader needs it for the panel number.
  bool ReadingFileStream() const { return readFileStream_; }
  TPrintSettings PrintSettings;
  bool NoPanelData = false;       // library files: no panel Boolean after components
  bool PasteFromLibrary = false;  // the pasted stream comes from the library strip
  // Shared by all boards of the main window, so copies cross boards.
  std::shared_ptr<ByteBuffer> CopyBuffer = std::make_shared<ByteBuffer>();
  void CopySelection();
  // A picture of the selection for the clipboard, as drawn on the board, 20 x its bounds in
  // units of 0.01 mm. Nothing happens without an OnCopyPicture handler.
  void CopyPicture();
  bool CanPaste() const { return CopyBuffer && !CopyBuffer->empty(); }
  // Reads a section (copy buffer or library drag stream) as new, selected objects; the view
  // then lets them follow the mouse. False when nothing was read (fewer than 3 bytes).
  bool PasteFromStream(const ByteBuffer& stream, int fileVersion);
  // Undo is present only as inert operations.
  void TakeSnapshot() {}
  bool CanUndo() const { return false; }
  bool CanRedo() const { return false; }
  void Undo() {}
  void Redo() {}

  // ---- macros ---------------------------------------------------------------------------
  // The macro's items after its name: marker, design placement, inner circuit, design section.
  void ReadMakro(TMakro& m, TReader& r);
  void WriteMakro(TMakro& m, TWriter& w);
  // What the main window does for a macro record: inner board and design made and read, wires
  // tidied, pins counted and named. Used when no OnNeuesMakro handler is installed.
  void LoadMakro(TMakro& m, TReader& r);
  void MakroPinRenamed(TBTPin& pin);
  int CountMakroPins() const;
  std::string MakroPinName(int number) const;
  TBTPin* FindMakroPin(int number) const;
  // The macro that owns this board (nullptr on the main board).
  TMakro* Makro = nullptr;

  // ---- commands on the selection ------------------------------------------------------------
  void DeleteSelected();
  void BringToFront();
  void SendToBack();
  void Tauschen();  // mirror the first selected component
  // Options of the selection; copies the first one's settings into the others on request.
  void Eigenschaften();
  bool CanShowOptions() const;
  // Tidy-up: zero-length wires go; dangling wires are selected one by one.
  void DeleteEmptySegments();
  bool SelectDanglingWire();
  // The object tree: components (and their panel elements) of the given kind, macros as
  // branches; during a run only run-time adjustable ones. Sorted alphabetically.
  void FillObjectTree(std::vector<std::unique_ptr<TObjectTreeNode>>& into, bool running,
                      const std::function<bool(const TBauteil&)>& ofKind);
  // On a mouse move in select mode: with component hints on, the first object hit at the
  // device point shows its hint text; with hints off or nothing hit the hint is hidden.
  void ShowBauteilHint(const TPoint& devicePt, const Canvas& canvas, bool hintsOn);
  // The board's jump components, in list order.
  const std::vector<TIOBauteil*>& CollectJumps();

  // ---- numbering and names -----------------------------------------------------------------
  // The components of exactly that class get the numbers 1, 2, 3 ... in list order.
  void RenumberClass(const std::type_info& cls);
  // A component just appended (placed, pasted or read) gets its number, name and items. While
  // its class is numbered 1..k in list order, it becomes k + 1 and nobody else changes, which
  // is what renumbering the class would give; otherwise the class is renumbered.
  void NumberAppended(TIOBauteil& c);
  // Stores the name; every macro's inner board is named name + "_" + prefix + number.
  void SetBoardName(const std::string& name);
  const std::string& BoardName() const { return boardName_; }
  void RecreateDdeItems();

  // ---- view hooks -------------------------------------------------------------------------
  void InvalidateObject(TBauteil& obj);
  void Repaint();
  void MarkModified();

  // ---- editing surface (SchaltungEdit.cpp) --------------------------------------------------
  // The board is a control as large as the whole board at the current zoom; its device units
  // are the control's pixels. The view hands it mouse events in those units and paints it
  // through a canvas; everything else of the editing lives here.
  enum { kModeZoom = 0, kModeSelect = 1, kModeWire = 2, kModePaste = 3, kModeText = 4 };
  enum { kCursorDefault = 0, kCursorZoom = 1, kCursorPaste = 4, kCursorPinEnd = 14, kCursorText = 15,
         kCursorInvert = 16, kCursorNone = -1 };
  enum { kButtonLeft = 0, kButtonRight = 1 };
  static constexpr int kBoardSize = 20000;
  static constexpr int kGrid = 20;
  static constexpr double kMinZoom = 0.5, kMaxZoom = 20.0;
  double Zoom() const { return zoom_; }
  void SetZoom(double z);
  // The control's size in pixels at the current zoom.
  int PixelWidth() const { return pixelSize_; }
  int PixelHeight() const { return pixelSize_; }
  // Board units to the control's pixels; viewportOrg is where the canvas's origin lies.
  TMapping Mapping(TPoint viewportOrg = {}) const;
  void SetMapping(Canvas& c, TPoint viewportOrg = {}) const;
  TPoint ToBoard(TPoint device) const;
  TPoint ToDevice(TPoint board) const;
  TRect ToDevice(const TRect& board) const;
  // Each coordinate to the nearest multiple of the grid, halves to even.
  TPoint Snap(TPoint boardPt) const;
  // Where a wire click or the crosshair lands: a pin end within a few pixels, else Snap.
  TPoint WireSnap(TPoint boardPt) const;
  static TPoint OrthogonalEnd(TPoint anchor, TPoint q);
  // Paints the part of the board the canvas shows (its clip): background, grid, objects.
  void Paint(Canvas& c, TPoint viewportOrg = {});
  void DrawObjects(Canvas& c);
  // The drawing aids (selection frame, wire being drawn, crosshair, rubber band), on top.
  void PaintOverlays(Canvas& c, TPoint viewportOrg = {});
  void ZoomAll();
  void ZoomToObjects(bool selectedOnly);
  void ZoomInAt(TPoint devicePt);
  void ZoomOutAt(TPoint devicePt);
  void WheelZoom(bool up, TPoint devicePt);
  // Mouse handlers; points in device units (the control's pixels).
  void MouseDown(int button, bool shift, TPoint pt);
  void MouseMove(bool shift, bool ctrl, TPoint pt);
  void MouseUp(int button, TPoint pt);
  void DblClick();
  void AutoscrollTick();
  void SelectAt(TPoint pt, int button, bool shift);
  void MoveSelection(TPoint pt);
  void EndDrag(int button);
  void WireClick(int button, TPoint pt);
  bool IsOnPinEnd(TPoint boardPt) const;
  TSegment* FindInvertStub(TPoint boardPt) const;
  void CollectRubberBand();
  void ClearRubberBand();
  bool OneMakroSelected() const;
  // Tidy-up: zero-length wires deleted, then every dangling wire selected (the same set as
  // calling SelectDanglingWire until it fails, found in one pass over the wire ends).
  void TidyUp();
  // The mouse left the board: crosshair and the wire being drawn are hidden until it is back.
  void HideDrawingAids();
  // Every open board takes the mode (the mode buttons); the view keeps the cursor. What the
  // mouse was doing ends first: a wire left open would go on from its old end at the next click.
  void SetMode(int mode, int cursor);
  // The hand went elsewhere (another mode, another tab, the library, a dialog): the wire being
  // drawn ends as the right button ends it; a paste that follows the mouse and a moved selection
  // land where they are; a zoom frame goes.
  void AbandonGesture();
  int Mode = kModeSelect;
  int SavedMode = kModeSelect;
  int Cursor = kCursorDefault;
  int SavedCursor = kCursorDefault;
  int ScrollX = 0;  // scroll offset, pixels: the positions of the view's scroll bars
  int ScrollY = 0;
  bool Dragging() const { return dragging_; }
  bool GridVisible = false;      // read from the top board
  bool ComponentHints = false;   // read from the top board
  // What the editing asks of the view that hosts the board.
  class Host {
   public:
    virtual ~Host() = default;
    virtual void InvalidateDevice(const TRect& r) {}
    virtual void UpdateNow() {}
    // The control's size follows the zoom.
    virtual void SizeChanged() {}
    // The visible part of the board (the scroll box's client area), in pixels.
    virtual TSize ParentClientSize() const { return {800, 600}; }
    // The mouse position relative to that client area.
    virtual TPoint MouseInParent() const { return {-100, -100}; }
    virtual void SetCursor(int id) {}
    virtual void ConfineCursor(bool on) {}
    virtual void MoveMouseTo(TPoint devicePt) {}
    virtual void SetAutoscroll(bool on) {}
  };
  Host* View = nullptr;
  // The scroll offset or the zoom changed: the view adopts the offset into its scroll bars
  // and writes the clamped positions back.
  std::function<void()> OnChange;
  std::function<void()> OnPopupRequest;
  // The board changed its own mode (the mode buttons follow).
  std::function<void()> OnModeChange;
  // A component with a panel element, or a macro with its design, was selected or deselected:
  // the element follows on its design.
  std::function<void(TIOBauteil&, bool)> OnSyncPanelSelection;
  // The drawing aids, for tests and the view.
  struct TBandPoint {
    TPoint Fixed, Moving;
  };
  const std::vector<TBandPoint>& RubberBand() const { return band_; }
  bool RubberBandActive() const { return bandActive_; }
  bool SelectorActive() const { return selectorOn_; }
  TRect SelectorRect() const { return selRect_; }
  bool TemplineShown() const { return lineShown_; }
  TPoint TemplineStart() const { return lineStart_; }
  TPoint TemplineEnd() const { return lineEnd_; }
  bool CrosshairShown() const { return crossShown_; }
  TPoint CrosshairPoint() const { return crossPt_; }
  int AutoscrollDirection() const { return scrollDir_; }

  // ---- run state ----------------------------------------------------------------------------
  // A run is on, from the first step of its start to the last step of its stop: the top board
  // holds the state and every macro board under it reads it there. Meanwhile the board refuses
  // every change of its objects, whichever road asks (a mouse gesture, a command, a popup
  // opened before the start, the object tree, a component's own options): the run lists, the
  // step plan and the pins' run data point into those objects. The mouse only zooms
  // (RunViewMouseDown and its siblings) and every gesture in progress ends before the lock.
  bool RunLocked() const { return (TopBoard ? TopBoard : this)->runLock_; }
  // The run controller's switch, on the top board.
  void SetRunLock(bool on);
  // A component's options dialog through the board: refused during a run unless the component
  // is marked run-time adjustable. Answers the dialog's modal result, mrCancel when refused.
  int ShowOptions(TBauteil& obj);
  // During a run: may this object's options be opened (a run-time adjustable component)?
  bool OptionsAllowed(const TBauteil& obj) const;

  // ---- identity and flags -----------------------------------------------------------------
  TPlatine* TopBoard = this;         // the main board; the main board refers to itself
  TPlatine* ParentBoard = nullptr;   // on a macro's inner board: the board that holds the macro
  // How many macros deep the board lies (0 for a top board); stops counting beyond the deepest
  // nesting a file may have.
  int MakroDepth() const;
  std::intptr_t Palette = 0;
  bool LineDisplay = false;
  bool StatusDisplay = false;
  bool PrintMode = false;
  bool Destroying = false;
  bool DeletingMakroPin = false;

  // ---- events -----------------------------------------------------------------------------
  // Before a component is deleted (the main window removes its panel element).
  std::function<void(TPlatine&, TIOBauteil&)> OnEntferneBauteil;
  // The view repaints an area (board units), or the whole board.
  std::function<void(const TRect&)> OnInvalidate;
  std::function<void()> OnRepaint;
  // The project was changed.
  std::function<void()> OnModified;
  // Renumbering gave a component with a panel element a new number (its element takes the name).
  std::function<void(TIOBauteil&)> OnNumberChanged;
  // After each component read from a stream: reads the panel Boolean and the element data.
  // Without a handler the Boolean is read here (an element then cannot be read).
  std::function<void(TPlatine&, TIOBauteil&, int fileVersion, TReader&)> OnNeuesBauteil;
  // For each component with a panel element while a section is written: the element data.
  std::function<void(TPlatine&, TIOBauteil&, TWriter&)> OnWriteFPDaten;
  // A macro record is read: makes and reads the inner board and design (default LoadMakro).
  std::function<void(TMakro&, TReader&, TPlatine&)> OnNeuesMakro;
  // Makes the inner panel design of a macro being read (the panel layer); none headless.
  std::function<std::unique_ptr<TMakroDesign>(TMakro&, TPlatine&)> MakroDesignFactory;
  // Tool buttons follow the selection and the copy buffer.
  std::function<void(TPlatine&)> OnAktTools;
  // A yes/no question to the user (caption, text); false without a handler.
  std::function<bool(const std::string&, const std::string&)> OnQuestion;
  // Makes a picture of sizeHundredthsMm (units of 0.01 mm), lets `draw` paint it in board
  // units through the canvas, and puts it on the clipboard.
  std::function<void(const TSize& sizeHundredthsMm, const std::function<void(Canvas&)>& draw)> OnCopyPicture;
  // Shows a component hint in the main window; an empty text hides it.
  std::function<void(const std::string&)> OnShowHint;
  // For the object tree: a panel element's flags and texts.
  std::function<TElementInfo(TFP_Element*)> OnElementInfo;

  // ---- run (preparation, step, tick, stop) --------------------------------------------------
  // Built before every run in object list order and left alone during it (RunPrepare.cpp,
  // RunStep.cpp). SimStart is called on the main board; it prepares every macro board too.
  void SimStart();
  void PrepareRun();      // run lists of this board and its macro boards, component preparation
  void NumberNets();      // net numbers across all boards, 1, 2, 3 ... in order of discovery
  class TBauteilPin* FindDriver(int net) const;  // the driving output of a net, or nullptr
  void FindDrivers();     // wire drivers and input sources of this board and its macro boards
  void ConnectDdeClients();
  // Every output learns the outputs on its net (none without a wire), every net its driver
  // (the first of them); after NumberNets, before FindDrivers.
  void BuildFanOut();
  void StartBauteile();
  // Top board: every output's value gets a slot in ValueStore and every input linked to a
  // numeric output reads that slot; Detach points them all back at their pins.
  void AttachValueStore();
  void DetachValueStore();
  // Compiles the step plan of this board and its macro boards (StepPlan.h), or drops them
  // when the run has no value store.
  void CompilePlans();
  void Step();            // also the wait callback of hardware: may run inside another step
  void Tick();
  void SimStop();
  void SetLineDisplay(bool on);
  void SetStatusDisplay(bool on);
  void UpdateLineDisplay();
  void UpdateStatusDisplay();
  void SaveDefaultSet(TCustomIniFile& ini);
  void LoadDefaultSet(TCustomIniFile& ini, int flag);
  std::vector<TIOBauteil*> StepList;    // every component, macros and macro pins included
  std::vector<TBauteil*> TickList;      // every object with the ticked flag
  std::vector<class TMakro*> MakroList;
  std::vector<TPlatine*> MakroBoards;   // the inner boards of MakroList, in the same order
  std::vector<TSegment*> WireList;      // every segment, pin stubs included
  // Every component of the walks (neither macro nor macro pin) and every macro, in object
  // order: the start's walks visit these instead of every object, most of which are segments.
  struct TWalkItem {
    class TIOBauteil* Component;  // nullptr for a macro
    class TMakro* Makro;          // nullptr for a component
  };
  std::vector<TWalkItem> WalkItems;
  std::vector<TBauteil*> DdeList;       // the DDE clients, in object order
  // While SimStart prepares: the walked components of this board and its macro boards in walk
  // order (a macro's inner board at the macro's place); empty otherwise.
  std::vector<class TIOBauteil*> RunWalk;
  // Top board: the lists the numbering of the nets works in, kept from one start to the next.
  std::shared_ptr<struct TNumberingScratch> NumberingScratch;
  std::vector<class TBauteilPin*> NetDrivers;  // top board: driver by net number
  std::vector<Value> ValueStore;        // top board, during a run: the outputs' values
  std::vector<RunOutput> RunOutputs;    // top board, during a run: per output, in walk order
  std::vector<RunInput> RunInputs;      // top board, during a run: per input, in walk order
  std::vector<std::uint8_t> LevelStore; // top board, during a run: per output 1 while high
  std::vector<TEdgeState> EdgeStore;    // top board, during a run: the D flip-flops' state
  std::shared_ptr<class TStepPlan> Plan;  // during a run: the step list compiled
  int StepCounter = 0;                  // top board: steps since the rate was last taken
  bool Visible = false;                 // the board's view is shown
  bool RunMode = false;                 // a run is on (the view paints the run background)
  class TRunView* RunView = nullptr;    // live displays; nullptr draws nothing

 private:
  using WorkList = std::vector<TSegment*>;
  static int EndsAt(const WorkList& wl, const TPoint& p);
  static bool Touch(const TSegment& a, const TSegment& b);
  void Merge(WorkList& wl);
  void Split(WorkList& wl);
  // The pairwise rules over the whole work list, and the same rules run group by group.
  void MergePairwise(WorkList& wl);
  void MergeByGroups(WorkList& wl);
  void SplitPairwise(WorkList& wl);
  void SplitByGroups(WorkList& wl);
  void SplitAt(WorkList& wl, TSegment& s, const TPoint& q);
  void Dots(WorkList& wl);
  // Deletes the given objects (no macros, no macro pins) as one DeleteBauteil after another
  // would, with the walks over the board made once.
  void DeleteObjects(const std::vector<TBauteil*>& doomed);
  void ConnectedOn(WorkList& wl);
  void ConnectedOff(WorkList& wl);
  template <class F>
  void ForSelectedTouching(F f);
  void Append(std::unique_ptr<TBauteil> obj);
  std::unique_ptr<TBauteil> Detach(TBauteil* obj);

  // While a section is read, new objects collect here and join the list only when the whole
  // section was read. Walks over "the board's objects" see both, in this order.
  template <class F>
  void ForAll(F f) const {
    for (auto& o : objects_) f(o.get());
    if (pending_)
      for (auto& o : *pending_) f(o.get());
  }
  void BindMakro(TMakro& m);
  void GiveNumber(TIOBauteil& c, int n);
  void WritePrintSettings(TWriter& w) const;
  static TPrintSettings ReadPrintSettings(TReader& r);

  std::vector<std::unique_ptr<TBauteil>> objects_;
  std::vector<std::unique_ptr<TBauteil>>* pending_ = nullptr;
  std::unique_ptr<TBauteil>* reading_ = nullptr;  // the object whose record is being read
  int readVersion_ = 44;
  bool readFileStream_ = false;
  bool writeFileStream_ = false;
  std::vector<TIOBauteil*> jumps_;
  // Per class: k when its components are numbered 1..k in list order (see NumberAppended).
  // Anything that reorders the list or removes from it without renumbering clears it.
  std::unordered_map<std::type_index, int> numbered_;
  std::string boardName_ = "MAIN";

  // Editing state (SchaltungEdit.cpp).
  void Changed();
  void SetViewCursor(int id);
  void StartSelector(TPoint pt);
  void MoveSelector(TPoint pt, bool square, bool centred);
  void StopSelector();
  void ShowLine(bool on);
  void SetLine(TPoint a, TPoint b);
  void ShowCrosshair(bool on);
  void InvalidateBand();
  void InvalidateLine();
  void InvalidateCrosshair();
  void Confine(bool on);
  void Autoscroll(bool on);
  void UpdateAutoscrollDirection();
  bool HitAnythingAt(TPoint pt) const;
  // The gestures a running board knows: a frame that zooms in, a right click that zooms out.
  void RunViewMouseDown(int button, TPoint pt);
  void RunViewMouseMove(bool shift, bool ctrl, TPoint pt);
  void RunViewMouseUp(int button, TPoint pt);
  // Zooms into the selection frame just ended, or by 1.4 around pt when it is a click.
  void ZoomToFrame(TPoint pt);
  // Ends what the mouse was doing (a drag, a paste that follows the mouse, a wire being drawn,
  // a frame) as its release would, before a run locks the board.
  void EndGesture();
  // Not while destroying: the destructor deletes through the same routines.
  bool Refuses() const { return RunLocked() && !Destroying; }
  bool runLock_ = false;
  double zoom_ = 5.0;
  int pixelSize_ = 6299;
  bool dragging_ = false;
  bool moved_ = false;
  bool firstMove_ = true;
  bool skipNextMouseDown_ = false;
  bool autoscrollOn_ = false;
  int scrollDir_ = 0;
  TPoint anchor_;  // device units in select and paste mode, board units in wire mode
  bool selectorOn_ = false;
  bool selSquare_ = false, selCentred_ = false;
  TPoint selAnchor_;
  TRect selRect_;
  bool lineExists_ = false, lineShown_ = false;
  TPoint lineStart_, lineEnd_;
  bool crossExists_ = false, crossShown_ = false;
  TPoint crossPt_;
  std::vector<TBandPoint> band_;
  bool bandActive_ = false;
};
