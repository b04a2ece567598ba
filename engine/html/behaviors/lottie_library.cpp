// rlottie's members bound on first use through the layer's library loader.
#include "html/behaviors/lottie_library.h"

#include <libloaderapi.h>

#include <atomic>
#include <iterator>
#include <mutex>

namespace html::behavior::lottie_library {

namespace {

// An animation handed back by value: the library's unique_ptr, of the same layout and, having a
// destructor of its own, returned through memory as the library returns it.
struct returned_animation {
  rlottie::Animation* animation = nullptr;
  // The body is empty so that the animation is not destroyed with this holder: load_from_data
  // moves the bare pointer into an animation_ptr, which owns it from then on.
  ~returned_animation() {}
};

// The table bound() fills. Each signature must agree exactly with the mangled name it is paired
// with there, because the casts to void** hide a mismatch from the compiler.
struct members {
  void (*configure_cache)(size_t);
  void (*surface)(rlottie::Surface*, uint32_t*, size_t, size_t, size_t);
  void (*draw_region)(rlottie::Surface*, size_t, size_t, size_t, size_t);
  returned_animation (*load)(std::string, const std::string&, const std::string&, bool);
  void (*destroy)(rlottie::Animation*);
  double (*frame_rate)(const rlottie::Animation*);
  size_t (*total_frame)(const rlottie::Animation*);
  void (*size)(const rlottie::Animation*, size_t&, size_t&);
  size_t (*frame_at_pos)(rlottie::Animation*, double);
  const rlottie::MarkerList& (*markers)(const rlottie::Animation*);
  // The surface goes in by value, so its buffer and draw region must be set before the call.
  void (*render_sync)(rlottie::Animation*, size_t, rlottie::Surface, bool);
  void (*set_color)(rlottie::Animation*, rlottie::Color_Type, rlottie::Property, const std::string&, rlottie::Color);
  void (*set_float)(rlottie::Animation*, rlottie::Float_Type, rlottie::Property, const std::string&, float);
  void (*set_size)(rlottie::Animation*, rlottie::Size_Type, rlottie::Property, const std::string&, rlottie::Size);
  void (*set_point)(rlottie::Animation*, rlottie::Point_Type, rlottie::Property, const std::string&, rlottie::Point);
};

// The value size_t(-1) means that no size was asked for, in which case bound() leaves rlottie's
// own setting alone. It is atomic because the size may be stored on one thread while another opens
// the library.
std::atomic<size_t> cache_size{size_t(-1)};

// Gives the filled table, or null when the library or one of its symbols could not be had. The
// attempt is made once per process: threads arriving meanwhile wait for it, and a failure is
// final, so later calls return null without trying again.
const members* bound() {
  static std::once_flag once;
  static members m;
  static bool loaded = false;
  std::call_once(once, [] {
    struct entry {
      const char* name;
      void** slot;
    } entries[] = {
        {"_ZN7rlottie23configureModelCacheSizeEm", reinterpret_cast<void**>(&m.configure_cache)},
        {"_ZN7rlottie7SurfaceC1EPjmmm", reinterpret_cast<void**>(&m.surface)},
        {"_ZN7rlottie7Surface13setDrawRegionEmmmm", reinterpret_cast<void**>(&m.draw_region)},
        {"_ZN7rlottie9Animation12loadFromDataENSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERKS6_S8_b",
         reinterpret_cast<void**>(&m.load)},
        {"_ZN7rlottie9AnimationD1Ev", reinterpret_cast<void**>(&m.destroy)},
        {"_ZNK7rlottie9Animation9frameRateEv", reinterpret_cast<void**>(&m.frame_rate)},
        {"_ZNK7rlottie9Animation10totalFrameEv", reinterpret_cast<void**>(&m.total_frame)},
        {"_ZNK7rlottie9Animation4sizeERmS1_", reinterpret_cast<void**>(&m.size)},
        {"_ZN7rlottie9Animation10frameAtPosEd", reinterpret_cast<void**>(&m.frame_at_pos)},
        {"_ZNK7rlottie9Animation7markersB5cxx11Ev", reinterpret_cast<void**>(&m.markers)},
        {"_ZN7rlottie9Animation10renderSyncEmNS_7SurfaceEb", reinterpret_cast<void**>(&m.render_sync)},
        {"_ZN7rlottie9Animation8setValueENS_10Color_TypeENS_8PropertyERKNSt7__cxx1112basic_stringIcSt11char_"
         "traitsIcESaIcEEENS_5ColorE",
         reinterpret_cast<void**>(&m.set_color)},
        {"_ZN7rlottie9Animation8setValueENS_10Float_TypeENS_8PropertyERKNSt7__cxx1112basic_stringIcSt11char_"
         "traitsIcESaIcEEEf",
         reinterpret_cast<void**>(&m.set_float)},
        {"_ZN7rlottie9Animation8setValueENS_9Size_TypeENS_8PropertyERKNSt7__cxx1112basic_stringIcSt11char_"
         "traitsIcESaIcEEENS_4SizeE",
         reinterpret_cast<void**>(&m.set_size)},
        {"_ZN7rlottie9Animation8setValueENS_10Point_TypeENS_8PropertyERKNSt7__cxx1112basic_stringIcSt11char_"
         "traitsIcESaIcEEENS_5PointE",
         reinterpret_cast<void**>(&m.set_point)},
    };
    // The handle is not kept and the library not released, so the pointers stay good for the life
    // of the process.
    HMODULE library = LoadLibraryExW(u"" VELKO_RLOTTIE_LIBRARY, nullptr, 0);
    if (!library) return;
    // One missing symbol ends the binding with loaded still false, so a half-filled table is not
    // handed out.
    for (entry& e : entries)
      if (!(*e.slot = reinterpret_cast<void*>(GetProcAddress(library, e.name)))) return;
    loaded = true;
    // This has to follow the loop, which binds configure_cache itself, and it still comes before
    // the first animation, since load_from_data gets its table from here.
    if (size_t n = cache_size.load(); n != size_t(-1)) m.configure_cache(n);
  });
  return loaded ? &m : nullptr;
}

}  // namespace

// A non-null animation came out of load_from_data, which needs the table, so bound() is not null
// here.
void animation_deleter::operator()(rlottie::Animation* a) const {
  if (!a) return;
  // The D1 symbol is the complete-object destructor: it tears the object down but leaves its
  // storage, which the next line frees.
  bound()->destroy(a);
  ::operator delete(a);
}

// Only records the size. It has to run before the first load, as bound() reads the value once
// while opening the library.
void set_model_cache_size(size_t size) { cache_size.store(size); }

animation_ptr load_from_data(const std::string& json, const std::string& key) {
  const members* m = bound();
  if (!m) return nullptr;
  // The final false keeps rlottie from caching the parsed model under the key. A refused document
  // comes back as a null pointer and so as an empty animation_ptr.
  return animation_ptr(m->load(json, key, "", false).animation);
}

// This and the wrappers below use bound() unchecked: having an animation to pass means that the
// library opened.
double frame_rate(const rlottie::Animation& a) { return bound()->frame_rate(&a); }
size_t total_frame(const rlottie::Animation& a) { return bound()->total_frame(&a); }
void size(const rlottie::Animation& a, size_t& width, size_t& height) { bound()->size(&a, width, height); }
size_t frame_at_pos(rlottie::Animation& a, double position) { return bound()->frame_at_pos(&a, position); }
// The list is handed on by reference, so read it while the animation lives.
const rlottie::MarkerList& markers(const rlottie::Animation& a) { return bound()->markers(&a); }

void render_sync(rlottie::Animation& a, size_t frame, uint32_t* pixels, size_t width, size_t height) {
  const members* m = bound();
  rlottie::Surface surface;
  // The stride is in bytes, four to a pixel with no padding: a width of 200 gives 800. The buffer
  // must therefore hold width times height words.
  m->surface(&surface, pixels, width, height, width * 4);
  m->draw_region(&surface, 0, 0, width, height);
  m->render_sync(&a, frame, surface, true);
}

// The empty braces build rlottie's tag argument, which carries no data and only tells its setValue
// overloads apart.
void set_value(rlottie::Animation& a, rlottie::Property p, const std::string& key_path, rlottie::Color v) {
  bound()->set_color(&a, {}, p, key_path, v);
}
void set_value(rlottie::Animation& a, rlottie::Property p, const std::string& key_path, float v) {
  bound()->set_float(&a, {}, p, key_path, v);
}
void set_value(rlottie::Animation& a, rlottie::Property p, const std::string& key_path, rlottie::Size v) {
  bound()->set_size(&a, {}, p, key_path, v);
}
void set_value(rlottie::Animation& a, rlottie::Property p, const std::string& key_path, rlottie::Point v) {
  bound()->set_point(&a, {}, p, key_path, v);
}

}  // namespace html::behavior::lottie_library
