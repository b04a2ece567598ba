// The process-wide engine options that requests read, and the application's loader hook.
#include "api/engine_options.h"

#include <gtest/gtest.h>

#include <string>

#include "api/global_loader_hook.h"

namespace {

// Checks that engine settings and the loader hook behave as process-wide state. Each test
// therefore puts back what it changed, the default 128 or a null hook, so that later tests in the
// process start from the same values.
TEST(EngineOptions, DefaultsAndChanges) {
  using namespace engine_api;
  EXPECT_EQ(get_engine_option(option::connect_timeout), 10000u);
  EXPECT_EQ(get_engine_option(option::unknown_authority), 1u);
  EXPECT_EQ(get_engine_option(option::largest_response), 128u);
  EXPECT_EQ(get_engine_option(option::network_loader), 0u);
  // The option counts units of 1 << 20 bytes, so 128 reads back as 134217728.
  EXPECT_EQ(largest_response_bytes(), size_t(128) << 20);
  EXPECT_TRUE(store_engine_option(option::largest_response, 3));
  EXPECT_EQ(largest_response_bytes(), size_t(3) << 20);
  EXPECT_TRUE(store_engine_option(option::largest_response, 128));
  EXPECT_FALSE(store_engine_option(4, 1)) << "not kept here";
  EXPECT_EQ(get_engine_option(4), 0u);
}

TEST(GlobalLoaderHook, AnswersUntilRemoved) {
  tool::array<uint8_t> out;
  EXPECT_FALSE(engine_api::call_global_loader_hook("res:a", out)) << "none installed";
  engine_api::set_global_loader_hook([](tool::chars url, tool::array<uint8_t>& bytes) {
    if (url == tool::chars("res:a")) bytes.push('A');
  });
  EXPECT_TRUE(engine_api::call_global_loader_hook("res:a", out));
  EXPECT_EQ(out.length(), 1u);
  // The hook adds nothing for this address, yet the call answers true: the answer tells that a
  // hook ran, not that it supplied bytes.
  EXPECT_TRUE(engine_api::call_global_loader_hook("res:b", out));
  EXPECT_TRUE(out.is_empty()) << "emptied first";
  engine_api::set_global_loader_hook(nullptr);
  EXPECT_FALSE(engine_api::call_global_loader_hook("res:a", out));
}

}  // namespace
