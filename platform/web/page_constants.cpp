// Writes the JS library $VexloraLayer to stdout: the layer's constants that the page's side of the browser
// backend (web_page.js) needs, taken from the C++ headers at build time, so that the two cannot drift apart.
// Built and run under node by web/CMakeLists.txt.
#include <cstdio>

#include "platform/core/accessibility.h"
#include "platform/core/input.h"
#include "platform/core/window_frame.h"
#include "platform/win32.h"

namespace {

// Prints one property line of the group that is open: a value of 8 named width gives "width: 8,",
// and with last set the same without the comma. The name goes out unquoted, so it must be a valid
// JavaScript property name as it stands.
void Entry(const char* name, long long value, bool last = false) {
  std::printf("      %s: %lld%s\n", name, value, last ? "" : ",");
}

// The page hands this number back as the kind argument of vexlora_web_input, which casts it to
// InputKind again.
void Kind(const char* name, core::InputKind kind, bool last = false) { Entry(name, static_cast<int>(kind), last); }

// The same cast as NoteAccessible makes for note.change, so the page can compare what it receives
// with these entries.
void Change(const char* name, core::AccessChange change, bool last = false) {
  Entry(name, static_cast<int>(change), last);
}

void Role(const char* name, core::AccessRole role, bool last = false) { Entry(name, static_cast<int>(role), last); }

}  // namespace

// Only stdout carries the result, so anything else printed here would end up inside the library.
int main() {
  using core::InputKind;
  std::printf("// Generated at build time by platform/web/page_constants.cpp from the window layer's headers.\n");
  std::printf("mergeInto(LibraryManager.library, {\n  $VexloraLayer: {\n");
  std::printf("    input: {\n");
  // Not the whole enum: Activate and Deactivate, which the Wayland window queues, have no entry.
  Kind("MouseDown", InputKind::MouseDown);
  Kind("MouseUp", InputKind::MouseUp);
  Kind("MouseMove", InputKind::MouseMove);
  Kind("KeyDown", InputKind::KeyDown);
  Kind("KeyUp", InputKind::KeyUp);
  Kind("Text", InputKind::Text);
  Kind("Minimize", InputKind::Minimize);
  Kind("Restore", InputKind::Restore);
  Kind("Close", InputKind::Close);
  Kind("Expose", InputKind::Expose);
  // An entry added after this one must take over the last flag; a missing comma between two
  // properties is a syntax error in JavaScript.
  Kind("Focus", InputKind::Focus, true);
  std::printf("    },\n    mods: {\n");
  Entry("shift", core::ModShift);
  Entry("ctrl", core::ModCtrl);
  Entry("alt", core::ModAlt, true);
  std::printf("    },\n    frame: {\n");
  Entry("width", core::WindowFrameWidth);
  Entry("caption", core::WindowCaptionHeight, true);
  std::printf("    },\n    keys: {\n");
// The # operator takes the argument before macro expansion, so the property is called VK_BACK even
// where VK_BACK is itself a macro, while the cast receives its value.
#define VEXLORA_KEY(name) Entry(#name, static_cast<long long>(name))
  VEXLORA_KEY(VK_BACK);
  VEXLORA_KEY(VK_TAB);
  VEXLORA_KEY(VK_RETURN);
  VEXLORA_KEY(VK_SHIFT);
  VEXLORA_KEY(VK_CONTROL);
  VEXLORA_KEY(VK_MENU);
  VEXLORA_KEY(VK_ESCAPE);
  VEXLORA_KEY(VK_SPACE);
  VEXLORA_KEY(VK_END);
  VEXLORA_KEY(VK_HOME);
  VEXLORA_KEY(VK_LEFT);
  VEXLORA_KEY(VK_UP);
  VEXLORA_KEY(VK_RIGHT);
  VEXLORA_KEY(VK_DOWN);
  VEXLORA_KEY(VK_INSERT);
  VEXLORA_KEY(VK_DELETE);
#undef VEXLORA_KEY
  // Written out because VEXLORA_KEY has no way to pass last.
  Entry("VK_F4", static_cast<long long>(VK_F4), true);
  // The notes for assistive technology (platform/core/accessibility.h), for the page's mirrors of the controls.
  using core::AccessChange;
  using core::AccessRole;
  std::printf("    },\n    changes: {\n");
  Change("Created", AccessChange::Created);
  Change("Destroyed", AccessChange::Destroyed);
  Change("Text", AccessChange::Text);
  Change("Name", AccessChange::Name);
  Change("Enabled", AccessChange::Enabled);
  Change("Focus", AccessChange::Focus);
  Change("Checked", AccessChange::Checked);
  Change("Caret", AccessChange::Caret);
  Change("Active", AccessChange::Active);
  Change("Minimized", AccessChange::Minimized);
  Change("Part", AccessChange::Part, true);
  std::printf("    },\n    roles: {\n");
  Role("Frame", AccessRole::Frame);
  Role("Alert", AccessRole::Alert);
  Role("Pane", AccessRole::Pane);
  Role("PushButton", AccessRole::PushButton);
  Role("CheckBox", AccessRole::CheckBox);
  Role("Entry", AccessRole::Entry);
  Role("Label", AccessRole::Label);
  Role("Image", AccessRole::Image, true);
  // Closes roles, then $VexloraLayer, then the object and call that mergeInto opened.
  std::printf("    },\n  },\n});\n");
  return 0;
}
