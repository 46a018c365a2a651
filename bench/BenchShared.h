#pragma once
// Frees the generated boards and the Qt application of the run benchmarks.
void ReleaseBenchResources();
