// The interning wrappers: find or add under the pool's lock, and copy the pooled item before
// the lock is let go.
#include "html/style/style_interning.h"

#include "html/dom/document.h"
#include "tool/containers/pool.h"

namespace html {

namespace {

struct content_value_traits {
  static uint32_t hash(const tool::value& v) { return v.hash(); }
  static bool equal(const tool::value& a, const tool::value& b) {
    return a.type() == b.type() && a.units() == b.units() && a.equals(b);
  }
};

template <class T, class Traits, class Q>
T interned_copy(tool::pool<T, Traits>& pool, const Q& key) {
  tool::auto_lock guard(pool.get_lock());
  return pool.item_at(pool.find_or_add(key));
}

}  // namespace

tool::string intern_string_a(document* d, tool::chars text) {
  tool::string s(text);
  return d ? interned_copy(d->narrow_pool, s) : s;
}

tool::ustring intern_string_ci_w(document* d, tool::wchars text) {
  tool::ustring s(text);
  return d ? interned_copy(d->wide_pool_ci, s) : s;
}

// Built on first use, kept to the end of the process.
tool::pool<tool::ustring>& roles_pool() {
  static tool::pool<tool::ustring>* roles = new tool::pool<tool::ustring>();
  return *roles;
}

tool::pool<tool::value, content_value_traits>& contents_pool() {
  static auto* contents = new tool::pool<tool::value, content_value_traits>(36);
  return *contents;
}

tool::ustring intern_string_w(tool::wchars text) { return interned_copy(roles_pool(), tool::ustring(text)); }

tool::value intern_content_value(const tool::value& v) { return interned_copy(contents_pool(), v); }

void release_unused_interned() {
  {
    tool::auto_lock guard(roles_pool().get_lock());
    roles_pool().sweep([](const tool::ustring& s) { return s.ref_count() > 1; });
  }
  tool::auto_lock guard(contents_pool().get_lock());
  contents_pool().sweep([](const tool::value& v) { return v.shares_payload(); });
}

}  // namespace html
