// The rich edit's text operations: each is one message to the text
// services, and answers its neutral value without them.
#include "SkinUI/control/RichEditUI.h"

#include "SkinUI/control/TxtWinHost.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace SkinUI {

namespace {

// A wide-text buffer of count characters and the terminating zero.
std::vector<WCHAR> TextBuffer(LONG count)
{
    // Any count at or below zero gives a one-character buffer, and each buffer holds one more zero
    // than it has characters: a count of 5 gives 6 WCHARs.
    return std::vector<WCHAR>(static_cast<size_t>(count > 0 ? count : 0) + 1, L'\0');
}

// The message's answer, 0 when the services did not handle it.
template <class Edit>
LRESULT Answer(const Edit& edit, UINT msg, WPARAM wparam, LPARAM lparam)
{
    // TxSendMessage returns without writing the result when there is no host, so the 0 set here is
    // the answer then.
    LRESULT lResult = 0;
    edit.TxSendMessage(msg, wparam, lparam, &lResult);
    return lResult;
}

} // namespace

// Text.

CSkinString CRichEditUI::GetText() const
{
    // Without the text services the text last given to SetText stands in for the edit's contents.
    if (!m_pTwh)
        return m_sText;
    // The length is asked for in the same code page that GETTEXTEX names below, so the count and
    // the copied text measure the same units.
    const LONG lLen = GetTextLength(GTL_DEFAULT);
    std::vector<WCHAR> buffer = TextBuffer(lLen);
    // The buffer's size goes in bytes, and WCHAR is the platform's.
    GETTEXTEX gt = {};
    gt.flags = GT_DEFAULT;
    // One more WCHAR than the length: 10 characters give a buffer of 11 WCHARs, so cb is 22 bytes.
    gt.cb = static_cast<DWORD>(buffer.size() * sizeof(WCHAR));
    gt.codepage = 1200;
    const LRESULT copied = Answer(*this, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gt),
                                  reinterpret_cast<LPARAM>(buffer.data()));
    // The last WCHAR is set to zero again, so the buffer ends in a zero even if the services
    // filled every character.
    buffer.back() = L'\0';
    // The string's length comes from the count the services report, not from a search for the
    // terminator; a negative answer gives an empty string.
    return CSkinString(buffer.data(), static_cast<int>(copied < 0 ? 0 : copied));
}

void CRichEditUI::SetText(LPCWSTR pstrText)
{
    // The text is stored before the host is checked, so GetText without a host returns what was
    // set last.
    m_sText = pstrText;
    if (!m_pTwh)
        return;
    m_pTwh->SetColor(m_dwTextColor);
    // Text that starts with the five characters {\rtf goes whole to the host's SetText; all other
    // text replaces the whole selection.
    if (pstrText && std::wcsncmp(pstrText, L"{\\rtf", 5) == 0) {
        m_pTwh->SetText(pstrText);
        return;
    }
    // Selecting from 0 to -1 covers all the text, and ReplaceSel is told the change cannot be
    // undone.
    SetSel(0, -1);
    ReplaceSel(pstrText, false);
}

LONG CRichEditUI::GetTextLength(DWORD dwFlags) const
{
    GETTEXTLENGTHEX textLenEx = {};
    textLenEx.flags = dwFlags;
    textLenEx.codepage = 1200;
    LRESULT lResult = 0;
    // Any answer other than S_OK, including no host, makes the length 0.
    if (TxSendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&textLenEx), 0, &lResult) != S_OK)
        return 0;
    return static_cast<LONG>(lResult);
}

