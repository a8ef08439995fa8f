// The tokens of the HTML-like text language: opening and closing tags of
// one lower-case letter, the four bracket escapes, spaces, line feeds and
// runs of plain characters. A tag opens with '<' or '{' and closes with '>'
// or '}', the two kinds mixed freely; inside raw text (<r> .. </r>) only
// the closing </r> is a tag.
#pragma once

#include <windows.h>

namespace SkinUI::html {

enum class TokenKind {
    End,        // the end of the text
    LineFeed,   // '\n'
    Space,      // one ' ' outside raw text
    OpenTag,    // <x> or <x argument>
    CloseTag,   // </x>
    Escape,     // <{> <}> {<} {>}: one bracket character drawn as text
    RawEnd,     // </r> inside raw text
    Run,        // characters drawn as they are
};

struct TToken {
    TokenKind kind = TokenKind::End;
    // The tag's letter, or the character an escape draws.
    WCHAR letter = 0;
    // A tag's argument (after the space, up to the closing bracket).
    LPCWSTR argument = nullptr;
    int argumentLength = 0;
    // How many characters of the text the token takes. A run's length is
    // the longest it may be; the layout may take fewer.
    int length = 0;
    // A run inside raw text that ends at </r>: the closing is length
    // characters on, and takes kRawEndLength more.
    bool endsRaw = false;
};

constexpr bool IsOpenBracket(WCHAR ch)
{
    return ch == L'<' || ch == L'{';
}

constexpr bool IsCloseBracket(WCHAR ch)
{
    return ch == L'>' || ch == L'}';
}

// "</r>" with either bracket kind on each side.
constexpr int kRawEndLength = 4;
bool IsRawEnd(LPCWSTR p);

// The token that starts at p (never past the terminator).
TToken ReadToken(LPCWSTR p, bool bRaw);

} // namespace SkinUI::html
