// Message queues: sending, posting, retrieval in the system's order (sent,
// posted, input, quit, paint, timer), dispatching and translation. Timers
// live in Timers.cpp.
#include "user/UserState.h"
#include "user/InputContext.h"
#include "user/MessageFilter.h"
#include "user/Timers.h"
#include "user/display/Display.h"
#include "user/display/X11Display.h"

#include "kernel/KernelObject.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace win32::user {

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the queue's key-state table in step with an input message as it is removed. Bit 0x80 means
// down and bit 0x01 toggles on each fresh press. A key-down also records its character for
// TranslateMessage, and a composition hands its text to its input context.
void UpdateKeyStateLocked(MessageQueue& queue, const QueuedInput& input)
{
    ASSERT_LOCK_HELD(UserLock());
    auto setButton = [&](int vk, bool down) {
        if (down) {
            // The toggle flips only on a fresh press, not on auto-repeat. State 0x00 becomes 0x81
            // on a down, stays 0x81 on a second down while held, and becomes 0x01 on the up.
            if (!(queue.keyState[vk] & 0x80))
                queue.keyState[vk] ^= 0x01;
            queue.keyState[vk] |= 0x80;
        } else {
            queue.keyState[vk] &= ~0x80;
        }
    };
    const MSG& msg = input.msg;
    switch (msg.message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: setButton(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: case WM_NCLBUTTONUP: setButton(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK: setButton(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: case WM_NCRBUTTONUP: setButton(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK: setButton(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: case WM_NCMBUTTONUP: setButton(VK_MBUTTON, false); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Only the low byte of wParam is the virtual key, so the index lies in 0..255 for both
        // tables.
        setButton(static_cast<int>(msg.wParam & 0xff), true);
        // Stored per key so that TranslateMessage, which sees only the MSG, can find the character
        // this key-down produced.
        queue.keyCharacter[msg.wParam & 0xff] = input.character;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP: setButton(static_cast<int>(msg.wParam & 0xff), false); break;
    // The composition's text is its context's result while it is handled.
    case WM_IME_COMPOSITION: SetCompositionResultLocked(msg.hwnd, input.text); break;
    default: break;
    }
    // The generic modifier keys follow their left and right keys.
    queue.keyState[VK_SHIFT] = (queue.keyState[VK_SHIFT] & 0x01) |
                               ((queue.keyState[VK_LSHIFT] | queue.keyState[VK_RSHIFT] | queue.keyState[VK_SHIFT]) & 0x80);
}

// Used for click activation in PrepareInputMessage and for the QS_MOUSEBUTTON part of
// GetQueueStatus.
bool IsButtonDown(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// The work the system does for an input message as it is removed from the
// queue: the cursor shape and click activation. Returns false when the
// window asked for the click to be eaten.
bool PrepareInputMessage(const QueuedInput& input)
{
    const MSG& msg = input.msg;
    // Mouse messages are the client range plus the non-client range from WM_NCMOUSEMOVE to
    // WM_NCMBUTTONDBLCLK. Wheel messages lie in the client range but are excluded next, so they
    // get neither activation nor a WM_SETCURSOR.
    bool mouse = (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                 (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK);
    if (!mouse || msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL)
        return true;
    // Activation works on the root window, so a click in a child activates its top-level window.
    // Only a press on an inactive root asks WM_MOUSEACTIVATE.
    HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    bool keep = true;
    if (IsButtonDown(msg.message) && top && top != GetActiveWindow()) {
        LRESULT answer = SendMessageW(msg.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                      MAKELPARAM(input.hitTest, msg.message));
        // A zero answer activates like MA_ACTIVATE, while MA_NOACTIVATE and MA_NOACTIVATEANDEAT
        // leave the active window as it is.
        if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT || answer == 0)
            SetActiveWindow(top);
        // Only the two eating answers drop the click. The message is already out of the queue, so
        // a false return makes PeekLocked look for another.
        keep = answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
    }
    // While some window has the capture, no WM_SETCURSOR is sent. Otherwise it carries the
    // hit-test code in the low word and the mouse message in the high word.
    if (!GetCapture())
        SendMessageW(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd), MAKELPARAM(input.hitTest, msg.message));
    return keep;
}

// Turns a pending hover whose time has come into a posted WM_MOUSEHOVER, but only for the queue
// that owns the tracked window. Any other queue leaves it pending for its owner.
void CheckHoverLocked(MessageQueue& queue, Clock::time_point now)
{
    ASSERT_LOCK_HELD(UserLock());
    InputState& input = InputLocked();
    if (!input.hoverPending || now < input.hoverDue)
        return;
    Window* window = WindowLocked(input.trackWindow);
    if (!window || window->queue.get() != &queue)
        return;
    // Clearing the pending flag and TME_HOVER makes the hover fire once. lParam is
    // client-relative: cursor (300,200) with client origin (100,50) gives (200,150).
    input.hoverPending = false;
    input.trackFlags &= ~TME_HOVER;
    POINT point = input.cursor;
    POINT origin = ClientOriginOnScreenLocked(window);
    MSG msg {};
    msg.hwnd = window->handle;
    msg.message = WM_MOUSEHOVER;
    msg.lParam = MAKELPARAM(point.x - origin.x, point.y - origin.y);
    msg.time = TickCount();
    msg.pt = point;
    // Appended without WakeLocked because the only caller is PeekLocked, which reads this queue
    // and examines posted right after.
    queue.posted.push_back(msg);
}

// Puts an input message taken out for a closer look back at its place, or
// at the end when the queue has shrunk meanwhile.
void PutBackInput(MessageQueue& queue, size_t place, QueuedInput input)
{
    // The place is clamped: place 5 in a queue now holding 3 messages inserts at index 3, the end.
    queue.input.insert(queue.input.begin() + static_cast<std::ptrdiff_t>(std::min(place, queue.input.size())),
                       std::move(input));
}

// Retrieves one message into *out, following the system's order. Called
// with the lock held; it may release it to run sends, settle a pointer
// message's window and prepare input.
bool PeekLocked(Guard& guard, MessageQueue& queue, MSG* out, HWND filter, UINT first, UINT last, UINT flags)
{
    ASSERT_LOCK_HELD(UserLock());
    bool remove = flags & PM_REMOVE;
    // The loop restarts from the sent messages after any pass that took an input message without
    // returning it, so anything that arrived while the lock was released is seen in order.
    for (;;) {
        // Sent messages come first: they are handled, never returned.
        ProcessSentMessagesLocked(guard, queue);
        // One clock reading serves both the hover check and the timer check of this pass.
        Clock::time_point now = Clock::now();
        CheckHoverLocked(queue, now);

        // Then posted messages.
        for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
            // The first posted message passing both filters is returned, so a message outside the
            // filters stays queued without blocking later ones.
            if (!RangeMatches(it->message, first, last) || !WindowMatchesLocked(it->hwnd, filter))
                continue;
            *out = *it;
            // Without PM_REMOVE the message stays in place and a later peek returns it again; the
            // message time and position are recorded either way.
            if (remove)
                queue.posted.erase(it);
            queue.messageTime = out->time;
            // GetMessagePos reads this: x in the low word and y in the high word, each cut to 16
            // bits.
            queue.messagePos = MAKELONG(out->pt.x, out->pt.y);
            return true;
        }

        // Then input.
        bool retry = false;
        for (auto it = queue.input.begin(); it != queue.input.end(); ++it) {
            // The pointer's message for a window destroyed since is read
            // by whoever reads input: it finds its window as it is read.
            const bool orphan = IsPointerMessage(it->msg.message) && !WindowLocked(it->msg.hwnd);
            // An orphan skips the window filter, so whichever reader comes first takes it out and
            // settles its window.
            if (!RangeMatches(it->msg.message, first, last) || (!orphan && !WindowMatchesLocked(it->msg.hwnd, filter)))
                continue;
            // A pointer message goes where the pointer's messages go when it
            // is read, not when it came: the capture or the windows may have
            // changed since. It is taken out while its window is settled,
            // which may release the lock.
            const size_t place = static_cast<size_t>(it - queue.input.begin());
            // The position is kept as an index because erase invalidates the iterator and the lock
            // may be released while settling.
            QueuedInput input = std::move(*it);
            queue.input.erase(it);
            // The message has already left the queue; each outcome below either returns it, puts
            // it back or discards it.
            const SettledPointer settled = SettlePointerInputLocked(guard, queue, input);
            if (settled == SettledPointer::Dropped) {
                // No window takes it, but the buttons still move.
                UpdateKeyStateLocked(queue, input);
                retry = true;
                break;
            }
            // Only a readdressed message needs the filters again; otherwise its window and message
            // are the ones checked above, except that an orphan is settled without any window
            // filter.
            if (settled == SettledPointer::Readdressed &&
                (!RangeMatches(input.msg.message, first, last) || !WindowMatchesLocked(input.msg.hwnd, filter))) {
                // Its new window or form is not what the caller reads now.
                PutBackInput(queue, place, std::move(input));
                retry = true;
                break;
            }
            *out = input.msg;
            queue.messageTime = out->time;
            queue.messagePos = MAKELONG(out->pt.x, out->pt.y);
            // A peek without removal returns a copy and puts the settled message back, keeping its
            // readdressing; key state, activation and cursor wait for the removal.
            if (!remove) {
                PutBackInput(queue, place, std::move(input));
                return true;
            }
            // Key state changes only on removal, so peeking the same key-down repeatedly does not
            // toggle the key more than once.
            UpdateKeyStateLocked(queue, input);
            // Released because PrepareInputMessage sends WM_MOUSEACTIVATE and WM_SETCURSOR; their
            // window procedures run on this thread and may call functions that take the user lock.
            guard.unlock();
            bool keep = PrepareInputMessage(input);
            guard.lock();
            if (keep)
                return true;
            // An eaten click is discarded, since it is no longer in the queue, and the search
            // starts again.
            retry = true;
            break;
        }
        if (retry)
            continue;

        // Then the quit request.
        if (queue.quitPosted && RangeMatches(WM_QUIT, first, last)) {
            *out = MSG {};
            // WM_QUIT has no window, so only the range filter applies to it, never the window
            // filter.
            out->message = WM_QUIT;
            out->wParam = static_cast<WPARAM>(queue.quitCode);
            out->time = TickCount();
            // Without PM_REMOVE the flag stays set and WM_QUIT is returned again on the next
            // retrieval.
            if (remove)
                queue.quitPosted = false;
            return true;
        }

        // Then paint, made on demand while a window has something invalid.
        HWND paintWindow = nullptr;
        // WM_PAINT is never removed here, even with PM_REMOVE: it is produced again on every
        // retrieval for as long as FindPaintWindowLocked finds a window.
        if (RangeMatches(WM_PAINT, first, last) && FindPaintWindowLocked(queue, filter, &paintWindow)) {
            *out = MSG {};
            out->hwnd = paintWindow;
            out->message = WM_PAINT;
            out->time = TickCount();
            out->pt = InputLocked().cursor;
            return true;
        }

        // Last, timers; a timer that fell behind is delivered once.
        if (Timer* timer = DueTimerLocked(queue, filter, first, last, now)) {
            *out = TimerMessageLocked(*timer);
            // Restarted from the current time rather than from the missed due time, so a timer
            // late by several periods yields one message.
            if (remove)
                RestartTimer(*timer, now);
            return true;
        }
        // Nothing matched; GetMessageW then waits, while PeekMessageW reports FALSE.
        return false;
    }
}

// The earliest moment a generated message (timer or hover) becomes due.
Clock::time_point NextDeadlineLocked(MessageQueue& queue)
{
    // The result is the earlier of the next timer and the pending hover.
    ASSERT_LOCK_HELD(UserLock());
    Clock::time_point deadline = NextTimerDueLocked(queue);
    InputState& input = InputLocked();
    if (input.hoverPending) {
        Window* window = WindowLocked(input.trackWindow);
        // Hover counts only when its tracked window belongs to this queue, as in CheckHoverLocked,
        // so another queue's hover does not cut this wait short.
        if (window && window->queue.get() == &queue)
            deadline = std::min(deadline, input.hoverDue);
    }
    return deadline;
}

void WaitForWorkLocked(Guard& guard, MessageQueue& queue, Clock::time_point limit)
{
    ASSERT_LOCK_HELD(UserLock());
    // The wait ends no later than the next timer or hover, so the next peek produces that message
    // even when nothing notifies the queue.
    Clock::time_point deadline = std::min(limit, NextDeadlineLocked(queue));
    // time_point::max() stands for no deadline and becomes a plain wait. Callers loop, since a
    // wakeup may find no work.
    if (deadline == Clock::time_point::max())
        queue.wake.wait(guard);
    else
        queue.wake.wait_until(guard, deadline);
}

// Checks the same sources PeekLocked reads, selected by QS_ bits. A posted quit counts as posted
// work, paint ignores any window filter, and only timers already due count.
bool HasWorkLocked(MessageQueue& queue, DWORD mask)
{
    ASSERT_LOCK_HELD(UserLock());
    if ((mask & QS_SENDMESSAGE) && !queue.sent.empty())
        return true;
    if ((mask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) && (!queue.posted.empty() || queue.quitPosted))
        return true;
    if ((mask & QS_INPUT) && !queue.input.empty())
        return true;
    HWND paint = nullptr;
    if ((mask & QS_PAINT) && FindPaintWindowLocked(queue, nullptr, &paint))
        return true;
    return (mask & QS_TIMER) && HasDueTimerLocked(queue, Clock::now());
}

} // namespace

// The procedure is read under the lock and called after the guard's scope ends, so it may take the
// lock itself. A destroyed window or a null procedure gives 0.
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        Guard guard(UserLock());
        Window* window = WindowLocked(hwnd);
        if (!window)
            return 0;
        proc = window->proc;
    }
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Runs every pending sent message of this queue, oldest first, with the lock released during each
// call. receiving works as a stack: a handler that peeks or sends may run nested sends, each
// pushed above its caller's.
void ProcessSentMessagesLocked(Guard& guard, MessageQueue& queue)
{
    ASSERT_LOCK_HELD(UserLock());
    while (!queue.sent.empty()) {
        std::shared_ptr<SentMessage> sent = queue.sent.front();
        queue.sent.pop_front();
        queue.receiving.push_back(sent);
        guard.unlock();
        LRESULT result = CallWindowProcedure(sent->hwnd, sent->message, sent->wParam, sent->lParam);
        guard.lock();
        // Nested calls push and pop in order, so the top is still this message when its handler
        // returns.
        assert(!queue.receiving.empty() && queue.receiving.back() == sent);
        queue.receiving.pop_back();
        // ReplyMessage may already have set done during the handler; the return value is then
        // discarded and the sender is not woken twice.
        if (!sent->done) {
            sent->result = result;
            sent->done = true;
            // A message from SendNotifyMessageW, or one whose sender gave up waiting, has no
            // sender to wake.
            if (sent->sender)
                sent->sender->wake.notify_all();
        }
    }
}

// Posts to the queue that owns the window, stamped with the tick count and the current cursor. An
// unknown window gives false with no error code set here.
bool PostMessageLocked(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ASSERT_LOCK_HELD(UserLock());
    Window* window = WindowLocked(hwnd);
    if (!window)
        return false;
    MSG msg {};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = TickCount();
    msg.pt = InputLocked().cursor;
    window->queue->posted.push_back(msg);
    WakeLocked(*window->queue);
    return true;
}

} // namespace win32::user

using namespace win32::user;

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

// A send to the calling thread's own window calls the procedure directly, unlocked. Any other send
// queues a SentMessage on the target and waits for done. The flags argument is ignored. An unknown
// window or a dead target queue returns 0.
LRESULT WINAPI SendMessageTimeoutW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT, UINT uTimeout,
                                   DWORD_PTR* lpdwResult)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return 0;
    auto self = CurrentQueueLocked();
    if (window->queue == self) {
        WNDPROC proc = window->proc;
        guard.unlock();
        LRESULT result = proc ? proc(hWnd, Msg, wParam, lParam) : 0;
        if (lpdwResult)
            *lpdwResult = static_cast<DWORD_PTR>(result);
        return TRUE;
    }
    // Holding the queue by shared_ptr keeps it alive while waiting, even if the window is
    // destroyed meanwhile.
    std::shared_ptr<MessageQueue> target = window->queue;
    if (!target->alive)
        return 0;
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hWnd;
    sent->message = Msg;
    sent->wParam = wParam;
    sent->lParam = lParam;
    // The sender is how the target finds whom to wake; InSendMessage also uses it to tell a real
    // send from a notification.
    sent->sender = self;
    target->sent.push_back(sent);
    WakeLocked(*target);

    // While it waits, the sender handles the sends addressed to itself, so
    // two threads sending to each other do not deadlock.
    auto limit = uTimeout == INFINITE ? Clock::time_point::max()
                                      : Clock::now() + std::chrono::milliseconds(uTimeout);
    // A wake may come from other work or spuriously, so done is checked again after every wait.
    while (!sent->done) {
        if (!self->sent.empty()) {
            ProcessSentMessagesLocked(guard, *self);
            continue;
        }
        if (limit == Clock::time_point::max()) {
            self->wake.wait(guard);
        } else if (self->wake.wait_until(guard, limit) == std::cv_status::timeout && !sent->done) {
            // The target may still run the handler later; its answer is dropped.
            sent->sender = nullptr;
            std::erase(target->sent, sent);
            SetLastError(ERROR_TIMEOUT);
            return 0;
        }
    }
    if (lpdwResult)
        *lpdwResult = static_cast<DWORD_PTR>(sent->result);
    return TRUE;
}

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    // The result stays 0 when the send fails, since it is written only on success.
    SendMessageTimeoutW(hWnd, Msg, wParam, lParam, SMTO_NORMAL, INFINITE, &result);
    return static_cast<LRESULT>(result);
}

