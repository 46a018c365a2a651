// The web server link reads whatever arrives on its socket: the line reader and the protocol
// session must take every byte sequence without crashing, hanging or growing without bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "panel/web/WebLinkProtocol.h"

namespace {

struct NullHost : TWebLinkHost {
  void NameAsked(const std::string&, std::string& caption, int& no) override {
    caption = "Panel";
    no = 1;
  }
  void ClientNoGiven(int) override {}
  std::vector<std::string> Page(int, const std::string&) override { return {"<BR>"}; }
  void Action(const std::string&, int) override {}
  void Acknowledged(const std::string&) override {}
  void ShutDown() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NullHost host;
  TWebLinkSession session(host);
  TWebLineReader reader;
  std::vector<std::string> lines, out;
  // Fed in two pieces, as bytes arrive from a socket.
  const std::size_t half = size / 2;
  reader.Feed(reinterpret_cast<const char*>(data), half, lines);
  reader.Feed(reinterpret_cast<const char*>(data) + half, size - half, lines);
  for (const std::string& l : lines) {
    if (l.size() > kWebMaxLine) __builtin_trap();
    session.OnLine(l, out);
  }
  for (const std::string& o : out) (void)WebLineOut(o);
  return 0;
}
