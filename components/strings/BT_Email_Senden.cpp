/*
 * Sends an e-mail when the first input falls from high to low. SimStart fetches the password once
 * for the whole run, and Calculate then builds the message from the settings and the circuit's
 * texts, checks it and queues it as a job, so the step itself does no sending. OutsideActions
 * describes beforehand what the component will do, as a sentence for the user and as a settings
 * text. The password goes to the secret store under a key made of user and server, while the other
 * settings travel in the project stream. The dialog works on copies and takes them over only on
 * OK.
 */
#include "components/strings/BT_Email_Senden.h"

#include "components/strings/SmtpMail.h"
#include "components/strings/Strings.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/SecretStore.h"
#include "platform/UiServices.h"

KEL_REGISTER_CLASS(TBTEmailSenden);

namespace {

// Limits the "$P" inputs in the dialog and when a record is read. With the three fixed inputs
// before them, a component has at most 23 inputs.
constexpr int kMaxPlaceholders = 20;

void WriteLines(TWriter& w, const std::vector<std::string>& lines) {
  w.Integer(static_cast<std::int32_t>(lines.size()));
  for (const std::string& l : lines) w.String(l);
}

// Reads what WriteLines wrote: a count, then that many strings. The count is checked before
// reserve, so a damaged record ends in a StreamError instead of a huge allocation.
std::vector<std::string> ReadLines(TReader& r) {
  std::int32_t n = r.Integer();
  // Every line takes at least its tag byte, so a count beyond the bytes left is damage.
  if (n < 0 || static_cast<std::size_t>(n) > r.Remaining()) throw StreamError(StreamError::InvalidValue);
  std::vector<std::string> lines;
  lines.reserve(n);
  for (std::int32_t i = 0; i < n; ++i) lines.push_back(r.String());
  return lines;
}

// Cuts blanks and control characters, such as a carriage return left by a memo line, from both
// ends. The cast to unsigned char matters: where char is signed, an umlaut byte would be negative
// and be cut as well. Text made only of blanks gives an empty string, which callers use to skip
// empty lines.
std::string TrimControls(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

}  // namespace

TBTEmailSenden::TBTEmailSenden() {
  Prefix = "@mail";
  HelpContext = 18567;
  HasOptions = true;
  SetInputCount(4);
  SetOutputCount(0);
}

TBTEmailSenden::~TBTEmailSenden() = default;

// Creates the sender at the first mail. Calculate tests sender_ itself before asking for refused
// peers, so a component that has sent nothing creates none.
mail::Sender& TBTEmailSenden::Outbox() {
  if (!sender_) sender_ = std::make_unique<mail::Sender>();
  return *sender_;
}

void TBTEmailSenden::NameInputs() {
  if (InputCount() > 0) Input(0).SetName("|SND");
  if (InputCount() > 1) Input(1).SetName("$TO");
  if (InputCount() > 2) Input(2).SetName("$SUB");
  // The numbering starts at 1 after the three fixed inputs: input 3 becomes "$P1", input 22
  // becomes "$P20".
  for (int i = 3; i < InputCount(); ++i) Input(i).SetName("$P" + std::to_string(i - 2));
}

void TBTEmailSenden::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  strings::DrawCentredText(c, *this, "@mail");
}

// The port is not part of the key, so a changed port still finds the stored password, while
// another user or server leads to another entry.
std::string TBTEmailSenden::SecretKey() const { return "smtp://" + User + "@" + Host; }

// A password set in this session comes first, then the store, and last the one an older file
// carried. Without a user there is no key to look up, so the store is not asked.
std::string TBTEmailSenden::Password() const {
  if (!password_.empty() || User.empty()) return password_;
  return secrets::Store().Read(SecretKey()).value_or(filePassword_);
}

// The key is built from the current User and Host, so both have to be set before this call. The
// password from the file is dropped, as the new one replaces it.
void TBTEmailSenden::SetPassword(const std::string& password) {
  password_ = password;
  filePassword_.clear();
  if (!User.empty() && !password.empty()) secrets::Store().Write(SecretKey(), password);
}

// The password field of the record stays empty: the password lives in the secret store. A
// record of an older file that still holds one keeps it in memory only (see filePassword_).
void TBTEmailSenden::writeToStream(TWriter& w) {
  // readFromStream takes the fields in exactly this order. Recipients stands last because records
  // up to file version 41 end before it.
  TGrundBT::writeToStream(w);
  w.String(Host);
  w.Integer(Port);
  w.String(User);
  w.String("");
  w.String(FromAddress);
  WriteLines(w, Text);
  WriteLines(w, Attachments);
  WriteLines(w, Recipients);
}

