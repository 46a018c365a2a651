#pragma once
// The correction table: a user-edited list of (input, output) points, kept sorted by input,
// that maps the component's input to its output by linear interpolation between the points and
// linear extrapolation beyond the first and the last one. Its editing form is a dialog of its
// own; the model below holds everything the form does, so that the Qt form only shows it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/GrundBT.h"
#include "core/Limits.h"

// One point.
struct TKorrekturwert {
  Value Eingang = 0;
  Value Ausgang = 0;
  friend bool operator==(const TKorrekturwert&, const TKorrekturwert&) = default;
};

// The points. The lookup needs at least two of them; a new list holds (0, 0) and (1, 1).
class TKorrekturwerte {
 public:
  TKorrekturwerte() { Reset(); }

  int Count() const { return static_cast<int>(points_.size()); }
  const TKorrekturwert& operator[](int i) const { return points_.at(static_cast<std::size_t>(i)); }
  const std::vector<TKorrekturwert>& Points() const { return points_; }

  // Appends the point and sorts the list again (an exchange sort: each later point with a
  // strictly smaller input is exchanged into the position; equal inputs may change places).
  void Add(Value eingang, Value ausgang);
  // Replaces a point in place without sorting; nothing outside 0 .. Count() - 1.
  void Set(int index, Value eingang, Value ausgang);
  void Delete(int index);
  // Only the two default points.
  void Reset();
  void Clear() { points_.clear(); }
  // The first point whose input is >= x; Count() - 1 when there is none.
  int Find(Value x) const;
  // Every point of the other list, added one by one (so the copy is sorted).
  void Assign(const TKorrekturwerte& other);
  // The output for x (at least two points; a segment of two equal inputs gives the output of
  // its second point, where a slope would divide by zero).
  Value Interpolate(Value x) const;

  // Integer n, then n times Float input, Float output.
  void writeToStream(TWriter& w) const;
  // Replaces the list; a count outside 2 .. kMaxKorrekturwerte or beyond the record is refused
  // and the list stays as it was.
  void readFromStream(TReader& r);

 private:
  std::vector<TKorrekturwert> points_;
};

constexpr int kMaxKorrekturwerte = limits::kMaxCorrectionPoints;

// Reads a text file of "input;output" lines (a line without ";" is the output of input 0) into
// the list, completed as the import completes it. A file that holds something other than such
// lines (a part without a number, bytes that are no text, no point at all, more points than a
// table holds) is refused: false with the reason in the current language, the list unchanged.
bool KorrekturImport(const std::vector<std::uint8_t>& bytes, TKorrekturwerte& list, std::string& error);

// What the editing form shows and does, without the window: the grid (row 0 is the header,
// row i + 1 shows point i), the two fields, the buttons' states and their actions.
class TKorrekturtabelleForm {
 public:
  TKorrekturwerte List;
  std::string InputText = "0", OutputText = "0";
  int Row = 1;  // the selected grid row
  bool RuntimeEdit = false;

  // After a change of the list: the row of the input field's value is selected, as a click
  // on it (its values go into the fields).
  void Refresh();
  void ClickRow(int row);
  // The user typed into a field.
  void EditInput(const std::string& text);
  void EditOutput(const std::string& text);
  bool CanChange() const;
  bool CanAdd() const;
  bool CanDelete() const { return List.Count() > 2; }
  void Change();
  void AddPoint();
  void DeletePoint();
  // Asks before the list goes back to its two default points.
  void ClearAll();
  // The open-file dialog, then the import; a refused file is shown in a message box.
  void Import();
  // The import of a file already chosen; false (after its message) when it is refused.
  bool ImportFile(const std::string& path);

  static std::string CellText(Value v);

 private:
  bool RowValid() const { return Row >= 1 && Row <= List.Count(); }
};

// What the component hands the form, and takes back after OK.
struct TKorrekturtabelleSetup {
  std::string Caption;
  int HelpContext = 18410;
  bool RuntimeEdit = false;
  bool DesignTime = true;  // the run-time check box is shown
  TKorrekturwerte List;
};
using KorrekturtabelleForm = std::function<int(TKorrekturtabelleSetup&)>;
// Installed by the application; without one the dialog answers Cancel and changes nothing.
void SetKorrekturtabelleForm(KorrekturtabelleForm form);

class TBTKorrekturtabelle : public TGrundBT {
  KEL_CLASS(TBTKorrekturtabelle)
 public:
  TBTKorrekturtabelle();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void Calculate() override;
  void SimStart() override { SetOutputValue(0, 0); }
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  TKorrekturwerte Werte;
};
