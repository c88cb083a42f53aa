/* A stand-in for the Vulkan loader, handed to SDL on Wayland so that it gives our windows no EGL surface.
 *
 * SDL 2 makes every Wayland window that is not a Vulkan window an OpenGL one: it loads EGL and, through it,
 * the GPU driver and its compiler (Mesa with LLVM, some 60 MB resident for the life of the process, as those
 * libraries cannot be unloaded), although we show our frames through shared memory and never draw with
 * OpenGL. A Vulkan window gets none of that. To make one, SDL asks the Vulkan library it loaded which
 * instance extensions exist and wants the surface ones; the real loader would load every installed driver
 * to answer. This library answers that one question and nothing else: SDL never calls Vulkan on its own,
 * and neither do we. Built as a module of its own and carried inside the program (see embed_file.cmake). */
#include <stdint.h>
#include <string.h>

/* The two Vulkan types this needs, in the layout Vulkan defines for them (VkResult, VkExtensionProperties). */
enum { Success = 0, Incomplete = 5 };
struct ExtensionProperties {
  char extensionName[256];
  uint32_t specVersion;
};

static const char* const extensions[] = {"VK_KHR_surface", "VK_KHR_wayland_surface"};
enum { ExtensionCount = sizeof extensions / sizeof extensions[0] };

static int32_t EnumerateInstanceExtensionProperties(const char* layer, uint32_t* count,
                                                    struct ExtensionProperties* properties) {
  if (layer != NULL) {
    *count = 0;
    return Success;
  }
  if (properties == NULL) {
    *count = ExtensionCount;
    return Success;
  }
  const uint32_t n = *count < ExtensionCount ? *count : ExtensionCount;
  for (uint32_t i = 0; i < n; ++i) {
    memset(&properties[i], 0, sizeof properties[i]);
    strcpy(properties[i].extensionName, extensions[i]);
    properties[i].specVersion = 1;
  }
  *count = n;
  return n < ExtensionCount ? Incomplete : Success;
}

/* The loader's one entry point; every other function is unknown here. */
__attribute__((visibility("default"))) void* vkGetInstanceProcAddr(void* instance, const char* name) {
  (void)instance;
  if (name != NULL && strcmp(name, "vkEnumerateInstanceExtensionProperties") == 0) {
    return (void*)EnumerateInstanceExtensionProperties;
  }
  return NULL;
}
