// The rich edit as a program drives it: built from markup, its attributes,
// each operation as the one message it sends its text services, the text
// in and out whole, the text limit, formats, and an edit without text
// services.
#include "RichEditFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// The markup holds a RecordingEdit first and a plain RichEdit second; the built one is fetched by
// name so that the class the builder made for the tag RichEdit is what gets checked.
TEST_F(RichEditTest, TheBuilderMakesARichEditWhoseRtfTextIsFormatted)
{
    RecordingEdit* recorded = Open(LR"(<RecordingEdit name="edit" />
        <RichEdit name="built" text="{\rtf1{\fonttbl{\f0 DejaVu Sans;}}\f0 plain {\b bold}\par next}" />)");
    ASSERT_NE(recorded, nullptr);
    auto* edit = static_cast<CRichEditUI*>(window.pm.FindControl(L"built"));
    ASSERT_NE(edit, nullptr);
    EXPECT_STREQ(edit->GetClass(), L"RichEditUI");
    EXPECT_EQ(edit->GetInterface(L"RichEdit"), edit);
    EXPECT_NE(edit->GetInterface(L"IContainer"), nullptr);
    // Tab stop and cursor flags are both reported while the edit is enabled; the check after
    // SetEnabled(false) shows both go to zero together.
    EXPECT_EQ(edit->GetControlFlags(), ControlFlagTabStop | ControlFlagCursor);

    // The RTF of the markup went to the text services at creation.
    EXPECT_EQ(std::wstring(edit->GetText()), L"plain bold\rnext");
    // Positions in "plain bold\rnext": p is 0, the space 5, and "bold" runs from 6 up to 10, so 6
    // to 10 selects exactly the bold run and 0 to 5 the plain word.
    edit->SetSel(6, 10);
    CHARFORMAT2W cf = {};
    edit->GetSelectionCharFormat(cf);
    // The RTF group {\b bold} is what sets the bold here; the plain part checked next carries no
    // bold.
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    edit->SetSel(0, 5);
    edit->GetSelectionCharFormat(cf);
    EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
    edit->SetEnabled(false);
    EXPECT_EQ(edit->GetControlFlags(), 0u);
}

// The text services keep text given through TxSetText as characters, RTF
// too; the edit hands them RTF as bytes, so that RTF is read on every
// platform, and other text stays as written.
TEST_F(RichEditTest, SetTextReadsRtfAndKeepsOtherTextAsWritten)
{
    // Only the plain RichEdit matters in this test; the recording edit is there so that Open has
    // an edit to hand back and the assertion has something to check.
    ASSERT_NE(Open(LR"(<RecordingEdit name="edit" /><RichEdit name="built" />)"), nullptr);
    auto* edit = static_cast<CRichEditUI*>(window.pm.FindControl(L"built"));
    ASSERT_NE(edit, nullptr);
    CHARFORMAT2W cf = {};

    // Plain text first: text set over bold text may take the bold of the
    // text it replaces, which is not what this test is about.
    edit->SetText(L"{\\b not RTF}");
    // Text with braces and backslashes that does not open with an RTF header comes back character
    // for character, without any bold applied.
    EXPECT_EQ(std::wstring(edit->GetText()), L"{\\b not RTF}");
    edit->SetSel(0, 4);
    edit->GetSelectionCharFormat(cf);
    EXPECT_FALSE(cf.dwEffects & CFE_BOLD);

    edit->SetText(L"{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0 {\\b bold} \\u20013?\\par next}");
    EXPECT_EQ(std::wstring(edit->GetText()), L"bold \x4E2D\rnext");
    edit->SetSel(0, 4);
    edit->GetSelectionCharFormat(cf);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
}

// One attribute name and value, the window style the edit must then report, and whether it must
// then count as read-only.
struct StyleCase {
    const wchar_t* name;
    const wchar_t* value;
    LONG style;
    bool readOnly;
};

