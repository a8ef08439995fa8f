/*
 * Turns a run's version count into progress percentages. With count 3 the step is 25, downloads
 * show 25, 50 and 75, and waiting shows 100, capped to 98.
 */
#include "app/InstallSteps.h"

namespace {

constexpr unsigned kWaitingCap = 98;

double Step(size_t count)
{
    return 100.0 / static_cast<double>(count + 1);
}

} // namespace

unsigned DownloadStepPercent(size_t i, size_t count)
{
    return static_cast<unsigned>(static_cast<double>(i) * Step(count));
}

unsigned WaitingStepPercent(size_t count)
{
    unsigned percent = static_cast<unsigned>(static_cast<double>(count + 1) * Step(count));
    return percent >= 100 ? kWaitingCap : percent;
}
