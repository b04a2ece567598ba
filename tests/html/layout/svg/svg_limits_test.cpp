// SVG content at its limits: deep nesting, long "use" chains (each one stops after 32 links),
// many nested opacity groups on a large picture; each is drawn and hit-tested in bounded time
// and space.
#include <string>

#include "html/paint/page_paint_fixture.h"

namespace mswin::testing {
namespace {

class SvgLimits : public PagePaintFixture {};

std::string repeated(const char* piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

TEST_F(SvgLimits, DeepAndLongContentStaysBounded) {
  ASSERT_NE(app(), nullptr);
  // Each case takes time linear in its size (a few seconds each under the sanitizers): 25,000
  // levels are far deeper than any walk recursing per level could go on the thread's stack,
  // and 2,500 links far longer than the 32 a "use" follows.
  std::string chain = "<rect id=u0 width=10 height=10 fill=blue />";
  for (int i = 1; i <= 2500; ++i)
    chain += "<use id=u" + std::to_string(i) + " xlink:href='#u" + std::to_string(i - 1) + "' />";
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"nested groups", repeated("<g>", 25000) + "<rect width=10 height=10 fill=blue />" + repeated("</g>", 25000)},
      {"use chain", chain},
      {"nested opacity", repeated("<g opacity=0.99>", 1000) + "<rect width=2000 height=2000 fill=blue />" +
                             repeated("</g>", 1000)},
  };
  for (const auto& c : cases) {
    auto b = page("<svg style='display:block' width=200 height=120>" + c.content + "</svg>");
    gool::point p{5, 5};
    doc_.doc->find_element_at(doc_.view.ptr(), p, 0, true);
    EXPECT_NE(at(b.ptr(), 150, 100), 0u) << c.name;
  }
}

}  // namespace
}  // namespace mswin::testing
