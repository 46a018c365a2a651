// The e-mail sender against a small SMTP server of our own on 127.0.0.1 (aiosmtpd under the
// system's Python): one mail per fall of the trigger, recipients, placeholders and attachments;
// header fields with CR or LF refused; the password kept in the secret store, not in the record.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "SmtpSink.h"
#include "StrRig.h"
#include "components/strings/BT_Email_Senden.h"
#include "components/strings/SmtpMail.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ForeignListener.h"
#include "platform/LoopbackPeer.h"
#include "platform/ScriptedUi.h"
#include "platform/SecretStore.h"

namespace fs = std::filesystem;

namespace {

TEST(MailParts, PlaceholdersRecipientsAndHeaderChecks) {
  std::vector<std::string> texts;
  for (int i = 1; i <= 12; ++i) texts.push_back("<" + std::to_string(i) + ">");
  EXPECT_EQ(mail::ReplacePlaceholders("a $P1 b $P12 c $P1$P1", texts), "a <1> b <12> c <1><1>");
  EXPECT_EQ(mail::ReplacePlaceholders("$p1 $P", {"x"}), "$p1 $P");

  struct {
    const char* to;
    std::vector<std::string> want;
  } cases[] = {{"a@x.de; b@y.de;", {"a@x.de", " b@y.de"}},
               {"  a@x.de  ", {"a@x.de"}},
               {"", {}},
               {";", {""}},
               {"a@x.de;;b@y.de", {"a@x.de", "", "b@y.de"}}};
  for (const auto& c : cases) EXPECT_EQ(mail::SplitRecipients(c.to), c.want) << c.to;

  // An address closes the envelope's brackets and adds parameters of its own only with these.
  const std::pair<const char*, bool> addresses[] = {{"a@b.de", true},          {"a@b> SIZE=1 X=<", false}, {"a b@c.de", false},
                                                    {"<a@b.de>", false},       {"a@b.de\t", false},        {"a@b\x7f.de", false},
                                                    {"", false},               {"\xe4@b.de", true}};
  for (const auto& [a, ok] : addresses) EXPECT_EQ(mail::AddressSafe(a), ok) << a;

  EXPECT_TRUE(mail::HeaderSafe("Alarm 3"));
  EXPECT_FALSE(mail::HeaderSafe("Alarm\r\nBcc: x@y"));
  EXPECT_FALSE(mail::HeaderSafe("a\nb"));
}

struct Sender {
  explicit Sender(int port) {
    m.Host = "127.0.0.1";
    m.Port = port;
    m.FromAddress = "rig@example.org";
    m.SetLabel("Anlage 7");
  }
  // One step with the trigger at a level.
  void Step(bool high) {
    rig.Level(m, 0, high);
    m.Calculate();
  }
  TBTEmailSenden m;
  StrRig rig;
};

TEST(EmailSender, SendsOneMailPerFallWithRecipientsPlaceholdersAndAttachments) {
  SmtpSink sink;
  ASSERT_GT(sink.Port, 0) << "the SMTP server of the test did not start";
  std::string att = sink.Dir() + "/data.bin";
  std::ofstream(att, std::ios::binary) << std::string("\x01\x02\xff", 3);

  Sender s(sink.Port);
  s.m.SetInputCount(3 + 12);
  s.m.Recipients = {" boss@example.org ", "", "team@example.org"};
  s.m.Text = {"Value $P1 and $P12.", "Gr\xfc\xdf" "e"};
  s.m.Attachments = {att, sink.Dir() + "/missing.txt"};
  s.rig.Text(s.m, 1, "a@example.org; b@example.org;");
  s.rig.Text(s.m, 2, "Alarm");
  for (int i = 3; i < s.m.InputCount(); ++i) s.rig.Text(s.m, i, "t" + std::to_string(i - 2));

  // Open trigger reads high: nothing; the fall sends once, staying low sends nothing more.
  s.m.Input(0).Source = nullptr;
  s.m.Calculate();
  s.m.Calculate();
  s.Step(false);
  s.Step(false);
  s.Step(true);
  s.m.Outbox().WaitIdle();
  ASSERT_EQ(s.m.Outbox().Sent(), 1);
  ASSERT_EQ(sink.Count(), 1);
  std::string got = sink.Mail(1);
  EXPECT_NE(got.find("ENVFROM rig@example.org\n"), std::string::npos) << got;
  EXPECT_NE(got.find("RCPT boss@example.org,team@example.org,a@example.org,b@example.org\n"), std::string::npos) << got;
  // The second "$TO" address keeps the blank after the ";" in the header.
  EXPECT_NE(got.find("TO boss@example.org, team@example.org, a@example.org,  b@example.org\n"), std::string::npos) << got;
  EXPECT_NE(got.find("FROM \"Anlage 7\" <rig@example.org>\n"), std::string::npos) << got;
  EXPECT_NE(got.find("SUBJECT Alarm\n"), std::string::npos) << got;
  EXPECT_NE(got.find("ATTACH data.bin 3 0102ff\n"), std::string::npos) << got;
  EXPECT_EQ(got.find("missing"), std::string::npos) << got;
  EXPECT_NE(got.find("BODY\nValue t1 and t12.\nGrüße\n"), std::string::npos) << got;

  // A subject or recipient with a line break is refused; the next clean fall sends again.
  s.rig.Text(s.m, 2, "Alarm\r\nBcc: spy@example.org");
  s.Step(false);
  s.Step(true);
  s.rig.Text(s.m, 2, "Ok");
  s.rig.Text(s.m, 1, "x@example.org\nRCPT TO:<spy@example.org>");
  s.Step(false);
  s.Step(true);
  s.rig.Text(s.m, 1, "");
  s.Step(false);
  s.m.Outbox().WaitIdle();
  EXPECT_EQ(s.m.Refused(), 2);
  ASSERT_EQ(sink.Count(), 2);
  EXPECT_NE(sink.Mail(2).find("SUBJECT Ok\n"), std::string::npos);
  EXPECT_EQ(sink.Mail(2).find("spy"), std::string::npos);
}

TEST(EmailSender, ServerDownIsSwallowedAndTheStepDoesNotWait) {
  Sender s(1);  // nothing listens on port 1
  s.m.Recipients = {"a@example.org"};
  s.Step(true);
  s.Step(false);
  s.m.Outbox().WaitIdle();
  EXPECT_EQ(s.m.Outbox().Failed(), 1);
  EXPECT_EQ(s.m.Outbox().Sent(), 0);
}

// A mail server on this machine that another account runs would read the mail and the login:
// the question lists it, and unasked no connection is made and the run says why. The test's
// own server, called another account's by the owner table, takes the mail only once allowed.
TEST(EmailSender, AServerOfAnotherAccountGetsNothingUnasked) {
  devnotes::BeginRun("Start:", "Run:");
  ForeignListener other;
  if (other.Ok()) {
    Sender s(other.Port());
    s.m.Recipients = {"a@example.org"};
    std::vector<TOutsideAction> acts;
    s.m.OutsideActions(acts);
    ASSERT_EQ(acts.size(), 2u);
    EXPECT_NE(acts[1].Settings.find("uid 65534"), std::string::npos);
    s.Step(true);
    s.Step(false);
    s.m.Outbox().WaitIdle();
    EXPECT_EQ(s.m.Outbox().Failed(), 1);
    s.Step(true);  // the next step says why
    const auto notes = devnotes::RunNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].Text.find("127.0.0.1:" + std::to_string(other.Port())), std::string::npos);
    const ForeignListener::Got got = other.Finish();
    EXPECT_EQ(got.Connections, 0);
    EXPECT_EQ(got.Bytes, 0);
  }

  SmtpSink sink;
  ASSERT_GT(sink.Port, 0) << "the SMTP server of the test did not start";
  const auto port = static_cast<std::uint16_t>(sink.Port);
  net::SetOwnerTableForTests([port](net::TTransport, std::uint16_t p) -> std::optional<uid_t> {
    if (p == port) return ForeignListener::kNobody;
    return std::nullopt;
  });
  Sender s(sink.Port);
  s.m.Recipients = {"a@example.org"};
  s.Step(true);
  s.Step(false);
  s.m.Outbox().WaitIdle();
  EXPECT_EQ(sink.Count(), 0);
  {
    net::TGrants allowed;
    allowed.Add(net::TTransport::Tcp, port, ForeignListener::kNobody);
    s.Step(true);
    s.Step(false);
    s.m.Outbox().WaitIdle();
    EXPECT_EQ(s.m.Outbox().Sent(), 1);
  }
  net::SetOwnerTableForTests(nullptr);
  devnotes::EndRun();
  EXPECT_EQ(sink.Count(), 1);
}

