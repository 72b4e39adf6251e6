#pragma once
// LocalizationSubstitute: one token replacement of a localized text object (ZephLocalizeMe's
// `Substitute`), and the rule by which such an object gets its text.
//
// A text object names a `code`. Without substitutes the code is a key and the text is its
// looked-up text. With substitutes the code is a template, used as it stands, and each
// substitute in list order replaces every occurrence of its token `code` by a replacement: the
// result of a special function registered under the name `result`, or else the looked-up text
// of the key `result`. Special functions (for example the player's money) are registered once
// per process by the parts that own the values. Main thread only.

#include "localization/LocalizationSource.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ZephTools {

class LocalizationSubstitute {
public:
    using SpecialResult = std::function<std::string()>;

    // The token to replace; an empty or blank token replaces nothing.
    std::string code;
    // The key whose text replaces the token, or the name of a special result.
    std::string result;

    // Adds `funcReplace` under `match`, replaces the one already there, or removes it when
    // `funcReplace` is empty.
    static void RegisterSpecial(const std::string& match, SpecialResult funcReplace);
    [[nodiscard]] static bool HasSpecial(const std::string& match);
    // Forgets every special result (for tests and for a clean restart of the game).
    static void ClearSpecials();

    // `input` with every occurrence of `code` replaced; `textSource` answers the key lookups.
    [[nodiscard]] std::string Apply(LocalizationSource& textSource, std::string_view input) const;

    // The text a localized text object shows: the text of `code` when `substitutes` is empty,
    // otherwise `code` itself transformed by each substitute in order.
    [[nodiscard]] static std::string LocalizeCode(LocalizationSource& textSource, std::string_view code,
                                                  const std::vector<LocalizationSubstitute>& substitutes);
};

} // namespace ZephTools
