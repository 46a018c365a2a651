// Writes the category library files of the component library from the class registry, at
// build time, so that every registered component can be found in the library strip.
// Usage: kel_mkbib <folder>
#include <cstdio>

#include "core/BiboKategorien.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kel_mkbib <folder>\n");
    return 2;
  }
  std::vector<std::string> missing;
  int n = GenerateBiboFiles(argv[1], &missing);
  for (const std::string& cls : missing) std::fprintf(stderr, "kel_mkbib: class %s is not registered\n", cls.c_str());
  for (const std::string& cls : ClassesWithoutCategory())
    std::fprintf(stderr, "kel_mkbib: warning: class %s is in no library category\n", cls.c_str());
  int expected = static_cast<int>(BiboFileContents().size());
  if (n != expected) {
    std::fprintf(stderr, "kel_mkbib: wrote %d of %d library files into %s\n", n, expected, argv[1]);
    return 1;
  }
  return 0;
}