void TBTEmailSenden::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  if (InputCount() < 4 || InputCount() > 3 + kMaxPlaceholders || OutputCount() != 0)
    throw StreamError(StreamError::InvalidValue);
  // The fields are read into locals first, so a StreamError halfway through leaves the component's
  // own mail settings as they were.
  std::string host = r.String();
  std::int32_t port = r.Integer();
  std::string user = r.String();
  std::string password = r.String();
  std::string from = r.String();
  std::vector<std::string> text = ReadLines(r);
  std::vector<std::string> attachments = ReadLines(r);
  // Starts from the present list, which stays when the file is too old to hold one.
  std::vector<std::string> recipients = Recipients;
  if (fileVersion > 41) recipients = ReadLines(r);
  Host = host;
  Port = port;
  User = user;
  FromAddress = from;
  Text = std::move(text);
  Attachments = std::move(attachments);
  Recipients = std::move(recipients);
  // Password() prefers password_, so a value left from before the load would otherwise hide the
  // one belonging to this record.
  password_.clear();
  filePassword_ = User.empty() ? std::string() : password;
}

void TBTEmailSenden::SimStart() {
  // Read once here, before the first step: a step never waits for the store or the user.
  runPassword_.clear();
  grants_.Clear();
  if (OutsideIdle) return;
  trust::GrantLoopback(*this, Host, Port, false, grants_);
  runPassword_ = Password();
  // The user is asked only when server and user are set and no password was found. A cancelled
  // query leaves runPassword_ empty and the run goes on.
  if (Host.empty() || User.empty() || !runPassword_.empty()) return;
  std::string prompt = Translate("Passwort für"_a) + " " + User + "@" + Host;
  if (auto pw = ui::Ui().PasswordQuery(GetLabel(), prompt); pw && !pw->empty()) {
    SetPassword(*pw);
    runPassword_ = *pw;
  }
}

void TBTEmailSenden::SimStop() {
  TGrundBT::SimStop();
  grants_.Clear();
}

void TBTEmailSenden::OutsideActions(std::vector<TOutsideAction>& out) {
  std::string what = Translate("sendet E-Mail über"_a) + " " + Host + ":" + std::to_string(Port);
  // Each setting gets its own line, and the recipients and attachments that follow carry a prefix,
  // so that entries of different kinds stay distinct in the text.
  std::string settings = "mail\n" + Host + "\n" + std::to_string(Port) + "\n" + User + "\n" + FromAddress + "\n";
  for (const std::string& r : Recipients) settings += "to " + r + "\n";
  // Who receives it: the fixed addresses as they are sent, and whoever the "$TO" input names once
  // it is wired (any address at all).
  std::string to;
  for (const std::string& line : Recipients)
    if (std::string a = TrimControls(line); !a.empty()) to += (to.empty() ? "" : ", ") + a;
  const bool fromInput = InputCount() > 1 && Input(1).Connected;
  if (fromInput) settings += "to from input\n";
  if (!to.empty()) what += ", " + Translate("an:"_a) + " " + to;
  // The wording depends on whether fixed addresses were already listed: without them the input's
  // part opens the list, with them it is joined on by "und".
  if (fromInput)
    what += to.empty() ? ", " + Translate("an jede Adresse, die sein Eingang nennt"_a)
                       : " " + Translate("und jede Adresse, die sein Eingang nennt"_a);
  std::string attached;
  for (const std::string& a : Attachments) {
    if (a.empty()) continue;
    // Listed as the file the name reaches, so that a link changed later is another act.
    const std::string shown = trust::ShownFile(a);
    settings += "file " + a + "\n" + trust::ReadAction(a).Settings + "\n";
    attached += (attached.empty() ? "" : ", ") + shown;
  }
  if (!attached.empty()) what += ", " + Translate("Anhänge:"_a) + " " + attached;
  out.push_back({nullptr, what, settings});
  // A server on this machine that another account runs would read the mail and the login.
  if (trust::IsThisMachine(Host))
    if (auto a = trust::NetworkAction(Host, Port)) out.push_back(*a);
}