// A bare CRichEditUI with no window: attribute parsing alone must set the style bits, starting
// from ES_MULTILINE as the only default bit.
TEST(RichEditAttributes, StyleAttributesSetTheBitsTheHostReads)
{
    constexpr LONG kDefault = ES_MULTILINE;
    // Values are compared case-sensitively, as the "TRUE" password case shows, and align words are
    // scanned in a fixed order so the last found wins: "center right" ends as ES_RIGHT.
    const StyleCase cases[] = {
        {L"vscrollbar", L"true", kDefault | WS_VSCROLL | ES_DISABLENOSCROLL, false},
        {L"vscrollbar", L"false", kDefault, false},
        {L"hscrollbar", L"true", kDefault | WS_HSCROLL | ES_DISABLENOSCROLL, false},
        {L"autovscroll", L"true", kDefault | ES_AUTOVSCROLL, false},
        {L"autohscroll", L"true", kDefault | ES_AUTOHSCROLL, false},
        {L"password", L"true", kDefault | ES_PASSWORD, false},
        {L"password", L"TRUE", kDefault, false},
        // Only "false" makes a single-line edit; "true" leaves it multi-line.
        {L"multiline", L"false", 0, false},
        {L"multiline", L"true", kDefault, false},
        {L"multiline", L"", kDefault, false},
        // Only "true" makes it read-only; "false" leaves it writable.
        {L"readonly", L"true", kDefault | ES_READONLY, true},
        {L"readonly", L"false", kDefault, false},
        // Each alignment word found, in the order left, center, right.
        {L"align", L"center", kDefault | ES_CENTER, false},
        {L"align", L"right", kDefault | ES_RIGHT, false},
        {L"align", L"left", kDefault, false},
        {L"align", L"right left", kDefault | ES_RIGHT, false},
        {L"align", L"center right", kDefault | ES_RIGHT, false},
        {L"align", L"middle", kDefault, false},
    };
    for (const StyleCase& c : cases) {
        // A fresh edit for each case keeps bits from one attribute out of the next case's expected
        // style.
        CRichEditUI edit;
        edit.SetAttribute(c.name, c.value);
        EXPECT_EQ(edit.GetWinStyle(), c.style) << std::wstring(c.name) << "=" << std::wstring(c.value);
        EXPECT_EQ(edit.IsReadOnly(), c.readOnly) << std::wstring(c.name) << "=" << std::wstring(c.value);
    }
}

TEST(RichEditAttributes, OtherAttributesReachTheirSettersAndTheRestTheContainer)
{
    // The defaults before any attribute: Tab wanted, rich text on, a limit of 32767 characters,
    // and the two colours as pinned here.
    CRichEditUI edit;
    EXPECT_TRUE(edit.IsWantTab());
    EXPECT_TRUE(edit.IsRich());
    EXPECT_EQ(edit.GetLimitText(), 32767);
    EXPECT_EQ(edit.GetTextColor(), 1u);
    EXPECT_EQ(edit.GetTipValueColor(), 0xFFBAC0C5u);

    // This mixes spellings on purpose: "no" counts as not wanting Ctrl+Enter, and the colour is
    // read despite its leading spaces; image names and rectangles go to their own setters.
    edit.ApplyAttributeList(L"wanttab=\"false\" wantreturn=\"false\" wantctrlreturn=\"no\" rich=\"false\" "
                            L"font=\"3\" textcolor=\"  #FF102030\" maxchar=\"10\" tipvalue=\"Type here\" "
                            L"tipvaluecolor=\"#FF00FF00\" textpadding=\"1,2,3,4\" normalimage=\"n.png\" "
                            L"hotimage=\"h.png\" focusedimage=\"f.png\" disabledimage=\"d.png\" inset=\"5,6,7,8\"");
    EXPECT_FALSE(edit.IsWantTab());
    EXPECT_FALSE(edit.IsWantReturn());
    EXPECT_FALSE(edit.IsWantCtrlReturn());
    EXPECT_FALSE(edit.IsRich());
    EXPECT_EQ(edit.GetFont(), 3);
    EXPECT_EQ(edit.GetTextColor(), 0xFF102030u);
    EXPECT_EQ(edit.GetLimitText(), 10);
    EXPECT_EQ(std::wstring(edit.GetTipValue()), L"Type here");
    EXPECT_EQ(edit.GetTipValueColor(), 0xFF00FF00u);
    EXPECT_EQ(edit.GetTextPadding(), (RECT{1, 2, 3, 4}));
    EXPECT_STREQ(edit.GetNormalImage(), L"n.png");
    EXPECT_STREQ(edit.GetHotImage(), L"h.png");
    EXPECT_STREQ(edit.GetFocusedImage(), L"f.png");
    EXPECT_STREQ(edit.GetDisabledImage(), L"d.png");
    EXPECT_EQ(edit.GetInset(), (RECT{5, 6, 7, 8}));
}

