#include "SkinUI/render/src/HtmlTextToken.h"

namespace SkinUI::html {

namespace {

bool IsTagLetter(WCHAR ch)
{
    return ch >= L'a' && ch <= L'z';
}

// The characters up to and including the next closing bracket, or up to
// the end of the text when none follows.
int LengthToClose(LPCWSTR p)
{
    int n = 0;
    while (p[n] && !IsCloseBracket(p[n]))
        ++n;
    return p[n] ? n + 1 : n;
}

// The escape that starts at p, or 0.
WCHAR EscapeAt(LPCWSTR p)
{
    if (p[0] == L'<' && (p[1] == L'{' || p[1] == L'}') && p[2] == L'>')
        return p[1];
    if (p[0] == L'{' && (p[1] == L'<' || p[1] == L'>') && p[2] == L'}')
        return p[1];
    return 0;
}

// A run goes on to the end of the text or a line feed; outside raw text it
// stops before the next bracket, inside it before </r>. Its first
// character always belongs to it, so a bracket that opens nothing is text.
TToken ReadRun(LPCWSTR p, bool bRaw)
{
    TToken token;
    token.kind = TokenKind::Run;
    int n = 1;
    while (p[n] && p[n] != L'\n') {
        if (bRaw ? IsRawEnd(p + n) : IsOpenBracket(p[n]))
            break;
        ++n;
    }
    token.length = n;
    token.endsRaw = bRaw && IsRawEnd(p + n);
    return token;
}

} // namespace

bool IsRawEnd(LPCWSTR p)
{
    return IsOpenBracket(p[0]) && p[1] == L'/' && p[2] == L'r' && IsCloseBracket(p[3]);
}

TToken ReadToken(LPCWSTR p, bool bRaw)
{
    TToken token;
    if (!p || !*p)
        return token;
    if (*p == L'\n') {
        token.kind = TokenKind::LineFeed;
        token.length = 1;
        return token;
    }
    if (bRaw) {
        if (IsRawEnd(p)) {
            token.kind = TokenKind::RawEnd;
            token.length = kRawEndLength;
            return token;
        }
        return ReadRun(p, true);
    }
    if (*p == L' ') {
        token.kind = TokenKind::Space;
        token.length = 1;
        return token;
    }
    if (!IsOpenBracket(*p))
        return ReadRun(p, false);

    if (WCHAR ch = EscapeAt(p)) {
        token.kind = TokenKind::Escape;
        token.letter = ch;
        token.length = 3;
        return token;
    }
    if (p[1] == L'/' && IsTagLetter(p[2])) {
        token.kind = TokenKind::CloseTag;
        token.letter = p[2];
        token.length = 3 + LengthToClose(p + 3);
        return token;
    }
    if (IsTagLetter(p[1]) && (p[2] == L' ' || IsCloseBracket(p[2]))) {
        token.kind = TokenKind::OpenTag;
        token.letter = p[1];
        if (p[2] == L' ') {
            token.argument = p + 3;
            int n = 0;
            while (token.argument[n] && !IsCloseBracket(token.argument[n]))
                ++n;
            token.argumentLength = n;
            token.length = 3 + n + (token.argument[n] ? 1 : 0);
        } else {
            token.argument = p + 2;
            token.length = 3;
        }
        return token;
    }
    return ReadRun(p, false);
}

} // namespace SkinUI::html
