// The pages of the Debian Reference as libxml2 reads them, for the tests whose oracle is its
// HTML parser: a page's bytes, the page with hostile markup put into its body, its body's text
// with white space collapsed, and the first node left that could run.
#pragma once

#include <libxml/HTMLparser.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace libxml_pages {

inline const char* const pages_folder = "/usr/share/debian-reference";

inline const char* const hostile_markup =
    "<script>evil()</script><div onclick=\"evil()\" style=\"color:red; behavior: url(evil.htc)\">"
    "<a href=\" javascript:evil()\" onmouseover=\"evil()\"></a><span prototype=\"Evil url(evil.js)\"></span>"
    "<iframe src=\"http://evil/\"></iframe></div>";

inline std::string page_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string with_hostile_markup(std::string page) {
  size_t body = page.find("<body");
  size_t end = body == std::string::npos ? body : page.find('>', body);
  if (end != std::string::npos) page.insert(end + 1, hostile_markup);
  return page;
}

inline xmlNode* body_element(xmlNode* n) {
  for (; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, BAD_CAST "body") == 0) return n;
    if (xmlNode* inner = body_element(n->children)) return inner;
  }
  return nullptr;
}

inline void collect_text(xmlNode* n, std::string& out) {
  for (; n; n = n->next) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) out += reinterpret_cast<const char*>(n->content);
    if (n->type == XML_ELEMENT_NODE) collect_text(n->children, out);
  }
}

inline std::string collapsed(const std::string& text) {
  std::string out;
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
inline std::string unsafe_node(xmlNode* n) {
  for (; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    std::string name = reinterpret_cast<const char*>(n->name);
    if (name == "script" || name == "iframe") return name;
    for (xmlAttr* a = n->properties; a; a = a->next) {
      std::string attribute = reinterpret_cast<const char*>(a->name);
      xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
      std::string value = v ? reinterpret_cast<const char*>(v) : "";
      xmlFree(v);
      if (attribute.rfind("on", 0) == 0 || attribute == "prototype" || value.find("javascript:") != std::string::npos ||
          value.find("behavior") != std::string::npos)
        return name + " " + attribute + "=" + value;
    }
    std::string inner = unsafe_node(n->children);
    if (!inner.empty()) return inner;
  }
  return {};
}

inline htmlDocPtr parse_with_libxml(const std::string& bytes) {
  return htmlReadMemory(bytes.data(), int(bytes.size()), "file:///page.htm", "UTF-8",
                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
}

// The page's body text as libxml2 reads it, white space collapsed.
inline std::string body_text(const std::string& page) {
  htmlDocPtr d = parse_with_libxml(page);
  std::string text;
  collect_text(body_element(xmlDocGetRootElement(d)), text);
  xmlFreeDoc(d);
  return collapsed(text);
}

}  // namespace libxml_pages
