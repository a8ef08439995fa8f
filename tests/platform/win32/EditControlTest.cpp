// The "Edit" window class as a person uses it: keys and characters through
// the message loop, the mouse, the caret and scrolling in pixels under a
// fixed-pitch font, what it paints, the clipboard, input-method text and
// characters beyond U+FFFF. What it answers to its messages, and the
// notifications of each edit, are checked against Wine by
// tests/wine/edit_control.cpp.
#include "MessageLog.h"

#include "layer/InputInjection.h"
#include "layer/MessageBoxRecord.h"
#include "layer/WindowSurface.h"

#include <imm.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrova::test;

namespace {

using D = Delivery;

constexpr int kEditId = 7;
constexpr int kLeft = 20;  // the edit's place in its parent, whose client is at the screen's origin
constexpr int kTop = 30;
constexpr int kWidth = 120;
constexpr int kHeight = 20;

std::pair<DWORD, DWORD> Sel(DWORD start, DWORD end)
{
    return {start, end};
}

class EditControlTest : public WindowTest {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH, L"Courier New");
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, m_font);
        SIZE size {};
        GetTextExtentPoint32W(dc, L"x", 1, &size);
        m_advance = size.cx;
        TEXTMETRICW metrics {};
        GetTextMetricsW(dc, &metrics);
        m_lineHeight = metrics.tmHeight;
        SelectObject(dc, old);
        DeleteDC(dc);
        ASSERT_GT(m_advance, 4);
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        DeleteObject(m_font);
    }

    // A parent at the screen's origin with an edit in it, focused, with the
    // fixed-pitch font and no margins.
    HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, const wchar_t* text = L"")
    {
        m_parent = Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 100);
        m_edit = CreateWindowExW(0, L"Edit", text, WS_CHILD | WS_VISIBLE | style, kLeft, kTop, kWidth, kHeight,
                                 m_parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
        SendMessageW(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        SendMessageW(m_edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        SetActiveWindow(m_parent);
        SetFocus(m_edit);
        PumpMessages();
        Log().Clear();
        return m_edit;
    }

    // Types characters as a keyboard does: key down, the character
    // TranslateMessage makes of it, key up.
    void Type(const std::wstring& text)
    {
        for (wchar_t c : text) {
            win32::InjectKey(VK_PACKET, true, c);
            win32::InjectKey(VK_PACKET, false);
        }
        PumpMessages();
    }

    void Press(UINT vk, bool shift = false, bool control = false)
    {
        if (shift)
            win32::InjectKey(VK_SHIFT, true);
        if (control)
            win32::InjectKey(VK_CONTROL, true);
        win32::InjectKey(vk, true);
        win32::InjectKey(vk, false);
        if (control)
            win32::InjectKey(VK_CONTROL, false);
        if (shift)
            win32::InjectKey(VK_SHIFT, false);
        PumpMessages();
    }

    std::wstring Text() const
    {
        wchar_t buffer[512] {};
        GetWindowTextW(m_edit, buffer, 512);
        return buffer;
    }

    std::pair<DWORD, DWORD> Selection() const
    {
        DWORD start = 0, end = 0;
        SendMessageW(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    POINT Caret() const
    {
        POINT caret {};
        GetCaretPos(&caret);
        return caret;
    }

    int FirstVisible() const { return static_cast<int>(SendMessageW(m_edit, EM_GETFIRSTVISIBLELINE, 0, 0)); }

    // The screen point inside the edit at its client x.
    POINT At(int x) const { return {kLeft + x, kTop + kHeight / 2}; }

    // What the edit sent its parent: its notifications and colour
    // messages, without the parent's own focus messages.
    MessageLog FromEdit()
    {
        MessageLog sent;
        for (const LoggedMessage& entry : Log().Entries()) {
            const bool notification = entry.message == WM_COMMAND && reinterpret_cast<HWND>(entry.lParam) == m_edit;
            const bool colour = (entry.message == WM_CTLCOLOREDIT || entry.message == WM_CTLCOLORSTATIC) &&
                                reinterpret_cast<HWND>(entry.lParam) == m_edit;
            if (notification || colour)
                sent.Record(entry.hwnd, entry.message, entry.wParam, entry.lParam);
        }
        return sent;
    }

    static Expected Command(WORD code)
    {
        return {WM_COMMAND, D::Sent, MAKEWPARAM(kEditId, code)};
    }

    HFONT m_font = nullptr;
    int m_advance = 0;
    int m_lineHeight = 0;
    HWND m_parent = nullptr;
    HWND m_edit = nullptr;
};

// What the parent hears, message for message, when a person edits. A paint
// may come between (its colour message), so those entries are optional.
TEST_F(EditControlTest, TheParentHearsEveryEditInOrder)
{
    const Expected paintColour = Optional({WM_CTLCOLOREDIT, D::Sent});
    const struct {
        const char* name;
        std::function<void(EditControlTest&)> act;
        std::vector<Expected> expected;
    } cases[] = {
        {"typing a character", [](EditControlTest& t) { t.Type(L"a"); },
         {Command(EN_UPDATE), Command(EN_CHANGE), paintColour}},
        {"a character past the limit",
         [](EditControlTest& t) {
             SendMessageW(t.m_edit, EM_LIMITTEXT, 1, 0);
             t.Type(L"ab");
         },
         {Command(EN_UPDATE), Command(EN_CHANGE), paintColour, Command(EN_MAXTEXT), Command(EN_UPDATE),
          Command(EN_CHANGE), paintColour}},
        {"WM_SETTEXT", [](EditControlTest& t) { SetWindowTextW(t.m_edit, L"set"); },
         {Command(EN_UPDATE), Command(EN_CHANGE), paintColour}},
        {"undo", [](EditControlTest& t) {
             t.Type(L"u");
             SendMessageW(t.m_edit, WM_UNDO, 0, 0);
         },
         {Command(EN_UPDATE), Command(EN_CHANGE), paintColour, Command(EN_UPDATE), Command(EN_CHANGE),
          Command(EN_CHANGE), paintColour}},
        {"Backspace on nothing", [](EditControlTest& t) { t.Press(VK_BACK); }, {}},
        {"losing the focus", [](EditControlTest& t) { SetFocus(t.m_parent); }, {Command(EN_KILLFOCUS), paintColour}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEdit();
        c.act(*this);
        PumpMessages();
        EXPECT_TRUE(FromEdit().Matches(c.expected));
        DestroyWindow(m_parent);
        Log().Clear();
    }

    // Gaining the focus paints first, then tells.
    MakeEdit();
    SetFocus(m_parent);
    PumpMessages();
    Log().Clear();
    SetFocus(m_edit);
    EXPECT_TRUE(FromEdit().Matches({{WM_CTLCOLOREDIT, D::Sent, {}, reinterpret_cast<LPARAM>(m_edit)},
                               Command(EN_SETFOCUS)}));
}

// Under a fixed-pitch font every boundary is a whole number of advances
// from the left margin; the caret sits on the boundary of the selection's
// moving end, and the text scrolls by characters when the caret leaves the
// control, a third of the width back inside it.
TEST_F(EditControlTest, CaretSelectionAndScrollingFollowThePixels)
{
    MakeEdit();
    SendMessageW(m_edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(3, 0));
    Type(L"hello");
    EXPECT_EQ(Text(), L"hello");
    EXPECT_EQ(Caret().x, 3 + 5 * m_advance);
    EXPECT_EQ(Caret().y, 0);
    EXPECT_EQ(LOWORD(SendMessageW(m_edit, EM_POSFROMCHAR, 2, 0)), 3 + 2 * m_advance);

    Press(VK_LEFT, true);
    Press(VK_LEFT, true);
    EXPECT_EQ(Selection(), Sel(3, 5));
    EXPECT_EQ(Caret().x, 3 + 3 * m_advance);
    Press(VK_HOME, true);
    EXPECT_EQ(Selection(), Sel(0, 5));
    Press(VK_END);
    EXPECT_EQ(Selection(), Sel(5, 5));
    Press('A', false, true);
    EXPECT_EQ(Selection(), Sel(0, 5));

    // The point halfway into a character belongs to its right boundary.
    const int half = m_advance / 2;
    EXPECT_EQ(LOWORD(SendMessageW(m_edit, EM_CHARFROMPOS, 0, MAKELPARAM(3 + m_advance + half - 1, 5))), 1);
    EXPECT_EQ(LOWORD(SendMessageW(m_edit, EM_CHARFROMPOS, 0, MAKELPARAM(3 + m_advance + half + 1, 5))), 2);
    EXPECT_EQ(LOWORD(SendMessageW(m_edit, EM_CHARFROMPOS, 0, MAKELPARAM(kWidth - 1, 5))), 5);

    // Typing past the right edge scrolls.
    Press(VK_END);
    const int fits = (kWidth - 3) / m_advance;
    Type(std::wstring(static_cast<size_t>(fits), L'x'));
    EXPECT_GT(FirstVisible(), 0);
    const int caretX = Caret().x;
    EXPECT_LE(caretX, kWidth);
    EXPECT_GE(caretX, kWidth - (kWidth - 3) / 3 - m_advance);
    EXPECT_EQ(caretX, 3 + (5 + fits - FirstVisible()) * m_advance);
    // Home brings the start back.
    Press(VK_HOME);
    EXPECT_EQ(FirstVisible(), 0);
    EXPECT_EQ(Caret().x, 3);
}

TEST_F(EditControlTest, AlignmentPlacesTextThatFits)
{
    const struct {
        DWORD style;
        int firstX; // in advances of the free space: 0 left, 1/2 centre, 1 right
    } cases[] = {{ES_LEFT, 0}, {ES_CENTER, 1}, {ES_RIGHT, 2}};
    for (const auto& c : cases) {
        MakeEdit(c.style, L"abcd");
        const int free = kWidth - 4 * m_advance;
        EXPECT_EQ(LOWORD(SendMessageW(m_edit, EM_POSFROMCHAR, 0, 0)), free * c.firstX / 2) << c.style;
        DestroyWindow(m_parent);
    }
}

TEST_F(EditControlTest, ControlArrowsMoveByWordsAndIdeographs)
{
    MakeEdit(ES_AUTOHSCROLL, L"one two 中文");
    std::vector<DWORD> stops;
    for (int i = 0; i < 5; ++i) {
        Press(VK_RIGHT, false, true);
        stops.push_back(Selection().second);
    }
    EXPECT_EQ(stops, (std::vector<DWORD> {4, 8, 9, 10, 10}));
    Press(VK_LEFT, true, true);
    EXPECT_EQ(Selection(), Sel(9, 10));
}

TEST_F(EditControlTest, TheMouseSelectsAndADoubleClickTakesAWord)
{
    MakeEdit(ES_AUTOHSCROLL, L"alpha beta gamma");
    const int w = m_advance;
    // A click puts the caret at the nearest boundary; shift+click extends.
    win32::InjectClick(At(2 * w + 1).x, At(0).y);
    PumpMessages();
    EXPECT_EQ(Selection(), Sel(2, 2));
    win32::InjectKey(VK_SHIFT, true);
    win32::InjectClick(At(8 * w + 1).x, At(0).y);
    win32::InjectKey(VK_SHIFT, false);
    PumpMessages();
    EXPECT_EQ(Selection(), Sel(2, 8));

    // A drag selects from where it began.
    const POINT from = At(1 * w + 1), to = At(4 * w + 1);
    win32::InjectMouseMove(from.x, from.y);
    win32::InjectMouseButton(VK_LBUTTON, true);
    win32::InjectMouseMove(to.x, to.y);
    win32::InjectMouseButton(VK_LBUTTON, false);
    PumpMessages();
    EXPECT_EQ(Selection(), Sel(1, 4));
    EXPECT_EQ(GetCapture(), nullptr);

    // A double click inside "beta" takes it and the space after it.
    const POINT word = At(7 * w + 1);
    win32::InjectClick(word.x, word.y);
    win32::InjectClick(word.x, word.y);
    PumpMessages();
    EXPECT_EQ(Selection(), Sel(6, 11));
}

// The control as it shows: a password is one mask per character, and the
// selection is drawn in the highlight colours while the control has the
// focus.
TEST_F(EditControlTest, PasswordPaintsOneMaskPerCharacter)
{
    MakeEdit(ES_AUTOHSCROLL | ES_PASSWORD, L"s3cret");
    EXPECT_EQ(SendMessageW(m_edit, EM_GETPASSWORDCHAR, 0, 0), L'*');
    Press(VK_END);
    Type(L"!");
    EXPECT_EQ(Text(), L"s3cret!");
    RedrawWindow(m_parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);

    // The same mask drawn by hand, with the colours the edit paints with.
    HDC screen = GetDC(m_edit);
    HDC expected = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ oldBitmap = SelectObject(expected, bitmap);
    RECT all {0, 0, kWidth, kHeight};
    FillRect(expected, &all, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(expected, m_font);
    SetBkColor(expected, GetSysColor(COLOR_WINDOW));
    SetTextColor(expected, GetSysColor(COLOR_WINDOWTEXT));
    TextOutW(expected, 0, 0, L"*******", 7);
    SelectObject(expected, oldFont);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += (GetPixel(screen, x, y) & 0xFFFFFF) != (GetPixel(expected, x, y) & 0xFFFFFF);
    // The caret is the display's, not the window's: nothing else differs.
    EXPECT_EQ(differing, 0);
    SelectObject(expected, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(expected);
    ReleaseDC(m_edit, screen);

    // A password is neither copied nor cut.
    OpenClipboard(m_parent);
    EmptyClipboard();
    CloseClipboard();
    SendMessageW(m_edit, EM_SETSEL, 0, -1);
    SendMessageW(m_edit, WM_COPY, 0, 0);
    SendMessageW(m_edit, WM_CUT, 0, 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(Text(), L"s3cret!");
}

TEST_F(EditControlTest, NumbersOnlyRefusesOtherCharactersWithABeep)
{
    MakeEdit(ES_AUTOHSCROLL | ES_NUMBER);
    win32::TakeMessageBeeps();
    Type(L"4x2");
    EXPECT_EQ(Text(), L"42");
    EXPECT_EQ(win32::TakeMessageBeeps().size(), 1u);
}

// Copy and paste between two controls through the clipboard, with the
// keys a person uses, and undo of the paste.
TEST_F(EditControlTest, TextTravelsThroughTheClipboardAndUndoTakesItBack)
{
    MakeEdit(ES_AUTOHSCROLL, L"copy 中文 here");
    HWND source = m_edit;
    SendMessageW(source, EM_SETSEL, 5, 7);
    Press('C', false, true);
    m_edit = CreateWindowExW(0, L"Edit", L"[]", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, kLeft, kTop + 30, kWidth,
                             kHeight, m_parent, nullptr, nullptr, nullptr);
    SetFocus(m_edit);
    SendMessageW(m_edit, EM_SETSEL, 1, 1);
    Press('V', false, true);
    EXPECT_EQ(Text(), L"[中文]");
    Press('Z', false, true);
    EXPECT_EQ(Text(), L"[]");
    // Ctrl+X takes the text away and keeps it.
    SetFocus(source);
    SendMessageW(source, EM_SETSEL, 0, 5);
    Press('X', false, true);
    m_edit = source;
    EXPECT_EQ(Text(), L"中文 here");
    SendMessageW(source, EM_SETSEL, -1, 0);
    Press(VK_END);
    Press(VK_INSERT, true);
    EXPECT_EQ(Text(), L"中文 herecopy ");
}

// Characters beyond U+FFFF: whole in one WM_CHAR (as this layer's input
// sends them) or in two halves (as Windows sends them), the text keeps one
// character either way, and a lone half is dropped.
TEST_F(EditControlTest, ACharacterBeyondTheBasicPlaneIsOneCharacter)
{
    MakeEdit();
    Type(L"\U0001F600");
    SendMessageW(m_edit, WM_CHAR, 0xD83D, 1);
    SendMessageW(m_edit, WM_CHAR, 0xDE01, 1);
    SendMessageW(m_edit, WM_CHAR, 0xDE02, 1); // a low half alone
    SendMessageW(m_edit, WM_CHAR, 0xD83D, 1); // a high half, then a plain character
    SendMessageW(m_edit, WM_CHAR, L'a', 1);
    EXPECT_EQ(Text(), L"\U0001F600\U0001F601a");
    EXPECT_EQ(GetWindowTextLengthW(m_edit), 3);
    Press(VK_LEFT);
    Press(VK_BACK);
    EXPECT_EQ(Text(), L"\U0001F600a");
}

// Text an input method commits arrives as the input-method messages: the
// edit control takes it as one edit; a window that leaves them to
// DefWindowProcW gets one WM_IME_CHAR, then one WM_CHAR, per character.
TEST_F(EditControlTest, InputMethodTextArrivesWholeAndInOrder)
{
    MakeEdit();
    win32::InjectImeResult(L"中文");
    win32::InjectImeResult(L"输入");
    PumpMessages();
    EXPECT_EQ(Text(), L"中文输入");
    EXPECT_TRUE(FromEdit().Matches({Command(EN_UPDATE), Command(EN_CHANGE), Optional({WM_CTLCOLOREDIT, D::Sent}),
                               Command(EN_UPDATE), Command(EN_CHANGE), Optional({WM_CTLCOLOREDIT, D::Sent})}));
    SendMessageW(m_edit, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(), L"");

    HWND plain = Create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    SetFocus(plain);
    PumpMessages();
    Log().Clear();
    win32::InjectImeResult(L"汉\U00020000");
    PumpMessages();
    // The characters are posted, so they come before the end of the
    // composition, which waits in the input queue.
    const LPARAM result = GCS_RESULTSTR | GCS_RESULTREADSTR;
    EXPECT_TRUE(Log().Matches({
        {WM_IME_STARTCOMPOSITION, D::Posted, 0, 0, plain},
        {WM_IME_COMPOSITION, D::Posted, 0x20000, result, plain},
        {WM_IME_CHAR, D::Posted, L'汉', {}, plain},
        {WM_IME_CHAR, D::Posted, 0x20000, {}, plain},
        {WM_CHAR, D::Posted, L'汉', {}, plain},
        {WM_CHAR, D::Posted, 0x20000, {}, plain},
        {WM_IME_ENDCOMPOSITION, D::Posted, 0, 0, plain},
    }));
}

// The caret shows where the edit put it: the display inverts its pixels
// while it is in the visible half of its blink.
TEST_F(EditControlTest, TheCaretShowsOnTheComposedSurface)
{
    MakeEdit(ES_AUTOHSCROLL, L"ab");
    Press(VK_END);
    RedrawWindow(m_parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::vector<uint32_t> first, second;
    int width = 0, height = 0;
    // Moving the caret restarts the blink shown, so a surface composed at
    // once has it.
    SetCaretPos(Caret().x, Caret().y);
    ASSERT_TRUE(win32::ComposeWindowSurface(m_parent, first, &width, &height));
    HideCaret(m_edit);
    ASSERT_TRUE(win32::ComposeWindowSurface(m_parent, second, &width, &height));
    ShowCaret(m_edit);
    const int x = kLeft + 2 * m_advance;
    const int y = kTop + m_lineHeight / 2;
    EXPECT_EQ(first[static_cast<size_t>(y) * width + x] & 0xFFFFFF,
              ~second[static_cast<size_t>(y) * width + x] & 0xFFFFFF);
    EXPECT_EQ(first[static_cast<size_t>(y) * width + x + 1], second[static_cast<size_t>(y) * width + x + 1]);
}

TEST_F(EditControlTest, SuperclassingFindsTheSystemClass)
{
    WNDCLASSEXW info {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetClassInfoExW(nullptr, L"Edit", &info));
    EXPECT_EQ(info.hCursor, LoadCursorW(nullptr, IDC_IBEAM));
    static WNDPROC editProc = info.lpfnWndProc;
    info.lpszClassName = L"EditWndTest";
    info.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // The superclass's own object lives in a property, as the
        // framework's keeps it; the window bytes stay the edit's.
        if (message == WM_NCCREATE)
            SetPropW(hwnd, L"WndX", reinterpret_cast<HANDLE>(1));
        return CallWindowProcW(editProc, hwnd, message, wParam, lParam);
    };
    ASSERT_TRUE(RegisterClassExW(&info));
    m_parent = Create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 50);
    m_edit = CreateWindowExW(0, L"EditWndTest", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 100, 20,
                             m_parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_edit);
    SetFocus(m_edit);
    Type(L"typed");
    EXPECT_EQ(Text(), L"typed");
    EXPECT_EQ(GetPropW(m_edit, L"WndX"), reinterpret_cast<HANDLE>(1));
    UnregisterClassW(L"EditWndTest", nullptr);
}

} // namespace
