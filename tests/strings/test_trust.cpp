// The one trust rule before a run: a project whose components would act outside the program
// asks once, listing what each will do; No keeps them idle for the run, Yes is remembered for
// the project file under exactly those settings; a compiled program is trusted.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "components/analog/FileComponents.h"
#include "components/analog/Sampler.h"
#include "components/strings/BT_Email_Senden.h"
#include "components/strings/SmtpMail.h"
#include "components/strings/SystemComponents.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "platform/Ansi.h"
#include "platform/DiskKind.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/ScriptedUi.h"
#include "platform/SecretStore.h"

namespace {

struct FreshTrust {
  FreshTrust() {
    UsePrivateHome();
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    files::RemoveFile(files::SettingsDir() + "TrustNotes.ini");
  }
  ~FreshTrust() {
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    files::RemoveFile(files::SettingsDir() + "TrustNotes.ini");
    sys::SetShellExecutor(nullptr);
  }
};

// A falling trigger on input `in`, as a run's steps would see it.
void Fall(TIOBauteil& c, int in) {
  TBauteilPin high, low;
  high.Val = 5;
  low.Val = 0;
  c.Input(in).Source = &high;
  c.Calculate();
  c.Input(in).Source = &low;
  c.Calculate();
  c.Input(in).Source = nullptr;
}

// A byte clocked into the byte writer: data open (high), reset high, one rising clock edge.
void ClockByte(TBTFileWrite& w) {
  TBauteilPin low, high;
  low.Val = 0;
  high.Val = 5;
  w.Input(9).Source = &high;
  w.Input(8).Source = &low;
  w.Calculate();
  w.Input(8).Source = &high;
  w.Calculate();
  w.Input(8).Source = nullptr;
  w.Input(9).Source = nullptr;
}

// The hostile project: a program start running a shell, a mail sender with a local file attached and a byte writer appending to a file
// outside its folders.
struct Hostile {
  Hostile() {
    outside = files::TempDir() + "trust_outside" + std::to_string(++n) + "/";
    std::filesystem::remove_all(outside);
    files::MakeDirs(outside);
    TPlatine& b = rig.project.MainPlatine();
    exe = static_cast<TBTEXE*>(&rig.Drop(b, "TBTEXE", 200, 200));
    exe->File = "/bin/sh";
    exe->Parameters = "-c \"id > file\"";
    mailer = static_cast<TBTEmailSenden*>(&rig.Drop(b, "TBTEmailSenden", 800, 200));
    mailer->Host = "127.0.0.1";
    mailer->Port = 1;
    mailer->Recipients = {"x@example.org"};
    mailer->Attachments = {outside + "secret.txt"};
    writer = static_cast<TBTFileWrite*>(&rig.Drop(b, "TBTFileWrite", 800, 800));
    writer->FileName = outside + "victim.sh";
    EXPECT_TRUE(files::WriteAllAtomic(writer->FileName, std::string("#!/bin/sh\n")));
    // In a folder of its own: the rig keeps the program's settings file, which the program
    // writes as it goes, beside the projects it saves.
    folder = rig.dir + "hostile/";
    files::MakeDirs(folder);
    EXPECT_TRUE(rig.project.SaveProject(folder + "Hostile.prj"));
    // KEL_HOSTILE_OUT=<folder>: the project kept there, to try it in the program itself.
    if (const char* out = std::getenv("KEL_HOSTILE_OUT"); out && *out) {
      EXPECT_TRUE(files::WriteAllAtomic(std::string(out) + "/Hostile.prj", *files::ReadAll(folder + "Hostile.prj")));
    }
    sys::SetShellExecutor([this](const sys::ShellRequest& r) {
      started.push_back(r.File + " " + r.Parameters);
      return true;
    });
  }
  // Every actor does what it would do in a step.
  void Act() {
    Fall(*exe, 0);
    ClockByte(*writer);
  }
  std::string Victim() const {
    const auto bytes = files::ReadAll(writer->FileName);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }

