/*
 * Keeps the process-wide hooks through which a board run reaches the GUI, the network and DDE, and
 * implements the wait of hardware ports. While a port waits, its callback steps the top board from
 * inside the current step, so Step and Wait can re-enter each other. The port's Waiting flag and a
 * nesting count shared by all callbacks bound that recursion. Pools and conversations live in
 * function-local statics, built on first use.
 */
#include "core/RunSeams.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "platform/Clock.h"

// ---- message queue ------------------------------------------------------------------------------

void TRunPlatform::Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {
TRunPlatform headlessPlatform;
// Never null: SetRunPlatform swaps nullptr for the headless object, so RunPlatform can dereference
// it unchecked.
TRunPlatform* currentPlatform = &headlessPlatform;
int waitNesting = 0;
}  // namespace

TRunPlatform& RunPlatform() { return *currentPlatform; }
void SetRunPlatform(TRunPlatform* p) { currentPlatform = p ? p : &headlessPlatform; }

// ---- hardware wait ------------------------------------------------------------------------------

bool& WaitNoSleep = FastMode;

void TWaitCallback::operator()() const {
  if (!board_ || waitNesting >= kMaxNesting) return;
  ++waitNesting;
  // Gives the level back even when Step throws; a leaked level would count against the cap for
  // every port.
  struct Leave {
    ~Leave() { --waitNesting; }
  } leave;
  board_->Step();
}

void TWaitPort::Wait(double ms) {
  // Read before the flag is set, so only the outermost wait on this port clears it.
  const bool nested = Waiting;
  Waiting = true;
  // The outer wait of a nested pair clears the flag, also when a step inside it throws.
  struct Clear {
    TWaitPort& port;
    bool nested;
    ~Clear() {
      if (!nested) port.Waiting = false;
    }
  } clear{*this, nested};
  const std::int64_t freq = PerformanceFrequency();
  const std::int64_t start = PerformanceCounter();
  // The sign only selects the mode: Wait(-5) lasts 5 ms like Wait(5), but runs no steps and no
  // messages.
  const double limit = std::fabs(ms);
  auto elapsedMs = [&] {
    return static_cast<double>(PerformanceCounter() - start) * 1000.0 / static_cast<double>(freq);
  };
  // Checked only between rounds, so a slow step can overrun the limit; Wait(0) returns without a
  // round.
  while (elapsedMs() < limit && PortRunning) {
    if (ms > 0 && !nested) {
      OnWait();  // nothing once the run stopped: the rest of the time is only waited
      if (!NoMessages) RunPlatform().ProcessMessages(false);
    }
    if (!WaitNoSleep) RunPlatform().Sleep(1);
  }
}

// ---- TCP pools --------------------------------------------------------------------------------

TNetPools& NetPools() {
  static TNetPools pools;
  return pools;
}

void ActivateNetServers() {
  TNetPools& p = NetPools();
  if (p.Servers) p.Servers->SetActive(true);
  if (p.PureServers) p.PureServers->SetActive(true);
}

void ClearNetPools() {
  TNetPools& p = NetPools();
  if (p.PureServers) {
    // Switched off before Clear, while the pool still holds the servers whose listeners must
    // close.
    p.PureServers->SetActive(false);
    p.PureServers->Clear();
  }
  if (p.PureClients) p.PureClients->Clear();
  if (p.Servers) {
    p.Servers->SetActive(false);
    p.Servers->Clear();
  }
  if (p.Clients) p.Clients->Clear();
}

// ---- DDE client conversations ---------------------------------------------------------------

namespace {
DdeConversationFactory& Factory() {
  static DdeConversationFactory f;
  return f;
}
}  // namespace

void SetDdeConversationFactory(DdeConversationFactory f) { Factory() = std::move(f); }
const DdeConversationFactory& GetDdeConversationFactory() { return Factory(); }

// The list owns the conversations while clients hold raw pointers, so those must be reset before
// it is cleared, as TPlatine::SimStop does.
std::vector<std::unique_ptr<TDdeConversation>>& DdeClientConversations() {
  static std::vector<std::unique_ptr<TDdeConversation>> list;
  return list;
}
