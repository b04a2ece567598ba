// Engine option 8 (the script features of the process) set for a while and put back afterwards:
// at 15, as the runner sets it, for one test; or at any value while an object lives.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "api/engine_options.h"

namespace script_test {

class features_option {
public:
  explicit features_option(uint64_t features)
      : saved_(engine_api::get_engine_option(engine_api::option::script_features)) {
    engine_api::store_engine_option(engine_api::option::script_features, features);
  }
  ~features_option() { engine_api::store_engine_option(engine_api::option::script_features, saved_); }
  features_option(const features_option&) = delete;
  features_option& operator=(const features_option&) = delete;

private:
  uint64_t saved_;
};

class every_script_feature : public testing::Test {
private:
  features_option option_{15};
};

}  // namespace script_test
