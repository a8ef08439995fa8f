// The host's life and properties: creating the text services, the default
// formats built from the owner's font and colour, and the setters that
// tell the services which property changed.
#include "SkinUI/control/TxtWinHost.h"

#include "SkinUI/control/RichEditUI.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace SkinUI {

namespace {

// Screen pixels per inch along one axis of the paint DC (96 without one).
int PixelsPerInch(CRichEditUI* pOwner, int index)
{
    // Any missing link (owner, manager, DC) or a non-positive answer falls back to 96.
    CPaintManagerUI* pManager = pOwner ? pOwner->GetManager() : nullptr;
    HDC hdc = pManager ? pManager->GetPaintDC() : nullptr;
    const int perInch = hdc ? ::GetDeviceCaps(hdc, index) : 0;
    return perInch > 0 ? perInch : 96;
}

// Pixels as hundredths of a millimetre.
LONG PixelsToHimetric(LONG pixels, int perInch)
{
    // An inch is 2540 hundredths of a millimetre; the 64-bit product avoids overflow. Example: 96
    // pixels at 96 per inch gives 2540.
    return static_cast<LONG>(static_cast<long long>(pixels) * 2540 / perInch);
}

// 0xAARRGGBB as the platform's 0x00BBGGRR.
COLORREF ToColorRef(DWORD dwColor)
{
    // Alpha is dropped and red and blue swap places. Example: 0xFF112233 becomes 0x00332211.
    return RGB((dwColor >> 16) & 0xFF, (dwColor >> 8) & 0xFF, dwColor & 0xFF);
}

} // namespace

// The count starts at 1, the creator's reference, which a later Release ends.
CTxtWinHost::CTxtWinHost()
    : m_cRefs(1),
      m_pOwner(nullptr),
      m_pTextServices(nullptr),
      m_hRichEditModule(nullptr),
      m_dwFlags(0),
      m_dwStyle(ES_MULTILINE),
      m_cf{},
      m_pf{},
      m_rcClient{0, 0, 0, 0},
      m_sizelExtent{0, 0},
      m_lMaxLength(kDefaultMaxLength),
      m_lSelBarWidth(0),
      m_laccelpos(-1),
      m_chPasswordChar(L'*')
{
}

CTxtWinHost::~CTxtWinHost()
{
    if (m_pTextServices) {
        // The services are released before the library is freed below, since their code lives in
        // that module.
        m_pTextServices->OnTxInPlaceDeactivate();
        m_pTextServices->Release();
        m_pTextServices = nullptr;
    }
    if (m_hRichEditModule)
        ::FreeLibrary(m_hRichEditModule);
}

bool CTxtWinHost::Init(CRichEditUI* pOwner, const CREATESTRUCTW* pcs)
{
    // Pass 1: the properties the services read while they are created.
    m_pOwner = pOwner;
    // Without a creation record the style is plain ES_MULTILINE.
    m_dwStyle = pcs ? static_cast<DWORD>(pcs->style) : ES_MULTILINE;
    InitDefaultCharFormat();
    InitDefaultParaFormat();
    SetFlag(kRichText, pOwner->IsRich());
    // A limit below 1 becomes kDefaultMaxLength, the same rule SetLimitText keeps.
    m_lMaxLength = pOwner->GetLimitText() < 1 ? kDefaultMaxLength : pOwner->GetLimitText();
    // Words wrap unless the style asks for horizontal scrolling.
    SetFlag(kWordWrap, !(m_dwStyle & (WS_HSCROLL | ES_AUTOHSCROLL)));

    // Pass 2: the services, looked up at run time in the rich edit library.
    SetFlag(kInPlaceActive, true);
    m_hRichEditModule = ::LoadLibraryW(L"msftedit.dll");
    // On any later failure the module stays loaded until the destructor frees it.
    if (!m_hRichEditModule)
        return false;
    // The function is looked up by name and cast through void* to the function pointer type.
    auto create = reinterpret_cast<PCreateTextServices>(
        reinterpret_cast<void*>(::GetProcAddress(m_hRichEditModule, "CreateTextServices")));
    if (!create)
        return false;
    IUnknown* pUnknown = nullptr;
    // No outer object is passed, and this host is what the services call back.
    if (FAILED(create(nullptr, this, &pUnknown)) || !pUnknown)
        return false;
    HRESULT hr = pUnknown->QueryInterface(kIIDTextServices, reinterpret_cast<void**>(&m_pTextServices));
    // Only m_pTextServices keeps a reference once the IUnknown is released.
    pUnknown->Release();
    if (FAILED(hr) || !m_pTextServices) {
        m_pTextServices = nullptr;
        return false;
    }

    // Pass 3: the initial text.
    if (pcs && pcs->lpszName && pcs->lpszName[0] != L'\0')
        return SetText(pcs->lpszName);
    return true;
}

