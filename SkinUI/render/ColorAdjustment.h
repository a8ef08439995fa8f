// The hue, saturation and lightness adjustment every control applies to its
// colours, one for the whole process. 180, 100, 100 change nothing.
#pragma once

namespace SkinUI {

class CColorAdjustment {
public:
    CColorAdjustment() = delete;

    // Stores the values clamped (hue to 0..360, saturation and lightness to
    // 0..200); false when they equal the stored ones, so nothing changed.
    static bool SetHSL(short H, short S, short L);
    static void GetHSL(short* H, short* S, short* L);

private:
    static short m_H;
    static short m_S;
    static short m_L;
};

} // namespace SkinUI
