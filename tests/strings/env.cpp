// The dictionary for the whole test program, as the main window builds it at start.
#include <gtest/gtest.h>

#include "core/Translator.h"

namespace {
class DictionaryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InitTranslator(); }
  void TearDown() override { FreeTranslator(); }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new DictionaryEnvironment);
}  // namespace
