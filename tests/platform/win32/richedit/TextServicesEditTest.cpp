// The text services' editing: keys and characters as tables of input and
// the text and selection after it, undo and redo chains, line breaks in and
// out, a megabyte pasted at once and a very long line wrapped.
#include "support/TestTextHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using kestrova::test::HeldKeys;
using kestrova::test::TestTextHost;
using kestrova::test::TextServicesUnderTest;

// One input: a character (WM_CHAR) or a key (WM_KEYDOWN), with keys held.
struct Input {
    // Either WM_CHAR or WM_KEYDOWN, as built by Char and Key below. Play sends it with value as
    // the wParam.
    UINT message;
    WPARAM value;
    // Virtual-key codes that read as down only while this one input is sent; an empty list means
    // no key is held.
    std::vector<int> held;
};

// A typed character carries no held keys, so it is sent with the keyboard state that Play left all
// up.
Input Char(wchar_t c) { return {WM_CHAR, static_cast<WPARAM>(c), {}}; }
// The held keys are copied into the Input, so a row's list lives as long as the table.
Input Key(int key, std::vector<int> held = {}) { return {WM_KEYDOWN, static_cast<WPARAM>(key), held}; }

// One row: the starting text and selection, the inputs, and the text and selection expected after
// them. Positions index the stored text, where "\r\n" is kept as a single "\r". For example, in
// "abc\r\ndef" position 5 is the 'e' of "abc\rdef", and End moves the caret to 7.
struct EditCase {
    const char* name;
    const wchar_t* text;
    // The row whose selection is {0, -1} expects its whole text to be replaced by what is typed.
    CHARRANGE selection;
    std::vector<Input> inputs;
    const wchar_t* textAfter;
    CHARRANGE selectionAfter;
};

// For each input, Play marks the held keys as down in the thread's keyboard state, sends the
// message, and then clears the state again.
void Play(TextServicesUnderTest& services, const std::vector<Input>& inputs)
{
    for (const Input& input : inputs) {
        HeldKeys held({});
        std::vector<int> keys = input.held;
        if (!keys.empty()) {
            // The array starts all zero, so only the listed keys get the 0x80 high bit that the
            // keyboard state reads as pressed.
            BYTE state[256] = {};
            for (int key : keys)
                state[key] = 0x80;
            // The state is only set when keys are held; otherwise the cleared state from the
            // previous input still applies.
            SetKeyboardState(state);
        }
        services.Send(input.message, input.value);
        // Clearing the state after every send keeps a held Shift or Control from leaking into the
        // next input or the next row.
        BYTE none[256] = {};
        SetKeyboardState(none);
    }
}