bool CTxtWinHost::SetText(LPCWSTR pstrText)
{
    if (!m_pTextServices)
        return false;
    // Non-RTF text, or a null pointer, goes in as characters, with null treated as an empty
    // string.
    if (!pstrText || std::wcsncmp(pstrText, L"{\\rtf", 5) != 0)
        return SUCCEEDED(m_pTextServices->TxSetText(pstrText ? pstrText : L""));
    // RTF is 7-bit text; whatever else it holds is passed on as UTF-8.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, pstrText, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, pstrText, -1, bytes.data(), size, nullptr, nullptr);
    SETTEXTEX set = {ST_DEFAULT, CP_UTF8};
    LRESULT lResult = 0;
    const HRESULT hr = m_pTextServices->TxSendMessage(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set),
                                                      reinterpret_cast<LPARAM>(bytes.c_str()), &lResult);
    // Success needs both the call and a nonzero message result.
    return SUCCEEDED(hr) && lResult != 0;
}

void CTxtWinHost::InitDefaultCharFormat()
{
    // The format is cleared first, so no field from an earlier call remains.
    m_cf = {};
    m_cf.cbSize = sizeof(m_cf);
    m_cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
    m_cf.crTextColor = ToColorRef(m_pOwner->GetTextColor());
    m_cf.yOffset = 0;
    CPaintManagerUI* pManager = m_pOwner->GetManager();
    // Without a manager or font, no font fields are filled in.
    if (HFONT hFont = pManager ? pManager->GetFont(m_pOwner->GetFont()) : nullptr)
        ApplyFont(hFont);
}

void CTxtWinHost::InitDefaultParaFormat()
{
    m_pf = {};
    m_pf.cbSize = sizeof(m_pf);
    m_pf.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_NUMBERING |
                  PFM_OFFSETINDENT | PFM_RTLPARA;
    m_pf.wAlignment = PFA_LEFT;
    // ES_CENTER is tested before ES_RIGHT, so a style with both is centred.
    if (m_dwStyle & ES_CENTER)
        m_pf.wAlignment = PFA_CENTER;
    else if (m_dwStyle & ES_RIGHT)
        m_pf.wAlignment = PFA_RIGHT;
    m_pf.cTabCount = 1;
    // A single tab stop at 720 twips, half an inch.
    m_pf.rgxTabs[0] = 720;
}

void CTxtWinHost::ApplyFont(HFONT hFont)
{
    LOGFONTW lf = {};
    // Anything but a full LOGFONTW leaves the format unchanged.
    if (::GetObjectW(hFont, sizeof(lf), &lf) != static_cast<int>(sizeof(lf)))
        return;
    const int yPerInch = PixelsPerInch(m_pOwner, LOGPIXELSY);
    // lfHeight is in pixels and yHeight in twips (1440 per inch). Example: -16 at 96 per inch
    // gives 240 twips, 12 points.
    m_cf.yHeight = static_cast<LONG>(static_cast<long long>(lf.lfHeight) * -1440 / yPerInch);
    // The three effects are cleared first so a previous font's bold or italic does not carry over.
    m_cf.dwEffects &= ~(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE);
    if (lf.lfWeight >= FW_BOLD)
        m_cf.dwEffects |= CFE_BOLD;
    if (lf.lfItalic)
        m_cf.dwEffects |= CFE_ITALIC;
    if (lf.lfUnderline)
        m_cf.dwEffects |= CFE_UNDERLINE;
    m_cf.bCharSet = lf.lfCharSet;
    m_cf.bPitchAndFamily = lf.lfPitchAndFamily;
    // At most LF_FACESIZE - 1 characters are copied, and the last slot is always set to zero.
    wcsncpy(m_cf.szFaceName, lf.lfFaceName, LF_FACESIZE - 1);
    m_cf.szFaceName[LF_FACESIZE - 1] = L'\0';
}

