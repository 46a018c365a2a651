// The DDE components over the local link: server items, their names and turns, client
// conversations against a test server standing for another instance, pokes, a lost server,
// and the link's folder, socket modes and peer credentials.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "HwFixture.h"
#include "NetFixture.h"
#include "core/BT_Makro.h"
#include "core/Props.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/dde/Dde.h"
#include "hardware/Io_helpers.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

class Dde : public SerialTest {
 protected:
  void SetUp() override {
    SerialTest::SetUp();
    folder_ = files::TempDir() + "lk";
    TIniFile ini(DevicesIniPath());
    ini.WriteString("Link", "Folder", folder_);
    ApplyLinkFolder();
  }
  void TearDown() override {
    test_.Stop();
    SerialTest::TearDown();
  }
  // The test server: service "TestSrv", topic "T", taking pokes.
  void StartTestServer() {
    std::string error;
    ASSERT_TRUE(test_.Start("TestSrv", error)) << error;
  }
  static std::string Published(const std::string& item) {
    std::string text;
    return DdeServerConversation().ItemText(item, text) ? text : "<none>";
  }
  std::string folder_;
  llink::TLinkServer test_{{"T"}};
  std::vector<std::pair<std::string, std::string>> pokes_;
  ScopedFakeClock clock;
};

// A text source: its output is a string pin.
class TTextSource : public TGrundBT {
  KEL_CLASS(TTextSource)
 public:
  TTextSource() {
    SetOutputCount(1);
    Prefix = "TXT";
  }
  void Calculate() override { SetOutputString(0, Text); }
  std::string Text;

 protected:
  void NameOutputs() override { Output(0).SetName("$"); }
};

// Named *Threads: the link server's thread serves the clients beside the step.
class DdeThreads : public Dde {};

}  // namespace

TEST_F(DdeThreads, ServerPublishesNamedItemsAndAdvisesChangesOnly) {
  TPlatine main;
  ASSERT_EQ(main.BoardName(), "MAIN");
  auto& s1 = Place<TBT_DDE_Server>(main, 1000, 1000);
  auto& s2 = Place<TBT_DDE_Server>(main, 1000, 3000);
  ASSERT_EQ(s2.Number, 2);
  EXPECT_EQ(s2.Items(), (std::vector<std::string>{"MAIN_DDES2_S0", "MAIN_DDES2_S1", "MAIN_DDES2_S2", "MAIN_DDES2_S3"}));
  EXPECT_EQ(Published("MAIN_DDES2_S3"), "0");
  // The socket opens with the first run.
  s1.SimStart();
  ASSERT_TRUE(DdeServerConversation().Listening());

  // Another instance links to the program's service on topic "DDE" and reads an item.
  llink::TLinkClient peer;
  ASSERT_TRUE(peer.Connect(llink::ProgramServiceName(), "DDE", 2000));
  peer.Advise("MAIN_DDES2_S1");
  std::string text;
  ASSERT_TRUE(WaitFor([&] { return peer.Poll() && peer.ItemText("MAIN_DDES2_S1", text); }));
  EXPECT_EQ(text, "0");
  // Our server items take no poke.
  peer.Poke("MAIN_DDES2_S1", "x");
  ASSERT_TRUE(WaitFor([&] { return peer.Poll() && peer.PokesRefused() == 1; }));
  EXPECT_EQ(Published("MAIN_DDES2_S1"), "0");

  // 8 inputs from the dialog give 8 items at once.
  {
    ScopedScriptedOptionsDialog dlg;
    dlg.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowNamed("Eing\xE4nge").SetItemIndex(7);
      return static_cast<int>(mrOK);
    };
    s1.Eigenschaften();
  }
  EXPECT_EQ(s1.InputCount(), 8);
  EXPECT_EQ(Published("MAIN_DDES1_S7"), "0");

  // Turns: the two components alternate, one item each per turn, at most one per millisecond.
  std::vector<int> order;
  s1.SimStart();
  s2.SimStart();
  for (int i = 0; i < 8; ++i) {
    clock.AdvanceMs(1);
    const int a = s1.CurrentInput, b = s2.CurrentInput;
    s1.Calculate();
    s2.Calculate();
    if (s1.CurrentInput != a) order.push_back(1);
    if (s2.CurrentInput != b) order.push_back(2);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 1, 2}));
  // The unconnected inputs' texts ("") went out once; unchanged, they are never advised again.
  EXPECT_EQ(Published("MAIN_DDES2_S1"), "");
  ASSERT_TRUE(WaitFor([&] { return peer.Poll() && peer.ItemText("MAIN_DDES2_S1", text) && text.empty(); }));
  const int advised = DdeServerConversation().Advised();
  for (int i = 0; i < 80; ++i) {
    clock.AdvanceMs(1);
    s1.Calculate();
    s2.Calculate();
  }
  EXPECT_EQ(DdeServerConversation().Advised(), advised);
}

TEST_F(Dde, ItemNamesFollowBoardsMacrosAndRenumbering) {
  TPlatine main;
  auto& a = Place<TBT_DDE_Server>(main, 1000, 1000);
  auto& b = Place<TBT_DDE_Server>(main, 1000, 3000);
  // A macro's board is named after its parent, "_", the macro's prefix and number.
  auto m = std::make_unique<TMakro>();
  m->SetInnerBoard(std::make_unique<TPlatine>());
  Place<TBTPin>(*m->InnerBoard(), 200, 400);
  auto& inner = Place<TBT_DDE_Server>(*m->InnerBoard(), 1000, 1000);
  m->SetPinCount(m->InnerBoard()->CountMakroPins());
  auto& mac = Place<TMakro>(main, 4000, 1000, std::move(m));
  const std::string prefix = "MAIN_" + mac.ShownName() + "_DDES1_S";
  EXPECT_EQ(inner.Items().front(), prefix + "0");
  EXPECT_EQ(Published(prefix + "3"), "0");
  // Deleting the first renumbers the second: its old items go, its new ones come.
  main.DeleteBauteil(&a);
  EXPECT_EQ(b.Number, 1);
  EXPECT_EQ(b.Items().front(), "MAIN_DDES1_S0");
  EXPECT_EQ(Published("MAIN_DDES2_S0"), "<none>");
  // The turn never points at a component that is gone.
  b.SimStart();
  clock.AdvanceMs(1);
  b.Calculate();
  EXPECT_EQ(DdeServerTurn(), &b);
  main.DeleteBauteil(&b);
  EXPECT_EQ(DdeServerTurn(), nullptr);
}

