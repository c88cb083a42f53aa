// The window layer put together: once the program hands over its backend, the layer's own window classes (its
// controls and the message box) exist, as a system's do before a program's first window.
#include <mutex>

#include "platform/core/active_backend.h"
#include "platform/core/backend.h"
#include "platform/core/controls/button_control.h"
#include "platform/core/controls/edit_control.h"
#include "platform/core/controls/message_box.h"

namespace core {

void UseBackend(const Backend& backend) {
  ChooseBackend(backend);
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterButtonClass();
    RegisterEditClass();
    RegisterMessageBoxClass();
  });
}

}  // namespace core
