// File-local names that meet those of helpers_a.cpp and of what it includes.
static int helper(char c) { return c; }

namespace {

constexpr const char* tree = "div";
const char* text_of(const char* s) { return s; }
constexpr int height{3}, depth = 4;

}  // namespace

int b_result() { return helper('b') + (tree != text_of("")) + height + depth; }
