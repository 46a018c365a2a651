// Addresses in hexadecimal, rounding to significant digits and the Modbus CRC.
#include <gtest/gtest.h>

#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "platform/ScriptedUi.h"

TEST(IoHelpers, Vectors) {
  struct Hex {
    const char* text;
    std::uint16_t value;
  } hexes[] = {{"$378", 888}, {"0378", 888}, {"378", 888}, {"12345", 0x2345}, {"ff", 255}, {"1G", 16}, {"", 0}, {"FFFF", 65535}};
  // Digits beyond four push the upper ones out, so "12345" leaves 0x2345, and a character that is
  // no hex digit counts as 0 in its place: "1G" is 0x10, 16.
  for (const Hex& h : hexes) EXPECT_EQ(HexToWord(h.text), h.value) << h.text;
  EXPECT_EQ(HexWord(888), "0378");

  struct Round {
    int n;
    Value x, expected;
  } rounds[] = {
      {3, 1234.5L, 1230}, {3, 0.0012345L, 0.00123L}, {2, 0.25L, 0.25L}, {1, 0.25L, 0.2L},
      {0, 5.55L, 5.55L},  {12, 5.55L, 5.55L},        {3, -987.6L, -988}, {3, 0, 0},
  };
  // A tie goes to the even digit, so 0.25 at one digit is 0.2; digit counts 0 and 12 hand the
  // value back unrounded.
  for (const Round& r : rounds)
    EXPECT_NEAR(static_cast<double>(RoundToDigits(r.n, r.x)), static_cast<double>(r.expected), 1e-15)
        << r.n << " " << static_cast<double>(r.x);

  std::uint16_t crc = 0xFFFF;
  for (std::uint8_t b : {0x01, 0x03, 0x00, 0x00, 0x00, 0x01}) Crc16Update(b, crc);
  EXPECT_EQ(crc, 0x0A84);  // sent as 84 0A
}

TEST(IoHelpers, DriverMissingWarnsInTheLanguage) {
  ui::ScopedScriptedUi ui;
  const std::uint8_t old = LanguageIndex;
  LanguageIndex = 1;
  ShowDriverMissing("K8055");
  // Restored before the checks, since a failing ASSERT_EQ leaves the test at once and later tests
  // would run in English.
  LanguageIndex = old;
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Caption, "K8055");
  EXPECT_EQ(ui.Boxes[0].Text, "This device needs a device driver.\rInstall the software delivered from the device manufacturer.");
  EXPECT_EQ(ui.Boxes[0].IconKind, ui::Icon::Warning);
}
