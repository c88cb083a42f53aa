// What the libraries alone need to put a window on the screen: fontconfig and FreeType opening one face,
// SDL starting its video, creating and mapping a window, and one software present. No pauses, no program.
// This is the floor under the program's time to its first picture. One measurement per process; run it
// several times on a display, e.g.
//   xvfb-run -a -s "-screen 0 1024x768x24" bash -c 'openbox --sm-disable & sleep 1;
//     for i in 1 2 3 4 5 6 7 8 9; do build/bench/window_floor; done'
#include <SDL2/SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

double MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// The sans-serif face the control font resolves to; false when none is found.
bool OpenSansFace(FT_Library* library, FT_Face* face) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, pattern, &result);
  FcChar8* file = nullptr;
  const bool ok = found != nullptr && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
                  FT_Init_FreeType(library) == 0 &&
                  FT_New_Face(*library, reinterpret_cast<const char*>(file), 0, face) == 0;
  if (found) FcPatternDestroy(found);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return ok;
}

}  // namespace

int main() {
  const auto start = std::chrono::steady_clock::now();
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (!OpenSansFace(&library, &face)) {
    std::fprintf(stderr, "no sans-serif face found\n");
    return 1;
  }
  const double fonts = MsSince(start);

  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  const double video = MsSince(start);
  SDL_Window* window = SDL_CreateWindow("floor", 100, 100, 444, 321, SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_ShowWindow(window);
  const double shown = MsSince(start);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface != nullptr) {
    std::memset(surface->pixels, 0xC0, static_cast<std::size_t>(surface->pitch) * surface->h);
    SDL_UpdateWindowSurface(window);
  }
  const double presented = MsSince(start);
  std::printf("fonts %.1f, video start-up %.1f, window created and mapped %.1f, first present %.1f; total %.1f ms\n",
              fonts, video - fonts, shown - video, presented - shown, presented);
  SDL_DestroyWindow(window);
  SDL_Quit();
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
