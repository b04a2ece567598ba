// Archives mounted on a document: a URL that begins with a mount's prefix is served from that
// archive, the rest of the URL naming the item. A frame's document falls back to the mounts
// of the documents that enclose it.
#include "html/dom/document.h"
#include "tool/codecs/cabinet_mounts.h"

namespace html {

void document::add_mount(const tool::string& prefix, const tool::handle<tool::cabinet>& archive) {
  tool::mount_cabinet(mounts, prefix, archive);
}

bool document::find_mounted(tool::chars url, tool::array<uint8_t>& out) const {
  for (const document* d = this; d; d = d->enclosing_document())
    if (tool::find_mounted_item(d->mounts, url, out)) return true;
  return false;
}

}  // namespace html
