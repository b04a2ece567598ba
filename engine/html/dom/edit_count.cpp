// The edit count: the matching inputs' own count plus the changes that matching does not read.
#include "html/dom/edit_count.h"

#include "html/dom/kept_matching.h"

namespace html {
namespace {

thread_local uint64_t content_changes = 0;

}  // namespace

void note_content_changed() { ++content_changes; }

uint64_t edit_count() { return matching_inputs_count() + content_changes; }

}  // namespace html