  static inline int n = 0;
  FreshTrust fresh;
  secrets::ScopedMemoryStore store;
  ProjectRig rig;
  ui::TScriptedUi& ui = rig.ui;  // the rig's scripted services are the ones in force
  std::string outside, folder;
  TBTEXE* exe = nullptr;
  TBTEmailSenden* mailer = nullptr;
  TBTFileWrite* writer = nullptr;
  std::vector<std::string> started;
};

TEST(TrustRule, HostileProjectAsksOnceNoKeepsItIdleYesIsRememberedUntilASettingChanges) {
  LanguageIndex = 1;
  Hostile h;
  {
    h.ui.Answers = {ui::idNo};
    example::ExampleRun run(h.rig);
    ASSERT_EQ(h.ui.Boxes.size(), 1u);
    const std::string& text = h.ui.Boxes[0].Text;
    // Every actor is listed with what it will do.
    for (const std::string& want : {std::string("starts: /bin/sh -c \"id > file\""),
                                    "sends mail through 127.0.0.1:1, to: x@example.org, attachments: " + h.outside + "secret.txt",
                                    "writes to: " + h.outside + "victim.sh"})
      EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    EXPECT_EQ(h.ui.Boxes[0].ButtonSet, ui::Buttons::YesNo);
    // No: nothing started, nothing written, nothing mailed.
    h.Act();
    Fall(*h.mailer, 0);
    h.mailer->Outbox().WaitIdle();
    EXPECT_TRUE(h.started.empty());
    EXPECT_EQ(h.Victim(), "#!/bin/sh\n");
    EXPECT_EQ(h.mailer->Outbox().Failed() + h.mailer->Outbox().Sent(), 0);
  }
  {
    // Asked again at the next start; Yes lets everything act.
    h.ui.Answers = {ui::idYes};
    example::ExampleRun run(h.rig);
    ASSERT_EQ(h.ui.Boxes.size(), 2u);
    h.Act();
    EXPECT_EQ(h.started, (std::vector<std::string>{"/bin/sh -c \"id > file\""}));
    EXPECT_EQ(h.Victim().size(), std::string("#!/bin/sh\n").size() + 1);
  }
  {
    // Remembered: the next run asks nothing.
    example::ExampleRun run(h.rig);
    EXPECT_EQ(h.ui.Boxes.size(), 2u);
    EXPECT_FALSE(h.exe->OutsideIdle);
  }
  // A changed setting is another action: asked again, and No keeps only the run idle.
  h.exe->Parameters = "-c \"rm -rf ~\"";
  {
    h.ui.Answers = {ui::idNo};
    example::ExampleRun run(h.rig);
    ASSERT_EQ(h.ui.Boxes.size(), 3u);
    EXPECT_NE(h.ui.Boxes[2].Text.find("rm -rf"), std::string::npos);
    EXPECT_TRUE(h.exe->OutsideIdle);
    EXPECT_TRUE(h.writer->OutsideIdle);
  }
  // Saved by the user under another name while a refused setting stood, then set back to what
  // was allowed: the start names nothing in the project's folder, so the new files beside it
  // change nothing and the answer carries over; saved again under another name, it still does.
  ASSERT_TRUE(h.rig.project.SaveProject(h.folder + "Copy.prj"));
  h.exe->Parameters = "-c \"id > file\"";
  {
    h.ui.Answers = {ui::idYes};
    example::ExampleRun run(h.rig);
    EXPECT_EQ(h.ui.Boxes.size(), 3u);
    EXPECT_FALSE(h.exe->OutsideIdle);
  }
  ASSERT_TRUE(h.rig.project.SaveProject(h.folder + "Copy2.prj"));
  {
    example::ExampleRun run(h.rig);
    EXPECT_EQ(h.ui.Boxes.size(), 3u);
  }
  // A compiled program asks nothing: it does what its maker allowed when compiling (here
  // nothing), the rest stays idle.
  h.rig.project.CompiledMode = true;
  {
    example::ExampleRun run(h.rig);
    EXPECT_EQ(h.ui.Boxes.size(), 3u);
    EXPECT_TRUE(h.exe->OutsideIdle);
  }
  h.rig.project.CompiledMode = false;
  LanguageIndex = 0;
}

TEST(TrustRule, WorkInsideItsOwnFoldersAsksNothingAndTheQuestionSpeaksThreeLanguages) {
  FreshTrust fresh;
  ProjectRig rig;
  ui::TScriptedUi& ui = rig.ui;
  TPlatine& b = rig.project.MainPlatine();
  auto* writer = static_cast<TBTFileWrite*>(&rig.Drop(b, "TBTFileWrite", 200, 200));
  auto* sampler = static_cast<TBTSampler*>(&rig.Drop(b, "TBTSampler", 800, 200));
  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "Own.prj"));
  writer->FileName = rig.dir + "bytes.bin";
  sampler->UseFile = true;
  sampler->SampleFile = "Samples.dat";  // found nowhere: the data folder
  {
    // Wherever the program was started from: the working folder has no say in what is its own.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(rig.dir);
    example::ExampleRun run(rig);
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes[0].Text;
    std::filesystem::current_path(cwd);
  }
  const std::vector<TOutsideAction> one{{nullptr, "x", "y"}};
  const std::pair<int, const char*> heads[] = {{0, "außerhalb des Programms"}, {1, "act outside the program"}, {2, "en dehors du programme"}};
  for (const auto& [lang, head] : heads) {
    LanguageIndex = static_cast<std::uint8_t>(lang);
    const std::string text = AnsiToUtf8(trust::QuestionText(one));
    EXPECT_NE(text.find(head), std::string::npos) << text;
    EXPECT_NE(text.find("\r- x"), std::string::npos) << text;
  }
  LanguageIndex = 0;
  // A setting with a line break cannot pass for a line of the list; a long list is all there.
  std::vector<TOutsideAction> many(25, TOutsideAction{nullptr, "a\rb", "s"});
  const std::string text = trust::QuestionText(many);
  EXPECT_EQ(text.find("a\rb"), std::string::npos);
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = text.find("\r- a b", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 25u);
}

