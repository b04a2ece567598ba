// Our tree builder against libxml2's HTML parser, on the hand-written pages of the Debian
// Reference and on the fixtures. Both trees are read into one plain form; then the differences
// that the dialect makes on purpose and that can be undone by a rule are undone, each rule
// counting what it changed, and whatever else differs is listed. The counts and the list are
// kept per page in fixtures/differential/ and must not change (VELKO_UPDATE_TREES=1 writes them
// afresh).
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "html/dom/dom_fixture.h"
#include "html/markup/attribute_names.h"
#include "markup_fixture.h"
#include "support/source_tree.h"

namespace {

struct plain_node {
  std::string name;  // "#text", "#comment" or the lower-case tag
  bool implied = false;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<plain_node> children;
  bool is_text() const { return name == "#text"; }
  bool is_blank() const { return is_text() && text.find_first_not_of(" \t\r\n\f") == std::string::npos; }
};

std::string ascii_lower(std::string s) {
  for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

std::string attribute_name(uint32_t id) { return ascii_lower(std::string(html::attribute_name_of(id).c_str())); }

plain_node from_ours(const html::node* n) {
  plain_node p;
  if (!n->is_element()) {
    p.name = n->is_comment() ? "#comment" : "#text";
    p.text = dom_test::utf8(n->get_text_slice());
    return p;
  }
  auto* e = static_cast<const html::element*>(n);
  p.name = ascii_lower(std::string(e->get_node_name().c_str()));
  p.implied = e->has_state(html::state::synthetic);
  for (const html::attribute_item& a : e->attributes.items) p.attributes.push_back({attribute_name(a.name), dom_test::utf8(a.value)});
  for (const html::node_handle& c : e->children) p.children.push_back(from_ours(c.ptr()));
  return p;
}

const char* xml_text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

bool is_kept(xmlNode* n) {
  return n->type == XML_ELEMENT_NODE || n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE ||
         n->type == XML_COMMENT_NODE;
}

plain_node from_libxml(xmlNode* n) {
  plain_node p;
  if (n->type != XML_ELEMENT_NODE) {
    p.name = n->type == XML_COMMENT_NODE ? "#comment" : "#text";
    p.text = xml_text(n->content);
    return p;
  }
  p.name = ascii_lower(xml_text(n->name));
  for (xmlAttr* a = n->properties; a; a = a->next) {
    xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
    p.attributes.push_back({ascii_lower(xml_text(a->name)), xml_text(v)});
    xmlFree(v);
  }
  for (xmlNode* k = n->children; k; k = k->next)
    if (is_kept(k)) p.children.push_back(from_libxml(k));
  return p;
}

// Our document: the root's attributes are those of the html tag.
plain_node ours_of(const std::string& bytes) {
  markup_test::debug_capture quiet(0);
  markup_test::parsed parsed = markup_test::parse_large_markup(bytes, nullptr, "file:///page.htm");
  plain_node root;
  root.name = "html";
  for (const html::attribute_item& a : parsed.doc->attributes.items) root.attributes.push_back({attribute_name(a.name), dom_test::utf8(a.value)});
  for (const html::node_handle& c : parsed.doc->children) root.children.push_back(from_ours(c.ptr()));
  return root;
}

// libxml2's document without implied elements: a single html element is the root, else the
// top-level nodes are its children.
plain_node libxml_of(const std::string& bytes) {
  htmlDocPtr d = htmlReadMemory(bytes.data(), int(bytes.size()), "file:///page.htm", "UTF-8",
                                HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED);
  plain_node root;
  root.name = "html";
  std::vector<xmlNode*> top;
  for (xmlNode* k = d ? d->children : nullptr; k; k = k->next)
    if (is_kept(k)) top.push_back(k);
  if (top.size() == 1 && top[0]->type == XML_ELEMENT_NODE && ascii_lower(xml_text(top[0]->name)) == "html")
    root = from_libxml(top[0]);
  else
    for (xmlNode* k : top) root.children.push_back(from_libxml(k));
  xmlFreeDoc(d);
  return root;
}

// A rule that undoes one difference on purpose; it answers how many nodes it changed.
using rule = std::function<int(plain_node& ours, plain_node& theirs)>;

// Replaces every node that matches by its children, or drops it.
int rewrite(plain_node& n, const std::function<bool(const plain_node&)>& matches, bool keep_children) {
  int changed = 0;
  std::vector<plain_node> out;
  for (plain_node& k : n.children) {
    changed += rewrite(k, matches, keep_children);
    if (!matches(k)) {
      out.push_back(std::move(k));
      continue;
    }
    ++changed;
    if (keep_children)
      for (plain_node& g : k.children) out.push_back(std::move(g));
  }
  n.children = std::move(out);
  return changed;
}

const std::pair<const char*, rule> rules[] = {
    {"meta charset and http-equiv content-type build no element",
     [](plain_node&, plain_node& theirs) {
       return rewrite(theirs, [](const plain_node& k) {
         if (k.name != "meta") return false;
         for (auto& [name, value] : k.attributes)
           if (name == "charset" || (name == "http-equiv" && ascii_lower(value) == "content-type")) return true;
         return false;
       }, false);
     }},
    {"a row outside a row group is put in an implied tbody",
     [](plain_node& ours, plain_node&) { return rewrite(ours, [](const plain_node& k) { return k.implied; }, true); }},
    {"blank text after the root's end tag stays in the document",
     [](plain_node& ours, plain_node& theirs) {
       auto trailing_blanks = [](const plain_node& n) {
         size_t count = 0;
         while (count < n.children.size() && n.children[n.children.size() - 1 - count].is_blank()) ++count;
         return count;
       };
       int changed = 0;
       for (size_t keep = trailing_blanks(theirs); trailing_blanks(ours) > keep; ++changed) ours.children.pop_back();
       return changed;
     }},
};

void lines_of(const plain_node& n, int depth, std::vector<std::string>& out) {
  std::string line(size_t(depth) * 2, ' ');
  if (n.name[0] == '#') {
    line += n.name + " " + n.text;
  } else {
    line += "<" + n.name;
    for (auto& [k, v] : n.attributes) line += " " + k + "=\"" + v + "\"";
    line += ">";
  }
  for (char& c : line)
    if (c == '\n') c = '|';
  out.push_back(line);
  for (const plain_node& k : n.children) lines_of(k, depth + 1, out);
}

// The lines only in ours ("- ") and only in theirs ("+ "), in order: what the two share at
// their ends and a longest common subsequence of the middle are left out.
std::vector<std::string> difference(std::vector<std::string> a, std::vector<std::string> b) {
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  a = std::vector<std::string>(a.begin() + long(head), a.end() - long(tail));
  b = std::vector<std::string>(b.begin() + long(head), b.end() - long(tail));
  size_t n = a.size(), m = b.size();
  if (n * m > 40000000u) return {"(too many lines to compare: " + std::to_string(n) + " and " + std::to_string(m) + ")"};
  std::vector<std::vector<uint32_t>> lcs(n + 1, std::vector<uint32_t>(m + 1, 0));
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;) lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
  std::vector<std::string> out;
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      ++i, ++j;
    } else if (j == m || (i < n && lcs[i + 1][j] >= lcs[i][j + 1])) {
      out.push_back("- " + a[i++]);
    } else {
      out.push_back("+ " + b[j++]);
    }
  }
  return out;
}

