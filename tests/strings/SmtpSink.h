#pragma once
// The SMTP server of the tests (aiosmtpd under the system's Python, beside this file): each mail
// it takes is one file of its folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/HangBound.h"

// The SMTP server of a test: started in a scratch folder, stopped by closing its input.
class SmtpSink {
 public:
  SmtpSink() {
    char tmpl[] = "/tmp/kel_smtpXXXXXX";
    if (const char* t = std::getenv("TMPDIR"); t && *t) dir_ = std::string(t) + "/kel_smtpXXXXXX";
    else dir_ = tmpl;
    std::vector<char> buf(dir_.begin(), dir_.end());
    buf.push_back(0);
    dir_ = mkdtemp(buf.data());
    // Beside this file in the source tree.
    const std::string script = std::string(KEL_SOURCE_DIR) + "/tests/strings/smtp_sink.py";
    pipe_ = popen(("/usr/bin/python3 " + script + " " + dir_).c_str(), "w");
    WaitUntil([&] { return std::filesystem::exists(dir_ + "/port"); });
    std::ifstream(dir_ + "/port") >> Port;
  }
  ~SmtpSink() {
    if (pipe_) pclose(pipe_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The summary of mail n (1-based), "" when there is none.
  std::string Mail(int n) const {
    std::ifstream f(dir_ + "/mail-" + std::to_string(n) + ".txt", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  int Count() const {
    int n = 0;
    while (std::filesystem::exists(dir_ + "/mail-" + std::to_string(n + 1) + ".txt")) ++n;
    return n;
  }
  const std::string& Dir() const { return dir_; }
  int Port = 0;

 private:
  std::string dir_;
  FILE* pipe_ = nullptr;
};