void CTxtWinHost::PropertyChanged(DWORD dwBit)
{
    // Before the services exist this does nothing, and the stored value is read at creation.
    if (m_pTextServices)
        m_pTextServices->OnTxPropertyBitsChange(dwBit, dwBit);
}

void CTxtWinHost::SetClientRect(const RECT& rc)
{
    m_rcClient = rc;
    // Example: a 200 by 100 pixel rectangle at 96 per inch gives 5291 by 2645.
    m_sizelExtent.cx = PixelsToHimetric(rc.right - rc.left, PixelsPerInch(m_pOwner, LOGPIXELSX));
    m_sizelExtent.cy = PixelsToHimetric(rc.bottom - rc.top, PixelsPerInch(m_pOwner, LOGPIXELSY));
    PropertyChanged(TXTBIT_CLIENTRECTCHANGE);
}

void CTxtWinHost::SetColor(DWORD dwColor)
{
    m_cf.crTextColor = ToColorRef(dwColor);
    PropertyChanged(TXTBIT_CHARFORMATCHANGE);
}

void CTxtWinHost::SetFont(HFONT hFont)
{
    if (!hFont)
        return;
    ApplyFont(hFont);
    PropertyChanged(TXTBIT_CHARFORMATCHANGE);
}

void CTxtWinHost::SetLimitText(LONG nChars)
{
    // Example: 0 becomes 32767.
    m_lMaxLength = nChars < 1 ? kDefaultMaxLength : nChars;
    PropertyChanged(TXTBIT_MAXLENGTHCHANGE);
}

void CTxtWinHost::SetReadOnly(bool bReadOnly)
{
    m_dwStyle = bReadOnly ? (m_dwStyle | ES_READONLY) : (m_dwStyle & ~ES_READONLY);
    PropertyChanged(TXTBIT_READONLY);
}

void CTxtWinHost::SetRich(bool bRich)
{
    SetFlag(kRichText, bRich);
    PropertyChanged(TXTBIT_RICHTEXT);
}

void CTxtWinHost::SetWordWrap(bool bWordWrap)
{
    SetFlag(kWordWrap, bWordWrap);
    PropertyChanged(TXTBIT_WORDWRAP);
}

void CTxtWinHost::SetTransparent(bool bTransparent)
{
    SetFlag(kTransparent, bTransparent);
    PropertyChanged(TXTBIT_BACKSTYLECHANGE);
}

void CTxtWinHost::SetSaveSelection(bool bSave)
{
    SetFlag(kSaveSelection, bSave);
    PropertyChanged(TXTBIT_SAVESELECTION);
}

void CTxtWinHost::SetSelBarWidth(LONG lWidth)
{
    // A negative width becomes 0.
    m_lSelBarWidth = std::max<LONG>(0, lWidth);
    PropertyChanged(TXTBIT_SELBARCHANGE);
}

HRESULT CTxtWinHost::OnTxInPlaceActivate(LPCRECT prcClient)
{
    // The flag is set before the call so IsActive reads true during activation, and is cleared if
    // activation fails.
    SetFlag(kInPlaceActive, true);
    const HRESULT hr = m_pTextServices ? m_pTextServices->OnTxInPlaceActivate(prcClient) : E_FAIL;
    if (FAILED(hr))
        SetFlag(kInPlaceActive, false);
    return hr;
}

HRESULT CTxtWinHost::OnTxInPlaceDeactivate()
{
    const HRESULT hr = m_pTextServices ? m_pTextServices->OnTxInPlaceDeactivate() : E_FAIL;
    // The flag is cleared only when deactivation succeeds.
    if (SUCCEEDED(hr))
        SetFlag(kInPlaceActive, false);
    return hr;
}

bool CTxtWinHost::DoSetCursor(const POINT& pt)
{
    // Points outside the client rectangle are left to the caller.
    if (!m_pTextServices || !::PtInRect(&m_rcClient, pt))
        return false;
    CPaintManagerUI* pManager = m_pOwner->GetManager();
    m_pTextServices->OnTxSetCursor(DVASPECT_CONTENT, -1, nullptr, nullptr, pManager ? pManager->GetPaintDC() : nullptr,
                                   nullptr, &m_rcClient, pt.x, pt.y);
    return true;
}

} // namespace SkinUI
