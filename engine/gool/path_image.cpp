// The source form of a path image.
#include "gool/path_image.h"

#include "gool/bitmap.h"

namespace gool {

tool::handle<bitmap> path_image::render_to_bitmap(const void*, size) { return nullptr; }

tool::value path_image::get_source() const {
  return tool::value::make_string_shared(tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(source.c_str()), source.length())),
                                         tool::value::string_path);
}

}  // namespace gool
