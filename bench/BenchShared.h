#pragma once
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
