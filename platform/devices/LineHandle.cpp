#include "platform/devices/LineHandle.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Files.h"
#include "platform/devices/SerialLineDetail.h"
#include "platform/devices/SerialPort.h"
#include "platform/devices/SerialPortList.h"

namespace serial {

static_assert(TIOCM_CTS == 0x020 && TIOCM_DSR == 0x100 && TIOCM_RNG == 0x080 && TIOCM_CAR == 0x040);

bool TLineHandle::Open(int n) {
  Close();
  lastRefusal_ = TOpenRefusal{};
  const std::string mapped = ComDevicePath(n);
  if (mapped.empty()) return false;
  const unsigned long long run = CurrentRun();
  if (keptRun_ != run) {
    held_.clear();
    keptRun_ = run;
  }
  shunned_.DropEndedRun();
  // The run's device of this number, while the map still names it as then and the user has
  // not chosen its port anew since.
  const unsigned long long choice = PortChoiceCount(n);
  const auto held = held_.find(n);
  if (held != held_.end() && (held->second.Path != mapped || held->second.Choice != choice)) held_.erase(held);
  const TNodeIdentity* kept = run != 0 && held_.count(n) ? &held_.at(n).Id : nullptr;
  const auto refuse = [&](TOpenRefusal r) {
    lastRefusal_ = r;
    detail::ReportRefusal(r);
    return false;
  };
  // The one route every COM open takes: the run's device, else the adapter the number keeps,
  // followed to its node; another device under the name is not opened at all - opening raises
  // DTR and RTS, and a board behind it resets.
  const TAdapterRoute route = RouteToAdapter(n, mapped, kept);
  const auto other = [&](TNodeIdentity found, const std::string& path) {
    TOpenRefusal r{n, path, OpenFailure::OtherDevice, 0};
    r.FoundCom = route.Refused ? route.FoundCom : KeptAdapterOwner(found, n);
    r.Found = std::move(found);
    r.Own = route.Own;
    r.OwnNow = route.OwnNow;
    return refuse(r);
  };
  if (route.Refused) return other(route.Found, mapped);
  const std::string& path = route.Path;
  // A number this handle gave up is another terminal's by now: not even looked at by an open.
  // Quiet, as for the shared port: the loss road that shunned it says why.
  if (shunned_.Refuses(path)) return false;
  // Judged before the open as the shared port judges it, and the open takes the node judged or
  // nothing: a disk or a file named by mistake, and a device that appears under the name a
  // moment later, are never opened.
  const TNodeIdentity& own = route.Own;
  struct stat before {};
  const bool there = ::stat(files::OsPath(path).c_str(), &before) == 0 && S_ISCHR(before.st_mode);
  if (own.Known && there) {
    char real[PATH_MAX];
    TNodeIdentity found =
        IdentityOfDevice(before.st_rdev, ::realpath(files::OsPath(path).c_str(), real) ? std::string(real) : files::OsPath(path));
    if (!SameDevice(own, found)) return other(std::move(found), path);
  }
  const unsigned long long expected =
      own.Known ? (there ? static_cast<unsigned long long>(before.st_rdev) : ~0ULL) : 0;
  // A session's terminal is never a device's lines (see TCustomComm): judged before the open,
  // left as it is, and why is told as for the shared port.
  TOpenRefusal inUse{n, path, OpenFailure::InUse, 0};
  int fd = detail::OpenLine(path, expected, &inUse.Session, &inUse.Program);
  if (fd < 0) {
    const int e = errno;
    if (inUse.Session != 0) return refuse(inUse);
    if (e == ENOTTY) {
      lastRefusal_ = TOpenRefusal{n, path, OpenFailure::NotTerminal, 0};
      return false;
    }
    TOpenRefusal failed{n, path, OpenFailureOf(e), e};
    detail::NameHolder(failed);
    lastRefusal_ = failed;
    // Only a line of this program is told here; other causes are the start's own words.
    if (failed.HeldBy != 0) detail::ReportRefusal(failed);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
    ::close(fd);
    lastRefusal_ = TOpenRefusal{n, path, OpenFailure::NotTerminal, 0};
    return false;
  }
  char node[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t len = ::readlink(self.c_str(), node, sizeof node - 1);
  const std::string reachedNode = len > 0 ? std::string(node, static_cast<std::size_t>(len)) : std::string();
  // A name moved to a shunned number between the look and the open: nothing touched it yet.
  if (shunned_.Shunned(reachedNode, path)) {
    ::close(fd);
    return false;
  }
  TNodeIdentity identity = IdentityOf(fd, reachedNode.empty() ? path : reachedNode);
  if (own.Known && !SameDevice(own, identity)) {
    ::close(fd);
    return other(std::move(identity), path);
  }
  detail::SavedLine found;
  if (!detail::TakeLine(fd, found)) {
    const int e = errno;
    TOpenRefusal busy{n, path, e == EWOULDBLOCK || e == EBUSY ? OpenFailure::Busy : OpenFailure::Other, e};
    if (busy.Why == OpenFailure::Busy) busy.HeldBy = detail::DeviceHolder(static_cast<unsigned long long>(st.st_rdev));
    ::close(fd);
    lastRefusal_ = busy;
    if (busy.HeldBy != 0) detail::ReportRefusal(busy);
    return false;
  }
  found_ = found;
  fd_ = fd;
  com_ = n;
  choice_ = choice;
  device_ = static_cast<unsigned long long>(st.st_rdev);
  detail::HoldDevice(device_, com_);
  reached_ = identity;
  node_ = reachedNode;
  shunned_.Opened(path);
  if (run != 0 && !kept) held_[n] = THeld{mapped, identity, choice};
  // Keeping the adapter may wait for the settings' lock with the window's events running: the
  // handle is whole before that, and a stop meanwhile that closed it leaves this open failed.
  if (route.Followed) ReportAdapterFollowed(n, mapped, identity);
  KeepWhatWasMet(n, mapped, route, identity);
  return fd_ >= 0;
}

void TLineHandle::Close() {
  if (fd_ < 0) return;
  // A bridge's pseudo-terminal that hung up is given to the next terminal made, whatever name
  // led to it: this handle never opens it again (a link the killed bridge left behind names it
  // still).
  if (HungUp() && IsPseudoTerminalNumber(node_)) shunned_.Shun(node_);
  // SetLine may have changed the line: it goes back to what the device had.
  detail::GiveBackLine(fd_, found_);
  found_ = {};
  LineBackend().Released(fd_);
  ::close(fd_);
  detail::ReleaseDevice(device_, com_);
  device_ = 0;
  fd_ = -1;
  reached_ = {};
  node_.clear();
}

bool TLineHandle::HungUp() const {
  if (fd_ < 0) return false;
  pollfd pf{fd_, 0, 0};
  return ::poll(&pf, 1, 0) > 0 && (pf.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool TLineHandle::SetDtr(bool on) { return fd_ >= 0 && LineBackend().SetModemLine(fd_, TIOCM_DTR, on); }
bool TLineHandle::SetRts(bool on) { return fd_ >= 0 && LineBackend().SetModemLine(fd_, TIOCM_RTS, on); }
bool TLineHandle::SetBreak(bool on) { return fd_ >= 0 && LineBackend().SetBreak(fd_, on); }
int TLineHandle::ModemStatus() { return fd_ >= 0 ? LineBackend().ModemStatus(fd_) : -1; }
bool TLineHandle::WriteByte(std::uint8_t b) { return fd_ >= 0 && LineBackend().WriteBytes(fd_, &b, 1); }

bool TLineHandle::SetLine(int baud, int dataBits) {
  if (fd_ < 0) return false;
  detail::LineRequest r;
  r.Baud = baud;
  r.DataBits = dataBits;
  r.Parity = 'N';
  r.StopBits = 1;
  r.NoFlowControl = true;
  return detail::ApplyLine(fd_, r);
}

}  // namespace serial
