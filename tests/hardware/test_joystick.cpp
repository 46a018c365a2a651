// Joystick and game pad on fake controllers: scaling, the 25 ms poll, hat and buttons, js event
// records through a pipe, the joystick choice that keeps each controller's own number (also in
// the connections dialog), records and settings, and a smoke test on a real /dev/input/js0.
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <linux/joystick.h>
#include <unistd.h>

#include <cstring>

#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/FakeJoystick.h"
#include "hardware/HardwareConnections.h"
#include "hardware/Pin_edit.h"
#include "hardware/joystick/Io_joyst.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {

// Puts the interface on a clock and controllers that the test moves by hand. Nothing is read until
// a step is made, and a step reads only when the poll interval has passed.
class JoystickTest : public SerialTest {
 protected:
  ScopedFakeClock clock;
  TFakeJoyBackend pads;

  // A step of the interface 30 ms after the last.
  void StepAfter(TIOInterface& d, double ms = 30) {
    clock.AdvanceMs(ms);
    d.MachEsJetzt();
  }
  // The number counts from 1, so number 1 is controller 0, and 0 means none. UpdatePorts hands it
  // to the ports and must come before SimStart, which looks for the controller.
  static void Start(TIOInterface& d, int number) {
    d.BaseAddress = static_cast<std::uint16_t>(number);
    d.UpdatePorts();
    d.SimStart();
  }
};

// Copies the kernel's own struct, so the bytes have the layout a read from a js device delivers: 8
// bytes, of which the first four are the time.
std::vector<std::uint8_t> JsEvent(std::uint8_t type, std::uint8_t number, std::int16_t value, std::uint32_t time = 0) {
  js_event e{time, value, type, number};
  std::vector<std::uint8_t> b(sizeof e);
  std::memcpy(b.data(), &e, sizeof e);
  return b;
}

}  // namespace

TEST_F(JoystickTest, NumberZeroQueriesNothingAndAxesScaleWithYUp) {
  pads.Plug(0);
  TJoystick none;
  Start(none, 0);
  StepAfter(none);
  EXPECT_EQ(pads.Queries, 0) << "number 0 queries nothing";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(none.Port(0).Pin(i).Val, 0.0L);
  none.SimStop();

  // The raw range 0 to 65535 maps to -100 to 100, with Y negated. Its middle is 32767.5, so a
  // centred 32768 gives 32768 * 200 / 65535 - 100 = 0.0015259 and not zero.
  struct Case {
    std::uint16_t raw;
    double x, y;
  } cases[] = {{0, -100, 100}, {65535, 100, -100}, {32768, 0.0015259, -0.0015259}};
  for (const Case& c : cases) {
    TJoystick js;
    pads.Plug(0).Axes = {c.raw, c.raw, c.raw, 0, 0, 0};
    Start(js, 1);
    StepAfter(js);
    EXPECT_NEAR(static_cast<double>(js.Port(0).Pin(0).Val), c.x, 1e-6) << c.raw;
    EXPECT_NEAR(static_cast<double>(js.Port(0).Pin(1).Val), c.y, 1e-6) << c.raw;
    js.SimStop();
  }
}

