/* The public header compiled as C: its records and table laid out as the engine reads them. */
#include <stddef.h>

#include "api/trovex_api.h"

size_t public_header_table_size(void) { return sizeof(trovex_api); }
size_t public_header_value_size(void) { return sizeof(trovex_value); }
size_t public_header_passport_size(void) { return sizeof(trovex_passport); }
size_t public_header_slot_offset_66(void) { return offsetof(trovex_api, element_closest); }