// The machine's own addresses reach that account's server as well: its IPv6 address (on the
// IPv6 wildcard or on that address) and the v4-mapped form of its IPv4 one (on the IPv4 or the
// dual-stack wildcard). Each is listed in the question as that account's, and unasked the
// server gets not even a connection.
TEST(EmailSender, AServerOfAnotherAccountGetsNothingThroughTheMachinesOwnAddresses) {
  std::optional<in6_addr> own6;
  std::optional<std::uint32_t> own4;
  ifaddrs* list = nullptr;
  ASSERT_EQ(::getifaddrs(&list), 0);
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr) continue;
    if (i->ifa_addr->sa_family == AF_INET6 && !own6) {
      const in6_addr a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
      if (!IN6_IS_ADDR_LOOPBACK(&a) && !IN6_IS_ADDR_LINKLOCAL(&a) && !IN6_IS_ADDR_V4MAPPED(&a)) own6 = a;
    }
    if (i->ifa_addr->sa_family == AF_INET && !own4) {
      const std::uint32_t a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
      if ((ntohl(a) >> 24) != 127) own4 = a;
    }
  }
  ::freeifaddrs(list);
  if (!own6 && !own4) GTEST_SKIP() << "this machine has no address besides its loopback ones";
  const auto text6 = [](const in6_addr& a) {
    char buf[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET6, &a, buf, sizeof buf);
    return std::string(buf);
  };
  struct Row {
    std::string host;
    std::function<std::unique_ptr<ForeignListener>()> listen;
    std::string where;  // as the run's note names it
  };
  std::vector<Row> rows;
  if (own6) {
    const in6_addr a = *own6;
    rows.push_back({text6(a), [] { return std::make_unique<ForeignListener>(false, in6addr_any); }, "[" + text6(a) + "]:"});
    rows.push_back({text6(a), [a] { return std::make_unique<ForeignListener>(false, a); }, "[" + text6(a) + "]:"});
  }
  if (own4) {
    in_addr in{};
    in.s_addr = *own4;
    char dotted[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &in, dotted, sizeof dotted);
    const std::string mapped = "::ffff:" + std::string(dotted);
    rows.push_back({mapped, [] { return std::make_unique<ForeignListener>(false, htonl(INADDR_ANY)); }, std::string(dotted) + ":"});
    rows.push_back({mapped, [] { return std::make_unique<ForeignListener>(false, in6addr_any); }, std::string(dotted) + ":"});
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.host);
    devnotes::BeginRun("Start:", "Run:");
    const auto other = r.listen();
    if (!other->Ok()) GTEST_SKIP() << "needs root to listen as another account";
    Sender s(other->Port());
    s.m.Host = r.host;
    s.m.Recipients = {"a@example.org"};
    std::vector<TOutsideAction> acts;
    s.m.OutsideActions(acts);
    EXPECT_EQ(acts.size(), 2u);
    if (acts.size() == 2u) {
      EXPECT_NE(acts[1].Settings.find("uid 65534"), std::string::npos) << acts[1].Settings;
    }
    s.Step(true);
    s.Step(false);
    s.m.Outbox().WaitIdle();
    EXPECT_EQ(s.m.Outbox().Failed(), 1);
    s.Step(true);  // the next step says why
    const auto notes = devnotes::RunNotes();
    EXPECT_EQ(notes.size(), 1u);
    if (!notes.empty()) {
      EXPECT_NE(notes[0].Text.find(r.where + std::to_string(other->Port())), std::string::npos) << notes[0].Text;
    }
    devnotes::EndRun();
    const ForeignListener::Got got = other->Finish();
    EXPECT_EQ(got.Connections, 0);
    EXPECT_EQ(got.Bytes, 0);
  }
}

