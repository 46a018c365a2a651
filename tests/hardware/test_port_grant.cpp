// The program's start with CAP_SYS_RAWIO: the ports root permits are granted first, exactly
// those, and then the capability is gone from every set, so nothing loaded afterwards can grant
// itself another port. The kernel is played by a fake as strict as the real one about who may
// grant ports, change capability sets and drop from the bounding set.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/devices/PortGrant.h"

namespace {

constexpr std::uint64_t kRaw = std::uint64_t{1} << 17;     // CAP_SYS_RAWIO
constexpr std::uint64_t kSetPcap = std::uint64_t{1} << 8;  // CAP_SETPCAP

// One thread's capabilities and port permissions, with the kernel's rules (commoncap's capset,
// PR_CAPBSET_DROP, PR_CAP_AMBIENT, ksys_ioperm).
struct FakeKernel : devices::TPrivilegeOps {
  devices::TCapSets sets;
  std::uint64_t bounding = ~std::uint64_t{0} >> 23;  // every capability of this kernel
  std::uint64_t ambient = 0;
  bool hasIoperm = true;
  bool secure = false;
  std::vector<std::string> log;

  int CapGet(devices::TCapSets& out) override {
    out = sets;
    return 0;
  }
  int CapSet(const devices::TCapSets& n) override {
    char line[96];
    std::snprintf(line, sizeof line, "capset E=%llx P=%llx I=%llx", static_cast<unsigned long long>(n.Effective),
                  static_cast<unsigned long long>(n.Permitted), static_cast<unsigned long long>(n.Inheritable));
    log.emplace_back(line);
    if (n.Permitted & ~sets.Permitted) return EPERM;
    if (n.Effective & ~n.Permitted) return EPERM;
    if ((n.Inheritable & ~(sets.Inheritable | sets.Permitted)) && !(sets.Effective & kSetPcap)) return EPERM;
    if (n.Inheritable & ~(sets.Inheritable | bounding)) return EPERM;
    sets = n;
    ambient &= sets.Permitted & sets.Inheritable;
    return 0;
  }
  int AmbientLower(int cap) override {
    log.push_back("ambient lower " + std::to_string(cap));
    ambient &= ~(std::uint64_t{1} << cap);
    return 0;
  }
  bool AmbientIsSet(int cap) override { return (ambient >> cap) & 1u; }
  int BoundingDrop(int cap) override {
    log.push_back("bounding drop " + std::to_string(cap));
    if (!(sets.Effective & kSetPcap)) return EPERM;
    bounding &= ~(std::uint64_t{1} << cap);
    return 0;
  }
  bool BoundingHas(int cap) override { return (bounding >> cap) & 1u; }
  int Ioperm(unsigned long from, unsigned long count, bool on) override {
    char line[64];
    std::snprintf(line, sizeof line, "ioperm %lX %lu %s", from, count, on ? "on" : "off");
    log.emplace_back(line);
    if (!hasIoperm) return ENOSYS;
    if (from + count > 65536 || from + count < from) return EINVAL;
    if (on && !(sets.Effective & kRaw)) return EPERM;
    return 0;
  }
  bool StartedPrivileged() override { return secure; }
  void UnsetEnv(const char* name) override {
    log.push_back(std::string("unsetenv ") + name);
    ::unsetenv(name);
  }

  bool RawIoAnywhere() const { return ((sets.Effective | sets.Permitted | sets.Inheritable | ambient) & kRaw) != 0; }
};

std::string RootsPortsIni(const std::string& text) {
  const std::string path = files::TempDir() + "grant_ports.ini";
  ::unlink(path.c_str());
  std::ofstream(path) << text;
  ::chmod(path.c_str(), 0644);
  return path;
}

std::size_t Index(const std::vector<std::string>& log, const std::string& prefix) {
  for (std::size_t i = 0; i < log.size(); ++i)
    if (log[i].rfind(prefix, 0) == 0) return i;
  return log.size();
}

}  // namespace

