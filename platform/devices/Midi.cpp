/*
 * Turns MIDI byte streams into packed short messages and back, and moves such messages between
 * handlers and the ports of other programs through one ALSA sequencer client. Scan fills the
 * device lists, OpenIn and OpenOut turn an index into those lists into a handle, and the first
 * opened input starts a thread that decodes events and passes them to the matching handler.
 * Devices therefore have to be listed before one can be opened. mu_ guards the sequencer and the
 * lists, handlersMu_ the open inputs; where both are held, mu_ is taken first.
 */
#include "platform/devices/Midi.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace midi {

namespace {
TMidiBackend*& Installed() {
  static TMidiBackend* b = nullptr;
  return b;
}
// Names are shown in lists of fixed width, as the system gave them.
constexpr std::size_t kMaxName = 32;
}  // namespace

TMidiBackend& Backend() {
  // An installed back end wins on each call, so the ALSA one is not built until a call finds none
  // installed.
  if (Installed()) return *Installed();
  static std::unique_ptr<TMidiBackend> alsa = MakeAlsaBackend();
  return *alsa;
}
// The pointer is kept without ownership, so the back end must outlive its installation; nullptr
// brings the ALSA one back.
void SetBackend(TMidiBackend* backend) { Installed() = backend; }

int DataBytesOf(std::uint8_t s) {
  if (s < 0x80) return -1;
  // The channel in the low four bits does not matter: 0xC5 masks to 0xC0 and takes one byte, 0x93
  // masks to 0x90 and takes two.
  if (s < 0xF0) return (s & 0xF0) == 0xC0 || (s & 0xF0) == 0xD0 ? 1 : 2;
  switch (s) {
    case 0xF1: case 0xF3: return 1;
    case 0xF2: return 2;
    case 0xF6: case 0xF8: case 0xFA: case 0xFB: case 0xFC: case 0xFE: case 0xFF: return 0;
    default: return -1;  // F0, F7, F4, F5, F9, FD
  }
}

std::size_t ParseShortMessages(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint32_t>& out) {
  std::size_t count = 0;
  // running keeps the last status, so data bytes may follow without one: 90 3C 64 3E 64 gives
  // 0x643C90 and then 0x643E90.
  std::uint8_t running = 0, data[2] = {0, 0};
  int need = -1, have = 0;
  bool inSysex = false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = bytes[i];
    if (b >= 0xF8) {  // real-time: anywhere, even inside another message
      // 0xF9 and 0xFD are dropped here. have and running stay untouched, so a message split by a
      // clock byte still completes.
      if (DataBytesOf(b) == 0) {
        out.push_back(b);
        ++count;
      }
      continue;
    }
    if (b == 0xF0) {
      inSysex = true;
      running = 0;
      need = -1;
      continue;
    }
    // A status byte that gets here ends system exclusive, 0xF7 included, and throws away a
    // half-received message. For 0xF7 need is -1, so running becomes 0 and data bytes after it are
    // dropped.
    if (b >= 0x80) {
      inSysex = false;
      need = DataBytesOf(b);
      have = 0;
      running = need >= 0 ? b : 0;
      if (need == 0) {
        out.push_back(b);
        ++count;
        running = 0;  // system common ends running status
        need = -1;
      }
      continue;
    }
    if (inSysex || !running) continue;
    if (need < 0) need = DataBytesOf(running), have = 0;
    data[have++] = b;
    if (have == need) {
      out.push_back(ShortMsg(running, data[0], need > 1 ? data[1] : 0));
      ++count;
      // running and need stay set, so the next data byte begins another message under the same
      // status.
      have = 0;
      // 0xF1 to 0xF3 carry data but leave no running status behind, so further data bytes are
      // dropped.
      if (running >= 0xF0) running = 0, need = -1;
    }
  }
  return count;
}

