// The windows test program fills the name registries before its first test, as the engine does at
// start-up, so that the built-in names hold their ids whichever test runs first and interns a
// name of its own.
#include <gtest/gtest.h>

#include "html/markup/name_registries.h"

namespace {

class windows_registries_filled : public testing::Environment {
public:
  void SetUp() override { html::init_name_registries(true); }
};

testing::Environment* const windows_filled = testing::AddGlobalTestEnvironment(new windows_registries_filled);

}  // namespace
