#include <QImage>

#include "ui/gdi/GdiDraw.h"
#include "ui/gdi/GdiObjects.h"
#include "ui/Resources.h"

#include <mutex>

using namespace gdi;

extern "C"
{

    HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name)
    {
        const SPictureResource* picture = FindBitmapResource(instance, name, nullptr);
        if (!picture || !picture->path)
            return nullptr;
        return BitmapFromImage(QImage(QString::fromUtf8(picture->path)));
    }

    HBRUSH WINAPI GetSysColorBrush(int index)
    {
        static std::mutex lock;
        static HBRUSH brushes[64] = {};
        if (index < 0 || index >= 64)
            return nullptr;
        std::lock_guard<std::mutex> guard(lock);
        if (!brushes[index])
        {
            brushes[index] = CreateSolidBrush(GetSysColor(index));
            if (SObject* object = Lookup(brushes[index]))
                object->stock = true; // shared: DeleteObject leaves it
        }
        return brushes[index];
    }

    BOOL WINAPI DrawIcon(HDC handle, int x, int y, HICON icon)
    {
        SDc* dc = LookupDc(handle);
        ICONINFO info{};
        if (!dc || !icon || !GetIconInfo(icon, &info))
            return FALSE;
        // The mask ANDs a hole into the background and the colour picture is XORed into it. A monochrome
        // icon keeps both halves in a mask of double height.
        BITMAP mask{};
        BOOL ok = FALSE;
        if (info.hbmMask && GetObject(info.hbmMask, sizeof(mask), &mask))
        {
            HDC memory = CreateCompatibleDC(handle);
            COLORREF text = SetTextColor(handle, RGB(0, 0, 0));
            COLORREF bk = SetBkColor(handle, RGB(255, 255, 255));
            HGDIOBJ old = SelectObject(memory, info.hbmMask);
            int height = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
            BitBlt(handle, x, y, mask.bmWidth, height, memory, 0, 0, SRCAND);
            if (info.hbmColor)
            {
                SelectObject(memory, info.hbmColor);
                BitBlt(handle, x, y, mask.bmWidth, height, memory, 0, 0, SRCINVERT);
            }
            else
                BitBlt(handle, x, y, mask.bmWidth, height, memory, 0, height, SRCINVERT);
            SelectObject(memory, old);
            SetTextColor(handle, text);
            SetBkColor(handle, bk);
            DeleteDC(memory);
            ok = TRUE;
        }
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        return ok;
    }

} // extern "C"
