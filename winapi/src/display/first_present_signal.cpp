// The variables are taken at start-up, while the process has one thread: they are removed and
// the descriptor kept from children, so that a program this one starts never writes into
// whatever that number names by then.
#include "display/first_present_signal.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "display/backing_image.h"
#include "gdi/gdi_objects.h"
#include "user/window_object.h"

namespace winapi::display {
namespace {

struct pixel_wanted {
  int x, y;
  uint32_t rgb;  // 0xRRGGBB
};

int take_descriptor() {
  const char* text = std::getenv("VELKO_PRESENTED_FD");
  if (!text) return -1;
  int fd = -1;
  auto [end, error] = std::from_chars(text, text + std::strlen(text), fd);
  bool usable = error == std::errc() && *end == '\0' && fd > 2 && fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
  unsetenv("VELKO_PRESENTED_FD");
  return usable ? fd : -1;
}

// At most this many pixels are waited for.
constexpr size_t max_pixels_wanted = 8;

struct pixels_wanted {
  pixel_wanted items[max_pixels_wanted];
  size_t count = 0;
};

// "X,Y,RRGGBB"; nothing when the text is not that.
std::optional<pixel_wanted> read_pixel_wanted(std::string_view text) {
  pixel_wanted p{};
  const char* at = text.data();
  const char* end = at + text.size();
  auto number = [&](int& out, int base, char then) {
    auto [next, error] = std::from_chars(at, end, out, base);
    bool ok = error == std::errc() && out >= 0 && (then ? next < end && *next == then : next == end);
    at = next + (then ? 1 : 0);
    return ok;
  };
  int rgb = 0;
  if (number(p.x, 10, ',') && number(p.y, 10, ',') && end - at == 6 && number(rgb, 16, 0)) {
    p.rgb = uint32_t(rgb);
    return p;
  }
  return std::nullopt;
}

// "X,Y,RRGGBB", or several joined by ';'; nothing, told on stderr, when the text is not that.
std::optional<pixels_wanted> read_pixels_wanted(std::string_view text) {
  pixels_wanted all;
  for (std::string_view rest = text;;) {
    size_t cut = rest.find(';');
    std::optional<pixel_wanted> p = read_pixel_wanted(rest.substr(0, cut));
    if (!p || all.count == max_pixels_wanted) break;
    all.items[all.count++] = *p;
    if (cut == std::string_view::npos) return all;
    rest.remove_prefix(cut + 1);
  }
  std::fprintf(stderr, "velko: VELKO_PRESENTED_PIXEL \"%.*s\" is not X,Y,RRGGBB (at most %zu, joined by ';'); the first frame is told\n",
               int(text.size()), text.data(), max_pixels_wanted);
  return std::nullopt;
}

std::optional<pixels_wanted> take_pixels_wanted() {
  const char* text = std::getenv("VELKO_PRESENTED_PIXEL");
  if (!text) return std::nullopt;
  std::optional<pixels_wanted> p = read_pixels_wanted(text);
  unsetenv("VELKO_PRESENTED_PIXEL");
  return p;
}

std::atomic<int> presented_fd{take_descriptor()};
const std::optional<pixels_wanted> wanted_pixels = presented_fd >= 0 ? take_pixels_wanted() : std::nullopt;

// Whether the window's own image has the colours at the points (its alpha left aside).
bool shows_pixels(HWND hwnd, const pixels_wanted& all) {
  user::window_guard guard(user::window_lock());
  user::window* w = user::find_window(hwnd);
  if (!w) return false;
  std::shared_ptr<gdi::bitmap_object> image = backing_image(*w);
  if (!image) return false;
  for (size_t i = 0; i < all.count; ++i) {
    const pixel_wanted& p = all.items[i];
    if (p.x >= w->client_width() || p.y >= w->client_height()) return false;
    const uint8_t* bgra = image->row(p.y) + size_t(p.x) * 4;
    if ((uint32_t(bgra[2]) << 16 | uint32_t(bgra[1]) << 8 | bgra[0]) != p.rgb) return false;
  }
  return true;
}

void write_presented_byte(int fd) {
  // A reader that is gone waits for nothing any more; the SIGPIPE of writing to it would end
  // the program, so it is held back for the write and taken if the write raised it.
  sigset_t pipe_signal, held;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &held);
  sigset_t pending;
  bool already_pending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
  if (write(fd, "p", 1) < 0 && errno == EPIPE && !already_pending) {
    timespec now{};
    sigtimedwait(&pipe_signal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &held, nullptr);
  close(fd);
}

}  // namespace

void signal_first_present(HWND window) {
  if (presented_fd.load(std::memory_order_relaxed) < 0) return;
  if (wanted_pixels && !shows_pixels(window, *wanted_pixels)) return;
  int fd = presented_fd.exchange(-1);
  if (fd >= 0) write_presented_byte(fd);
}

}  // namespace winapi::display
