// The element tree entries: their answers for bad arguments in the order the entries test
// them, walking, queries, unique ids, new and copied elements, insertion and removal, sorting
// (a random comparator included) and swapping, over small documents parsed from markup.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include "api/entry_frame.h"
#include "api/handle_registry.h"
#include "html/dom/edit_count.h"
#include "api_fixture.h"

namespace {

using api_test::ApiFixture;
using api_test::received;

// Gives each test the same small document and the handles used most. The list has five child nodes
// but three element children, which is how the tests tell node entries from element entries. The
// table row is there for a swap that is refused.
class ElementTreeEntries : public ApiFixture {
protected:
  void SetUp() override {
    ApiFixture::SetUp();
    hwnd = show(
        "<html><body><div id=list>lead<p id=one class=x>1</p><p id=two class=x>2</p><!--note-->"
        "<span id=three class=x>3</span></div><table><tr id=row><td id=cell>c</td></tr></table></body></html>");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on handles that
    // were never filled in.
    ASSERT_TRUE(hwnd);
    api->window_root_element(hwnd, &root);
    list = by_id("list");
    ASSERT_NE(list, 0u);
    // The node entries count text, so the first child is the leading text and not the first
    // paragraph. The bad-argument cases use it as a valid handle that is no element.
    api->node_first_child(list, &text);  // "lead"
  }
  // The ids of the element children of the element, in order.
  std::string child_ids(trovex_handle parent) {
    std::string ids;
    uint32_t count = 0;
    api->element_child_count(parent, &count);
    for (uint32_t i = 0; i < count; ++i) {
      trovex_handle child = 0;
      api->element_child_at(parent, i, &child);
      received r;
      api->element_attribute_value(child, "id", received::take_wide, &r);
      // An element for which the callback delivers no id shows as "?". The narrowing to char is
      // enough for the ASCII ids used here, and each entry ends in a space, so expected strings do
      // too.
      ids += r.wide.empty() ? std::string("?") : std::string(r.wide[0].begin(), r.wide[0].end());
      ids += ' ';
    }
    return ids;
  }
  HWND hwnd = nullptr;
  trovex_handle root = 0, list = 0, text = 0;
};

TEST_F(ElementTreeEntries, BadArgumentsInTheOrderOfTheTests) {
  trovex_handle detached = 0;
  ASSERT_EQ(api->new_element("div", nullptr, &detached), 0);
  // Takes the valid handle of the root and replaces just its kind bits, so the refusal can come
  // from nothing but the kind.
  trovex_handle graphics_kind = (root & ~uint64_t(TROVEX_HANDLE_KIND_MASK)) | TROVEX_HANDLE_KIND_BITS(2);
  trovex_handle stale = 0;
  api->new_element("i", nullptr, &stale);
  // The host's reference was the only one, so this frees the element and leaves a handle that once
  // was valid.
  api->element_release(stale);
  HWND foreign = make_plain_window(u"ApiForeignWindow", DefWindowProcW, WS_OVERLAPPEDWINDOW);
  trovex_handle h = 0;
  uint32_t n = 0;
  // Working callbacks for the cases in which some other argument is the bad one.
  auto none = [](trovex_handle, void*) { return int32_t(0); };
  auto order = [](trovex_handle, trovex_handle, void*) { return int32_t(0); };
  struct bad_case {
    const char* name;
    std::function<int32_t()> call;
    int32_t expected;
  };
  // Mostly 1 stands for the window, 2 for the handle, 3 for a missing view and 4 for another
  // argument; 5 is the unknown unique id. Rows with two bad arguments pin the order: a child count
  // with a bad handle and no out answers 4, a copy with both faults answers 2. A detached parent
  // for an insertion is a 2, not a 3. Index 3 is the first one past the list's three elements.
  const bad_case cases[] = {
      {"root of a foreign window", [&] { return api->window_root_element(foreign, &h); }, 1},
      {"focus of a null window", [&] { return api->window_focus_element(nullptr, &h); }, 1},
      {"hit test without out", [&] { return api->element_at_point(hwnd, {1, 1}, nullptr); }, 4},
      {"unique id: out before window", [&] { return api->window_element_by_unique_id(foreign, 1, nullptr); }, 4},
      {"unknown unique id", [&] { return api->window_element_by_unique_id(hwnd, 0x7FFFFFF0, &h); }, 5},
      {"child count: out before handle", [&] { return api->element_child_count(12345, nullptr); }, 4},
      {"child count of a text", [&] { return api->element_child_count(text, &n); }, 2},
      {"child count of kind 2", [&] { return api->element_child_count(graphics_kind, &n); }, 2},
      {"child count of a stale handle", [&] { return api->element_child_count(stale, &n); }, 2},
      {"child count of a forged handle", [&] { return api->element_child_count(root ^ (1ull << 30), &n); }, 2},
      {"child at the count", [&] { return api->element_child_at(list, 3, &h); }, 4},
      {"child at the largest index", [&] { return api->element_child_at(list, 0xFFFFFFFF, &h); }, 4},
      {"child at the first index past the int range", [&] { return api->element_child_at(list, 0x80000000, &h); }, 4},
      {"parent of a text", [&] { return api->element_parent(text, &h); }, 2},
      {"tag pointer without out", [&] { return api->element_tag_pointer(text, nullptr); }, 4},
      {"tag callback without callback", [&] { return api->element_tag_to_callback(text, nullptr, nullptr); }, 4},
      {"query without callback", [&] { return api->element_query_all_a(12345, "p", nullptr, nullptr); }, 4},
      {"query of a stale handle", [&] { return api->element_query_all_a(stale, "p", none, nullptr); }, 2},
      {"query without a view", [&] { return api->element_query_all_a(detached, "p", none, nullptr); }, 3},
      {"closest: handle before out", [&] { return api->element_closest_a(stale, "p", 0, nullptr); }, 2},
      {"closest without selector", [&] { return api->element_closest(list, nullptr, 0, &h); }, 4},
      {"closest without a view", [&] { return api->element_closest_a(detached, "p", 0, &h); }, 3},
      {"new element without tag", [&] { return api->new_element(nullptr, nullptr, &h); }, 4},
      {"new element without out", [&] { return api->new_element("p", nullptr, nullptr); }, 4},
      {"copy: handle before out", [&] { return api->element_copy(stale, nullptr); }, 2},
      {"copy without out", [&] { return api->element_copy(list, nullptr); }, 4},
      {"insert into a text", [&] { return api->element_insert_into(detached, text, 0); }, 2},
      {"insert into a parent without a view", [&] { return api->element_insert_into(list, detached, 0); }, 2},
      {"insert at a negative index", [&] { return api->element_insert_into(detached, list, -1); }, 4},
      {"insert the list into its own child", [&] { return api->element_insert_into(list, by_id("one"), 0); }, 4},
      {"take out a stale handle", [&] { return api->element_take_out(stale); }, 2},
      {"destroy a text", [&] { return api->element_destroy(text); }, 2},
      {"sort: handle before comparator", [&] { return api->element_sort_children(stale, 0, 9, nullptr, nullptr); }, 2},
      {"sort without comparator", [&] { return api->element_sort_children(list, 0, 9, nullptr, nullptr); }, 4},
      {"sort without a view", [&] { return api->element_sort_children(detached, 0, 9, order, nullptr); }, 3},
      {"exchange with a stale handle", [&] { return api->element_exchange_places(list, stale); }, 2},
      {"exchange with itself", [&] { return api->element_exchange_places(list, list); }, 4},
      {"exchange without a view", [&] { return api->element_exchange_places(detached, list); }, 3},
      {"add a reference to a text", [&] { return api->element_add_ref(text); }, 2},
      {"release a stale handle", [&] { return api->element_release(stale); }, 2},
  };
  // The calls capture the locals by reference and run here, so the foreign window and the detached
  // element are given up after the loop and not before.
  for (const bad_case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.name;
  DestroyWindow(foreign);
  api->element_release(detached);
}

TEST_F(ElementTreeEntries, WalkingParentsChildrenTagsAndIds) {
  EXPECT_EQ(child_ids(list), "one two three ");
  trovex_handle two = by_id("two"), parent1 = 0, parent2 = 0;
  EXPECT_EQ(api->element_parent(two, &parent1), 0);
  EXPECT_EQ(api->element_parent(two, &parent2), 0);
  // Equal handles mean the same element. The query and sort tests rely on this when they compare
  // handles directly.
  EXPECT_EQ(parent1, list);
  EXPECT_EQ(parent1, parent2) << "one handle per element";
  // Starts at a value that is not 0, so the entry has to write the 0 itself.
  trovex_handle top = 1;
  EXPECT_EQ(api->element_parent(root, &top), 0);
  EXPECT_EQ(top, 0u) << "the document has no parent";
  uint32_t index = 9;
  // Among all child nodes the span would be at index 4, after the text, two paragraphs and the
  // comment.
  EXPECT_EQ(api->element_sibling_index(by_id("three"), &index), 0);
  EXPECT_EQ(index, 2u) << "text and comments are not counted";
  const char* tag = nullptr;
  EXPECT_EQ(api->element_tag_pointer(two, &tag), 0);
  EXPECT_STREQ(tag, "p");
  received r;
  EXPECT_EQ(api->element_tag_to_callback(by_id("three"), received::take_narrow, &r), 0);
  ASSERT_EQ(r.calls(), 1u);
  EXPECT_EQ(r.narrow[0], "span");
  uint32_t uid = 0;
  trovex_handle found = 0;
  // Goes from handle to unique id and back through the window, which has to end at the same
  // handle.
  EXPECT_EQ(api->element_unique_id(two, &uid), 0);
  EXPECT_EQ(api->window_element_by_unique_id(hwnd, uid, &found), 0);
  EXPECT_EQ(found, two);
  trovex_handle at_point = 0, focus = 1;
  EXPECT_EQ(api->element_at_point(hwnd, {2, 2}, &at_point), 0);
  EXPECT_NE(at_point, 0u);
  EXPECT_EQ(api->window_focus_element(hwnd, &focus), 0);
  EXPECT_EQ(focus, 0u) << "nothing has the focus";
}

TEST_F(ElementTreeEntries, QueriesAndClosestMatches) {
  // Stores each handle it is given and returns a preset answer, so one callback serves both full
  // walks and walks that are stopped early.
  struct collected {
    std::vector<trovex_handle> all;
    int32_t answer = 0;
    static int32_t take(trovex_handle h, void* param) {
      auto* c = static_cast<collected*>(param);
      c->all.push_back(h);
      return c->answer;
    }
  };
  collected every, first;
  first.answer = 1;
  EXPECT_EQ(api->element_query_all(list, u".x", collected::take, &every), 0);
  EXPECT_EQ(every.all, (std::vector<trovex_handle>{by_id("one"), by_id("two"), by_id("three")}));
  EXPECT_EQ(api->element_query_all_a(list, ".x", collected::take, &first), 0);
  EXPECT_EQ(first.all.size(), 1u) << "an answer that is not 0 stops the walk";
  collected self;
  EXPECT_EQ(api->element_query_all_a(list, "div", collected::take, &self), 0);
  EXPECT_TRUE(self.all.empty()) << "the element the query starts from is left out";
  collected nothing_given;
  // A null selector matches nothing and is no error, whereas a null callback answers 4.
  EXPECT_EQ(api->element_query_all_a(list, nullptr, collected::take, &nothing_given), 0);
  EXPECT_TRUE(nothing_given.all.empty());
  struct closest_case {
    const char* selector;
    int32_t depth;
    const char* expected_id;  // null: no match
  };
  // The depth counts the elements tested, starting with the element itself. From "two", depth 1
  // tests the paragraph alone, so "div" finds nothing; depth 2 reaches the list. Depth 0 sets no
  // limit, yet "html" is still not matched. A negative depth tests the starting element too.
  const closest_case cases[] = {
      {"p", 1, "two"}, {"div", 1, nullptr}, {"div", 2, "list"}, {"div", 0, "list"}, {"html", 0, nullptr}, {"#two", -3, "two"},
  };
  for (const closest_case& c : cases) {
    // Starts at 1 so that a missing match has to be written as 0.
    trovex_handle out = 1;
    EXPECT_EQ(api->element_closest_a(by_id("two"), c.selector, c.depth, &out), 0) << c.selector;
    EXPECT_EQ(out, c.expected_id ? by_id(c.expected_id) : 0u) << c.selector << " depth " << c.depth;
  }
}

TEST_F(ElementTreeEntries, NewCopiedInsertedAndTakenOutElements) {
  trovex_handle made = 0, empty = 0, copy = 0;
  ASSERT_EQ(api->new_element("Brand-New-Tag", u"hello", &made), 0);
  const char* tag = nullptr;
  api->element_tag_pointer(made, &tag);
  EXPECT_STREQ(tag, "brand-new-tag") << "a tag the registry did not know, lower-cased";
  uint32_t nodes = 0;
  api->node_child_count(made, &nodes);
  EXPECT_EQ(nodes, 1u);
  ASSERT_EQ(api->new_element("b", u"", &empty), 0);
  api->node_child_count(empty, &nodes);
  EXPECT_EQ(nodes, 0u) << "an empty text makes no child";
  // The element has no id yet, so it shows up as "?" at the end.
  EXPECT_EQ(api->element_insert_into(made, list, 99), 0);
  EXPECT_EQ(child_ids(list), "one two three ? ") << "past the count: appended";
  api->element_put_attribute(made, "id", u"made");
  // The element is already in the list, so inserting it moves it from index 3 to index 1 and
  // leaves no second entry behind.
  EXPECT_EQ(api->element_insert_into(made, list, 1), 0);
  EXPECT_EQ(child_ids(list), "one made two three ");
  EXPECT_EQ(api->element_copy(list, &copy), 0);
  trovex_handle copy_parent = 1;
  api->element_parent(copy, &copy_parent);
  EXPECT_EQ(copy_parent, 0u) << "a copy is detached";
  EXPECT_EQ(child_ids(copy), "one made two three ") << "deep";
  EXPECT_EQ(api->element_take_out(made), 0);
  EXPECT_EQ(child_ids(list), "one two three ");
  EXPECT_EQ(api->element_take_out(made), 0) << "no parent: left alone";
  EXPECT_EQ(api->element_insert_into(made, list, 0), 0) << "taken out elements go back in";
  EXPECT_EQ(child_ids(list), "made one two three ");
  // Destroying takes the element out of the tree but doesn't use up the host's reference; the
  // handle is still released in the loop below.
  EXPECT_EQ(api->element_destroy(made), 0);
  EXPECT_EQ(child_ids(list), "one two three ");
  // The host's reference is the only one left of what it made: releasing frees it.
  for (trovex_handle h : {made, empty, copy}) {
    EXPECT_EQ(api->element_release(h), 0);
    uint32_t count = 0;
    EXPECT_EQ(api->element_child_count(h, &count), 2) << "freed";
  }
}

// A node of another window's document, or that document itself, never moves into this one's
// tree: the insertion entries answer 2 and both trees stay as they were.
TEST_F(ElementTreeEntries, NodesOfAnotherDocumentAreRefused) {
  // Showing the second document replaces the fixture's window, so the first one is kept here and
  // put back once the far handles are known.
  tool::handle<d2d::frame_window> first = window;
  HWND far_window = show("<html><body><p id=far>far</p></body></html>");
  ASSERT_TRUE(far_window);
  trovex_handle far = by_id("far"), far_root = 0, far_body = 0;
  api->window_root_element(far_window, &far_root);
  api->element_parent(far, &far_body);
  // Has to come before the calls run: by_id("one") inside a case is looked up when the case is
  // called, and it needs the first document.
  window = first;
  const struct {
    const char* name;
    std::function<int32_t()> call;
  } cases[] = {
      {"an element of another document", [&] { return api->element_insert_into(far, list, 0); }},
      {"another document", [&] { return api->element_insert_into(far_root, list, 0); }},
      {"another document by node", [&] { return api->node_insert_relative(list, 2, far_root); }},
      {"another document beside a node", [&] { return api->node_insert_relative(by_id("one"), 0, far_root); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), 2) << c.name;
    // Both trees are read after each call, so a refusal that had already detached the node would
    // show in the far document.
    EXPECT_EQ(child_ids(list), "one two three ") << c.name;
    EXPECT_EQ(child_ids(far_body), "far ") << c.name;
  }
}

// Every match reaches the callback, past a block of the handle table; once the table is full, a
// query or a sort that needs a handle it cannot have fails rather than leaving elements out.
TEST_F(ElementTreeEntries, QueriesPastTheHandleTablesLimitFail) {
  std::string many, few;
  for (int i = 0; i < 20000; ++i) many += "<i></i>";
  for (int i = 0; i < 200; ++i) few += "<b></b>";
  load_markup("<html><body><div id=many>" + many + "</div><div id=few>" + few + "</div></body></html>");
  // Looked up before the table is limited, so the calls under the limit don't need a new slot for
  // the parent.
  trovex_handle few_box = by_id("few");
  // The markup has replaced the document from SetUp, so the root is fetched again; the old root
  // would lead the query into the wrong tree.
  api->window_root_element(hwnd, &root);
  struct counter {
    int calls = 0;
    static int32_t take(trovex_handle, void* param) {
      ++static_cast<counter*>(param)->calls;
      return 0;
    }
    static int32_t compare(trovex_handle, trovex_handle, void* param) {
      ++static_cast<counter*>(param)->calls;
      return 0;
    }
  };
  counter all;
  EXPECT_EQ(api->element_query_all_a(root, "i", counter::take, &all), 0);
  EXPECT_EQ(all.calls, 20000);

  // Caps the one shared handle table at its present use plus some room. The destructor puts the
  // full limit back, which later tests depend on.
  struct limited_table {
    trovex::handle_registry& table = trovex::handle_registry::instance();
    explicit limited_table(size_t room) { table.set_slot_limit(table.live_count() + room); }
    ~limited_table() { table.set_slot_limit(trovex::handle_registry::most_slots); }
  };
  // A hundred free slots for two hundred elements that have had no handle so far. It is held by
  // pointer so the limit can be lifted in the middle of the test and still ends if the test leaves
  // early.
  auto limited = std::make_unique<limited_table>(100);
  counter sorted, found;
  // The sort needs handles for the whole range before its first comparison, so it fails while the
  // order is still untouched.
  EXPECT_EQ(api->element_sort_children(few_box, 0, 200, counter::compare, &sorted), 5);
  EXPECT_EQ(sorted.calls, 0) << "nothing compared, nothing moved";
  EXPECT_EQ(api->element_query_all_a(few_box, "b", counter::take, &found), 5);
  // A query may have delivered some matches before it runs out of handles. After a 5, what the
  // callback received is not the full result.
  EXPECT_LT(found.calls, 200);
  limited.reset();
  // The failed query may have counted some calls already.
  found.calls = 0;
  EXPECT_EQ(api->element_query_all_a(few_box, "b", counter::take, &found), 0) << "room again";
  EXPECT_EQ(found.calls, 200);
}

// Orders elements by their text's first character, descending.
struct by_text {
  // A static function can't reach the fixture, so the api table travels in as the callback's
  // parameter. The callers cast its const away because the parameter is a plain void pointer, and
  // it gets its const back here.
  static int32_t compare(trovex_handle a, trovex_handle b, void* param) {
    auto* api = static_cast<const trovex_api*>(param);
    received ra, rb;
    api->element_text_to_callback(a, received::take_wide, &ra);
    api->element_text_to_callback(b, received::take_wide, &rb);
    // The first string each callback received is compared as a whole. A smaller text answers 1 and
    // so goes behind: for "1" and "3" the answer is 1 and "3" comes first. Both elements need to
    // have delivered a text, since the first entry is read without a test.
    return ra.wide[0] < rb.wide[0] ? 1 : ra.wide[0] == rb.wide[0] ? 0 : -1;
  }
};

TEST_F(ElementTreeEntries, SortingRangesDropsTextChildrenCleanly) {
  // The start lies past the end, so the range is empty. That the leading text still has a parent
  // just below shows that nothing was dropped either.
  EXPECT_EQ(api->element_sort_children(list, 5, 2, by_text::compare, const_cast<trovex_api*>(api)), 0);
  EXPECT_EQ(child_ids(list), "one two three ") << "an empty range changes nothing";
  trovex_handle lead_parent = 0;
  ASSERT_EQ(api->node_parent_element(text, &lead_parent), 0);
  // Without this reference the sort could free the text when it drops it, and the handle could not
  // be asked about its parent afterwards.
  ASSERT_EQ(api->node_add_ref(text), 0) << "kept to see it after the sort";
  // The end is far past the three elements and is cut to their count; it is not a bad argument.
  EXPECT_EQ(api->element_sort_children(list, 0, 1000, by_text::compare, const_cast<trovex_api*>(api)), 0);
  EXPECT_EQ(child_ids(list), "three two one ");
  uint32_t nodes = 0;
  api->node_child_count(list, &nodes);
  EXPECT_EQ(nodes, 3u) << "text and comment children are gone";
  // The answer -1 means there is no such node. The handle itself is still good, otherwise it would
  // be 2 as for a stale one.
  EXPECT_EQ(api->node_parent_element(text, &lead_parent), -1) << "and no longer point at their parent";
  trovex_handle sibling = 0;
  EXPECT_EQ(api->node_next_sibling(text, &sibling), -1);
  EXPECT_EQ(api->node_release(text), 0);
}

// Reordering children that are all elements changes what a reader of the tree sees: it counts
// as an edit.
TEST_F(ElementTreeEntries, ReorderingElementsIsCountedAsAnEdit) {
  auto* param = const_cast<trovex_api*>(api);
  // This first sort drops the text and the comment. Done later, that removal could change the
  // count by itself and hide whether mere reordering does.
  ASSERT_EQ(api->element_sort_children(list, 0, 1000, by_text::compare, param), 0);
  ASSERT_EQ(child_ids(list), "three two one ");
  const uint64_t before = html::edit_count();
  // Negating the answers turns the order round, so the second sort really has to move elements.
  struct ascending {
    static int32_t compare(trovex_handle a, trovex_handle b, void* param) { return -by_text::compare(a, b, param); }
  };
  EXPECT_EQ(api->element_sort_children(list, 0, 1000, ascending::compare, param), 0);
  EXPECT_EQ(child_ids(list), "one two three ");
  EXPECT_NE(html::edit_count(), before);
}

TEST_F(ElementTreeEntries, ARandomComparatorNeverLeavesTheRange) {
  // Brings the list to 153 elements, enough for a sort to work through many steps. The tree keeps
  // each child alive after its handle is released.
  for (int i = 0; i < 150; ++i) {
    trovex_handle child = 0;
    api->new_element("i", nullptr, &child);
    api->element_insert_into(child, list, 0);
    api->element_release(child);
  }
  // A fixed seed, so a failure comes back in the same way on the next run.
  std::mt19937 random(77);
  auto coin = [](trovex_handle, trovex_handle, void* param) {
    // The remainder is 0, 1 or 2, so the answers are -1, 0 or 1 with no consistent order behind
    // them. Standard library sorts have undefined behaviour with such a comparator, so the entry
    // must not rely on the answers to stay within its range.
    return int32_t((*static_cast<std::mt19937*>(param))() % 3) - 1;
  };
  std::set<trovex_handle> before, after;
  uint32_t count = 0;
  api->element_child_count(list, &count);
  for (uint32_t i = 0; i < count; ++i) {
    trovex_handle c = 0;
    api->element_child_at(list, i, &c);
    before.insert(c);
  }
  // The ranges start at 0, 3, 6, 9 and 12 and run to the end, so a write before the start would
  // also hit existing children.
  for (int round = 0; round < 5; ++round)
    EXPECT_EQ(api->element_sort_children(list, uint32_t(round * 3), count, coin, &random), 0);
  uint32_t count_after = 0;
  api->element_child_count(list, &count_after);
  EXPECT_EQ(count_after, count);
  for (uint32_t i = 0; i < count_after; ++i) {
    trovex_handle c = 0;
    api->element_child_at(list, i, &c);
    after.insert(c);
  }
  // A set hides duplicates, so the equal count above is needed as well: together they rule out a
  // child that is lost, repeated or foreign.
  EXPECT_EQ(before, after) << "every child once, whatever the comparator said";
}

TEST_F(ElementTreeEntries, ExchangingPlaces) {
  EXPECT_EQ(api->element_exchange_places(by_id("one"), by_id("three")), 0);
  EXPECT_EQ(child_ids(list), "three two one ");
  // A table row and a paragraph are not exchanged. Since the answer is 0 all the same, a caller
  // has to look at the tree to learn whether anything moved.
  EXPECT_EQ(api->element_exchange_places(by_id("row"), by_id("two")), 0) << "a refused swap answers 0";
  EXPECT_EQ(child_ids(list), "three two one ") << "and moves nothing";
  trovex_handle row_parent = 0;
  api->element_parent(by_id("row"), &row_parent);
  EXPECT_NE(row_parent, list);
}

}  // namespace
