#pragma once
// A 64-bit FNV-1a hash of bytes: stable across runs and machines, for naming cache files after
// what they were made from (not for security).

#include <cstdint>
#include <string_view>

namespace engine {

[[nodiscard]] inline std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace engine
