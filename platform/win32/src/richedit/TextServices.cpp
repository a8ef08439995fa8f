// The text services' interface, the host's properties, edits, drawing,
// scrolling and the caret.
#include "richedit/TextServices.h"

#include "gdi/DcCairo.h"

#include <wingdi.h>
#include <winuser.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cwchar>

// The interface identifiers that QueryInterface compares against; they are declared extern "C" so
// that they link under their plain names.
extern "C" const IID IID_ITextServices = {0x8d33f740, 0xcf58, 0x11ce, {0xa8, 0x9d, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};
extern "C" const IID IID_ITextHost = {0xc5bdd8d0, 0xd26e, 0x11ce, {0xa8, 0x9e, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};

namespace win32::richedit {

namespace {

// Every bit set. Passed as the host's property mask, it asks for all property bits. Passed as the
// constructor's changed mask, it makes ReadHostProperties read every property once.
constexpr DWORD kAllBits = 0xFFFFFFFF;

} // namespace

TextServices::TextServices(ITextHost* host)
    : m_host(host)
{
    // The view lays out m_document and holds on to it; the measuring view made in TxGetNaturalSize
    // does the same.
    m_view = std::make_unique<TextView>(m_document);
    // With every bit named, this loads the maximum length, scroll-bar styles, password character,
    // both default formats and the client rectangle, not only the property bits. The view's
    // settings are brought in line with them later, on activation or on a property change.
    ReadHostProperties(kAllBits);
    // Bars start hidden; one the host keeps shown without text to scroll
    // hears at once that it starts disabled.
    if (m_scrollBars & ES_DISABLENOSCROLL) {
        if (m_scrollBars & WS_VSCROLL)
            m_host->TxEnableScrollBar(SB_VERT, ESB_DISABLE_BOTH);
        if (m_scrollBars & WS_HSCROLL)
            m_host->TxEnableScrollBar(SB_HORZ, ESB_DISABLE_BOTH);
    }
}

// The views are owned through unique_ptr and go with the object.
TextServices::~TextServices() = default;

// Only IUnknown and ITextServices are answered, and both get the same pointer, so comparing
// unknowns for identity works. The pointer returned carries its own reference, as COM requires.
HRESULT STDMETHODCALLTYPE TextServices::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ITextServices) {
        *ppv = static_cast<ITextServices*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// Returns the count after the increment.
ULONG STDMETHODCALLTYPE TextServices::AddRef()
{
    return ++m_references;
}

ULONG STDMETHODCALLTYPE TextServices::Release()
{
    // The count is read into a local first, because after delete this the member no longer exists.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

// ---------------------------------------------------------------------------
// The host's properties.

void TextServices::ReadHostProperties(DWORD changed)
{
    // The property bits are read back on every call, whatever `changed` names; if the host fails,
    // the earlier bits stay.
    DWORD bits = 0;
    if (SUCCEEDED(m_host->TxGetPropertyBits(kAllBits, &bits)))
        m_bits = bits;
    // Each property below is read only when its change bit is set, and a failing host call leaves
    // the old value in place.
    if (changed & TXTBIT_MAXLENGTHCHANGE) {
        DWORD length = 0;
        if (SUCCEEDED(m_host->TxGetMaxLength(&length)))
            m_maxLength = length;
    }
    if (changed & TXTBIT_SCROLLBARCHANGE) {
        DWORD bars = 0;
        if (SUCCEEDED(m_host->TxGetScrollBars(&bars)))
            m_scrollBars = bars;
    }
    if (changed & TXTBIT_USEPASSWORD) {
        TCHAR character = 0;
        // Zero when the password bit is off or the host fails; UpdateViewSettings then turns a
        // zero under TXTBIT_USEPASSWORD into '*'.
        m_passwordChar = Has(TXTBIT_USEPASSWORD) && SUCCEEDED(m_host->TxGetPasswordChar(&character)) ? character : 0;
    }
    // The host's defaults name what they set; the rest stays as it was.
    auto readDefault = [](auto* record, auto& table, auto apply) {
        // A host may answer with a null record, which leaves the default untouched.
        if (!record)
            return;
        // Only the declared structure's bytes are copied, so cbSize is set to that size. The apply
        // function then reads no member of a larger structure that the copy lacks, and a host
        // record carrying a different cbSize is still read.
        auto copy = *record;
        copy.cbSize = sizeof copy;
        // Merging starts from the current default, so properties outside the record's mask keep
        // their values. The merged whole replaces index 0 only if apply accepted the size.
        auto merged = table[0];
        if (apply(&copy, merged))
            table.SetDefault(merged);
    };
    if (changed & TXTBIT_CHARFORMATCHANGE) {
        const CHARFORMATW* format = nullptr;
        if (SUCCEEDED(m_host->TxGetCharFormat(&format)))
            readDefault(format, m_document.CharFormats(), ApplyCharFormat);
    }
    if (changed & TXTBIT_PARAFORMATCHANGE) {
        const PARAFORMAT* format = nullptr;
        if (SUCCEEDED(m_host->TxGetParaFormat(&format)))
            readDefault(format, m_document.ParaFormats(), ApplyParaFormat);
    }
    if (changed & TXTBIT_CLIENTRECTCHANGE) {
        RECT client {};
        if (SUCCEEDED(m_host->TxGetClientRect(&client)))
            m_client = client;
    }
}

void TextServices::UpdateViewSettings()
{
    // A copy of the current settings: only the five fields set below can change, and the rest
    // carry over.
    ViewSettings settings = m_view->Settings();
    // Wrapping needs a multi-line control, the host's word-wrap bit and m_noWrapTarget clear.
    const bool wrap = IsMultiLine() && Has(TXTBIT_WORDWRAP) && !m_noWrapTarget;
    // A width of 0 means no wrapping, so a zero or negative client width under wrapping is raised
    // to 1 rather than switching wrapping off.
    settings.wrapWidth = wrap ? std::max(1, ClientWidth()) : 0;
    // For example, 3/2 gives a zoom of 1.5; a zero or negative denominator gives 1.0.
    settings.zoom = m_zoomDenominator > 0 ? double(m_zoomNumerator) / m_zoomDenominator : 1.0;
    settings.autoColor = m_host->TxGetSysColor(COLOR_WINDOWTEXT);
    settings.autoUrl = m_autoUrl;
    settings.passwordChar = Has(TXTBIT_USEPASSWORD) ? (m_passwordChar ? m_passwordChar : L'*') : 0;
    const ViewSettings& old = m_view->Settings();
    // Settings are pushed only when something differs, so an unchanged call keeps the view's
    // layout. m_measure is dropped too, because it copies the view's settings when it is made.
    if (settings.wrapWidth != old.wrapWidth || settings.zoom != old.zoom || settings.autoColor != old.autoColor ||
        settings.autoUrl != old.autoUrl || settings.passwordChar != old.passwordChar) {
        m_view->SetSettings(settings);
        m_measure.reset();
    }
}

HRESULT STDMETHODCALLTYPE TextServices::OnTxPropertyBitsChange(DWORD dwMask, DWORD dwBits)
{
    // The host is the authority on every bit: they are read back from it
    // rather than taken from dwBits.
    (void)dwBits;
    // Only the properties whose change bits are in the mask are read again.
    ReadHostProperties(dwMask);
    // A changed default format can change every run that uses index 0, so the whole layout is
    // stale.
    if (dwMask & (TXTBIT_CHARFORMATCHANGE | TXTBIT_PARAFORMATCHANGE)) {
        m_view->InvalidateAll();
        m_measure.reset();
    }
    // The text is replaced by itself in format 0. This goes straight to the document and the view,
    // not through ReplaceRange, so no undo action is recorded and the modified flag stays as it
    // was; the repaint comes from Invalidate below.
    if ((dwMask & TXTBIT_RICHTEXT) && !IsRich()) {
        // Plain text has one format: what was formatted takes the default.
        Fragment plain = MakeFragment(m_document.Text(0, m_document.TextLength()), 0);
        const ParagraphChange change = m_document.Replace(0, m_document.TextLength(), plain);
        m_view->Apply(change);
        m_measure.reset();
    }
    // Leaving multi-line mode cuts the text at its first paragraph mark. For example, "ab\rcd"
    // becomes "ab": the range from 2 to the end is replaced with nothing.
    if ((dwMask & TXTBIT_MULTILINE) && !IsMultiLine()) {
        const std::wstring text = m_document.Text(0, m_document.TextLength());
        const size_t mark = text.find(L'\r');
        if (mark != std::wstring::npos)
            ApplyChange(m_document.Replace(static_cast<int>(mark), m_document.TextLength(), Fragment()));
    }
    UpdateViewSettings();
    // The layout may have shrunk. With a total of 500 and a client height of 200 the scroll can be
    // at most 300; with a total of 150 it goes back to 0.
    m_scrollY = std::clamp(m_scrollY, 0, std::max(0, m_view->TotalHeight() - ClientHeight()));
    UpdateScrollBars();
    UpdateCaret();
    Invalidate();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TextServices::OnTxInPlaceActivate(LPCRECT prcClient)
{
    m_inPlaceActive = true;
    // Without a rectangle from the caller, the host's rectangle is read; its result is not
    // checked.
    if (prcClient)
        m_client = *prcClient;
    else
        m_host->TxGetClientRect(&m_client);
    // Settings come first, because the bars and the caret read a layout whose wrap width follows
    // the client rectangle.
    UpdateViewSettings();
    UpdateScrollBars();
    UpdateCaret();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TextServices::OnTxInPlaceDeactivate()
{
    m_inPlaceActive = false;
    // m_caretShown is cleared so that UpdateCaret creates the caret afresh on the next activation.
    if (m_caretShown) {
        m_host->TxShowCaret(FALSE);
        m_caretShown = false;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TextServices::OnTxUIActivate()
{
    // Nothing to do on UI activation; success is reported.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TextServices::OnTxUIDeactivate()
{
    return S_OK;
}

// ---------------------------------------------------------------------------
// Text and formats.

Fragment TextServices::MakeFragment(std::wstring text, int format) const
{
    // Plain text holds one format, so any index passed while the control is not rich becomes 0,
    // the default.
    return Fragment::Plain(std::move(text), IsRich() ? format : 0, 0);
}

void TextServices::KeepFirstLine(Fragment& fragment) const
{
    // Multi-line controls keep the fragment whole.
    if (IsMultiLine())
        return;
    const size_t mark = fragment.text.find(L'\r');
    if (mark == std::wstring::npos)
        return;
    // For example, "one\rtwo" keeps its first three characters.
    fragment.Truncate(static_cast<int>(mark));
}

// Characters below 0x20 other than the breaks and NUL, and characters from 0xD800 up, pass through
// ValidCharacter. For example, "a\r\nb\nc" of length 6 folds to "a\rb\rc" of length 5.
std::wstring TextServices::FoldLineBreaks(const WCHAR* text, size_t length) const
{
    // "\r\n", a lone "\n" and a lone "\r" each end a paragraph.
    // Written through a pointer into room for every character: the folded
    // text is never longer than the text.
    std::wstring folded(length, L'\0');
    // Each input character yields at most one output character, so writing through the pointer
    // stays inside the buffer.
    WCHAR* out = folded.data();
    for (size_t i = 0; i < length; ++i) {
        const WCHAR c = text[i];
        if (c >= 0x20 && c < 0xD800) {
            *out++ = c;
        } else if (c == L'\r') {
            // The pair "\r\n" consumes two input characters and writes one.
            if (i + 1 < length && text[i + 1] == L'\n')
                ++i;
            *out++ = L'\r';
        } else if (c == L'\n') {
            *out++ = L'\r';
        } else if (c == 0) {
            // A NUL ends the text; whatever follows it is dropped.
            break;
        } else {
            *out++ = ValidCharacter(c);
        }
    }
    // Trims the buffer to what was actually written.
    folded.resize(static_cast<size_t>(out - folded.data()));
    return folded;
}

int TextServices::InsertionFormat() const
{
    // A format that SetCharFormat set for an empty selection, or for the end of the text, waits
    // here until something is inserted or the selection is reset; -1 means none is pending.
    if (m_insertFormat >= 0)
        return m_insertFormat;
    // The format of the character before the caret, or at it at the start
    // of a paragraph.
    const int cp = SelMin();
    const int paragraph = m_document.ParagraphOf(cp);
    if (cp > m_document.ParagraphStart(paragraph))
        return m_document.FormatAt(cp - 1);
    return m_document.FormatAt(cp);
}

void TextServices::ApplyChange(const ParagraphChange& change)
{
    // The measuring view was laid out before the change, so it is discarded.
    m_view->Apply(change);
    m_measure.reset();
    // Whatever changed, the selection stays within the text; callers that
    // move it afterwards do so from here.
    m_anchor = std::min(m_anchor, m_document.Length());
    // Clamped to Length(), the same bound SetSelection uses.
    m_active = std::min(m_active, m_document.Length());
    // What changed is shown: a typed character moves no selection and
    // scrolls nothing, so nothing else would repaint it.
    InvalidateFrom(change.first);
}

bool TextServices::ReplaceRange(int cpMin, int cpMax, Fragment fragment, Undo undo, Source source)
{
    // cpMin is clamped first and cpMax is kept at or above it. For example, (8, 3) on a text of
    // length 5 becomes the empty range (5, 5). Both stay within TextLength(), so the final mark is
    // never replaced.
    cpMin = std::clamp(cpMin, 0, m_document.TextLength());
    cpMax = std::clamp(cpMax, cpMin, m_document.TextLength());
    // Read-only stops only the user's edits; programmatic ones go through.
    if (source == Source::User && IsReadOnly())
        return false;

    // The first-line cut comes before the limit check, so the limit is measured on what would
    // actually go in.
    KeepFirstLine(fragment);
    // What the user types or pastes stops at the text limit.
    if (source == Source::User) {
        // For example, with a limit of 100, a text of 98 and 3 characters selected, room is 100 -
        // 95 = 5. A fragment of 7 sends EN_MAXTEXT and is cut to 5. With no room at all, nothing
        // changes, the selected text stays, and false is returned.
        const long room = static_cast<long>(m_maxLength) - (m_document.TextLength() - (cpMax - cpMin));
        if (fragment.Length() > room) {
            NotifyMaxText();
            if (room <= 0)
                return false;
            fragment.Truncate(static_cast<int>(room));
        }
    }
    // Replacing nothing with nothing succeeds with no undo action and no modified flag.
    if (cpMin == cpMax && fragment.Length() == 0)
        return true;

    // Undo: typing goes on in the last action while it can.
    if (undo != Undo::None && m_undo.Limit() > 0) {
        // Only an insertion that is typed, with an empty range, can extend an earlier action;
        // TypingAt gives that action for cpMin, or null.
        UndoAction* typing = undo == Undo::Typing && cpMin == cpMax ? m_undo.TypingAt(cpMin) : nullptr;
        if (typing) {
            Fragment& after = typing->after;
            after.text += fragment.text;
            // A run is joined onto the last run when both have the same format, so typing "abc" in
            // one format leaves one run of 3 instead of three runs of 1.
            for (const Run& run : fragment.runs) {
                if (!after.runs.empty() && after.runs.back().format == run.format)
                    after.runs.back().length += run.length;
                else
                    after.runs.push_back(run);
            }
            after.paraFormats.insert(after.paraFormats.end(), fragment.paraFormats.begin(), fragment.paraFormats.end());
        } else {
            UndoAction action;
            action.cp = cpMin;
            // The replaced text is copied before Replace runs, while it is still in the document.
            action.before = m_document.Copy(cpMin, cpMax);
            action.after = fragment;
            action.typing = undo == Undo::Typing;
            m_undo.Push(std::move(action));
        }
    } else if (undo == Undo::None) {
        // An unrecorded change ends the typing chain, so later typing starts a new action instead
        // of extending one that would replay over changed text.
        m_undo.StopTyping();
    }

    ApplyChange(m_document.Replace(cpMin, cpMax, fragment));
    m_modified = true;
    return true;
}

bool TextServices::ReplaceSelectionWithText(std::wstring text, Undo undo, Source source)
{
    // The format is read before the replace, because the replace changes the character before the
    // caret.
    const int format = InsertionFormat();
    const int cpMin = SelMin();
    const int cpMax = std::min(SelMax(), m_document.TextLength());
    Fragment fragment = MakeFragment(std::move(text), format);
    const int length = m_document.TextLength();
    if (!ReplaceRange(cpMin, cpMax, std::move(fragment), undo, source))
        return false;
    // The inserted length is derived from the change in text length, because ReplaceRange may have
    // cut the fragment. For example, with a text of 10, selection [2, 5) and 7 characters cut to
    // 4, the new length is 11, so inserted = 11 - 10 + 3 = 4 and the caret lands at 6.
    const int inserted = m_document.TextLength() - length + (cpMax - cpMin);
    // The pending format has been used by this insertion.
    m_insertFormat = -1;
    // Passing on whether this is typing keeps SetSelection from ending the typing chain between
    // keystrokes.
    SetSelection(cpMin + inserted, cpMin + inserted, true, undo == Undo::Typing);
    NotifyChange();
    return true;
}

void TextServices::ReplaceAll(Fragment fragment)
{
    // No read-only check, no limit check and no undo action here; only the first-line rule
    // applies.
    KeepFirstLine(fragment);
    ParagraphChange change = m_document.Replace(0, m_document.TextLength(), fragment);
    // A negative trailingParaFormat leaves the last paragraph's format as Replace left it.
    if (fragment.trailingParaFormat >= 0) {
        const int last = m_document.ParagraphCount() - 1;
        m_document.SetParaFormat(last, last, fragment.trailingParaFormat);
    }
    AfterReplacingAll(change);
}

void TextServices::AfterReplacingAll(const ParagraphChange& change)
{
    // The state is reset as for a new document: undo history, pending format, selection, scroll
    // and the modified flag.
    m_undo.Clear();
    ApplyChange(change);
    m_insertFormat = -1;
    m_anchor = m_active = 0;
    m_scrollX = m_scrollY = 0;
    // Set to match the new selection, so a later NotifySelectionChange reports only a move away
    // from 0.
    m_reportedSelection = {0, 0};
    m_modified = false;
    UpdateScrollBars();
    UpdateCaret();
    Invalidate();
    NotifyChange();
}

void TextServices::Replay(const UndoAction& action, bool backwards)
{
    // A paragraph action stores one format index per paragraph, starting at firstParagraph, and
    // they are set back one paragraph at a time.
    if (action.kind == UndoAction::Kind::Paragraphs) {
        const std::vector<int>& formats = backwards ? action.formatsBefore : action.formatsAfter;
        for (size_t i = 0; i < formats.size(); ++i) {
            const int paragraph = action.firstParagraph + static_cast<int>(i);
            ApplyChange(m_document.SetParaFormat(paragraph, paragraph, formats[i]));
        }
    } else {
        // Example: an action at cp 4 with before "xy" and after "abc". Undo replaces [4, 7) with
        // "xy" and leaves the caret at 6; redo replaces [4, 6) with "abc" and leaves it at 7. A
        // format-only action selects [4, 7) instead.
        const Fragment& now = backwards ? action.after : action.before;
        const Fragment& then = backwards ? action.before : action.after;
        ApplyChange(m_document.Replace(action.cp, action.cp + now.Length(), then));
        // A change of formats selects what it changed; text leaves the caret
        // after what it put back.
        const int end = action.cp + then.Length();
        SetSelection(action.formatOnly ? action.cp : end, end);
    }
    // Both undo and redo mark the text as modified.
    m_modified = true;
    Invalidate();
    NotifyChange();
}

bool TextServices::DoUndo()
{
    if (!m_undo.CanUndo())
        return false;
    UndoAction action = m_undo.TakeUndo();
    Replay(action, true);
    // The action is moved to the redo side only after it has been replayed.
    m_undo.PushRedo(std::move(action));
    return true;
}

bool TextServices::DoRedo()
{
    if (!m_undo.CanRedo())
        return false;
    UndoAction action = m_undo.TakeRedo();
    Replay(action, false);
    // Push is not used here, so the redo actions still waiting stay available.
    m_undo.PushUndoKeepingRedo(std::move(action));
    return true;
}

LRESULT TextServices::GetCharFormat(WPARAM scope, CHARFORMATW* format)
{
    // Only the two structure sizes are accepted; anything else returns 0, an empty mask.
    if (!format || (format->cbSize != sizeof(CHARFORMATW) && format->cbSize != sizeof(CHARFORMAT2W)))
        return 0;
    // The default, and plain text, report the whole default format with every kept bit valid.
    if (scope == SCF_DEFAULT || !IsRich()) {
        FillCharFormat(m_document.CharFormats()[0], format);
        format->dwMask = kCharMaskKept;
    } else {
        const int cpMin = SelMin();
        const int cpMax = std::min(SelMax(), m_document.TextLength());
        if (cpMin >= cpMax) {
            // An empty selection reports the format that typing would insert.
            const int index = InsertionFormat();
            FillCharFormat(m_document.CharFormats()[index], format);
            format->dwMask = kCharMaskKept;
        } else {
            const int first = m_document.FormatAt(cpMin);
            DWORD mask = kCharMaskKept;
            // The callback's first argument is a format index. The mask keeps only the bits where
            // every run agrees with the first: runs that are bold and bold-italic keep CFM_BOLD
            // and lose CFM_ITALIC.
            m_document.ForEachRun(cpMin, cpMax, [&](int run, int, int) {
                mask &= AgreeingCharMask(m_document.CharFormats()[first], m_document.CharFormats()[run]);
            });
            FillCharFormat(m_document.CharFormats()[first], format);
            format->dwMask = mask;
        }
        // Links found in the text show as the link effect.
        CHARRANGE link {};
        // Links the view finds are not stored as effects. An empty selection shows the link at the
        // caret; a range shows it only when one link starting at cpMin reaches cpMax.
        if (m_view->LinkAt(cpMin, link) && (cpMin < cpMax ? link.cpMax >= cpMax : true))
            format->dwEffects |= CFE_LINK;
    }
    // A caller with the smaller structure gets no mask bits for members it does not have.
    if (format->cbSize == sizeof(CHARFORMATW))
        format->dwMask &= CFM_ALL;
    const DWORD mask = format->dwMask;
    // The mask that was filled is also the return value.
    return static_cast<LRESULT>(mask);
}

LRESULT TextServices::SetCharFormat(WPARAM scope, const CHARFORMATW* format)
{
    if (!format || (format->cbSize != sizeof(CHARFORMATW) && format->cbSize != sizeof(CHARFORMAT2W)))
        return 0;
    // The default format, and every format of plain text.
    if (scope == SCF_DEFAULT || !IsRich()) {
        CharFormat changed = m_document.CharFormats()[0];
        // The size was checked above, so the result of the apply is not needed.
        ApplyCharFormat(format, changed);
        SetDefaultCharFormat(changed);
        return 1;
    }
    // SCF_ALL covers everything up to Length(), including the final mark, so the pending format
    // below is set too.
    int cpMin = 0, cpMax = m_document.Length();
    if (!(scope & SCF_ALL)) {
        cpMin = SelMin();
        cpMax = SelMax();
        // SCF_WORD with an empty selection widens to the word around the caret; if that word is
        // empty, the insertion format changes instead.
        if ((scope & SCF_WORD) && cpMin == cpMax) {
            auto word = WordAround(cpMin);
            cpMin = word.first;
            cpMax = word.second;
        }
        if (cpMin == cpMax) {
            // An empty selection changes what typing will insert.
            CharFormat changed = m_document.CharFormats()[InsertionFormat()];
            ApplyCharFormat(format, changed);
            m_insertFormat = m_document.CharFormats().Intern(changed);
            return 1;
        }
    }
    // The final mark is not copied; the block further down handles it.
    const int textEnd = std::min(cpMax, m_document.TextLength());
    if (cpMin < textEnd) {
        Fragment fragment = m_document.Copy(cpMin, textEnd);
        for (Run& run : fragment.runs) {
            // Each run is changed from its own format, so properties outside the mask stay per
            // run: a bold run and an italic run given one colour stay bold and italic.
            CharFormat changed = m_document.CharFormats()[run.format];
            ApplyCharFormat(format, changed);
            run.format = m_document.CharFormats().Intern(changed);
        }
        UndoAction action;
        action.cp = cpMin;
        // A second copy of the same range is taken, because `fragment` above has already been
        // changed.
        action.before = m_document.Copy(cpMin, textEnd);
        action.after = fragment;
        action.formatOnly = true;
        // With an undo limit of 0 the action is discarded.
        if (m_undo.Limit() > 0)
            m_undo.Push(std::move(action));
        ApplyChange(m_document.Replace(cpMin, textEnd, fragment));
    }
    // Reached when the range got to the final mark, as with SCF_ALL or a selection that ends
    // there.
    if (cpMax >= m_document.Length()) {
        // The final mark takes the format too, so that what is typed at the
        // end has it.
        CharFormat changed = m_document.CharFormats()[m_document.FormatAt(m_document.TextLength())];
        ApplyCharFormat(format, changed);
        m_insertFormat = m_document.CharFormats().Intern(changed);
    }
    m_modified = true;
    Invalidate();
    NotifyChange();
    UpdateCaret();
    return 1;
}

void TextServices::SetDefaultCharFormat(const CharFormat& format)
{
    // Index 0 is replaced in place, so every run using it changes and the whole layout is invalid.
    m_document.CharFormats().SetDefault(format);
    m_view->InvalidateAll();
    m_measure.reset();
    UpdateScrollBars();
    UpdateCaret();
    Invalidate();
}

void TextServices::SetDefaultFromFont(HFONT font)
{
    LOGFONTW logFont {};
    if (!font || !GetObjectW(font, sizeof logFont, &logFont))
        return;
    CharFormat changed = m_document.CharFormats()[0];
    changed.face = logFont.lfFaceName;
    // Heights are pixels at 96 dots an inch; a negative height is the
    // character height, which is what the services keep.
    changed.height = std::max<LONG>(20, std::abs(logFont.lfHeight) * 1440 / 96);
    // Weights fold to two values: 600 becomes normal and 700 or more becomes bold.
    changed.weight = logFont.lfWeight >= FW_BOLD ? FW_BOLD : FW_NORMAL;
    // Only the italic, underline and strikeout bits are taken from the font; the other effect
    // bits, such as the automatic colours, stay.
    changed.effects = (changed.effects & ~(CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT)) |
                      (logFont.lfItalic ? CFE_ITALIC : 0) | (logFont.lfUnderline ? CFE_UNDERLINE : 0) |
                      (logFont.lfStrikeOut ? CFE_STRIKEOUT : 0);
    changed.charSet = logFont.lfCharSet;
    changed.pitchAndFamily = logFont.lfPitchAndFamily;
    SetDefaultCharFormat(changed);
}

LRESULT TextServices::GetParaFormat(PARAFORMAT* format)
{
    if (!format || (format->cbSize != sizeof(PARAFORMAT) && format->cbSize != sizeof(PARAFORMAT2)))
        return 0;
    const int first = m_document.ParagraphOf(SelMin());
    // When the selection is not empty, its last character decides the last paragraph. For example,
    // [0, 10) with paragraph 1 starting at 10 covers only paragraph 0.
    const int last = m_document.ParagraphOf(std::max(SelMin(), SelMax() - (SelMax() > SelMin() ? 1 : 0)));
    const ParaFormat& firstFormat = m_document.ParaFormats()[m_document.ParagraphAt(first).paraFormat];
    DWORD mask = kParaMaskKept;
    // The mask keeps only the properties on which every covered paragraph agrees with the first.
    for (int i = first + 1; i <= last; ++i)
        mask &= AgreeingParaMask(firstFormat, m_document.ParaFormats()[m_document.ParagraphAt(i).paraFormat]);
    FillParaFormat(firstFormat, format);
    format->dwMask = mask;
    return static_cast<LRESULT>(mask);
}

LRESULT TextServices::SetParaFormat(const PARAFORMAT* format)
{
    if (!format || (format->cbSize != sizeof(PARAFORMAT) && format->cbSize != sizeof(PARAFORMAT2)))
        return 0;
    const int first = m_document.ParagraphOf(SelMin());
    // The paragraph range is chosen the same way as in GetParaFormat.
    const int last = m_document.ParagraphOf(std::max(SelMin(), SelMax() - (SelMax() > SelMin() ? 1 : 0)));
    UndoAction action;
    action.kind = UndoAction::Kind::Paragraphs;
    action.firstParagraph = first;
    for (int i = first; i <= last; ++i) {
        const int old = m_document.ParagraphAt(i).paraFormat;
        ParaFormat changed = m_document.ParaFormats()[old];
        // Each paragraph is changed from its own format, so properties outside the mask stay per
        // paragraph.
        ApplyParaFormat(format, changed);
        const int made = m_document.ParaFormats().Intern(changed);
        action.formatsBefore.push_back(old);
        action.formatsAfter.push_back(made);
        ApplyChange(m_document.SetParaFormat(i, i, made));
    }
    // Equal formats intern to the same index, so a change that alters nothing leaves no undo
    // action.
    if (action.formatsBefore != action.formatsAfter && m_undo.Limit() > 0)
        m_undo.Push(std::move(action));
    m_modified = true;
    UpdateScrollBars();
    UpdateCaret();
    Invalidate();
    NotifyChange();
    return 1;
}

// ---------------------------------------------------------------------------
// Selection.

void TextServices::SetSelection(int anchor, int active, bool scroll, bool typing)
{
    // Both ends are clamped to Length(), so they may sit on the final mark.
    const int end = m_document.Length();
    anchor = std::clamp(anchor, 0, end);
    active = std::clamp(active, 0, end);
    if (anchor != m_anchor || active != m_active) {
        // The pending insertion format survives only a move from one non-empty selection to
        // another.
        if (anchor == active || m_anchor == m_active)
            m_insertFormat = -1;
        const bool wasEmpty = m_anchor == m_active;
        m_anchor = anchor;
        m_active = active;
        // A repaint is needed only when a highlighted range is drawn before or after the move; a
        // caret-to-caret move is handled by UpdateCaret.
        if (!wasEmpty || anchor != active)
            Invalidate();
        if (!typing)
            m_undo.StopTyping();
    }
    // Scrolling comes before UpdateCaret, so the caret is placed at the new scroll.
    if (scroll)
        ScrollCaretIntoView();
    UpdateCaret();
    // NotifySelectionChange sends nothing if the range is unchanged.
    NotifySelectionChange();
}

void TextServices::SetSelectionFromRange(LONG cpMin, LONG cpMax)
{
    const int length = m_document.TextLength();
    // (-1, -1) and any negative start put the caret at the end; -1 as the
    // end selects through the final mark.
    if (cpMin < 0) {
        // For example, (-1, -1) and (-3, 7) both put the caret at the end of the text.
        SetSelection(length, length);
        return;
    }
    // For example, (3, -1) selects from 3 through the final mark, at length + 1. A start after the
    // end is kept as it is, so the range can run backwards.
    if (cpMax < 0 || cpMax > length + 1)
        cpMax = length + 1;
    cpMin = std::min<LONG>(cpMin, length + 1);
    SetSelection(static_cast<int>(cpMin), static_cast<int>(cpMax));
    m_goalX = -1;
}

// ---------------------------------------------------------------------------
// Notifications.

void TextServices::NotifyChange()
{
    if (m_eventMask & ENM_CHANGE) {
        CHANGENOTIFY change {CN_TEXTCHANGED, nullptr};
        m_host->TxNotify(EN_CHANGE, &change);
    }
    // The resize request has its own mask check and is looked at on every change.
    NotifyRequestResize();
}

void TextServices::NotifySelectionChange()
{
    const CHARRANGE now {SelMin(), SelMax()};
    // The reported range is kept up to date even while ENM_SELCHANGE is off, so turning the mask
    // on later reports only later moves.
    if (now.cpMin == m_reportedSelection.cpMin && now.cpMax == m_reportedSelection.cpMax)
        return;
    m_reportedSelection = now;
    if (!(m_eventMask & ENM_SELCHANGE))
        return;
    SELCHANGE change {};
    change.chrg = now;
    const int count = now.cpMax - now.cpMin;
    // For example, 0 characters give SEL_EMPTY, 1 gives SEL_TEXT and 5 give SEL_TEXT |
    // SEL_MULTICHAR.
    change.seltyp = count == 0 ? SEL_EMPTY : count == 1 ? SEL_TEXT : SEL_TEXT | SEL_MULTICHAR;
    m_host->TxNotify(EN_SELCHANGE, &change);
}

void TextServices::NotifyMaxText()
{
    // Sent whatever the event mask holds.
    m_host->TxNotify(EN_MAXTEXT, nullptr);
}

void TextServices::NotifyRequestResize()
{
    if (!(m_eventMask & ENM_REQUESTRESIZE))
        return;
    const int height = m_view->TotalHeight();
    // Sent only when the total height differs from the last one reported.
    if (height == m_naturalHeight)
        return;
    m_naturalHeight = height;
    REQRESIZE request {};
    request.rc = m_client;
    // The client's left, right and top are kept; for example, a top of 10 and a height of 120 ask
    // for a bottom of 130.
    request.rc.bottom = m_client.top + height;
    m_host->TxNotify(EN_REQUESTRESIZE, &request);
}

// ---------------------------------------------------------------------------
// Scrolling and the caret.

int TextServices::LineStep()
{
    // The height of the line at the top of the view, never less than 1.
    return std::max(1, m_view->LineHeight(m_view->LineOfPosition(m_view->PositionFromPoint(0, m_scrollY))));
}

void TextServices::ScrollTo(int x, int y)
{
    const int maxY = std::max(0, m_view->TotalHeight() - ClientHeight());
    // Wrapped text never scrolls sideways. The +2 matches the widths used by UpdateScrollBars and
    // TxGetHScroll: a widest line of 500 and a client width of 300 allow up to 202.
    const int maxX = m_view->Settings().wrapWidth > 0 ? 0 : std::max(0, m_view->WidestLine() + 2 - ClientWidth());
    x = std::clamp(x, 0, maxX);
    y = std::clamp(y, 0, maxY);
    // An unchanged position updates no bars and repaints nothing.
    if (x == m_scrollX && y == m_scrollY)
        return;
    m_scrollX = x;
    m_scrollY = y;
    UpdateScrollBars();
    UpdateCaret();
    Invalidate();
}

void TextServices::ScrollCaretIntoView()
{
    // A view with no area has nothing to bring the caret into.
    if (ClientHeight() <= 0 || ClientWidth() <= 0)
        return;
    const RECT caret = m_view->CaretRect(m_active);
    int x = m_scrollX, y = m_scrollY;
    // Vertically, the view moves just far enough to show the whole caret.
    if (caret.top < y)
        y = caret.top;
    else if (caret.bottom > y + ClientHeight())
        y = caret.bottom - ClientHeight();
    if (m_view->Settings().wrapWidth <= 0) {
        // Horizontally, it jumps by a third of the width. For example, with a width of 300, x at
        // 100 and the caret's right at 410, x becomes 410 - 300 + 100 = 210.
        if (caret.left < x)
            x = std::max(0, caret.left - ClientWidth() / 3);
        else if (caret.right > x + ClientWidth())
            x = caret.right - ClientWidth() + ClientWidth() / 3;
    }
    ScrollTo(x, y);
}

// Whether a bar is wanted follows the text whether the services are active
// or not, and the host hears only of a change: a disabled-when-idle bar is
// enabled or disabled, any other is enabled and shown, or hidden. Ranges and
// positions are given while active.
void TextServices::UpdateScrollBars()
{
    // With neither bar style, there is nothing to keep.
    if (!(m_scrollBars & (WS_VSCROLL | WS_HSCROLL)))
        return;
    // Whether the text is taller than the view is measured, not estimated:
    // an estimate that the first paint corrects would take the bar back
    // then, and the host would lay itself out again for nothing. Measuring
    // first also keeps the range beside it on the same side of the page.
    const bool tall = (m_scrollBars & WS_VSCROLL) && m_view->TallerThan(ClientHeight());
    const int total = m_view->TotalHeight();
    assert(tall == (total > ClientHeight()) || !(m_scrollBars & WS_VSCROLL));
    const int wide = m_view->Settings().wrapWidth > 0 ? ClientWidth() : m_view->WidestLine() + 2;
    const struct {
        int bar;
        DWORD style;
        int content;
        bool needed;
        int position;
    } bars[] = {
        {SB_VERT, WS_VSCROLL, total, tall, m_scrollY},
        {SB_HORZ, WS_HSCROLL, wide, wide > ClientWidth(), m_scrollX},
    };
    for (const auto& bar : bars) {
        if (!(m_scrollBars & bar.style))
            continue;
        const bool needed = bar.needed;
        // Visibility is tracked per SB_ constant; the host is called only when the need changes.
        if (m_barVisible[bar.bar] != needed) {
            m_barVisible[bar.bar] = needed;
            // Under ES_DISABLENOSCROLL the bar stays shown and is only enabled or disabled;
            // otherwise it is enabled before it is shown, and it is hidden without being disabled.
            if (m_scrollBars & ES_DISABLENOSCROLL) {
                m_host->TxEnableScrollBar(bar.bar, needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
            } else {
                if (needed)
                    m_host->TxEnableScrollBar(bar.bar, ESB_ENABLE_BOTH);
                m_host->TxShowScrollBar(bar.bar, needed);
            }
        }
        if (!m_inPlaceActive)
            continue;
        // The range runs from 0 to the content size, and it and the position are sent only when
        // they differ from the last values sent.
        if (m_shownRange[bar.bar] != bar.content) {
            m_shownRange[bar.bar] = bar.content;
            m_host->TxSetScrollRange(bar.bar, 0, bar.content, TRUE);
        }
        if (m_shownPos[bar.bar] != bar.position) {
            m_shownPos[bar.bar] = bar.position;
            m_host->TxSetScrollPos(bar.bar, bar.position, TRUE);
        }
    }
}

void TextServices::UpdateCaret()
{
    if (!m_inPlaceActive)
        return;
    // A caret is shown only when focused, with an empty selection that is not hidden.
    const bool want = m_focused && m_anchor == m_active && !m_selectionHidden;
    if (!want) {
        if (m_caretShown) {
            m_host->TxShowCaret(FALSE);
            m_caretShown = false;
        }
        return;
    }
    const RECT caret = m_view->CaretRect(m_active);
    const int height = caret.bottom - caret.top;
    // A new caret is made when the height changes or none is shown. CreateCaret leaves a caret
    // hidden, so m_caretShown is cleared and the caret is shown again below.
    if (height != m_caretHeight || !m_caretShown) {
        m_host->TxCreateCaret(nullptr, 1, height);
        m_caretHeight = height;
        m_caretShown = false;
    }
    // The caret rectangle is in document coordinates and is turned into client coordinates here.
    const POINT at = ToClient(caret.left, caret.top);
    m_host->TxSetCaretPos(at.x, at.y);
    if (!m_caretShown) {
        m_host->TxShowCaret(TRUE);
        m_caretShown = true;
    }
}

void TextServices::Invalidate()
{
    // The whole client area is invalidated, without erasing.
    if (m_inPlaceActive)
        m_host->TxInvalidateRect(nullptr, FALSE);
}

void TextServices::InvalidateFrom(int paragraph)
{
    if (!m_inPlaceActive || IsRectEmpty(&m_client))
        return;
    // The paragraph index is kept within the document, even when it is empty.
    const int last = m_document.ParagraphCount() - 1;
    // For example, with a client from 0 to 300, a paragraph top of 450 and a scroll of 200, the
    // area is [250, 300). A paragraph above the view clamps to the client top, and one below it
    // invalidates nothing.
    const int top = m_client.top + m_view->ParagraphTop(std::clamp(paragraph, 0, std::max(last, 0))) - m_scrollY;
    if (top >= m_client.bottom)
        return;
    RECT area = m_client;
    area.top = std::max<LONG>(m_client.top, top);
    m_host->TxInvalidateRect(&area, FALSE);
}

// ---------------------------------------------------------------------------
// Drawing.

HRESULT STDMETHODCALLTYPE TextServices::TxDraw(DWORD dwDrawAspect, LONG, void*, DVTARGETDEVICE*, HDC hdcDraw, HDC,
                                               LPCRECTL lprcBounds, LPCRECTL, LPRECT lprcUpdate,
                                               BOOL(CALLBACK*)(DWORD), DWORD, LONG lViewId)
{
    // Only content and print drawing are offered.
    if (dwDrawAspect != DVASPECT_CONTENT && dwDrawAspect != DVASPECT_DOCPRINT)
        return E_INVALIDARG;
    RECT bounds;
    if (lprcBounds)
        bounds = *lprcBounds;
    else if (m_inPlaceActive && lViewId == TXTVIEW_ACTIVE)
        bounds = m_client;
    else
        return E_INVALIDARG;
    // Bounds that move or resize the active view move its client rectangle.
    if (lprcBounds && m_inPlaceActive && lViewId == TXTVIEW_ACTIVE && !EqualRect(&bounds, &m_client)) {
        m_client = bounds;
        UpdateViewSettings();
        UpdateScrollBars();
        UpdateCaret();
    }
    // Cairo draws onto the given DC; FinishCairo is called on every path once a context exists.
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = win32::CreateCairoForDC(hdcDraw, &surface);
    if (!cr)
        return E_INVALIDARG;
    RECT area = bounds;
    if (lprcUpdate)
        IntersectRect(&area, &bounds, lprcUpdate);
    if (!IsRectEmpty(&area)) {
        cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
        cairo_clip(cr);
        TXTBACKSTYLE style = TXTBACK_OPAQUE;
        // If the host call fails, the style stays opaque.
        m_host->TxGetBackStyle(&style);
        if (style == TXTBACK_OPAQUE) {
            const COLORREF color = m_useSystemBackground ? m_host->TxGetSysColor(COLOR_WINDOW) : m_background;
            cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
            cairo_paint(cr);
        }
        const bool inactive = lViewId != TXTVIEW_ACTIVE;
        // Views other than the active one are drawn from the top of the text, unscrolled.
        const int scrollX = inactive ? 0 : m_scrollX;
        const int scrollY = inactive ? 0 : m_scrollY;
        // Without focus, the selection is still drawn unless the host set TXTBIT_HIDESELECTION.
        const bool showSelection = !m_selectionHidden && (m_focused || !Has(TXTBIT_HIDESELECTION));
        TextView::Colors colors {m_host->TxGetSysColor(COLOR_HIGHLIGHT), m_host->TxGetSysColor(COLOR_HIGHLIGHTTEXT)};
        // The vertical range is given in document coordinates: a bounds top of 50, an area top of
        // 80 and a scroll of 100 draw from 130.
        m_view->Draw(cr, bounds.left - scrollX, bounds.top - scrollY, area.top - bounds.top + scrollY,
                     area.bottom - bounds.top + scrollY, showSelection ? SelMin() : 0, showSelection ? SelMax() : 0,
                     colors);
    }
    win32::FinishCairo(cr, surface);
    return S_OK;
}

namespace {

// A scroll bar's state as the host asks for it: any pointer may be null.
HRESULT AnswerScroll(LONG content, LONG position, LONG page, LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                     BOOL* pfEnabled)
{
    if (plMin)
        *plMin = 0;
    if (plMax)
        *plMax = content;
    if (plPos)
        *plPos = position;
    if (plPage)
        *plPage = page;
    // A bar is enabled only when the content is larger than the page.
    if (pfEnabled)
        *pfEnabled = content > page;
    return S_OK;
}

} // namespace

HRESULT STDMETHODCALLTYPE TextServices::TxGetHScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                                                     BOOL* pfEnabled)
{
    // The same width rule as UpdateScrollBars, so the host's answer matches the range that was
    // sent.
    const int wide = m_view->Settings().wrapWidth > 0 ? ClientWidth() : m_view->WidestLine() + 2;
    return AnswerScroll(wide, m_scrollX, ClientWidth(), plMin, plMax, plPos, plPage, pfEnabled);
}

HRESULT STDMETHODCALLTYPE TextServices::TxGetVScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                                                     BOOL* pfEnabled)
{
    return AnswerScroll(m_view->TotalHeight(), m_scrollY, ClientHeight(), plMin, plMax, plPos, plPage, pfEnabled);
}

HRESULT STDMETHODCALLTYPE TextServices::OnTxSetCursor(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC,
                                                      LPCRECT lprcClient, INT x, INT y)
{
    const RECT client = lprcClient ? *lprcClient : m_client;
    const POINT point {x, y};
    // Outside the client rectangle, S_FALSE leaves the cursor to the host.
    if (!PtInRect(&client, point))
        return S_FALSE;
    const POINT at = ToDocument(x, y);
    CHARRANGE link {};
    const bool overLink = m_view->LinkAt(m_view->PositionFromPoint(at.x, at.y), link);
    // Links get the hand cursor; other text gets the I-beam and is flagged as text.
    m_host->TxSetCursor(LoadCursorW(nullptr, overLink ? IDC_HAND : IDC_IBEAM), !overLink);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TextServices::TxQueryHitPoint(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC,
                                                        LPCRECT lprcClient, INT x, INT y, DWORD* pHitResult)
{
    if (!pHitResult)
        return E_INVALIDARG;
    const RECT client = lprcClient ? *lprcClient : m_client;
    const POINT point {x, y};
    *pHitResult = PtInRect(&client, point) ? TXTHITRESULT_HIT : TXTHITRESULT_NOHIT;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TextServices::TxGetText(BSTR* pbstrText)
{
    if (!pbstrText)
        return E_INVALIDARG;
    const std::wstring text = m_document.Text(0, m_document.TextLength());
    *pbstrText = text.empty() ? nullptr : SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
    return text.empty() || *pbstrText ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE TextServices::TxSetText(LPCWSTR pszText)
{
    // The text is taken as characters, even when it is RTF.
    SetTextOrRtf(pszText ? pszText : L"", false, Undo::None, false);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TextServices::TxGetCurTargetX(LONG* x)
{
    if (!x)
        return E_INVALIDARG;
    *x = m_view->CaretRect(m_active).left;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TextServices::TxGetBaseLinePos(LONG*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TextServices::TxGetNaturalSize(DWORD dwAspect, HDC, HDC, DVTARGETDEVICE*, DWORD,
                                                         const SIZEL*, LONG* pwidth, LONG* pheight)
{
    if (dwAspect != DVASPECT_CONTENT || !pwidth || !pheight)
        return E_INVALIDARG;
    // The height the text takes at the given width, laid out apart from
    // the view so that the view keeps its own width. The measuring view is
    // kept until the text or the settings change: a host asks again at
    // each layout and paint, mostly at the same width.
    ViewSettings settings = m_view->Settings();
    if (settings.wrapWidth > 0)
        settings.wrapWidth = std::max<LONG>(1, *pwidth);
    if (!m_measure) {
        m_measure = std::make_unique<TextView>(m_document);
        m_measure->SetSettings(settings);
    } else if (m_measure->Settings().wrapWidth != settings.wrapWidth) {
        m_measure->SetSettings(settings);
    }
    TextView& measure = *m_measure;
    for (int i = 0; i < m_document.ParagraphCount(); ++i)
        measure.ParagraphHeight(i), measure.CaretRect(m_document.ParagraphStart(i));
    *pheight = measure.TotalHeight();
    if (settings.wrapWidth <= 0)
        *pwidth = measure.WidestLine();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TextServices::TxGetDropTarget(IDropTarget** ppDropTarget)
{
    // No drop target is offered, so the out pointer is cleared.
    if (ppDropTarget)
        *ppDropTarget = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TextServices::TxGetCachedSize(DWORD* pdwWidth, DWORD* pdwHeight)
{
    // The cached size is the client size, with negative sizes given as 0.
    if (pdwWidth)
        *pdwWidth = static_cast<DWORD>(std::max(0, ClientWidth()));
    if (pdwHeight)
        *pdwHeight = static_cast<DWORD>(std::max(0, ClientHeight()));
    return S_OK;
}

} // namespace win32::richedit

extern "C" HRESULT WINAPI CreateTextServices(IUnknown* punkOuter, ITextHost* pITextHost, IUnknown** ppUnk)
{
    if (!ppUnk)
        return E_INVALIDARG;
    *ppUnk = nullptr;
    if (!pITextHost)
        return E_INVALIDARG;
    // Aggregation is not offered: the services are their own unknown.
    if (punkOuter)
        return E_INVALIDARG;
    auto* services = new win32::richedit::TextServices(pITextHost);
    *ppUnk = static_cast<ITextServices*>(services);
    return S_OK;
}
