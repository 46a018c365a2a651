#pragma once
// TPlatine: the circuit board as a model. It owns every object on it in one list, which is at
// once the drawing order, the step order and the file order. The view (zoom, scrolling, mouse
// editing, painting) sits on top of it and listens to its events.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/Bauteil.h"

class TIOBauteil;
class TSegment;
class TText;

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

  // ---- numbering and names -----------------------------------------------------------------
  // The components of exactly that class get the numbers 1, 2, 3 ... in list order.
  void RenumberClass(const std::type_info& cls);
  void SetBoardName(const std::string& name);
  const std::string& BoardName() const { return boardName_; }
  void RecreateDdeItems();

  // ---- view hooks -------------------------------------------------------------------------
  void InvalidateObject(TBauteil& obj);
  void Repaint();
  void MarkModified();

  // ---- identity and flags -----------------------------------------------------------------
  TPlatine* TopBoard = this;         // the main board; the main board refers to itself
  TPlatine* ParentBoard = nullptr;   // on a macro's inner board: the board that holds the macro
  TIOBauteil* Makro = nullptr;       // on a macro's inner board: the macro that owns it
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

  // ---- run (preparation, step, tick, stop) --------------------------------------------------

 private:
  using WorkList = std::vector<TSegment*>;
  static int EndsAt(const WorkList& wl, const TPoint& p);
  static bool Touch(const TSegment& a, const TSegment& b);
  void Merge(WorkList& wl);
  void Split(WorkList& wl);
  void SplitAt(WorkList& wl, TSegment& s, const TPoint& q);
  void Dots(WorkList& wl);
  void ConnectedOn(WorkList& wl);
  void ConnectedOff(WorkList& wl);
  void Append(std::unique_ptr<TBauteil> obj);
  std::unique_ptr<TBauteil> Detach(TBauteil* obj);

  std::vector<std::unique_ptr<TBauteil>> objects_;
  std::string boardName_ = "MAIN";
};
