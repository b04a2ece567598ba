// ICU's data for the ICU linked from its archives. The 30 MB of data stay in the shared data
// library: every program carrying its own copy would cost a build tree gigabytes. The library
// is opened before the program's first constructor (its pre-initialisation list: start-up
// registrations already call ICU) and handed to ICU as its common data.
//
// The archives name the data library's symbol directly; a program at a fixed address could
// reach a shared library's data only through a copy of all 30 MB made at every start, so the
// program defines that symbol itself, as an empty data package. ICU looks there only for items
// that its data lacks, and finds nothing, as it would with the data library.
#include <dlfcn.h>
#include <unicode/udata.h>

#include <cstdint>

#define VELKO_NAME_TEXT(symbol) VELKO_NAME_TEXT_OF(symbol)
#define VELKO_NAME_TEXT_OF(symbol) #symbol

extern "C" {

// ICU's common data layout: the header (its size, two magic bytes, the data information)
// padded to 32 bytes, then the table of contents, here its count alone.
struct alignas(16) velko_empty_icu_package {
  uint16_t header_size;
  uint8_t magic1, magic2;
  UDataInfo info;
  uint8_t padding[32 - 4 - sizeof(UDataInfo)];
  uint32_t entry_count;
};

// Hidden, so that a shared ICU that a program also loads keeps to the data library's symbol.
__attribute__((visibility("hidden"))) extern const velko_empty_icu_package U_ICUDATA_ENTRY_POINT;
const velko_empty_icu_package U_ICUDATA_ENTRY_POINT = {
    32, 0xda, 0x27,
    {sizeof(UDataInfo), 0, U_IS_BIG_ENDIAN, U_CHARSET_FAMILY, U_SIZEOF_UCHAR, 0, {'C', 'm', 'n', 'D'}, {1, 0, 0, 0},
     {0, 0, 0, 0}},
    {}, 0};

// Named by the layer's link options, so that every program links this file.
const int velko_icu_data = 1;

}  // extern "C"

namespace {

// Without the data library ICU finds no data, and its services fail as they would without one.
void hand_over_icu_data(int, char**, char**) {
  void* library = dlopen(VELKO_ICU_DATA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  const void* data = library ? dlsym(library, VELKO_NAME_TEXT(U_ICUDATA_ENTRY_POINT)) : nullptr;
  if (!data) return;
  UErrorCode status = U_ZERO_ERROR;
  udata_setCommonData(data, &status);
}

__attribute__((section(".preinit_array"), used)) void (*const icu_data_at_start)(int, char**, char**) =
    hand_over_icu_data;

}  // namespace

#undef VELKO_NAME_TEXT_OF
#undef VELKO_NAME_TEXT
