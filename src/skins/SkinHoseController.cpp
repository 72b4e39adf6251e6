/*
 * Runs the hose skins from loaded models to what the scene shows. Init turns the catalogue into
 * one dataset per entry, and everything later works on that list: SpawnSkin looks a dataset up to
 * hang its model on the hose, the previews are instantiated from it, and DestroyNotUsedSkin thins
 * it out. A dataset's Counter decides whether its asset may go, so SpawnSkin lowers the old skin's
 * count and raises the new one's. The unlock methods read the saved target and move it along the
 * game list. Methods that read the catalogue check for null first, so they give an empty answer
 * before Init.
 */
#include "skins/SkinHoseController.h"

#include "core/GameManager.h"
#include "core/utilities/Random.h"
#include "core/utilities/UtilityKorv.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Log.h"
#include "persistence/DataManager.h"
#include "skins/SkinPreviewStage.h"

#include <algorithm>

namespace Common::BaseLogic::Skins {

namespace {

using Data::DataManager;

// Compared exactly, and only against the direct children of the hose.
constexpr const char* kJetName = "Jet";

// A template because the game and shop lists hold different entry types; an entry only needs
// TypeSkin(). An empty list counts as all unlocked.
template <class List>
bool AllUnlocked(const List& list) {
    auto& data = DataManager::Instance();
    return std::all_of(list.begin(), list.end(), [&data](const auto& entry) { return data.IsUnlockSkin(entry.TypeSkin()); });
}

} // namespace

// [SECTION] SkinModelDataset

engine::Task<std::shared_ptr<const SkinHoseModelConfig>> SkinHoseController::SkinModelDataset::InitSkinConfig(
    const std::string& address) {
    // A plain function rather than a coroutine, so the load has begun when the call returns,
    // whenever the task is awaited. That lets Init start all loads before it waits for the first.
    _skinHoseModelConfigHandle = engine::Engine::current().assets().load_asset_async<Skins::SkinHoseModelConfig>(address);
    return AwaitConfig();
}

// Only hands the result over; Init puts it into SkinHoseModelConfig once all the loads are in.
engine::Task<std::shared_ptr<const SkinHoseModelConfig>> SkinHoseController::SkinModelDataset::AwaitConfig() {
    // The handle is a shared value: the copy stays good even if the dataset goes meanwhile.
    engine::AssetHandle<Skins::SkinHoseModelConfig> handle = _skinHoseModelConfigHandle;
    co_return co_await handle;
}

// Counts one more model of this skin; at kMaxCounter it stays at 1000.
void SkinHoseController::SkinModelDataset::SpawnSkin() { Counter = std::clamp(Counter + 1, 0, kMaxCounter); }

// Counts one model less and stops at 0, so an extra call cannot push the count below zero and hide
// a later SpawnSkin from DestroyNotUsedSkin.
void SkinHoseController::SkinModelDataset::DestroySkin() { Counter = std::clamp(Counter - 1, 0, kMaxCounter); }

// Lets go of both holds on the asset, the handle and the shared pointer. The validity check allows
// a call on a dataset whose handle holds nothing.
void SkinHoseController::SkinModelDataset::DestroySkinCharacterConfig() {
    if (_skinHoseModelConfigHandle.is_valid()) _skinHoseModelConfigHandle.release();
    SkinHoseModelConfig.reset();
}

// [SECTION] start-up and wiring

engine::Task<void> SkinHoseController::Init(std::shared_ptr<const SkinsHoseConfig> config) {
    // The component can be destroyed while the loads are awaited; this reference tells the code
    // after the awaits whether the members still exist.
    engine::Ref<SkinHoseController> self(this);
    // A null catalogue becomes an empty one, so the rest of Init needs no null checks.
    _skinsConfig = config ? std::move(config) : std::make_shared<const SkinsHoseConfig>();
    for (auto& dataset : _skinModelDatasetList) dataset->DestroySkinCharacterConfig();
    _skinModelDatasetList.clear();
    // The datasets were just destroyed, so the raw pointer into their list has to go with them.
    _currentSkinModelDataset = nullptr;
    EnsureStage();

    // Game entries come first, then shop entries. The pointers lead into the catalogue that
    // _skinsConfig keeps alive. entries, loads, loaded and _skinModelDatasetList all follow this
    // order, and the loop after the awaits pairs them by index.
    std::vector<const SkinHoseInformationData*> entries;
    for (const auto& e : _skinsConfig->SkinInformationGameDataset()) entries.push_back(&e);
    for (const auto& e : _skinsConfig->SkinInformationShopDataset()) entries.push_back(&e);
    std::vector<engine::Task<std::shared_ptr<const Skins::SkinHoseModelConfig>>> loads;
    for (const SkinHoseInformationData* entry : entries) {
        _skinModelDatasetList.push_back(std::make_unique<SkinModelDataset>(entry->TypeSkin()));
        loads.push_back(_skinModelDatasetList.back()->InitSkinConfig(entry->SkinHoseModelConfigAssetReference()));
    }
    std::vector<std::shared_ptr<const Skins::SkinHoseModelConfig>> loaded;
    // Awaiting in turn costs no extra time, since every load is already running.
    for (auto& load : loads) loaded.push_back(co_await load);
    // Must stay ahead of the first use of a member after the awaits; up to here only locals of the
    // coroutine were touched.
    if (!self) co_return;
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (!loaded[i]) {
            // The game goes on: a skin without its model puts the stock nozzle on the hose.
            engine::Log::error("The hose model of " + std::string(SkinName(entries[i]->TypeSkin())) + " (" +
                               entries[i]->SkinHoseModelConfigAssetReference() +
                               ") could not be loaded (see the lines above); the hose shows the stock nozzle for it");
        }
        // A failed load is stored as null, and the dataset stays in the list so that SpawnSkin can
        // still find the skin and show the stock nozzle.
        _skinModelDatasetList[i]->SkinHoseModelConfig = loaded[i];
    }

