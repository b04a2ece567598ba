/*
 * Parses short pieces of markup and compares the resulting tree with one written out as a string,
 * covering implied closings, table repair, reopened inline elements, encodings, entities and text
 * chunks. Most tests go through parse_markup, which returns the document along with its
 * description. Those that need bookmarks, or a document prepared before parsing, build the
 * document and the input stream themselves and call parse_document. A view is passed only where
 * the parser's dealings with it are under test.
 */
#include "html/markup/tree_builder.h"

#include <gtest/gtest.h>

#include <string>

#include "html/dom/document_fragment.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/tree_invariants.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "markup_fixture.h"

namespace {

using markup_test::parse_markup;

// In tree, siblings are separated by a space, children stand in parentheses, text is quoted and a
// comment has a "!" before its quotes. An id follows as #id, a class as .class and other
// attributes as [name="value"]. An element without children has no parentheses.
struct tree_case {
  const char* markup;
  const char* tree;
};

void expect_trees(std::initializer_list<tree_case> cases, html::view* v = nullptr) {
  for (const tree_case& c : cases) EXPECT_EQ(parse_markup(c.markup, v).tree, c.tree) << c.markup;
}

// An open item ends at the next one only within its own list: in the nested case the inner li
// leaves the outer one open, and c starts a second outer item. A style element doesn't end a
// paragraph, and a link inside a table cell doesn't end the one around the table. When a link ends
// with a b still open inside it, the b is opened again in the next link.
TEST(TreeBuilder, implied_closings) {
  expect_trees({
      {"<p>a<p>b", "p(\"a\") p(\"b\")"},
      {"<ul><li>a<li>b</ul>", "ul(li(\"a\") li(\"b\"))"},
      {"<dl><dt>a<dd>b</dl>", "dl(dt(\"a\") dd(\"b\"))"},
      {"<li>a<li>b", "li(\"a\") li(\"b\")"},
      {"<ul><li>a<ul><li>b</ul><li>c</ul>", "ul(li(\"a\" ul(li(\"b\"))) li(\"c\"))"},
      {"<ol><li><p>a<li>b</ol>", "ol(li(p(\"a\")) li(\"b\"))"},
      {"<p>a<div>b</div>", "p(\"a\") div(\"b\")"},
      {"<p>a<h1>t</h1>", "p(\"a\") h1(\"t\")"},
      {"<p>a<table><tr><td>x</table>", "p(\"a\") table(tbody(tr(td(\"x\"))))"},
      {"<p>a<span>b</span><style>s</style>c", "p(\"a\" span(\"b\") style(\"s\") \"c\")"},
      {"<div><p>a</div>b", "div(p(\"a\")) \"b\""},
      {"<b>bold<div>block</div>more</b>", "b(\"bold\" div(\"block\") \"more\")"},
      // Links do not nest: one left open ends at the next, also one an end tag closed.
      {"<a>x<a>y</a>z", "a(\"x\") a(\"y\") \"z\""},
      {"<ul><li><a>x</li><li> <a>y</a><ul><li>z</ul></ul>", "ul(li(a(\"x\")) li(\" \" a(\"y\") ul(li(\"z\"))))"},
      {"<a><b>x<a>y", "a(b(\"x\")) a(b(\"y\"))"},
      {"<a>x<table><tr><td><a>y</table>", "a(\"x\" table(tbody(tr(td(a(\"y\"))))))"},
  });
}

TEST(TreeBuilder, warns_of_each_closing_repair) {
  // The capture has to exist before the parse. Three repairs are reported: the second p and the ul
  // each end an open p, and the second li ends the first. The first li ends nothing and is silent.
  // The 2 in each message is the markup's line, as all three come after the line break.
  markup_test::debug_capture capture;
  parse_markup("<p>a\n<p>b<ul><li>c<li>d");
  EXPECT_EQ(capture.lines, (std::vector<std::string>{"0 1: <p> element is not allowed at (http://x/page.htm(2))\n",
                                                     "0 1: <ul> element is not allowed at (http://x/page.htm(2))\n",
                                                     "0 1: <li> element is not allowed at (http://x/page.htm(2))\n"}));
}

// A row directly in a table gets a tbody, while a cell outside any table gets a table and a row
// but no tbody. Text other than white space moves out in front of the table; white space stays
// where it is.
TEST(TreeBuilder, table_repair_and_fostering) {
  expect_trees({
      {"<table><tr><td>a<td>b</table>", "table(tbody(tr(td(\"a\") td(\"b\"))))"},
      {"<div><td>x</div>", "div(table(tr(td(\"x\"))))"},
      {"<table>text<tr>", "\"text\" table(tbody(tr))"},
      {"<table> <tr>", "table(\" \" tbody(tr))"},
      {"<div><table><tr>x<td>y</table></div>", "div(\"x\" table(tbody(tr(td(\"y\")))))"},
      {"<tbody><tr><td>1", "table(tbody(tr(td(\"1\"))))"},
      {"<table><tr><td>1<tr><td>2</table>", "table(tbody(tr(td(\"1\")) tr(td(\"2\"))))"},
      {"<table><tbody><tr><td>1<tbody><tr><td>2</table>",
       "table(tbody(tr(td(\"1\"))) tbody(tr(td(\"2\"))))"},
      {"<table><thead><tr><th>h<tbody><tr><td>d</table>",
       "table(thead(tr(th(\"h\"))) tbody(tr(td(\"d\"))))"},
      {"<table><tr><td>a<tr><td>b<tbody><td>c</table>", "table(tbody(tr(td(\"a\")) tr(td(\"b\"))) tr(td(\"c\")))"},
      {"<table><tr><td><table><tr><td>in</table>out</table>",
       "table(tbody(tr(td(table(tbody(tr(td(\"in\")))) \"out\"))))"},
  });
  markup_test::parsed p = parse_markup("<table><tr><td>a</table><table><tbody><tr><td>b</table>");
  // Both tables describe alike, so only the synthetic state tells a tbody the parser added from
  // one that was written. The paths pick the first child of the first and of the second table.
  auto* implied = static_cast<html::element*>(dom_test::node_at(p.doc.ptr(), {0, 0}));
  auto* explicit_body = static_cast<html::element*>(dom_test::node_at(p.doc.ptr(), {1, 0}));
  EXPECT_TRUE(implied->has_state(html::state::synthetic));
  EXPECT_FALSE(explicit_body->has_state(html::state::synthetic));
}

// Inline elements cut off by the end of a block are listed and cloned, with their attributes and
// in their order, when the next content arrives. White space alone doesn't bring them back, so in
// the fourth case the space stays bare and the b opens inside the p. An end tag for a listed
// element takes it off the list, which leaves y unwrapped.
TEST(TreeBuilder, reopens_inline_elements_that_a_block_interrupted) {
  expect_trees({
      {"<b>x</p>y", "b(\"x\" b(\"y\"))"},
      {"<div><b>x</div>y", "div(b(\"x\")) b(\"y\")"},
      {"<div><b class=k><i>x</div>y", "div(b.k(i(\"x\"))) b.k(i(\"y\"))"},
      {"<div><b>x</div> <p>z", "div(b(\"x\")) \" \" p(b(\"z\"))"},
      {"<div><b>x</div><img>", "div(b(\"x\")) b(img)"},
      {"<div><b>x</div></b>y", "div(b(\"x\")) \"y\""},
      {"<p><span>a<div>b", "p(span(\"a\")) div(span(\"b\"))"},
  });
}

TEST(TreeBuilder, the_reopen_list_is_bounded) {
  // Each stray end tag lists the open inline elements, and the text after it clones them: with
  // at most three equal entries listed, forty rounds add 1, 2, then three elements each, not
  // 2^40.
  std::string markup = "<b>";
  for (int i = 0; i < 40; ++i) markup += "</p>x";
  markup_test::parsed p = parse_markup(markup);
  size_t elements = 0;
  // Each clone nests inside the last, so following the last element child passes through all of
  // them.
  for (html::element* e = p.doc->get_first_element_child(); e; e = e->get_last_element_child()) ++elements;
  // The first 1 is the b itself; 1 + 1 + 2 + 114 makes 118.
  EXPECT_EQ(elements, 1u + 1u + 2u + 3u * 38u);
  // Distinct elements: at most 64 listed.
  std::string many;
  // Different ids make the entries unequal, so the limit of three doesn't apply and the limit on
  // the whole list is what counts: 100 written plus 64 cloned.
  for (int i = 0; i < 100; ++i) many += "<b id=b" + std::to_string(i) + ">";
  many += "</p>x";
  p = parse_markup(many);
  elements = 0;
  for (html::element* e = p.doc->get_first_element_child(); e; e = e->get_last_element_child()) ++elements;
  EXPECT_EQ(elements, 100u + 64u);
}

TEST(TreeBuilder, first_tokens_and_the_root_tag) {
  // The comment and white space ahead of the root tag leave nothing in the tree and don't stop
  // html from being the root. A comment after it is kept.
  markup_test::parsed p = parse_markup("<!-- before --> \n<html lang=en><!-- after --><p>x</p></html>");
  EXPECT_TRUE(p.has_root_tag);
  EXPECT_EQ(p.tree, "!\" after \" p(\"x\")");
  EXPECT_EQ(dom_test::utf8(p.doc->attributes.get(html::attribute::id_lang)), "en");
  // A root tag after text (a server's header line left in a saved page) or a second one nests
  // no html element: the document takes the attributes it lacks.
  p = parse_markup("</x>text<html lang=fr dir=rtl><p>x</p><html lang=de class=late></html>");
  EXPECT_FALSE(p.has_root_tag);
  EXPECT_EQ(p.tree, "\"text\" p(\"x\")");
  // The first html tag's lang stays, as the later de finds the attribute already set. Only class
  // is taken from the second tag.
  EXPECT_EQ(dom_test::utf8(p.doc->attributes.get(html::attribute::id_lang)), "fr");
  EXPECT_EQ(dom_test::utf8(p.doc->attributes.get(html::attribute::id_dir)), "rtl");
  EXPECT_EQ(dom_test::utf8(p.doc->attributes.get(html::attribute::id_class)), "late");
  // The svg tag becomes the document itself, so the tree starts at its child.
  p = parse_markup("<svg viewBox='0 0 1 1'><rect/></svg>", nullptr, "http://x/a.svg", true);
  EXPECT_TRUE(p.has_root_tag);
  EXPECT_EQ(p.tree, "rect");
}

// An SVG document's DOCTYPE may hold an internal subset: its entity declarations are made and
// everything else in it is passed over, so the svg tag after it is still the root. HTML ends a
// DOCTYPE at its first ">".
TEST(TreeBuilder, svg_doctype_internal_subsets) {
  const std::string body = "<svg width='7' xmlns:a='&ns_a;'><rect fill='&fill;'/></svg>";
  // ns is the value expected for xmlns:a on the document, or null where the unclosed subset has
  // swallowed the svg tag and no attributes exist to check. In the second case &#48; is the
  // character 0, so fill is "#00f", and ns_a, which refers to fill, becomes "a#00f". An undeclared
  // entity stays in the value as written.
  const struct {
    const char* prolog;
    const char* tree;
    const char* ns;
  } cases[] = {
      {"<?xml version='1.0'?>\n<!-- made by hand -->\n"
       "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" [\n"
       "\t<!ENTITY ns_a \"http://example.com/a\">\n"
       "\t<!-- a comment with ] and > -->\n"
       "\t<!ENTITY % pe \"<!ENTITY q 'z'>\"> %pe;\n"
       "\t<!ATTLIST rect note CDATA \"]>\">\n"
       "\t<?pi ]> ?>\n"
       "\t<!ENTITY fill '#00f'>\n"
       "]>\n",
       "rect[fill=\"#00f\"]", "http://example.com/a"},
      {"<!DOCTYPE svg[<!ENTITY fill \"#0&#48;f\"><!entity ns_a 'a&fill;'>]>", "rect[fill=\"#00f\"]", "a#00f"},
      // Broken: a declaration without a value declares nothing; an unclosed subset takes the rest.
      {"<!DOCTYPE svg [<!ENTITY fill >]>", "rect[fill=\"&fill;\"]", "&ns_a;"},
      {"<!DOCTYPE svg [<!ENTITY fill '#00f'>", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prolog);
    markup_test::parsed p = parse_markup(c.prolog + body, nullptr, "http://x/a.svg", true);
    EXPECT_EQ(p.tree, c.tree);
    if (!c.ns) continue;
    EXPECT_EQ(dom_test::utf8(p.doc->attributes.get(html::attribute_id_of(tool::string("width")))), "7");
    EXPECT_EQ(dom_test::utf8(p.doc->attributes.get(html::attribute_id_of(tool::string("xmlns:a")))), c.ns);
  }
  markup_test::parsed html = parse_markup("<!DOCTYPE html [<!ENTITY xy \"z\">]><p>&xy;</p>");
  EXPECT_EQ(html.tree, "\"]>\" p(\"&xy;\")") << "the first \">\" ends the DOCTYPE, which declares nothing";
}

TEST(TreeBuilder, text_is_cut_into_chunks_at_full_stops) {
  std::u16string text(40000, u'a');
  // The cut falls just after the full stop: index 30000 makes a first chunk of 30001 and leaves
  // 9999.
  text[30000] = u'.';
  std::string markup(text.begin(), text.end());
  markup_test::parsed p = parse_markup("<p>" + markup + "</p>");
  html::element* para = p.doc->get_first_element_child();
  ASSERT_EQ(para->child_count(), 2);
  EXPECT_EQ(para->child(0)->get_text_slice().length, 30001u);
  EXPECT_EQ(para->child(1)->get_text_slice().length, 9999u);
  // Without a full stop the windows are full, and a surrogate pair is never cut.
  std::string pairs = "<p>";
  // Four UTF-8 bytes each, but two UTF-16 units, so 20000 of them make 40000 units. The first
  // chunk's 32766 is even, which means it ends between two pairs.
  for (int i = 0; i < 20000; ++i) pairs += "\xF0\x9F\x98\x80";
  p = parse_markup(pairs + "</p>");
  para = p.doc->get_first_element_child();
  ASSERT_EQ(para->child_count(), 2);
  EXPECT_EQ(para->child(0)->get_text_slice().length, 32766u);
  EXPECT_EQ(para->child(1)->get_text_slice().length, 40000u - 32766u);
}

// CR, LF and CR LF each end a line, so two CRs leave an empty line between them. The break right
// after the start tag and the one before the end tag add no empty node.
TEST(TreeBuilder, plain_text_elements_take_one_node_per_line) {
  expect_trees({
      {"<plaintext>\nline one\r\nline two\n</plaintext>", "plaintext(\"line one\" \"line two\")"},
      {"<terminal>a\r\rb</terminal>", "terminal(\"a\" \"\" \"b\")"},
  });
}

TEST(TreeBuilder, meta_charset_switches_decoding_and_creates_no_element) {
  // The bytes spell the expected word only in the encoding named, so a tree that matches proves
  // the switch took effect before the paragraph was read.
  std::string page = "<meta charset=windows-1251><p>\xCF\xF0\xE8</p><meta charset=utf-8>";
  EXPECT_EQ(parse_markup(page).tree, "p(\"При\")");
  std::string equiv = "<meta http-equiv=Content-Type content='text/html; Charset=KOI8-R '><p>\xF0\xD2\xC9</p>";
  EXPECT_EQ(parse_markup(equiv).tree, "p(\"При\")");
  // A byte order mark wins over the meta: D0 9F is one letter in UTF-8 but would be two in
  // windows-1251.
  std::string bom = "\xEF\xBB\xBF<meta charset=windows-1251><p>\xD0\x9F</p>";
  EXPECT_EQ(parse_markup(bom).tree, "p(\"П\")");
  // An unknown charset is passed over and doesn't use up the switch, so the next meta still
  // counts.
  std::string unknown = "<meta charset=no-such><meta charset=windows-1251><p>\xCF</p>";
  EXPECT_EQ(parse_markup(unknown).tree, "p(\"П\")");
  // The page is read as UTF-8 here, since a meta tag that could be read byte by byte can't be in
  // UTF-16.
  std::string utf16_named = "<meta charset=utf-16><p>\xD0\x9F</p>";
  EXPECT_EQ(parse_markup(utf16_named).tree, "p(\"П\")");
}

TEST(TreeBuilder, meta_alias_enters_the_document_url_aliases) {
  markup_test::parsed p = parse_markup("<meta alias=res: href=\"assets/\"><meta alias=top href=#top>");
  EXPECT_EQ(p.tree, "meta[alias=\"res:\"][href=\"assets/\"] meta[alias=\"top\"][href=\"#top\"]");
  // A relative href is resolved against the document's URL, while one that is only a fragment is
  // kept as written. Unlike a charset meta, these stay in the tree.
  EXPECT_EQ(p.doc->url_aliases.get(tool::string("res:")), tool::string("http://x/assets/"));
  EXPECT_EQ(p.doc->url_aliases.get(tool::string("top")), tool::string("#top"));
}

TEST(TreeBuilder, elements_with_parse_time_effects_in_a_view) {
  tool::handle<markup_test::serving_view> v(new markup_test::serving_view());
  markup_test::parsed p = parse_markup(
      "<style>a{}</style>\n<link rel=stylesheet href=a.css><link rel=icon href=i.png>\n"
      "<script>x()</script><template><p>t</p>text</template>",
      v.ptr());
  EXPECT_EQ(p.tree, "style(\"a{}\") \"\n\" link[rel=\"stylesheet\"][href=\"a.css\"] link[rel=\"icon\"][href=\"i.png\"] "
                    "\"\n\" script(\"x()\") template");
  // The line breaks are children too, at 1 and 4, which is why the indices skip them.
  auto* style = static_cast<html::element*>(p.doc->child(0).ptr());
  auto* sheet = static_cast<html::element*>(p.doc->child(2).ptr());
  auto* icon = static_cast<html::element*>(p.doc->child(3).ptr());
  auto* script = static_cast<html::element*>(p.doc->child(5).ptr());
  auto* templ = static_cast<html::element*>(p.doc->child(6).ptr());
  // The ids run in document order over the style and the stylesheet link; the icon link gets none
  // and takes no letter.
  EXPECT_EQ(style->get_sequential_id(), tool::string("A"));
  EXPECT_EQ(style->source_line(), 1);
  EXPECT_EQ(sheet->get_sequential_id(), tool::string("B"));
  EXPECT_EQ(sheet->source_line(), 2);
  EXPECT_TRUE(icon->get_sequential_id().is_empty());
  EXPECT_EQ(script->source_line(), 3);
  ASSERT_TRUE(templ->template_content());
  // With a view the template's children move to a separate fragment and no longer show in the
  // tree. The parse without a view below leaves them as ordinary children.
  EXPECT_EQ(dom_test::describe_children(templ->template_content().ptr()), "p(\"t\") \"text\"");
  // Without a view the elements are only built.
  p = parse_markup("<style>a{}</style><template><p>t</p></template>");
  EXPECT_EQ(p.tree, "style(\"a{}\") template(p(\"t\"))");
}

// A document not laid out yet hears nothing of each insertion, only the one update for the
// whole document; once its layout has begun, each insertion is told as an edit is.
TEST(TreeBuilder, the_view_hears_of_insertions_only_once_layout_has_begun) {
  for (bool laid_out : {false, true}) {
    tool::handle<dom_test::recording_view> v(new dom_test::recording_view());
    tool::handle<html::document> doc(new html::document(u"http://x/page.htm", html::tag::id_html));
    doc->attach_view(v.ptr());
    // Has to be set before parsing, since it decides what the view is told during it.
    doc->layout_begun = laid_out;
    std::string markup = "<div id=a><p id=b>x</p><table><tr><td>y</table></div>";
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "http://x/page.htm",
                     false);
    html::parse_document(v.ptr(), in, doc.ptr());
    EXPECT_EQ(dom_test::describe_children(doc.ptr()), "div#a(p#b(\"x\") table(tbody(tr(td(\"y\")))))");
    std::string log = v->take();
    // Once laid out, only one excerpt of the log is looked for; before that the whole log must be
    // the single update, so any extra call fails.
    if (laid_out)
      EXPECT_NE(log.find("update p#b 5; refresh p#b 1"), std::string::npos) << log;
    else
      EXPECT_EQ(log, "update html 5") << log;
  }
}

TEST(TreeBuilder, selection_marks_give_the_start_and_end_positions) {
  html::init_name_registries(true);
  // The literals are split because b, c and d are hex digits and would otherwise be read as part
  // of the escape before them.
  std::string markup = "<p>a\xC2\x86" "bc\xC2\x87" "d</p>\xC2\x86<i>x</i>";
  tool::handle<html::document> doc(new html::document(u"http://x/p.htm", html::tag::id_html));
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "m", false);
  // The marks are two-byte UTF-8 sequences, so the encoding must be set before parsing for each to
  // be read as one character.
  in.set_encoding("utf-8");
  html::bookmark start, end;
  html::parse_document(nullptr, in, doc.ptr(), &start, &end);
  EXPECT_TRUE(dom_test::tree_is_sound(doc.ptr()));
  html::node* text = dom_test::node_at(doc.ptr(), {0, 0});
  EXPECT_EQ(end.target.ptr(), text);
  // Counts a, b and c but not the mark between them, so marks take up no position in the text.
  EXPECT_EQ(end.pos, 3);
  EXPECT_FALSE(end.after);
  // The second start mark replaces the first. It stands right before the i element, which becomes
  // the target.
  EXPECT_EQ(start.target.ptr(), dom_test::node_at(doc.ptr(), {1}));
}

