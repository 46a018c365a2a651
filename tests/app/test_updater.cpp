#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <memory>

#include "app/InternetUpdater.h"
#include "LocalFtp.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/ScriptedUi.h"

namespace {

// The maker's key pair of the tests: the public key as the settings keep it, the signature of
// a file as the server publishes it (hex).
struct Signer {
  Signer() {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &key);
    EVP_PKEY_CTX_free(ctx);
  }
  ~Signer() { EVP_PKEY_free(key); }
  static std::string Hex(const unsigned char* p, std::size_t n) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) (out += d[p[i] >> 4]) += d[p[i] & 15];
    return out;
  }
  std::string PublicHex() const {
    unsigned char raw[32];
    std::size_t n = sizeof raw;
    EVP_PKEY_get_raw_public_key(key, raw, &n);
    return Hex(raw, n);
  }
  std::string Sign(const std::string& data) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
    unsigned char sig[64];
    std::size_t n = sizeof sig;
    EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    EVP_MD_CTX_free(ctx);
    return Hex(sig, n) + "\n";
  }
  EVP_PKEY* key = nullptr;
};

struct UpdaterFixture : ::testing::Test {
  void SetUp() override {
    root = files::TempDir() + "ftproot/";
    files::MakeDirs(root + "UPDATE");
    for (int i = 0; i < 300000; ++i) setup += static_cast<char>('A' + (i * 7) % 26);
    Publish(setup);
    ASSERT_TRUE(files::WriteAllAtomic(root + "UPDATE/" + kName + ".sig", signer.Sign(Head() + setup)));
    // Each test downloads into a folder of its own: the tests may run side by side.
    folder = files::TempDir() + "update/";
    files::MakeDirs(folder);
    target = folder + kName;
    files::RemoveFile(target);
  }
  // The setup on the server, dated at noon of the listed day.
  void Publish(const std::string& bytes) {
    ASSERT_TRUE(files::WriteAllAtomic(root + "UPDATE/" + kName, bytes));
    const timespec t[2] = {{ListedNoon(), 0}, {ListedNoon(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root + "UPDATE/" + kName).c_str(), t, 0), 0);
  }
  static std::time_t ListedNoon() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 15;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
  }
  // What the maker signs ahead of the setup's bytes: its name and its day.
  std::string Head(const std::string& day = "2026-06-15") const { return "Kelvanto update\n" + kName + "\n" + day + "\n"; }
  // Anonymous: the test server speaks no TLS, and a password goes over nothing else.
  net::FtpServer Server(int port) const {
    net::FtpServer s;
    s.Host = "127.0.0.1";
    s.Port = port;
    s.User = "anonymous";
    return s;
  }
  const std::string kName = "Kelvanto40(Update).exe";
  std::string root, setup, folder, target;
  Signer signer;
};

}  // namespace

// Search: the listing line gives date and size; an update of the program file's own day is
// not newer, one of the next day is. The day is written as the dialog's language (German)
// writes it, also where the machine's region writes days the English way.
TEST_F(UpdaterFixture, FindsTheUpdateAndComparesItsDay) {
  ui::ScopedScriptedUi ui;
  const FixedLocale region(".", "%I:%M:%S %p", "%m/%d/%y");
  const ScopedLocale scoped(region);
  LocalFtp ftp(root);
  ASSERT_GT(ftp.Port(), 0);
  TIUpdater u(Server(ftp.Port()));
  u.UpdateFileName = kName;
  u.TargetFolder = folder;
  u.PublicKey = signer.PublicHex();
  u.ProgramTime = ListedNoon();  // the program is of the setup's own day
  u.B_SucheUpdatesClick();
  ASSERT_TRUE(u.Update());
  EXPECT_EQ(u.Update()->Size, 300000u);
  EXPECT_EQ(u.L_UpdateSize->text(), "293 kB");
  EXPECT_EQ(u.L_UpdateDatum->text(), "15.06.2026");
  // Not newer: reported, never fetched (a signed setup of the same or an earlier day would take
  // the program back).
  EXPECT_FALSE(u.B_Download->isEnabled());
  EXPECT_EQ(u.L_Status->text(), "+++ aktuell +++");
  EXPECT_FALSE(u.UpdateAvailable());
  u.B_DownloadClick();
  EXPECT_FALSE(files::FileExists(target));
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Text, "Es gibt kein neueres Update.");
  ui.Boxes.clear();
  u.ProgramTime -= 2 * 24 * 3600;
  EXPECT_TRUE(u.UpdateAvailable());
  u.B_SucheUpdatesClick();
  EXPECT_TRUE(u.B_Download->isEnabled());

  // A listing without the file: "???" twice and no download.
  u.UpdateFileName = "Anderes(Update).exe";
  u.B_SucheUpdatesClick();
  EXPECT_EQ(u.L_UpdateDatum->text(), "???");
  EXPECT_EQ(u.L_UpdateSize->text(), "???");
  EXPECT_FALSE(u.B_Download->isEnabled());
  EXPECT_TRUE(ui.Boxes.empty());
}

