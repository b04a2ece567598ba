// The registered clipboard formats the engine exchanges, registered on first use.
#include "html/view/clipboard.h"

#include <atomic>

namespace html::clipboard {

namespace {

// The format's number, registered the first time it is asked for.
UINT registered_once(std::atomic<UINT>& slot, const char16_t* name) {
  UINT format = slot.load();
  if (!format) slot.store(format = RegisterClipboardFormatW(name));
  return format;
}

std::atomic<UINT> html_slot, url_slot, descriptor_slot, contents_slot, json_slot;

}  // namespace

UINT html_format() { return registered_once(html_slot, u"HTML Format"); }
UINT url_format() { return registered_once(url_slot, u"UniformResourceLocatorW"); }
UINT file_descriptor_format() { return registered_once(descriptor_slot, u"FileGroupDescriptorW"); }
UINT file_contents_format() { return registered_once(contents_slot, u"FileContents"); }
UINT json_format() { return registered_once(json_slot, u"application/json"); }

}  // namespace html::clipboard
