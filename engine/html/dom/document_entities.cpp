// Named text entities: declared by the markup ("<!ENTITY") and looked up for references the
// built-in entity table does not know, first in this document, then up the frame chain.
#include "html/dom/document.h"

namespace html {

namespace {

// Names every document answers when no document up the chain defines them.
struct builtin_entity {
  const char* name;
  const char16_t* text;
};
constexpr builtin_entity builtin_entities[] = {
    {"platform-cmd-mod", u"Ctrl"},
    {"platform-shift-mod", u"Shift"},
};

}  // namespace

bool document::resolve_entity(tool::chars name, tool::ustring& out) const {
  for (const document* d = this; d; d = d->enclosing_document())
    if (d->entities.find(name, out)) return true;
  for (const builtin_entity& b : builtin_entities) {
    if (name == tool::chars(b.name)) {
      out = b.text;
      return true;
    }
  }
  return false;
}

void document::define_entity(tool::chars name, const tool::ustring& text) {
  if (!entities.exists(name)) entities(name) = text;
}

}  // namespace html
