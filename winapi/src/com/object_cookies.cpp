// The cookie store, behind one lock.
#include "com/object_cookies.h"

#include <map>
#include <mutex>

namespace com {

namespace {

std::mutex cookies_lock;
LRESULT next_cookie = 1;

std::map<LRESULT, IUnknown*>& cookies() {
  static auto* kept = new std::map<LRESULT, IUnknown*>;  // objects may still be taken at exit
  return *kept;
}

}  // namespace

LRESULT keep_for_client(IUnknown* object) {
  if (!object) return 0;
  object->AddRef();
  std::lock_guard<std::mutex> guard(cookies_lock);
  LRESULT cookie = next_cookie++;
  cookies()[cookie] = object;
  return cookie;
}

IUnknown* take_for_client(LRESULT cookie) {
  std::lock_guard<std::mutex> guard(cookies_lock);
  auto at = cookies().find(cookie);
  if (at == cookies().end()) return nullptr;
  IUnknown* object = at->second;
  cookies().erase(at);
  return object;
}

}  // namespace com
