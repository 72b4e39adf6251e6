#pragma once
// open_page: opens a web page in the system browser for a tap of the player's; when no browser
// shows it (the opener cannot start, or it ends in failure a moment later, as on a desktop
// without a browser) the address is shown on the toast instead, so that the player can type it
// in elsewhere. An address the browser refuses (not an http or https page) is only logged.
// Returns false when the page is certainly not shown (refused, or the opener did not start).
// Main thread; needs a running engine.

#include <string_view>

namespace engine::ui {

bool open_page(std::string_view url);

} // namespace engine::ui
