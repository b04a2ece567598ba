// Names that may stand in two files of one batch: the same alias, the same using-declaration,
// definitions of what a header declares, and names of namespaces that do not meet.
#include "fixture.h"

namespace fixture {
const int shared_count = 2;
int shared_helper(int n) { return n * shared_count; }
}  // namespace fixture

namespace first {
namespace {
using bytes = std::vector<unsigned char>;
using fixture::shared_helper;
int local(int n) { return shared_helper(n); }
}  // namespace
}  // namespace first

#define UNDONE 1
int a_result() { return first::local(UNDONE); }
#undef UNDONE
