// Seeded sequences of the rich-text editor's edits on generated documents (paragraphs, headings,
// nested lists, definition lists, quotes, preformatted text, tables with spans, formatted runs
// with attributes, images and line breaks). After every operation the tree keeps its links, the
// editing root stays in place and the caret and anchor lie inside it or nowhere; undoing every
// step gives back the starting tree exactly and redoing them the final one; an undo to the
// middle followed by a new step leaves nothing to redo; the modified state follows the saved
// point.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "html/behaviors/lifting.h"
#include "html/behaviors/richtext_transaction.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/clipboard_data.h"
#include "html/view/event_key.h"
#include "richtext_page.h"
#include "support/tree_soundness.h"
#include "tool/exception.h"

namespace {

using html::behavior::action;

struct seeded_run;
using seeded_step = void (*)(seeded_run&);

// One operation drawn at random: a name for the failure message and what it does.
struct seeded_operation {
  const char* name;
  seeded_step run;
};

// A generated document: blocks of every kind the editor treats apart.
class document_maker {
public:
  explicit document_maker(std::mt19937& random) : random_(random) {}

  std::string document() {
    std::string out;
    for (int i = 1 + below(6); i > 0; --i) out += block(2);
    return out;
  }

private:
  int below(int n) { return int(random_() % uint32_t(n)); }

  std::string words() {
    static const char* const pieces[] = {"ab", "cd e", "fgh", "  ij", "k&nbsp;l", "mn "};
    std::string out = pieces[below(6)];
    for (int i = below(3); i > 0; --i) out += pieces[below(6)];
    return out;
  }
  std::string inline_run() {
    std::string out;
    for (int i = 1 + below(3); i > 0; --i) {
      switch (below(7)) {
        case 0: out += "<b>" + words() + "</b>"; break;
        case 1: out += "<i class=k>" + words() + "</i>"; break;
        case 2: out += "<span title=t lang=en>" + words() + "</span>"; break;
        case 3: out += "<img width=8 height=8>"; break;
        case 4: out += "<br>"; break;
        default: out += words();
      }
    }
    return out;
  }
  std::string list(int depth) {
    std::string out = below(2) ? "<ul>" : "<ol>";
    for (int i = 1 + below(3); i > 0; --i) out += "<li>" + inline_run() + (depth > 0 && below(3) == 0 ? list(depth - 1) : "") + "</li>";
    return out + (out[1] == 'u' ? "</ul>" : "</ol>");
  }
  std::string table() {
    std::string out = "<table>";
    for (int r = 0; r < 2 + below(2); ++r) {
      out += "<tr>";
      for (int c = 0; c < 2; ++c) {
        const int span = below(5);
        out += span == 0 ? "<td rowspan=2>" : span == 1 ? "<td colspan=2>" : "<td>";
        out += below(3) ? inline_run() : "<p>" + inline_run() + "</p>";
        out += "</td>";
      }
      out += "</tr>";
    }
    return out + "</table>";
  }
  std::string block(int depth) {
    switch (below(9)) {
      case 0: {
        const std::string level = std::to_string(1 + below(3));
        return "<h" + level + ">" + inline_run() + "</h" + level + ">";
      }
      case 1: return list(depth);
      case 2: return "<dl><dt>" + inline_run() + "</dt><dd>" + inline_run() + "</dd></dl>";
      case 3: return depth > 0 ? "<blockquote>" + block(depth - 1) + block(depth - 1) + "</blockquote>" : "<p>" + words() + "</p>";
      case 4: return "<pre>" + words() + "\n" + words() + "</pre>";
      case 5: return table();
      default: return "<p>" + inline_run() + "</p>";
    }
  }

  std::mt19937& random_;
};

struct seeded_run {
  // Without scroll bars the view lays the content out once per update rather than again for a
  // bar; the edits are the same.
  seeded_run(std::mt19937& random, const std::string& content)
      : random(random), page(content, "", "<style>html, body { overflow: hidden }</style>") {}

