/*
 * Keeps a scene's screens in _screens and its open popups in _screenStack, both as references that
 * turn empty once a screen is destroyed. Screens enter through start() or CreateScreenOfType and
 * stay switched off until they are shown, except those placed in the scene, which start() shows
 * itself. Hiding goes through HideOne. Sort() puts _screens in drawing order, and update() relies
 * on that order to offer the back key from the top down. Code that dereferences list entries
 * without a check has to call Compact() first.
 */
#include "gui/GUIController.h"

#include "engine/runtime/Engine.h"
#include "engine/async/Scheduler.h"
#include "engine/object/Template.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cxxabi.h>
#include <memory>

namespace Common::BaseLogic::UI {

// __cxa_demangle returns a malloc'ed buffer, hence the std::free deleter; when it fails, the raw
// type name is used instead. Each "::" then becomes a dot, so A::B::C gives A.B.C.
std::string ScreenClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) {
        name.replace(at, 2, ".");
    }
    return name;
}

void GUIController::awake() { SetInstance(this); }

engine::GameObject& GUIController::Root() {
    auto* root = _screensRoot.get();
    return root ? *root : game_object();
}

void GUIController::start() {
    for (const auto& name : _screenPrefabs) {
        auto tmpl = engine::Templates::find(name);
        auto* made = tmpl ? tmpl->instantiate(&Root()) : nullptr;
        auto* screen = made ? made->get_component<GUIScreen>() : nullptr;
        // An instance without a GUIScreen is destroyed so that it does not linger under the root,
        // and the remaining names are still tried.
        if (!screen) {
            engine::Log::error("Not found prefab for create object: " + name);
            if (made) engine::destroy(made);
            continue;
        }
        _screens.emplace_back(screen);
    }
    // This loop covers all of _screens, so the placed screens are added and shown only after it.
    for (auto& s : _screens) {
        if (s) s->game_object().set_active(false);
    }
    for (auto& s : _currentScreens) {
        if (auto* screen = s.get()) {
            _screens.emplace_back(screen);
            screen->Show();
        }
    }
    Sort();
}

void GUIController::update() {
    if (!engine::Engine::current().input().back_pressed()) {
        return;
    }
    Compact();
    // Runs backwards because the last entry is drawn on top. Shown screens that ignore the key are
    // passed over, and the first one that accepts it ends the search, so one press reaches one
    // screen at most.
    for (auto it = _screens.rbegin(); it != _screens.rend(); ++it) {
        GUIScreen* s = it->get();
        if (s && s->IsShowed() && !s->IgnoreLastScreen()) {
            s->BackButton();
            return;
        }
    }
}

void GUIController::Compact() {
    std::erase_if(_screens, [](const engine::Ref<GUIScreen>& s) { return !s; });
    std::erase_if(_screenStack, [](const engine::Ref<GUIScreen>& s) { return !s; });
}

std::vector<GUIScreen*> GUIController::Screens() const {
    std::vector<GUIScreen*> out;
    for (const auto& s : _screens) {
        if (s) out.push_back(s.get());
    }
    return out;
}

GUIScreen* GUIController::FoundScreen(const std::type_info& type) const {
    for (const auto& s : _screens) {
        if (!s) {
            continue;
        }
        // typeid on a reference to a polymorphic object yields its runtime class, so a class
        // derived from the wanted one does not match.
        const GUIScreen& screen = *s;
        if (typeid(screen) == type) {
            return s.get();
        }
    }
    return nullptr;
}

void GUIController::NotFound(const std::type_info& type) const {
    engine::Log::warning("Screen " + ScreenClassName(type) + " not found!");
}

// The flag drops before the effect and OnHide run, so both see the screen as hidden. OnHide does
// not wait for the effect: a fading screen can still be visible when it is called.
void GUIController::HideOne(GUIScreen* screen) {
    screen->SetShowed(false);
    screen->RunHideEffect();
    screen->OnHide();
}

void GUIController::ShowScreen(GUIScreen* screen, bool hideAll) {
    if (!screen) return;
    if (hideAll) {
        // Screens() returns a separate vector, so an OnHide that changes _screens does not disturb
        // this loop.
        for (auto* other : Screens()) {
            if (typeid(*other) != typeid(*screen) && other->IsShowed()) {
                HideOne(other);
            }
        }
    }
    screen->Show();
    Sort();
}

// Only popups enter the stack; with isPopup false the screen is merely shown, and PopScreen will
// not find it.
void GUIController::PushScreen(GUIScreen* screen, bool isPopup) {
    if (!screen) return;
    if (!isPopup) {
        ShowScreen(screen, false);
        return;
    }
    Compact();
    for (auto it = _screenStack.rbegin(); it != _screenStack.rend(); ++it) {
        HideOne(it->get());
    }
    screen->Show();
    _screenStack.emplace_back(screen);
    int offset = 0;
    for (auto it = _screenStack.rbegin(); it != _screenStack.rend(); ++it) {
        (*it)->SetOffsetZ(offset++);
    }
    Sort();
}

