// Driving a program's windows from outside on the X server (x_drive.h).
#include "tests/e2e_x11/x_drive.h"

#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "tests/e2e_x11/x_watch.h"

using namespace std::chrono_literals;
using Clock = WatchClock;

// Depth first: a child that does not match is searched in turn, so a window inside a window
// manager's frame is found too. `under` itself is not tested.
Window FindMapped(Display* d, Window under, const std::string& name) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, under, &root, &parent, &children, &count)) return None;
  Window found = None;
  for (unsigned i = 0; i < count && found == None; ++i) {
    XWindowAttributes a;
    // IsViewable also requires every ancestor to be mapped.
    if (NameOf(d, children[i]) == name && XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) {
      found = children[i];
    } else {
      found = FindMapped(d, children[i], name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

Window WaitForMapped(Display* d, const std::string& name) {
  const auto end = Clock::now() + DriveBound;
  while (Clock::now() < end) {
    if (Window w = FindMapped(d, DefaultRootWindow(d), name)) return w;
    std::this_thread::sleep_for(2ms);
  }
  return None;
}

bool WaitGone(Display* d, Window w) {
  const auto end = Clock::now() + DriveBound;
  XWindowAttributes a;
  while (Clock::now() < end) {
    // A zero status means w no longer exists. It is seen only under an X error handler that
    // returns, as Xlib's default one exits.
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

void Click(Display* d, Window w, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child;
  // XTEST moves the pointer in root coordinates: with w at (100, 50), a click at (10, 5) goes to
  // (110, 55).
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(d, -1, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XFlush(d);
}

void Key(Display* d, KeySym key, KeySym held) {
  const auto send = [d](KeySym sym, bool down) {
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), down ? True : False, CurrentTime);
    XFlush(d);
    std::this_thread::sleep_for(12ms);  // a person's keys come one by one
  };
  // `held` goes down first and comes up last, so both events of `key` fall within it.
  if (held != NoSymbol) send(held, true);
  send(key, true);
  send(key, false);
  if (held != NoSymbol) send(held, false);
}

bool ClickForKeyboard(Display* d, Window w, int x, int y) {
  const auto end = Clock::now() + DriveBound;
  while (Clock::now() < end) {
    Click(d, w, x, y);
    // 50 looks 10 ms apart give each click about half a second to take effect, so DriveBound
    // allows some 20 clicks.
    for (int i = 0; i < 50; ++i) {
      Window focus;
      int revert;
      XGetInputFocus(d, &focus, &revert);
      if (focus == w) return true;
      std::this_thread::sleep_for(10ms);
    }
  }
  return false;
}

Window StartWithMainWindow(Display* d, const char* path, pid_t* child) {
  *child = fork();
  if (*child == 0) {
    execl(path, path, static_cast<char*>(nullptr));
    // _exit leaves the stdio buffers and exit handlers copied from the parent alone. The parent
    // notices a failed execl only when no window appears.
    _exit(127);
  }
  if (*child < 0) {
    std::printf("the program could not be started\n");
    return None;
  }
  const Window main = WaitForMapped(d, " Vexlora");
  if (main == None) {
    std::printf("no window titled ' Vexlora' appeared\n");
    // This also reaps the child, so after None the caller must not use *child again.
    EndProgram(*child);
  }
  return main;
}

int EndProgram(pid_t child) {
  kill(child, SIGTERM);
  int status = 0;
  const auto end = Clock::now() + 5s;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > end) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      std::printf("the program did not end within 5 s of SIGTERM\n");
      return 1;
    }
    std::this_thread::sleep_for(1ms);
  }
  // Dying of SIGTERM is not a normal exit: the program must catch it and exit with 0. The status
  // printed below is the raw one, so exit code 3 shows as 768.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
  std::printf("the program ended with status %d\n", status);
  return 1;
}
