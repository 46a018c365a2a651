// The user library component with small libraries of our own that export the calling
// interface: pins and names as the library reports them, the step with values and texts, the
// library's memory saved with the project, and the user's permission before a project's
// library is loaded.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>

#include "StrRig.h"
#include "common/PrivateHome.h"
#include "components/strings/SystemComponents.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Stream.h"
#include "panel/PanelDocument.h"
#include "panel/dialogs/DLG_DLL.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"
#include "platform/UiServices.h"

namespace {

const std::string kLibA = std::string(KEL_USERLIB_DIR) + "TestLibA.so";
const std::string kLibB = std::string(KEL_USERLIB_DIR) + "TestLibB.so";
const std::string kLibC = std::string(KEL_USERLIB_DIR) + "TestLibC.so";

std::string Scratch(const std::string& name) {
  std::string dir = files::TempDir() + name + "/";
  std::filesystem::remove_all(dir);
  files::MakeDirs(dir);
  return dir;
}

// The permission store starts empty for every test.
struct FreshPermissions {
  FreshPermissions() {
    UsePrivateHome();
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
  }
  ~FreshPermissions() { files::RemoveFile(files::SettingsDir() + "Trust.ini"); }
};

TEST(UserLibrary, PinsNamesStepAndTexts) {
  FreshPermissions fresh;
  ui::ScopedScriptedUi ui;
  ui.Answers = {ui::idYes};
  StrRig rig;
  auto dll = Make<TBTDLL>();
  dll->SetNumber(4);
  ASSERT_TRUE(dll->LoadLibrary(kLibA));
  ASSERT_EQ(ui.Boxes.size(), 1u);  // the user was asked once
  EXPECT_NE(ui.Boxes[0].Text.find(kLibA), std::string::npos);
  // NumInputs says 3, CNumInputsEx 5: the later one wins. GetInputName wins over InputName.
  ASSERT_EQ(dll->InputCount(), 5);
  ASSERT_EQ(dll->OutputCount(), 3);
  const char* const in[] = {"$T", "A", "B", "C", "D"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dll->Input(i).Name(), in[i]);
  // Channel 0 is the top output (the last in the list); names are cut to ten characters.
  EXPECT_EQ(dll->Output(2).Name(), "SUM");
  EXPECT_EQ(dll->Output(1).Name(), "$ECHO");
  EXPECT_EQ(dll->Output(0).Name(), "COUNT_OF_S");
  EXPECT_EQ(dll->User[8], 42.0L);  // the start values ran

  rig.Text(*dll, 0, std::string(1500, 'x'));
  rig.Num(*dll, 1, 1);
  rig.Num(*dll, 2, 2);
  rig.Num(*dll, 3, 3);  // input 4 open: reaches the library as 5
  dll->SimStart();
  EXPECT_EQ(dll->User[10], 1.0L);
  dll->Calculate();
  EXPECT_EQ(dll->Output(2).Val, 11.0L);
  EXPECT_EQ(dll->Output(1).Text, std::string(1000, 'x'));  // the first 1000 characters only
  EXPECT_EQ(dll->Output(1).Val, 1000.0L);
  EXPECT_EQ(dll->Output(0).Val, 1.0L);
  EXPECT_EQ(dll->User[9], 4.0L);  // the instance number in cell 100 before the call
  // An inverted open input reads 0.
  dll->Input(4).Inverted = true;
  dll->Calculate();
  EXPECT_EQ(dll->Output(2).Val, 6.0L);
  EXPECT_EQ(dll->Output(0).Val, 2.0L);
  dll->SimStop();
  EXPECT_EQ(dll->User[11], 1.0L);
  EXPECT_NE(dll->GetHinweistext().find("\rTestLibA.so"), std::string::npos);
}

TEST(UserLibrary, UnderscoreNamesBothFamiliesAndCountsBeyondTheArrays) {
  FreshPermissions fresh;
  ui::ScopedScriptedUi ui;
  ui.Answers = {ui::idYes, ui::idYes};
  StrRig rig;
  auto b = Make<TBTDLL>();
  ASSERT_TRUE(b->LoadLibrary(kLibB));
  ASSERT_EQ(b->InputCount(), 1);
  ASSERT_EQ(b->OutputCount(), 1);
  rig.Num(*b, 0, 7);
  b->SimStart();
  b->Calculate();
  b->Calculate();
  // Calculate and CCalculate are both called; the second one's outputs stand.
  EXPECT_EQ(b->Output(0).Val, 14.0L);
  EXPECT_EQ(b->User[3], 2.0L);
  // 200 inputs do not fit 101 cells: the library is refused and the component has no pins.
  auto c = Make<TBTDLL>();
  EXPECT_FALSE(c->LoadLibrary(kLibC));
  EXPECT_EQ(c->Lib(), nullptr);
  EXPECT_EQ(c->InputCount(), 0);
  EXPECT_EQ(c->OutputCount(), 0);
  c->SimStart();
  c->Calculate();
  // A file that is no library, and a bare name the loader would search for, load nothing.
  auto d = Make<TBTDLL>();
  EXPECT_FALSE(d->LoadLibrary("libc.so.6"));
  EXPECT_EQ(d->Path, "libc.so.6");
  EXPECT_EQ(ui.Boxes.size(), 2u);  // nothing to ask for a library that cannot be read
}

// A project with the library component, saved, opened again elsewhere and run.
TEST(UserLibrary, MemoryTravelsWithTheProjectAndOpeningNeverLoads) {
  FreshPermissions fresh;
  ui::ScopedScriptedUi ui;
  const std::string dir = Scratch("userlib_project");
  const std::string lib = dir + "TestLibA.so";
  ASSERT_TRUE(files::WriteAllAtomic(lib, *files::ReadAll(kLibA)));
  {
    TPanelDocument panel;
    TProject project{&panel};
    // The project exists first, as the user's project does: its folder is the current one.
    ASSERT_TRUE(project.SaveProject(dir + "Lib.prj"));
    ASSERT_TRUE(project.OpenProject(dir + "Lib.prj"));
    auto& dll = Place<TBTDLL>(project.MainPlatine(), 400, 400);
    ui.Answers = {ui::idYes};
    ASSERT_TRUE(dll.LoadLibrary(lib));
    TPlatine& b = project.MainPlatine();
    b.SimStart();
    for (int i = 0; i < 3; ++i) b.Step();
    b.SimStop();
    EXPECT_EQ(dll.User[7], 3.0L);
    ASSERT_TRUE(project.SaveProject(dir + "Lib.prj"));
  }
  const std::size_t asked = ui.Boxes.size();
  auto find = [](TProject& p) -> TBTDLL* {
    for (const auto& o : p.MainPlatine().Objects())
      if (auto* d = dynamic_cast<TBTDLL*>(o.get())) return d;
    return nullptr;
  };
  {
    // The same project again: its library is allowed, but opening still loads nothing.
    TPanelDocument panel;
    TProject project{&panel};
    ASSERT_TRUE(project.OpenProject(dir + "Lib.prj"));
    TBTDLL* dll = find(project);
    ASSERT_TRUE(dll);
    EXPECT_EQ(dll->Lib(), nullptr);
    EXPECT_EQ(dll->User[7], 3.0L);
    EXPECT_EQ(dll->InputCount(), 5);  // the pins of the record
    EXPECT_EQ(ui.Boxes.size(), asked);
    // The run loads it without asking again, with the library's memory of the project.
    project.MainPlatine().SimStart();
    ASSERT_NE(dll->Lib(), nullptr);
    EXPECT_EQ(ui.Boxes.size(), asked);
    EXPECT_EQ(dll->Input(1).Name(), "A");
    project.MainPlatine().Step();
    EXPECT_EQ(dll->User[7], 4.0L);
    project.MainPlatine().SimStop();
  }
  // A copy of the project in another folder is another project: asked at its run start.
  const std::string other = Scratch("userlib_other");
  ASSERT_TRUE(files::WriteAllAtomic(other + "Lib.prj", *files::ReadAll(dir + "Lib.prj")));
  for (ui::Answer answer : {ui::idNo, ui::idYes}) {
    TPanelDocument panel;
    TProject project{&panel};
    ASSERT_TRUE(project.OpenProject(other + "Lib.prj"));
    TBTDLL* dll = find(project);
    ASSERT_TRUE(dll);
    EXPECT_EQ(dll->Path, lib);
    ui.Answers = {answer};
    const std::size_t before = ui.Boxes.size();
    project.MainPlatine().SimStart();
    EXPECT_EQ(ui.Boxes.size(), before + 1);
    EXPECT_EQ(dll->Lib() != nullptr, answer == ui::idYes);
    project.MainPlatine().Step();
    // Refused: no call, the memory as stored; allowed: it runs on.
    EXPECT_EQ(dll->User[7], answer == ui::idYes ? 4.0L : 3.0L);
    EXPECT_EQ(dll->InputCount(), 5);
    project.MainPlatine().SimStop();
  }
  // A library that changed since it was allowed is asked for again; what was allowed is for
  // the component that loads it.
  {
    TPanelDocument panel;
    TProject project{&panel};
    ASSERT_TRUE(project.OpenProject(other + "Lib.prj"));
    EXPECT_TRUE(userlib::IsAllowed(lib, find(project)));
    EXPECT_FALSE(userlib::IsAllowed(lib));
    ASSERT_TRUE(files::WriteAllAtomic(lib, *files::ReadAll(kLibB)));
    EXPECT_FALSE(userlib::IsAllowed(lib, find(project)));
  }
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(other);
}

// What is allowed is what is loaded: the bytes hashed are read from the descriptor the loader
// opens, and a library that would find its dependencies in a folder the user can write is
// refused, since those could change unseen by its hash.
TEST(UserLibrary, AllowanceCoversTheLoadedBytesAndWritableSearchPathsAreRefused) {
  FreshPermissions fresh;
  ui::ScopedScriptedUi ui;
  const std::string dir = Scratch("userlib_paths");
  const std::string plain = dir + "Plain.so", origin = dir + "Origin.so";
  ASSERT_TRUE(files::WriteAllAtomic(plain, *files::ReadAll(kLibA)));
  ASSERT_TRUE(files::WriteAllAtomic(origin, *files::ReadAll(std::string(KEL_USERLIB_DIR) + "TestLibR.so")));
  ui.Answers = {ui::idYes, ui::idYes};
  auto a = Make<TBTDLL>();
  EXPECT_TRUE(a->LoadLibrary(plain));
  auto r = Make<TBTDLL>();
  EXPECT_FALSE(r->LoadLibrary(origin));
  EXPECT_EQ(r->Lib(), nullptr);
  EXPECT_EQ(ui.Boxes.size(), 1u);  // refused before anything is asked
  // Allowed, then the file replaced under the same name: not loaded until asked again.
  ASSERT_TRUE(files::WriteAllAtomic(plain, *files::ReadAll(kLibB)));
  EXPECT_FALSE(userlib::IsAllowed(plain));
  EXPECT_EQ(userlib::Open(plain), nullptr);
  const std::size_t asked = ui.Boxes.size();
  ui.Answers = {ui::idNo};
  EXPECT_EQ(userlib::Open(plain, true), nullptr);
  EXPECT_EQ(ui.Boxes.size(), asked + 1);
  std::filesystem::remove_all(dir);
}

// A library shipped with a project that needs another library by its path (a "/" in its
// DT_NEEDED) would have the loader open that path as it stands - a file anyone may swap after
// Yes, unseen by the hash: refused before anything is asked.
TEST(UserLibrary, DependencyNamedByPathIsRefusedBeforeTheQuestion) {
  FreshPermissions fresh;
  ui::ScopedScriptedUi ui;
  const std::string dir = Scratch("userlib_needed");
  const std::string lib = dir + "Shipped.so";
  ASSERT_TRUE(files::WriteAllAtomic(lib, *files::ReadAll(std::string(KEL_USERLIB_DIR) + "TestLibP.so")));
  ui.Answers = {ui::idYes};
  auto d = Make<TBTDLL>();
  EXPECT_FALSE(d->LoadLibrary(lib));
  EXPECT_EQ(d->Lib(), nullptr);
  EXPECT_TRUE(ui.Boxes.empty());
  EXPECT_EQ(userlib::Open(lib, true), nullptr);
  EXPECT_TRUE(ui.Boxes.empty());
  std::filesystem::remove_all(dir);
}

TEST(UserLibrary, RecordIsByteExactAndKeepsTheMemory) {
  auto dll = Make<TBTDLL>();
  dll->Path = "/nowhere/UserLib.so";
  dll->User[7] = 3.25L;
  dll->User[100] = 2;
  ByteBuffer rec;
  {
    TWriter w(rec);
    dll->writeToStream(w);
  }
  auto back = Make<TBTDLL>();
  TReader r(rec, 44);
  back->readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(back->User[7], 3.25L);
  EXPECT_EQ(back->DUser[7], 3.25);
  EXPECT_EQ(back->Path, FindDataFile("/nowhere/UserLib.so"));
  back->Path = dll->Path;
  ByteBuffer again;
  {
    TWriter w(again);
    back->writeToStream(w);
  }
  EXPECT_EQ(again, rec);
  // Version 4 records have no memory yet.
  auto old = Make<TBTDLL>();
  old->ClassDataVersion = 4;
  ByteBuffer v4;
  {
    TWriter w(v4);
    old->TGrundBT::writeToStream(w);
    w.String("x.so");
  }
  TReader r4(v4, 44);
  old->readFromStream(r4, 44);
  EXPECT_TRUE(r4.AtEnd());
  EXPECT_EQ(old->ClassDataVersion, 5);
}

TEST(UserLibrary, ImportFormListsConfiguresAndImports) {
  FreshPermissions fresh;
  ui::ScopedScriptedUi ui;
  auto dll = Make<TBTDLL>();
  dll->SetNumber(2);  // what the form allows is for this component as it is numbered
  TDLLDialogRequest request{dll.get(), kLibA};
  {
    // Not allowed yet: the form loads nothing of it.
    TDLLDlg form(request);
    ASSERT_EQ(form.List->count(), 1);
    EXPECT_EQ(form.List->item(0)->text().toStdString(), "Keine Funktionen importiert.");
    EXPECT_FALSE(form.ConfigureBtn->isEnabled());
    // Picked in the file dialog: the user's own choice needs no question.
    ui.Files = {kLibA};
    form.ImportBtn->click();
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(ui.Dialogs.back().Setup.Filter, "Dynamic Link Libraries (*.so)|*.so");
    std::vector<std::string> lines;
    for (int i = 0; i < form.List->count(); ++i) lines.push_back(form.List->item(i)->text().toStdString());
    EXPECT_EQ(lines, (std::vector<std::string>{"NumInputs = 3", "NumOutputs = 3", "CNumInputsEx", "InputName",
                                               "GetInputName", "OutputName", "SimStart", "SimStop", "CalculateEx",
                                               "Configure"}));
    ASSERT_TRUE(form.ConfigureBtn->isEnabled());
    form.ConfigureBtn->click();
    EXPECT_EQ(dll->User[12], 7.0L);
    if (const char* dir = std::getenv("KEL_RENDER_DIR"); dir && *dir)
      form.grab().save(QString::fromStdString(std::string(dir) + "/dll_import_form.png"));
  }
  // The component's dialog: OK loads the chosen library and sets the pins.
  SetDLLDialog([](TDLLDialogRequest& r) {
    r.Path = kLibA;
    return 1;
  });
  EXPECT_EQ(dll->Eigenschaften(), 1);
  SetDLLDialog(nullptr);
  EXPECT_TRUE(ui.Boxes.empty());
  ASSERT_NE(dll->Lib(), nullptr);
  EXPECT_EQ(dll->InputCount(), 5);
  EXPECT_EQ(dll->User[100], 2.0L);
  // Without a form the dialog answers Cancel and changes nothing.
  EXPECT_EQ(dll->Eigenschaften(), 2);
  EXPECT_EQ(dll->InputCount(), 5);
}

}  // namespace
