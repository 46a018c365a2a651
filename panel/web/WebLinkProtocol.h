#pragma once
// The line protocol of the web server link, free of sockets and windows: the server speaks
// first and the panel answers. Lines end in a line feed (a carriage return before it is
// dropped); the panel ends each of its lines with carriage return and line feed.
//
//   "Name?", folder            -> caption, client number; then reads the new client number
//   "Action!", data, code      -> nothing (the data and code go to the elements)
//   "ShutDown!"                -> nothing; the link closes
//   "FPL=<n>", element name    -> line count, the page lines; then reads the acknowledgement
//
// Bytes from the server are bounded: a line longer than kWebMaxLine is split, and numbers are
// read only when they are decimal and fit.
#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t kWebMaxLine = 100000;
constexpr unsigned short kWebServerPort = 31234;
// What the server sends after every page; the same nine characters on both sides.
constexpr const char* kWebAckToken = "KelWebAck";

// Splits the byte stream from the server into lines.
class TWebLineReader {
 public:
  void Feed(const char* data, std::size_t size, std::vector<std::string>& lines);

 private:
  std::string pending_;
};

// A line as the panel sends it: carriage returns and line feeds inside become blanks (a page
// line can never turn into two), then CR LF.
std::string WebLineOut(const std::string& line);
// A decimal integer with optional sign and surrounding blanks that fits in an int.
bool ParseWebInt(const std::string& text, int& value);

// What the link needs of the panel; the link carries each call out in the GUI thread.
class TWebLinkHost {
 public:
  virtual ~TWebLinkHost() = default;
  // "Name?": the server's folder arrived; returns the caption and the present client number.
  virtual void NameAsked(const std::string& serverFolder, std::string& caption, int& clientNo) = 0;
  // The server gave the client number (the icon snapshot follows).
  virtual void ClientNoGiven(int clientNo) = 0;
  // The page of panel n (or of the named element), head first when no element is named.
  virtual std::vector<std::string> Page(int panel, const std::string& element) = 0;
  virtual void Action(const std::string& encodedData, int code) = 0;
  virtual void Acknowledged(const std::string& answer) = 0;
  virtual void ShutDown() = 0;
};

class TWebLinkSession {
 public:
  explicit TWebLinkSession(TWebLinkHost& host) : host_(host) {}
  // One line from the server (without its line end); what the panel answers is appended to
  // out, one entry per line, without line ends.
  void OnLine(const std::string& line, std::vector<std::string>& out);
  bool ShutDownSeen() const { return shutDown_; }

 private:
  enum class State { Command, NameFolder, NameClientNo, ActionData, ActionCode, PageName, PageAck };
  TWebLinkHost& host_;
  State state_ = State::Command;
  std::string data_;
  int panel_ = 0;
  bool panelOk_ = false;
  bool shutDown_ = false;
};
