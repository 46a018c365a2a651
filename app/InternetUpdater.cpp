/*
 * Finds a setup file on an FTP server, fetches it, checks its signature and hands it over to be
 * started. Connect fills listing_, FindUpdate turns that into update_, and both the search and the
 * download compare update_ with ProgramTime. The caller sets UpdateFileName and PublicKey before
 * any search or download. The download runs in the GUI thread and keeps the window alive by
 * processing events from its progress callback, which is how a click on Cancel reaches aborted_.
 */
#include "app/InternetUpdater.h"

#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/ProgramStart.h"
#include "platform/Signature.h"
#include "platform/UiServices.h"
#include "platform/qt/QtStrings.h"

namespace {

// The dialog writes its days as its language does, whatever region the machine is set to: a
// German dialog that read "12/15/26" would be read as neither.
std::string DateText(const std::tm& t) { return Locale().FormatTime(ByLanguage("%d.%m.%Y", "%m/%d/%Y", "%d/%m/%Y"), t); }

// struct tm counts years from 1900 and months from 0: 15 December 2026 becomes tm_year 126, tm_mon
// 11, tm_mday 15, and a German dialog shows 15.12.2026.
std::string ShortDate(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  return DateText(t);
}

// Only labels without a text colour of their own follow the panel's palette. That is L_Status; the
// others were given silver in the constructor and keep it.
void SetPanelColour(QFrame* panel, const QColor& c) {
  QPalette p = panel->palette();
  p.setColor(QPalette::WindowText, c);
  panel->setPalette(p);
}

}  // namespace

TIUpdater::TIUpdater(net::FtpServer server, QWidget* parent) : QDialog(parent), server_(std::move(server)) {
  // Folder and timeout are set here whatever the caller's server record holds; the main window
  // fills in only host, port, user and password.
  server_.Folder = "UPDATE";
  server_.ConnectTimeoutMs = 15000;
  setObjectName("IUpdater");
  setWindowTitle(ToQ(ByLanguage("Internet Update", "Internet Update", "Mise à jour Internet"_a)));
  Panel1 = new QFrame(this);
  Panel1->setAutoFillBackground(true);
  QPalette pal = Panel1->palette();
  pal.setColor(QPalette::Window, Qt::black);
  pal.setColor(QPalette::WindowText, Qt::white);
  Panel1->setPalette(pal);
  auto silver = [](QLabel* l) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(192, 192, 192));
    l->setPalette(p);
    return l;
  };
  Label2 = silver(new QLabel(Panel1));
  L_PrgDatum = silver(new QLabel("???", Panel1));
  Label3 = silver(new QLabel(Panel1));
  L_UpdateDatum = silver(new QLabel("???", Panel1));
  Label1 = silver(new QLabel(Panel1));
  L_UpdateSize = silver(new QLabel("???", Panel1));
  L_Status = new QLabel(Panel1);
  L_Status->setAlignment(Qt::AlignCenter);
  auto* g = new QGridLayout(Panel1);
  g->addWidget(Label2, 0, 0);
  g->addWidget(L_PrgDatum, 0, 1);
  g->addWidget(Label3, 1, 0);
  g->addWidget(L_UpdateDatum, 1, 1);
  g->addWidget(Label1, 2, 0);
  g->addWidget(L_UpdateSize, 2, 1);
  g->addWidget(L_Status, 3, 0, 1, 2);
  ProgressBar = new QProgressBar(this);
  B_SucheUpdates = new QPushButton(this);
  B_Download = new QPushButton(this);
  B_DownloadAbbruch = new QPushButton(this);
  B_Beenden = new QPushButton(this);
  cb_Auto = new QCheckBox(this);
  // Hidden until the caller shows it. The dialog itself never acts on the box: the main window
  // sets it from its settings and reads it back after exec.
  cb_Auto->hide();
  B_Download->setEnabled(false);
  B_DownloadAbbruch->setEnabled(false);
  Label2->setText(ToQ(ByLanguage("Aktuelle Programmversion vom:", "Current version from:", "Version courante du :")));
  Label3->setText(ToQ(ByLanguage("Verfügbares Update vom:"_a, "Available update from:", "Mise à jour disponible du :"_a)));
  Label1->setText(ToQ(ByLanguage("Dateigröße:"_a, "File size:", "Taille du fichier :")));
  B_SucheUpdates->setText(ToQ(ByLanguage("&Suche nach verfügbarem Update..."_a, "&Search for update...",
                                   "&Recherche d'une mise à jour..."_a)));
  B_Download->setText(ToQ(ByLanguage("&Update starten...", "Start &update...", "&Lancer la mise à jour..."_a)));
  B_DownloadAbbruch->setText(ToQ(ByLanguage("&Abbrechen", "C&ancel", "&Annuler")));
  B_Beenden->setText(ToQ(ByLanguage("&Beenden", "&Close", "&Fermer")));
  cb_Auto->setText(ToQ(ByLanguage("Au&tomatisch benachrichtigen", "Au&tomatic notification", "&Information automatique")));
  auto* v = new QVBoxLayout(this);
  v->addWidget(Panel1);
  v->addWidget(ProgressBar);
  auto* row = new QHBoxLayout;
  row->addWidget(B_SucheUpdates);
  row->addWidget(B_Download);
  row->addWidget(B_DownloadAbbruch);
  row->addWidget(B_Beenden);
  v->addLayout(row);
  v->addWidget(cb_Auto);
  connect(B_SucheUpdates, &QPushButton::clicked, this, [this] { B_SucheUpdatesClick(); });
  connect(B_Download, &QPushButton::clicked, this, [this] { B_DownloadClick(); });
  connect(B_DownloadAbbruch, &QPushButton::clicked, this, [this] { B_DownloadAbbruchClick(); });
  connect(B_Beenden, &QPushButton::clicked, this, &QDialog::reject);

  SetProgramFile(files::ProgramDir() + files::ExecutableName());
  // A freshly downloaded file need not be executable, so the owner's right to run it is set first.
  // The setup gets its own folder as the last argument.
  StartSetup = [](const std::string& path) {
    ::chmod(files::OsPath(path).c_str(), 0700);
    return sys::StartDetached(path, {}, files::FolderPart(path));
  };
  // QApplication::exit sends no close events, so the main windows are closed first and their own
  // closing code gets to run.
  OnQuit = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("QMainWindow")) w->close();
    QApplication::exit(18);
  };
}