BOOL WINAPI SendNotifyMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    Guard guard(UserLock());
    Window* window = WindowLocked(hWnd);
    if (!window)
        return FALSE;
    // A window of the calling thread gets it at once, as from SendMessageW.
    auto self = CurrentQueueLocked();
    if (window->queue == self) {
        WNDPROC proc = window->proc;
        guard.unlock();
        if (proc)
            proc(hWnd, Msg, wParam, lParam);
        return TRUE;
    }
    // Any other thread handles it with its sent messages; nobody waits for
    // the answer.
    if (!window->queue->alive)
        return FALSE;
    // No sender is set, so the handler's result is stored with nobody waiting, and InSendMessage
    // is FALSE during the handler.
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hWnd;
    sent->message = Msg;
    sent->wParam = wParam;
    sent->lParam = lParam;
    window->queue->sent.push_back(sent);
    WakeLocked(*window->queue);
    return TRUE;
}

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    Guard guard(UserLock());
    if (!hWnd) {
        // A null window posts to the calling thread, as PostThreadMessageW.
        auto queue = CurrentQueueLocked();
        // The message has no window, so only a retrieval whose window filter is null takes it.
        MSG msg {};
        msg.message = Msg;
        msg.wParam = wParam;
        msg.lParam = lParam;
        msg.time = TickCount();
        msg.pt = InputLocked().cursor;
        queue->posted.push_back(msg);
        WakeLocked(*queue);
        return TRUE;
    }
    if (X11Display::IsForeignHandle(hWnd)) {
        // Another process's window: the display carries the message.
        guard.unlock();
        if (PostForeignMessage(hWnd, Msg, wParam, lParam))
            return TRUE;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return PostMessageLocked(hWnd, Msg, wParam, lParam);
}

BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    Guard guard(UserLock());
    auto queue = QueueOfThreadLocked(idThread);
    // An unknown thread, one without a queue or one whose queue has ended all fail the same way.
    if (!queue || !queue->alive) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    MSG msg {};
    msg.message = Msg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = TickCount();
    msg.pt = InputLocked().cursor;
    queue->posted.push_back(msg);
    WakeLocked(*queue);
    return TRUE;
}

VOID WINAPI PostQuitMessage(int nExitCode)
{
    Guard guard(UserLock());
    auto queue = CurrentQueueLocked();
    // A flag, not a posted message: a second call only overwrites the code, and WM_QUIT still
    // comes after all posted and input messages.
    queue->quitPosted = true;
    queue->quitCode = nExitCode;
    WakeLocked(*queue);
}

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Guard guard(UserLock());
    auto queue = CurrentQueueLocked();
    // -1 is a filter rather than a window, so it is not looked up; an unknown window makes
    // PeekMessageW return FALSE.
    if (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !WindowLocked(hWnd))
        return FALSE;
    return PeekLocked(guard, *queue, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
}

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    Guard guard(UserLock());
    auto queue = CurrentQueueLocked();
    if (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !WindowLocked(hWnd))
        return -1;
    // Returns -1 for a null pointer or an unknown window, 0 for WM_QUIT and nonzero otherwise; it
    // blocks until some message passes the filters.
    while (!PeekLocked(guard, *queue, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE))
        WaitForWorkLocked(guard, *queue, Clock::time_point::max());
    return lpMsg->message != WM_QUIT;
}

