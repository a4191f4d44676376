#pragma once
// Opening a web address in the desktop's browser. Only an absolute https
// address is passed on, and it is passed as one argument of the launcher's
// argument list, never through a shell, so text from outside (a server's
// message, a legal page's link) cannot run anything or reach a local file.
#include <functional>
#include <string>
#include <string_view>

#include "kiln/services/expected.h"

namespace kiln {

// "https://" (any case), a host of letters, digits, '.' and '-' with an
// optional port, then printable ASCII without spaces.
bool IsSafeWebAddress(std::string_view address);

// How a checked address is launched; the default runs "xdg-open <address>"
// and fails when there is no desktop session to open it in.
using WebAddressLauncher = std::function<Expected<void>(const std::string& address)>;
// Null puts the default back. Tests install one that records the address.
void SetWebAddressLauncher(WebAddressLauncher launcher);

// An error for anything but a safe address, or when the launcher fails.
Expected<void> OpenWebAddress(std::string_view address);

}  // namespace kiln
