// The desktop's secret store: without a desktop session (as under the tests) every call comes
// back with nothing instead of hanging, so the caller asks the user; with one, what is written
// reads back.
#include <gtest/gtest.h>

#include "platform/qt/KeychainStore.h"

TEST(KeychainStore, AnswersWithOrWithoutADesktopSession) {
  KeychainStore store;
  const std::string key = "smtp://kel-test@127.0.0.1";
  bool wrote = store.Write(key, "pw");
  auto back = store.Read(key);
  if (wrote)
    EXPECT_EQ(back, "pw");
  else
    EXPECT_FALSE(back.has_value());
  store.Remove(key);
  EXPECT_FALSE(store.Read(key).has_value());
}
