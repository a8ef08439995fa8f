// GDI+ enumerations: quality modes, pen styles, units, font styles and
// string-format settings.
#pragma once

namespace Gdiplus {

// Font's constructors take a Unit and default to UnitPoint, while a Font built from a GDI font
// gives its sizes in world units (pixels).
enum Unit {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};

// SmoothingMode, PixelOffsetMode and InterpolationMode take their first four members from these
// values, so -1, 0, 1 and 2 mean invalid, default, low and high in each of them; values from 3 up
// mean something different in each enum.
enum QualityMode {
    QualityModeInvalid = -1,
    QualityModeDefault = 0,
    QualityModeLow = 1,
    QualityModeHigh = 2,
};

// HighSpeed is the shared low-quality value (1) and HighQuality is the shared high value (2); None
// (3) and AntiAlias (4) are the modes that belong to smoothing alone.
enum SmoothingMode {
    SmoothingModeInvalid = QualityModeInvalid,
    SmoothingModeDefault = QualityModeDefault,
    SmoothingModeHighSpeed = QualityModeLow,
    SmoothingModeHighQuality = QualityModeHigh,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

enum PixelOffsetMode {
    PixelOffsetModeInvalid = QualityModeInvalid,
    PixelOffsetModeDefault = QualityModeDefault,
    PixelOffsetModeHighSpeed = QualityModeLow,
    PixelOffsetModeHighQuality = QualityModeHigh,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};

// LowQuality and HighQuality reuse 1 and 2, so a named filter starts at 3 (Bilinear) and its
// high-quality form is 3 higher, for example Bilinear 3 and HighQualityBilinear 6.
enum InterpolationMode {
    InterpolationModeInvalid = QualityModeInvalid,
    InterpolationModeDefault = QualityModeDefault,
    InterpolationModeLowQuality = QualityModeLow,
    InterpolationModeHighQuality = QualityModeHigh,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};

enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

// A GraphicsPath is built with FillModeAlternate unless it is given another mode.
enum FillMode {
    FillModeAlternate = 0,
    FillModeWinding = 1,
};

// Pen::SetDashStyle accepts only 0 to 4, so DashStyleCustom (5) is refused with InvalidParameter.
enum DashStyle {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
    DashStyleCustom = 5,
};

enum PenAlignment {
    PenAlignmentCenter = 0,
    PenAlignmentInset = 1,
};

// These are bit flags that combine with OR: Bold 1 | Italic 2 is BoldItalic 3, and bold underlined
// is 1 | 4 = 5. Font takes its style as an INT so that such combinations can be passed.
enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

// Single bits that OR together into StringFormat's INT flags; for example NoWrap | NoClip is
// 0x5000.
enum StringFormatFlags {
    StringFormatFlagsDirectionRightToLeft = 0x00000001,
    StringFormatFlagsDirectionVertical = 0x00000002,
    StringFormatFlagsNoFitBlackBox = 0x00000004,
    StringFormatFlagsDisplayFormatControl = 0x00000020,
    StringFormatFlagsNoFontFallback = 0x00000400,
    StringFormatFlagsMeasureTrailingSpaces = 0x00000800,
    StringFormatFlagsNoWrap = 0x00001000,
    StringFormatFlagsLineLimit = 0x00002000,
    StringFormatFlagsNoClip = 0x00004000,
};

enum StringAlignment {
    StringAlignmentNear = 0,
    StringAlignmentCenter = 1,
    StringAlignmentFar = 2,
};

// A new StringFormat starts with StringTrimmingCharacter, not StringTrimmingNone.
enum StringTrimming {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5,
};

} // namespace Gdiplus