// On a disk that keeps no modes (a FAT or exFAT stick through FUSE) every file shows the execute
// bit: the project's readers and writer of its own files there ask nothing; a file that begins
// as a program is code there as anywhere and is not the project's own. Every read asked.
TEST(TrustRule, OnADiskWithoutModesTheProjectsOwnFilesAreItsOwn) {
  FreshTrust fresh;
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  auto* line = static_cast<TBTFileReadLine*>(&rig.Drop(b, "TBTFileReadLine", 200, 200));
  auto* bytes = static_cast<TBTFileRead*>(&rig.Drop(b, "TBTFileRead", 400, 200));
  auto* writer = static_cast<TBTFileWrite*>(&rig.Drop(b, "TBTFileWrite", 600, 200));
  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "Stick.prj"));
  for (const char* f : {"log.txt", "table.bin", "out.bin"}) {
    ASSERT_TRUE(files::WriteAllAtomic(rig.dir + f, std::string("12\n")));
    ::chmod((rig.dir + f).c_str(), 0755);
  }
  ASSERT_TRUE(files::WriteAllAtomic(rig.dir + "run.sh", std::string("#!/bin/sh\nexit 0\n")));
  ::chmod((rig.dir + "run.sh").c_str(), 0755);
  line->FileName = rig.dir + "log.txt";
  bytes->FileName = rig.dir + "table.bin";
  writer->FileName = rig.dir + "out.bin";
  struct StandIn {
    explicit StandIn(const std::string& folder) {
      disk::TDisk stick;
      stick.kind = "vfat";
      stick.keepsModes = false;
      disk::SetDiskForTests(folder, stick);
    }
    ~StandIn() { disk::SetDiskForTests("", {}); }
  } stick(std::filesystem::canonical(rig.dir).string());
  EXPECT_TRUE(trust::Collect(b).empty()) << trust::Collect(b).front().What;
  bytes->FileName = rig.dir + "run.sh";
  const auto acts = trust::Collect(b);
  ASSERT_EQ(acts.size(), 1u);
  EXPECT_NE(acts[0].What.find("run.sh"), std::string::npos) << acts[0].What;
}

