// Every page of the Debian Reference, with hostile markup put into its body, read as another
// program's "HTML Format" text and pasted into an empty editor, the middle of a paragraph, an
// empty list item and a row boundary: the tree's links hold, the content's text is the page
// body's text as libxml2 reads it (the rows' text at a row boundary), nothing that could run is
// left, and one undo gives back the editor as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "html/dom/text.h"
#include "html/markup/libxml_pages.h"
#include "html/view/clipboard_data.h"
#include "html/view/clipboard_html_format.h"
#include "richtext_page.h"
#include "support/strings.h"
#include "support/tree_soundness.h"

namespace {

namespace xp = libxml_pages;
using controls_test::markup_of;
using controls_test::richtext_page;

std::vector<std::filesystem::path> reference_pages() {
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(xp::pages_folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 8 && name.substr(name.size() - 8) == ".en.html") pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

// The text nodes' characters under the element, in order, as UTF-8.
std::string pasted_content_text(const html::element* e) {
  std::string out;
  std::vector<const html::node*> pending{e};
  while (!pending.empty()) {
    const html::node* n = pending.back();
    pending.pop_back();
    if (n->is_text()) out += test_support::utf8(n->get_text_slice());
    if (!n->is_element()) continue;
    const auto* el = static_cast<const html::element*>(n);
    for (size_t i = el->children.length(); i-- > 0;) pending.push_back(el->children[i].ptr());
  }
  return out;
}

// The text of the page's first row and the element siblings after it, as libxml2 reads them.
std::string rows_text(const std::string& page) {
  htmlDocPtr d = xp::parse_with_libxml(page);
  std::vector<xmlNode*> pending{xmlDocGetRootElement(d)};
  xmlNode* row = nullptr;
  while (!pending.empty() && !row) {
    xmlNode* n = pending.back();
    pending.pop_back();
    if (n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, BAD_CAST "tr") == 0) row = n;
    std::vector<xmlNode*> children;
    for (xmlNode* c = n->children; c; c = c->next) children.push_back(c);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  std::string text;
  for (; row; row = row->next)
    if (row->type == XML_ELEMENT_NODE) xp::collect_text(row->children, text);
  xmlFreeDoc(d);
  return xp::collapsed(text);
}

struct paste_place {
  const char* name;
  const char* content;
  std::vector<int> path;
  int pos;
  bool after;
  // The text around the pasted page's.
  const char* before_text;
  const char* after_text;
};

// Every other page, from the first or the second: half the pages keep a test short.
void paste_every_page(const paste_place& place, size_t half) {
  const std::vector<std::filesystem::path> pages = reference_pages();
  EXPECT_GE(pages.size(), 10u) << "the set-up installs debian-reference-en";
  for (size_t i = half; i < pages.size(); i += 2) {
    const std::filesystem::path& path = pages[i];
    SCOPED_TRACE(path.filename().string());
    const std::string page = xp::page_bytes(path);
    tool::array<uint8_t> cf_html;
    const std::string hostile = xp::with_hostile_markup(page);
    html::clipboard::make_cf_html(tool::bytes(reinterpret_cast<const uint8_t*>(hostile.data()), hostile.size()),
                                  tool::chars("https://www.debian.org/doc/"), cf_html);
    tool::handle<html::clipboard::html_item> item = html::clipboard::html_item::from_cf_html(cf_html.to_slice());
    ASSERT_TRUE(item);
    richtext_page p(place.content, "", "<style>html, body { overflow: hidden }</style>");
    if (std::string(place.name) == "an empty list item") static_cast<html::text*>(p.node_at(place.path))->set_text(tool::wchars(), p.v());
    const std::string before = p.dump();
    ASSERT_TRUE(p.editor->run_insert_html(p.v(), item->markup(), p.in(place.path, place.pos, place.after), item));
    ASSERT_EQ(tree_soundness_fault(p.root()), nullptr);
    const bool at_row = std::string(place.name) == "a row boundary";
    const std::string got = xp::collapsed(pasted_content_text(p.root()));
    const std::string pasted = at_row ? rows_text(page) : xp::body_text(page);
    EXPECT_EQ(got, xp::collapsed(place.before_text + std::string(" ") + pasted + " " + place.after_text));
    htmlDocPtr written = xp::parse_with_libxml(markup_of(p.root()));
    EXPECT_EQ(xp::unsafe_node(xmlDocGetRootElement(written)), "");
    xmlFreeDoc(written);
    ASSERT_TRUE(p.editor->history.undo(p.v()));
    EXPECT_EQ(p.dump(), before) << "one undo";
  }
}

const paste_place places[] = {
    {"an empty editor", "", {}, 0, false, "", ""},
    {"mid-paragraph", "<p>ab cd</p>", {0, 0}, 3, false, "ab", "cd"},
    {"an empty list item", "<ul><li>a</li><li>x</li></ul>", {0, 1, 0}, 0, false, "a", ""},
    {"a row boundary", "<table><tr><td>a</td></tr></table>", {0, 0, 0}, 0, true, "a", ""},
};

TEST(PastedPages, IntoAnEmptyEditorFirstHalf) { paste_every_page(places[0], 0); }
TEST(PastedPages, IntoAnEmptyEditorSecondHalf) { paste_every_page(places[0], 1); }
TEST(PastedPages, MidParagraphFirstHalf) { paste_every_page(places[1], 0); }
TEST(PastedPages, MidParagraphSecondHalf) { paste_every_page(places[1], 1); }
TEST(PastedPages, IntoAnEmptyListItemFirstHalf) { paste_every_page(places[2], 0); }
TEST(PastedPages, IntoAnEmptyListItemSecondHalf) { paste_every_page(places[2], 1); }
TEST(PastedPages, AtARowBoundaryFirstHalf) { paste_every_page(places[3], 0); }
TEST(PastedPages, AtARowBoundarySecondHalf) { paste_every_page(places[3], 1); }

}  // namespace
