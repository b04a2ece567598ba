// Custom font collections: fonts a program's own loaders give. A file reference names a key
// and a registered file loader; its bytes are read once, whole, through a stream.
#pragma once

#include <cstddef>

#include "dwrite.h"

namespace winapi::dwrite {

IDWriteFontFile* create_file_reference(const void* key, UINT32 key_size, IDWriteFontFileLoader* loader);

// The collection of every face in the files the loader enumerates for the key. Fails with
// DWRITE_E_FILEFORMAT when no file holds a face DirectWrite reads.
HRESULT create_custom_collection(IDWriteFactory* factory, IDWriteFontCollectionLoader* loader, const void* key,
                                 UINT32 key_size, IDWriteFontCollection** collection);

// The collection of the faces in a font file's bytes (copied); null when none is one
// DirectWrite reads.
IDWriteFontCollection* create_bytes_collection(const void* data, size_t size);

}  // namespace winapi::dwrite
