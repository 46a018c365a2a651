// The example project of the system components, built through the model as a user builds it
// and saved by the project writer: a switch holds a key down on the panel and a hotkey
// receiver lights an LED with it, two information components show the computer's name and the
// processor load, a slider sets the audio generator's volume, one button brings the first
// panel to the front and another opens a web page. It needs no user library.
//
// KEL_EXAMPLES_OUT=<folder> saves the project there as "Systemkomponenten.prj" (the shipped
// example is made so); the other test opens the shipped file and runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "StrRig.h"
#include "components/strings/SystemComponents.h"
#include "core/Project.h"
#include "core/Stream.h"
#include "panel/BT_SystemComponents.h"
#include "panel/PanelDocument.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/ScriptedUi.h"
#include "platform/UiServices.h"

namespace {

void Draw(TPlatine& b, TPoint p, TPoint q) {
  if (p.X == q.X && p.Y == q.Y) return;
  auto seg = std::make_unique<TSegment>(p, q);
  seg->Normalize();
  TBauteil& s = b.AddBauteil(std::move(seg));
  b.SelectAll(false);
  b.Select(&s, true);
  b.TidyWires();
  b.SelectAll(false);
}

// Across to midX, up or down, across to the pin.
void Wire(TPlatine& b, const TBauteilPin& from, const TBauteilPin& to, int midX) {
  Draw(b, {from.X, from.Y}, {midX, from.Y});
  Draw(b, {midX, from.Y}, {midX, to.Y});
  Draw(b, {midX, to.Y}, {to.X, to.Y});
}

// A component with a panel element, dropped as the library drops it, so that its element is made.
TIOBauteil* DropFront(TPlatine& b, const char* cls, int x, int y) {
  std::unique_ptr<TBauteil> obj = CreateBauteil(cls);
  obj->MoveBy({x - obj->X, y - obj->Y});
  ByteBuffer stream;
  TWriter w(stream);
  w.Integer(1);
  w.String(cls);
  obj->writeToStream(w);
  w.Boolean(false);
  b.PasteFromStream(stream, 44);
  b.EndDrag(TPlatine::kButtonLeft);
  TIOBauteil* placed = nullptr;
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->GetSelected()) placed = c;
  b.SelectAll(false);
  return placed;
}

void BuildExample(TPlatine& b) {
  // A switch holds "K" down on the panel; the receiver of "K" lights an LED.
  TIOBauteil* sw = DropFront(b, "TBTSchalter", 200, 200);
  auto& send = Place<TBTHotkey_Senden>(b, 700, 200);
  send.Hotkey.Key = 'K';
  send.SetLabel("Taste K");
  if (sw) Wire(b, sw->Output(0), send.Input(0), 560);
  auto& receive = Place<TBTHotkey_Empfangen>(b, 200, 500);
  receive.Hotkey.Key = 'K';
  TIOBauteil* led = DropFront(b, "TBTLed", 700, 500);
  if (led) Wire(b, receive.Output(0), led->Input(0), 560);
  // The computer's name and the processor load on two text displays.
  auto& name = Place<TBTStrInfo>(b, 200, 800);
  name.Item = 3;
  TIOBauteil* nameShown = DropFront(b, "TBTStrDisplay", 700, 800);
  if (nameShown) Wire(b, name.Output(1), nameShown->Input(0), 560);
  auto& load = Place<TBTStrInfo>(b, 200, 1100);
  load.Item = 72;
  TIOBauteil* loadShown = DropFront(b, "TBTStrDisplay", 700, 1100);
  if (loadShown) Wire(b, load.Output(1), loadShown->Input(0), 560);
  // A slider sets the left volume of the audio generator.
  TIOBauteil* slider = DropFront(b, "TBTSlider", 200, 1400);
  auto& snx = Place<TBtSendMessage>(b, 700, 1400);
  snx.Code = 42;
  if (slider) Wire(b, slider->Output(0), snx.Input(0), 560);
  // A button brings the first panel to the front.
  TIOBauteil* front = DropFront(b, "TBTTaster", 200, 1700);
  auto& fpa = Place<TBTFPActivate>(b, 700, 1700);
  fpa.PanelWord = 1;
  if (front) Wire(b, front->Output(0), fpa.Input(0), 560);
  // Another button opens a web page with the desktop's opener.
  TIOBauteil* web = DropFront(b, "TBTTaster", 200, 2000);
  auto& prg = Place<TBT_Str_Fest>(b, 200, 2300);
  prg.Text = "xdg-open";
  auto& par = Place<TBT_Str_Fest>(b, 200, 2500);
  par.Text = "https://www.example.org";
  auto& exec = Place<TBTEXEPARAM>(b, 900, 2200);
  Wire(b, prg.Output(0), exec.Input(0), 560);
  Wire(b, par.Output(0), exec.Input(1), 600);
  if (web) Wire(b, web->Output(0), exec.Input(5), 640);
  b.SelectAll(false);
}

std::string SourceDir() { return std::string(KEL_SOURCE_DIR) + "/"; }

template <class T>
T* First(TPlatine& b) {
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<T*>(o.get())) return c;
  return nullptr;
}

// A short run: nothing is started, the information texts stand, the slider's value goes out once.
void Check(TPlatine& b) {
  std::vector<sys::ShellRequest> started;
  sys::SetShellExecutor([&](const sys::ShellRequest& r) {
    started.push_back(r);
    return true;
  });
  std::vector<TLocalMessage> sent;
  SetLocalMessageSender([&](const TLocalMessage& m) { sent.push_back(m); });
  b.SimStart();
  for (int i = 0; i < 10; ++i) b.Step();
  b.SimStop();
  sys::SetShellExecutor(nullptr);
  SetLocalMessageSender(nullptr);
  EXPECT_TRUE(started.empty());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].WParam, 42u);
  auto* info = First<TBTStrInfo>(b);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Output(0).Text, "SYS - ComputerName");
  EXPECT_FALSE(info->Output(1).Text.empty());
}

TEST(SystemExample, BuiltSavedAndRun) {
  ui::ScopedScriptedUi ui;
  TPanelDocument panel;
  TProject project{&panel};
  BuildExample(project.MainPlatine());
  EXPECT_GE(panel.MainDesign()->ElementCount(), 7);
  Check(project.MainPlatine());
  if (const char* out = std::getenv("KEL_EXAMPLES_OUT"); out && *out) {
    ASSERT_TRUE(project.SaveProject(std::string(out) + "/Systemkomponenten.prj"));
  }
}

TEST(SystemExample, ShippedFileOpensAndRuns) {
  ui::ScopedScriptedUi ui;
  auto bytes = files::ReadAll(SourceDir() + "examples/Systemkomponenten.prj");
  ASSERT_TRUE(bytes) << "examples/Systemkomponenten.prj";
  const std::string dir = files::TempDir() + "sysexample/";
  files::MakeDirs(dir);
  ASSERT_TRUE(files::WriteAllAtomic(dir + "Systemkomponenten.prj", *bytes));
  {
    TPanelDocument panel;
    TProject project{&panel};
    ASSERT_TRUE(project.OpenProject(dir + "Systemkomponenten.prj"));
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_GE(panel.MainDesign()->ElementCount(), 7);
    Check(project.MainPlatine());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
