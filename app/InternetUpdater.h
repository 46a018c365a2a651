#pragma once
// The updater: looks in the update server's folder "UPDATE" for the setup file, compares its
// date with the program file's, downloads it (continuing a partial download, never beyond the
// listed size) and, once its Ed25519 signature ("<file>.sig" beside it) verifies against the
// public key of the program's settings, starts it and ends the program. Without a key it only
// tells that an update is there: what the server alone vouches for is never started.
#include <QDialog>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "core/UpdateListing.h"
#include "platform/FtpClient.h"

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class TIUpdater : public QDialog {
  Q_OBJECT
 public:
  explicit TIUpdater(net::FtpServer server, QWidget* parent = nullptr);
  ~TIUpdater() override;

  QFrame* Panel1;
  QLabel* Label2;
  QLabel* L_PrgDatum;
  QLabel* Label3;
  QLabel* L_UpdateDatum;
  QLabel* Label1;
  QLabel* L_UpdateSize;
  QLabel* L_Status;
  QProgressBar* ProgressBar;
  QPushButton* B_SucheUpdates;
  QPushButton* B_Download;
  QPushButton* B_DownloadAbbruch;
  QPushButton* B_Beenden;
  QCheckBox* cb_Auto;

  // Set by the caller before the dialog is shown.
  std::string UpdateFileName;

  bool Connect();
  bool FindUpdate();
  bool UpdateAvailable();
  void B_SucheUpdatesClick();
  void B_DownloadClick();
  void B_DownloadAbbruchClick();

  // The folder the setup is downloaded into: private to the user, kept between attempts so a
  // broken download continues.
  static std::string DownloadFolder();
  // Where this updater downloads to: DownloadFolder() unless the caller chooses another.
  std::string TargetFolder;
  // The maker's public key (64 hex digits) from the settings; "" when none is set.
  std::string PublicKey;
  bool HasKey() const;
  // Whether the signature file's content is a valid signature of head followed by the file's
  // bytes under the key.
  static bool SignatureValid(const std::string& path, const std::string& signature, const std::string& publicKey,
                             const std::string& head);

  // The program file whose date counts as the running version (the executable by default).
  std::string ProgramPath;
  std::time_t ProgramTime = 0;
  // Starts the verified setup; the default runs it detached, without a shell. Returns whether
  // it started.
  std::function<bool(const std::string& path)> StartSetup;
  // Ends the program once the setup runs (exit code 18 by default).
  std::function<void()> OnQuit;

  const std::optional<TUpdateEntry>& Update() const { return update_; }
  bool Aborted() const { return aborted_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void SetProgramFile(const std::string& path);
  net::FtpServer server_;
  std::unique_ptr<net::FtpClient> ftp_;
  bool connected_ = false;
  bool aborted_ = false;
  std::string listing_;
  std::optional<TUpdateEntry> update_;
};