CSkinString CRichEditUI::GetTextRange(LONG nStartChar, LONG nEndChar) const
{
    if (!m_pTwh)
        return CSkinString();
    // -1 as the end stands for the end of the text.
    if (nEndChar < 0)
        nEndChar = GetTextLength();
    // The range runs from start to end: a start of 3 with an end of 2, or any negative start,
    // gives an empty string and sends nothing.
    if (nStartChar < 0 || nEndChar < nStartChar)
        return CSkinString();
    // A range of 2 to 7 gives a buffer of 5 characters and the terminator.
    std::vector<WCHAR> buffer = TextBuffer(nEndChar - nStartChar);
    TEXTRANGEW tr = {};
    tr.chrg.cpMin = nStartChar;
    tr.chrg.cpMax = nEndChar;
    tr.lpstrText = buffer.data();
    const LRESULT copied = Answer(*this, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr));
    return CSkinString(buffer.data(), static_cast<int>(copied < 0 ? 0 : copied));
}

void CRichEditUI::AppendText(LPCWSTR pstrText, bool bCanUndo)
{
    SetSel(-1, -1);
    ReplaceSel(pstrText, bCanUndo);
}

void CRichEditUI::InsertText(LONG nInsertAfterChar, LPCWSTR pstrText, bool bCanUndo)
{
    // An empty selection at the given place makes ReplaceSel insert without removing any text.
    SetSel(nInsertAfterChar, nInsertAfterChar);
    ReplaceSel(pstrText, bCanUndo);
}

void CRichEditUI::ReplaceSel(LPCWSTR lpszNewText, bool bCanUndo)
{
    // The undo flag travels in wParam and the text pointer in lParam.
    TxSendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText), nullptr);
}

void CRichEditUI::ReplaceSelW(LPCWSTR lpszNewText, bool bCanUndo)
{
    ReplaceSel(lpszNewText, bCanUndo);
}

bool CRichEditUI::GetModify() const
{
    return Answer(*this, EM_GETMODIFY, 0, 0) != 0;
}

void CRichEditUI::SetModify(bool bModified) const
{
    TxSendMessage(EM_SETMODIFY, bModified, 0, nullptr);
}

// Selection.

void CRichEditUI::GetSel(CHARRANGE& cr) const
{
    // The range starts at 0 to 0, so without the services GetSel reports an empty range at the
    // start.
    cr = CHARRANGE{0, 0};
    TxSendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr), nullptr);
}

void CRichEditUI::GetSel(LONG& nStartChar, LONG& nEndChar) const
{
    CHARRANGE cr;
    GetSel(cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
}

int CRichEditUI::SetSel(CHARRANGE& cr)
{
    return static_cast<int>(Answer(*this, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)));
}

int CRichEditUI::SetSel(LONG nStartChar, LONG nEndChar)
{
    CHARRANGE cr = {nStartChar, nEndChar};
    return SetSel(cr);
}

int CRichEditUI::SetSelAll()
{
    return SetSel(0, -1);
}

int CRichEditUI::SetSelNone()
{
    return SetSel(-1, 0);
}

