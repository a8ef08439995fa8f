// The other processes of the clipboard's display tests, run on a display of
// the test's own with KESTROVA_DISPLAY=x11.
//
//   ClipboardPeer own TEXT   sets TEXT as the clipboard's, prints "owned",
//                            then waits (20 s at most) until another client
//                            takes the clipboard over and prints "lost to:
//                            <its text>"; exits 0 when it did.
//   ClipboardPeer read       prints "text: <the clipboard's text>", or
//                            "text: none" when there is none.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Utf8(const WCHAR* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::string ReadText()
{
    if (!OpenClipboard(nullptr))
        return "not opened";
    std::string text = "none";
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        text = Utf8(static_cast<const WCHAR*>(GlobalLock(memory)));
        GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
}

int Own(const char* utf8)
{
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(count) * sizeof(WCHAR));
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, static_cast<WCHAR*>(GlobalLock(memory)), count);
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr) || !EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory) ||
        !CloseClipboard())
        return 10;
    std::printf("owned\n");
    std::fflush(stdout);
    const DWORD sequence = GetClipboardSequenceNumber();
    const DWORD deadline = GetTickCount() + 20000;
    // Another client's claim arrives on the display's thread; the
    // clipboard counts it.
    while (GetClipboardSequenceNumber() == sequence) {
        if (GetTickCount() > deadline)
            return 11;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    std::printf("lost to: %s\n", ReadText().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "own") == 0)
        return Own(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "read") == 0) {
        std::printf("text: %s\n", ReadText().c_str());
        return 0;
    }
    return 2;
}