// How the capability reached the program (a file capability +ep or +p, inherited as ambient,
// root with every capability, a kernel without ioperm): the ranges of the file are granted, and
// only they (below 0x100 and the PCI configuration ports cut away), before the capability is
// given up; afterwards it is in no set, and no port can be granted any more.
TEST(PortGrant, TheStartGrantsExactlyTheFilesRangesThenTheCapabilityIsGoneFromEverySet) {
  ASSERT_EQ(::geteuid(), 0u) << "root's file: the tests run as root";
  const std::string ini = RootsPortsIni("[Ports]\nLPT1=378-37A\nLow=80-10F\nPCI=CF0-D00\nBad=300\n");
  const std::vector<std::string> grants = {"ioperm 378 3 on", "ioperm 100 16 on", "ioperm CF0 8 on", "ioperm D00 1 on"};
  struct Case {
    const char* how;
    devices::TCapSets sets;
    std::uint64_t ambient;
    bool hasIoperm;
    bool boundingDropped;
  } cases[] = {
      {"setcap cap_sys_rawio+ep", {kRaw, kRaw, 0}, 0, true, false},
      {"setcap cap_sys_rawio+p", {0, kRaw, 0}, 0, true, false},
      {"ambient from the parent", {kRaw, kRaw, kRaw}, kRaw, true, false},
      {"root", {~std::uint64_t{0} >> 23, ~std::uint64_t{0} >> 23, 0}, 0, true, true},
      {"a kernel without ioperm", {kRaw, kRaw, 0}, 0, false, false},
  };
  for (const Case& c : cases) {
    FakeKernel k;
    k.sets = c.sets;
    k.ambient = c.ambient;
    k.hasIoperm = c.hasIoperm;
    const devices::TStartGrant g = devices::GrantPortsAndDropCapability(k, ini);
    EXPECT_TRUE(g.HadCapability) << c.how;
    std::vector<std::string> ioperms;
    for (const std::string& line : k.log)
      if (line.rfind("ioperm", 0) == 0) ioperms.push_back(line);
    if (c.hasIoperm) {
      EXPECT_EQ(ioperms, grants) << c.how;
      EXPECT_EQ(g.GrantError, 0) << c.how;
      EXPECT_EQ(g.Held, (std::vector<devices::TPortRange>{{0x378, 0x37A}, {0x100, 0x10F}, {0xCF0, 0xCF7}, {0xD00, 0xD00}}))
          << c.how;
    } else {
      EXPECT_EQ(ioperms, std::vector<std::string>{"ioperm 378 3 on"}) << c.how;
      EXPECT_EQ(g.GrantError, ENOSYS) << c.how;
      EXPECT_TRUE(g.Held.empty()) << c.how;
    }
    // Every grant comes before the capability starts to go.
    std::size_t lastGrant = 0;
    for (std::size_t i = 0; i < k.log.size(); ++i)
      if (k.log[i].rfind("ioperm", 0) == 0) lastGrant = i;
    EXPECT_LT(lastGrant, std::min(Index(k.log, "bounding drop"), Index(k.log, "ambient lower"))) << c.how;
    EXPECT_FALSE(k.RawIoAnywhere()) << c.how;
    EXPECT_TRUE(g.Dropped) << c.how;
    EXPECT_EQ(!k.BoundingHas(17), c.boundingDropped) << c.how;
    EXPECT_EQ(g.BoundingDropped, c.boundingDropped) << c.how;
    // What a library loaded later would try.
    if (c.hasIoperm) {
      EXPECT_EQ(k.Ioperm(0x80, 1, true), EPERM) << c.how;
      EXPECT_EQ(k.Ioperm(0, 65536, true), EPERM) << c.how;
    }
  }
}

