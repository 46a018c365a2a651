/*
 * Maps one value to another through a list of points and carries that list through streaming, text
 * import and an editing dialog. Add keeps the points ordered by input, and the binary search in
 * Interpolate depends on that order. A list from a stream or a text file is built aside and moved
 * in only when complete, so a failed read leaves the old points in place. The dialog edits a copy,
 * which Eigenschaften takes back only on mrOK.
 */
#include "components/analog/CorrectionTable.h"
#include "components/BoundSeams.h"

#include <algorithm>

#include "components/analog/AnalogCommon.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/UiServices.h"

KEL_REGISTER_CLASS(TBTKorrekturtabelle);

// ---- the points -----------------------------------------------------------------------------

void TKorrekturwerte::Add(Value eingang, Value ausgang) {
  // Example for the sorted case: adding input 2 to 1, 3, 5 gives 1, 3, 5, 2. The last place swaps
  // with the 3, then holds 3 and swaps with the 5, which ends in 1, 2, 3, 5.
  auto& p = points_;
  p.push_back({eingang, ausgang});
  const std::size_t n = p.size();
  // Leaves the new point out of the test, so this asks whether the list was sorted before the
  // push. The list is not empty here, so end() - 1 is valid.
  const bool sortedBefore = std::is_sorted(p.begin(), p.end() - 1,
                                           [](const TKorrekturwert& a, const TKorrekturwert& b) { return a.Eingang < b.Eingang; });
  if (!sortedBefore) {
    // After an in-place change the list may be in any order: the exchange sort itself.
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j)
        if (p[j].Eingang < p[i].Eingang) std::swap(p[i], p[j]);
    return;
  }
  // On a sorted list the exchange sort only ever exchanges position i with the last point: the
  // same result in one pass, so that importing a long file does not cost a cube of its length.
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (p[n - 1].Eingang < p[i].Eingang) std::swap(p[i], p[n - 1]);
}

// The order can be lost here. The next Add sorts the whole list again, and Assign rebuilds it
// point by point.
void TKorrekturwerte::Set(int index, Value eingang, Value ausgang) {
  if (index < 0 || index >= Count()) return;
  points_[static_cast<std::size_t>(index)] = {eingang, ausgang};
}

// Sets no lower limit on the count: the form guards its minimum with CanDelete, and the import
// fills the list up again with Complete.
void TKorrekturwerte::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  points_.erase(points_.begin() + index);
}

void TKorrekturwerte::Reset() {
  // Both points lie on output = input, so a fresh table passes its input through unchanged, also
  // outside 0 .. 1 by extrapolation.
  points_.clear();
  Add(0, 0);
  Add(1, 1);
}

int TKorrekturwerte::Find(Value x) const {
  // With inputs 0, 1, 5 a value of 0.5 gives index 1 and a value of 9 gives index 2. An empty list
  // gives -1, which the form turns into row 0, and RowValid rejects that row.
  for (int i = 0; i < Count(); ++i)
    if (points_[static_cast<std::size_t>(i)].Eingang >= x) return i;
  return Count() - 1;
}

void TKorrekturwerte::Assign(const TKorrekturwerte& other) {
  // Without this test clear() would empty the list before the loop could copy from it.
  if (&other == this) return;
  points_.clear();
  for (const TKorrekturwert& w : other.points_) Add(w.Eingang, w.Ausgang);
}

Value TKorrekturwerte::Interpolate(Value x) const {
  const int n = Count();
  // Fewer than two points define no line: an empty list passes x through, a single point gives a
  // constant.
  if (n == 0) return x;
  if (n == 1) return points_[0].Ausgang;
  int a, b;
  // Beyond either end the outermost segment is extended. An x equal to the first or last input
  // goes to the search instead.
  if (x > points_[static_cast<std::size_t>(n - 1)].Eingang) {
    a = n - 2;
    b = n - 1;
  } else if (x < points_[0].Eingang) {
    a = 0;
    b = 1;
  } else {
    // Narrows lo and hi down to neighbours; a point whose input equals x always becomes hi. With
    // inputs 0, 10, 20, 30 and x = 20, mid = 1 moves lo to 1, then mid = 2 moves hi to 2, so the
    // segment is 1 .. 2.
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
      int mid = lo + (hi - lo) / 2;
      if (x <= points_[static_cast<std::size_t>(mid)].Eingang)
        hi = mid;
      else
        lo = mid;
    }
    a = lo;
    b = hi;
  }
  const TKorrekturwert &pa = points_[static_cast<std::size_t>(a)], &pb = points_[static_cast<std::size_t>(b)];
  // On a sorted list this occurs only at the ends, because an inner segment found by the search
  // has a lower input strictly below x. Points (0, 0), (5, 1), (5, 3) with x = 7 give 3.
  if (pb.Eingang == pa.Eingang) return pb.Ausgang;
  // Points (10, 100) and (20, 140) give m = 4 and c = 60, so x = 15 yields 120.
  const Value m = (pb.Ausgang - pa.Ausgang) / (pb.Eingang - pa.Eingang);
  const Value c = pb.Ausgang - m * pb.Eingang;
  return m * x + c;
}