// With A and then B pushed, A is hidden; popping hides B and shows A again. B leaves the stack
// before its OnHide runs, so a hook that asks for the top screen gets A.
void GUIController::PopScreen() {
    Compact();
    if (_screenStack.empty()) return;
    GUIScreen* top = _screenStack.back().get();
    _screenStack.pop_back();
    HideOne(top);
    if (!_screenStack.empty() && !_screenStack.back()->IsShowed()) {
        _screenStack.back()->Show();
    }
    Sort();
}

// Being const, this cannot compact the stack, so it skips empty references on the way down.
GUIScreen* GUIController::GetPeekScreen() const {
    for (auto it = _screenStack.rbegin(); it != _screenStack.rend(); ++it) {
        if (*it) return it->get();
    }
    return nullptr;
}

void GUIController::HideScreen(GUIScreen* screen) {
    if (!screen) return;
    HideOne(screen);
    Sort();
}

// Unlike HideScreenEvents, this also runs OnHide on screens that were already hidden, and it
// empties the popup stack.
void GUIController::HideAll() {
    for (auto* s : Screens()) {
        HideOne(s);
    }
    _screenStack.clear();
    Sort();
}

// A popup hidden here keeps its place in the stack and still counts for PopScreen.
void GUIController::HideScreenEvents() {
    for (auto* s : Screens()) {
        if (s->IsShowed()) HideOne(s);
    }
}

// Both lists let go of the screen before it is destroyed. A popup below it in the stack is not
// shown again here; PopScreen does that.
void GUIController::RemoveScreen(GUIScreen* screen) {
    if (!screen) return;
    std::erase_if(_screens, [screen](const engine::Ref<GUIScreen>& s) { return s.get() == screen; });
    std::erase_if(_screenStack, [screen](const engine::Ref<GUIScreen>& s) { return s.get() == screen; });
    engine::destroy(&screen->game_object());
}

void GUIController::HideAndRemoveScreen(GUIScreen* screen) {
    HideOne(screen);
    Sort();
    // The screen that was hidden is the one removed, found again by identity after the wait.
    engine::Ref<GUIScreen> target(screen);
    engine::Ref<GUIController> self(this);
    // The references are passed as parameters because a coroutine keeps those in its own frame,
    // while captures would die with the temporary lambda at the end of this statement.
    engine::Scheduler::current().start(this, [](engine::Ref<GUIController> me, engine::Ref<GUIScreen> s) -> engine::Routine {
        co_await engine::wait_real_seconds(kRemoveDelaySeconds);
        if (me && s) {
            me->RemoveScreen(s.get());
        }
    }(self, target));
}

void GUIController::Sort() {
    Compact();
    // Equal keys keep their present order, so within one layer and offset a screen added later
    // stays on top. A Popup screen (4) with offset 2 has key 4.02 and lands after a Main one with
    // offset 0 (2.0).
    std::stable_sort(_screens.begin(), _screens.end(),
                     [](const engine::Ref<GUIScreen>& a, const engine::Ref<GUIScreen>& b) { return a->SortKey() < b->SortKey(); });
    for (std::size_t i = 0; i < _screens.size(); ++i) {
        _screens[i]->transform().set_sibling_index(static_cast<int>(i));
    }
}

} // namespace Common::BaseLogic::UI

namespace Common::BaseLogic::UI {

// The address is taken by value because it is still needed after the waits; type can stay a
// reference, since type_info objects last as long as the program. The location lookup comes first,
// so an unknown address ends here before an asset load is started.
engine::Task<GUIScreen*> GUIController::CreateScreenOfType(const std::type_info& type, std::string address,
                                                           GUIScreen* (*pick)(engine::GameObject&)) {
    if (auto* found = FoundScreen(type)) {
        co_return found;
    }
    auto& assets = engine::Engine::current().assets();
    engine::Ref<GUIController> self(this);
    auto lookup = assets.load_resource_locations_async(address);
    auto locations = co_await lookup;
    // The lookup is let go on its own step; a failure there is only logged.
    auto releaseLookup = [&lookup] {
        if (lookup.is_valid()) {
            lookup.release();
        }
    };
    if (!self) {
        releaseLookup();
        co_return nullptr; // the scene went away meanwhile
    }
    if (lookup.status() != engine::AsyncStatus::Succeeded || !locations || locations->empty()) {
        releaseLookup();
        engine::Log::error("Not validateAddress: " + address);
        co_return nullptr;
    }
    auto handle = assets.load_asset_async<engine::Template>(address);
    auto tmpl = co_await handle;
    // No screen owns the asset handle yet, so the early exits from here on have to release it
    // themselves.
    if (!self) {
        handle.release();
        releaseLookup();
        co_return nullptr;
    }
    engine::GameObject* made = tmpl ? tmpl->instantiate(&Root()) : nullptr;
    GUIScreen* screen = made ? pick(*made) : nullptr;
    if (!screen) {
        engine::Log::error("Not found prefab for create object: " + address);
        if (made) engine::destroy(made);
        handle.release();
        releaseLookup();
        co_return nullptr;
    }
    _screens.emplace_back(screen);
    // From here the screen owns the loaded asset through this stored release, which is why the
    // success path lets go of the lookup but not of the handle.
    screen->SetHandle([handle]() mutable {
        if (handle.is_valid()) handle.release();
    });
    made->set_active(false);
    releaseLookup();
    co_return screen;
}

} // namespace Common::BaseLogic::UI
