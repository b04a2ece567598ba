// Attribute declaration lists shared by what they declare: elements whose attributes declare
// the same properties get one list, so that the computed-style cache, which knows declaration
// blocks by address, takes the style computed for the first of them.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "tool/resource.h"

namespace html {

class style_prop_list;

class declaration_list_pool {
public:
  // Past this many lists the pool starts again empty.
  static constexpr size_t capacity = 1024;

  // Out of line: the entries hold lists, complete only in the source file.
  declaration_list_pool();
  ~declaration_list_pool();
  declaration_list_pool(const declaration_list_pool&) = delete;
  declaration_list_pool& operator=(const declaration_list_pool&) = delete;

  // The pooled list equal to list, which is pooled itself when there is none. Lists with
  // variables or a declaring bag are left as they are.
  tool::handle<style_prop_list> intern(const tool::handle<style_prop_list>& list);
  void clear();
  size_t size() const { return lists_.size(); }

private:
  std::unordered_multimap<uint32_t, tool::handle<style_prop_list>> lists_;
};

}  // namespace html
