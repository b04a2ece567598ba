// Engine option 8 (the script features of the process) at 15, as the runner sets it, for one
// test, put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "api/engine_options.h"

namespace script_test {

class every_script_feature : public testing::Test {
protected:
  void SetUp() override {
    saved_ = engine_api::get_engine_option(engine_api::option::script_features);
    engine_api::store_engine_option(engine_api::option::script_features, 15);
  }
  void TearDown() override { engine_api::store_engine_option(engine_api::option::script_features, saved_); }

private:
  uint64_t saved_ = 0;
};

}  // namespace script_test
