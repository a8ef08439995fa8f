/*
 * Now returns the moment set by SetOverride while one is set, and otherwise GetTickCount64's
 * milliseconds. Passing nullopt restores the real clock.
 */
#include "EngineClock.h"

#include <windows.h>

namespace wbk {

namespace {

std::optional<uint64_t>& Override()
{
    static std::optional<uint64_t> moment;
    return moment;
}

} // namespace

uint64_t EngineClock::Now()
{
    if (Override())
        return *Override();
    return GetTickCount64();
}

void EngineClock::SetOverride(std::optional<uint64_t> milliseconds)
{
    Override() = milliseconds;
}

} // namespace wbk
