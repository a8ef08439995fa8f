// An animated GIF: its frames shown in turn, each for its own delay, on a
// framework timer; it plays by itself unless told not to, and can take its
// size from the image.
#pragma once

#include "SkinUI/control/ControlUI.h"

#include <memory>
#include <vector>

namespace Gdiplus {
class Image;
}

namespace SkinUI {

class CGifAnimUI : public CControlUI {
public:
    // The framework timer of the animation, and the delay of a frame that
    // gives none.
    static constexpr UINT kEventTimeId = 100;
    static constexpr UINT kDefaultDelay = 100;

    CGifAnimUI();
    ~CGifAnimUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    void DoInit() override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void DoEvent(TEventUI& event) override;
    void SetVisible(bool bVisible = true) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

    // The GIF file, found as images are; a new file stops the old one.
    void SetBkImage(LPCWSTR pStrImage);
    LPCWSTR GetBkImage() const { return m_sBkImage; }
    void SetAutoPlay(bool bIsAuto = true);
    bool IsAutoPlay() const { return m_bIsAutoPlay; }
    void SetAutoSize(bool bIsAuto = true);
    bool IsAutoSize() const { return m_bIsAutoSize; }
    void PlayGif();
    void PauseGif();
    void StopGif();

    bool IsPlaying() const { return m_bIsPlaying; }
    UINT GetFrameCount() const { return m_nFrameCount; }
    UINT GetFramePosition() const { return m_nFramePosition; }
    // The delay of a frame in milliseconds.
    UINT GetFrameDelay(UINT nFrame) const;

private:
    void InitGifImage();
    void DeleteGif();
    void OnTimer(UINT_PTR idEvent);
    void DrawFrame(HDC hDC);

    std::unique_ptr<Gdiplus::Image> m_pGifImage;
    UINT m_nFrameCount;
    UINT m_nFramePosition;
    // In hundredths of a second, one per frame.
    std::vector<LONG> m_delays;
    bool m_bIsAutoPlay;
    bool m_bIsAutoSize;
    bool m_bIsPlaying;
    CSkinString m_sBkImage;
};

} // namespace SkinUI
