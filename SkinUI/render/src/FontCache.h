// The default fonts of the resource caches of one thread, shared. Making a
// font is cheap; its first use is not: the face is matched and loaded, its
// metrics read, and each glyph looked up again. Every window's resource
// cache starts with the same default font, so a window that opens again
// and again (a menu above all) would pay all of that each time for a font
// that is already there.
//
// A shared font is reference-counted. The cache holds one reference to each
// font it keeps, and every resource cache that took it holds another; the
// font is deleted with the last reference, so it is never deleted while a
// resource cache still uses it, in whatever order or on whatever thread the
// holders go. A resource cache whose default font is changed lets its
// reference go and makes a font of its own; its custom fonts are always its
// own.
#pragma once

#include <windows.h>

#include <memory>

namespace SkinUI {

class CFontCache {
public:
    // One font handle, deleted when the object goes.
    class CSharedFont {
    public:
        explicit CSharedFont(HFONT hFont)
            : m_hFont(hFont)
        {
        }
        ~CSharedFont();
        CSharedFont(const CSharedFont&) = delete;
        CSharedFont& operator=(const CSharedFont&) = delete;

        HFONT GetHandle() const { return m_hFont; }

    private:
        HFONT m_hFont;
    };
    using FontRef = std::shared_ptr<const CSharedFont>;

    // The calling thread's font for this description, made on the first
    // request; null when no font could be made.
    static FontRef Get(const LOGFONTW& lf);
    // A font of the caller's own, not shared with anyone: the handle is
    // deleted with the last reference, as a shared one's is.
    static FontRef Own(HFONT hFont);
    // Lets the calling thread's cache drop its references; fonts still held
    // elsewhere stay.
    static void Clear();

    // The descriptions a thread keeps fonts for, the most recently asked
    // for first: enough for the default faces an application sets, few
    // enough that fonts nobody uses any more do not pile up.
    static constexpr int kKeptFonts = 8;
};

} // namespace SkinUI