// White space stays in the head, but text with anything else in it moves out whole, its line break
// included. A title left open is closed along with the head. No body is made up where none was
// written.
TEST(TreeBuilder, what_cannot_stand_in_a_head_closes_it) {
  expect_trees({
      {"<head><title>t</title><body><h1>Hello</h1>", "head(title(\"t\")) body(h1(\"Hello\"))"},
      {"<head><title>t<body>x", "head(title(\"t\")) body(\"x\")"},
      {"<head><title>t</title><h1>Hello</h1>", "head(title(\"t\")) h1(\"Hello\")"},
      {"<head><title>t</title>\nHello", "head(title(\"t\")) \"\nHello\""},
      {"<head>\n<title>t</title>\n<p>x", "head(\"\n\" title(\"t\") \"\n\") p(\"x\")"},
      {"<head><meta name=a><link rel=x><style>s</style><template>t</template><p>a",
       "head(meta[name=\"a\"] link[rel=\"x\"] style(\"s\") template(\"t\")) p(\"a\")"},
      {"<head><base href=x><div>a</div>", "head(base[href=\"x\"]) div(\"a\")"},
      {"<html><head><title>t</title></head><body>x</body></html>", "head(title(\"t\")) body(\"x\")"},
  });
}

// These close at once, so the text after them becomes a sibling without any end tag.
TEST(TreeBuilder, empty_elements_take_no_content) {
  expect_trees({
      {"<p>a<wbr>b<embed src=x>c<track>d<source>e</p>", "p(\"a\" wbr \"b\" embed[src=\"x\"] \"c\" track \"d\" source \"e\")"},
      {"<object><param name=a>x</object>", "object(param[name=\"a\"] \"x\")"},
      {"<map><area href=x>y</map>", "map(area[href=\"x\"] \"y\")"},
      {"<base href=x><p>y", "base[href=\"x\"] p(\"y\")"},
  });
}

