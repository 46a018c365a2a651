#pragma once
// The sampling intervals of the controllers, transfer elements, integrator and differentiator
// ("Max" or 1 ms .. 30 min), and the sample rates of the mean value (0.1 s .. 30 min). Both
// lie in the records as six-byte reals next to their list index.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Iobt.h"

class TPropRows;
class TReader;
class TWriter;

namespace analog {

// Items of the "Abtastrate" list (not translated) and their intervals in seconds; -1 is "Max",
// a computation on every step.
constexpr int kIntervalCount = 21;
extern const char* const kIntervalItems[kIntervalCount];
extern const double kIntervalSeconds[kIntervalCount];

constexpr int kMeanRateCount = 14;
extern const char* const kMeanRateItems[kMeanRateCount];
extern const double kMeanRateSeconds[kMeanRateCount];

std::vector<std::string> Items(const char* const* items, int count);

// Counts of the performance counter in t seconds, rounded; kept far from the 64-bit range so
// that a wild interval from a file cannot overflow the time arithmetic.
std::int64_t CounterTicks(long double seconds);
// Whether `seconds` have passed from one counter reading to another, compared in whole counter
// ticks so that a computation due at an exact multiple of its interval is not put off by the
// rounding of a decimal interval.
inline bool Due(std::int64_t from, std::int64_t to, long double seconds) { return to - from >= CounterTicks(seconds); }
// Seconds between two counter readings; 0 on a clock without a frequency.
long double Seconds(std::int64_t from, std::int64_t to);

// The interval index and T of the components that compute at a sampling interval.
struct TSampling {
  std::int16_t Index = 0;
  double T = -1;  // seconds; anything not above 0 computes on every step ("Max")

  bool EveryStep() const { return !(T > 0); }
  // Sets T from the list; an index outside it leaves T as it is.
  void Choose(int index);
  // Six raw bytes T, two raw bytes the index.
  void Write(TWriter& w) const;
  // The transfer elements, the integrator and the differentiator: their records before version
  // 3 counted the list from "100 ms", so the index is raised by 7 (T stays as stored).
  void Read(TReader& r, int fileVersion);
  // The controllers: index and T as stored, whatever the version.
  void ReadAsStored(TReader& r);
  // The "Abtastrate" row; Apply takes the index back after the dialog.
  void AddRow(TPropRows& rows);
  void Apply();

 private:
  std::int32_t row_ = 0;
};

}  // namespace analog
