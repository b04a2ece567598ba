// The process-wide interning pools follow what styles hold: a going document lets them drop
// what nothing else holds, and what is still held stays shared.
#include "html/style/style_interning.h"

#include <gtest/gtest.h>

#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "tool/resource.h"

namespace {

using tool::value;

// Tells when it is freed.
class watched : public tool::resource {
public:
  explicit watched(bool* freed) : freed_(freed) {}
  ~watched() override { *freed_ = true; }

private:
  bool* freed_;
};

TEST(StyleInterning, PoolsDropWhatNothingHoldsWhenADocumentGoes) {
  bool freed = false;
  value kept = html::intern_content_value(value::make_string(u"kept content"));
  tool::ustring role = html::intern_string_w(u"kept-role");
  html::intern_content_value(value::make_resource(new watched(&freed)));
  EXPECT_FALSE(freed);  // the pool holds it
  {
    tool::handle<html::document> d = new html::document(tool::wchars(u"http://x/a.htm"), html::tag::id_html);
  }
  EXPECT_TRUE(freed);
  EXPECT_EQ(html::intern_content_value(value::make_string(u"kept content")).bits(), kept.bits());
  EXPECT_EQ(html::intern_string_w(u"kept-role").block(), role.block());
}

}  // namespace