TEST_F(DdeThreads, ClientsReadShareAndPokeAnotherInstance) {
  // Set before the service thread runs: it calls the hook under the server's lock.
  test_.OnPoke = [this](const std::string& item, const std::string& text) {
    pokes_.emplace_back(item, text);
    return true;
  };
  StartTestServer();
  test_.SetItem("A", "first");
  test_.SetItem("B", "b0");
  TPlatine main;
  auto& c = Place<TBT_DDE_Client>(main, 1000, 1000);
  auto& p = Place<TBT_DDE_Client_Poke>(main, 1000, 3000);
  auto& src = Place<TTextSource>(main, 100, 3000);
  auto& clk = Place<THwSource>(main, 100, 5000);
  Link(main, src.Output(0), p.Input(0));
  Link(main, clk.Output(0), p.Input(1));
  c.Server = p.Server = "TestSrv";
  c.Topic = p.Topic = "T";
  c.Item = "A";
  p.Item = "B";
  src.Text = "ABC";
  main.SimStart();
  ASSERT_TRUE(c.DdeLinked && p.DdeLinked);
  EXPECT_EQ(c.DdeConversation, p.DdeConversation);
  EXPECT_EQ(test_.PeerCount(), 1);
  ASSERT_TRUE(WaitFor([&] {
    main.Step();
    return c.Output(0).Text == "first" && p.Output(0).Text == "b0";
  }));
  // The server's next text arrives; the same text again is not put out again.
  test_.SetItem("A", "12");
  ASSERT_TRUE(WaitFor([&] {
    main.Step();
    return c.Output(0).Text == "12";
  }));
  c.Output(0).Text = "mark";
  test_.SetItem("A", "12");
  for (int i = 0; i < 20; ++i) main.Step();
  EXPECT_EQ(c.Output(0).Text, "mark");

  // A rising clock pokes nothing, a falling one the input's text.
  clk.Out = 5;
  main.Step();
  main.Step();
  clk.Out = 0;
  main.Step();
  main.Step();
  ASSERT_TRUE(WaitFor([&] {
    main.Step();
    std::string t;
    return test_.ItemText("B", t) && t == "ABC";
  }));
  EXPECT_EQ(pokes_, (std::vector<std::pair<std::string, std::string>>{{"B", "ABC"}}));

  // The server closes: both lose the link and keep their texts; they link again 3000 ms later.
  c.Output(0).Text = "12";
  test_.Stop();
  ASSERT_TRUE(WaitFor([&] {
    main.Step();
    return !c.DdeLinked && !p.DdeLinked;
  }));
  EXPECT_EQ(c.Output(0).Text, "12");
  StartTestServer();
  clock.AdvanceMs(2999);
  main.Step();
  EXPECT_FALSE(c.DdeLinked);
  clock.AdvanceMs(1);
  main.Step();
  EXPECT_TRUE(c.DdeLinked && p.DdeLinked);
  test_.SetItem("A", "again");
  ASSERT_TRUE(WaitFor([&] {
    main.Step();
    return c.Output(0).Text == "again";
  }));
  main.SimStop();
  EXPECT_TRUE(DdeClientConversations().empty());
  EXPECT_EQ(c.DdeConversation, nullptr);
}

TEST_F(Dde, RecordsRoundTripAgainstGoldenFiles) {
  TBT_DDE_Client_Poke p;
  p.Server = "kelvanto40";
  p.Topic = "DDE";
  p.Item = "MAIN_DDES1_S0";
  ByteBuffer rec;
  {
    TWriter w(rec);
    p.writeToStream(w);
  }
  ExpectGoldenRecord(rec, "TBT_DDE_Client_Poke.rec");
  TBT_DDE_Client_Poke back;
  TReader r(rec, 44);
  back.readFromStream(r, 44);
  EXPECT_EQ(back.Item, "MAIN_DDES1_S0");
  ByteBuffer again;
  {
    TWriter w(again);
    back.writeToStream(w);
  }
  EXPECT_EQ(again, rec);
  // A poke record read as a plain client has inputs it must not have.
  TBT_DDE_Client plain;
  TReader rp(rec, 44);
  EXPECT_THROW(plain.readFromStream(rp, 44), StreamError);

  TBT_DDE_Server s;
  s.SetInputCount(6);
  ByteBuffer srec;
  {
    TWriter w(srec);
    s.writeToStream(w);
  }
  ExpectGoldenRecord(srec, "TBT_DDE_Server.rec");
  TBT_DDE_Server sb;
  TReader rs(srec, 44);
  sb.readFromStream(rs, 44);
  EXPECT_EQ(sb.InputCount(), 6);
}