std::vector<std::uint8_t> ShortBytes(std::uint32_t message) {
  const std::uint8_t s = message & 0xFF;
  const int d = DataBytesOf(s);
  if (d < 0) return {};
  std::vector<std::uint8_t> b{s};
  // The mask keeps data bytes below 0x80, so a high bit cannot pass for a status byte: 0xFFC0
  // becomes C0 7F.
  if (d > 0) b.push_back((message >> 8) & 0x7F);
  if (d > 1) b.push_back((message >> 16) & 0x7F);
  return b;
}

namespace {

// Input and output handles come from the same counter, which starts at 1, so 0 stays free to mean
// failure.
class TAlsaBackend : public TMidiBackend {
 public:
  ~TAlsaBackend() override {
    // Joined before mu_ is taken: Run needs that lock on its way round, so joining under it could
    // wait for ever.
    StopThread();
    std::lock_guard<std::mutex> l(mu_);
    if (seq_) snd_seq_close(seq_);
    if (encoder_) snd_midi_event_free(encoder_);
  }

  void ListDevices(std::vector<std::string>& outputs, std::vector<std::string>& inputs) override {
    std::lock_guard<std::mutex> l(mu_);
    // A new scan may renumber the devices, while open handles keep the address they were opened
    // with.
    Scan();
    for (auto& d : outs_) outputs.push_back(d.Name);
    for (auto& d : ins_) inputs.push_back(d.Name);
  }

  int OpenIn(int device, InHandler handler) override {
    std::lock_guard<std::mutex> l(mu_);
    // The index refers to the last scan; before the first one the lists are empty and opening
    // gives 0.
    if (!Ready() || device < 0 || device >= static_cast<int>(ins_.size())) return 0;
    const Addr a = ins_[static_cast<std::size_t>(device)].At;
    // Subscribing first means that a refused connection leaves no handle behind.
    if (snd_seq_connect_from(seq_, inPort_, a.Client, a.Port) < 0) return 0;
    const int h = ++lastHandle_;
    {
      std::lock_guard<std::mutex> hl(handlersMu_);
      inputs_[h] = {a, std::move(handler)};
    }
    StartThread();
    return h;
  }

  void CloseIn(int handle) override {
    std::lock_guard<std::mutex> l(mu_);
    Addr a{};
    {
      // Waiting for this lock lets a running handler finish, so none is called after the return. A
      // handler must not close an input itself, since its thread already holds the lock.
      std::lock_guard<std::mutex> hl(handlersMu_);
      auto it = inputs_.find(handle);
      if (it == inputs_.end()) return;
      a = it->second.From;
      inputs_.erase(it);
    }
    if (seq_) snd_seq_disconnect_from(seq_, inPort_, a.Client, a.Port);
  }

  int OpenOut(int device) override {
    std::lock_guard<std::mutex> l(mu_);
    if (!Ready() || device < 0 || device >= static_cast<int>(outs_.size())) return 0;
    const int h = ++lastHandle_;
    outputs_[h] = outs_[static_cast<std::size_t>(device)].At;
    // One encoder serves the outputs, under mu_; 16 bytes are ample for short messages of at most
    // three.
    if (!encoder_) snd_midi_event_new(16, &encoder_);
    return h;
  }

  void CloseOut(int handle) override {
    std::lock_guard<std::mutex> l(mu_);
    outputs_.erase(handle);
  }

  void SendShort(int handle, std::uint32_t message) override {
    std::lock_guard<std::mutex> l(mu_);
    auto it = outputs_.find(handle);
    if (it == outputs_.end() || !seq_ || !encoder_) return;
    const auto bytes = ShortBytes(message);
    if (bytes.empty()) return;
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    // Drops what the encoder kept of the previous message, so these bytes are encoded on their
    // own.
    snd_midi_event_reset_encode(encoder_);
    if (snd_midi_event_encode(encoder_, bytes.data(), static_cast<long>(bytes.size()), &ev) <= 0 ||
        ev.type == SND_SEQ_EVENT_NONE)
      return;
    snd_seq_ev_set_source(&ev, outPort_);
    snd_seq_ev_set_dest(&ev, it->second.Client, it->second.Port);
    // Direct delivery passes by the sequencer's queues, so no event waits there for a scheduled
    // time.
    snd_seq_ev_set_direct(&ev);
    // A full queue of the receiver drops the message: the step never waits for a device.
    snd_seq_event_output_direct(seq_, &ev);
  }

  void Connect(int in, int out) override {
    std::lock_guard<std::mutex> l(mu_);
    Addr from{}, to{};
    if (!Route(in, out, from, to)) return;
    snd_seq_port_subscribe_t* sub;
    snd_seq_port_subscribe_alloca(&sub);
    // The subscription joins the two foreign ports, so the sequencer forwards the events itself,
    // without Run or SendShort.
    snd_seq_addr_t s{static_cast<unsigned char>(from.Client), static_cast<unsigned char>(from.Port)};
    snd_seq_addr_t d{static_cast<unsigned char>(to.Client), static_cast<unsigned char>(to.Port)};
    snd_seq_port_subscribe_set_sender(sub, &s);
    snd_seq_port_subscribe_set_dest(sub, &d);
    snd_seq_subscribe_port(seq_, sub);
  }

  void Disconnect(int in, int out) override {
    std::lock_guard<std::mutex> l(mu_);
    Addr from{}, to{};
    // Both handles must still be open here: Route fails for a closed one, and the subscription is
    // then left as it is.
    if (!Route(in, out, from, to)) return;
    snd_seq_port_subscribe_t* sub;
    snd_seq_port_subscribe_alloca(&sub);
    snd_seq_addr_t s{static_cast<unsigned char>(from.Client), static_cast<unsigned char>(from.Port)};
    snd_seq_addr_t d{static_cast<unsigned char>(to.Client), static_cast<unsigned char>(to.Port)};
    snd_seq_port_subscribe_set_sender(sub, &s);
    snd_seq_port_subscribe_set_dest(sub, &d);
    snd_seq_unsubscribe_port(seq_, sub);
  }

 private:
  struct Addr {
    int Client = 0, Port = 0;
  };
  struct Dev {
    std::string Name;
    Addr At;
  };
  struct Input {
    Addr From;
    InHandler Handler;
  };

  // Called with mu_ held, which covers seq_ and outputs_; inputs_ needs the second lock.
  bool Route(int in, int out, Addr& from, Addr& to) {
    std::lock_guard<std::mutex> hl(handlersMu_);
    auto i = inputs_.find(in);
    auto o = outputs_.find(out);
    if (!seq_ || i == inputs_.end() || o == outputs_.end()) return false;
    from = i->second.From;
    to = o->second;
    return true;
  }

