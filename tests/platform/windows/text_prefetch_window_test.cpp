// Paragraphs computed ahead in a window: a text area's behavior lays the document out while the
// forecast is still styling the page, and that nested layout takes nothing of what was gathered,
// so that every record handed to the worker afterwards is there.
#include <string>

#include "platform/windows/d2d/text_prefetch.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

class TextPrefetchWindow : public WindowFixture {};

TEST_F(TextPrefetchWindow, ALayoutNestedInTheForecastTakesNothingItGathered) {
  if (!d2d::text_prefetch::has_second_processor()) GTEST_SKIP() << "one processor: nothing is computed ahead";
  // More paragraphs before the text area than the worker takes in one batch, so that the nested
  // layout asks for gathered records not yet handed to it.
  std::string page = "data:text/html,<html window-width=700px window-height=500px>";
  for (int i = 0; i < 40; ++i) page += "<p>paragraph " + std::to_string(i) + "</p>";
  page += "<textarea>x</textarea><p id=last>the last</p>";
  tool::handle<d2d::frame_window> w = make_frame(600, 400);
  ShowWindow(w->get_hwnd(), SW_SHOW);
  ASSERT_TRUE(w->load_url(page.c_str()));
  pump();
  html::element* last = w->get_document()->find_by_id(tool::wchars(u"last", 4));
  ASSERT_NE(last, nullptr);
  EXPECT_GT(last->get_size().height, 0);
}

}  // namespace
}  // namespace mswin::testing
