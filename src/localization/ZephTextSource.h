#pragma once
// ZephTextSource: a scene component that is a source of localized texts; it holds a
// LocalizationSource and forwards to it. ZephLocalizationManager is the one shared source that
// the whole game looks texts up through.

#include "engine/object/Component.h"
#include "localization/LocalizationSource.h"

#include <string>
#include <string_view>

namespace ZephTools {

class ZephTextSource : public engine::Component {
public:
    using Key = LocalizationKey;

    ZephTextSource();

    // The working source (its resource, language and switches are public fields there).
    LocalizationSource& Source() { return _source; }

    void Init(bool forced = false) { _source.Init(forced); }
    template <class... More>
    [[nodiscard]] std::string GetLocalText(std::string_view key, const More&... moreKeys) {
        return _source.GetLocalText(key, moreKeys...);
    }
    [[nodiscard]] std::string GetLocalText(int index) { return _source.GetLocalText(index); }
    [[nodiscard]] int KeysTotal() const { return _source.KeysTotal(); }
    void ChangeLanguage(std::string_view other) { _source.ChangeLanguage(other); }
    [[nodiscard]] const std::string& language() const { return _source.language; }

private:
    LocalizationSource _source;
};

class ZephLocalizationManager : public ZephTextSource {
public:
    // The shared source: the one known, else one found in the loaded scenes, else a new object
    // "Auto_ZephLocalizationManager" reading the "Localization" resource, loaded at once.
    static ZephLocalizationManager& Instance();
    [[nodiscard]] static bool IsAwake() { return instance.valid(); }

protected:
    void awake() override;

private:
    static inline engine::Ref<ZephLocalizationManager> instance;
};

} // namespace ZephTools