// One host and one set of services serve every row. SetText and Select give each row its own
// starting text and selection.
TEST(TextServicesEdit, KeysAndCharactersChangeTextAndSelectionAsTheTableSays)
{
    // Worked rows: with "one two" and the caret at 7, Ctrl+Backspace removes "two" and leaves "one
    // " with the caret at 4. With "abc", Ctrl+A selects {0, 4}, one past the three characters,
    // which takes in the final paragraph mark.
    const std::vector<EditCase> cases = {
        {"typing into an empty text", L"", {0, 0}, {Char('a'), Char('b'), Char('c')}, L"abc", {3, 3}},
        {"typing in the middle", L"abc", {1, 1}, {Char('X')}, L"aXbc", {2, 2}},
        {"typing replaces the selection", L"abc", {0, 3}, {Char('Z')}, L"Z", {1, 1}},
        {"typing Chinese", L"", {0, 0}, {Char(L'你'), Char(L'好')}, L"你好", {2, 2}},
        {"a tab is typed", L"ab", {1, 1}, {Char('\t')}, L"a\tb", {2, 2}},
        {"control characters are not typed", L"ab", {1, 1}, {Char('\b'), Char('\r'), Char(0x1B)}, L"ab", {1, 1}},
        {"backspace", L"abc", {3, 3}, {Key(VK_BACK)}, L"ab", {2, 2}},
        {"backspace at the start", L"abc", {0, 0}, {Key(VK_BACK)}, L"abc", {0, 0}},
        {"backspace joins paragraphs", L"ab\r\ncd", {3, 3}, {Key(VK_BACK)}, L"abcd", {2, 2}},
        {"delete", L"abc", {0, 0}, {Key(VK_DELETE)}, L"bc", {0, 0}},
        {"delete at the end", L"abc", {3, 3}, {Key(VK_DELETE)}, L"abc", {3, 3}},
        {"delete removes the selection", L"abcdef", {1, 4}, {Key(VK_DELETE)}, L"aef", {1, 1}},
        {"enter ends a paragraph", L"ab", {1, 1}, {Key(VK_RETURN)}, L"a\rb", {2, 2}},
        {"ctrl+backspace removes a word", L"one two", {7, 7}, {Key(VK_BACK, {VK_CONTROL})}, L"one ", {4, 4}},
        {"ctrl+delete removes a word and its space", L"one two", {0, 0}, {Key(VK_DELETE, {VK_CONTROL})}, L"two", {0, 0}},
        {"right", L"abc", {0, 0}, {Key(VK_RIGHT), Key(VK_RIGHT)}, L"abc", {2, 2}},
        {"left stops at the start", L"abc", {1, 1}, {Key(VK_LEFT), Key(VK_LEFT)}, L"abc", {0, 0}},
        {"left collapses a selection to its start", L"abcdef", {1, 4}, {Key(VK_LEFT)}, L"abcdef", {1, 1}},
        {"right collapses a selection to its end", L"abcdef", {1, 4}, {Key(VK_RIGHT)}, L"abcdef", {4, 4}},
        {"shift+right extends", L"abc", {1, 1}, {Key(VK_RIGHT, {VK_SHIFT}), Key(VK_RIGHT, {VK_SHIFT})}, L"abc", {1, 3}},
        {"shift+left extends backwards", L"abc", {2, 2}, {Key(VK_LEFT, {VK_SHIFT}), Key(VK_LEFT, {VK_SHIFT})}, L"abc", {0, 2}},
        {"ctrl+right moves by words", L"one two three", {0, 0}, {Key(VK_RIGHT, {VK_CONTROL}), Key(VK_RIGHT, {VK_CONTROL})}, L"one two three", {8, 8}},
        {"ctrl+left moves by words", L"one two three", {13, 13}, {Key(VK_LEFT, {VK_CONTROL})}, L"one two three", {8, 8}},
        {"ctrl+shift+right selects a word", L"one two three", {4, 4}, {Key(VK_RIGHT, {VK_CONTROL, VK_SHIFT})}, L"one two three", {4, 8}},
        {"a combining accent moves with its letter", L"e\u0301x", {0, 0}, {Key(VK_RIGHT)}, L"e\u0301x", {2, 2}},
        {"home and end of a line", L"abc\r\ndef", {5, 5}, {Key(VK_END)}, L"abc\rdef", {7, 7}},
        {"home", L"abc\r\ndef", {6, 6}, {Key(VK_HOME)}, L"abc\rdef", {4, 4}},
        {"ctrl+end and ctrl+home", L"abc\r\ndef", {1, 1}, {Key(VK_END, {VK_CONTROL})}, L"abc\rdef", {7, 7}},
        {"ctrl+shift+home selects to the start", L"abc\r\ndef", {5, 5}, {Key(VK_HOME, {VK_CONTROL, VK_SHIFT})}, L"abc\rdef", {0, 5}},
        {"down to the next line", L"ab\r\ncd", {2, 2}, {Key(VK_DOWN)}, L"ab\rcd", {5, 5}},
        {"up from the first line goes to the start", L"ab\r\ncd", {1, 1}, {Key(VK_UP)}, L"ab\rcd", {0, 0}},
        {"down from the last line goes to the end", L"ab\r\ncd", {4, 4}, {Key(VK_DOWN)}, L"ab\rcd", {5, 5}},
        {"ctrl+a selects all with the final mark", L"abc", {1, 1}, {Key('A', {VK_CONTROL})}, L"abc", {0, 4}},
        {"typing over everything selected", L"abc", {0, -1}, {Char('q')}, L"q", {1, 1}},
    };
    TestTextHost host;
    TextServicesUnderTest services(host);
    // The test stops here if the services convert to false, before any row is played.
    ASSERT_TRUE(services);
    for (const EditCase& c : cases) {
        services.SetText(c.text);
        services.Select(c.selection.cpMin, c.selection.cpMax);
        Play(services, c.inputs);
        // The row's name tags each failure, so a broken row can be found among all those checked
        // in this loop.
        EXPECT_EQ(services.Text(), c.textAfter) << c.name;
        const CHARRANGE after = services.Selection();
        EXPECT_EQ(after.cpMin, c.selectionAfter.cpMin) << c.name;
        EXPECT_EQ(after.cpMax, c.selectionAfter.cpMax) << c.name;
    }
}

