// The percentages an install run of count versions shows: step = 100 /
// (count + 1); before the i-th download (i from 1) the truncated i x step;
// while waiting for the installers the truncated (count + 1) x step, shown
// as 98 when that reaches 100 (which it does for every count from 1 to 6, so
// that 100 is shown only once the run has ended).
#pragma once

#include <cstddef>

unsigned DownloadStepPercent(size_t i, size_t count);
unsigned WaitingStepPercent(size_t count);
