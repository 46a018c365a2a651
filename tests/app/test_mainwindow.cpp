#include <gtest/gtest.h>

#include <QApplication>

#include "app/MainWindow.h"
#include "core/RunSeams.h"
#include "hardware/net/NetPools.h"

TEST(MainWindow, CompiledModeFollowsTheExecutableName) {
  struct Case { const char* name; bool compiled; } cases[] = {
      {"kelvanto40", false}, {"Kelvanto40", false}, {"KELVANTO40.EXE", false},
      {"kelvanto40.exe", false}, {"Heizung", true}, {"kelvanto4", true}, {"kelvanto40-old", true},
  };
  for (auto& c : cases) EXPECT_EQ(IsCompiledModeName(c.name), c.compiled) << c.name;
}

TEST(MainWindow, OpensWithItsTitle) {
  TForm1 w(false);
  w.show();
  EXPECT_EQ(w.windowTitle(), QString("Kelvanto 4.0"));
  EXPECT_FALSE(w.CompiledMode());
}

TEST(MainWindow, MakesAndFreesTheRawTcpPools) {
  std::uint16_t port = 0;
  {
    TForm1 w(false);
    ASSERT_NE(NetPools().PureClients, nullptr);
    ASSERT_NE(NetPools().PureServers, nullptr);
    EXPECT_EQ(NetPools().PureServers, PureServerPool());
    // A listening entry and a client entry left over: the close frees them with their pools.
    TPureServer& e = PureServerPool()->FindOrCreate(0);
    ActivateNetServers();
    ASSERT_TRUE(e.Server.Listening());
    port = e.Server.LocalPort();
    PureClientPool()->FindOrCreate(port, "127.0.0.1");
  }
  EXPECT_EQ(NetPools().PureClients, nullptr);
  EXPECT_EQ(NetPools().PureServers, nullptr);
  // The listener is closed: its port can be listened on again.
  net::TTcpServer again;
  std::string error;
  EXPECT_TRUE(again.Start("127.0.0.1", port, {}, error)) << error;
}
