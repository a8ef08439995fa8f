// A label's text effects: a shadow at an offset, a stroke round the glyphs
// and a linear gradient across the text, each with its transparency. The
// text is drawn once into a coverage mask, and the layers are blended onto
// what lies under the label from it: the shadow, then the stroke, then the
// text.
#include "SkinUI/control/LabelUI.h"

#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace SkinUI {

namespace {

int ClampByte(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// A 32-bit top-down DIB in a memory DC.
class CPixelBuffer {
public:
    CPixelBuffer(HDC hReference, int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        m_hDC = ::CreateCompatibleDC(hReference);
        m_hBitmap = CRenderEngine::CreateBitmap(hReference, cx, cy, reinterpret_cast<BYTE**>(&m_pBits));
        if (m_hDC && m_hBitmap)
            m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    }
    ~CPixelBuffer()
    {
        if (m_hOld)
            ::SelectObject(m_hDC, m_hOld);
        if (m_hBitmap)
            ::DeleteObject(m_hBitmap);
        if (m_hDC)
            ::DeleteDC(m_hDC);
    }
    CPixelBuffer(const CPixelBuffer&) = delete;
    CPixelBuffer& operator=(const CPixelBuffer&) = delete;

    bool IsValid() const { return m_hOld != nullptr && m_pBits != nullptr; }
    HDC Dc() const { return m_hDC; }
    uint32_t& At(int x, int y) { return m_pBits[static_cast<size_t>(y) * m_cx + x]; }

private:
    int m_cx;
    int m_cy;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    uint32_t* m_pBits = nullptr;
};

// A colour and transparency that run from a start to an end along a
// direction.
struct TGradient {
    DWORD first;
    DWORD second;
    int transFirst;
    int transSecond;
    double dx;
    double dy;
    double origin;
    double length;

    // The colour with its alpha (0..255) at a point.
    DWORD At(int x, int y) const
    {
        double t = length > 0 ? ((x * dx + y * dy) - origin) / length : 0.0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
        const int r = mix((first >> 16) & 0xFF, (second >> 16) & 0xFF);
        const int g = mix((first >> 8) & 0xFF, (second >> 8) & 0xFF);
        const int b = mix(first & 0xFF, second & 0xFF);
        const int a = ClampByte(mix(transFirst, transSecond));
        return (static_cast<DWORD>(a) << 24) | (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) |
               static_cast<DWORD>(b);
    }
};

TGradient MakeGradient(DWORD first, DWORD second, int transFirst, int transSecond, int angle, int length, int cx,
                       int cy)
{
    TGradient gradient = {first, second ? second : first, transFirst, transSecond, 0, 0, 0, 0};
    const double radians = angle * 3.14159265358979323846 / 180.0;
    gradient.dx = std::cos(radians);
    gradient.dy = std::sin(radians);
    // The gradient starts at the corner that lies furthest back along its
    // direction and spans the text box, unless a length is given.
    const double corners[4] = {0.0, cx * gradient.dx, cy * gradient.dy, cx * gradient.dx + cy * gradient.dy};
    double lowest = corners[0], highest = corners[0];
    for (double corner : corners) {
        lowest = corner < lowest ? corner : lowest;
        highest = corner > highest ? corner : highest;
    }
    gradient.origin = lowest;
    gradient.length = length > 0 ? length : highest - lowest;
    return gradient;
}

// A level gradient (dy is exactly zero, as at the angle 0 most labels keep)
// is the same down every column: its colours across one row, so that
// blending reads them rather than working each pixel's out again. Empty
// for any other direction.
std::vector<DWORD> LevelRow(const TGradient& gradient, int cx)
{
    std::vector<DWORD> row;
    if (gradient.dy != 0.0)
        return row;
    row.resize(static_cast<size_t>(cx));
    for (int x = 0; x < cx; ++x)
        row[static_cast<size_t>(x)] = gradient.At(x, 0);
    return row;
}

// Blends a colour of alpha (0..255) times a coverage (0..255) over a pixel.
void BlendOver(uint32_t& pixel, DWORD color, int coverage)
{
    const int alpha = static_cast<int>((color >> 24) * coverage / 255);
    if (alpha <= 0)
        return;
    auto channel = [alpha](uint32_t under, uint32_t over) {
        return static_cast<uint32_t>((over * alpha + under * (255 - alpha) + 127) / 255);
    };
    const uint32_t r = channel((pixel >> 16) & 0xFF, (color >> 16) & 0xFF);
    const uint32_t g = channel((pixel >> 8) & 0xFF, (color >> 8) & 0xFF);
    const uint32_t b = channel(pixel & 0xFF, color & 0xFF);
    const uint32_t a = static_cast<uint32_t>(alpha + ((pixel >> 24) & 0xFF) * (255 - alpha) / 255);
    pixel = (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace

void CLabelUI::PaintEffectText(HDC hDC, const RECT& rc)
{
    const CSkinString& sText = m_sEffectText.IsEmpty() ? static_cast<const CSkinString&>(m_sText) : m_sEffectText;
    if (sText.IsEmpty() || !m_pManager)
        return;
    // Only the part of the label being painted is worked on.
    RECT rcWork;
    if (!::IntersectRect(&rcWork, &rc, &m_rcPaint))
        return;
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;

    // Pass: the glyphs' coverage, white on black, in the label's text box,
    // taken into bytes with a border of one uncovered pixel all round.
    CPixelBuffer mask(hDC, cx, cy);
    if (!mask.IsValid())
        return;
    RECT rcMask = {0, 0, cx, cy};
    ::SetBkMode(mask.Dc(), TRANSPARENT);
    DrawLabelText(mask.Dc(), rcMask, sText, 0xFFFFFFFF, m_uTextStyle | DT_SINGLELINE);
    const int stride = cx + 2;
    std::vector<uint8_t> covered(static_cast<size_t>(stride) * (cy + 2), 0);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            covered[static_cast<size_t>(y + 1) * stride + x + 1] = static_cast<uint8_t>((mask.At(x, y) >> 8) & 0xFF);
    auto coverage = [&covered, stride, cx, cy](int x, int y) -> int {
        if (x < -1 || y < -1 || x > cx || y > cy)
            return 0;
        return covered[static_cast<size_t>(y + 1) * stride + x + 1];
    };

    // Pass: the stroke's shape, the glyphs grown by a pixel all round: the
    // most coverage across three columns, then down three rows.
    std::vector<uint8_t> grown;
    if (m_bEnabledStroke) {
        std::vector<uint8_t> across(covered.size(), 0);
        for (int y = 1; y <= cy; ++y) {
            const uint8_t* row = &covered[static_cast<size_t>(y) * stride];
            uint8_t* out = &across[static_cast<size_t>(y) * stride];
            for (int x = 1; x <= cx; ++x)
                out[x] = std::max({row[x - 1], row[x], row[x + 1]});
        }
        grown.assign(covered.size(), 0);
        for (int y = 1; y <= cy; ++y) {
            const uint8_t* above = &across[static_cast<size_t>(y - 1) * stride];
            const uint8_t* row = &across[static_cast<size_t>(y) * stride];
            const uint8_t* below = &across[static_cast<size_t>(y + 1) * stride];
            uint8_t* out = &grown[static_cast<size_t>(y) * stride];
            for (int x = 1; x <= cx; ++x)
                out[x] = std::max({above[x], row[x], below[x]});
        }
    }

    // Pass: what lies under the label.
    const int wx = rcWork.right - rcWork.left;
    const int wy = rcWork.bottom - rcWork.top;
    CPixelBuffer target(hDC, wx, wy);
    if (!target.IsValid())
        return;
    ::BitBlt(target.Dc(), 0, 0, wx, wy, hDC, rcWork.left, rcWork.top, SRCCOPY);

    // Pass: the layers, each blended over the ones before.
    const TGradient shadow = MakeGradient(m_dwTextShadowColorA, m_dwTextShadowColorB, m_TransShadow, m_TransShadow1,
                                          m_GradientAngle, m_GradientLength, cx, cy);
    const TGradient text = MakeGradient(IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor, m_dwTextColor1,
                                        m_TransText, m_TransText1, m_GradientAngle, m_GradientLength, cx, cy);
    const std::vector<DWORD> shadowRow = m_bEnabledShadow ? LevelRow(shadow, cx) : std::vector<DWORD>();
    const std::vector<DWORD> textRow = LevelRow(text, cx);
    const DWORD stroke = (static_cast<DWORD>(ClampByte(m_TransStroke)) << 24) | (m_dwStrokeColor & 0x00FFFFFF);
    for (int y = 0; y < wy; ++y) {
        for (int x = 0; x < wx; ++x) {
            // The point in the text box.
            const int tx = x + rcWork.left - rc.left;
            const int ty = y + rcWork.top - rc.top;
            uint32_t& pixel = target.At(x, y);
            if (m_bEnabledShadow) {
                const int c = coverage(tx - m_ShadowOffset.cx, ty - m_ShadowOffset.cy);
                if (c)
                    BlendOver(pixel, shadowRow.empty() ? shadow.At(tx, ty) : shadowRow[static_cast<size_t>(tx)], c);
            }
            if (m_bEnabledStroke) {
                const int c = grown[static_cast<size_t>(ty + 1) * stride + tx + 1];
                if (c)
                    BlendOver(pixel, stroke, c);
            }
            const int c = covered[static_cast<size_t>(ty + 1) * stride + tx + 1];
            if (c)
                BlendOver(pixel, textRow.empty() ? text.At(tx, ty) : textRow[static_cast<size_t>(tx)], c);
        }
    }
    ::BitBlt(hDC, rcWork.left, rcWork.top, wx, wy, target.Dc(), 0, 0, SRCCOPY);
}

} // namespace SkinUI
