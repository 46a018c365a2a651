/*
 * Builds mails as MIME text and sends them by SMTP through libcurl on one worker thread. Enqueue
 * puts a job in queue_ and starts the thread with the first; Run takes jobs from the front and
 * gives them to Transfer, which checks the fields, has Compose build the text and lets libcurl
 * fetch it through ReadPayload. m_ guards queue_, busy_ and refusedPeer_, while stop_ and the two
 * counters are atomic, so the progress callback can read stop_ without the lock. Connections to
 * this machine are made and checked in OpenSocket before libcurl gets them.
 */
#include "components/strings/SmtpMail.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/CurlSockets.h"
#include "platform/Files.h"
#include "platform/LoopbackPeer.h"

namespace mail {

namespace {

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters, and a short last group is filled with "=". The single byte
// 0x4D gives the indexes 19 and 16, so "TQ==".
std::string Base64(const unsigned char* p, std::size_t n) {
  std::string out;
  out.reserve((n + 2) / 3 * 4);
  for (std::size_t i = 0; i < n; i += 3) {
    unsigned v = p[i] << 16;
    if (i + 1 < n) v |= p[i + 1] << 8;
    if (i + 2 < n) v |= p[i + 2];
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += i + 1 < n ? kB64[(v >> 6) & 63] : '=';
    out += i + 2 < n ? kB64[v & 63] : '=';
  }
  return out;
}

std::string Base64(const std::string& s) { return Base64(reinterpret_cast<const unsigned char*>(s.data()), s.size()); }

// Base64 text broken into lines of 76 characters, each ended by CRLF.
std::string Base64Lines(const std::string& b64) {
  std::string out;
  for (std::size_t i = 0; i < b64.size(); i += 76) out += b64.substr(i, 76) + "\r\n";
  return out;
}

// The unsigned loop variable keeps bytes above 0x7F from comparing as negative. CR, LF and tab
// count as not plain, so a text holding them gets encoded.
bool PlainAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// A header text: as it stands when plain ASCII, otherwise one encoded word.
std::string HeaderText(const std::string& s) {
  if (PlainAscii(s)) return s;
  return "=?windows-1252?B?" + Base64(s) + "?=";
}

std::string Quoted(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

std::string Trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

}  // namespace

bool HeaderSafe(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

// The address as the envelope takes it: the blanks a recipient list leaves around it dropped.
static std::string Envelope(const std::string& address) {
  // A string of nothing but blanks comes out empty, which AddressSafe then refuses. CR and LF are
  // not dropped here, so they still reach that check.
  const std::size_t b = address.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return address.substr(b, address.find_last_not_of(" \t") - b + 1);
}

bool AddressSafe(const std::string& address) {
  if (address.empty()) return false;
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7F || c == '<' || c == '>') return false;
  return true;
}

std::string ReplacePlaceholders(std::string line, const std::vector<std::string>& texts) {
  for (std::size_t i = texts.size(); i >= 1; --i) {
    const std::string key = "$P" + std::to_string(i);
    const std::string& by = texts[i - 1];
    // The search goes on behind the inserted text, so a replacement that contains its own key
    // cannot make the loop endless.
    for (std::size_t p = line.find(key); p != std::string::npos; p = line.find(key, p + by.size()))
      line.replace(p, key.size(), by);
  }
  return line;
}

std::vector<std::string> SplitRecipients(const std::string& to) {
  std::vector<std::string> out;
  std::string r = Trimmed(to);
  // Inner empty parts are kept: "a;;b" gives "a", "" and "b", and Transfer refuses a mail with
  // such an empty recipient. Blanks after a ";" stay in the part until Envelope drops them.
  for (std::size_t p = r.find(';'); p != std::string::npos; p = r.find(';')) {
    out.push_back(r.substr(0, p));
    r = r.substr(p + 1);
  }
  if (!r.empty()) out.push_back(r);
  return out;
}

std::string Compose(const Message& m, const std::string& boundary, const std::string& dateText) {
  std::string t;
  std::string from = "<" + m.FromAddress + ">";
  if (!m.FromName.empty()) from = (PlainAscii(m.FromName) ? Quoted(m.FromName) : HeaderText(m.FromName)) + " " + from;
  t += "From: " + from + "\r\n";
  std::string to;
  for (const std::string& r : m.To) to += (to.empty() ? "" : ", ") + r;
  t += "To: " + to + "\r\n";
  t += "Subject: " + HeaderText(m.Subject) + "\r\n";
  t += "Date: " + dateText + "\r\n";
  t += "MIME-Version: 1.0\r\n";
  t += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  // The body is encoded as a whole, CRLFs included. Base64 has neither "-" nor "_", so no body
  // line can be mistaken for a boundary line.
  std::string body;
  for (const std::string& l : m.Body) body += l + "\r\n";
  t += "--" + boundary + "\r\n";
  t += "Content-Type: text/plain; charset=windows-1252\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  t += Base64Lines(Base64(body));
  for (const std::string& path : m.Attachments) {
    auto bytes = files::ReadAll(path);
    if (!bytes) continue;
    std::string name = files::FileNamePart(path);
    // Only the plain name needs escaping; the encoded form holds no quote or backslash and can be
    // put between quotes directly.
    std::string field = PlainAscii(name) ? Quoted(name) : "\"" + HeaderText(name) + "\"";
    t += "--" + boundary + "\r\n";
    t += "Content-Type: application/octet-stream; name=" + field + "\r\n";
    t += "Content-Transfer-Encoding: base64\r\n";
    t += "Content-Disposition: attachment; filename=" + field + "\r\n\r\n";
    t += Base64Lines(Base64(bytes->data(), bytes->size()));
  }
  t += "--" + boundary + "--\r\n";
  return t;
}

// ---- the worker ------------------------------------------------------------------------------

Sender::~Sender() {
  {
    // stop_ is set under the lock so that the worker cannot test its wait condition, miss the
    // change and then sleep through the notification. Waiting jobs are dropped; a running one is
    // ended through Progress.
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
    queue_.clear();
  }
  cv_.notify_all();
  // The lock is released by now, since Run needs m_ once more before it returns. Without any job
  // there was no thread to join.
  if (thread_.joinable()) thread_.join();
}

bool Sender::Enqueue(Job job) {
  static std::once_flag curlInit;
  // libcurl's global set-up belongs to the whole process and has to be done before the worker
  // creates its first handle.
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  {
    std::lock_guard<std::mutex> lock(m_);
    // The job being transferred has already left the queue, so MaxQueued counts only those still
    // waiting.
    if (queue_.size() >= MaxQueued) return false;
    queue_.push_back(std::move(job));
    // Starting the thread under the lock keeps two simultaneous callers from both finding it
    // absent.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  cv_.notify_all();
  return true;
}

void Sender::WaitIdle() {
  std::unique_lock<std::mutex> lock(m_);
  // Both conditions are needed: the queue is already empty while the last job is still being
  // transferred.
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void Sender::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(m_);
      cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) break;
      job = std::move(queue_.front());
      queue_.pop_front();
      // Set under the same lock as the removal, so WaitIdle cannot see an empty queue and an idle
      // worker while a job is in hand.
      busy_ = true;
    }
    // Runs without the lock, so Enqueue does not wait for the network.
    bool ok = Transfer(job);
    (ok ? sent_ : failed_)++;
    {
      // The counter was raised before busy_ is cleared, so a caller returning from WaitIdle finds
      // this job in Sent or Failed.
      std::lock_guard<std::mutex> lock(m_);
      busy_ = false;
    }
    idle_.notify_all();
  }
  std::lock_guard<std::mutex> lock(m_);
  busy_ = false;
  idle_.notify_all();
}