CSkinString CRichEditUI::GetSelText() const
{
    if (!m_pTwh)
        return CSkinString();
    CHARRANGE cr;
    GetSel(cr);
    // The buffer is sized from the selection just read: a selection of 4 to 9 gives 5 characters
    // and the terminator.
    std::vector<WCHAR> buffer = TextBuffer(cr.cpMax - cr.cpMin);
    const LRESULT copied = Answer(*this, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    return CSkinString(buffer.data(), static_cast<int>(copied < 0 ? 0 : copied));
}

WORD CRichEditUI::GetSelectionType() const
{
    return static_cast<WORD>(Answer(*this, EM_SELECTIONTYPE, 0, 0));
}

void CRichEditUI::HideSelection(bool bHide, bool bChangeStyle)
{
    TxSendMessage(EM_HIDESELECTION, bHide, bChangeStyle, nullptr);
}

// The clipboard and undo.

void CRichEditUI::Cut()
{
    TxSendMessage(WM_CUT, 0, 0, nullptr);
}

void CRichEditUI::Copy()
{
    TxSendMessage(WM_COPY, 0, 0, nullptr);
}

void CRichEditUI::Paste()
{
    TxSendMessage(WM_PASTE, 0, 0, nullptr);
}

void CRichEditUI::Clear()
{
    TxSendMessage(WM_CLEAR, 0, 0, nullptr);
}

bool CRichEditUI::Undo()
{
    return Answer(*this, EM_UNDO, 0, 0) != 0;
}

bool CRichEditUI::Redo()
{
    return Answer(*this, EM_REDO, 0, 0) != 0;
}

void CRichEditUI::EmptyUndoBuffer()
{
    TxSendMessage(EM_EMPTYUNDOBUFFER, 0, 0, nullptr);
}

UINT CRichEditUI::SetUndoLimit(UINT nLimit)
{
    return static_cast<UINT>(Answer(*this, EM_SETUNDOLIMIT, nLimit, 0));
}

// Lines and positions.

CSkinString CRichEditUI::GetLine(int nIndex, int nMaxLength) const
{
    if (!m_pTwh || nMaxLength <= 0)
        return CSkinString();
    // The buffer's first WORD tells the services its room.
    std::vector<WCHAR> buffer = TextBuffer(nMaxLength);
    // The room is a WORD, so lengths above 0xFFFF are cut to 0xFFFF: 70000 gives 65535; memcpy
    // writes it into the buffer's first WCHAR.
    const WORD room = static_cast<WORD>(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
    std::memcpy(buffer.data(), &room, sizeof(room));
    const LRESULT copied = Answer(*this, EM_GETLINE, static_cast<WPARAM>(nIndex),
                                  reinterpret_cast<LPARAM>(buffer.data()));
    // The count is kept between 0 and nMaxLength, so the string never reads past the characters
    // the buffer holds.
    const int count = static_cast<int>(copied < 0 ? 0 : (copied > nMaxLength ? nMaxLength : copied));
    return CSkinString(buffer.data(), count);
}

int CRichEditUI::GetLineCount() const
{
    return static_cast<int>(Answer(*this, EM_GETLINECOUNT, 0, 0));
}

int CRichEditUI::LineIndex(int nLine) const
{
    // Casting through INT_PTR sign-extends, so a negative line such as -1 reaches the services as
    // an all-ones WPARAM rather than a small positive number.
    return static_cast<int>(Answer(*this, EM_LINEINDEX, static_cast<WPARAM>(static_cast<INT_PTR>(nLine)), 0));
}

int CRichEditUI::LineLength(int nLine) const
{
    return static_cast<int>(Answer(*this, EM_LINELENGTH, static_cast<WPARAM>(static_cast<INT_PTR>(nLine)), 0));
}

int CRichEditUI::LineFromChar(LONG nIndex) const
{
    return static_cast<int>(Answer(*this, EM_EXLINEFROMCHAR, 0, nIndex));
}

bool CRichEditUI::LineScroll(int nLines, int nChars)
{
    // The character count goes in wParam and the line count in lParam.
    return Answer(*this, EM_LINESCROLL, static_cast<WPARAM>(static_cast<INT_PTR>(nChars)), nLines) != 0;
}

void CRichEditUI::ScrollCaret()
{
    TxSendMessage(EM_SCROLLCARET, 0, 0, nullptr);
}

LONG CRichEditUI::CharFromPos(POINT pt) const
{
    POINTL ptl = {pt.x, pt.y};
    // Without a host the answer is 0, the same as the first character.
    if (!m_pTwh)
        return 0;
    return static_cast<LONG>(Answer(*this, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&ptl)));
}

POINT CRichEditUI::PosFromChar(UINT nChar) const
{
    POINTL ptl = {0, 0};
    // wParam carries the point to fill and lParam the character; without the services the point
    // stays at 0, 0.
    TxSendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&ptl), nChar, nullptr);
    return POINT{ptl.x, ptl.y};
}

POINT CRichEditUI::GetCharPos(LONG lChar) const
{
    return PosFromChar(static_cast<UINT>(lChar));
}

// Formats.