ByteBuffer Record(TBauteil& b) {
  ByteBuffer buf;
  TWriter w(buf);
  b.writeToStream(w);
  return buf;
}

TEST(EmailSender, RecordKeepsThePasswordOutAndAnOldOneOutOfTheSecretStore) {
  secrets::ScopedMemoryStore store;
  TBTEmailSenden a;
  a.SetInputCount(5);
  a.Host = "mail.example.org";
  a.Port = 587;
  a.User = "ops";
  a.SetPassword("geheim");
  a.FromAddress = "ops@example.org";
  a.Text = {"L1", "L2"};
  a.Attachments = {"/tmp/a.csv"};
  a.Recipients = {"x@example.org"};
  ByteBuffer first = Record(a);
  std::string bytes(first.begin(), first.end());
  EXPECT_EQ(bytes.find("geheim"), std::string::npos);
  EXPECT_EQ(store.Read("smtp://ops@mail.example.org"), "geheim");

  TBTEmailSenden b;
  TReader r(first, 44);
  b.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(Record(b), first);
  EXPECT_EQ(b.Placeholders(), 2);
  EXPECT_EQ(b.Password(), "geheim");
  EXPECT_EQ(b.Recipients, a.Recipients);

  // An older record: the password in clear serves this session but never goes into the store
  // unasked; format 41 has no recipient list.
  ByteBuffer old;
  {
    TBTEmailSenden o;
    TWriter w(old);
    o.TGrundBT::writeToStream(w);
    w.String("smtp.old.org");
    w.Integer(25);
    w.String("alt");
    w.String("klartext");
    w.String("alt@old.org");
    w.Integer(1);
    w.String("Hallo");
    w.Integer(0);
  }
  TBTEmailSenden c;
  c.Recipients = {"kept@example.org"};
  TReader r2(old, 41);
  c.readFromStream(r2, 41);
  EXPECT_TRUE(r2.AtEnd());
  EXPECT_FALSE(store.Read("smtp://alt@smtp.old.org"));
  EXPECT_EQ(c.Password(), "klartext");
  c.SimStart();
  c.SimStop();
  EXPECT_FALSE(store.Read("smtp://alt@smtp.old.org")) << "a run stores nothing either";
  EXPECT_EQ(c.Recipients, std::vector<std::string>{"kept@example.org"});
  ByteBuffer saved = Record(c);
  EXPECT_EQ(std::string(saved.begin(), saved.end()).find("klartext"), std::string::npos);

  // Damage: a line count beyond the record, a placeholder count beyond 20.
  ByteBuffer bad = first;
  TBTEmailSenden d;
  TReader r3(bad.data(), bad.size() - 3, 44);
  EXPECT_THROW(d.readFromStream(r3, 44), StreamError);
  TBTEmailSenden e;
  e.SetInputCount(24);
  ByteBuffer many = Record(e);
  TBTEmailSenden f;
  TReader r4(many, 44);
  EXPECT_THROW(f.readFromStream(r4, 44), StreamError);
}