void TKorrekturwerte::writeToStream(TWriter& w) const {
  // The count goes first because the reader checks it against the rest of the record before it
  // reserves memory.
  w.Integer(Count());
  for (const TKorrekturwert& p : points_) {
    w.Float(p.Eingang);
    w.Float(p.Ausgang);
  }
}

void TKorrekturwerte::readFromStream(TReader& r) {
  const std::int32_t n = r.Integer();
  // A Float takes at least 2 bytes (a tag and a byte; ours take 11): a count the record cannot
  // hold is damage.
  if (n < 2 || n > kMaxKorrekturwerte || static_cast<std::size_t>(n) * 4 > r.Remaining())
    throw StreamError(StreamError::InvalidValue);
  TKorrekturwerte read;
  // The constructor has already put in the two default points, which would otherwise mix with the
  // stored ones.
  read.points_.clear();
  read.points_.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    Value e = r.Float();
    Value a = r.Float();
    // Add instead of a plain append, so that points stored out of order still end up sorted.
    read.Add(e, a);
  }
  points_ = std::move(read.points_);
}

// ---- text import ----------------------------------------------------------------------------

namespace {

// A field the tolerant number reader makes a number of: a digit, or a TRUE or FALSE.
bool HoldsNumber(const std::string& s) {
  // One digit anywhere is enough: "12 mV" passes, "n/a" does not.
  if (std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
  std::string u = s;
  // Raises ASCII letters only, so "true" is found as well, whatever the locale.
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u.find("TRUE") != std::string::npos || u.find("FALSE") != std::string::npos;
}

void Complete(TKorrekturwerte& list) {
  if (list.Count() == 0) list.Add(0, 0);
  if (list.Count() == 1) list.Add(1, 1);
}

}  // namespace

bool KorrekturImport(const std::vector<std::uint8_t>& bytes, TKorrekturwerte& list, std::string& error) {
  static const std::string kNoText[3] = {"Die Datei ist keine Textdatei.", "The file is not a text file.",
                                         "Le fichier n'est pas un fichier texte."_a};
  static const std::string kBadLine[3] = {"Zeile %d: keine Zahl.", "Line %d: not a number.",
                                          "Ligne %d : pas un nombre."_a};
  static const std::string kEmpty[3] = {"Die Datei enthält keine Wertepaare."_a, "The file holds no pairs of values.",
                                        "Le fichier ne contient aucune paire de valeurs."_a};
  static const std::string kTooMany[3] = {"Die Datei enthält zu viele Wertepaare."_a,
                                          "The file holds too many pairs of values.",
                                          "Le fichier contient trop de paires de valeurs."_a};
  TKorrekturwerte read;
  // Drops the default points of the constructor; otherwise they would count as pairs from the file
  // and the test for an empty file could never succeed.
  read.Clear();
  std::size_t i = 0;
  int line = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    std::size_t end = i;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    // Blank lines are counted too, so the number in the message matches the line in the file.
    ++line;
    std::string text(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(end));
    // A line ends at CR, LF or CR LF.
    i = end;
    if (i < n && bytes[i] == '\r') {
      ++i;
      // Taking the LF together with its CR keeps a CR LF ending from counting as two lines.
      if (i < n && bytes[i] == '\n') ++i;
    } else if (i < n) {
      ++i;
    }
    for (char c : text) {
      // Where char is signed, bytes from 0x80 up are negative; without the cast umlauts would be
      // taken for control characters.
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 && c != '\t') {
        error = ByLanguage(kNoText);
        return false;
      }
    }
    if (text.find_first_not_of(" \t") == std::string::npos) continue;  // a blank line holds no pair
    std::string in, out;
    // "2;4" becomes the point (2, 4), and "7" alone becomes (0, 7).
    if (auto semi = text.find(';'); semi != std::string::npos) {
      in = text.substr(0, semi);
      // Only the first 1000 characters after the semicolon are used. For "5;" the part is empty,
      // which substr allows, and HoldsNumber then refuses the line.
      out = text.substr(semi + 1, 1000);
    } else {
      in = "0";
      out = text;
    }
    // A heading such as "Input;Output" is not skipped: it makes the whole import fail with its
    // line number.
    if (!HoldsNumber(in) || !HoldsNumber(out)) {
      std::string msg = ByLanguage(kBadLine);
      // Each of the three texts must contain %d; without it find returns npos and replace throws.
      msg.replace(msg.find("%d"), 2, std::to_string(line));
      error = msg;
      return false;
    }
    // Counts points before equal inputs are removed, so a file with too many lines is refused even
    // if fewer different inputs would remain.
    if (read.Count() >= kMaxKorrekturwerte) {
      error = ByLanguage(kTooMany);
      return false;
    }
    read.Add(StrToValue(in), StrToValue(out));
  }
  if (read.Count() == 0) {
    error = ByLanguage(kEmpty);
    return false;
  }
  Complete(read);
  // Of points with equal inputs the first stays; the list is sorted, so equal ones are neighbours.
  for (int k = read.Count() - 1; k > 0; --k)
    if (read[k].Eingang == read[k - 1].Eingang) read.Delete(k);
  // Removing equal inputs can leave one point: 3;1 and 3;2 shrink to (3, 1), and this second call
  // adds (1, 1).
  Complete(read);
  list = std::move(read);
  error.clear();
  return true;
}