namespace {

struct Upload {
  std::string Text;
  std::size_t Pos = 0;
};

// libcurl calls this repeatedly until it returns 0, the end of the upload. A text of 100 bytes
// read into a 64-byte buffer gives 64, 36 and then 0.
std::size_t ReadPayload(char* buf, std::size_t size, std::size_t n, void* user) {
  auto* u = static_cast<Upload*>(user);
  std::size_t k = std::min(size * n, u->Text.size() - u->Pos);
  std::memcpy(buf, u->Text.data() + u->Pos, k);
  u->Pos += k;
  return k;
}

// A result other than 0 makes libcurl abort the transfer, so the destructor need not wait for a
// slow server to finish.
int Progress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

std::string DateText() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &t);
  return buf;
}

// The sockets of one transfer that were connected before libcurl saw them, and a port of
// another account that was refused.
struct Sockets {
  std::vector<curl_socket_t> Connected;
  std::string Refused;
};

// A server on this machine may be another account's program: the connection is made here and
// its far end's owner checked before libcurl sends a byte (the greeting's answer carries the
// user name, the login the password).
curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* a) {
  auto* s = static_cast<Sockets*>(user);
  const int fd = ::socket(a->family, a->socktype | SOCK_CLOEXEC, a->protocol);
  // An address on another machine gets an ordinary unconnected socket, and libcurl connects it
  // itself.
  if (fd < 0 || !net::IsThisMachine(&a->addr, a->addrlen)) return fd < 0 ? CURL_SOCKET_BAD : fd;
  const std::string where = net::EndpointText(&a->addr, a->addrlen);
  if (!net::MayReachAddress(net::TTransport::Tcp, &a->addr, a->addrlen)) {
    s->Refused = where;
    ::close(fd);
    return CURL_SOCKET_BAD;
  }
  // Non-blocking only for the connect, so that poll can limit the wait to 15 seconds; the old
  // flags are put back before the socket is handed on.
  const int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int rc = ::connect(fd, &a->addr, a->addrlen);
  if (rc != 0 && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    // Stays -1 when poll times out, so the attempt counts as failed; only a 0 reported by the
    // socket means connected.
    int err = -1;
    socklen_t len = sizeof err;
    if (::poll(&p, 1, 15000) == 1) ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    rc = err == 0 ? 0 : -1;
  }
  ::fcntl(fd, F_SETFL, flags);
  if (rc != 0) {
    ::close(fd);
    return CURL_SOCKET_BAD;
  }
  // The address was asked about before connecting; this asks about the connection itself, while
  // nothing has been sent over it yet.
  if (!net::MayKeepConnection(fd)) {
    s->Refused = where;
    ::close(fd);
    return CURL_SOCKET_BAD;
  }
  s->Connected.push_back(fd);
  return fd;
}

