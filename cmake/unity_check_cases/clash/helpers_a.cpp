// A file-local helper and constants, a macro left defined and a using-directive.
#include "fixture.h"

#define LEFT_DEFINED 1

using namespace fixture;

namespace {

int helper(int n) { return n + tree(); }
constexpr int width = 1, depth = 2;

}  // namespace

int a_result() { return helper(LEFT_DEFINED) + text_of(1) + width + depth; }