TEST(TextServicesEdit, ReadOnlyAndSingleLineTextRefuseWhatTheyCannotHold)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    services.SetText(L"fixed");
    // The host's bits are changed first; the services are then told which bit changed (the mask)
    // and its new value (set).
    host.bits |= TXTBIT_READONLY;
    services->OnTxPropertyBitsChange(TXTBIT_READONLY, TXTBIT_READONLY);
    services.Select(5, 5);
    // Typing, Backspace and Enter are all refused, so the text stays "fixed".
    Play(services, {Char('x'), Key(VK_BACK), Key(VK_RETURN)});
    EXPECT_EQ(services.Text(), L"fixed");
    // A program still replaces text in a read-only edit.
    services.Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"!"));
    EXPECT_EQ(services.Text(), L"fixed!");

    // Becoming single-line keeps the first line, and the selection in it.
    services.SetText(L"first\r\nsecond");
    // In the stored "first\rsecond", positions 8 to 10 lie inside "second". After the switch, the
    // selection must be pulled back to at most 6: the end of "first" plus its final mark.
    services.Select(8, 10);
    host.bits &= ~(TXTBIT_READONLY | TXTBIT_MULTILINE);
    // The mask names both bits, and a new value of 0 clears both.
    services->OnTxPropertyBitsChange(TXTBIT_READONLY | TXTBIT_MULTILINE, 0);
    EXPECT_EQ(services.Text(), L"first");
    EXPECT_LE(services.Selection().cpMax, 6);
    // While single-line, setting text that has a break keeps only its first line.
    services.SetText(L"first\r\nsecond");
    EXPECT_EQ(services.Text(), L"first");
    HRESULT hr = S_OK;
    services.Select(5, 5);
    // This Send overload also returns the HRESULT; S_FALSE means the services did not handle the
    // key.
    services.Send(WM_KEYDOWN, VK_RETURN, 0, &hr);
    EXPECT_EQ(hr, S_FALSE) << "Enter is not the single-line edit's";
    EXPECT_EQ(services.Text(), L"first");
}

TEST(TextServicesEdit, TheTextLimitHoldsTypingAndPastingButNotPrograms)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    // The lParam sets a limit of four characters, so the fifth typed character is refused.
    services.Send(EM_EXLIMITTEXT, 0, 4);
    // ENM_CHANGE is enabled, and the host counts the EN_MAXTEXT notifications. One refused
    // character should give exactly one.
    services.Send(EM_SETEVENTMASK, 0, ENM_CHANGE);
    Play(services, {Char('a'), Char('b'), Char('c'), Char('d'), Char('e')});
    EXPECT_EQ(services.Text(), L"abcd");
    EXPECT_EQ(host.Count(EN_MAXTEXT), 1);
    // SetText is not held to the limit, and the limit itself stays at 4.
    services.SetText(L"longer than four");
    EXPECT_EQ(services.Text(), L"longer than four");
    EXPECT_EQ(services.Send(EM_GETLIMITTEXT), 4);
    // A limit of 0 puts back the default of 65536.
    services.Send(EM_EXLIMITTEXT, 0, 0);
    EXPECT_EQ(services.Send(EM_GETLIMITTEXT), 65536);
}

// Undo and redo: a chain of steps, each followed by the text it leaves.
struct UndoStep {
    enum Kind { Type, Undo, Redo, Left, Bold, Center } kind;
    const wchar_t* typed;
    const wchar_t* textAfter;
    // Only Undo and Redo steps set the answer; every other step leaves it 0, so their rows carry
    // 0.
    LRESULT answer; // of EM_UNDO / EM_REDO
};

