// Looks at the running program's main window through the system, as any other program may, and prints what
// it finds, one fact a line, for tests/windows/wine_tests.sh to compare: the window of class "MyWKlass", its
// size, position and style, and its child controls with their class, text, place and style. (Wine answers
// no other process's WM_GETFONT, and the class icon shows on the X server instead.)
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

int Children = 0;

BOOL CALLBACK PrintChild(HWND child, LPARAM parent) {
  char className[64] = {};
  GetClassNameA(child, className, sizeof className);
  char text[64] = {};
  SendMessageA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT*>(&r), 2);
  std::printf("control %s \"%s\" %ld %ld %ld %ld style %08lx\n", className, text, r.left, r.top, r.right - r.left,
              r.bottom - r.top, static_cast<unsigned long>(GetWindowLongA(child, GWL_STYLE)));
  ++Children;
  return TRUE;
}

}  // namespace

int main() {
  HWND window = FindWindowA("MyWKlass", nullptr);
  if (window == nullptr) {
    std::puts("no window of class MyWKlass");
    return 1;
  }
  std::puts("class MyWKlass");
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  std::printf("title \"%s\"\n", title);
  RECT r{};
  GetWindowRect(window, &r);
  std::printf("size %ld %ld\n", r.right - r.left, r.bottom - r.top);
  std::printf("position %ld %ld\n", r.left, r.top);
  std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  std::printf("style %08lx\n", static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)));
  EnumChildWindows(window, PrintChild, reinterpret_cast<LPARAM>(window));
  std::printf("controls %d\n", Children);
  return 0;
}
