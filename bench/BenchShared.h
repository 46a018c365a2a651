#pragma once
// Frees the generated boards and the Qt application of the run benchmarks.
void ReleaseBenchResources();
class QApplication;
// The one Qt application of the benchmarks (offscreen unless a platform is set).
QApplication& BenchApp();
