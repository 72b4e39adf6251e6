/*
 * Replaces tokens in a template with looked-up texts or with the results of registered functions.
 * LocalizeCode() passes the growing text through each substitute's Apply(), which asks the
 * process-wide table of specials first and the text source second.
 */
#include "localization/LocalizationSubstitute.h"

#include <algorithm>
#include <map>
#include <memory>

namespace ZephTools {
namespace {

// Created on the first registration, as nothing needs it before.
std::unique_ptr<std::map<std::string, LocalizationSubstitute::SpecialResult, std::less<>>>& specials() {
    static std::unique_ptr<std::map<std::string, LocalizationSubstitute::SpecialResult, std::less<>>> table;
    return table;
}

bool is_blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

} // namespace

void LocalizationSubstitute::RegisterSpecial(const std::string& match, SpecialResult funcReplace) {
    auto& table = specials();
    if (!table) {
        table = std::make_unique<std::map<std::string, SpecialResult, std::less<>>>();
    }
    if (!funcReplace) {
        // Erasing a name that isn't registered does nothing, so removal needs no check first.
        table->erase(match);
        return;
    }
    (*table)[match] = std::move(funcReplace);
}

bool LocalizationSubstitute::HasSpecial(const std::string& match) {
    const auto& table = specials();
    return table && table->find(match) != table->end();
}

void LocalizationSubstitute::ClearSpecials() { specials().reset(); }

std::string LocalizationSubstitute::Apply(LocalizationSource& textSource, std::string_view input) const {
    // Also keeps the loop below finite: an empty token would be found at every position without
    // moving forward.
    if (is_blank(code)) {
        return std::string(input);
    }
    // A copy of the special function, so that it may register or remove specials while it runs.
    SpecialResult special;
    if (const auto& table = specials()) {
        if (auto found = table->find(result); found != table->end()) {
            special = found->second;
        }
    }
    // Worked out once, before the search, so a special function runs once for each Apply(),
    // whether the token occurs twice or not at all.
    std::string replacement = special ? special() : textSource.GetLocalText(result);

    // Left to right, never rescanning a replacement, so a replacement holding the token is safe.
    std::string out;
    out.reserve(input.size());
    std::size_t from = 0;
    // With input "Pay {m} now" and token "{m}", at is 4: "Pay " is copied, the replacement added,
    // from becomes 7, and the tail " now" follows after the loop.
    for (std::size_t at = input.find(code); at != std::string_view::npos; at = input.find(code, from)) {
        out.append(input.substr(from, at - from));
        out += replacement;
        from = at + code.size();
    }
    out.append(input.substr(from));
    return out;
}

std::string LocalizationSubstitute::LocalizeCode(LocalizationSource& textSource, std::string_view code,
                                                 const std::vector<LocalizationSubstitute>& substitutes) {
    if (substitutes.empty()) {
        return textSource.GetLocalText(code);
    }
    std::string text(code);
    for (const LocalizationSubstitute& substitute : substitutes) {
        // List order matters: a token brought in by an earlier replacement is still replaced by a
        // later substitute.
        text = substitute.Apply(textSource, text);
    }
    return text;
}

} // namespace ZephTools