BOOL WINAPI WaitMessage(void)
{
    Guard guard(UserLock());
    auto queue = CurrentQueueLocked();
    // Sent messages are handled here and do not end the wait; it returns once anything in
    // QS_ALLINPUT is present or the queue is woken.
    ProcessSentMessagesLocked(guard, *queue);
    if (!HasWorkLocked(*queue, QS_ALLINPUT))
        WaitForWorkLocked(guard, *queue, Clock::time_point::max());
    return TRUE;
}

DWORD WINAPI GetQueueStatus(UINT flags)
{
    Guard guard(UserLock());
    auto queue = CurrentQueueLocked();
    // The low word holds the requested kinds present and the high word repeats them.
    // QS_KEY|QS_TIMER with only a key queued gives 0x00010001.
    DWORD status = 0;
    for (DWORD bit : { QS_KEY, QS_MOUSEMOVE, QS_MOUSEBUTTON, QS_POSTMESSAGE, QS_TIMER, QS_PAINT, QS_SENDMESSAGE }) {
        if (!(flags & bit))
            continue;
        bool present = false;
        switch (bit) {
        case QS_KEY:
            for (auto& input : queue->input)
                present |= input.msg.message >= WM_KEYFIRST && input.msg.message <= WM_KEYLAST;
            break;
        case QS_MOUSEMOVE:
            for (auto& input : queue->input)
                present |= input.msg.message == WM_MOUSEMOVE || input.msg.message == WM_NCMOUSEMOVE;
            break;
        case QS_MOUSEBUTTON:
            for (auto& input : queue->input)
                present |= IsButtonDown(input.msg.message) || input.msg.message == WM_LBUTTONUP ||
                           input.msg.message == WM_RBUTTONUP || input.msg.message == WM_MBUTTONUP;
            break;
        default: present = HasWorkLocked(*queue, bit); break;
        }
        if (present)
            status |= bit;
    }
    return status | (status << 16);
}

DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds,
                                         DWORD dwWakeMask, DWORD dwFlags)
{
    bool waitAll = dwFlags & MWMO_WAITALL;
    auto limit = dwMilliseconds == INFINITE ? Clock::time_point::max()
                                            : Clock::now() + std::chrono::milliseconds(dwMilliseconds);
    std::vector<std::shared_ptr<win32::KernelObject>> objects;
    for (DWORD i = 0; i < nCount; ++i) {
        auto object = win32::ReferenceHandle(pHandles[i]);
        if (!object)
            return WAIT_FAILED;
        objects.push_back(std::move(object));
    }
    for (;;) {
        {
            Guard guard(UserLock());
            auto queue = CurrentQueueLocked();
            ProcessSentMessagesLocked(guard, *queue);
            // QS_SENDMESSAGE is left out because those messages were just handled. Queue work is
            // reported as WAIT_OBJECT_0 + nCount.
            if (HasWorkLocked(*queue, dwWakeMask & ~QS_SENDMESSAGE))
                return WAIT_OBJECT_0 + nCount;
        }
        // Kernel objects are polled between short waits on the queue: they
        // have no way to wake a message queue.
        if (waitAll) {
            // With no handles, waiting for all never succeeds from the objects: only queue work or
            // the timeout ends the wait.
            bool all = !objects.empty();
            for (auto& object : objects)
                all = all && object->Wait(0) == WAIT_OBJECT_0;
            if (all)
                return WAIT_OBJECT_0;
        } else {
            // When several handles are signaled, the lowest index is reported.
            for (DWORD i = 0; i < nCount; ++i)
                if (objects[i]->Wait(0) == WAIT_OBJECT_0)
                    return WAIT_OBJECT_0 + i;
        }
        Clock::time_point now = Clock::now();
        if (now >= limit)
            return WAIT_TIMEOUT;
        Guard guard(UserLock());
        auto queue = CurrentQueueLocked();
        // Without handles only queue work ends the wait, so each slice is 1 s; with handles it is
        // 2 ms. A 500 ms limit with one handle gives repeated 2 ms waits.
        auto slice = std::min(limit, now + std::chrono::milliseconds(objects.empty() ? 1000 : 2));
        WaitForWorkLocked(guard, *queue, slice);
    }
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                       DWORD dwWakeMask)
{
    return MsgWaitForMultipleObjectsEx(nCount, pHandles, dwMilliseconds, dwWakeMask, fWaitAll ? MWMO_WAITALL : 0);
}