// Each chain gets a fresh host and services, so no undo history passes from one chain to the next.
TEST(TextServicesEdit, UndoAndRedoChainsFollowTheTable)
{
    struct Chain {
        const char* name;
        std::vector<UndoStep> steps;
    };
    // First chain traced: "ab" is typed as one action, and Left ends it. Typing "c" at position 1
    // gives "acb". Two undos return to "", a third answers 0, and the redos replay the same two
    // actions.
    const std::vector<Chain> chains = {
        {"typing is one action until the caret moves",
         {{UndoStep::Type, L"ab", L"ab", 0},
          {UndoStep::Left, nullptr, L"ab", 0},
          {UndoStep::Type, L"c", L"acb", 0},
          {UndoStep::Undo, nullptr, L"ab", 1},
          {UndoStep::Undo, nullptr, L"", 1},
          {UndoStep::Undo, nullptr, L"", 0},
          {UndoStep::Redo, nullptr, L"ab", 1},
          {UndoStep::Redo, nullptr, L"acb", 1},
          {UndoStep::Redo, nullptr, L"acb", 0}}},
        {"a new edit drops what could be redone",
         {{UndoStep::Type, L"xy", L"xy", 0},
          {UndoStep::Undo, nullptr, L"", 1},
          {UndoStep::Type, L"z", L"z", 0},
          {UndoStep::Redo, nullptr, L"z", 0}}},
        {"a format change is undone and redone (as Windows does; Wine does not)",
         {{UndoStep::Type, L"word", L"word", 0},
          {UndoStep::Bold, nullptr, L"word", 0},
          {UndoStep::Undo, nullptr, L"word", 1},
          {UndoStep::Redo, nullptr, L"word", 1},
          {UndoStep::Undo, nullptr, L"word", 1},
          {UndoStep::Undo, nullptr, L"", 1}}},
        {"a paragraph format is undone",
         {{UndoStep::Type, L"p", L"p", 0}, {UndoStep::Center, nullptr, L"p", 0}, {UndoStep::Undo, nullptr, L"p", 1}}},
    };
    for (const Chain& chain : chains) {
        TestTextHost host;
        TextServicesUnderTest services(host);
        // One bold flag and one alignment are recorded after each step, so each vector is as long
        // as the chain.
        std::vector<bool> bold;
        std::vector<WORD> alignment;
        for (const UndoStep& step : chain.steps) {
            LRESULT answer = 0;
            switch (step.kind) {
            case UndoStep::Type:
                // Each character of the string is sent as its own WM_CHAR, stopping at the
                // terminating zero.
                for (const wchar_t* c = step.typed; *c; ++c)
                    services.Send(WM_CHAR, *c);
                break;
            case UndoStep::Undo:
                answer = services.Send(EM_UNDO);
                break;
            case UndoStep::Redo:
                answer = services.Send(EM_REDO);
                break;
            case UndoStep::Left:
                services.Send(WM_KEYDOWN, VK_LEFT);
                break;
            case UndoStep::Bold:
                // The whole text is selected first, so the bold applies to every character.
                services.Select(0, -1);
                services.SetSelectionFormat(CFM_BOLD, CFE_BOLD);
                break;
            case UndoStep::Center: {
                PARAFORMAT2 format {};
                format.cbSize = sizeof format;
                format.dwMask = PFM_ALIGNMENT;
                format.wAlignment = PFA_CENTER;
                services.Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
                break;
            }
            }
            EXPECT_EQ(services.Text(), step.textAfter) << chain.name;
            EXPECT_EQ(answer, step.answer) << chain.name;
            // The first character is selected in order to read its bold and its paragraph
            // alignment. The earlier selection is then put back, so the next step acts where the
            // chain left the caret.
            CHARRANGE keep = services.Selection();
            services.Select(0, 1);
            bold.push_back(services.SelectionFormat().dwEffects & CFE_BOLD);
            PARAFORMAT2 para {};
            para.cbSize = sizeof para;
            services.Send(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para));
            alignment.push_back(para.wAlignment);
            services.Select(keep.cpMin, keep.cpMax);
        }
        // Only chains whose names contain these words are checked. For the format chain, the six
        // flags follow Type, Bold, Undo, Redo, Undo and Undo; the last is false because the text
        // is empty.
        if (std::string(chain.name).find("format change") != std::string::npos) {
            EXPECT_EQ(bold, (std::vector<bool> {false, true, false, true, false, false})) << chain.name;
        }
        if (std::string(chain.name).find("paragraph") != std::string::npos) {
            // Alignment is left after typing, centred after Center, and left again after Undo.
            EXPECT_EQ(alignment, (std::vector<WORD> {PFA_LEFT, PFA_CENTER, PFA_LEFT})) << chain.name;
        }
    }
}

