// Decoders by content: JPEG, TIFF, BMP and ICO are recognised by their first bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wincodec.h"

namespace wic {

// A decoder over the whole stream (read from its start), or the failure:
// WINCODEC_ERR_COMPONENTNOTFOUND for content no decoder recognises.
HRESULT create_bitmap_decoder(IStream* stream, IWICBitmapDecoder** decoder);
// Whether a decoder recognises content that starts with these bytes (the first eight suffice).
bool has_decoder_for(const uint8_t* head, size_t size);

}  // namespace wic
