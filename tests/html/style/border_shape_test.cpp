// The record's border shape: compared and hashed by its path text, copied with the record,
// neither carried by merges nor inherited.
#include <gtest/gtest.h>

#include "gool/path_image.h"
#include "html/style/style.h"

namespace html {
namespace {

using tool::handle;

// A null path leaves border_shape unset, so the same helper builds records with and without a
// shape. Each call makes a new path_image, so two records built from equal text hold different
// objects.
handle<style> shaped(const char* path) {
  handle<style> s(new style());
  if (path) s->border_shape = new gool::path_image(path);
  return s;
}

TEST(BorderShape, ComparedAndHashedByPathText) {
  struct row {
    const char* a;
    const char* b;
    bool equal;
  };
  const row rows[] = {
      {"M0 0 L10 10 Z", "M0 0 L10 10 Z", true},
      {"M0 0 L10 10 Z", "M0 0 L10 11 Z", false},
      {"M0 0 L10 10 Z", nullptr, false},
      {nullptr, nullptr, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.a ? r.a : "none") + " vs " + (r.b ? r.b : "none"));
    handle<style> a = shaped(r.a), b = shaped(r.b);
    // Both orders are checked so that a missing shape on either side gives the same answer. The
    // first row can hold only if the path text is compared, because a and b own separate images.
    EXPECT_EQ(style::equals(*a, *b), r.equal);
    EXPECT_EQ(style::equals(*b, *a), r.equal);
    // Unequal records may still share a hash, so hashes are compared just for the equal rows.
    if (r.equal) {
      EXPECT_EQ(a->hash(), b->hash());
    }
  }
  handle<style> a = shaped("M1 1");
  handle<style> copy(new style(*a));
  // Copying a record shares the image object itself, hence the pointer comparison.
  EXPECT_EQ(copy->border_shape.ptr(), a->border_shape.ptr());
  EXPECT_EQ(copy->hash(), a->hash());
}

TEST(BorderShape, NotMergedNorInherited) {
  handle<style> source = shaped("M0 0 h10 v10 z");
  handle<style> target = shaped(nullptr);
  style::merge_defined(target.ptr(), source.ptr(), style::merge_all);
  EXPECT_FALSE(target->border_shape);
  handle<style> child = shaped(nullptr);
  child->inherit(nullptr, nullptr, *source);
  EXPECT_FALSE(child->border_shape);
}

TEST(BorderShape, SourceIsThePathText) {
  gool::path_image img("M0 0 L5 5");
  tool::value v = img.get_source();
  EXPECT_TRUE(v.is_string());
  // The unit sets path text apart from an ordinary string value.
  EXPECT_EQ(v.units(), uint32_t(tool::value::string_path));
  EXPECT_TRUE(v.get_chars() == tool::wchars(u"M0 0 L5 5"));
  EXPECT_TRUE(img.is_vector());
}

}  // namespace
}  // namespace html
