// The virtual-key to engine key-code table: printable keys keep their characters, the
// function, editing, keypad and modifier keys take the engine's codes from 256 up.
#include "api/key_codes.h"

#include <atomic>

namespace engine_api {

namespace {

constexpr unsigned key_table_size = 512;
int16_t key_table[key_table_size];
std::atomic<bool> key_table_filled{false};

struct key_code_row {
  uint16_t virtual_key;
  int16_t code;
};

// Keys whose codes do not follow from a range.
constexpr key_code_row key_code_rows[] = {
    {0xBA, ';'}, {0xBB, '='}, {0xBC, ','}, {0xBD, '-'}, {0xBE, '.'}, {0xBF, '/'}, {0xC0, '`'}, {0xDB, '['},
    {0xDC, '\\'}, {0xDD, ']'}, {0xDE, '\''},
    {0x1B, 256}, {0x0D, 257}, {0x09, 258}, {0x08, 259}, {0x2D, 260}, {0x2E, 261},
    {0x27, 262}, {0x25, 263}, {0x28, 264}, {0x26, 265},
    {0x21, 266}, {0x22, 267}, {0x24, 268}, {0x23, 269},
    {0x14, 280}, {0x91, 281}, {0x90, 282}, {0x2C, 283}, {0x13, 284},
    {0x6E, 330}, {0x6F, 331}, {0x6A, 332}, {0x6D, 333}, {0x6B, 334},
    {0xA0, 340}, {0xA2, 341}, {0xA4, 342}, {0x5B, 343},
    {0xA1, 344}, {0xA3, 345}, {0xA5, 346}, {0x5C, 347},
    {0x12, 348}, {0x5D, 349},
};

void fill_key_range(unsigned first_key, unsigned last_key, int first_code) {
  for (unsigned vk = first_key; vk <= last_key; ++vk) key_table[vk] = int16_t(first_code + int(vk - first_key));
}

}  // namespace

void init_key_code_table() {
  if (key_table_filled.load(std::memory_order_acquire)) return;
  key_table[0x20] = 0x20;
  fill_key_range('0', '9', '0');
  fill_key_range('A', 'Z', 'A');
  fill_key_range(0x70, 0x87, 290);  // F1 to F24
  fill_key_range(0x60, 0x69, 320);  // keypad digits
  for (const key_code_row& row : key_code_rows) key_table[row.virtual_key] = row.code;
  key_table_filled.store(true, std::memory_order_release);
}

int16_t engine_key_code(unsigned virtual_key) {
  return virtual_key < key_table_size ? key_table[virtual_key] : 0;
}

unsigned virtual_key_of(int16_t code) {
  if (code == 0) return 0;
  for (unsigned vk = 0; vk < key_table_size; ++vk)
    if (key_table[vk] == code) return vk;
  return 0;
}

}  // namespace engine_api
