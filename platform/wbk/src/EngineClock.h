// The engine's clock for timers: milliseconds of the system's tick count,
// or a moment a test has set.
#pragma once

#include <cstdint>
#include <optional>

namespace wbk {

class EngineClock {
public:
    static uint64_t Now();
    static void SetOverride(std::optional<uint64_t> milliseconds);
};

} // namespace wbk
