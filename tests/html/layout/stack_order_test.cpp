// The order of a stack's children: by z-index, later siblings above earlier ones at equal
// z-index, z-index kept within 16 bits and unset counting as 0.
#include "html/layout/stack_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "html/markup/tags.h"
#include "html/style/style.h"

namespace {

using namespace html;
using tool::handle;

struct stack_case {
  const char* name;
  // z-index per child in document order; INT32_MIN: unset.
  std::vector<int32_t> z;
  // Child numbers bottom to top.
  const char* order;
};

TEST(StackOrder, SortsChildrenByZIndexThenDocumentOrder) {
  constexpr int32_t unset = style::unset;
  const stack_case cases[] = {
      {"no z-index: document order", {unset, unset}, "0 1"},
      {"z-index -1 goes below earlier siblings", {unset, 0, -1}, "2 0 1"},
      {"higher z-index above later siblings", {5, unset, unset}, "1 2 0"},
      {"equal z-index keeps document order past the insertion threshold",
       {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}, "1 3 5 7 9 11 13 0 2 4 6 8 10 12"},
      {"z-index beyond 16 bits is clamped, not wrapped", {70000, 32767, -70000, unset}, "2 3 0 1"},
  };
  for (const stack_case& c : cases) {
    handle<element> stack(new element(tag::id_div));
    element_list children;
    for (int32_t z : c.z) {
      handle<element> child(new element(tag::id_div));
      stack->append_child(child, nullptr);
      // Set after the insertion, which asks for a fresh style.
      handle<style> s(new style());
      s->z_index = z;
      child->used_style = s;
      children.push(child);
    }
    // Sorting starts from any order.
    std::reverse(children.target().begin(), children.target().end());
    order_stack_children(nullptr, children);
    std::string got;
    for (const element_handle& e : children) got += (got.empty() ? "" : " ") + std::to_string(e->get_index());
    EXPECT_EQ(got, c.order) << c.name;
  }
}

}  // namespace