// With no host the text services do not exist, so the edit only keeps the string it was given and
// every query goes unanswered.
TEST(RichEditWithoutTextServices, EveryOperationAnswersItsNeutralValue)
{
    // Never attached to a window: no host, no text services.
    CRichEditUI edit;
    edit.SetText(L"kept");
    EXPECT_EQ(std::wstring(edit.GetText()), L"kept");
    // The length comes from the text services, so it reads 0 even though GetText still returns the
    // kept string.
    EXPECT_EQ(edit.GetTextLength(), 0);
    EXPECT_EQ(std::wstring(edit.GetSelText()), L"");
    EXPECT_EQ(std::wstring(edit.GetTextRange(0, 2)), L"");
    EXPECT_EQ(std::wstring(edit.GetLine(0, 10)), L"");
    EXPECT_EQ(edit.GetLineCount(), 0);
    EXPECT_FALSE(edit.Undo());
    EXPECT_FALSE(edit.SetZoom(2, 1));
    EXPECT_FALSE(edit.GetModify());
    EXPECT_EQ(edit.GetEventMask(), 0u);
    EXPECT_EQ(edit.GetTxDropTarget(), nullptr);
    LRESULT result = 7;
    // A message sent with no services behind it returns S_FALSE.
    EXPECT_EQ(edit.TxSendMessage(WM_CHAR, 'x', 0, &result), S_FALSE);
    edit.AppendText(L"more");
    edit.LineDown();
    edit.SetScrollPos(SIZE{0, 10});
    // AppendText and the scroll calls had nothing to act on, so the kept text is unchanged.
    EXPECT_EQ(std::wstring(edit.GetText()), L"kept");
}

// One operation and the messages it sends, in order.
struct OperationCase {
    // The label printed when a case fails.
    const char* name;
    // The call under test; lambdas that capture by reference write into the locals declared above
    // the table, so those locals must outlive the loop.
    std::function<void(CRichEditUI&)> run;
    // Every message the recording edit saw, in order; an empty list means the call returned before
    // sending anything.
    std::vector<UINT> messages;
};

