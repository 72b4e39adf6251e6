#pragma once
// Addressables: assets loaded by address, asynchronously, through a catalogue of loaders.
//
// The catalogue maps an address to a location and a loader. Addresses are registered by code
// (add(), add_template(), add_json_file(), add_text_file()) or read from a catalogue file under
// the assets folder (add_catalog()). A load by address, or by label, is requested at any time
// and ends in the routines phase of the next frame, on the main thread: the loader runs then,
// and the handle turns Succeeded or Failed. Nothing here blocks a frame waiting for another
// thread, and no load is left hanging: an unknown address, a wrong type, a loader that throws
// or yields nothing, all end as Failed, with a log line that names the address and the reason.
//
// Loaded assets are shared and counted: loading an address that is already loaded hands out
// the same asset, and the asset is let go when the last handle holding it is released.
//
// The engine owns one (Engine::assets()); Addressables::current() reaches it.
//
//     assets.add_template("ScreenWin");
//     auto handle = assets.load_asset_async<engine::Template>("ScreenWin");
//     engine::TemplatePtr t = co_await handle;
//
// Catalogue files (add_catalog) are JSON:
//     { "assets": [ { "address": "ScreenWin", "kind": "template", "name": "ScreenWin" },
//                   { "address": "Levels/Bus", "kind": "json", "path": "levels/bus.json",
//                     "labels": ["levels"] },
//                   { "address": "Credits", "kind": "text", "path": "texts/credits.txt" } ] }
// "name" defaults to the address; "labels" is optional.

#include "engine/object/Template.h"
#include "engine/services/assets/AssetHandle.h"
#include "engine/services/assets/ResourceLocation.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Scheduler;

class Addressables {
public:
    // Loads what the location describes; throws (with a message saying what is wrong) or
    // returns nullptr on failure.
    template <class T>
    using Loader = std::function<std::shared_ptr<const T>(const ResourceLocation&)>;

    explicit Addressables(Scheduler& scheduler);
    ~Addressables();
    Addressables(const Addressables&) = delete;
    Addressables& operator=(const Addressables&) = delete;

    // The asset service of the running engine (the last one made that still lives).
    [[nodiscard]] static Addressables& current();
    [[nodiscard]] static bool has_current();

    // [SECTION] the catalogue. Registering an address again replaces its location (assets
    // already loaded from the old one stay until they are released).
    template <class T>
    void add(std::string address, Loader<T> loader, std::vector<std::string> labels = {}, std::string provider = "code",
             std::string internal_id = {});
    // A template of the Templates registry, by name (the address when `template_name` is
    // empty). The template is looked up at load time, so it may be registered later.
    void add_template(std::string address, std::string template_name = {}, std::vector<std::string> labels = {});
    // A JSON file under the assets folder, loaded as a document.
    void add_json_file(std::string address, std::string path, std::vector<std::string> labels = {});
    // A JSON file under the assets folder, converted to T with nlohmann's from_json for T.
    template <class T>
    void add_json_file_as(std::string address, std::string path, std::vector<std::string> labels = {});
    // A text file under the assets folder, loaded as a string.
    void add_text_file(std::string address, std::string path, std::vector<std::string> labels = {});
    // Registers the entries of a catalogue file under the assets folder (format at the top).
    // A broken entry is logged with the file and the field and skipped. Returns the number of
    // entries registered; -1 when the file cannot be read or parsed at all.
    int add_catalog(const std::string& path);
    // Returns false when the address was not registered.
    bool remove(std::string_view address);
    // Forgets every address (loaded assets stay until released).
    void clear();

    // [SECTION] lookups
    // Whether some location answers to the key (an address or a label), right now.
    [[nodiscard]] bool exists(std::string_view key) const;
    // The locations that answer to the key: the one with that address first, then those
    // carrying it as a label, in address order. Empty when none does.
    [[nodiscard]] ResourceLocationList locate(std::string_view key) const;
    // The same, as an asynchronous lookup that ends on the next frame. It succeeds also when
    // nothing answers (with an empty list), as only the list tells whether the key exists.
    [[nodiscard]] AssetHandle<ResourceLocationList> load_resource_locations_async(std::string_view key);

    // [SECTION] loads
    // Loads the first location that answers to the key (see locate()); T must be the type the
    // location yields (Template for templates, nlohmann::json for JSON documents, std::string
    // for text, the registered type otherwise).
    template <class T>
    [[nodiscard]] AssetHandle<T> load_asset_async(std::string_view key) {
        return AssetHandle<T>(start_load(std::string(key), typeid(T)));
    }
    template <class T>
    [[nodiscard]] AssetHandle<T> load_asset_async(const ResourceLocation& location) {
        return load_asset_async<T>(location.address);
    }
    template <class T>
    void release(AssetHandle<T>& handle) {
        handle.release();
    }

    // [SECTION] figures
    // Handles holding the asset loaded from this address (0 when it is not loaded).
    [[nodiscard]] int reference_count(std::string_view address) const;
    // Addresses whose asset is loaded right now.
    [[nodiscard]] std::size_t loaded_count() const;
    // Loads and lookups asked for and not yet ended.
    [[nodiscard]] std::size_t pending_count() const;

private:
    using AnyLoader = std::function<std::shared_ptr<const void>(const ResourceLocation&)>;
    void add_location(ResourceLocation location, AnyLoader loader);
    std::shared_ptr<detail::AssetHandleState> start_load(std::string key, const std::type_info& type);
    static std::string type_name(const std::type_info& type);
    static nlohmann::json read_json(const ResourceLocation& location);

    std::shared_ptr<detail::AssetCore> core_;
    Scheduler& scheduler_;
    Addressables* previous_ = nullptr;
};

template <class T>
void Addressables::add(std::string address, Loader<T> loader, std::vector<std::string> labels, std::string provider,
                       std::string internal_id) {
    ResourceLocation location;
    location.internal_id = internal_id.empty() ? address : std::move(internal_id);
    location.address = std::move(address);
    location.provider = std::move(provider);
    location.labels = std::move(labels);
    location.type = typeid(T);
    location.type_name = type_name(typeid(T));
    add_location(std::move(location),
                 [load = std::move(loader)](const ResourceLocation& where) -> std::shared_ptr<const void> {
                     return load ? load(where) : nullptr;
                 });
}

template <class T>
void Addressables::add_json_file_as(std::string address, std::string path, std::vector<std::string> labels) {
    add<T>(
        std::move(address),
        [](const ResourceLocation& where) { return std::make_shared<const T>(read_json(where).template get<T>()); },
        std::move(labels), "json", std::move(path));
}

} // namespace engine
