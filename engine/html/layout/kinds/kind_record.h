// The record of a layout kind that keeps one of its own type: a type id on top of its base
// record's, found on an element by that id, and made (the element re-classed to the kind)
// when it is missing.
#pragma once

#include "html/dom/element.h"
#include "html/layout/layout_data.h"

namespace html {

template <class Record, class Base>
class kind_record : public Base {
public:
  static const void* record_type_id() {
    static const char id = 0;
    return &id;
  }
  const void* get_type_id() const override { return record_type_id(); }
  bool is_of_type(const void* id) const override { return id == record_type_id() || Base::is_of_type(id); }
};

// The element's record of this type; null when it holds another or none.
template <class Record>
Record* record_of(element& e) {
  if (!e.has_layout_data() || !e.layout->is_of_type(Record::record_type_id())) return nullptr;
  return static_cast<Record*>(e.layout.ptr());
}

// Re-classes the element into the kind, keeping a record of this type it already has.
template <class Record>
Record& morph_with_record(element& e, const element_class& kind) {
  e.internal_flags |= flag::has_layout_object;
  if (&e.klass() != &kind) e.reclass(kind);
  if (Record* d = record_of<Record>(e)) return *d;
  tool::handle<Record> fresh(new Record());
  e.layout = fresh;
  return *fresh;
}

}  // namespace html
