/*
 * Accepted addresses are opened with a callback that falls back to the toast; refused ones take
 * the plain call.
 */
#include "engine/ui/OpenPage.h"

#include "engine/runtime/Engine.h"
#include "engine/services/Log.h"
#include "engine/ui/Toast.h"

#include <string>

namespace engine::ui {

bool open_page(std::string_view url) {
    auto& browser = Engine::current().browser();
    if (!Browser::check_url(url).accepted) return browser.open_url(url); // refused and logged
    // The callback can run after this function has returned, so it captures an owned copy.
    std::string address(url);
    return browser.open_url(url, [address](bool shown) {
        if (shown) return;
        Log::warning("[browser] no browser showed " + address + "; the address is shown on the toast instead");
        Toast::show(address, 4.0f);
    });
}

} // namespace engine::ui
