#pragma once
// Macros: a sub-circuit used as one component. TMakro sits on the outer board and owns an
// inner board; TBTPin components on the inner board make its pins, chosen by their instance
// numbers (with 2h pins, numbers 1..h are the inputs, h+1..2h the outputs).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GrundBT.h"
#include "core/Iobt.h"

class TPlatine;

// The macro's inner front panel design as far as the circuit needs it; the panel layer
// implements it on its design surface (the design itself is an element of the parent design).
class TMakroDesign {
 public:
  virtual ~TMakroDesign() = default;
  // Whether the design is among the parent design's elements (only then is it written).
  virtual bool InParentDesign() const = 0;
  // Before writing: deselect it on the parent design and renumber its own elements' z-indices.
  virtual void PrepareWrite() = 0;
  virtual int ZIndex() const = 0;
  virtual void SetZIndex(int z) = 0;
  // The number of elements of the parent design (a design read without z-index goes last).
  virtual int ParentElementCount() const = 0;
  // The parent design restores its elements' stacking from their z-indices.
  virtual void RestoreParentStacking() = 0;
  virtual bool Transparent() const = 0;
  virtual void SetTransparent(bool on) = 0;
  // Left, Top, Width, Height on the parent design (Right/Bottom hold Left+Width, Top+Height).
  virtual TRect Placement() const = 0;
  virtual void SetPlacement(const TRect& r) = 0;
  virtual int PanelNumber() const = 0;
  virtual void SetPanelNumber(int n) = 0;
  // The design section of the panel layer.
  virtual void WriteSection(TWriter& w) = 0;
  virtual void ReadSection(TReader& r, int fileVersion) = 0;
  // After reading: size to the elements plus 12 on each axis, shown only when not empty.
  virtual void FitToElements() = 0;
  // Shown exactly when it holds an element (nested empty designs do not count).
  virtual void UpdateVisible() {}
  virtual void RefreshTransparent() = 0;
  // "Makro 2: ADD" and the like.
  virtual void SetCaption(const std::string& caption) = 0;
};

class TMakro : public TIOBauteil {
  KEL_CLASS(TMakro)

 public:
  TMakro();
  ~TMakro() override;

  void Paint(Canvas& c) override;
  std::string BiboName() const override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;

  // Live pin levels from the source lists (a pin without a source shows high).
  void DrawPinLevels(Canvas& c);
  // The status display's triangles at the body edge.
  void DrawPinMarkers(Canvas& c);

  // Rounded up to an even total; half inputs, half outputs.
  void SetPinCount(int n);
  int PinTotal() const { return pinTotal_; }
  // Pin number a (1-based) gets the name (at most 10 characters); numbers beyond name nothing.
  void SetPinName(int a, const std::string& name);

  const std::string& MakroName() const { return name_; }
  // Stores the name (at most 10 characters) and fires the name-changed event.
  void SetMakroName(const std::string& name);

  TPlatine* InnerBoard() const { return inner_.get(); }
  void SetInnerBoard(std::unique_ptr<TPlatine> b);
  TMakroDesign* Design() const { return design_.get(); }
  void SetDesign(std::unique_ptr<TMakroDesign> d) { design_ = std::move(d); }

  // The main window opens the inner board in a tab of its own; fired by the edit command.
  std::function<void(TMakro&)> OnOpenBoard;
  std::function<void(TMakro&)> OnNameChanged;
  // The outer board's macro reader and writer (items after the macro name).
  std::function<void(TMakro&, TReader&)> OnReadMakro;
  std::function<void(TMakro&, TWriter&)> OnWriteMakro;
  // Per macro input and output during a run: the output that drives that pin's net.
  std::vector<TBauteilPin*> InputSources;
  std::vector<TBauteilPin*> OutputSources;

 private:
  int pinTotal_ = 0;
  std::string name_;
  std::unique_ptr<TMakroDesign> design_;
  std::unique_ptr<TPlatine> inner_;
};

class TBTPin : public TGrundBT {
  KEL_CLASS(TBTPin)

 public:
  TBTPin();

  void Paint(Canvas& c) override;
  void DrawStatus(Canvas& c) override {}
  std::string BiboName() const override;
  void NameInputs() override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;

  const std::string& PinName() const { return pinName_; }
  // Stores the name (at most 5 characters) and fires the name-changed event.
  void SetPinName(const std::string& name);

  std::function<void(TBTPin&)> OnNameChanged;  // the board renames the macro's pin
  TBauteilPin* ShownSource = nullptr;           // cleared at every run preparation

 protected:
  // The live level shows the shown source; without one the pin shows low.
  const TBauteilPin* LevelSource(int input) const override { return ShownSource; }
  bool OpenInputShowsHigh() const override { return false; }

 private:
  std::string pinName_;
};