TEST_F(RichEditTest, EachOperationIsOneMessageToTheTextServices)
{
    // The recording edit lists each message it sends its text services in sent, which each case
    // reads.
    RecordingEdit* edit = Open(L"<RecordingEdit name=\"edit\" text=\"one two\" />");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->Services(), nullptr);
    CHARFORMAT2W cf = {};
    PARAFORMAT2 pf = {};
    CHARRANGE cr = {0, 1};
    LONG from = 0, to = 0;
    int num = 0, den = 0;
    EDITSTREAM stream = {};
    // Composite reads send more than one message: GetSelText first reads the selection range, and
    // GetText reads the length before the text itself. SetDropAcceptFile is carried out through
    // the event mask.
    const OperationCase cases[] = {
        {"Cut", [](CRichEditUI& e) { e.Cut(); }, {WM_CUT}},
        {"Copy", [](CRichEditUI& e) { e.Copy(); }, {WM_COPY}},
        {"Paste", [](CRichEditUI& e) { e.Paste(); }, {WM_PASTE}},
        {"Clear", [](CRichEditUI& e) { e.Clear(); }, {WM_CLEAR}},
        {"Undo", [](CRichEditUI& e) { e.Undo(); }, {EM_UNDO}},
        {"Redo", [](CRichEditUI& e) { e.Redo(); }, {EM_REDO}},
        {"EmptyUndoBuffer", [](CRichEditUI& e) { e.EmptyUndoBuffer(); }, {EM_EMPTYUNDOBUFFER}},
        {"SetUndoLimit", [](CRichEditUI& e) { e.SetUndoLimit(5); }, {EM_SETUNDOLIMIT}},
        {"GetSel", [&](CRichEditUI& e) { e.GetSel(from, to); }, {EM_EXGETSEL}},
        {"SetSel", [&](CRichEditUI& e) { e.SetSel(cr); }, {EM_EXSETSEL}},
        {"SetSelAll", [](CRichEditUI& e) { e.SetSelAll(); }, {EM_EXSETSEL}},
        {"SetSelNone", [](CRichEditUI& e) { e.SetSelNone(); }, {EM_EXSETSEL}},
        {"GetSelText", [](CRichEditUI& e) { e.GetSelText(); }, {EM_EXGETSEL, EM_GETSELTEXT}},
        {"GetSelectionType", [](CRichEditUI& e) { e.GetSelectionType(); }, {EM_SELECTIONTYPE}},
        {"HideSelection", [](CRichEditUI& e) { e.HideSelection(false); }, {EM_HIDESELECTION}},
        {"ReplaceSel", [](CRichEditUI& e) { e.ReplaceSel(L"x", true); }, {EM_REPLACESEL}},
        {"ReplaceSelW", [](CRichEditUI& e) { e.ReplaceSelW(L"y"); }, {EM_REPLACESEL}},
        {"GetText", [](CRichEditUI& e) { e.GetText(); }, {EM_GETTEXTLENGTHEX, EM_GETTEXTEX}},
        {"GetTextLength", [](CRichEditUI& e) { e.GetTextLength(); }, {EM_GETTEXTLENGTHEX}},
        {"GetTextRange", [](CRichEditUI& e) { e.GetTextRange(0, 2); }, {EM_GETTEXTRANGE}},
        {"GetLine", [](CRichEditUI& e) { e.GetLine(0, 20); }, {EM_GETLINE}},
        {"GetLineCount", [](CRichEditUI& e) { e.GetLineCount(); }, {EM_GETLINECOUNT}},
        {"LineIndex", [](CRichEditUI& e) { e.LineIndex(0); }, {EM_LINEINDEX}},
        {"LineLength", [](CRichEditUI& e) { e.LineLength(0); }, {EM_LINELENGTH}},
        {"LineFromChar", [](CRichEditUI& e) { e.LineFromChar(3); }, {EM_EXLINEFROMCHAR}},
        {"LineScroll", [](CRichEditUI& e) { e.LineScroll(1); }, {EM_LINESCROLL}},
        {"ScrollCaret", [](CRichEditUI& e) { e.ScrollCaret(); }, {EM_SCROLLCARET}},
        {"CharFromPos", [](CRichEditUI& e) { e.CharFromPos(POINT{5, 5}); }, {EM_CHARFROMPOS}},
        {"PosFromChar", [](CRichEditUI& e) { e.PosFromChar(2); }, {EM_POSFROMCHAR}},
        {"GetCharPos", [](CRichEditUI& e) { e.GetCharPos(2); }, {EM_POSFROMCHAR}},
        {"GetModify", [](CRichEditUI& e) { e.GetModify(); }, {EM_GETMODIFY}},
        {"SetModify", [](CRichEditUI& e) { e.SetModify(false); }, {EM_SETMODIFY}},
        {"GetDefaultCharFormat", [&](CRichEditUI& e) { e.GetDefaultCharFormat(cf); }, {EM_GETCHARFORMAT}},
        {"SetDefaultCharFormat", [&](CRichEditUI& e) { e.SetDefaultCharFormat(cf); }, {EM_SETCHARFORMAT}},
        {"GetSelectionCharFormat", [&](CRichEditUI& e) { e.GetSelectionCharFormat(cf); }, {EM_GETCHARFORMAT}},
        {"SetSelectionCharFormat", [&](CRichEditUI& e) { e.SetSelectionCharFormat(cf); }, {EM_SETCHARFORMAT}},
        {"SetWordCharFormat", [&](CRichEditUI& e) { e.SetWordCharFormat(cf); }, {EM_SETCHARFORMAT}},
        {"GetParaFormat", [&](CRichEditUI& e) { e.GetParaFormat(pf); }, {EM_GETPARAFORMAT}},
        {"SetParaFormat", [&](CRichEditUI& e) { e.SetParaFormat(pf); }, {EM_SETPARAFORMAT}},
        {"GetEventMask", [](CRichEditUI& e) { e.GetEventMask(); }, {EM_GETEVENTMASK}},
        {"SetEventMask", [](CRichEditUI& e) { e.SetEventMask(0); }, {EM_SETEVENTMASK}},
        {"GetAutoURLDetect", [](CRichEditUI& e) { e.GetAutoURLDetect(); }, {EM_GETAUTOURLDETECT}},
        {"SetAutoURLDetect", [](CRichEditUI& e) { e.SetAutoURLDetect(false); }, {EM_AUTOURLDETECT}},
        {"SetDropAcceptFile", [](CRichEditUI& e) { e.SetDropAcceptFile(true); }, {EM_SETEVENTMASK}},
        {"GetZoom", [&](CRichEditUI& e) { e.GetZoom(num, den); }, {EM_GETZOOM}},
        {"SetZoom(2, 1)", [](CRichEditUI& e) { e.SetZoom(2, 1); }, {EM_SETZOOM}},
        // Beyond 64 either way: refused before any message.
        {"SetZoom(65, 1)", [](CRichEditUI& e) { e.SetZoom(65, 1); }, {}},
        {"SetZoom(1, 65)", [](CRichEditUI& e) { e.SetZoom(1, 65); }, {}},
        {"SetZoom(-1, 1)", [](CRichEditUI& e) { e.SetZoom(-1, 1); }, {}},
        {"SetZoomOff", [](CRichEditUI& e) { e.SetZoomOff(); }, {EM_SETZOOM}},
        {"StreamIn", [&](CRichEditUI& e) { e.StreamIn(SF_TEXT, stream); }, {EM_STREAMIN}},
        {"StreamOut", [&](CRichEditUI& e) { e.StreamOut(SF_TEXT, stream); }, {EM_STREAMOUT}},
        {"LineUp", [](CRichEditUI& e) { e.LineUp(); }, {WM_VSCROLL}},
        {"LineDown", [](CRichEditUI& e) { e.LineDown(); }, {WM_VSCROLL}},
        {"PageUp", [](CRichEditUI& e) { e.PageUp(); }, {WM_VSCROLL}},
        {"PageDown", [](CRichEditUI& e) { e.PageDown(); }, {WM_VSCROLL}},
        {"HomeUp", [](CRichEditUI& e) { e.HomeUp(); }, {WM_VSCROLL}},
        {"EndDown", [](CRichEditUI& e) { e.EndDown(); }, {WM_VSCROLL}},
        {"LineLeft", [](CRichEditUI& e) { e.LineLeft(); }, {WM_HSCROLL}},
        {"LineRight", [](CRichEditUI& e) { e.LineRight(); }, {WM_HSCROLL}},
        {"PageLeft", [](CRichEditUI& e) { e.PageLeft(); }, {WM_HSCROLL}},
        {"PageRight", [](CRichEditUI& e) { e.PageRight(); }, {WM_HSCROLL}},
        {"HomeLeft", [](CRichEditUI& e) { e.HomeLeft(); }, {WM_HSCROLL}},
        {"EndRight", [](CRichEditUI& e) { e.EndRight(); }, {WM_HSCROLL}},
        // The operations made of two: a selection, then its replacement.
        {"SetText", [](CRichEditUI& e) { e.SetText(L"new"); }, {EM_EXSETSEL, EM_REPLACESEL}},
        {"AppendText", [](CRichEditUI& e) { e.AppendText(L"!"); }, {EM_EXSETSEL, EM_REPLACESEL}},
        {"InsertText", [](CRichEditUI& e) { e.InsertText(1, L"?"); }, {EM_EXSETSEL, EM_REPLACESEL}},
    };
    for (const OperationCase& c : cases) {
        // Clearing before each call keeps one case's messages out of the next case's list.
        edit->sent.clear();
        c.run(*edit);
        EXPECT_EQ(edit->sent, c.messages) << c.name;
    }

    // The zoom's answers, read back from the services.
    EXPECT_FALSE(edit->SetZoom(65, 1));
    // 3/2 lies within the 1 to 64 range, so it is accepted and reads back unchanged; SetZoomOff
    // then leaves a numerator of 0.
    EXPECT_TRUE(edit->SetZoom(3, 2));
    ASSERT_TRUE(edit->GetZoom(num, den));
    EXPECT_EQ(num, 3);
    EXPECT_EQ(den, 2);
    EXPECT_TRUE(edit->SetZoomOff());
    edit->GetZoom(num, den);
    EXPECT_EQ(num, 0);
}

