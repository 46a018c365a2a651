/*
 * Holds the selectable sampling intervals and the arithmetic that turns them into performance
 * counter ticks. TSampling carries a list index together with its interval in seconds: records are
 * read and written as stored, while the dialog goes through AddRow and then Apply, which sets both
 * from the tables. Labels and seconds are separate arrays joined only by position.
 */
#include "components/analog/Sampling.h"

#include <cmath>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Clock.h"

namespace analog {

// Records store the position in this list, so inserting or reordering entries would change the
// meaning of saved files. Index 7 is "100 ms" here and 0.1 in kIntervalSeconds.
const char* const kIntervalItems[kIntervalCount] = {
    "Max",    "1 ms", "2 ms", "5 ms", "10 ms", "20 ms", "50 ms",  "100 ms", "200 ms", "500 ms", "1 s",
    "2 s",    "5 s",  "10 s", "30 s", "1 min", "2 min", "5 min", "10 min", "20 min", "30 min"};
const double kIntervalSeconds[kIntervalCount] = {-1,  0.001, 0.002, 0.005, 0.01, 0.02, 0.05,
                                                 0.1, 0.2,   0.5,   1,     2,    5,    10,
                                                 30,  60,    120,   300,   600,  1200, 1800};

// Paired by position with kMeanRateSeconds: index 3 is "1 s" and 1.
const char* const kMeanRateItems[kMeanRateCount] = {"0.1 s", "0.2 s", "0.5 s", "1 s",   "2 s",    "5 s",    "10 s",
                                                    "30 s",  "1 min", "2 min", "5 min", "10 min", "20 min", "30 min"};
const double kMeanRateSeconds[kMeanRateCount] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 30, 60, 120, 300, 600, 1200, 1800};

std::vector<std::string> Items(const char* const* items, int count) { return {items, items + count}; }

std::int64_t CounterTicks(long double seconds) {
  constexpr long double kMax = 4e18L;
  // A decimal interval such as 0.1 has no exact binary value; rounding makes it exactly 1,000,000
  // ticks at 10 MHz. The clamping below has to come before the cast, since converting an
  // out-of-range value to an integer is undefined.
  long double t = std::nearbyint(seconds * static_cast<long double>(PerformanceFrequency()));
  if (!(t > -kMax)) return static_cast<std::int64_t>(-kMax);  // NaN too
  if (t > kMax) return static_cast<std::int64_t>(kMax);
  return static_cast<std::int64_t>(t);
}

long double Seconds(std::int64_t from, std::int64_t to) {
  std::int64_t f = PerformanceFrequency();
  if (f <= 0) return 0;
  // The subtraction is done in integers, so large counter readings lose no digits before the
  // conversion.
  return static_cast<long double>(to - from) / static_cast<long double>(f);
}

void TSampling::Choose(int index) {
  if (index < 0 || index >= kIntervalCount) return;
  // Index and T change together; an index outside the list leaves both alone.
  Index = static_cast<std::int16_t>(index);
  T = kIntervalSeconds[index];
}

void TSampling::Write(TWriter& w) const {
  w.RawReal48(T);
  w.RawI16(Index);
}

void TSampling::ReadAsStored(TReader& r) {
  T = r.RawReal48();
  Index = r.RawI16();
}

void TSampling::Read(TReader& r, int fileVersion) {
  ReadAsStored(r);
  // Old index 0 becomes 7, which is "100 ms" in the present list.
  if (fileVersion < 3) Index = static_cast<std::int16_t>(Index + 7);
}

void TSampling::AddRow(TPropRows& rows) {
  // The row edits this wider copy, which is a member so that it still exists when Apply reads it
  // after the dialog.
  row_ = Index;
  rows.AddComboProp(Translate("Abtastrate"), row_, 64, Items(kIntervalItems, kIntervalCount));
}

// Needs AddRow first, as row_ starts at 0 and would select "Max". T is taken from the table even
// if the choice did not change, so a stored T that differs from its list entry is replaced.
void TSampling::Apply() { Choose(row_); }

}  // namespace analog