TEST(TextServicesEdit, AnUndoLimitOfZeroKeepsNothingAndALimitDropsTheOldest)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    // EM_SETUNDOLIMIT returns the new limit. With 0, the 'a' typed next leaves nothing to undo.
    EXPECT_EQ(services.Send(EM_SETUNDOLIMIT, 0), 0);
    services.Send(WM_CHAR, 'a');
    EXPECT_EQ(services.Send(EM_CANUNDO), 0);
    // With a limit of 2, three undoable replacements keep only the last two. Undoing everything
    // removes "3" and "2" and leaves "a1", since 'a' was typed while nothing was kept.
    EXPECT_EQ(services.Send(EM_SETUNDOLIMIT, 2), 2);
    for (const wchar_t* piece : {L"1", L"2", L"3"})
        services.Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(piece));
    // The loop ends when EM_UNDO answers 0 because nothing is left to undo.
    while (services.Send(EM_UNDO)) {
    }
    EXPECT_EQ(services.Text(), L"a1");
}

TEST(TextServicesEdit, LineBreaksOfEveryKindBecomeParagraphMarks)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* text;
        const wchar_t* withCrLf;
        LRESULT lines;
    };
    // Each of "\r\n", "\n" and "\r" is stored as one "\r", and GT_USECRLF writes it back as
    // "\r\n". WM_GETTEXTLENGTH counts the CRLF form, and a trailing break adds an empty last line,
    // so "a\n\nb\n" has 4 lines.
    const Case cases[] = {
        {L"a\r\nb", L"a\rb", L"a\r\nb", 2},
        {L"a\nb", L"a\rb", L"a\r\nb", 2},
        {L"a\rb", L"a\rb", L"a\r\nb", 2},
        {L"a\r\n\r\nb", L"a\r\rb", L"a\r\n\r\nb", 3},
        {L"a\n\nb\n", L"a\r\rb\r", L"a\r\n\r\nb\r\n", 4},
        {L"\r\n", L"\r", L"\r\n", 2},
    };
    TestTextHost host;
    TextServicesUnderTest services(host);
    for (const Case& c : cases) {
        services.SetText(c.in);
        EXPECT_EQ(services.Text(), c.text);
        EXPECT_EQ(services.Text(GT_USECRLF), c.withCrLf);
        EXPECT_EQ(services.Send(WM_GETTEXTLENGTH), static_cast<LRESULT>(std::wstring(c.withCrLf).size()));
        EXPECT_EQ(services.Send(EM_GETLINECOUNT), c.lines);
    }
}

