/*
 * Keeps a catalogue of addresses with their loaders, and a cache of loaded assets counted by
 * reference. Starting a load or lookup creates a handle state and a routine that share it; on a
 * later frame the routine finds the entry, takes the asset from the cache or runs the loader, and
 * completes the state as succeeded or failed. Releasing the handle gives its reference back, and
 * the last one removes the asset from the cache. Routines and handles reach the catalogue through
 * weak pointers, so a load that resumes after the service is gone fails with a message.
 * Registration only records a loader, so problems with a template or file surface when the load
 * runs.
 */
#include "engine/services/assets/Addressables.h"

#include "engine/async/Scheduler.h"
#include "engine/services/Files.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <stdexcept>

namespace engine {

// [SECTION] index
//   status names, the shared core, handle release
//   the catalogue
//   lookups and loads

const char* to_string(AsyncStatus status) {
    switch (status) {
    case AsyncStatus::None: return "None";
    case AsyncStatus::Succeeded: return "Succeeded";
    case AsyncStatus::Failed: return "Failed";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

namespace detail {

// The catalogue and the loaded assets. Shared with the handles (weakly) and with the load
// routines, so that either may outlive the service without reaching into freed memory.
struct AssetCore {
    // One registered address. The loader returns a pointer to void, so the type stored in the
    // location is what a load compares with the requested one.
    struct Entry {
        ResourceLocation location;
        std::function<std::shared_ptr<const void>(const ResourceLocation&)> load;
    };
    // One cached asset. The count is the number of successful loads not yet released, not the
    // number of shared pointers to the asset.
    struct Loaded {
        std::shared_ptr<const void> asset;
        int references = 0;
    };

    // std::less<> lets find take a string_view without building a string. The map's order also
    // decides which asset a label finds first.
    std::map<std::string, Entry, std::less<>> entries;
    std::map<std::string, Loaded, std::less<>> loaded;
    // Loads and lookups that were started and whose routine has not resumed yet.
    std::size_t pending = 0;

    // The exact address comes first, then the entries labelled with the key in address order. An
    // entry whose address equals the key is left out of the label pass, so it is not listed twice
    // when it also carries that label.
    ResourceLocationList locate(std::string_view key) const {
        ResourceLocationList out;
        if (auto it = entries.find(key); it != entries.end()) {
            out.push_back(it->second.location);
        }
        for (const auto& [address, entry] : entries) {
            const auto& labels = entry.location.labels;
            if (address != key && std::find(labels.begin(), labels.end(), key) != labels.end()) {
                out.push_back(entry.location);
            }
        }
        return out;
    }

    // Returns the first element locate would give, without building the list. The pointer refers
    // into the map, so it is good only until that entry is erased or the map is cleared.
    const Entry* first_entry(std::string_view key) const {
        if (auto it = entries.find(key); it != entries.end()) {
            return &it->second;
        }
        for (const auto& [address, entry] : entries) {
            const auto& labels = entry.location.labels;
            if (std::find(labels.begin(), labels.end(), key) != labels.end()) {
                return &entry;
            }
        }
        return nullptr;
    }

    // Gives back one reference and erases the asset at the last one: a count of 2 falls to 1 and
    // stays, a count of 1 falls to 0 and goes. An address that is not loaded is ignored.
    void drop(const std::string& address) {
        auto it = loaded.find(address);
        if (it != loaded.end() && --it->second.references <= 0) {
            loaded.erase(it);
        }
    }
};

namespace {

// The status must be final before this call, because the value passed to the completion is
// computed from it.
void finish(AssetHandleState& state) {
    state.done = true;
    state.completion.set_value(state.status == AsyncStatus::Succeeded);
}

// Status, error and the cleared result are set before finish, so whatever reacts to the completion
// sees a consistent failure.
void fail(AssetHandleState& state, const std::string& why) {
    state.status = AsyncStatus::Failed;
    state.error = why;
    state.result.reset();
    Log::error("Could not load the asset '" + state.key + "': " + why);
    finish(state);
}

} // namespace

// A handle gives back at most one reference. When its load is still under way or has failed it
// holds none, so only the flag is set, and run_load looks at that flag when the asset arrives. If
// the service is gone, the cache went with it and nothing is left to drop.
void release_handle(AssetHandleState& state) {
    if (state.released) {
        Log::warning("The asset handle of '" + state.key + "' was released twice; the second release is ignored.");
        return;
    }
    state.released = true;
    state.result.reset();
    if (state.holds_reference) {
        state.holds_reference = false;
        if (auto core = state.core.lock()) {
            core->drop(state.cached_address);
        }
    }
}

} // namespace detail

namespace {

Addressables* current_assets = nullptr;

// Runs a load at the routines phase of the next frame.
Routine run_load(std::weak_ptr<detail::AssetCore> weak_core, std::shared_ptr<detail::AssetHandleState> state,
                 std::type_index type, std::string type_name) {
    // The parameters are taken by value because the coroutine goes on after start_load has
    // returned. Suspending before any work means the load is not completed inside the call that
    // started it.
    co_await next_frame();
    auto core = weak_core.lock();
    if (!core) {
        detail::fail(*state, "the asset service was shut down before the load ran");
        co_return;
    }
    // Counted down before the first check that can fail, so each way out below leaves the count
    // right. When the core is gone, its counter is gone too.
    --core->pending;
    const detail::AssetCore::Entry* entry = core->first_entry(state->key);
    if (!entry) {
        detail::fail(*state,
                     "no asset has this address or label. Register it (Addressables::add...) before loading it.");
        co_return;
    }
    // A copy, because the loader called below may change the catalogue and leave the entry pointer
    // dangling, while the address is still needed afterwards.
    const ResourceLocation location = entry->location;
    const std::string where = " (" + location.provider + " '" + location.internal_id + "')";
    // Compared before the cache is consulted, since a cached pointer to void carries no type of
    // its own to check.
    if (location.type != type) {
        detail::fail(*state, "the asset at '" + location.address + "' is of type " + location.type_name + ", not " +
                                 type_name + " as asked" + where);
        co_return;
    }
    std::shared_ptr<const void> asset;
    // Assets are cached by address, not by the key asked for, so a load by label and a load by
    // address share one copy. Two loads started in the same frame run the loader once: the first
    // stores the asset with count 1, the second finds it and makes it 2.
    if (auto it = core->loaded.find(location.address); it != core->loaded.end()) {
        asset = it->second.asset;
        ++it->second.references;
    } else {
        // A copy: the loader may register addresses, even replace its own entry.
        auto load = entry->load;
        // Whatever the loader throws ends as a failed handle, so the caller still gets a
        // completion and the exception does not leave the routine.
        try {
            asset = load(location);
        } catch (const std::exception& e) {
            detail::fail(*state, e.what() + where);
            co_return;
        } catch (...) {
            detail::fail(*state, "the loader failed" + where);
            co_return;
        }
        // Nothing has been cached yet on this path or after an exception, so the next load of the
        // address runs the loader again.
        if (!asset) {
            detail::fail(*state, "the loader yielded nothing" + where);
            co_return;
        }
        // The count of 1 is this load's own reference, which is either handed to the handle or
        // dropped below.
        core->loaded[location.address] = detail::AssetCore::Loaded{asset, 1};
    }
    state->status = AsyncStatus::Succeeded;
    // release_handle could not drop anything at that time, as holds_reference was not set yet. For
    // a fresh asset the count therefore goes from 1 to 0 here and the asset leaves the cache.
    if (state->released) {
        // Given back while it loaded: complete, but hold nothing.
        core->drop(location.address);
    } else {
        state->result = std::move(asset);
        // The address is stored because release_handle needs it: the handle's key may be a label,
        // which the cache does not know.
        state->cached_address = location.address;
        state->holds_reference = true;
    }
    detail::finish(*state);
}

Routine run_lookup(std::weak_ptr<detail::AssetCore> weak_core, std::shared_ptr<detail::AssetHandleState> state) {
    co_await next_frame();
    auto core = weak_core.lock();
    if (!core) {
        detail::fail(*state, "the asset service was shut down before the lookup ran");
        co_return;
    }
    --core->pending;
    state->status = AsyncStatus::Succeeded;
    if (!state->released) {
        // The search runs now, not when the lookup was asked for, so entries registered in between
        // are found. No match is still a success, with an empty list. The list belongs to the
        // handle alone and takes no place in the cache.
        state->result = std::make_shared<const ResourceLocationList>(core->locate(state->key));
    }
    detail::finish(*state);
}

} // namespace

// [SECTION] the catalogue

Addressables::Addressables(Scheduler& scheduler)
    : core_(std::make_shared<detail::AssetCore>()), scheduler_(scheduler), previous_(current_assets) {
    // Services nest: the newest becomes the current one and remembers its predecessor, which the
    // destructor puts back. This needs them destroyed in the reverse order of their creation.
    current_assets = this;
}

Addressables::~Addressables() {
    if (current_assets == this) {
        current_assets = previous_;
    }
}

// Throws std::logic_error when no service exists; has_current tells beforehand.
Addressables& Addressables::current() {
    if (!current_assets) {
        throw std::logic_error("No asset service exists. Create an engine::Engine first.");
    }
    return *current_assets;
}

bool Addressables::has_current() { return current_assets != nullptr; }

// Gives readable names for the messages about mismatched types. The types listed here get plain
// words; others get their demangled C++ name.
std::string Addressables::type_name(const std::type_info& type) {
    if (type == typeid(Template)) {
        return "template";
    }
    if (type == typeid(nlohmann::json)) {
        return "JSON document";
    }
    if (type == typeid(std::string)) {
        return "text";
    }
    if (type == typeid(ResourceLocationList)) {
        return "list of locations";
    }
    int status = 0;
    // The buffer is allocated with malloc and belongs to the caller, so it is copied into the
    // string and then freed. On failure the raw name is used, and freeing a null pointer does
    // nothing.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && readable) ? readable : type.name();
    std::free(readable);
    return out;
}

// An entry already at this address is replaced, but a copy that is loaded stays in the cache and
// keeps serving loads until its last reference is released.
void Addressables::add_location(ResourceLocation location, AnyLoader loader) {
    // Copied first, because the location that owns this text is moved into the entry.
    std::string address = location.address;
    core_->entries[std::move(address)] = detail::AssetCore::Entry{std::move(location), std::move(loader)};
}

void Addressables::add_template(std::string address, std::string template_name, std::vector<std::string> labels) {
    add<Template>(
        std::move(address),
        [](const ResourceLocation& where) -> TemplatePtr {
            // Looked up when the load runs, so the template may be registered after its address.
            // The exception thrown for a missing one becomes the handle's error in run_load.
            TemplatePtr t = Templates::find(where.internal_id);
            if (!t) {
                throw std::runtime_error("no template named '" + where.internal_id +
                                         "' is registered. Add it with engine::Templates::add first.");
            }
            return t;
        },
        std::move(labels), "template", std::move(template_name));
}

// The location's id is a path below the assets directory. Each failure is thrown as a
// runtime_error naming the full path, which run_load turns into a failed handle.
nlohmann::json Addressables::read_json(const ResourceLocation& where) {
    std::string path = (Paths::assets_dir() / where.internal_id).string();
    FileReadResult file = Files::read_file(path);
    if (!file.ok) {
        throw std::runtime_error(file.not_found ? "the file " + path + " does not exist" : file.error);
    }
    try {
        return nlohmann::json::parse(file.contents);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("the file " + path + " is not valid JSON: " + e.what());
    }
}

// Nothing is read here; a missing or broken file shows up as a failed load, not as an error of the
// registration.
void Addressables::add_json_file(std::string address, std::string path, std::vector<std::string> labels) {
    add<nlohmann::json>(
        std::move(address),
        [](const ResourceLocation& where) { return std::make_shared<const nlohmann::json>(read_json(where)); },
        std::move(labels), "json", std::move(path));
}

void Addressables::add_text_file(std::string address, std::string path, std::vector<std::string> labels) {
    add<std::string>(
        std::move(address),
        [](const ResourceLocation& where) {
            // The path is resolved at load time, as in read_json, but the contents are handed on
            // without parsing.
            std::string file_path = (Paths::assets_dir() / where.internal_id).string();
            FileReadResult file = Files::read_file(file_path);
            if (!file.ok) {
                throw std::runtime_error(file.not_found ? "the file " + file_path + " does not exist" : file.error);
            }
            return std::make_shared<const std::string>(std::move(file.contents));
        },
        std::move(labels), "text", std::move(path));
}

// Returns -1 when the document as a whole is unusable, otherwise the number of entries registered;
// a bad entry is logged and skipped. Three entries of which one lacks its kind give 2. Repeated
// addresses count each time although the later one replaces the earlier.
int Addressables::add_catalog(const std::string& path) {
    std::string file_path = (Paths::assets_dir() / path).string();
    FileReadResult file = Files::read_file(file_path);
    if (!file.ok) {
        Log::error("Could not read the asset catalogue " + file_path + ": " +
                   (file.not_found ? std::string("the file does not exist") : file.error));
        return -1;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(file.contents);
    } catch (const nlohmann::json::exception& e) {
        Log::error("The asset catalogue " + file_path + " is not valid JSON: " + e.what());
        return -1;
    }
    if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
        Log::error("The asset catalogue " + file_path + " needs a field \"assets\" holding a list of entries.");
        return -1;
    }
    int added = 0;
    const auto& list = doc["assets"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        const std::string at = file_path + ", assets[" + std::to_string(i) + "]";
        // Returns whether the entry may go on. An absent optional field is fine and leaves the
        // output empty, but a field that is present must be a non-empty string, even an optional
        // one.
        auto text_field = [&](const char* name, bool required, std::string& out) {
            if (!e.contains(name)) {
                if (required) {
                    Log::error("Asset catalogue " + at + ": the field \"" + name +
                               "\" is missing; the entry is skipped.");
                }
                return !required;
            }
            if (!e[name].is_string() || e[name].get<std::string>().empty()) {
                Log::error("Asset catalogue " + at + ": the field \"" + name +
                           "\" must be a non-empty text; the entry is skipped.");
                return false;
            }
            out = e[name].get<std::string>();
            return true;
        };
        // Tested before any field is read, so a number or a list is reported as a wrong entry and
        // not as one with a missing address.
        if (!e.is_object()) {
            Log::error("Asset catalogue " + at + ": an entry must be an object; it is skipped.");
            continue;
        }
        std::string address, kind, name, file_name;
        if (!text_field("address", true, address) || !text_field("kind", true, kind)) {
            continue;
        }
        std::vector<std::string> labels;
        if (e.contains("labels")) {
            const auto& l = e["labels"];
            // An empty list passes. One label that is not a string rejects the whole entry, and
            // checking up front keeps the conversion below from throwing.
            bool good =
                l.is_array() && std::all_of(l.begin(), l.end(), [](const nlohmann::json& x) { return x.is_string(); });
            if (!good) {
                Log::error("Asset catalogue " + at +
                           ": the field \"labels\" must be a list of texts; the entry is skipped.");
                continue;
            }
            labels = l.get<std::vector<std::string>>();
        }
        if (kind == "template") {
            if (!text_field("name", false, name)) {
                continue;
            }
            add_template(address, name, std::move(labels));
        } else if (kind == "json" || kind == "text") {
            if (!text_field("path", true, file_name)) {
                continue;
            }
            if (kind == "json") {
                add_json_file(address, file_name, std::move(labels));
            } else {
                add_text_file(address, file_name, std::move(labels));
            }
        } else {
            Log::error("Asset catalogue " + at + ": the field \"kind\" is \"" + kind +
                       "\"; it must be \"template\", \"json\" or \"text\". The entry is skipped.");
            // Leaves before the count goes up, like the other rejections.
            continue;
        }
        ++added;
    }
    return added;
}

// Takes the address out of the catalogue only. Handles keep their assets and the cached copy lives
// until its references are released, but new loads no longer find this entry, by address or by
// label.
bool Addressables::remove(std::string_view address) {
    auto it = core_->entries.find(address);
    if (it == core_->entries.end()) {
        return false;
    }
    core_->entries.erase(it);
    return true;
}

// Like remove for the whole catalogue: the cache and the pending loads stay, and a pending load
// then fails when it finds no entry.
void Addressables::clear() { core_->entries.clear(); }

// [SECTION] lookups and loads

bool Addressables::exists(std::string_view key) const { return core_->first_entry(key) != nullptr; }

ResourceLocationList Addressables::locate(std::string_view key) const { return core_->locate(key); }

AssetHandle<ResourceLocationList> Addressables::load_resource_locations_async(std::string_view key) {
    auto state = std::make_shared<detail::AssetHandleState>();
    state->key = std::string(key);
    state->core = core_;
    // Raised before the routine starts, so its decrement cannot come first and wrap the unsigned
    // count below zero.
    ++core_->pending;
    scheduler_.start(nullptr, run_lookup(core_, state));
    return AssetHandle<ResourceLocationList>(state);
}

// The state is shared by the returned handle and the routine, so the load can finish even if the
// caller lets go of the handle.
std::shared_ptr<detail::AssetHandleState> Addressables::start_load(std::string key, const std::type_info& type) {
    auto state = std::make_shared<detail::AssetHandleState>();
    state->key = std::move(key);
    state->core = core_;
    ++core_->pending;
    // The type's name is worked out now, for the message of a mismatch.
    scheduler_.start(nullptr, run_load(core_, state, std::type_index(type), type_name(type)));
    return state;
}

// Expects an address; a label is not resolved here. An asset that is not loaded gives 0.
int Addressables::reference_count(std::string_view address) const {
    auto it = core_->loaded.find(address);
    return it == core_->loaded.end() ? 0 : it->second.references;
}

std::size_t Addressables::loaded_count() const { return core_->loaded.size(); }

std::size_t Addressables::pending_count() const { return core_->pending; }

} // namespace engine