// The kept report of one page: the count of each rule that applied, then the remaining lines.
std::string report_of(const std::string& bytes) {
  plain_node ours = ours_of(bytes), theirs = libxml_of(bytes);
  std::string report;
  for (const auto& [name, undo] : rules)
    if (int changed = undo(ours, theirs)) report += std::to_string(changed) + " x " + name + "\n";
  std::vector<std::string> a, b;
  lines_of(ours, 0, a);
  lines_of(theirs, 0, b);
  for (const std::string& line : difference(a, b)) report += line + "\n";
  return report;
}

void expect_kept_report(const std::string& name, const std::string& bytes) {
  std::string kept = test_source_path("html/markup/fixtures/differential/" + name + ".diff");
  std::string report = report_of(bytes);
  if (std::getenv("VELKO_UPDATE_TREES")) std::ofstream(kept, std::ios::binary) << report;
  EXPECT_EQ(report, read_file(kept)) << name;
}

class Differential : public ::testing::TestWithParam<const char*> {};

// A Debian Reference page by its name, or a fixture by its path.
TEST_P(Differential, pages_differ_only_as_kept) {
  std::string page = GetParam();
  if (page.find('/') == std::string::npos) {
    std::string bytes = read_file("/usr/share/debian-reference/" + page + ".en.html");
    ASSERT_FALSE(bytes.empty()) << page << ": the set-up installs debian-reference-en";
    expect_kept_report("debian-reference-" + page, bytes);
  } else {
    std::string bytes = read_file(test_source_path("html/markup/fixtures/" + page + ".htm"));
    ASSERT_FALSE(bytes.empty()) << page;
    expect_kept_report(page.substr(page.find('/') + 1), "\xEF\xBB\xBF" + bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(DebianReference, Differential,
                         ::testing::Values("apa", "ch01", "ch02", "ch03", "ch04", "ch05", "ch06", "ch07", "ch08",
                                           "ch09", "ch10", "ch11", "ch12", "index", "pr01"));
INSTANTIATE_TEST_SUITE_P(Fixtures, Differential,
                         ::testing::Values("pages/settings", "pages/report", "encodings/cyrillic", "encodings/japanese",
                                           "encodings/chinese", "encodings/emoji"));

}  // namespace
