#pragma once
#include <cstdint>
#include <functional>

// Frees the generated boards and the Qt application of the run benchmarks, and runs what was
// left for the end (AtBenchEnd), last first.
void ReleaseBenchResources();
// Work for the end of the program (temporary folders): the program ends without the
// destructors of statics.
void AtBenchEnd(std::function<void()> f);
class QApplication;
// The one Qt application of the benchmarks (offscreen unless a platform is set).
QApplication& BenchApp();
// The process's resident memory now, from /proc/self/statm (0 where it cannot be read).
std::int64_t ResidentBytes();
