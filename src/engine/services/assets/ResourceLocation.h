#pragma once
// ResourceLocation: where an addressable asset comes from, as the catalogue knows it.
//
// A location is found by its address (unique) or by any of its labels (shared by many), see
// Addressables::locate(). `provider` names the kind of loader ("template", "json", "text", or
// what the code that registered it said) and `internal_id` what that loader reads: a template
// name, or a file path under the assets folder.

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

struct ResourceLocation {
    std::string address;
    std::string provider;
    std::string internal_id;
    std::vector<std::string> labels;
    // What a load of this location yields (load_asset_async<T> must ask for this T).
    std::type_index type = typeid(void);
    std::string type_name;

    template <class T>
    [[nodiscard]] bool holds() const {
        return type == std::type_index(typeid(T));
    }
};

using ResourceLocationList = std::vector<ResourceLocation>;

} // namespace engine
