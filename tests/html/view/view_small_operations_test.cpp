// The view's small operations: the host delegate found through the parent views, the move and
// size loop state, and debug text given as UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "request_fixture.h"

namespace {

using request_test::test_view;

// Checks how a view finds its host delegate, tracks the size loop and passes on debug text.
// text_view overrides the debug output call, so the text that arrives can be read back from last.
class text_view : public test_view {
public:
  void debug_output(int, int, tool::wchars text) override { last.assign(text.start, text.length); }
  std::u16string last;
};

TEST(ViewSmallOperations, HostDelegateComesFromTheNearestViewThatHasOne) {
  tool::handle<test_view> top(new test_view()), middle(new test_view()), child(new test_view());
  middle->set_parent_view(top.ptr());
  child->set_parent_view(middle.ptr());
  // None of the three views has a delegate yet, so the search ends in null and the later answers
  // must come from the hosts set here.
  EXPECT_EQ(child->get_host_delegate(nullptr), nullptr);
  tool::handle<request_test::test_host> host(new request_test::test_host());
  top->set_window_delegate(host.ptr());
  EXPECT_EQ(child->get_host_delegate(nullptr), host.ptr());
  tool::handle<request_test::test_host> own(new request_test::test_host());
  middle->set_window_delegate(own.ptr());
  // The search stops at middle, although top still has its own delegate.
  EXPECT_EQ(child->get_host_delegate(nullptr), own.ptr());
}

TEST(ViewSmallOperations, MoveSizeLoopAndUtf8DebugText) {
  tool::handle<text_view> v(new text_view());
  EXPECT_FALSE(v->is_in_size_move());
  v->on_replacement_start();
  EXPECT_TRUE(v->is_in_size_move());
  v->on_replacement_end();
  EXPECT_FALSE(v->is_in_size_move());
  EXPECT_EQ(v->get_default_font_weight(), 400);
  // Ten bytes of UTF-8 with a two-byte and a four-byte sequence; the latter becomes a surrogate
  // pair in the expected UTF-16. The length passed below leaves out the closing null.
  const char text[] = "caf\xC3\xA9 \xF0\x9F\x98\x80";
  v->debug_output_utf8(0, 0, tool::bytes(reinterpret_cast<const uint8_t*>(text), sizeof(text) - 1));
  EXPECT_EQ(v->last, u"caf\u00E9 \U0001F600");
}

}  // namespace