DWORD CRichEditUI::GetDefaultCharFormat(CHARFORMAT2W& cf) const
{
    // Each format call sets cbSize itself, so callers need only fill the fields and masks they
    // use.
    cf.cbSize = sizeof(CHARFORMAT2W);
    return static_cast<DWORD>(Answer(*this, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

bool CRichEditUI::SetDefaultCharFormat(CHARFORMAT2W& cf)
{
    cf.cbSize = sizeof(CHARFORMAT2W);
    return Answer(*this, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)) != 0;
}

DWORD CRichEditUI::GetSelectionCharFormat(CHARFORMAT2W& cf) const
{
    cf.cbSize = sizeof(CHARFORMAT2W);
    return static_cast<DWORD>(Answer(*this, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

bool CRichEditUI::SetSelectionCharFormat(CHARFORMAT2W& cf)
{
    cf.cbSize = sizeof(CHARFORMAT2W);
    return Answer(*this, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)) != 0;
}

bool CRichEditUI::SetWordCharFormat(CHARFORMAT2W& cf)
{
    cf.cbSize = sizeof(CHARFORMAT2W);
    return Answer(*this, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&cf)) != 0;
}

DWORD CRichEditUI::GetParaFormat(PARAFORMAT2& pf) const
{
    pf.cbSize = sizeof(PARAFORMAT2);
    return static_cast<DWORD>(Answer(*this, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

bool CRichEditUI::SetParaFormat(PARAFORMAT2& pf)
{
    pf.cbSize = sizeof(PARAFORMAT2);
    return Answer(*this, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)) != 0;
}

// Settings of the text services.

DWORD CRichEditUI::GetEventMask() const
{
    return static_cast<DWORD>(Answer(*this, EM_GETEVENTMASK, 0, 0));
}

DWORD CRichEditUI::SetEventMask(DWORD dwEventMask)
{
    return static_cast<DWORD>(Answer(*this, EM_SETEVENTMASK, 0, static_cast<LPARAM>(dwEventMask)));
}

bool CRichEditUI::GetAutoURLDetect() const
{
    return Answer(*this, EM_GETAUTOURLDETECT, 0, 0) != 0;
}

bool CRichEditUI::SetAutoURLDetect(bool bAutoDetect)
{
    LRESULT lResult = 0;
    // True only when the services handled the message and answered 0.
    if (TxSendMessage(EM_AUTOURLDETECT, bAutoDetect, 0, &lResult) != S_OK)
        return false;
    return lResult == 0;
}

bool CRichEditUI::SetDropAcceptFile(bool)
{
    LRESULT lResult = 0;
    if (TxSendMessage(EM_SETEVENTMASK, 0, ENM_DROPFILES | ENM_LINK, &lResult) != S_OK)
        return false;
    return lResult == 0;
}

bool CRichEditUI::GetZoom(int& nNum, int& nDen) const
{
    return Answer(*this, EM_GETZOOM, reinterpret_cast<WPARAM>(&nNum), reinterpret_cast<LPARAM>(&nDen)) != 0;
}

bool CRichEditUI::SetZoom(int nNum, int nDen)
{
    // Both numerator and denominator must lie from 0 to kMaxZoom; outside that range nothing is
    // sent and the answer is false.
    if (nNum < 0 || nNum > kMaxZoom || nDen < 0 || nDen > kMaxZoom)
        return false;
    return Answer(*this, EM_SETZOOM, static_cast<WPARAM>(nNum), nDen) != 0;
}

bool CRichEditUI::SetZoomOff()
{
    // A numerator and denominator of 0 ask the services to turn zoom off.
    return Answer(*this, EM_SETZOOM, 0, 0) != 0;
}

LONG CRichEditUI::StreamIn(int nFormat, EDITSTREAM& es)
{
    // The format goes in wParam and the stream's callback structure in lParam; without the
    // services the answer is 0.
    return static_cast<LONG>(Answer(*this, EM_STREAMIN, static_cast<WPARAM>(nFormat), reinterpret_cast<LPARAM>(&es)));
}

LONG CRichEditUI::StreamOut(int nFormat, EDITSTREAM& es)
{
    return static_cast<LONG>(
        Answer(*this, EM_STREAMOUT, static_cast<WPARAM>(nFormat), reinterpret_cast<LPARAM>(&es)));
}

} // namespace SkinUI