// A store that counts its reads: the desktop's keychain answers in milliseconds, so a step
// that asked it would slow the run to a crawl.
struct CountingStore : secrets::ScopedMemoryStore {
  std::optional<std::string> Read(const std::string& key) override {
    ++Reads;
    return MemoryStore::Read(key);
  }
  int Reads = 0;
};

TEST(EmailSender, PasswordIsReadOnceAtRunStartAndAnOldRecordNeverReplacesTheStoredOne) {
  CountingStore store;
  store.Write("smtp://ops@127.0.0.1", "mine");
  Sender s(1);  // nothing listens: every mail fails, but each is tried
  s.m.User = "ops";
  s.m.Recipients = {"a@example.org"};
  s.m.SimStart();
  const int reads = store.Reads;
  EXPECT_LE(reads, 1);
  for (int i = 0; i < 3; ++i) {
    s.Step(true);
    s.Step(false);
  }
  s.m.Outbox().WaitIdle();
  EXPECT_EQ(s.m.Outbox().Failed(), 3);
  EXPECT_EQ(store.Reads, reads);

  // A project from elsewhere with an old-style password for the same account.
  ByteBuffer old;
  {
    TBTEmailSenden o;
    TWriter w(old);
    o.TGrundBT::writeToStream(w);
    w.String("127.0.0.1");
    w.Integer(25);
    w.String("ops");
    w.String("theirs");
    w.String("ops@example.org");
    w.Integer(0);
    w.Integer(0);
  }
  TBTEmailSenden c;
  TReader r(old, 41);
  c.readFromStream(r, 41);
  EXPECT_EQ(store.MemoryStore::Read("smtp://ops@127.0.0.1"), "mine");
  EXPECT_EQ(c.Password(), "mine");
}