  int below(int n) { return int(random() % uint32_t(n)); }
  html::view* v() { return page.v(); }
  html::behavior::richtext_ctl& ed() { return *page.editor; }
  std::vector<html::node*> nodes() {
    std::vector<html::node*> out{page.root()};
    for (size_t i = 0; i < out.size(); ++i)
      if (out[i]->is_element())
        for (const html::node_handle& c : static_cast<html::element*>(out[i])->children) out.push_back(c.ptr());
    return out;
  }
  html::node* any_node() {
    std::vector<html::node*> all = nodes();
    return all[size_t(below(int(all.size())))];
  }
  html::element* any_element_below_root() {
    std::vector<html::node*> all = nodes();
    for (int tries = 0; tries < 8; ++tries) {
      html::node* n = all[size_t(below(int(all.size())))];
      if (n != page.root() && n->is_element()) return static_cast<html::element*>(n);
    }
    return nullptr;
  }
  // A position anywhere in the root, the root itself included, now and then past the end.
  html::bookmark any_position() {
    html::node* n = any_node();
    const int32_t count = n->is_text() ? static_cast<html::text*>(n)->length() : static_cast<html::element*>(n)->child_count();
    return {html::node_handle(n), below(count + 2), below(2) == 1};
  }
  // The range's ends: half the time one position twice.
  void any_range(html::bookmark& start, html::bookmark& end) {
    start = any_position();
    end = below(2) ? start : any_position();
  }
  uint32_t any_span_tag() {
    static const char* const names[] = {"b", "i", "span"};
    return uint32_t(html::intern_tag_name(names[below(3)], false));
  }
  uint32_t any_block_tag() {
    static const char* const names[] = {"p", "h2", "div", "pre", "blockquote", "li"};
    return uint32_t(html::intern_tag_name(names[below(6)], false));
  }
  const char16_t* any_text() {
    static const char16_t* const texts[] = {u"x", u" ", u"ab c", u"p\nq", u"\r\n", u"l1\r\nl2\nl3\n", u"\U0001F600", u"\xDC00"};
    return texts[below(8)];
  }
  // An edit of an element run as one undoable action; as its command does, the moved element's
  // start is selected then.
  void run_on_element(const char16_t* name, html::element_handle (*edit)(seeded_run&, action*, html::element*)) {
    html::element* e = any_element_below_root();
    if (!e) return;
    html::element_handle moved;
    ed().history.run_edit_action(v(), name, [&](action* a) {
      moved = edit(*this, a, e);
      return !moved.is_null();
    });
    if (moved) ed().select(v(), moved->first_caret_position(), {});
  }