BOOL WINAPI InSendMessage(void)
{
    Guard guard(UserLock());
    auto queue = CurrentQueueLocked();
    // Only SendMessageTimeoutW and SendMessageW set a sender, so a notification, or a send whose
    // sender timed out, reads FALSE.
    return !queue->receiving.empty() && queue->receiving.back()->sender != nullptr;
}

DWORD WINAPI InSendMessageEx(LPVOID)
{
    Guard guard(UserLock());
    auto queue = CurrentQueueLocked();
    if (queue->receiving.empty())
        return ISMEX_NOSEND;
    // Only the innermost message being received counts, and the argument is not used.
    return ISMEX_SEND | (queue->receiving.back()->done ? ISMEX_REPLIED : 0);
}

BOOL WINAPI ReplyMessage(LRESULT lResult)
{
    Guard guard(UserLock());
    auto queue = CurrentQueueLocked();
    // Fails outside a received send and after a reply; this covers notifications too, which have
    // nobody to read the reply.
    if (queue->receiving.empty() || queue->receiving.back()->done)
        return FALSE;
    auto& sent = queue->receiving.back();
    sent->result = lResult;
    sent->done = true;
    // The sender resumes while the handler keeps running; when it returns,
    // ProcessSentMessagesLocked discards its result.
    if (sent->sender)
        sent->sender->wake.notify_all();
    return TRUE;
}

