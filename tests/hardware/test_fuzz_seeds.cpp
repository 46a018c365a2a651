// Writes the starting inputs of fuzz/fuzz_hw_framework with the model's own writers:
//   KEL_FUZZ_CORPUS=fuzz/corpus/hw_framework test_hardware --gtest_filter=HwFuzzSeeds.*
// Without the variable it does nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "hardware/BT_Hardware.h"
#include "hardware/TestInterface.h"

namespace {
void Put(const std::string& name, int selector, const ByteBuffer& bytes) {
  std::ofstream f(std::string(std::getenv("KEL_FUZZ_CORPUS")) + "/" + name, std::ios::binary);
  f.put(static_cast<char>(selector));
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
template <class T>
ByteBuffer Rec(T& obj) {
  ByteBuffer b;
  TWriter w(b);
  obj.writeToStream(w);
  return b;
}
}  // namespace

TEST(HwFuzzSeeds, Write) {
  if (!std::getenv("KEL_FUZZ_CORPUS")) GTEST_SKIP() << "KEL_FUZZ_CORPUS not set";
  TDOutPort out;
  Put("port_dout", 0, Rec(out));
  TTestInterface d;
  d.Port(1).Pin(0).FilterLength = 3;
  d.Port(1).Pin(0).SetValue(2);
  Put("interface_test", 1, Rec(d));
  d.Port(0).Pin(0).Direction = 0;
  d.BuildPinList();
  Put("interface_switched", 1, Rec(d));
  auto h = TBTHardware::CreateForInterface("TTestInterface");
  Put("component_test", 2, Rec(*h));
  const std::string ini = "[Ports]\nLPT1=378-37F\nCOM1=3F8-3FF\nbad=zz\n";
  Put("ports_ini", 3, ByteBuffer(ini.begin(), ini.end()));
  for (const char* t : {"Port^12", "$378", "1,5", "-2.5e3"}) {
    const std::string s(t);
    Put(std::string("text_") + std::to_string(s.size()), 4, ByteBuffer(s.begin(), s.end()));
  }
}