TEST_F(RichEditTest, TheWholeTextComesBackWhateverItsLength)
{
    // The largest text below is at least 150000 characters, well past the default limit of 32767,
    // hence the raised maxchar.
    RecordingEdit* edit = Open(L"<RecordingEdit name=\"edit\" maxchar=\"200000\" />");
    ASSERT_NE(edit, nullptr);
    std::wstring cjk;
    // Repeats the phrase until it reaches at least 1000 characters, so the text ends at a whole
    // phrase rather than at exactly 1000.
    while (cjk.size() < 1000)
        cjk += L"中文段落：富文本编辑器。";
    std::wstring lines;
    // Each line is 63 characters plus the \r, so 64 in all, which puts the paragraph marks at the
    // same sizes as the 63, 64 and 65 tests.
    while (lines.size() < 150000)
        lines += L"0123456789 abcdef 0123456789 abcdef 0123456789 abcdef 012345678\r";
    // Lengths around the buffer's size, characters beyond the first plane
    // (one position each here, as WCHAR is 32 bits), and paragraphs.
    const std::wstring texts[] = {
        L"",
        L"a",
        std::wstring(63, L'x'),
        std::wstring(64, L'y'),
        std::wstring(65, L'z'),
        L"\U0001F600 smile \U00020000",
        L"one\rtwo\rthree",
        cjk,
        lines,
    };
    for (const std::wstring& text : texts) {
        edit->SetText(text.c_str());
        // One position per WCHAR, so the count must equal size() even for the characters beyond
        // the first plane.
        EXPECT_EQ(edit->GetTextLength(), static_cast<LONG>(text.size()));
        const std::wstring back = edit->Text();
        EXPECT_EQ(back.size(), text.size());
        // EXPECT_TRUE instead of EXPECT_EQ, so that a failure prints a short length instead of
        // 150000 characters.
        EXPECT_TRUE(back == text) << "a text of " << text.size() << " characters";
    }
    // CRLF and lone LF become paragraph marks.
    edit->SetText(L"a\r\nb\nc");
    EXPECT_EQ(edit->Text(), L"a\rb\rc");
    // Counted with CRLF, each of the two paragraph marks takes two positions: a, CR, LF, b, CR,
    // LF, c gives 7.
    EXPECT_EQ(edit->GetTextLength(GTL_USECRLF), 7);
}

