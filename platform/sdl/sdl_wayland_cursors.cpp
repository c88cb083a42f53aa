// Cursor themes on Wayland, loaded one cursor at a time.
//
// A Wayland client draws its own pointer: SDL and the decorations' plugin each load the user's cursor theme
// through libwayland-cursor, which reads every cursor of the theme, every frame of the animated ones, into
// shared memory at once (some 300 pictures, half a megabyte, for each of them) where a window shows two or
// three. The program defines the library's theme functions itself, and the dynamic linker hands SDL and the
// plugin these: the same theme, size and pictures, found the same way (libXcursor's search, which that
// library follows: the theme, what it inherits, then "default"), each cursor read when it is first asked
// for. A name found nowhere that way is asked of the library's own loader, which then knows its built-in
// cursors, so that what a window shows is what it showed before.
#include <X11/Xcursor/Xcursor.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_shared_memory.h"

namespace {

// One picture, with the buffer the compositor is handed (made when first asked for).
struct Picture {
  wl_cursor_image image{};  // what the library's callers see
  std::size_t offset = 0;   // in its cursor's shared memory
  wl_buffer* buffer = nullptr;
};

// A cursor's pictures, all in one piece of shared memory.
struct ThemeCursor {
  wl_cursor cursor{};  // what the library's callers see
  std::string name;
  std::vector<std::unique_ptr<Picture>> pictures;
  std::vector<wl_cursor_image*> images;
  wl_shm* shm = nullptr;
  int fd = -1;
  std::size_t size = 0;
};

// The library's own functions, for the names found in no theme; null when the library is not loaded.
template <typename F>
F Original(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The pictures' pixels, one after the other, in shared memory of the cursor's own; false when there is none.
bool Store(ThemeCursor& c, const XcursorImages& from) {
  std::size_t size = 0;
  for (int i = 0; i < from.nimage; ++i) {
    size += static_cast<std::size_t>(from.images[i]->width) * from.images[i]->height * 4;
  }
  if (size == 0) return false;
  int fd = -1;
  void* memory = sdl_shared_memory::Map("vexlora-cursor", size, &fd);
  if (memory == nullptr) return false;
  std::size_t offset = 0;
  for (int i = 0; i < from.nimage; ++i) {
    const XcursorImage& image = *from.images[i];
    auto p = std::make_unique<Picture>();
    p->image = {image.width, image.height, image.xhot, image.yhot, image.delay};
    p->offset = offset;
    // Xcursor's pixels are premultiplied ARGB in the machine's order, as Wayland's ARGB8888 is.
    const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * 4;
    std::memcpy(static_cast<char*>(memory) + offset, image.pixels, bytes);
    offset += bytes;
    c.images.push_back(&p->image);
    c.pictures.push_back(std::move(p));
  }
  munmap(memory, size);  // the file keeps the pixels; the compositor maps it
  c.fd = fd;
  c.size = size;
  return true;
}

}  // namespace

struct wl_cursor_theme {
  std::string name;  // empty: the default theme
  int size = 0;
  wl_shm* shm = nullptr;
  std::map<std::string, std::unique_ptr<ThemeCursor>> cursors;  // null for a name found in no theme
  wl_cursor_theme* original = nullptr;  // the library's, loaded for such a name
};

namespace {

std::unique_ptr<ThemeCursor> Load(const wl_cursor_theme& theme, const char* name) {
  XcursorImages* images = XcursorLibraryLoadImages(name, theme.name.empty() ? nullptr : theme.name.c_str(),
                                                   theme.size);
  if (images == nullptr) return nullptr;
  auto c = std::make_unique<ThemeCursor>();
  c->name = name;
  c->shm = theme.shm;
  const bool stored = Store(*c, *images);
  XcursorImagesDestroy(images);
  if (!stored) return nullptr;
  c->cursor.image_count = static_cast<unsigned>(c->images.size());
  c->cursor.images = c->images.data();
  c->cursor.name = c->name.data();
  return c;
}

// Every theme handed out and not yet destroyed: a picture is found through them.
std::vector<wl_cursor_theme*> themes;

// The picture of ours that `image` is and its cursor; null for one of the library's own.
Picture* PictureOf(const wl_cursor_image* image, ThemeCursor** cursor) {
  for (const wl_cursor_theme* t : themes) {
    for (const auto& [name, c] : t->cursors) {
      if (c == nullptr) continue;
      for (const auto& p : c->pictures) {
        if (&p->image != image) continue;
        *cursor = c.get();
        return p.get();
      }
    }
  }
  return nullptr;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) wl_cursor_theme* wl_cursor_theme_load(const char* name, int size,
                                                                              wl_shm* shm) {
  auto* theme = new wl_cursor_theme;
  theme->name = name != nullptr ? name : "";
  theme->size = size;
  theme->shm = shm;
  themes.push_back(theme);
  return theme;
}

__attribute__((visibility("default"))) void wl_cursor_theme_destroy(wl_cursor_theme* theme) {
  if (theme == nullptr) return;
  for (auto& [name, c] : theme->cursors) {
    if (c == nullptr) continue;
    for (auto& p : c->pictures) {
      if (p->buffer != nullptr) wl_buffer_destroy(p->buffer);
    }
    close(c->fd);
  }
  if (theme->original != nullptr) {
    if (auto destroy = Original<void (*)(wl_cursor_theme*)>("wl_cursor_theme_destroy")) destroy(theme->original);
  }
  std::erase(themes, theme);
  delete theme;
}

__attribute__((visibility("default"))) wl_cursor* wl_cursor_theme_get_cursor(wl_cursor_theme* theme,
                                                                             const char* name) {
  if (theme == nullptr || name == nullptr) return nullptr;
  auto it = theme->cursors.find(name);
  if (it == theme->cursors.end()) it = theme->cursors.emplace(name, Load(*theme, name)).first;
  if (it->second != nullptr) return &it->second->cursor;
  if (theme->original == nullptr) {
    auto load = Original<wl_cursor_theme* (*)(const char*, int, wl_shm*)>("wl_cursor_theme_load");
    if (load == nullptr || theme->shm == nullptr) return nullptr;
    theme->original = load(theme->name.empty() ? nullptr : theme->name.c_str(), theme->size, theme->shm);
    if (theme->original == nullptr) return nullptr;
  }
  auto get = Original<wl_cursor* (*)(wl_cursor_theme*, const char*)>("wl_cursor_theme_get_cursor");
  return get != nullptr ? get(theme->original, name) : nullptr;
}

__attribute__((visibility("default"))) wl_buffer* wl_cursor_image_get_buffer(wl_cursor_image* image) {
  ThemeCursor* c = nullptr;
  Picture* p = PictureOf(image, &c);
  if (p == nullptr) {
    auto get = Original<wl_buffer* (*)(wl_cursor_image*)>("wl_cursor_image_get_buffer");
    return get != nullptr ? get(image) : nullptr;
  }
  if (p->buffer == nullptr && c->shm != nullptr) {
    const int32_t pitch = static_cast<int32_t>(p->image.width) * 4;
    wl_shm_pool* pool = wl_shm_create_pool(c->shm, c->fd, static_cast<int32_t>(c->size));
    p->buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(p->offset), static_cast<int32_t>(p->image.width),
                                          static_cast<int32_t>(p->image.height), pitch,
                                          WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
  }
  return p->buffer;
}

// The picture shown `time` milliseconds into the cursor's animation, and how long it stays.
__attribute__((visibility("default"))) int wl_cursor_frame_and_duration(wl_cursor* cursor, uint32_t time,
                                                                       uint32_t* duration) {
  uint32_t total = 0;
  for (unsigned i = 0; i < cursor->image_count; ++i) total += cursor->images[i]->delay;
  if (cursor->image_count <= 1 || total == 0) {
    if (duration != nullptr) *duration = 0;
    return 0;
  }
  uint32_t t = time % total;
  for (unsigned i = 0; i < cursor->image_count; ++i) {
    const uint32_t delay = cursor->images[i]->delay;
    if (t < delay) {
      if (duration != nullptr) *duration = delay - t;
      return static_cast<int>(i);
    }
    t -= delay;
  }
  if (duration != nullptr) *duration = 0;
  return 0;
}

__attribute__((visibility("default"))) int wl_cursor_frame(wl_cursor* cursor, uint32_t time) {
  return wl_cursor_frame_and_duration(cursor, time, nullptr);
}

}  // extern "C"
