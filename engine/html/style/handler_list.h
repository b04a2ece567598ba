// The "aspect" handlers of a computed style: name, script URL and named parameters per entry,
// in a list that style records share until one of them changes it.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/containers/dictionary.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

class handler_list_v {
public:
  using params_t = tool::dictionary<tool::value, tool::value>;

  class item : public tool::resource {
  public:
    item(const tool::string& name, const tool::string& url, params_t params)
        : name(name), url(url), params(static_cast<params_t&&>(params)) {}
    tool::chars get_type_name() const override { return tool::chars("html.handler_list_v.item"); }
    bool equals(const item& o) const;
    uint32_t hash() const;

    tool::string name;
    tool::string url;
    params_t params;
  };

  class items : public tool::resource {
  public:
    items() = default;
    items(const items& o) : tool::resource(), list(o.list) {}
    tool::chars get_type_name() const override { return tool::chars("html.handler_list_v.items"); }

    tool::array<tool::handle<item>> list;
  };

  // Adds an entry, or replaces the entry of the same name when its parameters differ; an
  // entry of that name with equal parameters stays as it is.
  void add(item* it);
  void add_handler(const tool::string& name, const tool::string& url, params_t params);
  // Undefined without entries, else [[name symbol, url], ...].
  tool::value to_value() const;

  bool is_empty() const { return !shared || shared->list.is_empty(); }
  size_t size() const { return shared ? shared->list.length() : 0; }
  bool equals(const handler_list_v& o) const;
  uint32_t hash() const;

  tool::handle<items> shared;
  // 1 once this list made its own copy of the items.
  uint32_t owned = 0;

private:
  // The items made this list's own, copied when another list still holds them.
  items& own_items();
};

}  // namespace html