TEST_F(RichEditTest, AppendInsertAndSetTextWithAndWithoutUndo)
{
    RecordingEdit* edit = Open(L"<RecordingEdit name=\"edit\" text=\"ab\" />");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Text(), L"ab");
    // With true passed, the append and the insert are undoable, as the Undo and Redo below show.
    edit->AppendText(L"cd", true);
    EXPECT_EQ(edit->Text(), L"abcd");
    edit->InsertText(1, L"X", true);
    EXPECT_EQ(edit->Text(), L"aXbcd");
    EXPECT_EQ(std::wstring(edit->GetTextRange(1, 3)), L"Xb");
    // An end of -1 runs to the end of the text: from 3 in "aXbcd" that is "cd".
    EXPECT_EQ(std::wstring(edit->GetTextRange(3, -1)), L"cd");
    EXPECT_TRUE(edit->Undo());
    EXPECT_EQ(edit->Text(), L"abcd");
    EXPECT_TRUE(edit->Redo());
    EXPECT_EQ(edit->Text(), L"aXbcd");
    edit->SetSel(1, 3);
    EXPECT_EQ(std::wstring(edit->GetSelText()), L"Xb");
    // Two characters selected make a text selection of more than one character.
    EXPECT_EQ(edit->GetSelectionType(), SEL_TEXT | SEL_MULTICHAR);

    // SetText replaces everything and cannot be undone.
    edit->EmptyUndoBuffer();
    edit->SetText(L"fresh");
    EXPECT_EQ(edit->Text(), L"fresh");
    EXPECT_FALSE(edit->Undo());
    EXPECT_EQ(edit->Text(), L"fresh");

    // Lines: the second line through its paragraph mark.
    edit->SetText(L"first\rsecond");
    EXPECT_EQ(edit->GetLineCount(), 2);
    EXPECT_EQ(edit->LineIndex(1), 6);
    // LineLength takes a character index, not a line number: 6 is where "second" starts, and its 6
    // characters leave out any mark.
    EXPECT_EQ(edit->LineLength(6), 6);
    EXPECT_EQ(edit->LineFromChar(8), 1);
    EXPECT_EQ(std::wstring(edit->GetLine(0, 20)), L"first\r");
    EXPECT_EQ(std::wstring(edit->GetLine(1, 3)), L"sec");
}

