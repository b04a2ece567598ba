// What one font selection looks names up in: the application's system collection, held for
// the selection. Its lookups take the application lock, which the selection holds already.
#pragma once

#include <dwrite.h>

#include "tool/os/com_asset.h"
#include "tool/text/slice.h"

namespace d2d {

class font_lookup_context {
public:
  // Takes a reference of its own on the collection (which may be null).
  explicit font_lookup_context(IDWriteFontCollection* system) {
    if (system) system->AddRef();
    system_ = com::asset<IDWriteFontCollection>::adopt(system);
  }

  // Null when the application has no system collection.
  IDWriteFontCollection* system() const { return system_.ptr(); }
  // Whether the system collection has a family of that name; its index goes to `index` when
  // it does.
  bool has_family(tool::wchars name, UINT32* index = nullptr) const;
  // That family; null when the collection has none of the name.
  com::asset<IDWriteFontFamily> find_family(tool::wchars name) const;

private:
  com::asset<IDWriteFontCollection> system_;
};

}  // namespace d2d