// The mail act says who receives the mail: its fixed recipients and, with "$TO" wired, any
// address at all; a wire added later is another act.
TEST(TrustRule, MailActNamesItsRecipientsAndAnyAddressItsInputNames) {
  FreshTrust fresh;
  ProjectRig rig;
  auto* mailer = static_cast<TBTEmailSenden*>(&rig.Drop(rig.project.MainPlatine(), "TBTEmailSenden", 200, 200));
  mailer->Host = "smtp.example.org";
  mailer->Port = 25;
  const std::vector<std::string> fixed = {"boss@example.org", " ops@example.org\r"};
  const struct {
    int lang;
    bool recipients, wired;
    const char* line;
  } cases[] = {
      {1, true, false, "sends mail through smtp.example.org:25, to: boss@example.org, ops@example.org"},
      {1, true, true, "sends mail through smtp.example.org:25, to: boss@example.org, ops@example.org and any address its input names"},
      {1, false, true, "sends mail through smtp.example.org:25, to any address its input names"},
      {0, true, true,
       "sendet E-Mail über smtp.example.org:25, an: boss@example.org, ops@example.org und jede Adresse, die sein Eingang nennt"},
      {0, false, true, "sendet E-Mail über smtp.example.org:25, an jede Adresse, die sein Eingang nennt"},
      {2, true, true,
       "envoie des e-mails par smtp.example.org:25, à : boss@example.org, ops@example.org et toute adresse que nomme son entrée"},
      {2, false, true, "envoie des e-mails par smtp.example.org:25, à toute adresse que nomme son entrée"},
  };
  std::string unwired, wired;
  for (const auto& c : cases) {
    LanguageIndex = static_cast<std::uint8_t>(c.lang);
    mailer->Recipients = c.recipients ? fixed : std::vector<std::string>{};
    mailer->Input(1).Connected = c.wired;
    std::vector<TOutsideAction> out;
    mailer->OutsideActions(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(out[0].What), c.line);
    if (c.recipients) (c.wired ? wired : unwired) = out[0].Settings;
  }
  EXPECT_NE(wired, unwired);
  LanguageIndex = 0;
}

// The shipped examples ask exactly when they act outside: test_shipped checks it in every language.

TEST(TrustRule, SamplerWritesOverAScriptOnlyWhenAllowed) {
  FreshTrust fresh;
  ProjectRig rig;
  ui::TScriptedUi& ui = rig.ui;
  const std::string outside = files::TempDir() + "trust_sampler/";
  std::filesystem::remove_all(outside);
  files::MakeDirs(outside);
  const std::string script = outside + "login.sh";
  ASSERT_TRUE(files::WriteAllAtomic(script, std::string("echo hello\n")));
  auto* s = static_cast<TBTSampler*>(&rig.Drop(rig.project.MainPlatine(), "TBTSampler", 200, 200));
  s->UseFile = true;
  s->SampleFile = script;
  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "Sampler.prj"));
  ui.Answers = {ui::idNo};
  example::ExampleRun run(rig);
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_NE(ui.Boxes[0].Text.find(script), std::string::npos);
  // Record, then stop recording: the sample file would be written now.
  TBauteilPin high, low;
  high.Val = 5;
  low.Val = 0;
  s->Input(0).Source = &high;
  s->Input(1).Source = &high;
  s->Calculate();
  s->Input(0).Source = &low;
  s->Calculate();
  auto bytes = files::ReadAll(script);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "echo hello\n");
  std::filesystem::remove_all(outside);
}

}  // namespace