// With a password the session must be encrypted: a server that offers no TLS gets no login.
TEST(EmailSender, APasswordIsNeverSentOverAPlainSession) {
  SmtpSink sink;
  ASSERT_GT(sink.Port, 0) << "the SMTP server of the test did not start";
  mail::Sender out;
  mail::Job job;
  job.Host = "127.0.0.1";
  job.Port = sink.Port;
  job.Mail.FromAddress = "rig@example.org";
  job.Mail.To = {"a@example.org"};
  job.Mail.Subject = "plain";
  ASSERT_TRUE(out.Enqueue(job));
  job.User = "ops";
  job.Password = "secret";
  job.Mail.Subject = "with password";
  ASSERT_TRUE(out.Enqueue(job));
  out.WaitIdle();
  EXPECT_EQ(out.Sent(), 1);
  EXPECT_EQ(out.Failed(), 1);
  ASSERT_EQ(sink.Count(), 1);
  EXPECT_NE(sink.Mail(1).find("SUBJECT plain\n"), std::string::npos);
}

TEST(EmailSender, PasswordIsAskedAtRunStartWhenTheStoreHasNone) {
  secrets::ScopedMemoryStore store;
  ui::ScopedScriptedUi ui;
  TBTEmailSenden m;
  m.Host = "mail.example.org";
  m.User = "ops";
  ui.Passwords.push_back(std::string("pw1"));
  m.SimStart();
  ASSERT_EQ(ui.PasswordPrompts.size(), 1u);
  EXPECT_EQ(store.Read("smtp://ops@mail.example.org"), "pw1");
  m.SimStart();  // known now: not asked again
  EXPECT_EQ(ui.PasswordPrompts.size(), 1u);
  TBTEmailSenden n;  // no login name: never asked
  n.Host = "mail.example.org";
  n.SimStart();
  EXPECT_EQ(ui.PasswordPrompts.size(), 1u);
}

TEST(EmailSender, DialogRowsApplyOnOkOnly) {
  secrets::ScopedMemoryStore store;
  ScopedScriptedOptionsDialog dlg;
  TBTEmailSenden m;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Eingänge"_a).SetIntValue(3);
    d.RowNamed("Server").SetText("smtp.example.org");
    d.RowNamed("Login name").SetText("me");
    d.RowNamed("Password").SetText("pw");
    d.RowNamed("Port").SetText("2525");
    return static_cast<int>(mrCancel);
  };
  EXPECT_EQ(m.Eigenschaften(), mrCancel);
  EXPECT_EQ(m.InputCount(), 4);
  EXPECT_EQ(m.Host, "");
  EXPECT_EQ(store.Writes, 0);
  dlg.OnShow = [f = dlg.OnShow](ScriptedOptionsDialog& d) {
    f(d);
    return static_cast<int>(mrOK);
  };
  EXPECT_EQ(m.Eigenschaften(), mrOK);
  EXPECT_EQ(dlg.Last().HelpContext, 18567);
  EXPECT_EQ(m.InputCount(), 6);
  EXPECT_EQ(m.Input(5).Name(), "$P3");
  EXPECT_EQ(m.Host, "smtp.example.org");
  EXPECT_EQ(m.Port, 2525);
  EXPECT_EQ(store.Read("smtp://me@smtp.example.org"), "pw");
}

}  // namespace
