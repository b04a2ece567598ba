/*
 * Forwards lookups to the process-wide archive and pairs the master sheet's bytes with its name,
 * cut before the terminating null.
 */
#include "platform/windows/builtin_resources.h"

#include "tool/codecs/builtin_archive.h"

namespace mswin {

namespace {
constexpr char16_t master_sheet_name[] = u"ux-master.css";
}

tool::bytes builtin_resource(tool::wchars name) { return tool::builtin_resource(name); }

named_sheet master_style_sheet() {
  tool::wchars name(master_sheet_name, std::size(master_sheet_name) - 1);
  return {mswin::builtin_resource(name), name};
}

}  // namespace mswin
