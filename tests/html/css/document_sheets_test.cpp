// A document's STYLE and LINK sheets and the sheets they import, parsed from markup in a view
// that serves them: keys and order, the language test, sheets loaded once, import cycles,
// sheets that arrive later, fonts, and the local resources a remote sheet may not name.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gool/test_application.h"
#include "html/css/css_parser.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/markup_fixture.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "sheet_dump.h"

namespace {

using css_test::rules_of;
using markup_test::debug_capture;
using markup_test::parse_markup;

// Serves its table at once and completes the request, as local sources are answered; the URLs
// in `later` are left pending, as the network leaves them (with later_done, marked done so that
// a waiting load returns, their completion still to come).
class sheet_view : public markup_test::serving_view {
public:
  std::set<std::string> later;
  bool later_done = false;
  // Handles keep the unanswered requests alive, so a test can fill in their data and complete them
  // later.
  std::vector<tool::handle<html::request>> pending;

  bool serve_request(html::request* r) override {
    // A URL in later returns before the base class is asked, so neither its entry in sources nor
    // the immediate completion below applies to it.
    if (later.count(std::string(r->url.c_str()))) {
      pending.push_back(r);
      if (later_done) r->done = 1;
      return false;
    }
    serving_view::serve_request(r);
    // Completion is reported inside the call, so the data has been handed over by the time the
    // caller gets control back.
    on_request_complete(r);
    return true;
  }
  bool was_served(const std::string& url) const { return std::find(served.begin(), served.end(), url) != served.end(); }
};

struct DocumentSheets : ::testing::Test {
  DocumentSheets() : v(new sheet_view()) { v->init_media_vars(); }
  // Each call replaces doc but keeps the same view, so what the view has recorded carries over
  // from one parse to the next. The result lists rules as selector/key{properties}, in the bag's
  // order.
  std::string parse(const std::string& markup, const char* url = "http://x/page.htm") {
    doc = parse_markup(markup, v.ptr(), url).doc;
    v->shown = doc.ptr();
    return rules_of(doc->get_style_bag());
  }
  tool::handle<sheet_view> v;
  tool::handle<html::document> doc;
};

TEST_F(DocumentSheets, StyleAndLinkSheetsKeepSourceOrderWithImportsInPlace) {
  v->sources["http://x/a.css"] = "a { color: red }";
  // The sheet starts with a UTF-8 byte order mark, which must not become part of the selector b1.
  // The literal is split in two because a hex escape takes as many hex digits as follow: joined,
  // "b1" would be read as part of \xBF.
  v->sources["http://x/b.css"] = "\xEF\xBB\xBF" "b1 {} @import 'sub/c.css'; b2 {}";
  v->sources["http://x/sub/c.css"] = "c {}";
  debug_capture capture;
  std::string rules = parse(
      "<html><head><style>s { color: blue }</style>"
      "<link rel=stylesheet href=a.css>"
      "<link rel=stylesheet href=a.css>"
      "<style src=b.css></style>"
      "<style src=d.css disabled></style>"
      "<link rel=icon href=e.css>"
      "</head><body><style>t {}</style></body></html>");
  // The first letter of a key stands for the source and the next for the place inside it. The
  // repeated link still uses up C, so the sheet after it gets D. The imported rule c has key DAA,
  // which falls between b1 at DA and b2 at DB and so keeps the import in place.
  EXPECT_EQ(rules, "s/AA{color:rgb(0,0,255)} a/BA{color:rgb(255,0,0)} b1/DA{} c/DAA{} b2/DB{} t/FA{}");
  // The second link names a sheet already loaded; a disabled STYLE and an icon load nothing.
  EXPECT_EQ(v->served, (std::vector<std::string>{"http://x/a.css", "http://x/b.css", "http://x/sub/c.css"}));
  EXPECT_EQ(v->requesters[0], doc.ptr());
  EXPECT_TRUE(capture.lines.empty());
}

// Uses far more sources, and far more places within one source, than there are letters, so
// ordering has to hold for longer keys as well.
TEST_F(DocumentSheets, HundredsOfSourcesAndImportsSortInSourceOrder) {
  std::string markup, expected;
  for (int i = 0; i < 300; ++i) {
    std::string name = "e" + std::to_string(i);
    // Inline and linked sheets alternate, which checks that both kinds draw their keys from one
    // sequence.
    if (i % 2) {
      v->sources["http://x/" + name + ".css"] = name + " {}";
      markup += "<link rel=stylesheet href=" + name + ".css>";
    } else {
      markup += "<style>" + name + " {}</style>";
    }
    expected += name + " ";
  }
  std::string imports;
  for (int i = 0; i < 100; ++i) {
    std::string n = std::to_string(i);
    v->sources["http://x/i" + n + ".css"] = "i" + n + " {}";
    // Every import is followed by a rule of the sheet itself, so an import sorted even one place
    // off would change the order.
    imports += "@import 'i" + n + ".css'; r" + n + " {}\n";
    expected += "i" + n + " r" + n + " ";
  }
  markup += "<style>" + imports + "</style>";
  parse(markup);
  std::string order;
  // Only selectors are compared; the spelling of long keys can change without breaking this test
  // as long as the order holds.
  for (const auto& r : doc->get_style_bag().rules()) order += css_test::trimmed(r->selector_text()) + " ";
  EXPECT_EQ(order, expected);
}

TEST_F(DocumentSheets, TheLanguageTestSkipsBlocksForOtherLanguages) {
  // The rows show that case does not matter (FR matches fr), that commas and semicolons both
  // separate languages, and that a block is kept when either the element's language or forlang is
  // absent.
  struct row {
    const char* markup;
    bool parsed;
  } rows[] = {
      {"<div lang=en><style forlang='de,fr'>p {}</style></div>", false},
      {"<div lang=FR><style forlang='de,fr'>p {}</style></div>", true},
      {"<div lang=fr><style forlang='de; fr'>p {}</style></div>", true},
      {"<div><style forlang='de,fr'>p {}</style></div>", true},
      {"<div lang=en><style>p {}</style></div>", true},
  };
  for (const row& r : rows) {
    debug_capture capture;
    // The comparison is reduced to a bool, so for a skipped block this only shows that the result
    // is not the one parsed rule; the message checked below confirms the reason.
    EXPECT_EQ(parse(r.markup) == "p/AA{}", r.parsed) << r.markup;
    if (r.parsed) {
      EXPECT_TRUE(capture.lines.empty()) << r.markup;
    } else {
      ASSERT_EQ(capture.lines.size(), 1u);
      EXPECT_EQ(capture.lines[0], "2 1: style declaration skipped, language en mismatch de,fr at (http://x/page.htm(1))\n");
    }
  }
}

TEST_F(DocumentSheets, InlineBlocksAndElementsWithoutIds) {
  // Two blocks of the same text on different lines are both parsed.
  EXPECT_EQ(parse("<style>p {}</style>\n<style>p {}</style>"), "p/AA{} p/BA{}");
  EXPECT_EQ(doc->get_style_bag().rules()[1]->line, 2);
  // A LINK with text content is inline style; elements that reach the document without a
  // sequential id take the next keys.
  parse("<style>q {}</style>");
  tool::handle<html::element> link = new html::element(html::tag::id_link);
  link->attributes.set(html::attribute::id_href, tool::ustring(u"a.css"));
  // The link has both an href and text, and the text wins: l is parsed and a.css is not requested,
  // as the last check of this test confirms.
  link->append_child(new html::text(u"l {}"), nullptr);
  doc->append_child(link.ptr(), nullptr);
  // Comes after the link has its text and its place in the document, since the notification is
  // what makes the document read the element as it stands.
  doc->on_style_sheets_changed(link.ptr());
  tool::handle<html::element> style = new html::element(html::tag::id_style);
  doc->append_child(style.ptr(), nullptr);
  EXPECT_TRUE(doc->add_style_block(style.ptr(), u"m {}"));
  EXPECT_EQ(rules_of(doc->get_style_bag()), "q/AA{} l/BA{} m/CA{}");
  EXPECT_FALSE(v->was_served("http://x/a.css"));
}

// Without a view there is nothing to serve a sheet or supply media values, so even an inline block
// adds no rules and an explicit load returns false.
TEST_F(DocumentSheets, ADocumentWithoutAViewIgnoresItsSheets) {
  markup_test::parsed p = parse_markup("<style>p {}</style>");
  EXPECT_TRUE(p.doc->get_style_bag().rules().is_empty());
  EXPECT_FALSE(p.doc->load_style_sheet("http://x/a.css"));
}

TEST_F(DocumentSheets, RemovingOneSourceKeepsTheOthers) {
  v->sources["http://x/a.css"] = "@const C: 1px; ai {}";
  parse("<style>@import 'a.css'; @const D: 2px; a {}</style><style>@const E: 3px; b {}</style>");
  html::style_bag& bag = doc->get_style_bag();
  html::element* first = doc->find_by_tag(html::tag::id_style, false, true);
  // Removal has to reach the imported sheet as well: C was defined by a.css and D by the block
  // itself, and both go, while E from the second block stays.
  bag.remove_rules_of(first);
  EXPECT_EQ(rules_of(bag), "b/BA{}");
  EXPECT_TRUE(bag.find_constant("C").is_undefined());
  EXPECT_TRUE(bag.find_constant("D").is_undefined());
  EXPECT_FALSE(bag.find_constant("E").is_undefined());
}

TEST_F(DocumentSheets, ImportCyclesAreCut) {
  v->sources["http://x/self.css"] = "@import 'self.css'; s {}";
  v->sources["http://x/a.css"] = "@import 'b.css'; a {}";
  v->sources["http://x/b.css"] = "@import 'a.css'; b {}";
  debug_capture capture;
  // A cut import still uses its place. In self.css the refused import takes AA, so s gets AB. In
  // the other chain b.css is imported at BA and its own refused import takes the first place
  // there, so b gets BAB and a follows at BB.
  EXPECT_EQ(parse("<link rel=stylesheet href=self.css><link rel=stylesheet href=a.css>"), "s/AB{} b/BAB{} a/BB{}");
  EXPECT_EQ(capture.lines, (std::vector<std::string>{
                               "2 2: in @import statement at (http://x/self.css(1))\n",
                               "2 2: in @import statement at (http://x/a.css(1))\n",
                           }));
}

// Sheets that import each other many times are fetched once per document and parsed in the
// place of each import: four sheets each importing the next three times serve four sheets and
// parse forty. Removing the rules of one source takes its imports with them; the others stay.
TEST_F(DocumentSheets, EachImportedSheetIsFetchedOncePerDocument) {
  std::string expected[4];
  // Runs from the last sheet to the first because the expected order of sheet i is three copies of
  // that of sheet i + 1 followed by its own rule. The counts are 1 + 3 + 9 + 27, which makes the
  // forty.
  for (int i = 3; i >= 0; --i) {
    std::string n = std::to_string(i), next = "@import 's" + std::to_string(i + 1) + ".css'; ";
    v->sources["http://x/s" + n + ".css"] = (i < 3 ? next + next + next : "") + "r" + n + " {}";
    expected[i] = (i < 3 ? expected[i + 1] + expected[i + 1] + expected[i + 1] : "") + "r" + n + " ";
  }
  parse("<link rel=stylesheet href=s0.css><style>@import 's3.css'; t {}</style>");
  std::string order;
  for (const auto& r : doc->get_style_bag().rules()) order += css_test::trimmed(r->selector_text()) + " ";
  EXPECT_EQ(order, expected[0] + "r3 t ");
  // The inline block's import of s3 adds no fifth request, because the link's chain had already
  // fetched that sheet.
  EXPECT_EQ(v->served, (std::vector<std::string>{"http://x/s0.css", "http://x/s1.css", "http://x/s2.css", "http://x/s3.css"}));

  html::style_bag& bag = doc->get_style_bag();
  // The copy of r3 imported by the inline block must survive although the same sheet was also
  // imported below the link.
  bag.remove_rules_of(doc->find_by_tag(html::tag::id_link, false, true));
  EXPECT_EQ(rules_of(bag), "r3/BAA{} t/BB{}");
  // Stands in for a third source by parsing directly under key C, so the imports run again after
  // the link's rules are gone.
  html::css_parser again(tool::string("C"), tool::wchars(u"@import 's2.css'; @import 's3.css';"), doc.ptr(),
                         tool::string("http://x/page.htm"), 1);
  html::parse_style_sheet(again, tool::wchars(), false, nullptr);
  // The first import takes place CA: s2 imports s3 at CAA, CAB and CAC, and its own rule follows
  // at CAD. The second import takes CB, which gives r3 the key CBA. Only s2 needs a new request,
  // as s3 is still recorded for the inline block.
  EXPECT_EQ(rules_of(bag), "r3/BAA{} t/BB{} r3/CAAA{} r3/CABA{} r3/CACA{} r2/CAD{} r3/CBA{}");
  EXPECT_EQ(v->served.size(), 5u) << "s2 is fetched again: its records went with the link's rules";
}

// A later import of a sheet already imported applies in its own place under its own media,
// whatever the media of the earlier one, and without a second request.
TEST_F(DocumentSheets, RepeatedImportsKeepTheirPlaceAndMedia) {
  v->sources["http://x/a.css"] = "a { color: red }";
  // The conditions string has one character per rule, c for a rule with a condition and - for one
  // without. In the second row the import under false yields no rule but still uses up AA, so x
  // stays at AB.
  struct row {
    const char* sheet;
    const char* rules;
    const char* conditions;
  } rows[] = {
      {"@import 'a.css'; x {} @import 'a.css';", "a/AAA{color:rgb(255,0,0)} x/AB{} a/ABA{color:rgb(255,0,0)}", "---"},
      {"@import 'a.css' false; x {} @import 'a.css';", "x/AB{} a/ABA{color:rgb(255,0,0)}", "--"},
      {"@import 'a.css'; @import 'a.css' true;", "a/AAA{color:rgb(255,0,0)} a/ABA{color:rgb(255,0,0)}", "-c"},
      {"@import 'a.css' true; @import 'a.css';", "a/AAA{color:rgb(255,0,0)} a/ABA{color:rgb(255,0,0)}", "c-"},
  };
  for (const row& r : rows) {
    // The view is shared by all rows while each parse makes a new document. Clearing the record
    // lets every row expect exactly one request, since sheets are remembered per document and not
    // per view.
    v->served.clear();
    EXPECT_EQ(parse(std::string("<style>") + r.sheet + "</style>"), r.rules) << r.sheet;
    std::string conditions;
    for (const auto& rule : doc->get_style_bag().rules()) conditions += rule->condition ? 'c' : '-';
    EXPECT_EQ(conditions, r.conditions) << r.sheet;
    EXPECT_EQ(v->served, (std::vector<std::string>{"http://x/a.css"})) << r.sheet;
  }
}

// A document imports a bounded number of sheets; the imports past it are reported.
TEST_F(DocumentSheets, ImportsPerDocumentAreCapped) {
  std::string imports;
  for (int i = 0; i < 300; ++i) {
    std::string n = std::to_string(i);
    v->sources["http://x/i" + n + ".css"] = "i" + n + " {}";
    // The newline puts each import on its own line, so the line in a message tells which import
    // was refused.
    imports += "@import 'i" + n + ".css';\n";
  }
  debug_capture capture;
  parse("<style>" + imports + "</style>");
  EXPECT_EQ(doc->get_style_bag().rules().length(), html::style_bag::max_imports);
  ASSERT_EQ(capture.lines.size(), 300 - html::style_bag::max_imports);
  EXPECT_EQ(capture.lines[0], "2 2: in @import statement at (http://x/i256.css(257))\n");
}

TEST_F(DocumentSheets, SheetsFromTheNetworkAreParsedWhenTheyArrive) {
  v->later.insert("http://x/late.css");
  v->sources["http://x/imports.css"] = "@import 'late.css' all; i {}";
  parse("<link rel=stylesheet href=late.css media=print><style src=imports.css></style>");
  // Only the rule of the sheet that was served is there so far. It has key BB because the pending
  // import holds the place BA.
  EXPECT_EQ(rules_of(doc->get_style_bag()), "i/BB{}");
  ASSERT_EQ(v->pending.size(), 2u);
  // The element's request carries its key and no media text; the import's carry both.
  EXPECT_STREQ(v->pending[0]->owner_key.c_str(), "A");
  EXPECT_TRUE(v->pending[0]->media.is_empty());
  EXPECT_STREQ(v->pending[1]->owner_key.c_str(), "BA");
  // The media text is kept as written after the sheet name, including the leading space.
  EXPECT_STREQ(v->pending[1]->media.c_str(), " all");
  for (auto& r : v->pending) {
    // The requests are completed by hand, as a network would do later; 7 is the length of "late
    // {}" without its terminator.
    r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>("late {}"), 7));
    r->ok = true;
  }
  doc->on_style_sheet_data(v.ptr(), v->pending[0].ptr());
  doc->on_style_sheet_data(v.ptr(), v->pending[1].ptr());
  // The element's sheet comes without its media; the import's keeps the import's media text.
  const auto& rules = doc->get_style_bag().rules();
  // Rules that arrive late are put where their key belongs rather than at the end: late/BAA goes
  // in front of i/BB, which was parsed earlier.
  EXPECT_EQ(rules_of(doc->get_style_bag()), "late/AA{} late/BAA{} i/BB{}");
  EXPECT_FALSE(rules[0]->condition);
  EXPECT_TRUE(rules[1]->condition);
}

