#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <cstdio>

#include "app/InternetUpdater.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

// The local FTP server of tests/app/ftp_update_server.py on a free port of 127.0.0.1.
class LocalFtp {
 public:
  explicit LocalFtp(const std::string& root) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      const std::string script = std::string(KEL_SOURCE_DIR) + "/tests/app/ftp_update_server.py";
      ::execl("/usr/bin/python3", "python3", script.c_str(), root.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    std::FILE* f = ::fdopen(out[0], "r");
    if (f && std::fscanf(f, "%d", &port_) != 1) port_ = 0;
    if (f) std::fclose(f);
  }
  ~LocalFtp() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

std::string Sha256Hex(const std::string& data) {
  return QCryptographicHash::hash(QByteArray::fromStdString(data), QCryptographicHash::Sha256).toHex().toStdString();
}

struct UpdaterFixture : ::testing::Test {
  void SetUp() override {
    root = files::TempDir() + "ftproot/";
    files::MakeDirs(root + "UPDATE");
    for (int i = 0; i < 300000; ++i) setup += static_cast<char>('A' + (i * 7) % 26);
    ASSERT_TRUE(files::WriteAllAtomic(root + "UPDATE/" + kName, setup));
    ASSERT_TRUE(files::WriteAllAtomic(root + "UPDATE/" + kName + ".sha256", Sha256Hex(setup) + "  " + kName + "\n"));
    // Each test downloads into a folder of its own: the tests may run side by side.
    folder = files::TempDir() + "update/";
    files::MakeDirs(folder);
    target = folder + kName;
    files::RemoveFile(target);
  }
  net::FtpServer Server(int port) const {
    net::FtpServer s;
    s.Host = "127.0.0.1";
    s.Port = port;
    s.User = "kel";
    s.Password = "test";
    return s;
  }
  const std::string kName = "Kelvanto40(Update).exe";
  std::string root, setup, folder, target;
};

}  // namespace

// Search: the listing line gives date and size; an update of the program file's own day is
// not newer, one of the next day is.
TEST_F(UpdaterFixture, FindsTheUpdateAndComparesItsDay) {
  ui::ScopedScriptedUi ui;
  LocalFtp ftp(root);
  ASSERT_GT(ftp.Port(), 0);
  TIUpdater u(Server(ftp.Port()));
  u.UpdateFileName = kName;
  u.TargetFolder = folder;
  u.ProgramTime = std::time(nullptr);  // the setup file was written today
  u.B_SucheUpdatesClick();
  ASSERT_TRUE(u.Update());
  EXPECT_EQ(u.Update()->Size, 300000u);
  EXPECT_EQ(u.L_UpdateSize->text(), "293 kB");
  EXPECT_TRUE(u.B_Download->isEnabled());
  EXPECT_EQ(u.L_Status->text(), "+++ aktuell +++");
  EXPECT_FALSE(u.UpdateAvailable());
  u.ProgramTime -= 2 * 24 * 3600;
  EXPECT_TRUE(u.UpdateAvailable());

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

// A file that does not match its published hash is never started and is removed, so the next
// attempt starts afresh; a missing server is reported, not hung on.
TEST_F(UpdaterFixture, WrongHashRefusesTheSetup) {
  ui::ScopedScriptedUi ui;
  ASSERT_TRUE(files::WriteAllAtomic(root + "UPDATE/" + kName + ".sha256", std::string(64, '0') + "\n"));
  LocalFtp ftp(root);
  ASSERT_GT(ftp.Port(), 0);
  TIUpdater u(Server(ftp.Port()));
  u.UpdateFileName = kName;
  u.TargetFolder = folder;
  int starts = 0;
  u.StartSetup = [&](const std::string&) { return ++starts, true; };
  ASSERT_TRUE(u.FindUpdate());
  u.B_DownloadClick();
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(files::FileExists(target));
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].IconKind, ui::Icon::Error);

  TIUpdater none(net::FtpServer{});
  none.UpdateFileName = kName;
  EXPECT_FALSE(none.FindUpdate());
  ASSERT_EQ(ui.Boxes.size(), 2u);
  EXPECT_EQ(ui.Boxes[1].Text, "Es kann keine Verbindung zum Server aufgebaut werden.");
}
