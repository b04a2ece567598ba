// The hash functions of the containers, in unsigned 32-bit arithmetic.
#pragma once

#include <cstdint>
#include <type_traits>

#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace tool {

// One step of the ELF hash.
inline uint32_t elf_step(uint32_t h, uint32_t unit) {
  h = (h << 4) + unit;
  uint32_t g = h & 0xF0000000u;
  if (g) h ^= g >> 24;
  return h & ~g;
}
// ELF hash over the code units; narrow bytes count as signed values.
inline uint32_t elf_hash(const char16_t* p, size_t n) {
  uint32_t h = 0;
  for (size_t i = 0; i < n; ++i) h = elf_step(h, p[i]);
  return h;
}
inline uint32_t elf_hash(const char* p, size_t n) {
  uint32_t h = 0;
  for (size_t i = 0; i < n; ++i) h = elf_step(h, uint32_t(int32_t(static_cast<signed char>(p[i]))));
  return h;
}

// FNV-1a over the code units (narrow bytes unsigned): for short keys, where a general hash
// spends more setting up than hashing.
template <class C>
inline uint32_t fnv1a_hash(const C* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ uint32_t(std::make_unsigned_t<C>(p[i]))) * 16777619u;
  return h;
}

inline uint32_t hash_uint32(uint32_t k) {
  k += ~(k << 16);
  k ^= k >> 5;
  k *= 9;
  k ^= k >> 13;
  k += ~(k << 9);
  k ^= k >> 17;
  return k;
}

inline uint32_t hash_combine(uint32_t seed, uint32_t h) { return (seed >> 2) + (seed << 6) + 0x9E3779B9u + h; }

// MurmurHash3, x86 32-bit variant, seed 37: the hash of byte strings such as compiled programs.
uint32_t murmur_hash(const void* bytes, size_t count);

// hash_of: the key hash the containers use.
inline uint32_t hash_of(chars s) { return elf_hash(s.start, s.length); }
inline uint32_t hash_of(wchars s) { return elf_hash(s.start, s.length); }
inline uint32_t hash_of(const string& s) { return elf_hash(s.c_str(), s.length()); }
inline uint32_t hash_of(const ustring& s) { return elf_hash(s.c_str(), s.length()); }
inline uint32_t hash_of(uint32_t k) { return hash_uint32(k); }
inline uint32_t hash_of(int32_t k) { return hash_uint32(uint32_t(k)); }
inline uint32_t hash_of(uint64_t k) { return hash_combine(hash_uint32(uint32_t(k)), hash_uint32(uint32_t(k >> 32))); }
inline uint32_t hash_of(int64_t k) { return hash_of(uint64_t(k)); }
inline uint32_t hash_of(const void* p) { return hash_of(uint64_t(reinterpret_cast<uintptr_t>(p))); }

}  // namespace tool