// For a socket from the Connected list libcurl must be told to skip its own connect; the others
// take the normal way.
int SocketOptions(void* user, curl_socket_t fd, curlsocktype) {
  const auto& c = static_cast<Sockets*>(user)->Connected;
  return std::find(c.begin(), c.end(), fd) != c.end() ? CURL_SOCKOPT_ALREADY_CONNECTED : CURL_SOCKOPT_OK;
}

// A host name or address that can stand in a URL as it is.
bool HostSafe(const std::string& h) {
  // A colon is allowed, for IPv6 addresses, but brackets are not, because Transfer adds them
  // itself.
  if (h.empty()) return false;
  for (unsigned char c : h)
    if (c <= ' ' || c >= 0x7F || std::strchr("/?#@[]\\", c)) return false;
  return true;
}

}  // namespace

std::string Sender::TakeRefusedPeer() {
  std::lock_guard<std::mutex> lock(m_);
  return std::exchange(refusedPeer_, {});
}

bool Sender::Transfer(const Job& job) {
  const Message& m = job.Mail;
  if (!HostSafe(job.Host) || job.Port <= 0 || job.Port > 65535 || m.To.empty()) return false;
  // An empty sender address is let through and becomes "<>", the null sender of SMTP.
  if ((!m.FromAddress.empty() && !AddressSafe(m.FromAddress)) || !HeaderSafe(m.FromName) || !HeaderSafe(m.Subject)) return false;
  for (const std::string& r : m.To)
    if (!AddressSafe(Envelope(r))) return false;
  CURL* c = curl_easy_init();
  if (!c) return false;
  net::SocketsCloseOnExec(c);
  // An IPv6 address needs brackets to keep its colons apart from the port: "::1" with port 25
  // becomes "[::1]:25".
  std::string host = job.Host.find(':') != std::string::npos ? "[" + job.Host + "]" : job.Host;
  // Port 465 speaks TLS from the first byte; elsewhere TLS is used whenever the server offers it.
  std::string url = (job.Port == 465 ? "smtps://" : "smtp://") + host + ":" + std::to_string(job.Port);
  Upload up;
  // Every finished job raises one of the two counters, so mails composed within the same second
  // still get different boundaries.
  up.Text = Compose(m, "=_kelvanto_" + std::to_string(std::time(nullptr)) + "_" + std::to_string(sent_ + failed_),
                    DateText());
  // libcurl keeps only a pointer to this list, so it is freed after the transfer and not before.
  curl_slist* rcpt = nullptr;
  for (const std::string& r : m.To) rcpt = curl_slist_append(rcpt, ("<" + Envelope(r) + ">").c_str());
  std::string from = "<" + m.FromAddress + ">";
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // A password goes over an encrypted connection or not at all.
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(job.Password.empty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
  if (!job.User.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, job.User.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, job.Password.c_str());
  }
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadPayload);
  curl_easy_setopt(c, CURLOPT_READDATA, &up);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  // Keeps libcurl from using signals for its timeouts, which would be unsuitable on a worker
  // thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
  // Limits the whole transfer to five minutes, so one hanging server cannot hold up the jobs
  // behind it for longer.
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &stop_);
  Sockets sockets;
  curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
  curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &sockets);
  curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, SocketOptions);
  curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &sockets);
  CURLcode rc = curl_easy_perform(c);
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(c);
  if (!sockets.Refused.empty()) {
    // TakeRefusedPeer may be called from another thread, hence the lock. A later refusal
    // overwrites one not yet taken.
    std::lock_guard<std::mutex> lock(m_);
    refusedPeer_ = sockets.Refused;
  }
  return rc == CURLE_OK;
}

}  // namespace mail
