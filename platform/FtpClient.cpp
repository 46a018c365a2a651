/*
 * Lists a folder on an FTP server, reads small files into memory and continues partial downloads,
 * all through one libcurl easy handle kept for the client's lifetime. Each transfer builds its
 * URL, has the handle reset and set up again, then adds a write callback with a sink on its own
 * stack and runs it, blocking until it ends. The callbacks stop a transfer by returning fewer
 * bytes than they were given, and flags in the sink tell afterwards why. Because the handle and
 * the result fields are shared, one client can run only one transfer at a time.
 */
#include "platform/FtpClient.h"

#include <curl/curl.h>

#include <cstdio>
#include <sys/stat.h>

#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/CurlSockets.h"

namespace net {
namespace {

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

struct MemorySink {
  std::string* out;
  std::size_t max;
  bool tooLarge = false;
};

// With max 65536 and 60000 bytes held, a chunk of 6000 is refused whole: out keeps its 60000 bytes
// and libcurl ends with a write error.
std::size_t ToMemory(char* data, std::size_t size, std::size_t n, void* user) {
  auto* s = static_cast<MemorySink*>(user);
  const std::size_t len = size * n;
  if (s->out->size() + len > s->max) {
    s->tooLarge = true;
    return 0;
  }
  s->out->append(data, len);
  return len;
}

struct FileSink {
  std::FILE* f;
  std::uint64_t done;
  const std::function<bool(std::uint64_t)>* progress;
  std::uint64_t max = 0;
  bool aborted = false;
  bool tooLarge = false;
};

std::size_t ToFile(char* data, std::size_t size, std::size_t n, void* user) {
  auto* s = static_cast<FileSink*>(user);
  const std::size_t len = size * n;
  // A max of 0 means no limit. done is tested first because max - done is unsigned and would wrap
  // if a resumed file were already longer than max. With max 1000 and done 900, a chunk of 200
  // exceeds the 100 left and none of it is written.
  if (s->max && (s->done > s->max || len > s->max - s->done)) {
    s->tooLarge = true;
    return 0;
  }
  if (std::fwrite(data, 1, len, s->f) != len) return 0;
  s->done += len;
  // Asked only after the chunk is written and counted, so an abort here keeps it in the file for a
  // later resume.
  if (*s->progress && !(*s->progress)(s->done)) {
    s->aborted = true;
    return 0;
  }
  return len;
}

// Paths on the server are our own names; anything that would change the URL's meaning is
// escaped.
std::string Escape(CURL* c, const std::string& part) {
  char* e = curl_easy_escape(c, part.c_str(), static_cast<int>(part.size()));
  std::string r = e ? e : "";
  curl_free(e);
  return r;
}

}  // namespace

FtpClient::FtpClient(FtpServer server) : server_(std::move(server)) {
  // Built once, by the first client, before any easy handle exists.
  static CurlGlobal global;
  curl_ = curl_easy_init();
}

FtpClient::~FtpClient() {
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

std::string FtpClient::Url(const std::string& name) const {
  CURL* c = static_cast<CURL*>(curl_);
  std::string url = "ftp://" + server_.Host + ":" + std::to_string(server_.Port) + "/";
  if (!server_.Folder.empty()) url += Escape(c, server_.Folder) + "/";
  // An empty name leaves the URL ending in "/", which libcurl answers with a directory listing.
  return url + Escape(c, name);
}

void* FtpClient::Prepare(const std::string& url) {
  CURL* c = static_cast<CURL*>(curl_);
  // Clears the last transfer's options, among them its resume offset and the pointer to a sink
  // that is gone; so callers set their own options after this call.
  curl_easy_reset(c);
  SocketsCloseOnExec(c);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(c, CURLOPT_USERNAME, server_.User.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, server_.Password.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, server_.ConnectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // A password goes over an encrypted session or not at all; an anonymous session is encrypted
  // when the server offers it, plain otherwise (the server of old speaks plain FTP).
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(server_.Password.empty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
  return c;
}

bool FtpClient::List(std::string& listing) {
  Error.clear();
  listing.clear();
  if (server_.Host.empty() || !curl_) {
    Error = "no server";
    return false;
  }
  CURL* c = static_cast<CURL*>(Prepare(Url("")));
  MemorySink sink{&listing, std::size_t(4) << 20};
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, ToMemory);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  const CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK) {
    Error = curl_easy_strerror(rc);
    return false;
  }
  return true;
}

bool FtpClient::Fetch(const std::string& name, std::string& content, std::size_t maxBytes) {
  Error.clear();
  content.clear();
  if (server_.Host.empty() || !curl_) return false;
  CURL* c = static_cast<CURL*>(Prepare(Url(name)));
  MemorySink sink{&content, maxBytes};
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, ToMemory);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  const CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK) {
    Error = sink.tooLarge ? "file too large" : curl_easy_strerror(rc);
    return false;
  }
  return true;
}

bool FtpClient::Download(const std::string& name, const std::string& targetPath,
                         const std::function<bool(std::uint64_t)>& progress, std::uint64_t maxBytes) {
  Error.clear();
  Aborted = false;
  TooLarge = false;
  if (server_.Host.empty() || !curl_) return false;
  const std::string path = files::OsPath(targetPath);
  struct stat st{};
  const std::uint64_t have = ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  std::FILE* f = std::fopen(path.c_str(), "abe");
  if (!f) {
    Error = "cannot write " + targetPath;
    return false;
  }
  CURL* c = static_cast<CURL*>(Prepare(Url(name)));
  // Counting starts at the length already there, so progress and maxBytes speak of the whole file:
  // with 300 bytes present and a limit of 1000, 700 more are accepted.
  FileSink sink{f, have, &progress, maxBytes};
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, ToFile);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(have));
  const CURLcode rc = curl_easy_perform(c);
  std::fclose(f);
  Aborted = sink.aborted;
  TooLarge = sink.tooLarge;
  if (rc != CURLE_OK) {
    Error = sink.tooLarge ? "the file is larger than listed" : curl_easy_strerror(rc);
    return false;
  }
  return true;
}

}  // namespace net
