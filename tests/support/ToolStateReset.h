// For tests that play several sessions of the tool in one process, one after
// the other. Header-only: it reaches into the tool (app/), which only the
// tool's own test programs link.
#pragma once

#include "app/ProcessCtrl.h"

#include "services/ToolLogReporter.h"

#include "support/PumpUntil.h"

namespace kestrova::test {

// Waits until no install run of an earlier session is still going, pumping
// this thread's messages meanwhile (a run's page calls are sends to a window
// of this thread, which would otherwise hold the run up), then gives the tool
// back the result it starts with, once the events recorded so far have gone
// out. Answers whether the runs ended in time.
inline bool ResetToolState(std::chrono::milliseconds limit = kWaitLimit,
                           const MessageDispatch& dispatch = PlainDispatch)
{
    ProcessCtrl& control = ProcessCtrl::GetInstance();
    bool quiet = PumpUntil([&] { return control.RunsInProgress() == 0; }, limit, dispatch);
    control.ResetToolResult();
    WaitForEventReports();
    return quiet;
}

} // namespace kestrova::test