// ---- the form -------------------------------------------------------------------------------

std::string TKorrekturtabelleForm::CellText(Value v) { return digital::FloatToStr(v); }

// Find returns a point index and the grid has a header row, hence the + 1. With points at 0 and 1,
// a typed 0.5 selects row 2, and the input field then shows 1.
void TKorrekturtabelleForm::Refresh() { ClickRow(List.Find(StrToValue(InputText)) + 1); }

void TKorrekturtabelleForm::ClickRow(int row) {
  Row = row;
  // The row is stored even when it holds no point, such as the header; the fields then keep their
  // text.
  if (!RowValid()) return;
  InputText = CellText(List[Row - 1].Eingang);
  OutputText = CellText(List[Row - 1].Ausgang);
}

void TKorrekturtabelleForm::EditInput(const std::string& text) {
  InputText = text;
  // Moves only the selection. Going through ClickRow would overwrite the text while the user is
  // still typing it.
  Row = List.Find(StrToValue(text)) + 1;
}

void TKorrekturtabelleForm::EditOutput(const std::string& text) { OutputText = text; }

bool TKorrekturtabelleForm::CanAdd() const {
  // EditInput selects the first point whose input is not below the typed one, so on a sorted list
  // a comparison with that row is enough to find an input that already exists.
  return !RowValid() || StrToValue(InputText) != List[Row - 1].Eingang;
}

bool TKorrekturtabelleForm::CanChange() const {
  return !RowValid() || StrToValue(InputText) != List[Row - 1].Eingang || StrToValue(OutputText) != List[Row - 1].Ausgang;
}

void TKorrekturtabelleForm::Change() {
  List.Set(Row - 1, StrToValue(InputText), StrToValue(OutputText));
  Refresh();
}

void TKorrekturtabelleForm::AddPoint() {
  // readFromStream refuses a longer list, so a table past this limit could be saved but not loaded
  // again.
  if (List.Count() >= kMaxKorrekturwerte) return;
  List.Add(StrToValue(InputText), StrToValue(OutputText));
  Refresh();
}

void TKorrekturtabelleForm::DeletePoint() {
  // The reader also refuses fewer than two points, so the last two have to stay.
  if (!CanDelete()) return;
  List.Delete(Row - 1);
  Refresh();
}