// Just one break is dropped, with CR LF counting as one, and only directly after the start tag: a
// b in between keeps it, as does a div.
TEST(TreeBuilder, a_line_break_after_pre_textarea_or_listing_opens_no_line) {
  expect_trees({
      {"<pre>\nx\n</pre>", "pre(\"x\n\")"},
      {"<pre>\r\n\nx</pre>", "pre(\"\nx\")"},
      {"<pre>\n</pre>", "pre"},
      {"<textarea>\nt</textarea>", "textarea(\"t\")"},
      {"<listing>\nl</listing>", "listing(\"l\")"},
      {"<pre><b>\nx</b></pre>", "pre(b(\"\nx\"))"},
      {"<div>\nx</div>", "div(\"\nx\")"},
  });
}

TEST(TreeBuilder, nul_characters_and_references_read_as_replacements) {
  // The length is given because the literal holds NULs, at which the string would otherwise stop;
  // it must be recounted if the markup changes. A reference to 0 or to a lone surrogate reads as
  // U+FFFD, as a raw NUL does.
  std::string nul("<p>a\0b</p><p title='t\0u' id=i>c&#0;&#xD800;</p>", 47);
  EXPECT_EQ(parse_markup(nul).tree, "p(\"a\xEF\xBF\xBD" "b\") p#i[title=\"t\xEF\xBF\xBD" "u\"](\"c\xEF\xBF\xBD\xEF\xBF\xBD\")");
}

// An unknown tag is kept with its attributes and content. A "#" in a tag sets the id, and the
// slash in "<p/>" closes the paragraph, so x lands beside it.
TEST(TreeBuilder, comments_and_unknown_tags) {
  expect_trees({
      {"<div><!-- c --><my-widget a=1>w</my-widget></div>", "div(!\" c \" my-widget[a=\"1\"](\"w\"))"},
      {"<br><br/>", "br br"},
      {"<input#n><p/>x", "input#n p \"x\""},
  });
}

}  // namespace
