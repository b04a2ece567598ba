// Memory for records of one type in blocks of many: a page makes thousands of paragraph records
// at once, and a block costs one allocation for all of them. Each record's place starts with
// the address of its block, whose count of live records (plus one while its thread still hands
// out places from it) frees it when it drops to zero, on whichever thread lets the last one go.
// A thread whose block has no live record left starts it over, so a record made and let go at
// a time reuses one place.
#pragma once

#include <cstddef>
#include <new>

namespace tool {

namespace record_memory {

struct block;

// The block a thread hands out places of one type from.
struct block_in_use {
  block* current = nullptr;
  ~block_in_use();
};

// A place of place_size bytes (aligned for any type) from the thread's block for the type.
void* take(block_in_use& in_use, size_t place_size);
void give_back(void* place);

}  // namespace record_memory

// The places of T's records; a class gives its operator new and delete to these for its own
// size, and to the global ones for a derived class's.
template <class T>
class block_records {
public:
  static void* take() { return record_memory::take(in_use_, sizeof(T)); }
  static void give_back(void* place) { record_memory::give_back(place); }

private:
  static thread_local record_memory::block_in_use in_use_;
};

template <class T>
thread_local record_memory::block_in_use block_records<T>::in_use_;

// A base that gives T's records places in blocks of many (a derived class of another size
// takes the global operators).
template <class T>
struct in_record_blocks {
  static void* operator new(size_t size) { return size == sizeof(T) ? block_records<T>::take() : ::operator new(size); }
  static void operator delete(void* p, size_t size) {
    if (!p) return;
    if (size == sizeof(T)) block_records<T>::give_back(p);
    else ::operator delete(p);
  }
};

}  // namespace tool