TEST_F(RichEditTest, TheTextLimitOfZeroIs32767AndTypingStopsAtTheLimit)
{
    RecordingEdit* edit = Open(L"<RecordingEdit name=\"edit\" />");
    ASSERT_NE(edit, nullptr);
    // A fresh edit reports 32767, the same value as the CRichEditUI default checked earlier.
    EXPECT_EQ(edit->Ask(EM_GETLIMITTEXT), 32767);

    // Through the host a limit below 1 stands for 32767; the services' own
    // EM_EXLIMITTEXT with 0 gives 65536, as the platform's do.
    edit->SetLimitText(0);
    EXPECT_EQ(edit->Ask(EM_GETLIMITTEXT), 32767);
    edit->Ask(EM_EXLIMITTEXT, 0, 0);
    EXPECT_EQ(edit->Ask(EM_GETLIMITTEXT), 65536);

    edit->SetLimitText(5);
    EXPECT_EQ(edit->Ask(EM_GETLIMITTEXT), 5);
    ClickInto(edit);
    ASSERT_TRUE(edit->IsFocused());
    // Of the seven typed keys only five are kept; the rest are dropped at the limit rather than
    // pushing earlier text out.
    Type(L"abcdefg");
    EXPECT_EQ(edit->Text(), L"abcde");
    // A program's text is not held to it.
    edit->SetText(L"0123456789");
    EXPECT_EQ(edit->Text(), L"0123456789");
}

