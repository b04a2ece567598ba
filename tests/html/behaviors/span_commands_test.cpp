// The span commands of the rich-text editor: whether toggling applies or removes, by the spans
// around the selection and the pending spans at a collapsed caret; applying a span with new
// attributes over an old one (two undo steps); pulling an element out. Each case's marked tree,
// its undo steps by name, the pending spans, and every step undone to the start and redone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "marked_markup.h"

namespace {

using controls_test::marked_page;

uint32_t tag_of(const char* name) { return uint32_t(html::intern_tag_name(name, false)); }

const uint32_t* bold_tags() {
  static const uint32_t tags[] = {tag_of("b"), tag_of("strong")};
  return tags;
}

html::attribute_list href_list(const char16_t* url) {
  html::attribute_list list;
  list.set(html::attribute_id_of_cstr("href"), tool::ustring(url));
  return list;
}

// The pending spans as "+tag" for each addition and "-tag|tag" for each removal group.
std::string pending_text(const marked_page& p) {
  std::string out;
  auto name = [](uint32_t tag) {
    int32_t id = int32_t(tag);
    return std::string(html::tag_name_of(id).c_str());
  };
  for (uint32_t t : p.editor->pending.pending_add) out += (out.empty() ? "+" : " +") + name(t);
  for (const auto& group : p.editor->pending.pending_remove) {
    out += out.empty() ? "-" : " -";
    for (size_t i = 0; i < group.length(); ++i) out += (i ? "|" : "") + name(group[i]);
  }
  return out;
}

enum span_command { toggle_bold, link_to_new, pull_bold, toggle_nothing };

bool run_span_command(marked_page& p, span_command c) {
  auto* ed = p.editor;
  switch (c) {
    case toggle_bold: return ed->toggle_span(p.v(), html::behavior::tag_list(bold_tags(), 2), html::attribute_list());
    case link_to_new: return ed->apply_span_command(p.v(), tag_of("a"), href_list(u"new"));
    case pull_bold: return ed->pull_element_command(p.v(), tag_of("b"));
    case toggle_nothing: return ed->toggle_span(p.v(), html::behavior::tag_list(), html::attribute_list());
  }
  return false;
}

struct span_command_case {
  const char* name;
  const char* content;
  span_command what;
  bool answer;
  const char* edited;
  const char* steps;
  const char* pending;
};

const span_command_case span_command_cases[] = {
    {"a range over plain text is made b, never strong", "<p>a^bc|d</p>", toggle_bold, true, "<p>a<b>|bc^</b>d</p>", "apply span", ""},
    {"a range in b loses it", "<p><b>a^bc|d</b></p>", toggle_bold, true, "<p><b>a</b>|bc^<b>d</b></p>", "remove spans", ""},
    {"a range in strong loses it", "<p><strong>^ab|</strong></p>", toggle_bold, true, "<p>|ab^</p>", "remove spans", ""},
    {"a caret in b makes its removal pending", "<p><b>a|b</b></p>", toggle_bold, true, "<p><b>a|b</b></p>", "", "-b|strong"},
    {"a caret in strong the same", "<p><strong>a|b</strong></p>", toggle_bold, true, "<p><strong>a|b</strong></p>", "",
     "-b|strong"},
    {"a caret in plain text makes b pending", "<p>a|b</p>", toggle_bold, true, "<p>a|b</p>", "", "+b"},
    {"a new link over an old one: the old goes, then the new comes", "<p><a href=\"old\">^ab|</a></p>", link_to_new, true,
     "<p><a href=\"new\">|ab^</a></p>", "remove spans,apply span", ""},
    {"a new link over plain text", "<p>^ab|</p>", link_to_new, true, "<p><a href=\"new\">|ab^</a></p>", "apply span", ""},
    {"the b around the caret is pulled out", "<p>x<b>a|b</b>y</p>", pull_bold, true, "<p>x|ab^y</p>", "pull <b> element", ""},
    {"no b to pull", "<p>a|b</p>", pull_bold, false, "<p>a|b</p>", "", ""},
    {"no tag to toggle", "<p>^ab|</p>", toggle_nothing, false, "<p>^ab|</p>", "", ""},
};

TEST(SpanCommands, ApplyOrRemove) {
  for (const span_command_case& c : span_command_cases) {
    SCOPED_TRACE(c.name);
    marked_page p(c.content);
    const std::string start = p.dump();
    EXPECT_EQ(run_span_command(p, c.what), c.answer);
    p.settle();
    EXPECT_EQ(p.marked(), c.edited);
    EXPECT_EQ(pending_text(p), c.pending);
    std::string steps;
    for (const auto& a : p.editor->history.undo_stack) steps += (steps.empty() ? "" : ",") + test_support::ascii(a->name);
    EXPECT_EQ(steps, c.steps);
    const std::string edited = p.dump();
    while (p.editor->history.undo(p.v())) {
    }
    EXPECT_EQ(p.dump(), start) << "undone";
    while (p.editor->history.redo(p.v())) {
    }
    EXPECT_EQ(p.dump(), edited) << "redone";
  }
}

TEST(SpanCommands, ToggleAtACaretFollowsThePendingState) {
  marked_page p("<p><b>a|b</b></p>");
  const auto bold = html::behavior::tag_list(bold_tags(), 2);
  // Pending addition first: toggling cancels it instead of looking at the b around the caret.
  ASSERT_TRUE(p.editor->add_pending_span(p.v(), tag_of("b")));
  ASSERT_EQ(pending_text(p), "+b");
  EXPECT_TRUE(p.editor->toggle_span(p.v(), bold, html::attribute_list()));
  EXPECT_EQ(pending_text(p), "");
  // A pending removal is cancelled by toggling again, which applies.
  EXPECT_TRUE(p.editor->toggle_span(p.v(), bold, html::attribute_list()));
  EXPECT_EQ(pending_text(p), "-b|strong");
  EXPECT_TRUE(p.editor->toggle_span(p.v(), bold, html::attribute_list()));
  EXPECT_EQ(pending_text(p), "");
  EXPECT_FALSE(p.editor->history.can_undo());
}

}  // namespace
