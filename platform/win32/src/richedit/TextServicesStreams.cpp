// Streams in and out, and setting the whole text (plain or RTF).
#include "richedit/TextServices.h"

#include "richedit/Rtf.h"

#include <stringapiset.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace win32::richedit {

namespace {

constexpr LONG kChunk = 4096;
// Pieces are gathered in blocks of this many bytes.
constexpr size_t kBlock = 64 * 1024;

// The code page of a text stream: the one named in the high word with
// SF_USECODEPAGE, else the ANSI code page.
UINT StreamCodePage(WPARAM format)
{
    return (format & SF_USECODEPAGE) ? static_cast<UINT>(HIWORD(format)) : CP_ACP;
}

bool IsWideStream(WPARAM format)
{
    return (format & SF_UNICODE) || ((format & SF_USECODEPAGE) && HIWORD(format) == 1200);
}

} // namespace

bool TextServices::SetTextOrRtf(const WCHAR* text, bool selectionOnly, Undo undo, bool readRtf)
{
    // Text that is RTF is read as RTF where the platform's rich edit reads
    // it so (WM_SETTEXT); TxSetText and UTF-16 EM_SETTEXTEX keep it as
    // characters.
    const size_t length = std::wcslen(text);
    Fragment fragment;
    bool rtf = false;
    if (readRtf && length >= 5 && std::wcsncmp(text, L"{\\rtf", 5) == 0) {
        std::string bytes;
        bytes.reserve(length);
        for (size_t i = 0; i < length; ++i)
            bytes.push_back(text[i] < 0x100 ? static_cast<char>(text[i]) : '?');
        rtf = ReadRtf(bytes, m_document, selectionOnly ? InsertionFormat() : 0, 0, fragment);
    }
    if (!rtf)
        fragment = MakeFragment(FoldLineBreaks(text, length), selectionOnly ? InsertionFormat() : 0);
    if (!selectionOnly) {
        if (rtf)
            fragment.DropClosingMark();
        ReplaceAll(std::move(fragment));
        return true;
    }
    const int cpMin = SelMin();
    const int before = m_document.TextLength();
    const int replaced = std::min(SelMax(), before) - cpMin;
    if (!ReplaceRange(cpMin, cpMin + replaced, std::move(fragment), undo, Source::Program))
        return false;
    const int end = cpMin + m_document.TextLength() - before + replaced;
    SetSelection(end, end);
    Invalidate();
    NotifyChange();
    return true;
}

