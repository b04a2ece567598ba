#include "html/behaviors/zone_offset.h"

#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "tool/text/text_ops.h"
#include "tool/time/date_time.h"

namespace html::behavior {

int64_t zone_offset_of(const element* e) {
  static const uint32_t timezone_id = attribute_id_of_cstr("timezone");
  tool::ustring text;
  if (!e || !e->attributes.try_get(timezone_id, text) || text.is_empty()) return tool::date_time::local_offset();
  return tool::parse_time_zone(tool::to_utf8_bom(text.to_slice(), false).to_slice());
}

}  // namespace html::behavior
