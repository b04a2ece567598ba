// The process-wide image caches: the built-in named icon table and the stock glyph images.
// Each is filled once, on first use, by whichever thread comes first; start-up makes their
// holder and process exit releases it.
#pragma once

#include <vector>

#include "gool/geom.h"
#include "tool/containers/name_tree.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace gool {

class stock_image;

// Lines "name;left top width height;path data" of the built-in "microns-icons.txt".
class named_icon_table {
public:
  struct entry {
    rect box;
    tool::string data;
  };
  explicit named_icon_table(tool::bytes file);
  // The icon of exactly that name (case counts), or null.
  const entry* find(tool::chars name) const;
  size_t count() const { return entries_.size(); }

private:
  void add_line(tool::chars line);

  tool::name_tree names_{false};
  std::vector<entry> entries_;
};

// Null outside the process's start-up and exit.
const named_icon_table* named_icons();
// The stock image of an index (0-19 filled, 100-119 hollow), made with the name on the first
// request; null for other indices.
stock_image* stock_image_at(int index, tool::chars name);

void build_image_caches();
void release_image_caches();

}  // namespace gool