void TKorrekturtabelleForm::ClearAll() {
  static const std::string kAsk[3] = {"Liste mit Korrekturwerten komplett löschen?"_a, "Clear list of correction values?",
                                      "Effacer la liste des valeurs de correction ?"_a};
  if (ui::Ui().MessageBox("Kelvanto", ByLanguage(kAsk), ui::Buttons::YesNo, ui::Icon::Question) != ui::idYes) return;
  List.Reset();
  Refresh();
}

bool TKorrekturtabelleForm::ImportFile(const std::string& path) {
  static const std::string kUnreadable[3] = {"Die Datei kann nicht gelesen werden:\r", "The file cannot be read:\r",
                                             "Le fichier ne peut pas être lu :\r"_a};
  std::string error;
  auto bytes = files::ReadAll(path);
  if (!bytes) {
    error = ByLanguage(kUnreadable) + path;
  } else if (KorrekturImport(*bytes, List, error)) {
    Refresh();
    return true;
  } else {
    error = files::FileNamePart(path) + ":\r" + error;
  }
  ui::Ui().MessageBox("Kelvanto", error, ui::Buttons::OK, ui::Icon::Error);
  return false;
}

void TKorrekturtabelleForm::Import() {
  ui::FileDialogSetup s;
  s.Filter = "Text (*.txt)|*.txt|CSV (*.csv)|*.csv";
  s.DefaultExt = "*.txt";
  s.PathMustExist = true;
  auto name = ui::Ui().OpenFileDialog(s);
  if (!name) return;
  ImportFile(*name);
}

namespace {
KorrekturtabelleForm& FormSlot() {
  // Built at the first call, so a form can be installed even during static initialisation of
  // another source file.
  static KorrekturtabelleForm form;
  return form;
}
}  // namespace

void SetKorrekturtabelleForm(KorrekturtabelleForm form) { FormSlot() = std::move(form); }
bool KorrekturtabelleFormBound() { return static_cast<bool>(FormSlot()); }

// ---- the component --------------------------------------------------------------------------

namespace {
// Paint asks for this at each drawing, so the mark follows the current language, while the
// constructor takes the prefix only once.
const char* PrefixByLanguage() { return LanguageIndex == 1 ? "CT" : LanguageIndex == 2 ? "TC" : "KT"; }
}  // namespace

// The prefix follows the language at creation; a stored one is kept as read.
TBTKorrekturtabelle::TBTKorrekturtabelle() {
  // readFromStream checks for the same counts; change them together.
  SetInputCount(1);
  SetOutputCount(1);
  Prefix = PrefixByLanguage();
  HasOptions = true;
  HelpContext = 18410;
}

std::string TBTKorrekturtabelle::BiboName() const {
  return digital::ByLanguage("Korrekturtabelle", "Correction table", "Table de\rcorrection");
}
void TBTKorrekturtabelle::NameInputs() { digital::NamePins(Inputs(), {"E"}); }
void TBTKorrekturtabelle::NameOutputs() { digital::NamePins(Outputs(), {"A"}); }

void TBTKorrekturtabelle::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  Werte.writeToStream(w);
}

void TBTKorrekturtabelle::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // Calculate uses input 0 and output 0 without a check of its own, so the counts are checked once
  // the base part has been read.
  digital::CheckPinCounts(*this, 1, 1);
  Werte.readFromStream(r);
}

void TBTKorrekturtabelle::Calculate() { SetOutputValue(0, Werte.Interpolate(GetInputValue(0))); }

int TBTKorrekturtabelle::Eigenschaften() {
  KorrekturtabelleForm& form = FormSlot();
  if (!form) return mrCancel;
  TKorrekturtabelleSetup s;
  s.Caption = GetLabel();
  s.HelpContext = HelpContext;
  s.RuntimeEdit = RuntimeAdjustable;
  s.DesignTime = digital::DesignTime();
  s.List.Assign(Werte);
  int result = form(s);
  if (result == mrOK) {
    RuntimeAdjustable = s.RuntimeEdit;
    // Assign adds the points one by one, so a list left out of order by Set is sorted again before
    // Calculate searches it.
    Werte.Assign(s.List);
  }
  return result;
}

void TBTKorrekturtabelle::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::DrawMarkText(c, *this, analog::Mx(*this) - 32, analog::My(*this) - 34, 40, PrefixByLanguage());
}
