#include "ui/afx/GdiObject.h"

#include "ui/afx/App.h"
#include "ui/afx/DC.h"
#include "ui/Resources.h"
#include "ui/WinUser.h"

#include <mutex>
#include <typeinfo>
#include <unordered_map>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

namespace
{
// Wrappers handed out by FromHandle, one per handle and kind. They own nothing, so keeping them for the
// life of the process is safe even after their handle was deleted.
std::mutex sTemporaryLock;
std::unordered_map<const void*, std::unordered_map<HGDIOBJ, CGdiObject*>>& Temporaries()
{
    static auto* map = new std::unordered_map<const void*, std::unordered_map<HGDIOBJ, CGdiObject*>>;
    return *map;
}
} // namespace

template <typename T>
T* CGdiObject::TemporaryFor(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    std::lock_guard<std::mutex> lock(sTemporaryLock);
    auto& wrappers = Temporaries()[&typeid(T)];
    if (wrappers.size() >= 512 && !wrappers.count(object))
    {
        // Handles are made and deleted all the time: wrappers of handles that are gone go first.
        for (auto it = wrappers.begin(); it != wrappers.end();)
        {
            if (::GetObjectType(it->first) == 0)
            {
                delete it->second;
                it = wrappers.erase(it);
            }
            else
                ++it;
        }
    }
    CGdiObject*& slot = wrappers[object];
    if (!slot)
    {
        T* wrapper = new T;
        wrapper->m_hObject = object;
        wrapper->mBorrowed = true;
        slot = wrapper;
    }
    return static_cast<T*>(slot);
}

CGdiObject::~CGdiObject()
{
    if (!mBorrowed)
        DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    HGDIOBJ object = Detach();
    return ::DeleteObject(object);
}

int CGdiObject::GetObject(int size, LPVOID buffer) const
{
    return ::GetObjectA(m_hObject, size, buffer);
}

UINT CGdiObject::GetObjectType() const
{
    return m_hObject ? ::GetObjectType(m_hObject) : 0;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    // Stock objects are never deleted; deleting one is harmless, but keep it borrowed all the same.
    m_hObject = ::GetStockObject(index);
    mBorrowed = m_hObject != nullptr;
    return m_hObject != nullptr;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    return TemporaryFor<CGdiObject>(object);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}
CPen* CPen::FromHandle(HPEN pen)
{
    return TemporaryFor<CPen>(pen);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(*bitmap))) : FALSE;
}
CBrush* CBrush::FromHandle(HBRUSH brush)
{
    return TemporaryFor<CBrush>(brush);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* font)
{
    return font ? Attach(::CreateFontIndirectA(font)) : FALSE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName)
{
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc)
{
    LOGFONT font = {};
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfHeight = pointSize;
    if (faceName)
    {
        size_t n = 0;
        for (; faceName[n] && n < LF_FACESIZE - 1; ++n)
            font.lfFaceName[n] = faceName[n];
    }
    return CreatePointFontIndirect(&font, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC* dc)
{
    if (!font)
        return FALSE;
    // lfHeight holds tenths of a point; the font's height is the negative character height in pixels.
    HDC target = dc ? dc->m_hDC : ::GetDC(nullptr);
    int pixelsPerInch = target ? ::GetDeviceCaps(target, LOGPIXELSY) : 96;
    if (!dc && target)
        ::ReleaseDC(nullptr, target);
    if (pixelsPerInch <= 0)
        pixelsPerInch = 96;
    LOGFONT scaled = *font;
    LONG tenths = font->lfHeight < 0 ? -font->lfHeight : font->lfHeight;
    scaled.lfHeight = -static_cast<LONG>((tenths * pixelsPerInch + 360) / 720);
    return CreateFontIndirect(&scaled);
}

CFont* CFont::FromHandle(HFONT font)
{
    return TemporaryFor<CFont>(font);
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    return LoadBitmap(MAKEINTRESOURCE(id));
}
BOOL CBitmap::LoadBitmap(LPCTSTR name)
{
    return Attach(::LoadBitmapA(AfxFindResourceHandle(name, RT_BITMAP), name));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap)
{
    return TemporaryFor<CBitmap>(bitmap);
}
