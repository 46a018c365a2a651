// A library without a name of its own (no SONAME): a library linked against it by its path
// records that path as its dependency, which the loader then opens as it stands.
extern "C" __attribute__((visibility("default"))) int KelTestDependency(void) { return 7; }