TEST_F(JoystickTest, StepsTenMillisecondsApartReadOnceAFailingQueryKeepsThePins) {
  pads.Plug(0).Buttons = 0b0101;
  TJoystick js;
  Start(js, 1);
  // Counted from here because the start may query too; only the queries of the steps matter below.
  const int atStart = pads.Queries;
  StepAfter(js, 30);
  StepAfter(js, 10);
  StepAfter(js, 10);
  // One query per port and reading.
  EXPECT_EQ(pads.Queries - atStart, 2) << "two steps 10 ms apart after a read: no new read";
  // Now 30 ms have passed since the last read, so both ports, axes and buttons, query once more.
  StepAfter(js, 10);
  EXPECT_EQ(pads.Queries - atStart, 4);
  const Value expect[] = {5, 0, 5, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(js.Port(1).Pin(i).Val, expect[i]) << "B" << i;
  pads.SetFailing(0, true);
  // With the buttons released, a read that got through would clear the pin; it stays at 5 only
  // because the query failed.
  pads.Plug(0).Buttons = 0;
  StepAfter(js);
  EXPECT_EQ(js.Port(1).Pin(0).Val, 5.0L) << "a failed query keeps the pins";
  js.SimStop();

  // Absent at start: idle for the run, no query in the steps.
  TJoystick absent;
  Start(absent, 5);
  // Taken after the start, whose own look for controller 4 is allowed.
  const int q = pads.Queries;
  StepAfter(absent);
  EXPECT_EQ(pads.Queries, q);
}

TEST_F(JoystickTest, GamePadHatButtonsAndTheRecordedEventsThroughAPipe) {
  int fds[2];
  // The read end must not block: a step that finds the pipe empty has to go on instead of waiting
  // for events.
  ASSERT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
  pads.PlugPipe(0, fds[0]);
  // Axis numbers of a common pad: 0 X, 1 Y, 2 Z, 3 RX (U), 4 RY (V), 5 RZ (R), 6 hat X, 7 hat Y.
  std::vector<std::uint8_t> events;
  auto add = [&](std::vector<std::uint8_t> e) { events.insert(events.end(), e.begin(), e.end()); };
  // The kernel marks the state it reports on opening with JS_EVENT_INIT; such an event must set
  // the axis like any other.
  add(JsEvent(JS_EVENT_AXIS | JS_EVENT_INIT, 0, -32767));
  add(JsEvent(JS_EVENT_AXIS, 1, -32767));
  add(JsEvent(JS_EVENT_AXIS, 5, 32767));
  add(JsEvent(JS_EVENT_AXIS, 6, 32767));   // right
  add(JsEvent(JS_EVENT_AXIS, 7, -32767));  // up
  add(JsEvent(JS_EVENT_BUTTON, 0, 1));
  add(JsEvent(JS_EVENT_BUTTON, 2, 1));
  add(JsEvent(JS_EVENT_BUTTON, 200, 1));   // beyond the mask: ignored
  add(JsEvent(JS_EVENT_AXIS, 250, 1));     // beyond the axis map: ignored
  // Half a record first: it waits for its rest.
  ASSERT_EQ(::write(fds[1], events.data(), 4), 4);
  TGamePad pad;
  Start(pad, 1);
  ASSERT_EQ(::write(fds[1], events.data() + 4, events.size() - 4), static_cast<ssize_t>(events.size() - 4));
  StepAfter(pad);
  EXPECT_EQ(pad.Port(0).Pin(0).Val, -100.0L);
  EXPECT_EQ(pad.Port(0).Pin(1).Val, 100.0L) << "Y points up";
  EXPECT_EQ(pad.Port(0).Pin(5).Val, 100.0L) << "R from RZ";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pad.Port(1).Pin(i).Val, 0.0L) << "up-right is none of the four";
  EXPECT_EQ(pad.Port(1).Pin(4).Val, 45.0L);
  // The port has a single pin that carries the button mask as a number: bit 0 and bit 2 make 1 + 4
  // = 5.
  EXPECT_EQ(pad.Port(2).Pin(0).Val, 5.0L) << "buttons 1 and 3";

  // The same pins from a state set by hand.
  TFakeJoyBackend byHand;
  auto& s = byHand.Plug(0);
  // Axes that had no event rest at 32768, and event values -32767 and 32767 become 0 and 65535.
  s.Axes = {0, 0, 32768, 32768, 32768, 65535};
  s.Pov = 4500;
  s.Buttons = 5;
  TGamePad same;
  Start(same, 1);
  StepAfter(same);
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < same.Port(p).PinCount(); ++i)
      EXPECT_EQ(same.Port(p).Pin(i).Val, pad.Port(p).Pin(i).Val) << p << "/" << i;
  // Centred and straight directions.
  struct Hat {
    // Directions are hundredths of a degree, clockwise from up. The pins are left, right, up and
    // down, so 9000 sets pin 1 and the centred value sets none.
    std::uint16_t pov;
    int pin;
  } hats[] = {{0, 2}, {9000, 1}, {18000, 3}, {27000, 0}, {joy::kPovCentred, -1}};
  for (Hat h : hats) {
    s.Pov = h.pov;
    StepAfter(same);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(same.Port(1).Pin(i).Val, i == h.pin ? 5.0L : 0.0L) << h.pov;
  }
  // The loop ended on the centred hat, whose 65535 hundredths appear unchanged as an angle of
  // 655.35.
  EXPECT_EQ(same.Port(1).Pin(4).Val, 655.35L);
  // Hat Y grows downwards: (1, 1) is down-right at 135 degrees, (-1, -1) up-left at 315.
  EXPECT_EQ(joy::HatToPov(1, 1), 13500);
  EXPECT_EQ(joy::HatToPov(-1, -1), 31500);
  ::close(fds[0]);
  ::close(fds[1]);
}

