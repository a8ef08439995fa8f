// Loading of skin documents: reading files and zip entries, turning their
// bytes into text, and handing the text to the parse (MarkupParser.cpp).
//
// UTF-8 documents are parsed in their byte form and widened afterwards: the
// parse then walks a quarter of the memory, and the widening is one
// streaming pass. The result is the same text and the same elements as
// widening first would give, because every character the syntax gives a
// meaning to is ASCII (see MarkupText.h).
#include "SkinUI/core/Markup.h"

#include "SkinUI/core/src/MarkupParser.h"
#include "SkinUI/core/src/MarkupText.h"

#include "SkinUI/render/ResourceFile.h"

#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace SkinUI {

namespace {

constexpr int kErrorMessageChars = 100;
constexpr int kErrorLocationChars = 50;

// Pass: decoding of the loaded bytes into wide text.

LPWSTR DecodeMultiByte(UINT codePage, const BYTE* bytes, DWORD size)
{
    if (size > static_cast<DWORD>(INT_MAX))
        return nullptr;
    // Neither UTF-8 nor any other multi-byte code page makes more characters
    // than it has bytes, so one conversion into a block of that size does
    // without a separate measuring pass.
    LPWSTR wide = AllocateMarkupText<WCHAR>(size);
    if (!wide)
        return nullptr;
    int count = 0;
    if (size > 0) {
        count = MultiByteToWideChar(codePage, 0, reinterpret_cast<LPCSTR>(bytes), static_cast<int>(size), wide,
                                    static_cast<int>(size));
        if (count <= 0) {
            free(wide);
            return nullptr;
        }
    }
    wide[count] = L'\0';
    return wide;
}

// UTF-16 units become the platform's wide characters: surrogate pairs are
// joined into one character and lone surrogates become U+FFFD.
LPWSTR DecodeUtf16(const BYTE* bytes, DWORD size, bool bigEndian)
{
    size_t units = size / 2;
    LPWSTR wide = AllocateMarkupText<WCHAR>(units);
    if (!wide)
        return nullptr;
    size_t out = 0;
    auto unitAt = [&](size_t i) -> unsigned {
        unsigned a = bytes[2 * i];
        unsigned b = bytes[2 * i + 1];
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    for (size_t i = 0; i < units; ++i) {
        unsigned unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            unsigned low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                wide[out++] = static_cast<WCHAR>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            unit = 0xFFFD;
        wide[out++] = static_cast<WCHAR>(unit);
    }
    wide[out] = L'\0';
    return wide;
}

} // namespace

CMarkup::CMarkup(LPCWSTR pstrXML)
    : m_pstrXML(nullptr), m_pElements(nullptr), m_nElements(0), m_nReservedElements(0), m_bPreserveWhitespace(true)
{
    m_szErrorMsg[0] = L'\0';
    m_szErrorXML[0] = L'\0';
    if (pstrXML)
        Load(pstrXML);
}

CMarkup::~CMarkup()
{
    Release();
}

void CMarkup::Release()
{
    free(m_pstrXML);
    free(m_pElements);
    m_pstrXML = nullptr;
    m_pElements = nullptr;
    m_nElements = 0;
    m_nReservedElements = 0;
}

bool CMarkup::Load(LPCWSTR pstrXML)
{
    Release();
    if (!pstrXML)
        return Failed(L"Error opening file");
    size_t length = wcslen(pstrXML);
    m_pstrXML = AllocateMarkupText<WCHAR>(length);
    if (!m_pstrXML)
        return Failed(L"Out of memory");
    wmemcpy(m_pstrXML, pstrXML, length + 1);
    if (!Parse()) {
        Release();
        return false;
    }
    return true;
}

bool CMarkup::LoadFromMem(const BYTE* pByte, DWORD dwSize, int encoding)
{
    Release();
    if (!pByte && dwSize > 0)
        return Failed(L"Could not read file");
    if (encoding == XMLFILE_ENCODING_UTF8) {
        if (dwSize > 2 && pByte[0] == 0xEF && pByte[1] == 0xBB && pByte[2] == 0xBF) {
            pByte += 3;
            dwSize -= 3;
        }
    }
    // UTF-8 text, and ANSI text where the ANSI code page is UTF-8, is parsed
    // in its byte form; the few documents that form cannot parse in place
    // are widened first like any other text.
    if (encoding == XMLFILE_ENCODING_UTF8 || (encoding == XMLFILE_ENCODING_ANSI && GetACP() == CP_UTF8)) {
        bool needsWideText = false;
        if (ParseUtf8(pByte, dwSize, &needsWideText))
            return true;
        Release();
        if (!needsWideText)
            return false;
    }
    if (encoding == XMLFILE_ENCODING_UTF8) {
        m_pstrXML = DecodeMultiByte(CP_UTF8, pByte, dwSize);
    } else if (encoding == XMLFILE_ENCODING_ANSI) {
        m_pstrXML = DecodeMultiByte(CP_ACP, pByte, dwSize);
    } else {
        // UTF-16 needs its byte order mark.
        if (dwSize < 2)
            return Failed(L"Unknown text encoding");
        bool bigEndian;
        if (pByte[0] == 0xFF && pByte[1] == 0xFE)
            bigEndian = false;
        else if (pByte[0] == 0xFE && pByte[1] == 0xFF)
            bigEndian = true;
        else
            return Failed(L"Unknown text encoding");
        m_pstrXML = DecodeUtf16(pByte + 2, dwSize - 2, bigEndian);
    }
    if (!m_pstrXML)
        return Failed(L"Could not convert text");
    if (!Parse()) {
        Release();
        return false;
    }
    return true;
}

bool CMarkup::LoadFromFile(LPCWSTR pstrFilename, int encoding)
{
    Release();
    if (!pstrFilename)
        return Failed(L"Error opening file");
    BYTE* bytes = nullptr;
    DWORD size = 0;
    switch (CResourceFile::Read(pstrFilename, kMaxFileSize, &bytes, &size)) {
    case CResourceFile::Status::Ok:
        break;
    case CResourceFile::Status::CannotOpenFile:
        return Failed(L"Error opening file");
    case CResourceFile::Status::CannotOpenZip:
        return Failed(L"Error opening zip file");
    case CResourceFile::Status::NotInZip:
        return Failed(L"Could not find ziped file");
    case CResourceFile::Status::Empty:
        return Failed(L"File is empty");
    case CResourceFile::Status::TooLarge:
        return Failed(L"File too large");
    case CResourceFile::Status::CannotRead:
        return Failed(L"Could not read file");
    case CResourceFile::Status::CannotUnzip:
        return Failed(L"Could not unzip file");
    case CResourceFile::Status::OutOfMemory:
        return Failed(L"Out of memory");
    }
    bool loaded = LoadFromMem(bytes, size, encoding);
    free(bytes);
    return loaded;
}

void CMarkup::GetLastErrorMessage(LPWSTR pstrMessage, SIZE_T cchMax) const
{
    if (pstrMessage && cchMax > 0)
        wcsncpy(pstrMessage, m_szErrorMsg, cchMax);
}

void CMarkup::GetLastErrorLocation(LPWSTR pstrSource, SIZE_T cchMax) const
{
    if (pstrSource && cchMax > 0)
        wcsncpy(pstrSource, m_szErrorXML, cchMax);
}

CMarkupNode CMarkup::GetRoot()
{
    if (m_nElements <= 1)
        return CMarkupNode();
    return CMarkupNode(this, 1);
}

bool CMarkup::Failed(LPCWSTR pstrError)
{
    return FailedAt(pstrError, static_cast<const WCHAR*>(nullptr));
}

bool CMarkup::FailedAt(LPCWSTR pstrError, const WCHAR* pstrLocation)
{
    wcsncpy(m_szErrorMsg, pstrError, kErrorMessageChars - 1);
    m_szErrorMsg[kErrorMessageChars - 1] = L'\0';
    if (pstrLocation)
        wcsncpy(m_szErrorXML, pstrLocation, kErrorLocationChars - 1);
    else
        m_szErrorXML[0] = L'\0';
    m_szErrorXML[kErrorLocationChars - 1] = L'\0';
    return false;
}

// The location of a failure in UTF-8 text is its first characters, widened
// as the whole text would have been.
bool CMarkup::FailedAt(LPCWSTR pstrError, const char* pstrLocation)
{
    constexpr size_t kMaxBytes = 4 * (kErrorLocationChars - 1);
    WCHAR szWide[kMaxBytes + 1];
    szWide[0] = L'\0';
    if (pstrLocation) {
        int cbLocation = static_cast<int>(strnlen(pstrLocation, kMaxBytes));
        if (cbLocation > 0) {
            int cchWide = MultiByteToWideChar(CP_UTF8, 0, pstrLocation, cbLocation, szWide, kMaxBytes);
            szWide[cchWide > 0 ? cchWide : 0] = L'\0';
        }
    }
    return FailedAt(pstrError, szWide);
}

bool CMarkup::ReserveElement(ULONG* index)
{
    if (m_nElements == 0)
        m_nReservedElements = 0;
    if (m_nElements >= m_nReservedElements) {
        ULONG grown = m_nReservedElements + m_nReservedElements / 2 + 500;
        if (grown < m_nReservedElements)
            return false;
        void* moved = realloc(m_pElements, sizeof(tagXMLELEMENT) * static_cast<size_t>(grown));
        if (!moved)
            return false;
        m_pElements = static_cast<tagXMLELEMENT*>(moved);
        m_nReservedElements = grown;
    }
    *index = m_nElements++;
    return true;
}

bool CMarkup::Parse()
{
    return CMarkupParser<WCHAR>(*this, m_pstrXML).Parse() == CMarkupParser<WCHAR>::Result::Parsed;
}

bool CMarkup::ParseUtf8(const BYTE* pByte, DWORD dwSize, bool* needsWideText)
{
    *needsWideText = false;
    if (dwSize > static_cast<DWORD>(INT_MAX))
        return Failed(L"Could not convert text");
    char* pstrText = AllocateMarkupText<char>(dwSize);
    if (!pstrText)
        return Failed(L"Out of memory");
    if (dwSize > 0)
        memcpy(pstrText, pByte, dwSize);
    auto result = CMarkupParser<char>(*this, pstrText).Parse();
    bool parsed = result == CMarkupParser<char>::Result::Parsed && WidenParsedText(pstrText, dwSize);
    free(pstrText);
    *needsWideText = result == CMarkupParser<char>::Result::NeedsWideText;
    return parsed;
}

// Pass: the parsed bytes become the document's wide text. Element offsets
// counted bytes; they are turned into character counts unless every byte
// became one character.
bool CMarkup::WidenParsedText(const char* pstrText, DWORD dwSize)
{
    assert(!m_pstrXML);
    LPWSTR pstrWide = AllocateMarkupText<WCHAR>(dwSize);
    if (!pstrWide)
        return Failed(L"Out of memory");
    int cchWide = 0;
    if (dwSize > 0) {
        cchWide = MultiByteToWideChar(CP_UTF8, 0, pstrText, static_cast<int>(dwSize), pstrWide,
                                      static_cast<int>(dwSize));
        if (cchWide <= 0) {
            free(pstrWide);
            return Failed(L"Could not convert text");
        }
    }
    pstrWide[cchWide] = L'\0';
    if (static_cast<DWORD>(cchWide) != dwSize) {
        // Offsets rise through the array: each element's name, then its
        // data, before the next element's name. Every offset is where a
        // character starts, so counting the characters of the bytes between
        // two of them gives the distance in the wide text.
        ULONG ibDone = 0;
        ULONG ichDone = 0;
        auto remap = [&](ULONG& offset) {
            assert(offset >= ibDone);
            if (offset > ibDone)
                ichDone += static_cast<ULONG>(MultiByteToWideChar(CP_UTF8, 0, pstrText + ibDone,
                                                                  static_cast<int>(offset - ibDone), nullptr, 0));
            ibDone = offset;
            offset = ichDone;
        };
        for (ULONG i = 1; i < m_nElements; ++i) {
            remap(m_pElements[i].iStart);
            remap(m_pElements[i].iData);
        }
    }
    m_pstrXML = pstrWide;
    return true;
}

} // namespace SkinUI
