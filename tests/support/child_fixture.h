// The child fixture (tests/support/child_fixture.cpp) of the build tree, which the tests of child
// processes start.
#pragma once

#include <filesystem>

namespace winapi_test {

std::filesystem::path child_fixture_path();

}  // namespace winapi_test