// Controller 1 is absent, so list position and controller number differ: entry 2 reads "Joystick
// #3" and must store 3. Storing the position would select a controller that is not there.
TEST_F(JoystickTest, TheChoiceKeepsEachControllersNumber) {
  pads.Plug(0);
  pads.Plug(2);
  TJoystick js;
  ScriptedOptionsDialog dlg;
  js.KonfigDlg = &dlg;
  js.getKonfigData();
  auto& row = dlg.RowNamed("Joystick");
  EXPECT_EQ(row.Items(), (std::vector<std::string>{Translate("Kein"), "Joystick #1", "Joystick #3"}));
  row.SetItemIndex(2);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  js.setKonfigData();
  // The dialog is local and the pin editor was handed the interface's ports, so both links are cut
  // before the run.
  js.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(js.BaseAddress, 3) << "\"Joystick #3\" is identifier 2";
  // The two controllers stand at opposite ends, so 100 can only come from controller 2, while
  // controller 0 would give -100.
  pads.Plug(2).Axes[0] = 65535;
  pads.Plug(0).Axes[0] = 0;
  js.SimStart();
  StepAfter(js);
  EXPECT_EQ(js.Port(0).Pin(0).Val, 100.0L) << "controller 2 is read";
  js.SimStop();

  // The connections dialog's row: the same list, the stored number kept.
  TMemIniFile ini;
  js.SaveSettings(ini, "JS1");
  EXPECT_EQ(ini.ReadInteger("JS1", "Joystick#", -1), 3);
  THardwareConnections model;
  model.LoadFromIni(ini);
  ASSERT_EQ(model.Rows().size(), 1u);
  TConnectionEditor e;
  ASSERT_TRUE(model.EditorFor(0, e));
  EXPECT_EQ(e.Items, (std::vector<std::string>{Translate("Kein"), "Joystick #1", "Joystick #3"}));
  // Again the position in the list, not the stored 3; ApplyEdit translates it back into the
  // number.
  EXPECT_EQ(e.Index, 2);
  e.Index = 1;
  model.ApplyEdit({0}, 0, e);
  EXPECT_EQ(model.Rows()[0].Value, "1");
  e.Index = 2;
  model.ApplyEdit({0}, 0, e);
  EXPECT_EQ(model.Rows()[0].Value, "3");
  model.SaveToIni(ini);
  TJoystick back;
  back.LoadSettings(ini, "JS1");
  // Read from the port, not the interface, to show that loading the settings passes the number on.
  EXPECT_EQ(back.Port(0).BaseAddress, 3);
}

TEST_F(JoystickTest, RecordsAndTexts) {
  TJoystick js;
  js.BaseAddress = 3;
  js.UpdatePorts();
  const ByteBuffer rec = RecordOf(js);
  ExpectGoldenRecord(rec, "joystick.rec");
  TJoystick back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.BaseAddress, 3);
  EXPECT_EQ(RecordOf(back), rec);
  TGamePad pad;
  pad.BaseAddress = 1;
  const ByteBuffer prec = RecordOf(pad);
  ExpectGoldenRecord(prec, "gamepad.rec");
  TGamePad pback;
  TReader pr(prec);
  pback.readFromStream(pr);
  EXPECT_EQ(RecordOf(pback), prec);
  // Six axes, four hat directions with the angle, and one pin for the button mask.
  EXPECT_EQ(pad.InputPinCount(), 12);
  EXPECT_EQ(pad.OutputCount, 0);
  const char* axes[] = {"Joystick-Achsen", "Joystick axes", "Axes joystick"};
  const char* names[] = {"Joystick-Interface", "Joystick interface", "Interface joystick"};
  for (int lang = 0; lang < 3; ++lang) {
    LanguageIndex = lang;
    // Built anew for each language because the texts are chosen at construction.
    TJoystick t;
    EXPECT_EQ(t.Port(0).Name, axes[lang]);
    EXPECT_EQ(t.Name, names[lang]);
    EXPECT_EQ(t.Praefix(), "JS");
  }
}

// The Linux joystick device itself, where the machine has one.
TEST_F(JoystickTest, RealJoystickSmoke) {
  if (::access("/dev/input/js0", R_OK) != 0) GTEST_SKIP() << "no readable /dev/input/js0";
  // Comes after the skip, so a machine without the device keeps the fake backend untouched.
  joy::SetBackend(nullptr);
  joy::TLinuxJoyBackend real;
  joy::TJoyState s;
  // EXPECT and not ASSERT, because a failure must still reach the line that puts the fake backend
  // back for the fixture.
  EXPECT_GE(real.NumDevs(), 1);
  EXPECT_TRUE(real.Query(0, s));
  joy::SetBackend(&pads);
}