TIUpdater::~TIUpdater() = default;

void TIUpdater::SetProgramFile(const std::string& path) {
  ProgramPath = path;
  struct stat st{};
  ProgramTime = ::stat(files::OsPath(path).c_str(), &st) == 0 ? st.st_mtime : 0;
  std::tm t{};
  localtime_r(&ProgramTime, &t);
  L_PrgDatum->setText(ToQ(DateText(t)));
}

// The rights are set on each call, so a folder that was already there, or one made under a looser
// umask, also ends up open to its owner alone. The path returned ends with a slash.
std::string TIUpdater::DownloadFolder() {
  const std::string dir = files::UserDir() + "Update/";
  files::MakeDirs(dir);
  ::chmod(files::OsPath(dir).c_str(), 0700);
  return dir;
}

// The key must parse: a malformed one counts as none, just like an empty one.
bool TIUpdater::HasKey() const { return sig::PublicKeyFromHex(PublicKey).has_value(); }

// The signed message is head followed directly by the file's bytes, so whoever signs must join
// them in the same order. signature is the content of the signature file, not its path, while path
// is read whole into memory. A key or signature that does not parse, or an unreadable file, gives
// false.
bool TIUpdater::SignatureValid(const std::string& path, const std::string& signature, const std::string& publicKey,
                               const std::string& head) {
  const auto key = sig::PublicKeyFromHex(publicKey);
  const auto bytes = sig::SignatureFromFile(signature);
  auto file = files::ReadAll(path);
  if (!key || !bytes || !file) return false;
  file->insert(file->begin(), head.begin(), head.end());
  return sig::VerifyEd25519(*key, *file, *bytes);
}

// A successful listing is the test of the connection, and its text is kept in listing_. The client
// is made on the first call and kept after a failure, so a later attempt reuses it. Failure is
// told to the user here; callers need no message of their own.
bool TIUpdater::Connect() {
  if (!ftp_) ftp_ = std::make_unique<net::FtpClient>(server_);
  if (ftp_->List(listing_)) {
    connected_ = true;
    return true;
  }
  connected_ = false;
  ui::Ui().MessageBox("Update",
                      ByLanguage("Es kann keine Verbindung zum Server aufgebaut werden.", "Cannot connect to the server.",
                                 "Impossible de se connecter au serveur."),
                      ui::Buttons::OK, ui::Icon::Error);
  return false;
}

