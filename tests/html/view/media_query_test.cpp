/*
 * Checks how named media variables get from the process-wide table, a view or a host into a
 * document, and how compiled queries are answered from them. Each test builds a view that owns one
 * document, fills the view's variables, compiles query text into a conduit and evaluates it
 * against that document. The conduit remembers its answer for a document and media version, so
 * tests that evaluate one conduit twice depend on the order of evaluations and version changes.
 * The process-wide table and current language outlive a single test.
 */
#include "html/view/media_query.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "tool/eval/compiler.h"
#include "tool/eval/conduit.h"
#include "tool/os/locale.h"

namespace {

using tool::eval::conduit;

// A view showing one document.
class media_view : public html::view {
public:
  // The name registries are set up before the document is made with an html tag. Attaching the
  // view is what lets the document resolve names from the view's variables.
  media_view() {
    html::init_name_registries(true);
    doc = new html::document(u"http://x/a.htm", html::tag::id_html);
    doc->attach_view(this);
  }
  // Detaches first, because a handle held elsewhere can keep the document alive after this view is
  // gone.
  ~media_view() override { doc->attach_view(nullptr); }
  html::document* get_document() const override { return doc.ptr(); }
  tool::handle<html::document> doc;
};

// Host variables that count how often they are asked.
class counting_variables : public html::variables_provider {
public:
  // A query answered from its cached result does not come here, so the count tells a real
  // evaluation from a reused answer.
  const html::media_var_table& get_variables() override {
    ++asked;
    return table;
  }
  html::media_var_table table;
  int asked = 0;
};

// Compiles the text as a comma-separated expression list. A conduit passed as next is chained
// behind the new one, and the callers here keep their own handle to it while the chain is in use.
tool::handle<conduit> media_conduit(const char16_t* text, conduit* next = nullptr) {
  tool::handle<conduit> c(new conduit("t", next));
  tool::eval::compiler compiler(*c, "t", 0, nullptr);
  tool::wchars source(text);
  compiler.compile_expression_list(source);
  return c;
}

std::string variable_text(const html::media_var_table& t, const char16_t* name) {
  tool::ustring s = t.get(tool::ustring(name)).to_string(u"<none>");
  return std::string(s.begin(), s.end());
}

// Compiles a new conduit on each call, so no earlier answer can be reused. The evaluator's return
// value says whether it computed the query, and the answer itself comes back through result.
bool holds(media_view& v, const char16_t* query) {
  tool::handle<conduit> c = media_conduit(query);
  bool result = false;
  EXPECT_TRUE(html::eval_media_query(&v, v.doc.ptr(), c.ptr(), result));
  return result;
}

TEST(MediaVars, a_view_starts_from_the_process_table_and_adds_its_own) {
  tool::handle<media_view> v(new media_view());
  v->init_media_vars();
  const html::media_var_table& t = v->get_media_vars();
  EXPECT_EQ(variable_text(t, u"engine"), "trovex");
  EXPECT_EQ(variable_text(t, u"engine-version-minor"), "15");
  EXPECT_EQ(variable_text(t, u"device"), "desktop");
  EXPECT_EQ(variable_text(t, u"os"), "Windows-10.2");
  EXPECT_TRUE(t.get(tool::ustring(u"screen")).get_bool());
  EXPECT_TRUE(t.get(tool::ustring(u"desktop")).get_bool());
  // Tests for existence because an absent variable differs from one that is present and false, as
  // blur-behind is just below.
  EXPECT_FALSE(t.exists(tool::ustring(u"print")));
  EXPECT_EQ(variable_text(t, u"blur-behind"), "false");

  tool::handle<media_view> print(new media_view());
  // The kind is set before init_media_vars, which picks the variables by it: this view gains print
  // and has no blur-behind or on-glass entry at all.
  print->window_kind = 7;
  print->init_media_vars();
  EXPECT_TRUE(print->get_media_vars().get(tool::ustring(u"print")).get_bool());
  EXPECT_FALSE(print->get_media_vars().exists(tool::ustring(u"blur-behind")));
  EXPECT_FALSE(print->get_media_vars().exists(tool::ustring(u"on-glass")));

  tool::handle<media_view> frame(new media_view());
  frame->window_kind = 5;
  frame->blur_behind = 2 | 0x300;
  frame->init_media_vars();
  EXPECT_EQ(variable_text(frame->get_media_vars(), u"blur-behind"), "dark");
}

TEST(MediaVars, set_from_text_or_a_map_and_the_document_evaluates_again) {
  tool::handle<media_view> v(new media_view());
  int32_t version = v->doc->media_version();
  // The first flag replaces the whole table, dropping what the view started with. Spaces are
  // trimmed and empty items skipped, so " a , b,," leaves exactly two entries, both true.
  v->set_media_vars_text(u" a , b,,", true, false);
  const html::media_var_table& t = v->get_media_vars();
  EXPECT_EQ(t.size(), 2u);
  EXPECT_TRUE(t.get(tool::ustring(u"a")).get_bool() && t.get(tool::ustring(u"b")).get_bool());
  EXPECT_NE(v->doc->media_version(), version);
  tool::value map = tool::value::make_map();
  map.set_map_item(tool::value::make_string(u"width"), tool::value::make_int(640));
  // Without the replace flag the map is merged in: a and b stay and width makes three. The
  // reference t taken earlier sees the change.
  v->set_media_vars(map, false, false);
  EXPECT_EQ(variable_text(t, u"width"), "640");
  EXPECT_EQ(t.size(), 3u);
}

TEST(MediaVars, GlobalVariablesReachLaterViewsWhileViewsAreMadeOnOtherThreads) {
  // Made before the global table changes, so it can show later that an existing view is not
  // updated.
  tool::handle<media_view> before(new media_view());
  std::atomic<bool> stop{false};
  std::vector<std::thread> makers;
  for (int i = 0; i < 4; ++i)
    makers.emplace_back([&] {
      while (!stop) tool::handle<media_view>(new media_view());
    });
  // Setting lang and country globally also changes the process's current language, so the old one
  // is saved here and put back at the end.
  tool::ustring language, country;
  tool::get_current_language(language, country);
  for (int i = 0; i < 50; ++i) {
    tool::value map = tool::value::make_map();
    map.set_map_item(tool::value::make_string(u"kiosk"), tool::value::make_int(i));
    map.set_map_item(tool::value::make_string(u"lang"), tool::value::make_string(u"fr"));
    map.set_map_item(tool::value::make_string(u"country"), tool::value::make_string(u"CA"));
    html::set_global_media_vars(map);
  }
  // The threads must be joined before the vector and the flag they capture by reference go out of
  // scope. The last round stored 49, which is the value a new view then sees.
  stop = true;
  for (std::thread& t : makers) t.join();
  tool::handle<media_view> after(new media_view());
  EXPECT_EQ(variable_text(after->get_media_vars(), u"kiosk"), "49");
  EXPECT_EQ(variable_text(after->get_media_vars(), u"lang"), "fr");
  EXPECT_EQ(variable_text(before->get_media_vars(), u"kiosk"), "<none>") << "a view keeps its own copy";
  tool::ustring now_language, now_country;
  tool::get_current_language(now_language, now_country);
  EXPECT_TRUE(now_language == tool::ustring(u"fr") && now_country == tool::ustring(u"CA"));
  tool::set_current_language(language, country);
}

TEST(MediaVars, ListsMatchATrueVariableAndAMediaChangeIsPostedToTheDocument) {
  tool::handle<media_view> v(new media_view());
  v->init_media_vars();
  v->set_media_vars_text(u"wide", false, false);
  EXPECT_TRUE(v->media_vars_match(u" narrow , wide"));
  // One true item is enough for a match, but empty items between or after commas do not count as
  // one.
  EXPECT_FALSE(v->media_vars_match(u"print, narrow,,"));
  int32_t version = v->doc->media_version();
  // Posting only queues the change. The version moves when do_idle runs the queue, so cached query
  // answers stay current until then.
  v->post_media_update();
  EXPECT_EQ(v->doc->media_version(), version) << "nothing before the idle pass";
  v->do_idle();
  EXPECT_NE(v->doc->media_version(), version);
  EXPECT_EQ(v->count_pending(), 0u) << "the posted change event ran in a later pass of the same drain";
}

TEST(MediaQuery, names_are_the_documents_variables_and_all_holds) {
  tool::handle<media_view> v(new media_view());
  v->init_media_vars();
  v->set_media_vars_text(u"wide", false, false);
  EXPECT_TRUE(holds(*v, u"all"));
  EXPECT_TRUE(holds(*v, u"screen && wide"));
  EXPECT_FALSE(holds(*v, u"print"));
  EXPECT_FALSE(holds(*v, u"no-such-variable"));
  EXPECT_TRUE(holds(*v, u"print, screen"));
  // The hyphens belong to the variable name here and are not read as subtraction.
  EXPECT_TRUE(holds(*v, u"engine == \"trovex\" && engine-version-major >= 5"));
}

// What queries hold when parts of them name what the view does not know: a name alone reads
// as undefined, but a state, member or call on it fails, and a failing query holds nothing,
// even when a later item of its list would hold (an earlier item that holds ends the list).
TEST(MediaQuery, failing_queries_hold_nothing) {
  tool::handle<media_view> v(new media_view());
  v->init_media_vars();
  struct row {
    const char16_t* query;
    bool holds;
  } rows[] = {
      {u"print", false},
      {u"(prefers-reduced-motion: reduce)", false},
      {u"(prefers-reduced-motion: reduce), screen", false},
      {u"screen, (hover: hover)", true},
      {u"screen && nope", false},
      {u"nope || screen", true},
      {u"nope.length", false},
      {u"nope(1)", false},
      {u"screen.nope", false},
      {u"screen, print:x", true},
      {u"\"a\" - 1", true},
      {u"screen, \"a\" - 1", true},
      {u"1..2 -> @(i) nope", true},
      {u"screen ? nope : 1", true},
      {u"print ? 1 : screen", false},
  };
  // Each row gets its own conduit through holds, so no row can see another's cached answer. The
  // failure message narrows the query text to show which row broke.
  for (const row& r : rows) EXPECT_EQ(holds(*v, r.query), r.holds) << std::string(r.query, r.query + std::char_traits<char16_t>::length(r.query));
}

TEST(MediaQuery, is_computed_once_per_media_version) {
  tool::handle<media_view> v(new media_view());
  counting_variables host;
  host.table.set(tool::ustring(u"dark"), tool::value::make_bool(true));
  v->doc->variables = &host;
  tool::handle<conduit> q = media_conduit(u"dark");
  bool result = false;
  EXPECT_TRUE(html::eval_media_query(v.ptr(), v->doc.ptr(), q.ptr(), result));
  // False means nothing was computed: the document's media version is unchanged, so the stored
  // answer serves and the host is not asked again.
  EXPECT_FALSE(html::eval_media_query(v.ptr(), v->doc.ptr(), q.ptr(), result));
  EXPECT_TRUE(result);
  EXPECT_EQ(host.asked, 1);
  host.table.set(tool::ustring(u"dark"), tool::value::make_bool(false));
  // Editing the host's table does not go through the view, so the version is moved by hand to make
  // the stored answer stale.
  v->media_changed(false);
  EXPECT_TRUE(html::eval_media_query(v.ptr(), v->doc.ptr(), q.ptr(), result));
  EXPECT_FALSE(result);
  EXPECT_EQ(host.asked, 2);
  // The host is a local declared after the view and is destroyed before it, so the document must
  // let go of it first.
  v->doc->variables = nullptr;
}

TEST(MediaQuery, chained_queries_must_all_hold) {
  tool::handle<media_view> v(new media_view());
  v->init_media_vars();
  tool::handle<conduit> tail = media_conduit(u"print");
  tool::handle<conduit> head = media_conduit(u"screen", tail.ptr());
  // Starts as true so that the false below has to come from the evaluation: screen holds, but the
  // chained print does not.
  bool result = true;
  html::eval_media_query(v.ptr(), v->doc.ptr(), head.ptr(), result);
  EXPECT_FALSE(result);
  // A query that fails first leaves its chain unevaluated.
  tool::handle<conduit> unread = media_conduit(u"screen");
  tool::handle<conduit> first = media_conduit(u"print", unread.ptr());
  html::eval_media_query(v.ptr(), v->doc.ptr(), first.ptr(), result);
  EXPECT_FALSE(result);
  // No stored answer for this document shows that evaluation stopped at print and never reached
  // the chained conduit.
  EXPECT_FALSE(unread->cached_result_for(v->doc->uid(), result));
  // A chained query already current for this version gives its cached answer.
  v->media_changed(false);
  tool::handle<conduit> shared = media_conduit(u"print");
  html::eval_media_query(v.ptr(), v->doc.ptr(), shared.ptr(), result);
  tool::handle<conduit> owner = media_conduit(u"screen", shared.ptr());
  html::eval_media_query(v.ptr(), v->doc.ptr(), owner.ptr(), result);
  EXPECT_FALSE(result);
}

TEST(MediaQuery, a_cached_result_serves_only_its_own_document) {
  // Two views at the same media version: a print view must not take a screen view's answer.
  tool::handle<media_view> screen(new media_view());
  tool::handle<media_view> print(new media_view());
  screen->set_media_vars_text(u"screen", true, false);
  print->set_media_vars_text(u"print", true, false);
  // Equal versions are a precondition: if they differed, the second evaluation would recompute for
  // that reason and prove nothing about the document.
  ASSERT_EQ(screen->doc->media_version(), print->doc->media_version());
  tool::handle<conduit> q = media_conduit(u"screen");
  bool result = false;
  EXPECT_TRUE(html::eval_media_query(screen.ptr(), screen->doc.ptr(), q.ptr(), result));
  EXPECT_TRUE(result);
  // Returns true although the conduit already holds an answer for this version, because that
  // answer is stored under the other document's uid.
  EXPECT_TRUE(html::eval_media_query(print.ptr(), print->doc.ptr(), q.ptr(), result));
  EXPECT_FALSE(result);
}

TEST(DocumentVariables, come_from_the_host_then_the_view_and_not_in_copies) {
  tool::handle<media_view> v(new media_view());
  counting_variables host;
  // The host's theme is a string while the view's is a plain true, so the value's type shows which
  // source answered.
  host.table.set(tool::ustring(u"theme"), tool::value::make_string(u"host"));
  v->set_media_vars_text(u"theme, screen", false, false);
  tool::value out;
  EXPECT_TRUE(v->doc->resolve_variable(u"screen", out));
  EXPECT_TRUE(v->doc->resolve_variable(u"theme", out));
  EXPECT_TRUE(out.get_bool());
  v->doc->variables = &host;
  EXPECT_TRUE(v->doc->resolve_variable(u"theme", out));
  EXPECT_EQ(out.to_string(), tool::ustring(u"host"));
  v->doc->variables = nullptr;
  // clone_node returns a general node handle, hence the cast. The copy is attached to no view and
  // has no host here, so even screen, which the original resolves, is not found.
  tool::handle<html::document> copy(static_cast<html::document*>(v->doc->clone_node().ptr()));
  EXPECT_FALSE(copy->resolve_variable(u"screen", out));
  EXPECT_FALSE(v->doc->resolve_variable(u"missing", out));
}

}  // namespace
