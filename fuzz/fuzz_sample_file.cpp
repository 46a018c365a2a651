// Sample files played by a sampler: the first byte gives the channel count, the rest is the
// file. Any bytes are floats; a short or odd-sized file ends the data, in a loop or not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/FuzzCommon.h"
#include "components/analog/Sampler.h"
#include "platform/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  const std::string path = fuzz::WriteFile("input.smp", data + 1, size - 1);
  ScopedFakeClock clock;
  TBTSampler s;
  s.SetChannels(1 + data[0] % 16);
  s.Loop = (data[0] & 0x80) != 0;
  s.UseFile = true;
  s.SampleFile = path;
  s.IntervalMs = 1;
  // Open RUN and a low P/R would need a source; a run that starts low and rises plays.
  TBauteilPin run, pr;
  s.Input(0).Source = &run;
  s.Input(1).Source = &pr;
  s.SimStart();
  s.Calculate();
  run.Val = 5;
  for (int k = 0; k < 64; ++k) {
    s.Calculate();
    clock.AdvanceMs(1);
  }
  s.SimStop();
  return 0;
}