    _objectsModelView.clear();
    for (const auto& dataset : _skinModelDatasetList) {
        if (!dataset->SkinHoseModelConfig) continue;
        const auto& view = dataset->SkinHoseModelConfig->GetSkinHoseModelData().ViewModel();
        engine::GameObject* model = view ? view->instantiate(_modelViewContent.get()) : nullptr;
        if (model) _objectsModelView.push_back({dataset->TypeSkin, model});
    }
    // Needs the datasets filled in above and the parent made by EnsureStage.
    SpawnSkin(GetCurrentSkin());
    // Switches off the previews just built and their camera until ShowModel asks for one.
    HideShowModel();
    auto runtime = GameManager::IsAwake() ? GameManager::Instance().RuntimeConfig() : nullptr;
    // Comes before the target check so that the check sees the new unlocks. With every game skin
    // unlocked, ResetUnlockingSkin returns early and the target stays where it is.
    if (runtime && runtime->UnlockAll) UnlockAllKeepingCurrent();
    CheckUnlockingGameSkin();
}

// Returns early once all four fields are set, so Init and SetHoseRoot can both call it in either
// order. Otherwise it builds a whole stage but takes only what is missing; fields filled in by the
// scene keep their objects. _parking is set only when a stage is built.
void SkinHoseController::EnsureStage() {
    if (_cameraTransform && _shopTexture && _modelViewContent && _modelWashHoseContent) return;
    SkinPreviewStage stage = SkinPreviewStage::Build(&game_object());
    if (!_cameraTransform) _cameraTransform = stage.camera;
    if (!_shopTexture) _shopTexture = stage.texture;
    if (!_modelViewContent) _modelViewContent = stage.content;
    _parking = stage.parking;
    if (!_modelWashHoseContent) {
        // Starts under the parking object, so a skin spawned before SetHoseRoot has a parent to
        // wait on.
        auto* content = engine::GameObject::create("HoseSkin", stage.parking);
        _modelWashHoseContent = content;
    }
}

