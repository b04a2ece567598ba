// The built-in icon of a document: what the shell shows when no icon theme has a better one.
#pragma once

namespace winapi {

struct icon_image;

icon_image generic_document_icon(int size);

}  // namespace winapi