// A partial file from an earlier attempt is continued, not fetched again; the setup starts
// once its published hash matches, and the program ends.
TEST_F(UpdaterFixture, ContinuesAPartialDownloadAndStartsTheVerifiedSetup) {
  ui::ScopedScriptedUi ui;
  LocalFtp ftp(root);
  ASSERT_GT(ftp.Port(), 0);
  ASSERT_TRUE(files::WriteAllAtomic(target, setup.substr(0, 100000)));
  TIUpdater u(Server(ftp.Port()));
  u.UpdateFileName = kName;
  u.TargetFolder = folder;
  u.PublicKey = signer.PublicHex();
  u.ProgramTime = ListedNoon() - 2 * 24 * 3600;
  std::vector<std::string> started;
  int quits = 0;
  u.StartSetup = [&](const std::string& p) {
    started.push_back(p);
    return true;
  };
  u.OnQuit = [&] { ++quits; };
  ASSERT_TRUE(u.FindUpdate());
  ui.Answers = {ui::idOK};
  u.B_DownloadClick();
  // Appending the whole file to the partial one would leave 400000 bytes.
  EXPECT_EQ(files::ReadAll(target), std::vector<std::uint8_t>(setup.begin(), setup.end()));
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Text, "Programm beenden und Update starten?");
  EXPECT_EQ(started, std::vector<std::string>{target});
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(u.B_Download->isEnabled());
  EXPECT_FALSE(u.B_DownloadAbbruch->isEnabled());
}

// A hash or signature the server itself publishes proves nothing: only a signature under the
// maker's key of the settings starts the setup. A wrong one is never started and the file is
// removed, so the next attempt starts afresh; a server that sends more than it listed is cut
// off at the listed size; a missing server is reported, not hung on.
TEST_F(UpdaterFixture, OnlyTheMakersSignatureStartsTheSetup) {
  ui::ScopedScriptedUi ui;
  LocalFtp ftp(root);
  ASSERT_GT(ftp.Port(), 0);
  int starts = 0;
  auto updater = [&](const std::string& key) {
    auto u = std::make_unique<TIUpdater>(Server(ftp.Port()));
    u->UpdateFileName = kName;
    u->TargetFolder = folder;
    u->PublicKey = key;
    u->ProgramTime = ListedNoon() - 30 * 24 * 3600;
    u->StartSetup = [&](const std::string&) { return ++starts, true; };
    EXPECT_TRUE(u->FindUpdate());
    return u;
  };
  Signer other;
  struct Case {
    std::string sig, key;
    const char* what;
  } cases[] = {
      {other.Sign(Head() + setup), signer.PublicHex(), "signed by someone else"},
      {std::string(128, '0') + "\n", signer.PublicHex(), "a signature of zeros"},
      {signer.Sign(Head() + setup + "x"), signer.PublicHex(), "the signature of another file"},
      {signer.Sign(Head() + setup), other.PublicHex(), "another key in the settings"},
      // An older setup the maker signed, listed under a newer day: the day is signed too.
      {signer.Sign(Head("2026-05-01") + setup), signer.PublicHex(), "signed for an earlier day"},
      {signer.Sign("Kelvanto update\nKelvanto40(Other).exe\n2026-06-15\n" + setup), signer.PublicHex(),
       "signed under another name"},
      {signer.Sign(setup), signer.PublicHex(), "the bytes alone, without name and day"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(files::WriteAllAtomic(root + "UPDATE/" + kName + ".sig", c.sig));
    const std::size_t boxes = ui.Boxes.size();
    updater(c.key)->B_DownloadClick();
    EXPECT_EQ(starts, 0) << c.what;
    EXPECT_FALSE(files::FileExists(target)) << c.what;
    ASSERT_EQ(ui.Boxes.size(), boxes + 1) << c.what;
    EXPECT_EQ(ui.Boxes.back().IconKind, ui::Icon::Error) << c.what;
  }
  // No key: the update is reported, never fetched.
  {
    auto u = updater("");
    u->B_SucheUpdatesClick();
    EXPECT_FALSE(u->B_Download->isEnabled());
    u->B_DownloadClick();
    EXPECT_FALSE(files::FileExists(target));
    EXPECT_EQ(ui.Boxes.back().IconKind, ui::Icon::Warning);
  }
  // A setup larger than listed: the listing is read, then the file grows on the server. The box
  // says so in the chosen language.
  {
    ASSERT_TRUE(files::WriteAllAtomic(root + "UPDATE/" + kName + ".sig", signer.Sign(Head() + setup)));
    auto u = updater(signer.PublicHex());
    Publish(setup + std::string(1 << 20, 'Z'));
    u->B_DownloadClick();
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(files::FileExists(target));
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Text, "Die Datei ist gr\xF6\xDF""er als angegeben.");
  }
  EXPECT_EQ(starts, 0);

  TIUpdater none(net::FtpServer{});
  none.UpdateFileName = kName;
  const std::size_t before = ui.Boxes.size();
  EXPECT_FALSE(none.FindUpdate());
  ASSERT_EQ(ui.Boxes.size(), before + 1);
  EXPECT_EQ(ui.Boxes.back().Text, "Es kann keine Verbindung zum Server aufgebaut werden.");
}

// With a password the session must be encrypted: a plain server gets no login and no listing.
TEST_F(UpdaterFixture, APasswordIsNeverSentToAPlainServer) {
  ui::ScopedScriptedUi ui;
  LocalFtp plain(root);
  ASSERT_GT(plain.Port(), 0);
  net::FtpServer s = Server(plain.Port());
  s.User = "kel";
  s.Password = "test";
  std::string listing;
  net::FtpClient anonymous(Server(plain.Port()));
  EXPECT_TRUE(anonymous.List(listing));
  net::FtpClient withPassword(s);
  EXPECT_FALSE(withPassword.List(listing));
  EXPECT_TRUE(listing.empty());
}
