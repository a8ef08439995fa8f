// GDI+ start-up and shutdown, and the frame dimension identifiers.
#include <gdiplus.h>

#include <atomic>

namespace Gdiplus {

extern "C" const GUID FrameDimensionTime = {0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
extern "C" const GUID FrameDimensionResolution = {0x84236f7b, 0x3bd3, 0x428f, {0x8d, 0xab, 0x4e, 0xa1, 0x43, 0x9c, 0xa3, 0x15}};
extern "C" const GUID FrameDimensionPage = {0x7462dc86, 0x6180, 0x4c7e, {0x8e, 0x3f, 0xee, 0x73, 0x33, 0xa7, 0xa4, 0x83}};

namespace {

// Tokens are never reused, so a second shutdown with the same token is
// recognised and ignored.
std::atomic<ULONG_PTR> g_nextToken {1};

} // namespace

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1 && input->GdiplusVersion != 2 && input->GdiplusVersion != 3)
        return UnsupportedGdiplusVersion;
    // Without a background thread the caller must call the hooks; ours has
    // nothing to run in the background, so the hooks do nothing.
    if (input->SuppressBackgroundThread) {
        if (!output)
            return InvalidParameter;
        output->NotificationHook = [](ULONG_PTR* hookToken) -> Status {
            if (hookToken)
                *hookToken = 0;
            return Ok;
        };
        output->NotificationUnhook = [](ULONG_PTR) {};
    }
    *token = g_nextToken++;
    return Ok;
}

VOID WINAPI GdiplusShutdown(ULONG_PTR)
{
    // Objects made between start-up and shutdown own all their resources,
    // so there is nothing process-wide to release.
}

} // namespace Gdiplus
