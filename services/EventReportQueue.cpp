#include "services/EventReportQueue.h"

#include "services/EventFile.h"
#include "services/ToolLogReporter.h"

#include <chrono>

namespace {

// Reports one record, or keeps it in the event file when the server did not
// take it.
void Send(const EventRecord& record)
{
    if (ToolLogReporter::GetInstance().ReportEvent(record) == 0)
        WriteEventSection(record);
}

} // namespace

EventReportQueue& EventReportQueue::GetInstance()
{
    static EventReportQueue* queue = new EventReportQueue();
    return *queue;
}

void EventReportQueue::Enqueue(EventRecord record)
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_queue.push_back(std::move(record));
    if (!m_threadStarted) {
        HANDLE thread = CreateThread(nullptr, 0, &EventReportQueue::ThreadBody, this, 0, nullptr);
        if (thread) {
            // Detached: the thread lives as long as the process.
            CloseHandle(thread);
            m_threadStarted = true;
        } else {
            // Without a thread, the records are sent here, in order, as the
            // tool used to send them.
            guard.unlock();
            SendAll();
            return;
        }
    }
    m_changed.notify_all();
}

bool EventReportQueue::WaitUntilSent(DWORD milliseconds)
{
    std::unique_lock<std::mutex> guard(m_lock);
    auto sent = [this] { return m_queue.empty() && !m_sending; };
    if (milliseconds == INFINITE) {
        m_changed.wait(guard, sent);
        return true;
    }
    return m_changed.wait_for(guard, std::chrono::milliseconds(milliseconds), sent);
}

DWORD WINAPI EventReportQueue::ThreadBody(LPVOID parameter)
{
    auto* queue = static_cast<EventReportQueue*>(parameter);
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(queue->m_lock);
            queue->m_changed.wait(guard, [queue] { return !queue->m_queue.empty(); });
        }
        queue->SendAll();
    }
}

void EventReportQueue::SendAll()
{
    for (;;) {
        EventRecord record;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Another sender (the calling thread, when there is no reporting
            // thread) is at work: records go out one at a time.
            if (m_queue.empty() || m_sending)
                return;
            record = std::move(m_queue.front());
            m_queue.pop_front();
            m_sending = true;
        }
        Send(record);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_sending = false;
        }
        m_changed.notify_all();
    }
}
