// The one thread that reports usage events. Recording an event never waits
// for the network: the record is made at once (its time is the moment it
// was recorded) and queued, and the reporting thread sends the queue in the
// order it was recorded, each report with the client's own attempts and
// time-outs, writing a record the server did not take to the event file. So
// a slow server holds up neither the window's first display nor its close,
// and the server sees exactly the reports it would have seen one by one.
#pragma once

#include "services/EventRecord.h"

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>

class EventReportQueue {
public:
    // The process-wide queue, created on first use and never destroyed: the
    // reporting thread may still be sending while the process ends.
    static EventReportQueue& GetInstance();

    // Queues a record; the reporting thread starts with the first one. When
    // no thread can be started, the record is reported on the calling
    // thread instead.
    void Enqueue(EventRecord record);

    // Blocks until every record queued so far has been reported or kept in
    // the event file, or the time has passed; false then.
    bool WaitUntilSent(DWORD milliseconds);

private:
    EventReportQueue() = default;
    EventReportQueue(const EventReportQueue&) = delete;
    EventReportQueue& operator=(const EventReportQueue&) = delete;

    static DWORD WINAPI ThreadBody(LPVOID parameter);
    void SendAll();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<EventRecord> m_queue;
    // The record the thread is sending now, not in the queue any more.
    bool m_sending = false;
    bool m_threadStarted = false;
};
