// A whole document loaded into the editor gets its head and body: stray head elements go into
// the head, loose content to the end of the body, and the body's loose inline runs their
// blocks; a document that needs none of it is left as it was.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/document_normalising.h"
#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "richtext_page.h"

namespace {

struct normalising_case {
  const char* name;
  const char* page;
  bool normalised;
  const char* expected;
};

const normalising_case normalising_cases[] = {
    {"a document in order stays", "<html><head><title>t</title></head><body><p>a</p></body></html>", false,
     "<head><title>t</title></head><body><p>a</p></body>"},
    {"loose text before the head goes to the end of the body", "<html>x<head></head><body><p>a</p></body></html>", true,
     "<head></head><body><p>a</p><text>x</text></body>"},
    {"head elements in the body go to the head", "<html><head></head><body><style>p{}</style> <p>a</p></body></html>", true,
     "<head><style>p{}</style> </head><body><p>a</p></body>"},
    {"a head is made for them", "<html><body><p>a</p><meta name=m></body></html>", true,
     "<head><meta name=\"m\"/></head><body><p>a</p></body>"},
    {"the body's inline runs beside blocks get their blocks", "<html><head></head><body>a<b>b</b><p>c</p> d</body></html>", false,
     "<head></head><body><text>a<b>b</b></text><p>c</p><text> d</text></body>"},
};

TEST(DocumentNormalising, Cases) {
  controls_test::richtext_page p("");
  for (const normalising_case& c : normalising_cases) {
    SCOPED_TRACE(c.name);
    html::element_handle holder(new html::element(html::tag::id_div));
    tool::handle<html::document> d(new html::document(tool::wchars(), html::tag::id_html));
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(c.page), strlen(c.page)), tool::string(), false);
    in.set_encoding("utf-8");
    html::parse_document(nullptr, in, d.ptr());
    holder->append_child(html::node_handle(d.ptr()), p.v());
    EXPECT_EQ(html::behavior::normalise_document(p.v(), holder.ptr()), c.normalised);
    EXPECT_EQ(controls_test::markup_of(d.ptr()), c.expected);
  }
  html::element_handle no_document(new html::element(html::tag::id_div));
  EXPECT_FALSE(html::behavior::normalise_document(p.v(), no_document.ptr()));
}

}  // namespace
