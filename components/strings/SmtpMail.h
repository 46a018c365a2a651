#pragma once
// One e-mail as the e-mail sender puts it together, its MIME text, and the SMTP transfer
// through libcurl on a worker thread of its own, so that a run step never waits for a server.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mail {

struct Message {
  std::string FromName, FromAddress;
  std::vector<std::string> To;
  std::string Subject;
  std::vector<std::string> Body;         // lines, Windows-1252
  std::vector<std::string> Attachments;  // paths of files that exist
};

// Whether a text may stand in a header field or an SMTP command: no CR and no LF.
bool HeaderSafe(const std::string& text);
// Whether a text may stand as an address in the envelope ("MAIL FROM:<...>", "RCPT TO:<...>"):
// not empty, and no blank, control character, "<" or ">" that could close the brackets and add
// parameters of its own.
bool AddressSafe(const std::string& address);
// Every "$P<i>" of a line replaced by texts[i - 1], the highest number first, so that "$P12"
// is not taken for "$P1" followed by "2".
std::string ReplacePlaceholders(std::string line, const std::vector<std::string>& texts);
// The recipients of a "$TO" text: trimmed, split at ";", a trailing empty part dropped.
std::vector<std::string> SplitRecipients(const std::string& to);
// The MIME text (CRLF line ends): a multipart/mixed message whose first part is the body,
// then one part per attachment; text in Windows-1252, parts base64. A file that cannot be read
// by now is left out. dateText is the "Date:" field's value.
std::string Compose(const Message& m, const std::string& boundary, const std::string& dateText);

struct Job {
  std::string Host;
  int Port = 25;
  std::string User, Password;
  Message Mail;
};

// Sends queued jobs one after the other. Failures are counted and otherwise dropped: the
// circuit tries again at its next trigger. The thread starts with the first job.
class Sender {
 public:
  Sender() = default;
  ~Sender();
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;

  // false when the queue is full (the job is dropped).
  bool Enqueue(Job job);
  // Blocks until every queued job has been tried (tests, program end).
  void WaitIdle();
  int Sent() const { return sent_.load(); }
  int Failed() const { return failed_.load(); }
  // "127.0.0.1:25" when a mail was not sent since another account holds that port of this
  // machine and the user did not allow it (see platform/LoopbackPeer.h); taken once.
  std::string TakeRefusedPeer();
  static constexpr std::size_t MaxQueued = 64;

 private:
  void Run();
  bool Transfer(const Job& job);
  std::mutex m_;
  std::condition_variable cv_, idle_;
  std::deque<Job> queue_;
  bool busy_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<int> sent_{0}, failed_{0};
  std::string refusedPeer_;  // under m_
  std::thread thread_;
};

}  // namespace mail
