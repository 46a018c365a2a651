/*
 * Cuts the server's bytes into lines and runs the exchange that those lines drive. Feed yields
 * lines and OnLine takes one at a time, the state left by the line before deciding what the next
 * one means. OnLine asks the host for whatever concerns the panel and appends answers without line
 * ends, which WebLineOut adds. Because the meaning rests on position, lines must reach a session
 * in order, none skipped or repeated.
 */
#include "panel/web/WebLinkProtocol.h"

#include <charconv>

#include "panel/web/FP_Web.h"

// A partial line waits in pending_ for the next call, so a CR LF pair split between two calls is
// still recognised.
void TWebLineReader::Feed(const char* data, std::size_t size, std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\n') {
      if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
      lines.push_back(std::move(pending_));
      pending_.clear();
      continue;
    }
    pending_ += c;
    // Caps pending_ at kWebMaxLine bytes even when no line feed comes; the rest continues as a new
    // line.
    if (pending_.size() >= kWebMaxLine) {
      lines.push_back(std::move(pending_));
      pending_.clear();
    }
  }
}

std::string WebLineOut(const std::string& line) {
  std::string out = line;
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  out += "\r\n";
  return out;
}

bool ParseWebInt(const std::string& text, int& value) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  std::size_t e = text.find_last_not_of(' ') + 1;
  // from_chars accepts a minus but no plus, so the plus is stepped over here.
  if (text[b] == '+') ++b;
  int v = 0;
  const auto r = std::from_chars(text.data() + b, text.data() + e, v);
  // The end check refuses "12a", where from_chars stops after 12. value stays untouched on
  // failure.
  if (r.ec != std::errc() || r.ptr != text.data() + e) return false;
  value = v;
  return true;
}

void TWebLinkSession::OnLine(const std::string& line, std::vector<std::string>& out) {
  // States that wait for a number, a command or the acknowledgement skip empty lines; the folder,
  // action data and element name may be empty, so there an empty line counts.
  switch (state_) {
    case State::Command:
      if (line.empty()) return;
      if (line == "Name?") {
        state_ = State::NameFolder;
      } else if (line == "Action!") {
        state_ = State::ActionData;
      } else if (line == "ShutDown!") {
        shutDown_ = true;
        host_.ShutDown();
      } else if (line.compare(0, 4, "FPL=") == 0) {
        // Characters 5 to 24 hold the panel number.
        panelOk_ = ParseWebInt(line.substr(4, 20), panel_);
        // Set even when the number did not read: the element name still follows and would
        // otherwise be taken for a command.
        state_ = State::PageName;
      }
      return;
    case State::NameFolder: {
      std::string caption;
      int no = 0;
      host_.NameAsked(line, caption, no);
      // The caption is the project's: as one line of escaped text it can neither end the
      // answer early nor carry markup into the server's pages.
      for (char& c : caption)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
      out.push_back(HtmlEscape(caption));
      out.push_back(std::to_string(no));
      state_ = State::NameClientNo;
      return;
    }
    case State::NameClientNo: {
      if (line.empty()) return;
      int no = 0;
      // A number that does not read keeps the one we had.
      if (ParseWebInt(line, no)) host_.ClientNoGiven(no);
      state_ = State::Command;
      return;
    }
    case State::ActionData:
      data_ = line;
      state_ = State::ActionCode;
      return;
    case State::ActionCode: {
      if (line.empty()) return;
      int code = 0;
      if (ParseWebInt(line, code)) host_.Action(data_, code);
      data_.clear();
      state_ = State::Command;
      return;
    }
    case State::PageName: {
      // A panel number that does not read gets an empty page; the server still acknowledges.
      std::vector<std::string> page;
      if (panelOk_) page = host_.Page(panel_, line);
      // The count goes first and must equal the lines that follow; an empty page sends just "0".
      out.push_back(std::to_string(page.size()));
      out.insert(out.end(), page.begin(), page.end());
      state_ = State::PageAck;
      return;
    }
    case State::PageAck:
      if (line.empty()) return;
      host_.Acknowledged(line);
      state_ = State::Command;
      return;
  }
}
