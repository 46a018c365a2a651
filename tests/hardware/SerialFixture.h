#pragma once
// What the serial interface tests share: a private settings folder, an empty port table, a pty
// peer mapped to a COM number, and one step of an interface as the hardware component makes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

#include "common/PrivateHome.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "hardware/IO_srial.h"
#include "hardware/Io_ports.h"
#include "hardware/PtyPeer.h"

class SerialTest : public ::testing::Test {
 protected:
  // Before the members of a derived fixture are made: their texts come from the dictionary.
  SerialTest() {
    InitTranslator();
    LanguageIndex = 0;
  }
  void SetUp() override {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 0;
    FreeComPortTable();
    // The settings folder is the test program's: an adapter an earlier test's run kept for a
    // number would stay that number's whatever this test maps.
    ForgetKeptAdapters();
  }
  void TearDown() override {
    FreeComPortTable();
    LanguageIndex = 0;
  }

  // A peer on COM n.
  TPtyPeer& Peer(int n) {
    peers_.push_back(std::make_unique<TPtyPeer>());
    peers_.back()->MapCom(n);
    return *peers_.back();
  }

 private:
  std::vector<std::unique_ptr<TPtyPeer>> peers_;
};

// One step: the component's inputs to the hardware outputs (the clock first in the receive
// modes), one transfer.
inline void Step(TIOInterface& d, std::initializer_list<Value> inputs) {
  int i = 0;
  for (Value v : inputs) d.SetOutputValue(i++, v);
  d.MachEsJetzt();
}

inline ByteBuffer RecordOf(TIOPort& p) {
  ByteBuffer b;
  TWriter w(b);
  p.writeToStream(w);
  return b;
}

inline std::string HwDataFile(const std::string& name) {
  const char* d = std::getenv("KEL_TEST_DATA");
  return std::string(d ? d : "tests/data") + "/hardware/" + name;
}

// The golden file is our writer's output; KEL_WRITE_GOLDEN=1 writes it anew.
inline void ExpectGoldenRecord(const ByteBuffer& bytes, const std::string& name) {
  const std::string path = HwDataFile(name);
  if (std::getenv("KEL_WRITE_GOLDEN"))
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  std::ifstream f(path, std::ios::binary);
  const ByteBuffer golden(std::istreambuf_iterator<char>(f), {});
  ASSERT_EQ(bytes.size(), golden.size()) << path;
  for (std::size_t i = 0; i < golden.size(); ++i) ASSERT_EQ(bytes[i], golden[i]) << path << " at " << i;
}
