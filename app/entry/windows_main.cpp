// The vexlora program on Windows: the system's window manager and GDI are the window layer, so there is no
// backend to choose. A GUI-subsystem program (no console); the C runtime calls main as on any other system.
#include <type_traits>

#include "app/startup.h"
#include "extended/real.h"

// mingw-w64 on x86-64 has the x87 extended long double, so the motion runs on the hardware type, bit for bit
// as the Linux build's.
static_assert(std::is_same_v<Real, long double>, "the Windows build computes the motion with the x87 long double");

int main() { return VexloraMain(); }
