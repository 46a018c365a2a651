// The starting inputs of the line devices' fuzz target (fuzz/corpus/hw_lines) are made by our
// own writers (records) and simulators (the modem-line readings a transfer takes); this test
// keeps them current (KEL_WRITE_CORPUS=1 writes them anew).
#include <sys/ioctl.h>

#include <cstdlib>
#include <thread>

#include "HwFixture.h"
#include "SerialFixture.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/LineSims.h"
#include "hardware/lines/IO_ModemAD.h"
#include "platform/Files.h"

namespace {

// The class order of the fuzz target.
const char* const kClasses[] = {"TCOM_D",        "TADS12_API",   "TLTC2400",   "T8KanalInterface_API", "TSerai812_API",
                                "TSerai610_API", "TSerai18_API", "TOpto4In",   "TOpto4Out",            "TMini_Proto",
                                "TMini_IO",      "TMini_DAC",    "TMini_Counter", "TVModulAD",         "TVModulADUSB",
                                "TMini_AD",      "TVModul",      "TVModulUSB", "TxcomUSB"};

// Passes everything to the device and keeps what it showed at each reading of this thread.
class TSampleRecorder : public TLineDevice {
 public:
  // The recorder sits between the back end and the real device and holds only a reference, so the
  // device must outlive it.
  explicit TSampleRecorder(TLineDevice& d) : d_(d) {}
  void Lines(bool dtr, bool rts, bool brk) override { d_.Lines(dtr, rts, brk); }
  void Byte(unsigned char b) override { d_.Byte(b); }
  int Outputs() const override {
    const int o = d_.Outputs();
    // Readings from other threads are passed on but not kept, since their number would depend on
    // timing and the seed bytes must repeat from run to run. CTS is bit 0 and DSR bit 1, so both
    // lines on give 3.
    if (std::this_thread::get_id() == main_)
      Samples.push_back(static_cast<char>(((o & TIOCM_CTS) ? 1 : 0) | ((o & TIOCM_DSR) ? 2 : 0)));
    return o;
  }
  // Mutable because the const Outputs appends to it.
  mutable std::string Samples;

 private:
  TLineDevice& d_;
  // Set when the recorder is built, so it has to be built on the thread that steps the device.
  std::thread::id main_ = std::this_thread::get_id();
};

class LineSeeds : public SerialTest {
 protected:
  void TearDown() override {
    lines.Attach(nullptr);
    SerialTest::TearDown();
  }
  // Runs class index k on COM 5 with the device for a few steps; the readings it took.
  std::string Samples(int k, TLineDevice& device) {
    TSampleRecorder rec(device);
    lines.Attach(&rec);
    if (!mapped_) Peer(5);
    mapped_ = true;
    auto d = FindInterfaceClass(kClasses[k])();
    // Serial interfaces take the COM number through SetCom, the others through BaseAddress.
    if (auto* s = dynamic_cast<TSerialInterface*>(d.get()))
      s->SetCom(5);
    else
      d->BaseAddress = 5;
    d->UpdatePorts();
    d->SimStart();
    for (int i = 0; i < 4; ++i) {
      // 10 ms a step is longer than the 2, 3 and 8 ms pauses that these converters keep, so pacing
      // does not swallow a step.
      clock.AdvanceMs(10);
      d->MachEsJetzt();
    }
    d->SimStop();
    // rec is a local, so the back end must drop its pointer before this function returns.
    lines.Attach(nullptr);
    return rec.Samples;
  }

  FastModeScope slow{false};
  ScopedFakeClock clock;
  FakeRunPlatform platform{clock};
  TFakeLineBackend lines;
  bool mapped_ = false;
};

// A seed starts with two selector bytes, the kind (0 for a record, 1 for line readings) and the
// index into kClasses: Seed(1, 5, s) begins with 01 05 and goes on with the readings of
// TSerai610_API.
std::string Seed(int kind, int k, const std::string& body) {
  return std::string(1, static_cast<char>(kind)) + std::string(1, static_cast<char>(k)) + body;
}

}  // namespace

TEST_F(LineSeeds, MatchTheWritersAndSimulators) {
  std::vector<std::pair<std::string, std::string>> seeds;
  // 19 is the length of kClasses; a class added there needs this bound raised too.
  for (int k = 0; k < 19; ++k) {
    auto d = FindInterfaceClass(kClasses[k])();
    ASSERT_TRUE(d) << kClasses[k];
    const ByteBuffer rec = RecordOf(*d);
    seeds.emplace_back(std::string("record_") + kClasses[k], Seed(0, k, std::string(rec.begin(), rec.end())));
  }
  TSimADS12 ads;
  ads.Raw = {100, 2048, 4095, 0, 1, 2, 3, 4};
  TChipOnLines adsLines(ads, Ads12Wiring());
  // The index appears twice, once in the seed and once to choose the class that runs, and both
  // must name the class that fits the simulator: 1 is TADS12_API.
  seeds.emplace_back("lines_ads12", Seed(1, 1, Samples(1, adsLines)));
  TSimShiftOut ltc(32);
  ltc.Word = Ltc2400Word(true, false, 0x8000000);
  TChipOnLines ltcLines(ltc, Ltc2400Wiring());
  seeds.emplace_back("lines_ltc2400", Seed(1, 2, Samples(2, ltcLines)));
  TSimConrad8 conrad;
  conrad.Raw = {1, 2, 3, 4, 4096, 6, 7, 8};
  TChipOnLines conradLines(conrad, Conrad8Wiring());
  seeds.emplace_back("lines_conrad8", Seed(1, 3, Samples(3, conradLines)));
  TSimSerai610 s610;
  s610.Raw = {1023, 0, 512, 1, 2, 3};
  TChipOnLines s610Lines(s610, Serai610Wiring());
  seeds.emplace_back("lines_serai610", Seed(1, 5, Samples(5, s610Lines)));
  TKolterSim counter;
  counter.Replies = {2, 1, 0xFFFF, 0xFFFF};
  seeds.emplace_back("lines_counter", Seed(1, 12, Samples(12, counter)));
  TKolterSim vmod;
  vmod.Answer = [] { return 0x8000u; };
  seeds.emplace_back("lines_vmodul_ad", Seed(1, 13, Samples(13, vmod)));

  const char* dd = std::getenv("KEL_TEST_DATA");
  // Without KEL_TEST_DATA the path is relative to the working directory and resolves to
  // fuzz/corpus/hw_lines.
  const std::string dir = std::string(dd ? dd : "tests/data") + "/../../fuzz/corpus/hw_lines/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    // Writing comes before the comparison, so a run that renews the corpus also reads it back; a
    // normal run fails as soon as a writer or simulator yields other bytes than the stored file.
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