  std::mt19937& random;
  controls_test::richtext_page page;
};

void typed_text(seeded_run& r) {
  html::bookmark start, end;
  r.any_range(start, end);
  r.ed().run_input_text(r.v(), start, end, r.any_text());
}

// Typing at the caret the previous step left, so that runs of typing merge into one step.
void typed_at_caret(seeded_run& r) {
  html::bookmark at = r.ed().get_caret();
  if (at.is_valid()) r.ed().run_input_text(r.v(), at, at, u"t");
}

void enter(seeded_run& r) {
  html::bookmark start, end;
  r.any_range(start, end);
  r.ed().insert_break_at(r.v(), start, end);
}

void range_deleted(seeded_run& r) {
  r.ed().run_delete_range(r.v(), r.any_position(), r.any_position(), r.below(2) == 1);
}

void span_applied(seeded_run& r) {
  r.ed().select(r.v(), r.any_position(), r.any_position());
  html::attribute_list attributes;
  if (r.below(2)) attributes.set(html::attribute_id_of_cstr("class"), tool::ustring(u"k"));
  const uint32_t tag = r.any_span_tag();
  r.ed().history.run_edit_action(r.v(), u"apply span", [&](action* a) { return r.ed().apply_span(r.v(), a, tag, attributes); });
}

void span_removed(seeded_run& r) {
  r.ed().select(r.v(), r.any_position(), r.any_position());
  const uint32_t tags[] = {r.any_span_tag(), r.any_span_tag()};
  r.ed().history.run_edit_action(r.v(), u"remove span", [&](action* a) {
    return r.ed().remove_spans(r.v(), a, tool::slice<uint32_t>(tags, 1 + r.below(2)), html::attribute_list());
  });
}

// A span chosen at a collapsed caret, then a letter typed there.
void pending_span_typed(seeded_run& r) {
  html::bookmark at = r.any_position();
  r.ed().select(r.v(), at, {});
  at = r.ed().get_caret();
  if (!at.is_valid()) return;
  const uint32_t tag = r.any_span_tag();
  if (r.below(2))
    r.ed().add_pending_span(r.v(), tag);
  else
    r.ed().remove_pending_spans(r.v(), tool::slice<uint32_t>(&tag, 1));
  r.ed().run_input_text(r.v(), at, at, u"s");
}

void item_outdented(seeded_run& r) {
  r.run_on_element(u"outdent", [](seeded_run& s, action* a, html::element* e) {
    return html::behavior::outdent_item(s.v(), s.ed(), a, html::element_handle(e));
  });
}

void block_lifted(seeded_run& r) {
  r.run_on_element(u"lift block", [](seeded_run& s, action* a, html::element* e) {
    static const uint32_t tags[] = {html::tag::id_ul, html::tag::id_li, html::tag::id_dl, html::tag::id_div, html::tag::id_p};
    return html::behavior::lift_block(s.v(), s.ed(), a, html::element_handle(e), tags[s.below(5)]);
  });
}

void row_inserted(seeded_run& r) {
  html::element* e = r.any_element_below_root();
  if (e) r.ed().insert_row_at_boundary(r.v(), r.below(2) ? e->make_start_position() : e->make_end_position());
}

// A caret in a cell, or a cell selection from one cell to another, then a table step.
void table_edited(seeded_run& r) {
  std::vector<html::node*> cells;
  for (html::node* n : r.nodes())
    if (n->is_element() && static_cast<html::element*>(n)->is_table_cell()) cells.push_back(n);
  if (cells.empty()) return;
  html::node* caret = cells[size_t(r.below(int(cells.size())))];
  html::node* anchor = r.below(2) ? cells[size_t(r.below(int(cells.size())))] : caret;
  r.ed().select(r.v(), caret->first_caret_position(), anchor->last_caret_position());
  switch (r.below(8)) {
    case 0: r.ed().merge_cells(r.v()); break;
    case 1: r.ed().split_cells(r.v()); break;
    case 2: r.ed().delete_table_rows(r.v()); break;
    case 3: r.ed().delete_table_columns(r.v()); break;
    case 4:
    case 5: r.ed().insert_table_row(r.v(), r.below(2) == 1); break;
    default: r.ed().insert_table_column(r.v(), r.below(2) == 1);
  }
}

// Backspace or Delete at a caret or over a range the user selected.
void key_deleted(seeded_run& r) {
  html::bookmark start, end;
  r.any_range(start, end);
  r.ed().select(r.v(), start, r.below(2) ? end : html::bookmark());
  if (r.below(2))
    r.ed().delete_backward(r.v());
  else
    r.ed().delete_forward(r.v());
}

void soft_break(seeded_run& r) {
  html::bookmark start, end;
  r.any_range(start, end);
  r.ed().insert_soft_break(r.v(), start, end);
}

void paragraph_split(seeded_run& r) {
  html::bookmark start, end;
  r.any_range(start, end);
  r.ed().split_paragraph(r.v(), start, end);
}

void blocks_morphed(seeded_run& r) {
  html::bookmark start, end;
  r.any_range(start, end);
  r.ed().morph_blocks(r.v(), start, end, r.any_block_tag(), r.below(4) != 0);
}

void block_wrapped(seeded_run& r) {
  html::bookmark start, end;
  r.any_range(start, end);
  r.ed().wrap_block(r.v(), start, end, r.any_block_tag());
}

void block_reset(seeded_run& r) {
  html::bookmark start, end;
  r.any_range(start, end);
  r.ed().reset_block(r.v(), start, end, r.any_block_tag());
}

uint32_t any_list_tag(seeded_run& r) {
  static const uint32_t tags[] = {html::tag::id_ul, html::tag::id_ol, html::tag::id_dl, html::tag::id_menu};
  return tags[r.below(4)];
}

// A list made or removed over a selected range, whichever the command would choose or not.
void list_toggled(seeded_run& r) {
  r.ed().select(r.v(), r.any_position(), r.any_position());
  r.ed().toggle_list(r.v(), any_list_tag(r), html::attribute_list(), r.below(2) == 0);
}

void indented_or_outdented(seeded_run& r) {
  html::bookmark start, end;
  r.any_range(start, end);
  if (r.below(2))
    r.ed().indent(r.v(), start, end);
  else
    r.ed().unindent(r.v(), start, end);
}

void pre_toggled(seeded_run& r) {
  r.ed().select(r.v(), r.any_position(), r.any_position());
  r.ed().toggle_pre(r.v(), r.below(2) == 0);
}

void span_toggled(seeded_run& r) {
  r.ed().select(r.v(), r.any_position(), r.any_position());
  const uint32_t tags[] = {r.any_span_tag(), r.any_span_tag()};
  if (r.below(3) == 0)
    r.ed().pull_element_command(r.v(), tags[0]);
  else if (r.below(2))
    r.ed().toggle_span(r.v(), tool::slice<uint32_t>(tags, 2), html::attribute_list());
  else
    r.ed().apply_span_command(r.v(), tags[0], html::attribute_list());
}

// Markup of each shape pasted at a random position, or over the selection.
void html_pasted(seeded_run& r) {
  static const char* const pastes[] = {
      "<html><!--StartFragment--><b>x</b>y<!--EndFragment--></html>", "<p>p1</p><h2>h</h2>", "<ul><li>i1</li><li>i2</li></ul>",
      "<table><tr><td>c</td></tr></table>", "<html><body><p>a<!--StartFragment-->b</p><p>c<!--EndFragment-->d</p></body></html>",
      "t<pre>q</pre>u", "<!--StartFragment--><!--EndFragment-->"};
  html::bookmark start, end;
  r.any_range(start, end);
  r.ed().select(r.v(), start, end);
  const std::string markup = pastes[r.below(int(std::size(pastes)))];
  const tool::bytes bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  r.ed().run_insert_html(r.v(), bytes, r.below(2) ? r.any_position() : html::bookmark(), nullptr);
}

// A key's character at the caret: letters, a pair above U+FFFF, control characters.
void character_typed(seeded_run& r) {
  static const int chars[] = {'q', ' ', 0x1F600, 9, 127, 0xE9};
  r.ed().select(r.v(), r.any_position(), {});
  html::event_key ev(r.page.root(), 2);
  ev.key_code = chars[r.below(int(std::size(chars)))];
  r.ed().on_key_char(r.v(), r.page.root(), ev);
}

// A composition shown, then committed, replaced or cancelled.
void composition(seeded_run& r) {
  r.ed().select(r.v(), r.any_position(), r.below(3) ? html::bookmark() : r.any_position());
  auto compose = [&](int code, const char16_t* text) {
    html::event_key ev(r.page.root(), code);
    ev.data = tool::value::make_string(tool::wchars(text));
    if (code == 3) r.ed().on_ime_composition(r.v(), r.page.root(), ev);
    else r.ed().on_ime_result(r.v(), r.page.root(), ev);
  };
  compose(3, u"k a");
  switch (r.below(3)) {
    case 0: compose(4, u"K A"); break;
    case 1: compose(3, u"kx"); compose(4, u""); break;
    default: r.ed().cancel_composition(r.v());
  }
}

// Text or HTML dropped at a random position.
void dropped(seeded_run& r) {
  tool::handle<html::clipboard::data> d(new html::clipboard::data());
  if (r.below(2)) d->add_item(new html::clipboard::text_item(tool::ustring(r.any_text())));
  else d->add_item(new html::clipboard::html_item("<html><!--StartFragment--><i>d</i><p>e</p><!--EndFragment--></html>", ""));
  r.ed().paste_data(r.v(), *d, r.any_position());
}

// Several edits in one transaction: one undo step for all of them.
void grouped(seeded_run& r) {
  r.ed().history.run_edit_action(r.v(), u"grouped", [&](action* a) {
    struct transaction {
      html::behavior::action_stack& history;
      ~transaction() { history.open_action = nullptr; }
    } open{r.ed().history};
    r.ed().history.open_action = a;
    bool done = false;
    for (int i = 2 + r.below(2); i > 0; --i) {
      html::bookmark start, end;
      r.any_range(start, end);
      done = (r.below(2) ? r.ed().input_text(r.v(), a, start, end, r.any_text()) : r.ed().insert_break(r.v(), a, start, end)) || done;
    }
    return done;
  });
}

// An editing command sent through the view over a random selection, as a script sends it.
void command_sent(seeded_run& r) {
  static const char16_t* const names[] = {u"edit:delete-prev",        u"edit:delete-next",       u"edit:delete-word-prev",
                                          u"edit:delete-line-end",    u"edit:insert-break",      u"edit:insert-soft-break",
                                          u"edit:insert-block-break", u"format:morph-block:h3",  u"format:morph-block:p",
                                          u"format:morph-block:div"};
  r.ed().select(r.v(), r.any_position(), r.any_position());
  const char16_t* name = names[r.below(int(std::size(names)))];
  r.v()->check_and_exec_command(r.page.root(), r.page.root(), tool::wchars(name, std::char_traits<char16_t>::length(name)), {});
}

// A script's transaction: a few of its methods at random places (some refused), then committed
// or undone as one step.
void scripted_transaction(seeded_run& r) {
  tool::handle<html::behavior::transact_ctx> t(new html::behavior::transact_ctx(r.v(), r.ed(), r.page.root(), u"update"));
  for (int i = 1 + r.below(3); i > 0; --i) {
    html::bookmark start, end;
    r.any_range(start, end);
    tool::value a[] = {tool::value::make_resource(start.target.ptr()), tool::value::make_int(start.caret_offset()),
                       tool::value::make_resource(end.target.ptr()), tool::value::make_int(end.caret_offset()),
                       tool::value::make_string(r.any_text())};
    const html::behavior::transact_ctx::args all(a, std::size(a));
    // A failed check inside an edit ends the call; what it recorded stays in the transaction.
    try {
      switch (r.below(5)) {
        case 0: a[2] = a[4], t->insert_text(all); break;
        case 1: a[2] = tool::value::make_string(u"<i>x</i>y"), t->insert_html(all); break;
        case 2: t->delete_range(all); break;
        case 3: a[4] = tool::value::make_resource(new html::element(uint32_t(html::intern_tag_name("b", false)))), t->wrap(all); break;
        default: a[2] = tool::value::make_resource(r.page.root()), t->split(all); break;
      }
    } catch (const tool::exception&) {
    }
  }
  t->end(r.below(3) != 0);
}

// The operations the seeds draw from; a new edit joins them by a row.
const seeded_operation seeded_operations[] = {
    {"typed text", typed_text},
    {"typing at the caret", typed_at_caret},
    {"Enter", enter},
    {"range deleted", range_deleted},
    {"span applied", span_applied},
    {"span removed", span_removed},
    {"pending span typed", pending_span_typed},
    {"item outdented", item_outdented},
    {"block lifted", block_lifted},
    {"row inserted", row_inserted},
    {"grouped edits", grouped},
    {"Backspace or Delete", key_deleted},
    {"soft break", soft_break},
    {"paragraph split", paragraph_split},
    {"blocks morphed", blocks_morphed},
    {"block wrapped", block_wrapped},
    {"block reset", block_reset},
    {"list toggled", list_toggled},
    {"indented or outdented", indented_or_outdented},
    {"pre toggled", pre_toggled},
    {"span command", span_toggled},
    {"command sent", command_sent},
    {"table edited", table_edited},
    {"HTML pasted", html_pasted},
    {"character typed", character_typed},
    {"composition", composition},
    {"dropped", dropped},
    {"scripted transaction", scripted_transaction},
};

constexpr int operations_per_seed = 300;

// The links hold, the root keeps its place, and the caret and anchor lie strictly inside it or
// nowhere.
std::string soundness_fault(seeded_run& r, html::element* root_parent) {
  html::element* root = r.page.root();
  if (root->parent() != root_parent) return "the editing root left its place";
  if (const char* fault = tree_soundness_fault(root)) return fault;
  for (const html::bookmark& b : {r.ed().get_caret(), r.ed().get_anchor()})
    if (b.is_valid() && (!b.is_live() || !b.target->is_inside(root, false)))
      return b.is_live() ? "a selection end outside the root" : "a selection end in a removed node";
  return "";
}

void run_seed(uint32_t seed) {
  std::mt19937 random(seed);
  seeded_run r(random, document_maker(random).document());
  SCOPED_TRACE("seed " + std::to_string(seed));
  html::element* root_parent = r.page.root()->parent();
  html::behavior::action_stack& history = r.ed().history;
  const std::string start = r.page.dump();
  // The saved point as the number of steps done then (-1 once no undo or redo can reach it),
  // and the tree then: whenever the editor says it is not modified, the tree is that one.
  int32_t saved = 0;
  std::string saved_dump = start;
  auto expect_saved_state = [&](const char* after, int at) {
    ASSERT_EQ(history.is_modified(), history.undo_position != saved) << after << " at " << at;
    if (!history.is_modified()) ASSERT_EQ(r.page.dump(), saved_dump) << "not modified after " << after << " at " << at;
  };
  for (int i = 0; i < operations_per_seed; ++i) {
    const seeded_operation& op = seeded_operations[r.below(int(std::size(seeded_operations)))];
    const int32_t steps_before = history.undo_position;
    op.run(r);
    const std::string fault = soundness_fault(r, root_parent);
    ASSERT_EQ(fault, "") << op.name << " at operation " << i;
    if (history.undo_position > steps_before && saved > steps_before) saved = -1;
    if (r.below(40) == 0) {
      history.mark_saved(r.v());
      saved = history.undo_position;
      saved_dump = r.page.dump();
    }
    // Back into the middle of the history: a new step drops what could be redone.
    if (r.below(50) == 0 && history.undo_position > 2) {
      const int undone_steps = 1 + r.below(2);
      for (int k = undone_steps; k > 0; --k) ASSERT_TRUE(history.undo(r.v()));
      ASSERT_TRUE(history.can_redo());
      const int32_t middle = history.undo_position;
      const std::string undone = r.page.dump();
      typed_text(r);
      if (r.page.dump() != undone) EXPECT_FALSE(history.can_redo()) << "an edit after an undo, at operation " << i;
      if (r.page.dump() == undone && history.can_redo()) {
        // A refused edit leaves the steps to redo: redone, they end the history where it was.
        for (int k = undone_steps; k > 0; --k) ASSERT_TRUE(history.redo(r.v()));
      } else if (history.undo_position > middle && saved > middle) {
        saved = -1;
      }
      ASSERT_EQ(soundness_fault(r, root_parent), "") << "the edit after an undo, at operation " << i;
    }
    expect_saved_state(op.name, i);
    if (testing::Test::HasFatalFailure()) return;
  }
  const std::string final_dump = r.page.dump();
  while (history.can_undo()) {
    ASSERT_TRUE(history.undo(r.v()));
    expect_saved_state("an undo", history.undo_position);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(soundness_fault(r, root_parent), "") << "undone to step " << history.undo_position;
  }
  ASSERT_EQ(r.page.dump(), start) << "every step undone";
  while (history.can_redo()) ASSERT_TRUE(history.redo(r.v()));
  ASSERT_EQ(r.page.dump(), final_dump) << "every step redone";
  expect_saved_state("every redo", history.undo_position);
}

void run_seeds(uint32_t first, uint32_t count) {
  for (uint32_t seed = first; seed < first + count; ++seed) {
    run_seed(seed);
    if (testing::Test::HasFatalFailure()) return;
  }
}

// Seeds 0 to 299, five to a test so that each stays short under the sanitizers; a test is
// named by its first seed.
class SeededEdits : public testing::TestWithParam<uint32_t> {};

TEST_P(SeededEdits, FiveSeeds) { run_seeds(GetParam(), 5); }

INSTANTIATE_TEST_SUITE_P(From, SeededEdits, testing::Range(0u, 300u, 5u), [](const testing::TestParamInfo<uint32_t>& info) {
  return "Seed" + std::to_string(info.param);
});

}  // namespace
