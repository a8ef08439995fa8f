/*
 * Converts between the Win32 rich-edit format structures and the CharFormat and ParaFormat values.
 * The Apply functions merge into an existing format only the fields whose mask bits are set,
 * clamping each value, and reject a structure whose cbSize matches neither the plain nor the
 * version-2 size. The Fill functions zero everything after cbSize and write every field the
 * structure's size allows. The Agreeing masks start from the kept mask and clear the bit of each
 * field where two formats differ, and HashOf folds the fields into one value, so equal formats
 * hash alike.
 */
#include "richedit/TextFormats.h"

#include <algorithm>
#include <cwchar>
#include <functional>

namespace win32::richedit {

namespace {

// CHARFORMATW and CHARFORMAT2W are told apart by their size, as on Windows.
bool IsCharFormat2(UINT size)
{
    // Any other size, including that of a plain CHARFORMATW, takes the plain path.
    return size == sizeof(CHARFORMAT2W);
}

size_t Mix(size_t seed, size_t value)
{
    // Folds value into seed in an order-dependent way, so callers must mix fields in a fixed
    // order.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace

bool ApplyCharFormat(const CHARFORMATW* source, CharFormat& target)
{
    // A null or wrongly sized structure returns false with target untouched.
    if (!source || (source->cbSize != sizeof(CHARFORMATW) && !IsCharFormat2(source->cbSize)))
        return false;
    const DWORD mask = source->dwMask;
    const DWORD effects = source->dwEffects;
    auto takeEffect = [&](DWORD maskBit, DWORD effectBit) {
        // Only the effect bit whose mask bit is set is copied; the rest of target.effects stays.
        if (mask & maskBit)
            target.effects = (target.effects & ~effectBit) | (effects & effectBit);
    };
    takeEffect(CFM_ITALIC, CFE_ITALIC);
    takeEffect(CFM_UNDERLINE, CFE_UNDERLINE);
    takeEffect(CFM_STRIKEOUT, CFE_STRIKEOUT);
    takeEffect(CFM_PROTECTED, CFE_PROTECTED);
    takeEffect(CFM_LINK, CFE_LINK);
    // Bold is stored as a weight, FW_BOLD or FW_NORMAL, not as an effect bit.
    if (mask & CFM_BOLD)
        target.weight = (effects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    if (mask & CFM_COLOR) {
        target.effects = (target.effects & ~CFE_AUTOCOLOR) | (effects & CFE_AUTOCOLOR);
        // The high byte of the COLORREF is dropped.
        target.color = source->crTextColor & 0xFFFFFF;
    }
    if (mask & CFM_SIZE)
        target.height = std::clamp<LONG>(source->yHeight, 20, yHeightCharPtsMost * 20);
    if (mask & CFM_OFFSET)
        target.offset = std::clamp<LONG>(source->yOffset, -yHeightCharPtsMost * 20, yHeightCharPtsMost * 20);
    if (mask & CFM_CHARSET)
        target.charSet = source->bCharSet;
    if (mask & CFM_FACE) {
        // The name is read only up to LF_FACESIZE characters, even without a terminating NUL.
        target.face.assign(source->szFaceName, wcsnlen(source->szFaceName, LF_FACESIZE));
        target.pitchAndFamily = source->bPitchAndFamily;
    }
    // A plain CHARFORMATW carries nothing more.
    if (!IsCharFormat2(source->cbSize))
        return true;
    const auto* two = reinterpret_cast<const CHARFORMAT2W*>(source);
    // Subscript and superscript share one mask bit and are taken together, so setting one clears
    // the other unless both bits are given.
    if (mask & CFM_SUBSCRIPT)
        target.effects = (target.effects & ~(CFE_SUBSCRIPT | CFE_SUPERSCRIPT)) |
                         (effects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT));
    if (mask & CFM_BACKCOLOR) {
        target.effects = (target.effects & ~CFE_AUTOBACKCOLOR) | (effects & CFE_AUTOBACKCOLOR);
        target.backColor = two->crBackColor & 0xFFFFFF;
    }
    // Applied after CFM_BOLD, so a weight given alongside it wins over the bold effect.
    if (mask & CFM_WEIGHT)
        target.weight = std::clamp<WORD>(two->wWeight, 1, 1000);
    if (mask & CFM_UNDERLINETYPE)
        target.underlineType = two->bUnderlineType ? two->bUnderlineType : CFU_UNDERLINE;
    return true;
}

void FillCharFormat(const CharFormat& source, CHARFORMATW* target)
{
    const UINT size = target->cbSize;
    // cbSize is read first and kept; every byte after it is zeroed, dwMask included.
    std::fill_n(reinterpret_cast<BYTE*>(target) + sizeof(UINT), size - sizeof(UINT), BYTE(0));
    // These three effects are withheld from a plain CHARFORMATW and added below only for
    // CHARFORMAT2W.
    target->dwEffects = source.effects & ~(CFE_SUBSCRIPT | CFE_SUPERSCRIPT | CFE_AUTOBACKCOLOR);
    if (source.Bold())
        target->dwEffects |= CFE_BOLD;
    target->yHeight = source.height;
    target->yOffset = source.offset;
    target->crTextColor = source.color;
    target->bCharSet = source.charSet;
    target->bPitchAndFamily = source.pitchAndFamily;
    // At most LF_FACESIZE - 1 characters are copied, and the zeroing above leaves the last one as
    // the terminator.
    wcsncpy(target->szFaceName, source.face.c_str(), LF_FACESIZE - 1);
    if (!IsCharFormat2(size))
        return;
    auto* two = reinterpret_cast<CHARFORMAT2W*>(target);
    two->dwEffects |= source.effects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT | CFE_AUTOBACKCOLOR);
    two->crBackColor = source.backColor;
    two->wWeight = source.weight;
    // With underline off the type reads as none, whatever is stored.
    two->bUnderlineType = (source.effects & CFE_UNDERLINE) ? source.underlineType : CFU_UNDERLINENONE;
}

DWORD AgreeingCharMask(const CharFormat& a, const CharFormat& b)
{
    // Starts with every kept bit agreeing and clears each bit whose field differs: a bold and a
    // normal format, weights 700 and 400, lose both CFM_BOLD and CFM_WEIGHT.
    DWORD mask = kCharMaskKept;
    auto differ = [&](bool different, DWORD bits) {
        if (different)
            mask &= ~bits;
    };
    const DWORD x = a.effects ^ b.effects;
    differ(a.Bold() != b.Bold(), CFM_BOLD);
    differ(x & CFE_ITALIC, CFM_ITALIC);
    differ(x & CFE_UNDERLINE, CFM_UNDERLINE);
    differ(x & CFE_STRIKEOUT, CFM_STRIKEOUT);
    differ(x & CFE_PROTECTED, CFM_PROTECTED);
    differ(x & CFE_LINK, CFM_LINK);
    differ(x & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT), CFM_SUBSCRIPT);
    // Colours differ when the value or the automatic flag differs.
    differ(a.color != b.color || (x & CFE_AUTOCOLOR), CFM_COLOR);
    differ(a.backColor != b.backColor || (x & CFE_AUTOBACKCOLOR), CFM_BACKCOLOR);
    differ(a.height != b.height, CFM_SIZE);
    differ(a.offset != b.offset, CFM_OFFSET);
    differ(a.charSet != b.charSet, CFM_CHARSET);
    differ(a.face != b.face, CFM_FACE);
    differ(a.weight != b.weight, CFM_WEIGHT);
    differ(a.underlineType != b.underlineType, CFM_UNDERLINETYPE);
    return mask;
}

bool ApplyParaFormat(const PARAFORMAT* source, ParaFormat& target)
{
    if (!source || (source->cbSize != sizeof(PARAFORMAT) && source->cbSize != sizeof(PARAFORMAT2)))
        return false;
    const DWORD mask = source->dwMask;
    // The alignment is checked before any field is set, so a bad alignment rejects the whole
    // structure and leaves target unchanged.
    if ((mask & PFM_ALIGNMENT) && (source->wAlignment < PFA_LEFT || source->wAlignment > PFA_JUSTIFY))
        return false;
    constexpr LONG kLimit = 1584 * 20 * 10; // far past any page, and never overflowing a pixel sum
    // An absolute start indent wins when both bits are set; an offset moves the indent instead,
    // e.g. 720 moved by -1000 gives -280, the sum clamped again to kLimit.
    if (mask & PFM_STARTINDENT)
        target.startIndent = std::clamp<LONG>(source->dxStartIndent, -kLimit, kLimit);
    else if (mask & PFM_OFFSETINDENT) // moves the whole paragraph by a distance
        target.startIndent = std::clamp<LONG>(target.startIndent + std::clamp<LONG>(source->dxStartIndent, -kLimit, kLimit), -kLimit, kLimit);
    if (mask & PFM_RIGHTINDENT)
        target.rightIndent = std::clamp<LONG>(source->dxRightIndent, -kLimit, kLimit);
    if (mask & PFM_OFFSET)
        target.offset = std::clamp<LONG>(source->dxOffset, -kLimit, kLimit);
    if (mask & PFM_ALIGNMENT)
        target.alignment = source->wAlignment;
    if (mask & PFM_TABSTOPS) {
        // A negative count gives no tabs; counts above MAX_TAB_STOPS are cut.
        const int count = std::clamp<int>(source->cTabCount, 0, MAX_TAB_STOPS);
        target.tabs.clear();
        for (int i = 0; i < count; ++i)
            target.tabs.push_back(std::clamp<LONG>(source->rgxTabs[i] & 0xFFFFFF, 1, kLimit));
    }
    if (mask & PFM_RTLPARA)
        target.effects = (target.effects & ~PFE_RTLPARA) | (source->wEffects & PFE_RTLPARA);
    return true;
}

void FillParaFormat(const ParaFormat& source, PARAFORMAT* target)
{
    const UINT size = target->cbSize;
    std::fill_n(reinterpret_cast<BYTE*>(target) + sizeof(UINT), size - sizeof(UINT), BYTE(0));
    target->wAlignment = source.alignment;
    target->dxStartIndent = source.startIndent;
    target->dxRightIndent = source.rightIndent;
    target->dxOffset = source.offset;
    target->wEffects = source.effects;
    // The count written is the stored count; the copy below stops at MAX_TAB_STOPS.
    target->cTabCount = static_cast<SHORT>(source.tabs.size());
    for (size_t i = 0; i < source.tabs.size() && i < MAX_TAB_STOPS; ++i)
        target->rgxTabs[i] = source.tabs[i];
}

DWORD AgreeingParaMask(const ParaFormat& a, const ParaFormat& b)
{
    DWORD mask = kParaMaskKept;
    if (a.startIndent != b.startIndent)
        mask &= ~PFM_STARTINDENT;
    if (a.rightIndent != b.rightIndent)
        mask &= ~PFM_RIGHTINDENT;
    if (a.offset != b.offset)
        mask &= ~PFM_OFFSET;
    if (a.alignment != b.alignment)
        mask &= ~PFM_ALIGNMENT;
    // Tab lists agree only with the same positions in the same order.
    if (a.tabs != b.tabs)
        mask &= ~PFM_TABSTOPS;
    if ((a.effects ^ b.effects) & PFE_RTLPARA)
        mask &= ~PFM_RTLPARA;
    return mask;
}

size_t HashOf(const CharFormat& f)
{
    // Starts from the face name's hash and mixes in each other field in a fixed order.
    size_t h = std::hash<std::wstring>()(f.face);
    for (size_t v : {size_t(f.height), size_t(f.offset), size_t(f.effects), size_t(f.color), size_t(f.backColor),
                     size_t(f.weight), size_t(f.charSet), size_t(f.pitchAndFamily), size_t(f.underlineType)})
        h = Mix(h, v);
    return h;
}

size_t HashOf(const ParaFormat& f)
{
    size_t h = 0;
    for (size_t v : {size_t(f.alignment), size_t(f.startIndent), size_t(f.rightIndent), size_t(f.offset),
                     size_t(f.effects)})
        h = Mix(h, v);
    // Tabs are mixed in after the scalar fields, in list order.
    for (LONG tab : f.tabs)
        h = Mix(h, size_t(tab));
    return h;
}

} // namespace win32::richedit