  // Opens the sequencer at the first use; false without one (no /dev/snd/seq).
  bool Ready() {
    if (seq_) return true;
    // A failed open is not tried again during the life of this object.
    if (triedOpen_) return false;
    triedOpen_ = true;
    if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
      seq_ = nullptr;
      return false;
    }
    snd_seq_set_client_name(seq_, "Kelvanto");
    // Capabilities are named from the other side: the input port is writable because others write
    // to it.
    inPort_ = snd_seq_create_simple_port(seq_, "MIDI IN", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                         SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    outPort_ = snd_seq_create_simple_port(seq_, "MIDI OUT", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    return true;
  }

  void Scan() {
    outs_.clear();
    ins_.clear();
    if (!Ready()) return;
    const int self = snd_seq_client_id(seq_);
    snd_seq_client_info_t* ci;
    snd_seq_port_info_t* pi;
    snd_seq_client_info_alloca(&ci);
    snd_seq_port_info_alloca(&pi);
    // Starting at -1 makes the query begin with the first client; the ports below work the same
    // way.
    snd_seq_client_info_set_client(ci, -1);
    while (snd_seq_query_next_client(seq_, ci) >= 0) {
      const int client = snd_seq_client_info_get_client(ci);
      if (client == self || client == SND_SEQ_CLIENT_SYSTEM) continue;
      snd_seq_port_info_set_client(pi, client);
      snd_seq_port_info_set_port(pi, -1);
      while (snd_seq_query_next_port(seq_, pi) >= 0) {
        const unsigned caps = snd_seq_port_info_get_capability(pi);
        if (caps & SND_SEQ_PORT_CAP_NO_EXPORT) continue;
        std::string name = snd_seq_port_info_get_name(pi);
        if (name.size() > kMaxName) name.resize(kMaxName);
        const Addr a{client, snd_seq_port_info_get_port(pi)};
        // A port open to writing is an output for us, one open to reading an input. One that is
        // both stands in both lists, where its numbers may differ.
        if ((caps & (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE)) == (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE))
          outs_.push_back({name, a});
        if ((caps & (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)) == (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ))
          ins_.push_back({name, a});
      }
    }
  }

  void StartThread() {
    // Later inputs find the thread running; closing the last input does not end it, the destructor
    // does.
    if (thread_.joinable()) return;
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
  }
  void StopThread() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  // Waits at most 100 ms at a time, so that closing never waits long for it.
  void Run() {
    snd_midi_event_t* decoder = nullptr;
    snd_midi_event_new(64, &decoder);
    // Makes the decoder write a status byte for each message instead of relying on running status.
    snd_midi_event_no_status(decoder, 1);
    std::vector<pollfd> fds;
    {
      // OpenIn still holds mu_ when it starts the thread, so this waits until OpenIn is done.
      std::lock_guard<std::mutex> l(mu_);
      const int n = snd_seq_poll_descriptors_count(seq_, POLLIN);
      fds.resize(static_cast<std::size_t>(n > 0 ? n : 0));
      if (n > 0) snd_seq_poll_descriptors(seq_, fds.data(), static_cast<unsigned>(n), POLLIN);
    }
    while (!stop_) {
      if (fds.empty() || ::poll(fds.data(), fds.size(), 100) <= 0) continue;
      for (;;) {
        snd_seq_event_t* ev = nullptr;
        int got;
        {
          // Held for the read alone, not during poll or the handlers, so sending need not wait for
          // them.
          std::lock_guard<std::mutex> l(mu_);
          got = snd_seq_event_input(seq_, &ev);
        }
        // The sequencer is opened non-blocking: with nothing left to read the result is negative
        // and the thread goes back to poll.
        if (got < 0 || !ev) break;
        std::uint8_t bytes[16];
        snd_midi_event_reset_decode(decoder);
        const long n = snd_midi_event_decode(decoder, bytes, sizeof bytes, ev);
        if (n <= 0) continue;
        std::vector<std::uint32_t> msgs;
        ParseShortMessages(bytes, static_cast<std::size_t>(n), msgs);
        // The inputs share inPort_, so the sender's address picks the handler. Handlers run under
        // this lock, so a slow one holds up opening and closing.
        std::lock_guard<std::mutex> hl(handlersMu_);
        for (auto& [h, in] : inputs_)
          if (in.From.Client == ev->source.client && in.From.Port == ev->source.port)
            for (std::uint32_t m : msgs) in.Handler(m);
      }
    }
    snd_midi_event_free(decoder);
  }

  std::mutex mu_;          // the sequencer and the device lists
  std::mutex handlersMu_;  // the open inputs, held while their handlers run
  snd_seq_t* seq_ = nullptr;
  snd_midi_event_t* encoder_ = nullptr;
  bool triedOpen_ = false;
  int inPort_ = -1, outPort_ = -1, lastHandle_ = 0;
  std::vector<Dev> outs_, ins_;
  std::map<int, Input> inputs_;
  std::map<int, Addr> outputs_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<TMidiBackend> MakeAlsaBackend() { return std::make_unique<TAlsaBackend>(); }

}  // namespace midi
