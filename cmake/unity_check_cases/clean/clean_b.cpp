// The other file of the clean batch.
#include "fixture.h"

namespace second {
namespace {
using bytes = std::vector<unsigned char>;
using fixture::shared_helper;
int local(int n) { return shared_helper(n) + 1; }
}  // namespace
}  // namespace second

int b_result() { return second::local(1); }