TEST_F(DocumentSheets, SheetsLoadedForStyleSetsUseTheirOwnKey) {
  v->sources["http://x/sets.css"] = "@set s { p {} } q {}";
  parse("<p>");
  EXPECT_TRUE(doc->load_style_sheet("http://x/sets.css"));
  // The same URL a second time returns false and adds no rules, as the next check shows with its
  // single q.
  EXPECT_FALSE(doc->load_style_sheet("http://x/sets.css"));
  // The rule p belongs to the style set and is not among the document's ordinary rules; q takes
  // the first place under the key z.
  EXPECT_EQ(rules_of(doc->get_style_bag()), "q/zA{}");
  EXPECT_NE(doc->find_style_set("s"), nullptr);
  EXPECT_EQ(doc->find_style_set("none"), nullptr);
}

TEST_F(DocumentSheets, FontsAreInstalledWithTheirFamilyWeightAndStyle) {
  tool::handle<gool::test_doubles::test_application> app = new gool::test_doubles::test_application;
  // Fonts are installed through the current application. The handle is local to the test, so the
  // pointer is reset at the end, before the application goes away.
  gool::application::set_current(app.ptr());
  v->sources["http://x/f.ttf"] = "font bytes";
  debug_capture capture;
  parse(
      "<style>@font-face { font-family: 'F'; src: url(f.ttf); font-weight: 700; font-style: italic }\n"
      "@font-face { font-family: 'G'; src: url(g.ttf) }</style>");
  ASSERT_EQ(app->installed_fonts.size(), 1u);
  EXPECT_EQ(app->installed_fonts[0].family, "F");
  // The count is the length of "font bytes", which shows that the served data reaches the
  // application whole.
  EXPECT_EQ(app->installed_fonts[0].bytes, 10u);
  EXPECT_EQ(app->installed_fonts[0].weight, 700);
  EXPECT_TRUE(app->installed_fonts[0].italic);
  EXPECT_EQ(capture.lines, (std::vector<std::string>{
                               "2 1: in @font-face statement font resource, http://x/g.ttf is not available at "
                               "(http://x/page.htm(2))\n"}));
  capture.lines.clear();
  app->accept_fonts = false;
  parse("<style>@font-face { font-family: 'F'; src: url(f.ttf) }</style>");
  // The test application records the attempt even when it refuses the font, so the defaults can be
  // read here: weight 400 and not italic when the rule names neither.
  EXPECT_EQ(app->installed_fonts.back().weight, 400);
  EXPECT_FALSE(app->installed_fonts.back().italic);
  EXPECT_EQ(capture.lines, (std::vector<std::string>{
                               "2 1: in @font-face statement, failed to install font at (http://x/page.htm(1))\n"}));
  gool::application::set_current(nullptr);
}

