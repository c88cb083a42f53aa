// Test fixture: a main window with the toy's four controls, its loop on its own thread.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "loop_thread.h"

// Where the toy puts its controls, in client coordinates.
constexpr RECT ResetPlace{10, 12, 85, 37};
constexpr RECT GoPlace{10, 64, 85, 89};
constexpr RECT VisiblePlace{10, 110, 85, 135};
constexpr RECT EditPlace{10, 140, 85, 160};

struct Panel {
  HWND main = nullptr, reset = nullptr, go = nullptr, visible = nullptr, edit = nullptr;
  HFONT font = nullptr;
};

// The controls' notifications as the parent saw them, with the check box's state read while it was told.
struct Notification {
  HWND control;
  WORD code;
  WORD id;
  LRESULT checkSeen;
};

class PanelTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Waits until the injected input has been handled and its picture shown.
  void Settle();
  std::vector<Notification> Notifications();
  std::vector<Notification> NotificationsWithCode(WORD code);
  void ClearNotifications();
  std::string EditText();
  void Focus(HWND control);
  HWND FocusedWindow();

  // The middle of a control's place, in client coordinates.
  static POINT Middle(const RECT& place) { return {(place.left + place.right) / 2, (place.top + place.bottom) / 2}; }

  std::unique_ptr<LoopThread> loop;
  Panel panel;
};
