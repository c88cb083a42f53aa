// The toy runs on the template backend as a new platform's main would run it (RunOnBackend): its first picture
// reaches the template's window whole, a close from another thread wakes the loop and ends the program, and
// the program's end takes the window down, closes the backend and gives exit code 0. The template's table is
// watched through a copy whose entries record what the core asked and then call the template's own.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

#include "app/entry/run_on_backend.h"
#include "platform/freetype/freetype_fonts.h"
#include "platform/template/template_backend.h"
#include "tests/app/picture_check.h"
#include "tests/wait_for.h"

namespace apptest {
namespace {

// What the core asked of the template, guarded by `lock`.
struct Watched {
  std::mutex lock;
  HWND main = nullptr;
  core::NativeWindow* mainNative = nullptr;
  int opens = 0, closes = 0, windowsMade = 0;
  bool mainTakenDown = false;
  TClientPicture lastFrame;
};
Watched watched;

bool Open(std::string* error) {
  {
    std::lock_guard<std::mutex> lock(watched.lock);
    ++watched.opens;
  }
  return TemplateBackend().open(error);
}

const char* Close() {
  {
    std::lock_guard<std::mutex> lock(watched.lock);
    ++watched.closes;
  }
  return TemplateBackend().close();
}

core::NativeWindow* CreateNative(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                                 const core::PlatformIcon* icon, core::NativeWindow* ownedBy) {
  core::NativeWindow* w = TemplateBackend().createNative(owner, title, x, y, clientW, clientH, icon, ownedBy);
  std::lock_guard<std::mutex> lock(watched.lock);
  ++watched.windowsMade;
  if (watched.main == nullptr) {
    watched.main = owner;
    watched.mainNative = w;
  }
  return w;
}

void DestroyNative(core::NativeWindow* w) {
  {
    std::lock_guard<std::mutex> lock(watched.lock);
    if (w == watched.mainNative) watched.mainTakenDown = true;
  }
  TemplateBackend().destroyNative(w);
}

void Present(core::NativeWindow* w, const core::Surface& client) {
  {
    std::lock_guard<std::mutex> lock(watched.lock);
    if (w == watched.mainNative) watched.lastFrame = TClientPicture{client.px, client.width, client.height};
  }
  TemplateBackend().present(w, client);
}

core::Backend WatchedTemplate() {
  core::Backend table = TemplateBackend();
  table.open = Open;
  table.close = Close;
  table.createNative = CreateNative;
  table.destroyNative = DestroyNative;
  table.present = Present;
  return table;
}

TEST(TemplateBackend, TheToyShowsItsFirstPictureAndEndsWithZeroWhenItsWindowIsClosed) {
  static const core::Backend table = WatchedTemplate();
  auto program = std::async(std::launch::async, [] { return RunOnBackend(table, FreetypeFonts()); });

  // The first complete picture: the frame and the dealt field, as on any backend. Checked on a copy: the
  // field's check takes the game state's lock, which the worker holds while it draws into the window.
  const auto firstPicture = [] {
    TClientPicture frame;
    {
      std::lock_guard<std::mutex> lock(watched.lock);
      frame = watched.lastFrame;
    }
    return frame.width > 0 && CheckFrameBackground(frame).empty() && CheckDealtField(frame).empty();
  };
  ASSERT_TRUE(WaitFor(firstPicture));
  HWND main;
  {
    std::lock_guard<std::mutex> lock(watched.lock);
    EXPECT_EQ(watched.opens, 1);
    EXPECT_EQ(watched.windowsMade, 1);
    EXPECT_EQ(watched.lastFrame.width, 444);
    EXPECT_EQ(watched.lastFrame.height, 325);
    main = watched.main;
  }

  // Posted from this thread: only the template's wake brings the idle loop to it.
  ASSERT_TRUE(PostMessageA(main, WM_CLOSE, 0, 0));
  ASSERT_EQ(program.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(program.get(), 0);
  std::lock_guard<std::mutex> lock(watched.lock);
  EXPECT_TRUE(watched.mainTakenDown);
  EXPECT_EQ(watched.closes, 1);
}

}  // namespace
}  // namespace apptest
