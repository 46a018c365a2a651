#pragma once
// A small FTP client over libcurl: what the updater needs of a server folder - its detailed
// listing, a small text file, and a download that continues a partial file.
#include <cstdint>
#include <functional>
#include <string>

namespace net {

struct FtpServer {
  std::string Host;  // name or address; empty: no server configured
  int Port = 21;
  std::string User;
  std::string Password;
  std::string Folder;         // the folder on the server, e.g. "UPDATE"
  long ConnectTimeoutMs = 15000;
};

class FtpClient {
 public:
  explicit FtpClient(FtpServer server);
  ~FtpClient();
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  // The detailed listing of the folder. False (with Error set) when the server cannot be
  // reached, refuses the login or the folder.
  bool List(std::string& listing);
  // A small file of the folder into memory (at most maxBytes).
  bool Fetch(const std::string& name, std::string& content, std::size_t maxBytes = 65536);
  // The file into the target path, continued from the target's length when it exists.
  // progress(bytesSoFar) is called while data arrive; returning false aborts (the partial
  // file stays, so a later download continues it). With maxBytes the download stops there:
  // a server that sends more than it listed fails (TooLarge), with no byte beyond written.
  bool Download(const std::string& name, const std::string& targetPath,
                const std::function<bool(std::uint64_t)>& progress, std::uint64_t maxBytes = 0);
  bool TooLarge = false;

  std::string Error;
  bool Aborted = false;

 private:
  std::string Url(const std::string& name) const;
  void* Prepare(const std::string& url);
  FtpServer server_;
  void* curl_ = nullptr;
};

}  // namespace net
