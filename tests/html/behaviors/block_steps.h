// Tables of the editor's block steps: each case's content, range and tree after the step, run
// on a fresh editor, then checked as one named undo step that undo takes back to the starting
// tree and redo forward to the edited one.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "richtext_page.h"
#include "support/strings.h"

namespace controls_test {

// A position as child indices from the root, then the position in that node.
struct step_place {
  std::vector<int> path;
  int pos;
  html::bookmark in(const richtext_page& p) const { return p.in(path, pos); }
};

struct block_step_case {
  const char* name;
  const char* content;
  step_place start, end;
  // Empty when the step changes nothing and records nothing.
  const char* edited;
  const char* step;
};

using block_step = std::function<bool(richtext_page&, html::bookmark, html::bookmark)>;

template <size_t N>
void run_block_cases(const block_step_case (&cases)[N], const block_step& step) {
  for (const block_step_case& c : cases) {
    SCOPED_TRACE(c.name);
    richtext_page p(c.content);
    const std::string before = p.dump();
    const bool done = step(p, c.start.in(p), c.end.in(p));
    p.expect_step(done, before, p.dump(), c.edited, c.step);
  }
}

}  // namespace controls_test
