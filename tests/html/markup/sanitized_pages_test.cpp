// Every page of the Debian Reference, with hostile markup put into its body, copied to the
// clipboard as "HTML Format" and read back through the sanitizing reader: no script, event
// attribute, script URL or behavior is left, and the text is the page body's text as libxml2
// reads it, white space collapsed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "html/view/clipboard.h"
#include "html/view/clipboard_html_format.h"
#include "libxml_pages.h"

namespace {

namespace xp = libxml_pages;

TEST(SanitizedPages, DebianReferencePagesKeepTheirTextAndLoseTheirCode) {
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/debian-reference")) {
    std::string name = entry.path().filename().string();
    if (name.size() < 8 || name.substr(name.size() - 8) != ".en.html") continue;
    ++pages;
    std::string page = xp::page_bytes(entry.path());
    htmlDocPtr original = xp::parse_with_libxml(page);
    std::string expected;
    xp::collect_text(xp::body_element(xmlDocGetRootElement(original)), expected);
    xmlFreeDoc(original);

    std::string hostile = xp::with_hostile_markup(page);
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
    htmlDocPtr read = xp::parse_with_libxml(std::string(reinterpret_cast<const char*>(fragment.start), fragment.length));
    xmlNode* root = xmlDocGetRootElement(read);
    EXPECT_EQ(xp::unsafe_node(root), "") << name;
    std::string got;
    xp::collect_text(root, got);
    xmlFreeDoc(read);
    EXPECT_EQ(xp::collapsed(got), xp::collapsed(expected)) << name;
  }
  EXPECT_GE(pages, 10) << "the set-up installs debian-reference-en";
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace
