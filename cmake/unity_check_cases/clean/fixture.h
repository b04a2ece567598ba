// What the clean sources share.
#pragma once

#include <vector>

namespace fixture {
using bytes = std::vector<unsigned char>;
extern const int shared_count;
int shared_helper(int n);
}  // namespace fixture
