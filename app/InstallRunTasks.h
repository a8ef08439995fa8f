// The installer tasks one install run has started, so that the run can wait
// for the end of its own tasks. FinishedInstallers counts the tasks of every
// run of the process and is never reset, so a run that compared it with its
// own number of tasks would stop waiting too early whenever an earlier or a
// concurrent run had tasks of its own; each run counts here instead.
//
// The run and its tasks share the object (std::shared_ptr): a task that ends
// after its run has gone still has an object to report to.
#pragma once

#include <condition_variable>
#include <mutex>

class InstallRunTasks {
public:
    // Called by the run before it starts a task.
    void TaskStarted();
    // Called by the task as it ends.
    void TaskEnded();
    // Blocks until every task started so far has ended.
    void WaitForAll();

    int Started() const;
    int Ended() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    int m_started = 0;
    int m_ended = 0;
};