TEST_F(Dde, FolderAndSocketModesAndForeignUser) {
  StartTestServer();
  struct stat st {};
  ASSERT_EQ(::stat(folder_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(llink::SocketPath("TestSrv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A folder of others' access is closed before use.
  const std::string open = files::TempDir() + "lk_open";
  ::mkdir(open.c_str(), 0777);
  ::chmod(open.c_str(), 0777);
  std::string error;
  ASSERT_TRUE(llink::PrepareFolder(open, error)) << error;
  ASSERT_EQ(::stat(open.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Without XDG_RUNTIME_DIR the folder is made 0700 in the user folder.
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  ::unsetenv("XDG_RUNTIME_DIR");
  const std::string fallback = llink::DefaultFolder();
  EXPECT_EQ(fallback, files::UserDir() + "link");
  ASSERT_TRUE(llink::PrepareFolder(fallback, error)) << error;
  ASSERT_EQ(::stat(fallback.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);

  // A child that becomes another user is refused by its credentials. Its server sits in a
  // folder of its own under /tmp that everyone may enter, so that nothing else stops the child.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  char open_[] = "/tmp/kel-link-XXXXXX";
  ASSERT_NE(::mkdtemp(open_), nullptr);
  llink::SetFolder(open_);
  llink::TLinkServer other({"T"});
  ASSERT_TRUE(other.Start("Other", error)) << error;
  const std::string path = llink::SocketPath("Other");
  // Start closed the folder again; open it and the socket on purpose.
  ::chmod(open_, 0755);
  ::chmod(path.c_str(), 0666);
  llink::SetFolder(folder_);
  const std::string link = llink::Encode({llink::TKind::Link, "T", {}});
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setuid(65534) != 0) ::_exit(3);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(2);
    if (::send(fd, link.data(), link.size(), MSG_NOSIGNAL) < 0) ::_exit(0);
    char buf[16];
    // Refused: the server closes without an answer.
    ::_exit(::recv(fd, buf, sizeof buf, 0) > 0 ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(other.Refused(), 1);
  other.Stop();
  ::rmdir(open_);
}

TEST_F(DdeThreads, AServerThatFloodsTheClientFillsNoMoreThanTheCap) {
  // A server of the link's folder that answers the link and then sends texts nobody asked for
  // and far more of the advised ones than the client keeps.
  std::string error;
  ASSERT_TRUE(llink::PrepareFolder(llink::Folder(), error)) << error;
  const std::string path = llink::SocketPath("Flood");
  ::unlink(path.c_str());
  const int lfd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(lfd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(lfd, 1), 0);
  const std::string big(60000, 'x');
  std::thread flood([&] {
    const int c = ::accept(lfd, nullptr, nullptr);
    if (c < 0) return;
    const auto put = [&](const std::string& b) {
      for (std::size_t done = 0; done < b.size();) {
        const ssize_t n = ::send(c, b.data() + done, b.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
      }
    };
    char buf[256];
    [[maybe_unused]] ssize_t n = ::recv(c, buf, sizeof buf, 0);
    put(llink::Encode({llink::TKind::LinkAck, "1", {}}));
    for (int i = 0; i < 100; ++i) {
      put(llink::Encode({llink::TKind::Data, "junk" + std::to_string(i), big}));
      put(llink::Encode({llink::TKind::Data, "A" + std::to_string(i), big}));
    }
    put(llink::Encode({llink::TKind::Data, "A0", "last"}));
    ::shutdown(c, SHUT_WR);
    ::recv(c, buf, sizeof buf, 0);  // until the client closes
    ::close(c);
  });
  llink::TLinkClient client;
  ASSERT_TRUE(client.Connect("Flood", "T", 2000));
  for (int i = 0; i < 100; ++i) client.Advise("A" + std::to_string(i));
  std::string text;
  EXPECT_TRUE(WaitFor([&] {
    client.Poll();
    return client.ItemText("A0", text) && text == "last";
  }));
  client.Close();
  flood.join();
  ::close(lfd);
  EXPECT_FALSE(client.ItemText("junk0", text)) << "an item nobody advised is not kept";
  EXPECT_TRUE(client.ItemText("A1", text));
  EXPECT_LE(client.KeptBytes(), llink::kMaxClientBytes);
  EXPECT_GT(client.KeptBytes(), llink::kMaxClientBytes - 2 * big.size()) << "filled up to the cap";
}
