// Tag lookups lower-case the name (in a stack buffer when it is short) and find it through
// the table's 128-bucket ELF-hash index; rows are only ever appended, so ids stay valid.
#include "html/markup/tags.h"

#include <atomic>

#include "html/markup/registry_lock.h"
#include "html/markup/registry_objects.h"
#include "tool/lock.h"
#include "tool/text/text_ops.h"

namespace html {

namespace {

std::atomic<tag_styles_builder> styles_builder{nullptr};

tag_table& rows() { return registry_objects::tags.get(); }

// A name in lower case: in the buffer when it fits, else in a string of its own.
class lower_name {
public:
  explicit lower_name(tool::chars name) {
    if (name.length <= sizeof(buffer_)) {
      for (size_t i = 0; i < name.length; ++i) buffer_[i] = lower(name[i]);
      text_ = tool::chars(buffer_, name.length);
    } else {
      spill_ = tool::to_lower(tool::string(name));
      text_ = spill_.to_slice();
    }
  }
  tool::chars text() const { return text_; }

private:
  static char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
  char buffer_[64];
  tool::string spill_;
  tool::chars text_;
};

// Elements without content that have no built-in row: their rows, made when markup first names
// them, are empty, so that what follows them is not read as their content.
bool is_empty_element_name(tool::chars lower) {
  return lower == tool::chars("wbr") || lower == tool::chars("embed") || lower == tool::chars("track");
}

// The id of a lower-case name; a new row with that name when absent and create is set.
int32_t find_or_add(tool::chars lower, bool create) {
  tag_table& table = rows();
  size_t count = table.size();
  int64_t index = table.get_index(lower, create);
  if (index < 0) return -1;
  if (size_t(index) >= count) {
    tag::tag_def& row = table[size_t(index)];
    row.name = tool::string(lower);
    if (is_empty_element_name(lower)) row.content_model = tag::content_empty;
  }
  return int32_t(index);
}

// Ids -1 and -2 stand for row 0.
int32_t special_as_zero(int32_t id) { return id == -1 || id == -2 ? 0 : id; }

// The row of an id, or null outside the table.
const tag::tag_def* row_of(int32_t id) {
  id = special_as_zero(id);
  return id >= 0 && size_t(id) < rows().size() ? &rows()[size_t(id)] : nullptr;
}

}  // namespace

bool register_tag(tool::chars name, int32_t kind, int32_t content_model, int32_t flags) {
  lower_name lower(name);
  tool::handle<style_prop_list> dropped;  // released after the lock
  tool::auto_lock guard(registry_lock());
  size_t count = rows().size();
  tag::tag_def& row = rows()[size_t(find_or_add(lower.text(), true))];
  if (rows().size() == count) {
    dropped = std::move(row.default_style);
    return false;
  }
  row.kind = kind;
  row.content_model = content_model;
  row.flags = flags;
  return true;
}

int32_t intern_tag_name(tool::chars name, bool create) {
  lower_name lower(name);
  tool::auto_lock guard(registry_lock());
  int32_t id = find_or_add(lower.text(), create);
  return id < 0 ? 0 : id;
}

int32_t intern_tag_name_slice(tool::chars name) { return intern_tag_name(name, true); }

tool::string tag_name_of(int32_t& id) {
  tool::auto_lock guard(registry_lock());
  if (const tag::tag_def* row = row_of(id)) return row->name;
  id = 0;
  return rows().size() ? rows()[0].name : tool::string();
}

int32_t tag_kind(int32_t id) {
  tool::auto_lock guard(registry_lock());
  const tag::tag_def* row = row_of(id);
  return row ? row->kind : tag::kind_inline;
}

int32_t tag_content_model(int32_t id) {
  tool::auto_lock guard(registry_lock());
  const tag::tag_def* row = row_of(id);
  return row ? row->content_model : tag::content_normal;
}

int32_t tag_parse_flags(int32_t id) {
  tool::auto_lock guard(registry_lock());
  const tag::tag_def* row = row_of(id);
  return row ? row->flags : 0;
}

tool::handle<style_prop_list> tag_default_style(int32_t id, bool exact) {
  tool::auto_lock guard(registry_lock());
  tag_table& table = rows();
  if (table.size() == 0) return nullptr;
  size_t row = id < 0 || table.size() < 2 ? 0 : size_t(id) < table.size() ? size_t(id) : table.size() - 1;
  if (table[row].default_style || exact) return table[row].default_style;
  return table[0].default_style;
}

void set_tag_default_style(int32_t id, tool::handle<style_prop_list> style) {
  tool::auto_lock guard(registry_lock());
  if (id >= 0 && size_t(id) < rows().size()) std::swap(rows()[size_t(id)].default_style, style);
}

tag_styles_builder set_tag_styles_builder(tag_styles_builder builder) { return styles_builder.exchange(builder); }

void run_tag_styles_builder() {
  if (tag_styles_builder builder = styles_builder.load()) builder();
}

void release_tag_default_styles() {
  tool::array<tool::handle<style_prop_list>> dropped;  // released after the lock
  tool::auto_lock guard(registry_lock());
  tag_table& table = rows();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].default_style) dropped.push(std::move(table[i].default_style));
}

}  // namespace html
