#pragma once
// A scene for the hose skin tests: a running engine with the local ads service, the UI (layout
// and pointers, no fonts), a fresh data folder, the data manager, a canvas with the screen
// manager and the skin screens' templates (each label shows its key). Twelve light stand-in skins
// are registered under "Test/..." addresses (a one-box model, 4 x 4 icons) so that a catalogue
// made by a test loads in a frame; the real catalogue's content stays registered as well.

#include "ads/AdsTestSupport.h"
#include "core/GameManager.h"
#include "engine/async/Scheduler.h"
#include "engine/object/GameObject.h"
#include "engine/services/assets/Addressables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toast.h"
#include "engine/ui/WidgetFactory.h"
#include "persistence/DataManager.h"
#include "skins/ScreenShopHoseSkin.h"
#include "skins/ScreenUnlockSkin.h"
#include "skins/SkinHoseController.h"
#include "skins/SkinHoseModelConfig.h"
#include "skins/SkinIcon.h"
#include "skins/SkinTemplates.h"
#include "support/ScopedDataDir.h"
#include "gui/GUIController.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace skins_test {

using Common::BaseLogic::Skins::TypeSkinHoseEnum;
namespace Skins = Common::BaseLogic::Skins;

inline TypeSkinHoseEnum S(int n) { return static_cast<TypeSkinHoseEnum>(n - 1); } // S(1) is Skin1

inline std::string TestAddress(const char* kind, TypeSkinHoseEnum skin) {
    return std::string("Test/") + kind + "/" + std::string(Skins::SkinName(skin));
}

// A catalogue of the stand-in skins: `shop` and `game` by skin number.
inline std::shared_ptr<const Skins::SkinsHoseConfig> Catalogue(std::initializer_list<int> shop, std::initializer_list<int> game,
                                                               float percentUnlock = 25.0f, std::int64_t costUnlock = 500) {
    auto config = std::make_shared<Skins::SkinsHoseConfig>();
    config->_percentUnlock = percentUnlock;
    config->_costUnlock = costUnlock;
    auto fill = [](Skins::SkinHoseInformationData& e, int n) {
        e._typeSkin = S(n);
        e._skinHoseModelConfigAssetReference = TestAddress("Model", S(n));
        e._iconCharacterSprite = TestAddress("Icon", S(n));
        e._iconLockCharacterSprite = TestAddress("IconLock", S(n));
        e._nameKey = "skin_name_" + std::to_string(n);
    };
    for (int n : shop) fill(config->_skinInformationShopDataset.emplace_back(), n);
    for (int n : game) fill(config->_skinInformationGameDataset.emplace_back(), n);
    return config;
}

// What every skin test drives the engine with: tasks run to their end, screens made by address,
// taps on buttons, the back key, rewarded videos watched or skipped.
class SkinsTestBase : public test::AdsFixture {
protected:
    using GUIController = Common::BaseLogic::UI::GUIController;

    // Runs a task to its end within `frames` frames, as a routine of `owner`.
    void RunTask(engine::Object* owner, engine::Task<void> task, int frames = 60) {
        bool done = false;
        engine::Scheduler::current().start(owner, [](engine::Task<void> t, bool* d) -> engine::Routine {
            co_await t;
            *d = true;
        }(std::move(task), &done));
        step_until([&] { return done; }, frames);
        ASSERT_TRUE(done) << "the task did not end";
    }

    // The screen of class T made from its address by the screen manager (hidden, as made).
    template <class T>
    T* Create(GUIController& gui, std::string_view address) {
        T* result = nullptr;
        RunTask(&gui, [](GUIController* g, std::string a, T** out) -> engine::Task<void> {
            auto create = g->CreateScreen<T>(a);
            *out = co_await create;
        }(&gui, std::string(address), &result));
        return result;
    }

    // A finger taps the middle of a button, where it was laid out last.
    void Press(const engine::Ref<engine::ui::Button>& button) {
        ASSERT_TRUE(button.valid());
        const auto r = engine::ui::rect_of(&button->game_object())->screen_rect();
        Tap((r.min + r.max) * 0.5f);
    }