// Without the capability nothing is granted; a file that is not root's grants nothing even with
// it; either way the capability does not survive the start.
TEST(PortGrant, NoCapabilityOrAForeignFileGrantsNothing) {
  const std::string ini = RootsPortsIni("[Ports]\nLPT1=378-37A\n");
  {
    FakeKernel k;
    const devices::TStartGrant g = devices::GrantPortsAndDropCapability(k, ini);
    EXPECT_FALSE(g.HadCapability);
    EXPECT_TRUE(g.Held.empty());
    EXPECT_EQ(Index(k.log, "ioperm"), k.log.size());
    EXPECT_TRUE(g.Dropped);
  }
  ASSERT_EQ(::chown(ini.c_str(), 65534, 65534), 0) << "the tests run as root";
  FakeKernel k;
  k.sets = {kRaw, kRaw, 0};
  const devices::TStartGrant g = devices::GrantPortsAndDropCapability(k, ini);
  EXPECT_TRUE(g.HadCapability);
  EXPECT_TRUE(g.Held.empty());
  EXPECT_EQ(Index(k.log, "ioperm"), k.log.size());
  EXPECT_FALSE(k.RawIoAnywhere());
  EXPECT_TRUE(g.Dropped);
}

// A start that only answers on the terminal (usage, version) is given no list: even with the
// capability it raises nothing and grants nothing, so it has nothing to say of ports, and the
// capability still goes. The machine's list is looked for where KELVANTO_SYSCONFDIR says.
TEST(PortGrant, ATerminalAnswerGrantsNothingAndStillDropsTheCapability) {
  for (const devices::TCapSets sets : {devices::TCapSets{kRaw, kRaw, 0}, devices::TCapSets{0, kRaw, 0}}) {
    FakeKernel k;
    k.sets = sets;
    const devices::TStartGrant g = devices::GrantPortsAndDropCapability(k, "");
    EXPECT_TRUE(g.HadCapability);
    EXPECT_TRUE(g.Held.empty());
    EXPECT_EQ(g.GrantError, 0);
    EXPECT_EQ(Index(k.log, "ioperm"), k.log.size());
    EXPECT_FALSE(k.RawIoAnywhere());
    EXPECT_TRUE(g.Dropped);
    for (const std::string& line : k.log)
      if (line.rfind("capset", 0) == 0) {
        EXPECT_EQ(line.find("E=20000 "), std::string::npos) << line;
      }
  }
  const char* saved = std::getenv("KELVANTO_SYSCONFDIR");
  const std::string keep = saved ? saved : "";
  ::setenv("KELVANTO_SYSCONFDIR", "/tmp/etc-of-a-test", 1);
  EXPECT_EQ(devices::PortsIniPath(), "/tmp/etc-of-a-test/ports.ini");
  ::unsetenv("KELVANTO_SYSCONFDIR");
  EXPECT_EQ(devices::PortsIniPath(), "/etc/kelvanto/ports.ini");
  if (saved) ::setenv("KELVANTO_SYSCONFDIR", keep.c_str(), 1);
}

// A privileged start (a file capability) does not take plug-in and library folders from whoever
// started it; an ordinary start keeps them.
TEST(PortGrant, APrivilegedStartIgnoresPluginAndLibraryPathsOfTheEnvironment) {
  const std::string ini = RootsPortsIni("[Ports]\n");
  const char* const names[] = {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "LD_LIBRARY_PATH", "QTWEBENGINE_CHROMIUM_FLAGS"};
  std::vector<std::pair<std::string, bool>> before;
  for (const char* name : names) {
    const char* v = std::getenv(name);
    before.emplace_back(v ? v : "", v != nullptr);
  }
  for (const bool secure : {false, true}) {
    ::setenv("QT_PLUGIN_PATH", "/home/other/plugins", 1);
    ::setenv("QT_QPA_PLATFORM_PLUGIN_PATH", "/home/other/platforms", 1);
    ::setenv("LD_LIBRARY_PATH", "/home/other/lib", 1);
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--renderer-cmd-prefix=/home/other/x", 1);
    FakeKernel k;
    k.secure = secure;
    k.sets = {kRaw, kRaw, 0};
    const devices::TStartGrant g = devices::GrantPortsAndDropCapability(k, ini);
    for (const char* name : names) EXPECT_EQ(std::getenv(name) == nullptr, secure) << name;
    EXPECT_EQ(g.Ignored.size(), secure ? 4u : 0u);
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i].second) ::setenv(names[i], before[i].first.c_str(), 1);
    else ::unsetenv(names[i]);
  }
}