bool TIUpdater::FindUpdate() {
  // Emptied first, so that a search that fails leaves no entry of an earlier one behind.
  update_.reset();
  if (!connected_ && !Connect()) return false;
  // Each search lists anew: the connection may have been made by an earlier search.
  std::string listing;
  // Listed into a local string: when this listing fails, listing_ keeps the last good text, and
  // that one is searched.
  if (ftp_->List(listing)) listing_ = listing;
  update_ = FindUpdateInListing(listing_, UpdateFileName);
  return update_.has_value();
}

// The order matters: update_ may be read only after FindUpdate has returned true.
bool TIUpdater::UpdateAvailable() { return FindUpdate() && UpdateIsNewer(*update_, ProgramTime); }

void TIUpdater::B_SucheUpdatesClick() {
  B_SucheUpdates->setEnabled(false);
  B_Download->setEnabled(false);
  const bool found = FindUpdate();
  if (found) {
    L_UpdateDatum->setText(ToQ(ShortDate(update_->Year, update_->Month, update_->Day)));
    L_UpdateSize->setText(ToQ(UpdateSizeText(update_->Size)));
  } else {
    L_UpdateDatum->setText("???");
    L_UpdateSize->setText("???");
  }
  // Only a newer setup is fetched: the same or an older one, even signed, would take the program
  // back.
  B_Download->setEnabled(found && HasKey() && UpdateIsNewer(*update_, ProgramTime));
  B_SucheUpdates->setEnabled(true);
  if (!found) return;
  if (UpdateIsNewer(*update_, ProgramTime)) {
    SetPanelColour(Panel1, QColor(255, 128, 128));
    L_Status->setText(ToQ(ByLanguage("Aktualisierung empfohlen!", "Update recommended!", "Mise à jour recommandée !"_a)));
  } else {
    SetPanelColour(Panel1, QColor(179, 255, 179));
    L_Status->setText(ToQ(ByLanguage("+++ aktuell +++", "+++ up-to-date +++", "+++ à jour +++"_a)));
  }
}