    // The back key goes down for one frame.
    void PressBack() {
        int phase = 0;
        const int hook = eng().add_hook(engine::FramePhase::Input, [&] {
            eng().input().set_key(engine::Key::Back, phase == 0);
            ++phase;
        });
        step(2);
        eng().remove_hook(hook);
    }

    // A video button tapped and its rewarded video watched to the end (or closed early); false
    // when no video opened.
    bool WatchVideo(const engine::Ref<engine::ui::Button>& button, bool toTheEnd = true) {
        Press(button);
        return EndRewardedVideo(toTheEnd);
    }

    [[nodiscard]] static bool Interactable(const engine::Ref<engine::ui::Button>& button) {
        return button && button->is_interactable();
    }
};

class SkinsFixture : public SkinsTestBase {
protected:
    using DataManager = Common::BaseLogic::Data::DataManager;

    SkinsFixture() {
        MakeUi();
        Skins::RegisterSkinTemplates(eng(), [](std::string_view key) { return std::string(key); });
        RegisterStandIns();
        data().Init("SkinsTest", true, std::nullopt, "EN");
        canvas = engine::ui::WidgetFactory::canvas("Canvas", 0);
        auto* go = engine::GameObject::create("GUIController");
        go->transform().set_parent(&canvas->transform());
        gui = go->add_component<GUIController>();
        for (const char* clip : {"click", "pop", "fail", "firework", "unlock", "roulette_tick", "whoosh"}) {
            sound().add_clip(clip, std::make_shared<const engine::SoundClip>(engine::SoundClip::silence(0.2)));
        }
        step(); // the managers start, the save is loaded
    }
    ~SkinsFixture() override { Skins::UnregisterSkinTemplates(eng()); }

    DataManager& data() { return DataManager::Instance(); }

    // Puts the save's skin record in a known state.
    void SetSkins(std::vector<TypeSkinHoseEnum> unlocked, TypeSkinHoseEnum current, TypeSkinHoseEnum target, float percent) {
        auto& record = data().PlayerData().SkinHoseData;
        record.UnlockTypeSkinHoseList = std::move(unlocked);
        record.CurrentTypeSkinHose = current;
        record.UnlockingTypeSkinHose = target;
        record.UnlockingPercent = percent;
    }

    // A skin controller with the catalogue, its Init run to the end.
    Skins::SkinHoseController* MakeSkins(std::shared_ptr<const Skins::SkinsHoseConfig> config) {
        auto* go = engine::GameObject::create("SkinHoseController");
        auto* skins = go->add_component<Skins::SkinHoseController>();
        RunTask(skins, skins->Init(std::move(config)));
        return skins;
    }

    template <class T>
    T* Create(std::string_view address) {
        return SkinsTestBase::Create<T>(*gui, address);
    }

    test_support::ScopedDataDir dir;
    engine::ui::Canvas* canvas = nullptr;
    GUIController* gui = nullptr;

private:
    void RegisterStandIns() {
        auto& assets = eng().assets();
        for (int i = 0; i < Skins::SkinHoseCount; ++i) {
            const auto skin = static_cast<TypeSkinHoseEnum>(i);
            Skins::SkinModelDescription model;
            model.skin = skin;
            Common::BaseLogic::Game::Content::PartDescription part;
            part.shape = Common::BaseLogic::Game::Content::PrimitiveShape::Box;
            part.size = {0.1f, 0.1f, 0.3f + 0.01f * static_cast<float>(i)};
            part.position = {0.0f, 0.0f, -0.15f};
            model.parts.push_back(part);
            model.inShowcase.push_back(true);
            assets.add<Skins::SkinHoseModelConfig>(TestAddress("Model", skin), [model](const engine::ResourceLocation&) {
                return Skins::SkinHoseModelConfig::Build(model);
            });
            for (const char* kind : {"Icon", "IconLock"}) {
                assets.add<Skins::SkinIcon>(TestAddress(kind, skin), [](const engine::ResourceLocation&) {
                    auto texture = std::make_shared<engine::render::Texture>(4, 4, engine::render::TextureFormat::Rgba8, 255);
                    return std::make_shared<const Skins::SkinIcon>(texture);
                });
            }
        }
    }
};

} // namespace skins_test
