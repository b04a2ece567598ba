// Every page of the Debian Reference, with hostile markup put into its body, copied to the
// clipboard as "HTML Format" and read back through the sanitizing reader: no script, event
// attribute, script URL or behavior is left, and the text is the page body's text as libxml2
// reads it, white space collapsed.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "html/view/clipboard.h"
#include "html/view/clipboard_html_format.h"

namespace {

// Each piece has a matching check in unsafe_node: the script and iframe tags, the two "on"
// attributes, the behavior in a style, the script URL behind a leading space, and the prototype
// attribute. Its only text is the script's evil(), so if that came through as text the comparison
// with the unmodified page would fail as well.
const char* const hostile_markup =
    "<script>evil()</script><div onclick=\"evil()\" style=\"color:red; behavior: url(evil.htc)\">"
    "<a href=\" javascript:evil()\" onmouseover=\"evil()\"></a><span prototype=\"Evil url(evil.js)\"></span>"
    "<iframe src=\"http://evil/\"></iframe></div>";

// Binary mode keeps the file's line ends as they are. A file that can't be opened gives an empty
// string, not an error.
std::string page_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string with_hostile_markup(std::string page) {
  // The markup goes in straight after the body start tag: in "<body>Hi" the ">" is at 5, so it is
  // inserted at 6. A page with no body tag comes back unchanged. The search is case-sensitive.
  size_t body = page.find("<body");
  size_t end = body == std::string::npos ? body : page.find('>', body);
  if (end != std::string::npos) page.insert(end + 1, hostile_markup);
  return page;
}

// Searches in document order, testing a node before its children, and gives null when there is no
// body. A null argument is fine, as the loop simply doesn't run.
xmlNode* body_element(xmlNode* n) {
  for (; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, BAD_CAST "body") == 0) return n;
    if (xmlNode* inner = body_element(n->children)) return inner;
  }
  return nullptr;
}

// Appends to out without clearing it. CDATA counts because libxml2's HTML parser stores script and
// style content that way; comments add nothing.
void collect_text(xmlNode* n, std::string& out) {
  for (; n; n = n->next) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) out += reinterpret_cast<const char*>(n->content);
    if (n->type == XML_ELEMENT_NODE) collect_text(n->children, out);
  }
}

std::string collapsed(const std::string& text) {
  std::string out;
  // Starting as if a space had just been seen drops leading white space, and a run gives a single
  // space: " a \n b " becomes "a b " in the loop and "a b" after the trailing space is popped.
  bool space = true;
  for (char c : text) {
    bool white = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    if (white && !space) out += ' ';
    if (!white) out += c;
    space = white;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// What must not be left: the first one found, or empty.
std::string unsafe_node(xmlNode* n) {
  for (; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    std::string name = reinterpret_cast<const char*>(n->name);
    if (name == "script" || name == "iframe") return name;
    for (xmlAttr* a = n->properties; a; a = a->next) {
      std::string attribute = reinterpret_cast<const char*>(a->name);
      // The value is an allocated copy that must go back through xmlFree, so it is first copied
      // into a std::string.
      xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
      std::string value = v ? reinterpret_cast<const char*>(v) : "";
      xmlFree(v);
      // rfind with position 0 matches only at the start of the name. The values are searched
      // throughout, so white space before the scheme doesn't hide it.
      if (attribute.rfind("on", 0) == 0 || attribute == "prototype" || value.find("javascript:") != std::string::npos ||
          value.find("behavior") != std::string::npos)
        return name + " " + attribute + "=" + value;
    }
    std::string inner = unsafe_node(n->children);
    if (!inner.empty()) return inner;
  }
  return {};
}

// The caller owns the document and frees it. The encoding is passed explicitly, so both sides of
// the comparison are decoded alike.
htmlDocPtr parse_with_libxml(const std::string& bytes) {
  return htmlReadMemory(bytes.data(), int(bytes.size()), "file:///page.htm", "UTF-8",
                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
}

TEST(SanitizedPages, DebianReferencePagesKeepTheirTextAndLoseTheirCode) {
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/debian-reference")) {
    std::string name = entry.path().filename().string();
    // The suffix is 8 characters long. Without the size test a shorter name would wrap size() - 8
    // to a huge number and substr would throw.
    if (name.size() < 8 || name.substr(name.size() - 8) != ".en.html") continue;
    ++pages;
    std::string page = page_bytes(entry.path());
    // The expected text comes from the page before the hostile markup goes in.
    htmlDocPtr original = parse_with_libxml(page);
    std::string expected;
    collect_text(body_element(xmlDocGetRootElement(original)), expected);
    xmlFreeDoc(original);

    std::string hostile = with_hostile_markup(page);
    tool::array<uint8_t> cf_html;
    html::clipboard::make_cf_html(tool::bytes(reinterpret_cast<const uint8_t*>(hostile.data()), hostile.size()),
                                  tool::chars("https://www.debian.org/doc/"), cf_html);
    tool::handle<html::clipboard::data> d(new html::clipboard::data());
    d->add_item(new html::clipboard::html_item(tool::string(reinterpret_cast<const char*>(cf_html.data()), cf_html.length()),
                                               "https://www.debian.org/doc/"));
    ASSERT_TRUE(html::clipboard::write_data(*d)) << name;
    html::clipboard::data_handle back = html::clipboard::get_data();
    auto* item = back->find_item<html::clipboard::html_item>(html::clipboard::kind_html);
    ASSERT_NE(item, nullptr) << name;
    std::string text(item->html.c_str(), item->html.length());
    tool::bytes bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    tool::bytes fragment = html::clipboard::cf_html_fragment(bytes, html::clipboard::read_cf_html_header(bytes));
    htmlDocPtr read = parse_with_libxml(std::string(reinterpret_cast<const char*>(fragment.start), fragment.length));
    xmlNode* root = xmlDocGetRootElement(read);
    EXPECT_EQ(unsafe_node(root), "") << name;
    std::string got;
    collect_text(root, got);
    xmlFreeDoc(read);
    EXPECT_EQ(collapsed(got), collapsed(expected)) << name;
  }
  // Without this, a directory with no matching page would let the test pass having checked
  // nothing.
  EXPECT_GE(pages, 10) << "the set-up installs debian-reference-en";
  // Leaves no page on the system clipboard once the test is over.
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace
