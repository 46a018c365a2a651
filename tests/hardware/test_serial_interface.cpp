// The serial interface base: one port object per COM number shared by its interfaces, line
// settings that travel with an interface, entries that outlive their table slot while held,
// the settings file keys, and open/close cycles while the line floods.
#include <gtest/gtest.h>

#include "SerialFixture.h"
#include "hardware/serial/Io_com.h"
#include "hardware/serial/io_User.h"
#include "platform/IniFile.h"

namespace {
class SerialBase : public SerialTest {};
}  // namespace

TEST_F(SerialBase, ASecondStartSharesTheOpenPortAndTheFirstStopClosesIt) {
  Peer(3);
  TComByteSenden sender;
  sender.SetCom(3);
  TUserInterface user;  // its defaults would close the port and set 115200 baud
  user.BaudIndex = serial::br115200;
  user.SetCom(3);
  sender.SimStart();
  ASSERT_TRUE(sender.Comm().Connected());
  const int fd = sender.Comm().Handle();
  user.SimStart();
  EXPECT_EQ(&user.Comm(), &sender.Comm());
  EXPECT_TRUE(user.Comm().Connected());
  EXPECT_EQ(user.Comm().Handle(), fd);  // not reopened
  EXPECT_EQ(user.Comm().BaudRate(), serial::br9600);  // no defaults applied
  sender.SimStop();
  EXPECT_FALSE(user.Comm().Connected());
  user.SimStop();
  EXPECT_FALSE(user.Comm().Connected());
}

TEST_F(SerialBase, ChangingTheComNumberCarriesTheLineAndKeepsTheOldObjectForItsHolders) {
  TComByteSenden a, b;
  a.SetCom(3);
  b.SetCom(3);
  a.UpdatePorts();
  b.UpdatePorts();
  serial::TCate& three = a.Comm();
  EXPECT_EQ(three.ReadBufferSize(), 16000);
  three.SetBaudRate(serial::br19200);
  three.SetParity(serial::paEven);
  three.SetDatabits(serial::db7);
  three.SetStopbits(serial::sb2);
  std::weak_ptr<serial::TCate> old = ComPortTable()[3];

  a.SetCom(4);
  serial::TCate& four = a.Comm();
  EXPECT_EQ(four.ReadBufferSize(), 16000);
  EXPECT_EQ(four.BaudRate(), serial::br19200);
  EXPECT_EQ(four.Parity(), serial::paEven);
  EXPECT_EQ(four.Databits(), serial::db7);
  EXPECT_EQ(four.Stopbits(), serial::sb2);
  EXPECT_FALSE(ComPortTable()[3]);

  // b and its port still hold the old object: it stays valid until they let go of it.
  auto& port = dynamic_cast<TSerialPort&>(b.Port(0));
  ASSERT_FALSE(old.expired());
  EXPECT_EQ(port.Comm.get(), old.lock().get());
  b.MachEsJetzt();
  EXPECT_EQ(port.Comm->Write("x", 1), 0);  // closed, but alive
  b.UpdatePorts();  // asks for COM 3 again: still COM 3's line, never a second one beside it
  // a's port took COM 4's line at SetCom: it never writes to COM 3's device as COM 4's.
  EXPECT_NE(&a.Comm(), old.lock().get());
  EXPECT_EQ(&b.Comm(), old.lock().get());
  EXPECT_EQ(ComPortTable()[3].get(), old.lock().get());
  EXPECT_EQ(b.Comm().BaudRate(), serial::br19200);
}

TEST_F(SerialBase, NumbersSettingsKeysAndInfoLines) {
  LanguageIndex = 1;
  TComZahlEmpfangen itf;
  for (int n : {-1, 101}) {
    itf.SetCom(n);
    EXPECT_EQ(itf.ComNumber, 0);
  }
  itf.UpdateInfo();
  EXPECT_EQ(itf.InfoLines, std::vector<std::string>{"Serial interface: keine"});
  TMemIniFile ini;
  ini.WriteInteger("1.CRV1", "COM", 100);  // only a settings file or a record reaches 100
  itf.LoadSettings(ini, "1.CRV1");
  EXPECT_EQ(itf.ComNumber, 100);
  EXPECT_EQ(itf.BaseAddress, 100);
  // The ports take the line, not the number: their base address stays 0, as stored.
  for (auto& p : itf.Ports) EXPECT_EQ(p->BaseAddress, 0) << p->Name;
  ByteBuffer rec;
  TWriter w(rec);
  itf.Port(0).writeToStream(w);
  TReader r(rec);
  r.String();
  EXPECT_EQ(r.Integer(), 0) << "the port record's base address";
  EXPECT_TRUE(ComPortTable()[100]);
  itf.SetCom(7);
  itf.SaveSettings(ini, "1.CRV1");
  EXPECT_EQ(ini.ReadString("1.CRV1", "Name", ""), "Serial interface");
  EXPECT_EQ(ini.ReadInteger("1.CRV1", "COM", 0), 7);
  itf.UpdateInfo();
  EXPECT_EQ(itf.InfoLines, std::vector<std::string>{"Serial interface: Com 7"});
  LanguageIndex = 0;
}

TEST_F(SerialBase, APortThatCannotOpenLetsTheRunGoOn) {
  TComByteEmpfangen itf;
  itf.SetCom(9);  // no device mapped
  itf.UpdatePorts();
  itf.SimStart();
  EXPECT_FALSE(itf.Comm().Connected());
  Step(itf, {5});
  Step(itf, {0});
  Step(itf, {0});
  EXPECT_EQ(itf.Port(0).Pin(8).Val, 5.0L);  // waits for good
  itf.ResetPins();
  itf.SimStop();
}

// Also under ThreadSanitizer (suites named *Threads).
TEST(SerialInterfaceThreads, StartStopCyclesUnderAFlood) {
  UsePrivateHome();
  FreeComPortTable();
  TPtyPeer peer;
  peer.MapCom(12);
  peer.StartFlood("1.5\\2\r" + std::string(100, 'z'), 8 << 20);
  TComZahlEmpfangen rx;
  TUserInterface user;
  rx.SetCom(12);
  user.SetCom(12);
  rx.UpdatePorts();
  user.UpdatePorts();
  for (int i = 0; i < 100; ++i) {
    user.SimStart();
    rx.SimStart();
    ASSERT_TRUE(rx.Comm().Connected());
    Step(rx, {5});
    Step(rx, {0});
    Step(rx, {0});
    Step(user, {});
    rx.SimStop();
    user.SimStop();
    ASSERT_FALSE(rx.Comm().Connected());
  }
  peer.StopFlood();
  FreeComPortTable();
}
