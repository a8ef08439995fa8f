/*
 * Tests the synchronization calls against the results Windows gives: events, waits on one or
 * several handles, timeouts, mutexes, critical sections and interlocked operations. Each test
 * creates its own objects and closes them at the end, and the tests share no state. Where a second
 * thread is needed, it is joined before its result is checked, so every check reads a settled
 * value.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(Events, AutoResetReleasesOneWaiterAndManualResetStaysSignalled)
{
    // The third argument is the initial state: the auto-reset event starts unsignalled and the
    // manual-reset one starts signalled.
    HANDLE automatic = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE manual = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    ASSERT_NE(automatic, nullptr);
    ASSERT_NE(manual, nullptr);

    // The steps run in order. A manual-reset event stays signalled however often it is waited on,
    // while the unsignalled auto-reset event times out, even when given 30 ms.
    struct Step {
        HANDLE event;
        DWORD timeout;
        DWORD result;
    } steps[] = {
        {automatic, 0, WAIT_TIMEOUT},
        {manual, 0, WAIT_OBJECT_0},
        {manual, 0, WAIT_OBJECT_0},
        {automatic, 30, WAIT_TIMEOUT},
    };
    for (const Step& step : steps)
        EXPECT_EQ(WaitForSingleObject(step.event, step.timeout), step.result);
    ASSERT_TRUE(SetEvent(automatic));
    // The first wait consumes the auto-reset signal, so the second wait at once finds it
    // unsignalled.
    EXPECT_EQ(WaitForSingleObject(automatic, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(automatic, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ASSERT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    // Two waiters, one SetEvent: exactly one wakes, whether the event is set
    // before or while they wait.
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    // Each waiter gives up after 300 ms. One SetEvent on an auto-reset event releases a single
    // waiter, so the other times out and the count ends at 1.
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back([&] {
            if (WaitForSingleObject(automatic, 300) == WAIT_OBJECT_0)
                ++woken;
        });
    SetEvent(automatic);
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(woken.load(), 1);

    CloseHandle(automatic);
    CloseHandle(manual);
    // Clearing the error first shows that ERROR_INVALID_HANDLE comes from this wait on a closed
    // handle and is not left over from an earlier call.
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Events, NamedEventsAreSharedWithinTheProcess)
{
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, L"kestrova-test-event");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Creating an existing name returns a handle to the same event and sets ERROR_ALREADY_EXISTS,
    // so setting it through first is seen through second.
    HANDLE second = CreateEventW(nullptr, TRUE, FALSE, L"kestrova-test-event");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    SetEvent(first);
    EXPECT_EQ(WaitForSingleObject(second, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    HANDLE opened = OpenEventA(EVENT_ALL_ACCESS, FALSE, "kestrova-test-event");
    EXPECT_NE(opened, nullptr);
    for (HANDLE handle : {first, second, opened})
        CloseHandle(handle);
    // Once all three handles are closed, the name no longer exists and opening it fails.
    EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, "kestrova-test-event"), nullptr);
}

TEST(Waits, MultipleObjectsAnyAndAll)
{
    HANDLE a = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE b = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    HANDLE both[] = {a, b};
    // A wait-any returns WAIT_OBJECT_0 plus the index of the signalled handle. Here b is at index
    // 1, and the wait consumes it because it is auto-reset.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
    // b was consumed by the wait; with neither set the wait times out.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 20), static_cast<DWORD>(WAIT_TIMEOUT));

    // Wait-all consumes nothing until every object is signalled.
    SetEvent(a);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    // Set while the wait runs or just before it starts: the answer is the
    // same.
    std::thread setter([b] { SetEvent(b); });
    // Only when both events are signalled does the wait-all succeed, and it consumes both, which
    // is why the wait-any below times out.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 2000), static_cast<DWORD>(WAIT_OBJECT_0));
    setter.join();
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    // One bad handle makes the whole wait fail, and so does a count of zero.
    HANDLE withBad[] = {a, reinterpret_cast<HANDLE>(0x123457)};
    EXPECT_EQ(WaitForMultipleObjects(2, withBad, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, 0), WAIT_FAILED);
    CloseHandle(a);
    CloseHandle(b);
}

TEST(Waits, TimeoutsLastRoughlyTheirTime)
{
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    auto start = std::chrono::steady_clock::now();
    // The event is never set, so the wait can only end by timing out, and not before its 60 ms.
    EXPECT_EQ(WaitForSingleObject(event, 60), static_cast<DWORD>(WAIT_TIMEOUT));
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(60));
    // The pause is what is tested: Sleep lasts at least its time.
    ULONGLONG before = GetTickCount64();
    Sleep(20);
    EXPECT_GE(GetTickCount64() - before, 19u);
    CloseHandle(event);
}

TEST(Mutexes, OwnedRecursivelyAndReleasedOnlyByTheOwner)
{
    // The mutex is created owned by this thread, so its own wait succeeds at once and takes a
    // second level of ownership.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_OBJECT_0)); // Owner again: count 2.
    DWORD otherResult = 0;
    BOOL otherRelease = TRUE;
    std::thread other([&] {
        // A thread that does not own the mutex cannot release it, and its wait times out because
        // ownership stays here.
        otherRelease = ReleaseMutex(mutex);
        otherResult = WaitForSingleObject(mutex, 20);
    });
    other.join();
    EXPECT_FALSE(otherRelease);
    EXPECT_EQ(otherResult, static_cast<DWORD>(WAIT_TIMEOUT));
    // Two releases undo the two acquisitions. A third fails, because the thread no longer owns the
    // mutex.
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    // The mutex is now unowned, so another thread takes it without waiting.
    std::thread taker([&] { otherResult = WaitForSingleObject(mutex, 0); });
    taker.join();
    EXPECT_EQ(otherResult, static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(mutex);
}

TEST(CriticalSections, AreRecursiveAndExclusive)
{
    CRITICAL_SECTION section;
    InitializeCriticalSectionAndSpinCount(&section, 4000);
    EnterCriticalSection(&section);
    // The owner can enter again recursively, while the other thread's try fails. The two Leave
    // calls match the two entries.
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    BOOL otherEntered = TRUE;
    std::thread other([&] { otherEntered = TryEnterCriticalSection(&section); });
    other.join();
    EXPECT_FALSE(otherEntered);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);

    // Four threads each add 10000 under the section. Without exclusion, racing increments could
    // leave the total below 40000.
    long counter = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                EnterCriticalSection(&section);
                ++counter;
                LeaveCriticalSection(&section);
            }
        });
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(counter, 40000);
    DeleteCriticalSection(&section);
}

TEST(Interlocked, ReturnTheValuesWindowsReturns)
{
    LONG value = 5;
    // Increment and decrement return the new value. ExchangeAdd returns the old value (5, leaving
    // 15), and Exchange also returns the old value (15, leaving 1).
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 10), 5);
    EXPECT_EQ(InterlockedExchange(&value, 1), 15);
    // CompareExchange always returns the previous value. It stores 9 only when the comparand
    // matches the current value: 2 does not, and 1 does.
    EXPECT_EQ(InterlockedCompareExchange(&value, 9, 2), 1); // No match: unchanged.
    EXPECT_EQ(InterlockedCompareExchange(&value, 9, 1), 1);
    EXPECT_EQ(value, 9);
    int target = 0;
    PVOID pointer = nullptr;
    // The pointer forms also return the previous pointer: first null, then the address that was
    // just stored.
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &target, nullptr), nullptr);
    EXPECT_EQ(InterlockedExchangePointer(&pointer, nullptr), &target);
}

} // namespace
