#pragma once
// GUIController: the screen manager of a scene. It makes screens from assets loaded by address,
// keeps every screen of the scene in one list, shows and hides them with their effects, keeps a
// stack of popups, orders the screens on the canvas by layer (a later screen in the list is drawn
// over an earlier one), and passes the back key to the topmost shown screen that accepts it.
//
// Screens are found by their exact class; a scene holds at most one screen of each class. Each
// game scene brings its own manager, which becomes the instance when it is made; the one made at
// boot goes away with the loading scene.

#include "core/Singleton.h"
#include "engine/async/Task.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "gui/GUIScreen.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace Common::BaseLogic::UI {

class GUIController : public Singleton<GUIController> {
public:
    static constexpr std::string_view kFullName = "Common.BaseLogic.UI.GUIController";
    // The wait between hiding a screen and removing it in HideAndRemoveScreen.
    static constexpr float kRemoveDelaySeconds = 1.0f;

    // The UI canvas the screens are on (its object); the banner layout reads its rectangle.
    engine::Ref<engine::GameObject> CanvasObject;
    [[nodiscard]] engine::ui::RectTransform* CanvasRectTransform() const { return engine::ui::rect_of(CanvasObject.get()); }
    engine::Ref<engine::GameObject> _screensRoot;          // parent of made screens; empty: this object
    std::vector<engine::Ref<GUIScreen>> _currentScreens;   // placed in the scene, shown at start
    std::vector<std::string> _screenPrefabs;               // templates made, hidden, at start

    // [SECTION] making and finding screens
    // The screen of class T, made from the asset at `address` when the scene has none yet; null
    // (and a logged error) when the address has no asset or the asset is not a T.
    template <class T>
    engine::Task<T*> CreateScreen(std::string address) {
        GUIScreen* made = co_await CreateScreenOfType(typeid(T), std::move(address),
                                                      [](engine::GameObject& o) -> GUIScreen* { return o.get_component<T>(); });
        co_return static_cast<T*>(made);
    }
    template <class T>
    [[nodiscard]] T* FoundScreen() const {
        return static_cast<T*>(FoundScreen(typeid(T)));
    }
    [[nodiscard]] GUIScreen* FoundScreen(const std::type_info& type) const;

    // [SECTION] showing and hiding
    template <class T>
    void ShowScreen(bool hideAll) {
        if (auto* s = Require<T>()) ShowScreen(s, hideAll);
    }
    void ShowScreen(GUIScreen* screen, bool hideAll);
    template <class T>
    void PushScreen(bool isPopup) {
        if (auto* s = Require<T>()) PushScreen(s, isPopup);
    }
    void PushScreen(GUIScreen* screen, bool isPopup);
    void PopScreen();
    [[nodiscard]] GUIScreen* GetPeekScreen() const;
    [[nodiscard]] int CountScreenInStack() const { return static_cast<int>(_screenStack.size()); }
    template <class T>
    void HideScreen() {
        if (auto* s = Require<T>()) HideScreen(s);
    }
    void HideScreen(GUIScreen* screen);
    void HideAll();
    void HideScreenEvents();
    template <class T>
    void RemoveScreen() {
        RemoveScreen(FoundScreen(typeid(T)));
    }
    template <class T>
    void HideAndRemoveScreen() {
        if (auto* s = Require<T>()) HideAndRemoveScreen(s);
    }
    void Init() {}

    // Every screen of the scene, in drawing order after the last sort.
    [[nodiscard]] std::vector<GUIScreen*> Screens() const;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    template <class T>
    T* Require() {
        auto* s = FoundScreen<T>();
        if (!s) NotFound(typeid(T));
        return static_cast<T*>(s);
    }
    engine::Task<GUIScreen*> CreateScreenOfType(const std::type_info& type, std::string address,
                                                GUIScreen* (*pick)(engine::GameObject&));
    void NotFound(const std::type_info& type) const;
    void HideOne(GUIScreen* screen);
    void RemoveScreen(GUIScreen* screen);
    void HideAndRemoveScreen(GUIScreen* screen);
    void Sort();
    engine::GameObject& Root();
    void Compact();

    std::vector<engine::Ref<GUIScreen>> _screens;
    std::vector<engine::Ref<GUIScreen>> _screenStack; // back() is the top
};

// The class name a screen is addressed by in warnings ("Screen ScreenMenu not found!").
[[nodiscard]] std::string ScreenClassName(const std::type_info& type);

} // namespace Common::BaseLogic::UI