LRESULT TextServices::StreamIn(WPARAM format, EDITSTREAM* stream)
{
    if (!stream || !stream->pfnCallback)
        return 0;
    stream->dwError = 0;
    // Pass 1: everything the callback gives, until it gives nothing. The
    // pieces go into blocks that are joined once at the end, so that a long
    // stream is not copied again each time one growing buffer moves.
    std::vector<std::string> blocks;
    size_t total = 0;
    for (;;) {
        if (blocks.empty() || blocks.back().size() + kChunk > kBlock) {
            blocks.emplace_back();
            blocks.back().reserve(kBlock);
        }
        std::string& block = blocks.back();
        const size_t at = block.size();
        block.resize(at + kChunk);
        LONG got = 0;
        const DWORD error = stream->pfnCallback(stream->dwCookie, reinterpret_cast<LPBYTE>(block.data() + at),
                                                kChunk, &got);
        got = std::clamp<LONG>(got, 0, kChunk);
        block.resize(at + static_cast<size_t>(got));
        total += static_cast<size_t>(got);
        if (error) {
            stream->dwError = error;
            break;
        }
        if (got == 0)
            break;
    }
    std::string bytes;
    if (blocks.size() == 1) {
        bytes = std::move(blocks.front());
    } else {
        bytes.reserve(total);
        for (const std::string& block : blocks)
            bytes += block;
    }
    blocks.clear();

    // Pass 2: the bytes as RTF or as text in its encoding.
    const bool selectionOnly = format & SFF_SELECTION;
    const int baseFormat = selectionOnly ? InsertionFormat() : 0;
    Fragment fragment;
    LRESULT count = 0;
    bool read = false;
    if ((format & 0xFF & ~(SF_UNICODE | SF_USECODEPAGE)) == SF_RTF ||
        (format & 0xFF & ~(SF_UNICODE | SF_USECODEPAGE)) == SF_RTFNOOBJS) {
        read = ReadRtf(bytes, m_document, baseFormat, 0, fragment);
        if (read && !IsRich())
            fragment = MakeFragment(fragment.text, 0);
        count = fragment.Length();
    }
    // Plain UTF-8 text for the whole document: its paragraphs keep to the
    // bytes they came in and are decoded when first read.
    const UINT codePage = StreamCodePage(format);
    if (!read && !selectionOnly && !IsWideStream(format) && (codePage == CP_ACP || codePage == CP_UTF8)) {
        const LRESULT read = static_cast<LRESULT>(bytes.size());
        auto shared = std::make_shared<const std::string>(std::move(bytes));
        std::vector<Utf8Line> lines;
        if (SplitUtf8Lines(*shared, lines)) {
            if (!IsMultiLine())
                lines.resize(1);
            AfterReplacingAll(m_document.ResetToLines(shared, lines, 0, 0));
            return read;
        }
        bytes = *shared;
    }
    if (!read) {
        std::wstring text;
        if (IsWideStream(format)) {
            const size_t units = bytes.size() / sizeof(WCHAR);
            text.resize(units);
            std::memcpy(text.data(), bytes.data(), units * sizeof(WCHAR));
            count = static_cast<LRESULT>(units);
        } else {
            const int wide = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
            text.resize(static_cast<size_t>(std::max(wide, 0)));
            if (wide > 0)
                MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), wide);
            count = static_cast<LRESULT>(bytes.size());
        }
        fragment = MakeFragment(FoldLineBreaks(text.data(), text.size()), baseFormat);
    }
    if (!selectionOnly) {
        if (read)
            fragment.DropClosingMark();
        ReplaceAll(std::move(fragment));
        return count;
    }
    const int cpMin = SelMin();
    const int before = m_document.TextLength();
    const int replaced = std::min(SelMax(), before) - cpMin;
    ReplaceRange(cpMin, cpMin + replaced, std::move(fragment), Undo::Record, Source::Program);
    const int end = cpMin + m_document.TextLength() - before + replaced;
    SetSelection(end, end);
    Invalidate();
    NotifyChange();
    return count;
}

LRESULT TextServices::StreamOut(WPARAM format, EDITSTREAM* stream)
{
    if (!stream || !stream->pfnCallback)
        return 0;
    stream->dwError = 0;
    const bool selectionOnly = format & SFF_SELECTION;
    const int cpMin = selectionOnly ? SelMin() : 0;
    const int cpMax = selectionOnly ? std::min(SelMax(), m_document.TextLength()) : m_document.TextLength();

    std::string bytes;
    const WPARAM kind = format & 0xFF & ~(SF_UNICODE | SF_USECODEPAGE);
    if (kind == SF_RTF || kind == SF_RTFNOOBJS) {
        bytes = WriteRtf(m_document, cpMin, cpMax);
    } else {
        const std::wstring text = WithCrLf(m_document.Text(cpMin, cpMax));
        if (IsWideStream(format)) {
            bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(WCHAR));
        } else {
            const UINT codePage = StreamCodePage(format);
            const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                                 nullptr, nullptr);
            bytes.resize(static_cast<size_t>(std::max(size, 0)));
            if (size > 0)
                WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                                    nullptr, nullptr);
        }
    }

    // The callback takes the bytes in pieces; it may take fewer than given.
    size_t written = 0;
    while (written < bytes.size()) {
        const LONG now = static_cast<LONG>(std::min<size_t>(bytes.size() - written, kChunk));
        LONG taken = 0;
        const DWORD error = stream->pfnCallback(stream->dwCookie, reinterpret_cast<LPBYTE>(bytes.data() + written),
                                                now, &taken);
        if (error) {
            stream->dwError = error;
            break;
        }
        if (taken <= 0)
            break;
        written += static_cast<size_t>(std::min(taken, now));
    }
    return static_cast<LRESULT>(written);
}

} // namespace win32::richedit