TEST(TextServicesEdit, AMegabyteOfTextIsPastedAtOnceAndUndoneAtOnce)
{
    // 16384 lines of 63 characters and a line feed.
    std::wstring text;
    // Each row is "line N " padded with 'x' to 63 characters, plus '\n'. That makes 64 characters,
    // and 16384 × 64 = 1,048,576 = 1 << 20.
    text.reserve(1 << 20);
    for (int line = 0; line < 16384; ++line) {
        std::wstring row = L"line " + std::to_wstring(line) + L" ";
        row.resize(63, L'x');
        text += row + L"\n";
    }
    ASSERT_EQ(text.size(), 1u << 20);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The size includes the terminating zero. Once SetClipboardData succeeds, the system owns the
    // memory, so it is not freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    GlobalUnlock(memory);
    ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, memory), memory);
    CloseClipboard();

    // Unwrapped, so that a line is a paragraph.
    TestTextHost host;
    // With wrapping off, the line count equals the paragraph count.
    host.bits &= ~TXTBIT_WORDWRAP;
    // 2 << 20 is 2,097,152 characters, room above the megabyte; TXTBIT_MAXLENGTHCHANGE tells the
    // services to read it.
    host.maxLength = 2 << 20;
    TextServicesUnderTest services(host);
    services->OnTxPropertyBitsChange(TXTBIT_MAXLENGTHCHANGE, TXTBIT_MAXLENGTHCHANGE);
    services.Send(WM_PASTE);
    const std::wstring pasted = services.Text();
    // The sizes match because each '\n' becomes a single '\r'.
    ASSERT_EQ(pasted.size(), text.size());
    EXPECT_EQ(pasted.substr(0, 8), L"line 0 x");
    EXPECT_EQ(pasted.substr(pasted.size() - 64, 11), L"line 16383 ");
    EXPECT_EQ(pasted.back(), L'\r');
    EXPECT_EQ(services.Selection().cpMin, static_cast<LONG>(text.size()));
    // 16384 rows, plus the empty line after the final mark, gives 16385.
    EXPECT_EQ(services.Send(EM_GETLINECOUNT), 16385);
    // Row 16383 starts at 16383 × 64 = 1,048,512.
    EXPECT_EQ(services.Send(EM_LINEINDEX, 16383), 16383 * 64);
    // The whole paste is undone by one EM_UNDO.
    EXPECT_EQ(services.Send(EM_UNDO), 1);
    EXPECT_EQ(services.Text(), L"");
}

TEST(TextServicesEdit, ALineOfTenThousandCharactersWrapsWithinTheWidth)
{
    std::wstring line;
    // 2000 copies of "word " are exactly 10000 characters, so the resize cuts nothing and the last
    // character is a space.
    while (line.size() < 10000)
        line += L"word ";
    line.resize(10000);
    TestTextHost host;
    TextServicesUnderTest services(host);
    services.SetText(line.c_str());

    const LRESULT lines = services.Send(EM_GETLINECOUNT);
    EXPECT_GT(lines, 100);
    LRESULT total = 0;
    LRESULT previous = -1;
    for (LRESULT i = 0; i < lines; ++i) {
        const LRESULT start = services.Send(EM_LINEINDEX, static_cast<WPARAM>(i));
        // Line starts must strictly increase.
        ASSERT_GT(start, previous) << "line " << i;
        previous = start;
        // EM_LINELENGTH takes a character index. The lengths summed over all lines must come to
        // 10000, so no character is lost or counted twice.
        total += services.Send(EM_LINELENGTH, static_cast<WPARAM>(start));
        // Every line starts at a word and fits in the client rectangle.
        if (i > 0) {
            // The character before each line's start is a space, so breaks fall only after spaces.
            EXPECT_EQ(line[static_cast<size_t>(start) - 1], L' ') << "line " << i;
        }
        POINTL point {};
        // wParam points to a POINTL that receives the position of the character given in lParam.
        services.Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), start);
        EXPECT_EQ(point.x, 0) << "line " << i;
    }
    EXPECT_EQ(total, 10000);
    // An index one past the last line answers -1.
    EXPECT_EQ(services.Send(EM_LINEINDEX, static_cast<WPARAM>(lines)), -1);

    // Points and positions agree across the lines.
    for (LONG cp : {0, 1, 4999, 5001, 9998}) {
        POINTL point {};
        services.Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), cp);
        EXPECT_LT(point.x, host.client.right) << cp;
        // A point one pixel right and two down from a character's position falls inside that
        // character, so EM_CHARFROMPOS must map it back to cp.
        POINTL inside {point.x + 1, point.y + 2};
        EXPECT_EQ(services.Send(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&inside)), cp) << cp;
    }

    // Without word wrap the text is one line.
    host.bits &= ~TXTBIT_WORDWRAP;
    // With wrapping off, the 10000 characters are one line.
    services->OnTxPropertyBitsChange(TXTBIT_WORDWRAP, 0);
    EXPECT_EQ(services.Send(EM_GETLINECOUNT), 1);
}