LONG WINAPI GetMessageTime(void)
{
    Guard guard(UserLock());
    return static_cast<LONG>(CurrentQueueLocked()->messageTime);
}

DWORD WINAPI GetMessagePos(void)
{
    Guard guard(UserLock());
    // Both values belong to the last message that PeekLocked returned from the posted or input
    // queue.
    return CurrentQueueLocked()->messagePos;
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg)
{
    if (!lpMsg)
        return 0;
    // The timer procedure gets the tick count at dispatch as its fourth argument, not the
    // message's lParam.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        // Only a procedure of a live timer is called: lParam could be anything.
        TIMERPROC proc = nullptr;
        {
            Guard guard(UserLock());
            proc = LiveTimerProcedureLocked(*CurrentQueueLocked(), *lpMsg);
        }
        if (proc)
            proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, TickCount());
        return 0;
    }
    // A windowless message, such as one posted to the thread, is not dispatched and gives 0.
    if (!lpMsg->hwnd)
        return 0;
    return CallWindowProcedure(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg)
{
    if (!lpMsg)
        return FALSE;
    UINT message = lpMsg->message;
    // A key-up reports TRUE without posting anything; other messages give FALSE.
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN)
        return message == WM_KEYUP || message == WM_SYSKEYUP;
    Guard guard(UserLock());
    auto queue = CurrentQueueLocked();
    // The character recorded when the last key-down of this key was removed; a later down of the
    // same key overwrites it.
    wchar_t character = queue->keyCharacter[lpMsg->wParam & 0xff];
    if (character) {
        MSG msg = *lpMsg;
        msg.message = message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
        msg.wParam = static_cast<WPARAM>(character);
        // The character comes before anything posted after the key.
        queue->posted.push_front(msg);
    }
    return TRUE;
}

UINT WINAPI RegisterWindowMessageW(LPCWSTR lpString)
{
    // Created once and never freed, so it stays usable during static destruction.
    static std::map<std::wstring, UINT>* messages = new std::map<std::wstring, UINT>;
    if (!lpString || !*lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Guard guard(UserLock());
    auto [it, inserted] = messages->emplace(lpString, 0);
    if (inserted)
        it->second = 0xC000 + 0x100 + static_cast<UINT>(messages->size());
    return it->second;
}