void SkinHoseController::SetHoseRoot(engine::GameObject* hose) {
    EnsureStage();
    // Shows the previous hose's own parts again before the list is cleared; after that nothing
    // would remember which parts to bring back.
    ShowStockHose(true);
    _stockHoseParts.clear();
    auto* content = _modelWashHoseContent.get();
    if (!content) return;
    if (!hose) {
        // Without a parking object the content is left with no parent.
        content->transform().set_parent(_parking ? &_parking->transform() : nullptr, false);
        return;
    }
    engine::Transform* jet = nullptr;
    for (engine::Transform* child : hose->transform().children()) {
        // The jet stays out of the list, so ShowStockHose does not hide it. The content object is
        // left out too: when the same hose is set again it is already a child, and hiding it would
        // hide the skin's model.
        if (child->game_object().name() == kJetName) jet = child;
        else if (&child->game_object() != content) _stockHoseParts.emplace_back(&child->game_object());
    }
    if (!jet) engine::Log::warning("SetHoseRoot: the hose " + hose->name() + " has no child \"Jet\"; the skin's tip sits at the hose's origin");
    content->transform().set_parent(&hose->transform(), false);
    // PlacePart builds the models with their tip at the origin, so taking over the jet's local
    // position and rotation puts the skin's tip where the water starts.
    content->transform().set_local_position(jet ? jet->local_position() : glm::vec3(0.0f));
    content->transform().set_local_rotation(jet ? jet->local_rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    content->transform().set_local_scale(glm::vec3(1.0f));
    content->set_active(true);
    // Before Init no model exists yet, so the stock parts stay visible here and SpawnSkin hides
    // them later.
    ShowStockHose(!_currentSkinHoseTransform);
}

void SkinHoseController::ShowStockHose(bool visible) {
    // The parts belong to the wash bay and may be gone already, hence the check on each reference.
    for (auto& part : _stockHoseParts) {
        if (part) part->set_active(visible);
    }
}

void SkinHoseController::UnlockAllKeepingCurrent() {
    // Unlocking makes a newly unlocked skin current; the player's own choice stays on the hose.
    auto& data = DataManager::Instance();
    // Read before the loop, because the unlocks below change it.
    const TypeSkinHoseEnum current = data.CurrentTypeSkinHose();
    // Relies on the enum values running from 0 to SkinHoseCount - 1 without gaps.
    for (int i = 0; i < SkinHoseCount; ++i) data.UnlockSkin(static_cast<TypeSkinHoseEnum>(i));
    if (data.CurrentTypeSkinHose() != current) data.SetCurrentTypeSkin(current);
}

// [SECTION] the hose

void SkinHoseController::SpawnSkin(TypeSkinHoseEnum typeSkin) {
    SkinModelDataset* dataset = FindDataset(typeSkin);
    // Also reached for a skin that DestroyNotUsedSkin has dropped. Returning before anything is
    // changed leaves the present model and its count as they were.
    if (!dataset) {
        engine::Log::error("SpawnSkin: " + std::string(SkinName(typeSkin)) +
                           " has no loaded model; add it to the skin catalogue (SkinsHoseConfig.json)");
        return;
    }
    // The old skin's count drops before the new one's rises, so putting on the same skin again
    // goes from 1 to 0 and back to 1.
    if (_currentSkinModelDataset) _currentSkinModelDataset->DestroySkin();
    if (auto* old = _currentSkinHoseTransform.get()) engine::destroy(old);
    // Cleared even though a new model usually follows: if the new skin has none, the empty
    // reference is what brings the stock nozzle back below.
    _currentSkinHoseTransform.reset();
    _currentSkinModelDataset = dataset;
    // A skin whose model did not load (told at Init) wears the stock nozzle.
    const engine::TemplatePtr wash =
        dataset->SkinHoseModelConfig ? dataset->SkinHoseModelConfig->GetSkinHoseModelData().WashObjectTransform() : nullptr;
    if (engine::GameObject* model = wash ? wash->instantiate(_modelWashHoseContent.get()) : nullptr) {
        // The content object already sits at the jet, so the model goes under it without any
        // offset.
        model->transform().set_local_position(glm::vec3(0.0f));
        model->transform().set_local_euler_angles(glm::vec3(0.0f));
        model->transform().set_local_scale(glm::vec3(1.0f));
        _currentSkinHoseTransform = model;
    }
    // Counted even when no model was made, so the dataset of the current skin survives
    // DestroyNotUsedSkin.
    dataset->SpawnSkin();
    ShowStockHose(!_currentSkinHoseTransform);
}

void SkinHoseController::SetSkin(TypeSkinHoseEnum typeSkin) {
    // The choice is recorded first and stands even if SpawnSkin finds no dataset and leaves the
    // hose alone.
    DataManager::Instance().SetCurrentTypeSkin(typeSkin);
    SpawnSkin(typeSkin);
}

void SkinHoseController::UnlockShopSkin(TypeSkinHoseEnum typeSkin) {
    DataManager::Instance().UnlockSkin(typeSkin);
    SetSkin(typeSkin);
}

// Calls neither SpawnSkin nor ResetUnlockingSkin. The target still names the skin just unlocked
// until CheckUnlockingGameSkin or ResetUnlockingSkin moves it on.
void SkinHoseController::UnlockGameSkin() {
    auto& data = DataManager::Instance();
    const TypeSkinHoseEnum target = data.PlayerData().SkinHoseData.UnlockingTypeSkinHose;
    data.UnlockSkin(target);
    data.SetCurrentTypeSkin(target);
}

// [SECTION] the preview

void SkinHoseController::ShowModel(TypeSkinHoseEnum typeSkin) {
    // All previews go off before one comes on, so two models cannot overlap in the picture. A skin
    // without a preview leaves the camera on with no model shown.
    if (auto* camera = _cameraTransform.get()) camera->set_active(true);
    for (auto& view : _objectsModelView) {
        if (view.ModelTransform) view.ModelTransform->set_active(false);
    }
    for (auto& view : _objectsModelView) {
        if (view.TypeSkin == typeSkin && view.ModelTransform) {
            view.ModelTransform->set_active(true);
            break;
        }
    }
}

void SkinHoseController::HideShowModel() {
    if (auto* camera = _cameraTransform.get()) camera->set_active(false);
    for (auto& view : _objectsModelView) {
        if (view.ModelTransform) view.ModelTransform->set_active(false);
    }
}

void SkinHoseController::DestroyModelView() {
    for (auto& view : _objectsModelView) {
        if (auto* model = view.ModelTransform.get()) engine::destroy(model);
    }
    _objectsModelView.clear();
}

// [SECTION] queries

bool SkinHoseController::IsUnlockSkin(TypeSkinHoseEnum typeSkin) const { return DataManager::Instance().IsUnlockSkin(typeSkin); }

TypeSkinHoseEnum SkinHoseController::GetCurrentSkin() const { return DataManager::Instance().CurrentTypeSkinHose(); }

// True without a catalogue or with an empty shop list, since there is nothing left to open.
bool SkinHoseController::IsAllSkinShopOpen() const {
    return !_skinsConfig || AllUnlocked(_skinsConfig->SkinInformationShopDataset());
}

bool SkinHoseController::IsAllSkinGameOpen() const {
    return !_skinsConfig || AllUnlocked(_skinsConfig->SkinInformationGameDataset());
}

// Only draws; the skin stays locked until the caller passes it to UnlockShopSkin.
std::optional<TypeSkinHoseEnum> SkinHoseController::GenerateIdUnlockSkin() {
    std::vector<Utilities::UtilityKorv::RandomInfo> draw;
    if (_skinsConfig) {
        for (const auto& entry : _skinsConfig->SkinInformationShopDataset()) {
            // Every candidate carries the same two numbers, so none is favoured. With shop skins
            // A, B and C and B unlocked, the draw holds A and C.
            if (!IsUnlockSkin(entry.TypeSkin())) draw.emplace_back(static_cast<int>(entry.TypeSkin()), 10.0f, 10.0f);
        }
    }
    if (draw.empty()) {
        engine::Log::warning("GenerateIdUnlockSkin: every shop skin is unlocked already; nothing to draw");
        return std::nullopt;
    }
    auto id = Utilities::UtilityKorv::GenerateIdReward(draw, RandomSource());
    // The draw works on plain ints, so the id is checked before it is cast back to the enum.
    if (!id || !IsValidTypeSkinHose(*id)) return std::nullopt;
    return static_cast<TypeSkinHoseEnum>(*id);
}

std::optional<TypeSkinHoseEnum> SkinHoseController::GetRandomSkin(int indexSkin) {
    std::vector<TypeSkinHoseEnum> types;
    if (_skinsConfig) {
        for (const auto& entry : _skinsConfig->SkinInformationShopDataset()) types.push_back(entry.TypeSkin());
    }
    if (types.empty()) return std::nullopt;
    // Shuffles indexSkin + 1 times: once for 0, three times for 2. For -1 or less no shuffle runs
    // and the first shop entry is returned.
    for (int i = 0; i < indexSkin + 1; ++i) Utilities::UtilityKorv::Shuffle(types, RandomSource());
    return types.front();
}

bool SkinHoseController::IsUnlockScreenDue() const {
    const SkinHoseInformationData* target = GetDataUnlockGameSkin();
    return target && !IsUnlockSkin(target->TypeSkin());
}

// [SECTION] progress towards the target

void SkinHoseController::AddPercentUnlockSkin() {
    if (_skinsConfig) DataManager::Instance().AddedPercentUnlockSkin(_skinsConfig->PercentUnlock());
}

float SkinHoseController::GetPercentUnlockingSkin() const {
    return DataManager::Instance().PlayerData().SkinHoseData.UnlockingPercent;
}

// Worked out by taking one step off the present value, so it fits only right after a single
// AddPercentUnlockSkin. With a step of 20, progress 60 gives 40, and progress 0 gives -20.
float SkinHoseController::GetLastPercentUnlockingSkin() const {
    return GetPercentUnlockingSkin() - (_skinsConfig ? _skinsConfig->PercentUnlock() : 0.0f);
}

// Compares with >= so that a step that does not land exactly on 100 still completes the skin.
bool SkinHoseController::CanUnlockSkin() const { return GetPercentUnlockingSkin() >= 100.0f; }

void SkinHoseController::ResetUnlockingSkin() {
    // Past this line at least one game skin is locked, so the candidate list below cannot be empty
    // and candidates.front() is valid.
    if (!_skinsConfig || IsAllSkinGameOpen()) return;
    auto& data = DataManager::Instance();
    const TypeSkinHoseEnum target = data.PlayerData().SkinHoseData.UnlockingTypeSkinHose;
    std::vector<TypeSkinHoseEnum> candidates;
    for (const auto& entry : _skinsConfig->SkinInformationGameDataset()) {
        // The target is kept even when unlocked, because its place in the list tells which skin
        // comes next. With A to D in the list, A unlocked and B the target just unlocked, the
        // candidates are B, C, D and the target moves to C.
        if (!data.IsUnlockSkin(entry.TypeSkin()) || entry.TypeSkin() == target) candidates.push_back(entry.TypeSkin());
    }
    auto at = std::find(candidates.begin(), candidates.end(), target);
    // A target outside the list moves onto the first candidate, even when it is the only one;
    // a target in the list moves on only when there is another candidate to move to.
    if (at == candidates.end()) {
        data.SetTargetSkinUnlock(candidates.front());
        return;
    }
    // The only candidate is then the target itself, and still locked, so it stays.
    if (candidates.size() < 2) return;
    // Wraps round at the end: if D was just unlocked and only A is locked, the candidates are A
    // and D and the target moves to A.
    auto next = std::next(at) == candidates.end() ? candidates.begin() : std::next(at);
    data.SetTargetSkinUnlock(*next);
}

// A target that is a locked game skin is left alone, so progress goes on towards the same skin.
void SkinHoseController::CheckUnlockingGameSkin() {
    const TypeSkinHoseEnum target = DataManager::Instance().PlayerData().SkinHoseData.UnlockingTypeSkinHose;
    if (!IsGameSkin(target) || IsUnlockSkin(target)) ResetUnlockingSkin();
}

std::string SkinHoseController::GetNextUnlockSkinGameSprite() const {
    const auto* entry = GetDataUnlockGameSkin();
    return entry ? entry->IconCharacterSprite() : std::string();
}

std::string SkinHoseController::GetNextUnlockSkinLockGameSprite() const {
    const auto* entry = GetDataUnlockGameSkin();
    return entry ? entry->IconLockCharacterSprite() : std::string();
}

// The pointer leads into the catalogue held by _skinsConfig; do not keep it across another Init,
// which replaces that catalogue.
const SkinHoseInformationData* SkinHoseController::GetDataUnlockGameSkin() const {
    if (!_skinsConfig) return nullptr;
    const TypeSkinHoseEnum target = DataManager::Instance().PlayerData().SkinHoseData.UnlockingTypeSkinHose;
    for (const auto& entry : _skinsConfig->SkinInformationGameDataset()) {
        if (entry.TypeSkin() == target) return &entry;
    }
    return nullptr;
}

const SkinHoseInformationData* SkinHoseController::GetSkinData(TypeSkinHoseEnum typeSkin) const {
    if (!_skinsConfig) return nullptr;
    for (const auto& entry : _skinsConfig->SkinInformationGameDataset()) {
        if (entry.TypeSkin() == typeSkin) return &entry;
    }
    for (const auto& entry : _skinsConfig->SkinInformationShopDataset()) {
        if (entry.TypeSkin() == typeSkin) return &entry;
    }
    return nullptr;
}

bool SkinHoseController::IsGameSkin(TypeSkinHoseEnum typeSkin) const {
    if (!_skinsConfig) return false;
    const auto& list = _skinsConfig->SkinInformationGameDataset();
    return std::any_of(list.begin(), list.end(), [typeSkin](const auto& e) { return e.TypeSkin() == typeSkin; });
}

// [SECTION] releasing

void SkinHoseController::DestroySkin(TypeSkinHoseEnum typeSkin) {
    // Lowers the count only. The model object and the asset stay until DestroyNotUsedSkin finds
    // the count at 0.
    if (auto* dataset = FindDataset(typeSkin)) dataset->DestroySkin();
}

void SkinHoseController::DestroyNotUsedSkin() {
    // The previews go first, as they were made from the assets that are released next.
    DestroyModelView();
    std::erase_if(_skinModelDatasetList, [this](const std::unique_ptr<SkinModelDataset>& dataset) {
        if (dataset->IsBlockedRemove || dataset->Counter > 0) return false;
        // Must happen before the entry is erased, or the raw pointer would point at a destroyed
        // dataset.
        if (dataset.get() == _currentSkinModelDataset) _currentSkinModelDataset = nullptr;
        dataset->DestroySkinCharacterConfig();
        return true;
    });
}

// Unlike DestroyNotUsedSkin, this ignores the counts and IsBlockedRemove, since the controller
// itself is going.
void SkinHoseController::on_destroy() {
    DestroyModelView();
    for (auto& dataset : _skinModelDatasetList) dataset->DestroySkinCharacterConfig();
    _skinModelDatasetList.clear();
    _currentSkinModelDataset = nullptr;
}

// [SECTION] for the screens

std::vector<SkinHoseInformationGameData> SkinHoseController::GetSkinInformationGameDataset() const {
    return _skinsConfig ? _skinsConfig->SkinInformationGameDataset() : std::vector<SkinHoseInformationGameData>{};
}

std::vector<SkinHoseInformationShopData> SkinHoseController::GetSkinHoseInformationShopData() const {
    return _skinsConfig ? _skinsConfig->SkinInformationShopDataset() : std::vector<SkinHoseInformationShopData>{};
}

// [SECTION] ILevelListener

void SkinHoseController::OnProgressChange(float, int) {}

// After this, ShowModel has no preview to show and SpawnSkin logs an error for each skin that was
// dropped.
void SkinHoseController::OnLevelStageChange(Game::LevelSystem::LevelStageEnum currentLevelStage) {
    if (currentLevelStage == Game::LevelSystem::LevelStageEnum::Wash) DestroyNotUsedSkin();
}

// [SECTION] internals

std::vector<const SkinHoseController::SkinModelDataset*> SkinHoseController::SkinModelDatasets() const {
    // The pointers hold only until the list next changes, in Init, DestroyNotUsedSkin or
    // on_destroy.
    std::vector<const SkinModelDataset*> out;
    for (const auto& dataset : _skinModelDatasetList) out.push_back(dataset.get());
    return out;
}

// The first match wins when a skin stands in both lists, which is the game entry's dataset. The
// list keeps ownership.
SkinHoseController::SkinModelDataset* SkinHoseController::FindDataset(TypeSkinHoseEnum typeSkin) const {
    for (const auto& dataset : _skinModelDatasetList) {
        if (dataset->TypeSkin == typeSkin) return dataset.get();
    }
    return nullptr;
}

// _random is not owned; whoever set it must keep it alive while draws are made.
Utilities::IRandomSource& SkinHoseController::RandomSource() const {
    return _random ? *_random : Utilities::Random::Shared();
}

} // namespace Common::BaseLogic::Skins
