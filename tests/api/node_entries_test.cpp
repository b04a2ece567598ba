// The node entries: bad arguments, relations, kinds and texts, text changes with and without a
// view, insertion by position codes, taking out, new text and comment nodes, and the posted
// host notification.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "api/entry_frame.h"
#include "api_fixture.h"
#include "html/view/view_callback.h"

namespace {

using api_test::ApiFixture;
using api_test::received;

// Each test starts with a newly shown page whose box holds four children in this order: the text
// "first", b, a comment and i. SetUp fetches the handles anew, so a test may move or change these
// nodes without affecting the next one.
class NodeEntries : public ApiFixture {
protected:
  void SetUp() override {
    ApiFixture::SetUp();
    // No blanks stand between the tags, since a blank would be parsed as a further text node and
    // shift the digits that kinds() gives.
    hwnd = show("<html><body><div id=box>first<b id=bold>b</b><!--note--><i id=last></i></div></body></html>");
    ASSERT_TRUE(hwnd);
    box = by_id("box");
    api->node_first_child(box, &first_text);
    api->node_last_child(box, &last);
    // The comment has no id to be looked up by, so it is reached from the last child, which the
    // call above must have filled in first.
    api->node_previous_sibling(last, &note);
  }
  // The "?" stands for a callback that never came, so a refused call can't pass for a text.
  std::u16string text_of(trovex_handle node) {
    received r;
    api->node_text_to_callback(node, received::take_wide, &r);
    return r.wide.empty() ? u"?" : r.wide[0];
  }
  // The kinds of the box's child nodes, as a string of digits.
  std::string kinds() {
    std::string out;
    uint32_t count = 0;
    api->node_child_count(box, &count);
    for (uint32_t i = 0; i < count; ++i) {
      trovex_handle child = 0;
      // The preset 9 shows up as a digit if node_kind leaves it alone. The kinds met here are 0
      // for an element, 1 for a text and 2 for a comment.
      uint32_t kind = 9;
      api->node_child_at(box, i, &child);
      api->node_kind(child, &kind);
      out += char('0' + kind);
    }
    return out;
  }
  HWND hwnd = nullptr;
  trovex_handle box = 0, first_text = 0, last = 0, note = 0;
};

TEST_F(NodeEntries, BadArguments) {
  trovex_handle h = 0, stale = 0;
  uint32_t n = 0;
  // Making a text and giving up its reference leaves a handle that names no node any more, for the
  // stale cases below.
  api->new_text_node(u"x", 1, &stale);
  api->node_release(stale);
  struct bad_case {
    const char* name;
    std::function<int32_t()> call;
    int32_t expected;
  };
  // The lambdas run only in the loop below. The answers differ by cause: 4 for a missing or
  // unusable argument, 2 for a handle that names no node or a node that already has a parent, -1
  // for a request that doesn't fit the node's kind. For the kind 3 handle, 0x3C000 clears bits 14
  // to 17 of the box's handle and 0xC000 puts 3 there. The box has children 0 to 3, so index 4 is
  // the first out of range.
  const bad_case cases[] = {
      {"zero handle", [&] { return api->node_first_child(0, &h); }, 4},
      {"missing out", [&] { return api->node_last_child(box, nullptr); }, 4},
      {"stale handle", [&] { return api->node_next_sibling(stale, &h); }, 2},
      {"kind 3 handle", [&] { return api->node_kind((box & ~0x3C000ull) | 0xC000, &n); }, 2},
      {"add a reference to nothing", [&] { return api->node_add_ref(stale); }, 2},
      {"release a zero handle", [&] { return api->node_release(0); }, 4},
      {"child at the count", [&] { return api->node_child_at(box, 4, &h); }, 4},
      {"child at of a text", [&] { return api->node_child_at(first_text, 0, &h); }, -1},
      {"element of a text", [&] { return api->element_of_node(first_text, &h); }, -1},
      {"text of an element", [&] { return api->node_text_to_callback(box, received::take_wide, nullptr); }, -1},
      {"replace the text of an element", [&] { return api->node_replace_text(box, u"x", 1); }, -1},
      {"replace without characters", [&] { return api->node_replace_text(first_text, nullptr, 3); }, 4},
      {"insert a node that has a parent", [&] { return api->node_insert_relative(box, 2, last); }, 2},
      {"insert without a node", [&] { return api->node_insert_relative(box, 2, 0); }, 4},
      {"new text of no characters", [&] { return api->new_text_node(u"x", 0, &h); }, 4},
      {"new comment without out", [&] { return api->new_comment_node(u"x", 1, nullptr); }, 4},
      {"take out a zero handle", [&] { return api->node_take_out(0, 1); }, 4},
  };
  for (const bad_case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.name;
  // A handle that names no element: handle 0 and answer 0.
  trovex_handle element = 5;
  EXPECT_EQ(api->node_of_element(first_text, &element), 0);
  EXPECT_EQ(element, 0u);
}

TEST_F(NodeEntries, RelationsKindsAndTexts) {
  EXPECT_EQ(kinds(), "1020") << "the text, b, the comment and i; the comment is no text";
  // The variable none starts at 7, so the 0 checked after the first refusal must have been written
  // by that call.
  trovex_handle same = 0, parent1 = 0, parent2 = 0, none = 7;
  EXPECT_EQ(api->node_of_element(box, &same), 0);
  EXPECT_EQ(same, box);
  EXPECT_EQ(api->element_of_node(box, &same), 0);
  EXPECT_EQ(same, box);
  EXPECT_EQ(api->node_parent_element(note, &parent1), 0);
  EXPECT_EQ(api->node_parent_element(note, &parent2), 0);
  EXPECT_EQ(parent1, box);
  EXPECT_EQ(parent1, parent2);
  EXPECT_EQ(api->node_first_child(first_text, &none), -1) << "texts have no children";
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(api->node_first_child(last, &none), -1) << "an empty element neither";
  EXPECT_EQ(api->node_previous_sibling(first_text, &none), -1);
  EXPECT_EQ(api->node_next_sibling(last, &none), -1);
  uint32_t count = 9;
  // Counting the children of a comment succeeds with 0, while asking a childless node for its
  // first child answers -1.
  EXPECT_EQ(api->node_child_count(note, &count), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(text_of(first_text), u"first");
  EXPECT_EQ(text_of(note), u"note");
  trovex_handle empty = 0;
  // new_text_node refuses a count of 0, so an empty text is got by making one character and
  // replacing it with none.
  ASSERT_EQ(api->new_text_node(u"x", 1, &empty), 0);
  ASSERT_EQ(api->node_replace_text(empty, u"", 0), 0) << "a detached text, no view";
  received r;
  EXPECT_EQ(api->node_text_to_callback(empty, received::take_wide, &r), 0);
  ASSERT_EQ(r.calls(), 1u);
  EXPECT_TRUE(r.null_pointer[0]) << "an empty text is a null pointer and count 0";
  api->node_release(empty);
}

TEST_F(NodeEntries, ReplacingTextRelayoutsItsElement) {
  html::element* b = engine_api::resolve_element(box).ptr();
  int before = b->get_size().height;
  std::u16string lines = u"a long text that needs several lines in a narrow box a long text that needs lines";
  b->set_style_property(window.ptr(), "width", u"60px");
  // The narrow width is laid out by an update of its own, so the update after the replacement has
  // the new text to deal with.
  window->update(false);
  ASSERT_EQ(api->node_replace_text(first_text, lines.c_str(), uint32_t(lines.size())), 0);
  EXPECT_EQ(text_of(first_text), lines);
  window->update(false);
  EXPECT_GT(b->get_size().height, before) << "the queued update laid the box out again";
}

TEST_F(NodeEntries, InsertingByPositionCodes) {
  struct insert_case {
    uint32_t where;
    bool relative_to_bold;  // else relative to the box
    int32_t expected;
    const char* kinds_after;
  };
  // The rows build on each other, because every inserted text stays in the box. From "1020", a
  // text before b gives "11020" and one after b gives "110120"; the last row must leave the string
  // of the row before it.
  const insert_case cases[] = {
      {0, true, 0, "11020"},      // before b
      {1, true, 0, "110120"},     // after b
      {2, false, 0, "1101201"},   // last child of the box
      {3, false, 0, "11101201"},  // first child of the box
      {7, false, 0, "11101201"},  // unknown code: nothing
  };
  for (const insert_case& c : cases) {
    trovex_handle t = 0;
    ASSERT_EQ(api->new_text_node(u"t", 1, &t), 0);
    EXPECT_EQ(api->node_insert_relative(c.relative_to_bold ? by_id("bold") : box, c.where, t), c.expected) << c.where;
    EXPECT_EQ(kinds(), c.kinds_after) << c.where;
    // This gives up only the test's own reference; an inserted text lives on in the tree, as the
    // next row's string shows.
    api->node_release(t);
  }
  trovex_handle loose = 0, detached_ref = 0;
  api->new_comment_node(u"c", 1, &loose);
  api->new_text_node(u"r", 1, &detached_ref);
  // Each refusal has its own answer, and none of them may attach the comment, which is used again
  // in the next call.
  EXPECT_EQ(api->node_insert_relative(detached_ref, 0, loose), 3) << "beside a node without a parent";
  EXPECT_EQ(api->node_insert_relative(detached_ref, 2, loose), 4) << "into a text";
  EXPECT_EQ(api->node_insert_relative(loose, 2, box), 2) << "the box has a parent";
  api->node_release(loose);
  api->node_release(detached_ref);
}

TEST_F(NodeEntries, TakingOutAndPuttingBack) {
  // The fixture's handle keeps the comment usable while it is outside the tree, so it can be put
  // back below with its text intact.
  EXPECT_EQ(api->node_take_out(note, 1), 0);
  EXPECT_EQ(kinds(), "100");
  trovex_handle parent = 5;
  EXPECT_EQ(api->node_parent_element(note, &parent), -1);
  EXPECT_EQ(api->node_take_out(note, 0), 0) << "a detached node: 0 as well";
  EXPECT_EQ(api->node_insert_relative(box, 3, note), 0);
  EXPECT_EQ(kinds(), "2100");
  EXPECT_EQ(text_of(note), u"note");
}

class recording_host : public html::view_callback {
public:
  void posted_notification(html::view*, uintptr_t a, uintptr_t b) override { words.push_back({a, b}); }
  std::vector<std::pair<uintptr_t, uintptr_t>> words;
};

TEST_F(NodeEntries, PostedNotificationsReachTheHostOnTheWindowsThread) {
  tool::handle<recording_host> host(new recording_host());
  // This notification isn't kept for a later host: once one is set, only the pair 3 and 4 arrives.
  EXPECT_EQ(api->window_post_host_notification(hwnd, 1, 2), 0) << "no host yet: nothing";
  window->set_window_delegate(host.ptr());
  // The call comes from another thread, and joining it before the check means that the
  // notification has been posted by then, yet the host must still have seen nothing until this
  // thread runs its messages.
  std::thread poster([&] { EXPECT_EQ(api->window_post_host_notification(hwnd, 3, 4), 0); });
  poster.join();
  EXPECT_TRUE(host->words.empty()) << "posted, not sent";
  advance(20);
  ASSERT_EQ(host->words.size(), 1u);
  EXPECT_EQ(host->words[0], (std::pair<uintptr_t, uintptr_t>{3, 4}));
  HWND foreign = make_plain_window(u"ApiForeignWindow", DefWindowProcW, WS_OVERLAPPEDWINDOW);
  // A window that isn't the engine's gets the answer 0 as well, and the host's count must stay at
  // 1.
  EXPECT_EQ(api->window_post_host_notification(foreign, 5, 6), 0);
  advance(20);
  EXPECT_EQ(host->words.size(), 1u);
  DestroyWindow(foreign);
  // The window lets go of the host before the local handle to it ends with the test.
  window->set_window_delegate(nullptr);
}

}  // namespace