TEST_F(RichEditTest, FontColourAndEnabledStateSetTheDefaultCharacterFormat)
{
    RecordingEdit* edit = Open(L"<RecordingEdit name=\"edit\" textcolor=\"#FF102030\" />");
    ASSERT_NE(edit, nullptr);
    CHARFORMAT2W cf = {};
    edit->GetDefaultCharFormat(cf);
    // The markup colour is ARGB; the character format gets only its red, green and blue, so
    // #FF102030 becomes RGB(0x10, 0x20, 0x30).
    EXPECT_EQ(cf.crTextColor, RGB(0x10, 0x20, 0x30));
    EXPECT_FALSE(cf.dwEffects & CFE_BOLD);

    // The flags given after the size are bold, underline and italic, in that order, as the three
    // effect checks below bear out.
    edit->SetFont(L"DejaVu Serif", 20, true, true, false);
    edit->GetDefaultCharFormat(cf);
    EXPECT_EQ(std::wstring(cf.szFaceName), L"DejaVu Serif");
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    EXPECT_TRUE(cf.dwEffects & CFE_UNDERLINE);
    EXPECT_FALSE(cf.dwEffects & CFE_ITALIC);
    // 20 pixels at 96 pixels an inch are 300 twips.
    EXPECT_EQ(cf.yHeight, 300);

    // While disabled, the edit draws its text in the manager's disabled colour; enabling it again
    // brings back the markup colour.
    window.pm.SetDefaultDisabledColor(0xFF808080);
    edit->SetEnabled(false);
    edit->GetDefaultCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, RGB(0x80, 0x80, 0x80));
    edit->SetEnabled(true);
    edit->GetDefaultCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, RGB(0x10, 0x20, 0x30));

    // A manager font by index replaces the face and size.
    const int index = static_cast<int>(window.pm.GetCustomFontCount());
    window.pm.AddFont(L"DejaVu Sans Mono", 12, false, false, true);
    edit->SetFont(index);
    edit->GetDefaultCharFormat(cf);
    EXPECT_EQ(std::wstring(cf.szFaceName), L"DejaVu Sans Mono");
    EXPECT_TRUE(cf.dwEffects & CFE_ITALIC);
    EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
    // 12 pixels at 96 pixels an inch are 12 × 15 = 180 twips.
    EXPECT_EQ(cf.yHeight, 180);
}

TEST_F(RichEditTest, ChildrenShareTheContentAreaSideBySide)
{
    RecordingEdit* edit = Open(LR"(<RecordingEdit name="edit" inset="10,10,10,10" childpadding="4">
        <Control name="fixed" width="30" /><Control name="rest" />
        <Control name="float" float="true" pos="0,0,8,8" /></RecordingEdit>)",
                               200, 100);
    ASSERT_NE(edit, nullptr);
    // The inset of 10 on each side leaves 10..190 by 10..90; the fixed child takes 30 pixels from
    // the left.
    EXPECT_EQ(window.pm.FindControl(L"fixed")->GetPos(), (RECT{10, 10, 40, 90}));
    // The rest starts after the fixed child and the child padding, 40 + 4 = 44, and fills up to
    // the right inset at 190.
    EXPECT_EQ(window.pm.FindControl(L"rest")->GetPos(), (RECT{44, 10, 190, 90}));
    // A floating child keeps its own pos and takes no part in the side-by-side layout.
    EXPECT_EQ(window.pm.FindControl(L"float")->GetPos(), (RECT{0, 0, 8, 8}));
    // The text area is the content area inside the inset, the same space the children are laid out
    // in.
    EXPECT_EQ(edit->TextArea(), (RECT{10, 10, 190, 90}));
}

} // namespace