void TBTEmailSenden::Calculate() {
  if (OutsideIdle) return;
  // Asked ahead of the trigger check, so a refusal is noted in the next step that runs and does
  // not wait for another edge.
  if (sender_)
    if (const std::string where = sender_->TakeRefusedPeer(); !where.empty())
      devnotes::Add({}, ByLanguage("E-Mail nicht gesendet: " + where +
                                       " geh\xF6rt einem Programm eines anderen Kontos auf diesem Rechner, das f\xFC"
                                       "r dieses Projekt nicht erlaubt ist.",
                                   "E-mail not sent: " + where +
                                       " belongs to a program of another account on this machine, which is not "
                                       "allowed for this project.",
                                   "E-mail non envoy\xE9 : " + where +
                                       " appartient \xE0 un programme d'un autre compte sur cette machine, qui n'est "
                                       "pas autoris\xE9 pour ce projet."));
  bool t = GetInputBool(0);
  if (t == previous_) return;
  // The level is stored before anything can be refused, so each falling edge gives one attempt. A
  // rising edge only updates the level.
  previous_ = t;
  if (t) return;
  mail::Message m;
  for (const std::string& line : Recipients)
    if (std::string a = TrimControls(line); !a.empty()) m.To.push_back(a);
  for (std::string& a : mail::SplitRecipients(GetInputString(1))) m.To.push_back(std::move(a));
  m.FromName = GetLabel();
  m.FromAddress = FromAddress;
  m.Subject = GetInputString(2);
  // Texts from the circuit must not open a header line or an SMTP command of their own.
  bool safe = mail::HeaderSafe(m.Subject) && mail::HeaderSafe(m.FromName) &&
              (m.FromAddress.empty() || mail::AddressSafe(m.FromAddress));
  // A "$TO" part keeps the blank after its ";" for the header; the address is what it frames.
  for (const std::string& a : m.To) safe = safe && mail::AddressSafe(TrimControls(a));
  // A refused message is counted and dropped as a whole; the next attempt needs a new falling
  // edge.
  if (!safe) {
    ++refused_;
    return;
  }
  std::vector<std::string> texts;
  // texts[0] holds "$P1", the value of input 3, and so on up to the last input.
  for (int i = 3; i < InputCount(); ++i) texts.push_back(GetInputString(i));
  for (const std::string& line : Text) m.Body.push_back(mail::ReplacePlaceholders(line, texts));
  // Existence is checked at the moment of sending; a file missing then is left out and the mail
  // goes without it.
  for (const std::string& path : Attachments)
    if (!path.empty() && files::FileExists(path)) m.Attachments.push_back(path);
  mail::Job job;
  job.Host = Host;
  job.Port = Port;
  job.User = User;
  // This is the password read at SimStart. One typed into the dialog during the run is used from
  // the next start on.
  job.Password = runPassword_;
  job.Mail = std::move(m);
  Outbox().Enqueue(std::move(job));
}

int TBTEmailSenden::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(18567);
  TPropRows& rows = dlg.Rows();
  std::int32_t k = Placeholders();
  std::string host = Host, user = User, password, port = std::to_string(Port), from = FromAddress;
  std::vector<std::string> recipients = Recipients, text = Text, attachments = Attachments;
  rows.AddSpinProp(Translate("Eingänge"_a), k, 64, kMaxPlaceholders, 1);
  rows.AddCaptionProp("SMTP");
  rows.AddEditProp("Server", host, 220, 0);
  rows.AddEditProp("Login name", user, 220, 0);
  // Empty: the stored password stays; a text typed here replaces it in the secret store.
  rows.AddEditProp("Password", password, 220, 0).SetMasked(true);
  rows.AddEditProp("Port", port, 64, 0);
  rows.AddEditProp("Email address", from, 220, 0);
  rows.AddCaptionProp("Message");
  rows.AddMemoProp(strings::ByLanguage("Empfänger", "Receivers", "Récepteurs"), recipients, 50, 220);
  rows.AddMemoProp(Translate("Text"), text, 150, 220);
  rows.AddMemoProp("Attachments", attachments, 50, 220);
  bool design = strings::DesignTime();
  std::string label = GetLabel();
  bool runtime = RuntimeAdjustable;
  if (design) {
    rows.AddCaptionProp(Translate("Optionen"));
    rows.AddEditProp(Translate("Name"), label, 120, 0);
    rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), runtime);
  }
  int result = dlg.ShowModal();
  if (result != mrOK) return result;
  // The spin value counts only the placeholders: 5 gives 8 inputs.
  if (k >= 1 && k <= kMaxPlaceholders) SetInputCount(k + 3);
  // Host and User are taken over before SetPassword below, which files the password under their
  // new values.
  Host = host;
  User = user;
  FromAddress = from;
  Recipients = recipients;
  Text = text;
  Attachments = attachments;
  if (!password.empty()) SetPassword(password);
  RuntimeAdjustable = runtime;
  if (design && label != GetLabel()) SetLabel(label);
  char* end = nullptr;
  // The whole text has to be a number from 0 to 65535: "587" passes, while "58x" stops at the x
  // and is rejected. A rejected port keeps its old value, but the other fields have already been
  // taken over.
  long p = std::strtol(port.c_str(), &end, 10);
  if (port.empty() || *end != '\0' || p < 0 || p > 65535)
    ui::Ui().MessageBox("Kelvanto", "'" + port + "' " + Translate("ist kein gültiger Integerwert"_a), ui::Buttons::OK,
                        ui::Icon::Error);
  else
    Port = static_cast<std::int32_t>(p);
  return result;
}