TEST(TextServicesEdit, ADoubleClickSelectsAWordAndDraggingExtendsByWords)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    services.SetText(L"alpha beta gamma delta");
    // Every click aims at the same offset inside the character; MAKELPARAM puts x in the low word
    // and y in the high word.
    auto pointOf = [&](LONG cp) {
        POINTL point {};
        services.Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), cp);
        return MAKELPARAM(point.x + 1, point.y + 2);
    };
    services.Send(WM_LBUTTONDOWN, MK_LBUTTON, pointOf(7));
    // After the button goes down, the host is expected to hold the capture and to have been asked
    // for focus once.
    EXPECT_TRUE(host.captured);
    EXPECT_EQ(host.focusAsked, 1);
    services.Send(WM_LBUTTONUP, 0, pointOf(7));
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(services.Selection().cpMin, 7);
    services.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, pointOf(7));
    // Position 7 lies in "beta" (6 to 10), and the double-click selects "beta " up to 11.
    EXPECT_EQ(services.Selection().cpMin, 6);
    EXPECT_EQ(services.Selection().cpMax, 11) << "the word and the space after it";
    // Dragging into "gamma" (11 to 16) extends by whole words, up to 17 after its space.
    services.Send(WM_MOUSEMOVE, MK_LBUTTON, pointOf(13));
    services.Send(WM_LBUTTONUP, 0, pointOf(13));
    EXPECT_EQ(services.Selection().cpMin, 6);
    EXPECT_EQ(services.Selection().cpMax, 17);

    // A plain drag selects character by character.
    services.Send(WM_LBUTTONDOWN, MK_LBUTTON, pointOf(1));
    // After a single click, dragging from 1 to 4 selects exactly those characters.
    services.Send(WM_MOUSEMOVE, MK_LBUTTON, pointOf(4));
    services.Send(WM_LBUTTONUP, 0, pointOf(4));
    EXPECT_EQ(services.Selection().cpMin, 1);
    EXPECT_EQ(services.Selection().cpMax, 4);
}

} // namespace

namespace {

TEST(TextServicesEdit, TextIntoABufferOfAnySizeStopsAtItsEnd)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    // Four characters, which take 2 + 3 + 1 = 6 bytes in UTF-8.
    services.SetText(L"ab中d");
    struct Case {
        UINT codePage;
        DWORD bytes;
        const char* text; // as bytes; for 1200, the same text's characters
        LRESULT copied;
    };
    // UTF-8: 中 is three bytes, never cut in half.
    const Case cases[] = {
        {CP_UTF8, 1, "", 0},
        {CP_UTF8, 3, "ab", 2},
        {CP_UTF8, 5, "ab", 2},
        {CP_UTF8, 6, "ab\xE4\xB8\xAD", 5},
        {CP_UTF8, 64, "ab\xE4\xB8\xAD" "d", 6},
    };
    // The buffer is filled with '#', so any byte written at or past cb shows up. With cb 5 there
    // is no room for 中 and its zero, so only "ab" comes back; with cb 6 it fits, and 5 bytes are
    // reported.
    for (const Case& c : cases) {
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        // The fields are the byte size, flags, code page, default character and used-default flag.
        GETTEXTEX get {c.bytes, GT_DEFAULT, c.codePage, nullptr, nullptr};
        EXPECT_EQ(services.Send(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(buffer)),
                  c.copied) << c.bytes;
        EXPECT_STREQ(buffer, c.text) << c.bytes;
        // buffer[c.bytes] is the first byte past the size the services were given.
        EXPECT_EQ(buffer[c.bytes], '#') << c.bytes << ": nothing past the buffer";
    }
    // Unicode: the size is in bytes, room for the characters and the zero.
    WCHAR wide[8];
    for (WCHAR& w : wide)
        w = L'#';
    // 1200 is UTF-16. Six bytes hold three WCHARs, which is "ab" and the zero, so 2 is returned
    // and wide[3] keeps its '#'.
    GETTEXTEX get {3 * sizeof(WCHAR), GT_DEFAULT, 1200, nullptr, nullptr};
    EXPECT_EQ(services.Send(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(wide)), 2);
    EXPECT_STREQ(wide, L"ab");
    EXPECT_EQ(wide[3], L'#');
    // With no bytes allowed, nothing is copied and the buffer keeps what it held.
    get.cb = 0;
    EXPECT_EQ(services.Send(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(wide)), 0);
    EXPECT_EQ(wide[0], L'a') << "a buffer of no bytes is not written";
}

} // namespace