void TIUpdater::B_DownloadClick() {
  if (!HasKey()) {
    ui::Ui().MessageBox("Update",
                        ByLanguage("Es ist kein Schlüssel zur Prüfung von Updates eingestellt: das Update wird nur gemeldet, "
                                   "nicht geladen."_a,
                                   "No key to verify updates is set: the update is only reported, not downloaded.",
                                   "Aucune clé de vérification des mises à jour n'est définie : la mise à jour est seulement "
                                   "signalée, pas téléchargée."_a),
                        ui::Buttons::OK, ui::Icon::Warning);
    return;
  }
  const std::string folder = files::WithSlash(TargetFolder.empty() ? DownloadFolder() : TargetFolder);
  aborted_ = false;
  // The progress callback below processes events, so clicks arrive in the middle of the download.
  // With these two buttons off, no search can replace update_ and no second download can begin
  // meanwhile.
  B_SucheUpdates->setEnabled(false);
  B_Download->setEnabled(false);
  B_Beenden->setEnabled(false);
  B_DownloadAbbruch->setEnabled(true);
  // Each way out from here on must call this, or the buttons stay as they are during a download.
  auto done = [this] {
    aborted_ = false;
    B_SucheUpdates->setEnabled(true);
    B_Download->setEnabled(update_ && UpdateIsNewer(*update_, ProgramTime));
    B_Beenden->setEnabled(true);
    B_DownloadAbbruch->setEnabled(false);
  };
  if (!connected_ && !Connect()) {
    done();
    return;
  }
  // Checked again although the button is off in this case: the method is public, and a new
  // connection alone does not fill update_.
  if (!update_ || !UpdateIsNewer(*update_, ProgramTime)) {
    ui::Ui().MessageBox("Update",
                        ByLanguage("Es gibt kein neueres Update.", "There is no newer update.",
                                   "Il n'y a pas de mise à jour plus récente."_a),
                        ui::Buttons::OK, ui::Icon::Information);
    done();
    return;
  }
  const std::uint64_t size = update_ ? update_->Size : 0;
  // The bar counts in int, so larger sizes are capped: 3,000,000,000 bytes give a maximum of
  // 2,147,483,647. The callback caps its values the same way.
  ProgressBar->setRange(0, static_cast<int>(std::min<std::uint64_t>(size, INT32_MAX)));
  ProgressBar->setValue(0);
  // The setup file's name is the caller's; only its last part names the file here.
  const std::string target = folder + files::FileNamePart(UpdateFileName);
  struct stat st{};
  // A file already at its listed size is not fetched again but goes straight to the signature
  // check. With 5,000,000 listed, 5,000,000 bytes on disk are complete and 4,999,999 are not. A
  // listed size of 0 never counts as complete.
  const bool complete = ::stat(files::OsPath(target).c_str(), &st) == 0 && size > 0 &&
                        static_cast<std::uint64_t>(st.st_size) >= size;
  bool ok = complete;
  if (!complete) {
    // Returning false from the callback asks the client to stop. The last argument is the listed
    // size, the most that may be fetched.
    ok = ftp_->Download(UpdateFileName, target, [this](std::uint64_t n) {
      ProgressBar->setValue(static_cast<int>(std::min<std::uint64_t>(n, INT32_MAX)));
      QApplication::processEvents();
      return !aborted_;
    }, size);
    if (ftp_->Aborted) aborted_ = true;
    // More than the listing promised is no update of ours: nothing of it is kept.
    if (ftp_->TooLarge) files::RemoveFile(target);
  }
  // A download the user cancelled ends without a message.
  if (!aborted_ && !ok)
    ui::Ui().MessageBox("Update",
                        ftp_->TooLarge ? ByLanguage("Die Datei ist größer als angegeben."_a, "The file is larger than listed.",
                                                    "Le fichier est plus grand qu'indiqué."_a)
                                       : ftp_->Error,
                        ui::Buttons::OK, ui::Icon::Error);
  if (!aborted_ && ok) {
    std::string signature;
    // The signature is fetched anew for each attempt, also for a file that was already complete,
    // and is limited to 4096 bytes. If it cannot be fetched, the setup is removed just as after a
    // failed check.
    if (!ftp_->Fetch(UpdateFileName + ".sig", signature, 4096) || !SignatureValid(target, signature, PublicKey, UpdateSignedHead(files::FileNamePart(UpdateFileName), *update_))) {
      // A file that does not match is not continued either: the next download starts afresh.
      files::RemoveFile(target);
      ui::Ui().MessageBox("Update",
                          ByLanguage("Die heruntergeladene Datei konnte nicht geprüft werden und wird nicht gestartet."_a,
                               "The downloaded file could not be verified and is not started.",
                               "Le fichier téléchargé n'a pas pu être vérifié et n'est pas lancé."_a),
                          ui::Buttons::OK, ui::Icon::Error);
    } else {
      const std::string caption = ByLanguage("Update", "Update", "Mise à jour"_a);
      const std::string q = ByLanguage("Programm beenden und Update starten?", "Exit program and start update?",
                                 "Voulez-vous quitter le programme pour effectuer la mise à jour ?");
      if (ui::Ui().MessageBox(caption, q, ui::Buttons::OKCancel, ui::Icon::Question) == ui::idOK) {
        // The program ends only if the setup really started. After Cancel the checked file stays,
        // and the next attempt finds it complete.
        if (StartSetup && StartSetup(target) && OnQuit) OnQuit();
      }
    }
  }
  // Also reached after OnQuit, since QApplication::exit only tells the event loop to end and then
  // returns.
  done();
}

void TIUpdater::B_DownloadAbbruchClick() {
  // Only a flag: the transfer stops when the progress callback next returns it to the client.
  aborted_ = true;
  ProgressBar->setValue(0);
}

void TIUpdater::closeEvent(QCloseEvent* e) {
  ftp_.reset();
  // Cleared together with the client, because a true connected_ lets FindUpdate use ftp_
  // unchecked. The next search goes through Connect, which makes a new client.
  connected_ = false;
  QDialog::closeEvent(e);
}
