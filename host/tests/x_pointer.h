// Asks an X server whether another client holds its pointer. Apart from the tests, so that the
// X headers' macros stay out of every other test's way.
#pragma once

#include <string>

namespace hosttest {

/// 1 when a client could take the pointer of `display` now (it lets go at once), 0 when another
/// client holds it, -1 when the server cannot be reached.
int xPointerFree(const std::string& display);

}  // namespace hosttest