TEST_F(DocumentSheets, AFontArrivingAfterItsViewIsGoneIsDropped) {
  tool::handle<gool::test_doubles::test_application> app = new gool::test_doubles::test_application;
  gool::application::set_current(app.ptr());
  v->later.insert("http://x/f.ttf");
  // Marking the request done lets the parse return although no data has come, leaving the
  // completion to be run by the test.
  v->later_done = true;
  parse("<style>@font-face { font-family: 'F'; src: url(f.ttf) }</style>");
  ASSERT_EQ(v->pending.size(), 1u);
  // A handle of its own keeps the request usable after the view and its pending list are let go
  // below.
  tool::handle<html::request> font = v->pending[0];
  // The document is detached from the view before the last handle the test holds on it is dropped.
  // The callbacks run after that, so they must cope with a document that has no view.
  doc->attach_view(nullptr);
  v = nullptr;
  debug_capture capture;
  font->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>("x"), 1));
  font->run_callbacks();
  EXPECT_TRUE(app->installed_fonts.empty());
  EXPECT_TRUE(capture.lines.empty());
  gool::application::set_current(nullptr);
}

TEST_F(DocumentSheets, ARemoteSheetNamesNoLocalResource) {
  tool::handle<gool::test_doubles::test_application> app = new gool::test_doubles::test_application;
  gool::application::set_current(app.ptr());
  // The sheet comes over http and names each kind of local source once, plus one remote import
  // that must still work.
  v->sources["http://x/r.css"] =
      "@import 'file:///tmp/a.css'; @import 'home://a.css'; @import 'this://app/a.css'; @import 'ok.css';\n"
      "@font-face { font-family: 'F'; src: url(res:f.ttf) } r {}";
  v->sources["http://x/ok.css"] = "ok {}";
  v->sources["file:///tmp/a.css"] = "a {}";
  v->sources["file:///tmp/l.css"] = "@import 'a.css'; l {}";
  debug_capture capture;
  // The three refused imports keep their places AA to AC, so ok.css is imported at AD and the
  // sheet's own rule r gets AE.
  EXPECT_EQ(parse("<link rel=stylesheet href=r.css>"), "ok/ADA{} r/AE{}");
  // The font source produces two messages: first the refusal, then the @font-face statement
  // reporting that it has no data.
  EXPECT_EQ(capture.lines,
            (std::vector<std::string>{
                "2 1: local resource file:///tmp/a.css refused to a remote style sheet at (http://x/r.css(1))\n",
                "2 1: local resource home://a.css refused to a remote style sheet at (http://x/r.css(1))\n",
                "2 1: local resource this://app/a.css refused to a remote style sheet at (http://x/r.css(1))\n",
                "2 1: local resource res:f.ttf refused to a remote style sheet at (http://x/r.css(2))\n",
                "2 1: in @font-face statement font resource, res:f.ttf is not available at (http://x/r.css(2))\n",
            }));
  EXPECT_TRUE(app->installed_fonts.empty());
  // The view could have answered this URL, since it is in its table. Its absence from the record
  // shows the refusal happens before the view is asked.
  EXPECT_FALSE(v->was_served("file:///tmp/a.css"));
  // A local sheet keeps every source.
  EXPECT_EQ(parse("<link rel=stylesheet href=l.css>", "file:///tmp/page.htm"), "a/AAA{} l/AB{}");
  gool::application::set_current(nullptr);
}

TEST_F(DocumentSheets, AttributeChangesThatRestyleOrRelayout) {
  // The sheet has attribute selectors for title and data-x only. That is why data-x affects style
  // and data-y does not, while class and id count although no selector here uses them.
  parse("<style>p[title] {} p[data-x] {}</style><p id=a>");
  html::element* p = doc->find_by_id(u"a");
  struct row {
    const char* name;
    bool affects;
    bool deep;
  } rows[] = {{"class", true, true}, {"id", true, false}, {"title", true, true},
              {"data-x", true, true}, {"width", false, false}, {"data-y", false, false}};
  for (const row& r : rows) {
    // Starts as true, so the false expected for id, width and data-y can only come from the call
    // setting it.
    bool deep = true;
    EXPECT_EQ(p->attribute_affects_style(html::attribute_id_of(tool::string(r.name)), deep), r.affects) << r.name;
    EXPECT_EQ(deep, r.deep) << r.name;
  }
  // The table expects width to leave style alone, but it does change layout; id is the other way
  // round.
  EXPECT_TRUE(p->attribute_affects_layout(html::attribute_id_of(tool::string("width"))));
  EXPECT_FALSE(p->attribute_affects_layout(html::attribute::id_id));
}

}  // namespace
