// Archives mounted on a document: a URL that begins with a mount's prefix is served from that
// archive, the rest of the URL naming the item. A frame's document falls back to the mounts
// of the documents that enclose it.
#include "html/dom/document.h"
#include "tool/codecs/cabinet.h"

namespace html {

void document::add_mount(const tool::string& prefix, const tool::handle<tool::cabinet>& archive) {
  if (!archive) return;
  tool::string key = prefix;
  if (!key.to_slice().ends_with(tool::chars("/"))) key.append('/');
  archive->base_url = key;
  mounts(key) = archive;
}

bool document::find_mounted(tool::chars url, tool::array<uint8_t>& out) const {
  for (const document* d = this; d; d = d->enclosing_document()) {
    tool::array<tool::string> prefixes = d->mounts.keys();
    for (size_t i = 0; i < prefixes.length(); ++i) {
      if (!url.starts_with(prefixes[i].to_slice())) continue;
      const tool::cabinet* archive = d->mounts.value_at(int64_t(i)).ptr();
      tool::bytes data;
      bool directory = false;
      out.clear();
      if (archive && archive->get_item(url.sub(prefixes[i].length()), data, directory) && !directory)
        out.append(data);
      // The prefix decides even without the item: later sources are not tried.
      return true;
    }
  }
  return false;
}

}  // namespace html
