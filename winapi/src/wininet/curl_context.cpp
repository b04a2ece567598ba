// libcurl's set-up, the shared cookie, name and TLS-session store (one lock per kind of
// data), and the slot pool. libcurl's connection cache cannot be shared between threads in
// this version, so each slot keeps its own and a slot is used by one thread at a time.
#include "wininet/curl_context.h"

#include <mutex>
#include <vector>

#include "wininet/curl_calls.h"
#include "wininet/tls_calls.h"

namespace winapi::wininet {
namespace {

constexpr size_t max_idle_slots = 16;
constexpr long connections_per_slot = 4;

struct shared_store {
  CURLSH* share = nullptr;
  std::mutex locks[CURL_LOCK_DATA_LAST];
};

void lock_data(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  static_cast<shared_store*>(user)->locks[data].lock();
}

void unlock_data(CURL*, curl_lock_data data, void* user) { static_cast<shared_store*>(user)->locks[data].unlock(); }

// Never destroyed: requests may still run on other threads while the process exits.
shared_store& shared_curl_store() {
  static shared_store* s = [] {
    // OpenSSL stays set up until the process ends: its clean-up at exit would free what those
    // requests use, and the error records of the event loop's worker threads, which end later.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    auto* made = new shared_store;
    made->share = curl_share_init();
    curl_share_setopt(made->share, CURLSHOPT_LOCKFUNC, &lock_data);
    curl_share_setopt(made->share, CURLSHOPT_UNLOCKFUNC, &unlock_data);
    curl_share_setopt(made->share, CURLSHOPT_USERDATA, made);
    curl_share_setopt(made->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(made->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(made->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    return made;
  }();
  return *s;
}

struct idle_slot {
  CURLM* multi;
  std::string origin;
};

struct slot_pool {
  std::mutex lock;
  std::vector<idle_slot> idle;  // the most recently given back last
};

slot_pool& idle_slots() {
  static slot_pool* p = new slot_pool;
  return *p;
}

CURLM* make_multi() {
  CURLM* multi = curl_multi_init();
  if (multi) curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, connections_per_slot);
  return multi;
}

}  // namespace

CURLSH* curl_share() { return shared_curl_store().share; }

curl_slot take_curl_slot(const std::string& origin) {
  if (!curl_loaded()) return {};
  CURLSH* share = curl_share();
  curl_slot slot;
  {
    slot_pool& p = idle_slots();
    std::lock_guard<std::mutex> guard(p.lock);
    size_t pick = p.idle.size();
    for (size_t i = p.idle.size(); i-- > 0;)
      if (p.idle[i].origin == origin) {
        pick = i;
        break;
      }
    if (pick == p.idle.size() && !p.idle.empty()) pick = 0;  // the least recently used
    if (pick < p.idle.size()) {
      slot.multi = p.idle[pick].multi;
      p.idle.erase(p.idle.begin() + ptrdiff_t(pick));
    }
  }
  if (!slot.multi) slot.multi = make_multi();
  slot.easy = slot.multi ? curl_easy_init() : nullptr;
  if (!slot.easy) {
    curl_multi_cleanup(slot.multi);
    return {};
  }
  curl_easy_setopt(slot.easy, CURLOPT_SHARE, share);
  return slot;
}

void give_back_curl_slot(curl_slot slot, const std::string& origin) {
  curl_easy_cleanup(slot.easy);
  if (!slot.multi) return;
  CURLM* dropped = nullptr;
  {
    slot_pool& p = idle_slots();
    std::lock_guard<std::mutex> guard(p.lock);
    p.idle.push_back({slot.multi, origin});
    if (p.idle.size() > max_idle_slots) {
      dropped = p.idle.front().multi;
      p.idle.erase(p.idle.begin());
    }
  }
  if (dropped) curl_multi_cleanup(dropped);
}

}  // namespace winapi::wininet
