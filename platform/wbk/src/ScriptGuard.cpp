#include "ScriptGuard.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace wbk {

namespace {

// What a bracket group belongs to: the keyword (or eval) just before its
// opening bracket.
enum class Head { None, If, While, For, With, Switch, Catch, Eval };

struct Group {
    char open;      // '(', '[' or '{'
    Head head;      // for '(' only
    int semicolons; // in a for head: the top-level semicolons so far
    size_t conditionStart;
    int conditionTokens; // tokens of a for head's condition so far
    bool evalCommaSeen;
    bool counts; // a function body that declares the loop counter
};

struct Insertion {
    size_t at;
    const char* text;
};

// A loop in a function counts its turns down in a variable of the
// function's own and calls the tick every 256th turn: a local variable
// costs a script a few nanoseconds, a call to a global function a few
// hundred. Loops of global code, and of a function whose body cannot take
// the variable, call the tick every turn.
constexpr const char* kTickAnd = "__wbkTick() && (";
constexpr const char* kTick = "__wbkTick()";
constexpr const char* kCountAnd = "(--__wbkN || (__wbkN = 256, __wbkTick())) && (";
constexpr const char* kCount = "(--__wbkN || (__wbkN = 256, __wbkTick()))";
constexpr const char* kFunctionEntry = "var __wbkN = 256; __wbkTick();";
constexpr const char* kEvalText = "__wbkEvalText(";

bool IsAsciiIdentifierByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// The keywords after which a slash starts a regular expression.
bool AllowsRegexAfter(std::string_view word)
{
    static const std::string_view kWords[] = {"return", "typeof", "instanceof", "in",   "new", "delete",
                                              "void",   "throw",  "case",       "do",   "else"};
    return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

Head HeadOf(std::string_view word)
{
    if (word == "if")
        return Head::If;
    if (word == "while")
        return Head::While;
    if (word == "for")
        return Head::For;
    if (word == "with")
        return Head::With;
    if (word == "switch")
        return Head::Switch;
    if (word == "catch")
        return Head::Catch;
    if (word == "eval")
        return Head::Eval;
    return Head::None;
}

// A ")" that closes the head of one of these statements is followed by a
// statement, so a slash after it starts a regular expression.
bool IsStatementHead(Head head)
{
    return head == Head::If || head == Head::While || head == Head::For || head == Head::With;
}

class Instrumenter {
public:
    explicit Instrumenter(std::string_view text) : m_s(text) {}

    // Reads the whole text; false when it cannot be read to its end with
    // balanced brackets.
    bool Run();
    std::string Result();

private:
    unsigned char At(size_t i) const { return i < m_s.size() ? static_cast<unsigned char>(m_s[i]) : 0; }
    // The length of the line-terminator or other space at i (0 for none).
    size_t SpaceAt(size_t i) const;
    // Moves past spaces and comments; false on a comment left open.
    bool SkipSpace();
    bool ReadWord();
    bool ReadString();
    bool ReadRegex();
    void ReadNumber();
    bool ReadPunctuator();
    // A function body opens at m_pos - 1: the counter and the tick go after
    // its directives. Returns whether they could.
    bool GuardFunctionBody();
    // Counts a token towards the condition of the for head it is in.
    void CountToken();
    // Whether the innermost function around here declares the counter.
    bool InCountingFunction() const;
    void Insert(size_t at, const char* text) { m_insertions.push_back({at, text}); }

    std::string_view m_s;
    size_t m_pos = 0;
    std::vector<Group> m_groups;
    std::vector<Insertion> m_insertions;
    // About the token just read.
    bool m_regexAllowed = true; // a slash now starts a regular expression
    bool m_afterDot = false;    // it was "." (a keyword now is a property name)
    Head m_pendingHead = Head::None; // it was this keyword
    bool m_afterCloseParen = false;
    Head m_closedHead = Head::None; // the head of the group it closed
};

size_t Instrumenter::SpaceAt(size_t i) const
{
    unsigned char c = At(i);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
        return 1;
    // No-break space, the line and paragraph separators, the byte-order mark.
    if (c == 0xC2 && At(i + 1) == 0xA0)
        return 2;
    if (c == 0xE2 && At(i + 1) == 0x80 && (At(i + 2) == 0xA8 || At(i + 2) == 0xA9))
        return 3;
    if (c == 0xEF && At(i + 1) == 0xBB && At(i + 2) == 0xBF)
        return 3;
    return 0;
}

bool Instrumenter::SkipSpace()
{
    while (m_pos < m_s.size()) {
        if (size_t space = SpaceAt(m_pos)) {
            m_pos += space;
        } else if (At(m_pos) == '/' && At(m_pos + 1) == '/') {
            while (m_pos < m_s.size() && At(m_pos) != '\n' && At(m_pos) != '\r')
                ++m_pos;
        } else if (At(m_pos) == '/' && At(m_pos + 1) == '*') {
            size_t end = m_s.find("*/", m_pos + 2);
            if (end == std::string_view::npos)
                return false;
            m_pos = end + 2;
        } else {
            break;
        }
    }
    return true;
}

bool Instrumenter::ReadWord()
{
    size_t start = m_pos;
    while (m_pos < m_s.size()) {
        unsigned char c = At(m_pos);
        if (IsAsciiIdentifierByte(c)) {
            ++m_pos;
        } else if (c == '\\') {
            // A \uXXXX escape in an identifier.
            m_pos += 2;
        } else if (c >= 0x80 && !SpaceAt(m_pos)) {
            ++m_pos;
        } else {
            break;
        }
    }
    m_pos = std::min(m_pos, m_s.size());
    std::string_view word = m_s.substr(start, m_pos - start);
    if (m_afterDot) {
        // A property name, whatever it spells.
        m_pendingHead = Head::None;
        m_regexAllowed = false;
    } else {
        m_pendingHead = HeadOf(word);
        m_regexAllowed = AllowsRegexAfter(word);
    }
    m_afterDot = false;
    m_afterCloseParen = false;
    return true;
}

bool Instrumenter::ReadString()
{
    unsigned char quote = At(m_pos++);
    while (m_pos < m_s.size()) {
        unsigned char c = At(m_pos);
        if (c == '\\') {
            m_pos += 2;
            continue;
        }
        if (c == '\n' || c == '\r')
            return false;
        ++m_pos;
        if (c == quote) {
            m_pos = std::min(m_pos, m_s.size());
            return true;
        }
    }
    return false;
}

bool Instrumenter::ReadRegex()
{
    ++m_pos; // the opening slash
    bool inClass = false;
    while (m_pos < m_s.size()) {
        unsigned char c = At(m_pos);
        if (c == '\\') {
            if (At(m_pos + 1) == '\n' || At(m_pos + 1) == '\r')
                return false;
            m_pos += 2;
            continue;
        }
        if (c == '\n' || c == '\r')
            return false;
        ++m_pos;
        if (c == '[')
            inClass = true;
        else if (c == ']')
            inClass = false;
        else if (c == '/' && !inClass)
            break;
    }
    if (m_pos > m_s.size() || At(m_pos - 1) != '/')
        return false;
    // Flags.
    while (m_pos < m_s.size() && IsAsciiIdentifierByte(At(m_pos)))
        ++m_pos;
    return true;
}

void Instrumenter::ReadNumber()
{
    bool hex = At(m_pos) == '0' && (At(m_pos + 1) == 'x' || At(m_pos + 1) == 'X');
    while (m_pos < m_s.size()) {
        unsigned char c = At(m_pos);
        if (IsAsciiIdentifierByte(c) || c == '.') {
            ++m_pos;
        } else if ((c == '+' || c == '-') && !hex && (At(m_pos - 1) == 'e' || At(m_pos - 1) == 'E')) {
            ++m_pos;
        } else {
            break;
        }
    }
}

void Instrumenter::CountToken()
{
    if (!m_groups.empty()) {
        Group& top = m_groups.back();
        if (top.open == '(' && top.head == Head::For && top.semicolons == 1)
            ++top.conditionTokens;
    }
}

bool Instrumenter::InCountingFunction() const
{
    for (auto group = m_groups.rbegin(); group != m_groups.rend(); ++group) {
        if (group->open == '{' && group->counts)
            return true;
    }
    return false;
}

bool Instrumenter::GuardFunctionBody()
{
    // Directives ("use strict";) must stay first in the body: the tick goes
    // after them. A directive that does not end with a semicolon leaves
    // the function as it is.
    size_t saved = m_pos;
    size_t insertAt = m_pos;
    bool guard = true;
    for (;;) {
        if (!SkipSpace()) {
            guard = false;
            break;
        }
        unsigned char c = At(m_pos);
        if (c != '"' && c != '\'')
            break;
        if (!ReadString() || !SkipSpace() || At(m_pos) != ';') {
            guard = false;
            break;
        }
        ++m_pos;
        insertAt = m_pos;
    }
    m_pos = saved;
    if (guard)
        Insert(insertAt, kFunctionEntry);
    return guard;
}

bool Instrumenter::ReadPunctuator()
{
    unsigned char c = At(m_pos);
    bool afterCloseParen = m_afterCloseParen;
    Head closedHead = m_closedHead;
    Head pendingHead = m_pendingHead;
    m_afterDot = false;
    m_afterCloseParen = false;
    m_pendingHead = Head::None;
    m_regexAllowed = true;
    switch (c) {
    case '(': {
        Group group{'(', pendingHead, 0, 0, 0, false, false};
        ++m_pos;
        if (pendingHead == Head::While)
            Insert(m_pos, InCountingFunction() ? kCountAnd : kTickAnd);
        else if (pendingHead == Head::Eval)
            Insert(m_pos, kEvalText);
        m_groups.push_back(group);
        return true;
    }
    case ')': {
        if (m_groups.empty() || m_groups.back().open != '(')
            return false;
        Group group = m_groups.back();
        m_groups.pop_back();
        if (group.head == Head::While || (group.head == Head::Eval && !group.evalCommaSeen))
            Insert(m_pos, ")");
        if (group.head == Head::For && group.semicolons == 1)
            return false; // "for (a; b)" is no for head
        ++m_pos;
        m_afterCloseParen = true;
        m_closedHead = group.head;
        m_regexAllowed = IsStatementHead(group.head);
        return true;
    }
    case '{': {
        ++m_pos;
        // A brace right after ")" opens a block or a function body, never an
        // object: the statements' blocks are left alone, switch bodies must
        // start with a case.
        bool counts = false;
        if (afterCloseParen && closedHead != Head::If && closedHead != Head::While && closedHead != Head::For
            && closedHead != Head::With && closedHead != Head::Switch && closedHead != Head::Catch)
            counts = GuardFunctionBody();
        m_groups.push_back({'{', Head::None, 0, 0, 0, false, counts});
        return true;
    }
    case '}':
        if (m_groups.empty() || m_groups.back().open != '{')
            return false;
        m_groups.pop_back();
        ++m_pos;
        return true;
    case '[':
        m_groups.push_back({'[', Head::None, 0, 0, 0, false, false});
        ++m_pos;
        return true;
    case ']':
        if (m_groups.empty() || m_groups.back().open != '[')
            return false;
        m_groups.pop_back();
        ++m_pos;
        m_regexAllowed = false;
        return true;
    case ';':
        if (!m_groups.empty() && m_groups.back().open == '(' && m_groups.back().head == Head::For) {
            Group& group = m_groups.back();
            ++group.semicolons;
            if (group.semicolons == 1) {
                group.conditionStart = m_pos + 1;
            } else if (group.semicolons == 2) {
                bool counting = InCountingFunction();
                if (group.conditionTokens == 0) {
                    Insert(group.conditionStart, counting ? kCount : kTick);
                } else {
                    Insert(group.conditionStart, counting ? kCountAnd : kTickAnd);
                    Insert(m_pos, ")");
                }
            } else {
                return false;
            }
        }
        ++m_pos;
        return true;
    case ',':
        if (!m_groups.empty() && m_groups.back().open == '(' && m_groups.back().head == Head::Eval
            && !m_groups.back().evalCommaSeen) {
            Insert(m_pos, ")");
            m_groups.back().evalCommaSeen = true;
        }
        ++m_pos;
        return true;
    case '.':
        ++m_pos;
        m_afterDot = true;
        return true;
    case '+':
    case '-':
        ++m_pos;
        // After a postfix ++ or -- a slash divides.
        if (At(m_pos) == c) {
            ++m_pos;
            m_regexAllowed = false;
        }
        return true;
    default:
        ++m_pos;
        return true;
    }
}

bool Instrumenter::Run()
{
    for (;;) {
        if (!SkipSpace())
            return false;
        if (m_pos >= m_s.size())
            break;
        unsigned char c = At(m_pos);
        // The token counts towards a for head's condition only where that
        // head is the innermost group: count before a bracket opens.
        bool isCondition = !(c == ';' || c == ')');
        if (isCondition)
            CountToken();
        if (IsAsciiIdentifierByte(c) && !IsDigit(c)) {
            ReadWord();
        } else if (c == '\\' || c >= 0x80) {
            ReadWord();
        } else if (IsDigit(c) || (c == '.' && IsDigit(At(m_pos + 1)))) {
            ReadNumber();
            m_regexAllowed = false;
            m_afterDot = false;
            m_afterCloseParen = false;
            m_pendingHead = Head::None;
        } else if (c == '"' || c == '\'') {
            if (!ReadString())
                return false;
            m_regexAllowed = false;
            m_afterDot = false;
            m_afterCloseParen = false;
            m_pendingHead = Head::None;
        } else if (c == '/' && m_regexAllowed) {
            if (!ReadRegex())
                return false;
            m_regexAllowed = false;
            m_afterDot = false;
            m_afterCloseParen = false;
            m_pendingHead = Head::None;
        } else if (!ReadPunctuator()) {
            return false;
        }
    }
    return m_groups.empty();
}

std::string Instrumenter::Result()
{
    // Insertions are made in reading order, but a for head's condition is
    // only known at its second semicolon: order them by place, keeping the
    // reading order at one place.
    std::stable_sort(m_insertions.begin(), m_insertions.end(),
                     [](const Insertion& a, const Insertion& b) { return a.at < b.at; });
    std::string out;
    size_t extra = 0;
    for (const Insertion& insertion : m_insertions)
        extra += std::char_traits<char>::length(insertion.text);
    out.reserve(m_s.size() + extra);
    size_t copied = 0;
    for (const Insertion& insertion : m_insertions) {
        assert(insertion.at >= copied && insertion.at <= m_s.size());
        out.append(m_s.substr(copied, insertion.at - copied));
        out.append(insertion.text);
        copied = insertion.at;
    }
    out.append(m_s.substr(copied));
    return out;
}

} // namespace

std::string ScriptGuard::Instrument(std::string_view source)
{
    Instrumenter instrumenter(source);
    if (!instrumenter.Run())
        return std::string(source);
    return instrumenter.Result();
}

} // namespace wbk
