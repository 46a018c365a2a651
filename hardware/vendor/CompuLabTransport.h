#pragma once
// How the CompuLAB USB interface is reached: two device calls, the exchange (4 bytes in, 8 out)
// and the multiplexer setting. The maker's kernel driver is proprietary and its USB protocol is
// not published, so the default back end cannot work: it says so, and opens nothing. Tests and
// the fuzz target put a back end of their own in place.
#include <cstdint>
#include <string>

namespace compulab {

class TTransport {
 public:
  virtual ~TTransport() = default;
  // Why the back end cannot work (empty: it can).
  virtual std::string Unavailable() = 0;
  // Device n (from 0): a handle >= 0, or -1.
  virtual int Open(int n) = 0;
  virtual void Close(int handle) = 0;
  // False when the call failed (always for handle -1).
  virtual bool Exchange(int handle, const std::uint8_t (&in)[4], std::uint8_t (&out)[8]) = 0;
  virtual bool Multiplexer(int handle, const std::uint8_t (&in)[4]) = 0;
};

TTransport& Transport();
// nullptr: the default back end again.
void SetTransportForTests(TTransport* t);

}  // namespace compulab
