// The standard controls over Qt widgets: "BUTTON", "STATIC", "EDIT", "COMBOBOX" and "LISTBOX". Each
// answers its messages and tells its parent what the user did with Windows' notifications.

#include "ui/user/Controls.h"
#include "ui/gdi/GdiObjects.h"
#include "ui/Resources.h"
#include "ui/WinGdi.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace ui
{

// ---- Shared helpers -----------------------------------------------------------------------------------

void OwnerDraw(QPainter& painter, const QRect& rect, CWindow* w, UINT ctlType, UINT itemId, UINT action,
               UINT state, ULONG_PTR data)
{
    if (rect.isEmpty() || !IsLiveWindow(w->parent))
        return;
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(ColorFromRef(GetSysColor(COLOR_WINDOW)));
    gdi::SSurface surface;
    surface.bits = image.bits();
    surface.width = image.width();
    surface.height = image.height();
    surface.stride = (int)image.bytesPerLine();
    surface.bitsPerPixel = 32;
    surface.setBits = 0xFF000000;
    RECT clip{0, 0, image.width(), image.height()};
    HDC dc = gdi::CreateWindowDc(w->handle, surface, clip, false);
    if (!dc)
        return;
    if (w->font)
        SelectObject(dc, w->font);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ctlType;
    dis.CtlID = (UINT)w->id;
    dis.itemID = itemId;
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = w->handle;
    dis.hDC = dc;
    dis.rcItem = clip;
    dis.itemData = data;
    SendMessage(w->parent, WM_DRAWITEM, (WPARAM)w->id, (LPARAM)&dis);
    if (gdi::SDc* record = gdi::LookupDc(dc))
        gdi::DestroyWindowDc(record);
    painter.drawImage(rect.topLeft(), image);
}

QString DisplayText(const std::string& text, bool prefix)
{
    QString s = FromText(text.c_str());
    if (!prefix)
        return s;
    // '&' marks a mnemonic; "&&" is an ampersand. Qt labels and buttons read the same convention.
    return s;
}

namespace
{

// Text of a control message's string argument.
QString ArgText(LPARAM lParam)
{
    return lParam ? FromText((LPCSTR)lParam) : QString();
}

int FindInList(const QStringList& items, int start, const QString& text, bool exact)
{
    int n = (int)items.size();
    if (n == 0)
        return -1;
    int from = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k)
    {
        int i = (from + k) % n;
        const QString& item = items[i];
        bool match =
            exact ? item.compare(text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive);
        if (match)
            return i;
    }
    return -1;
}

int SortedPosition(const QStringList& items, const QString& text)
{
    int i = 0;
    while (i < (int)items.size() && items[i].compare(text, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

// ---- BUTTON -------------------------------------------------------------------------------------------

class CButtonWidget : public QPushButton
{
public:
    CButtonWidget(CWindow* w, QWidget* parent) : QPushButton(parent), mWindow(w) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if ((mWindow->style & BS_TYPEMASK) != BS_OWNERDRAW)
        {
            QPushButton::paintEvent(event);
            return;
        }
        QPainter painter(this);
        UINT state = 0;
        if (isDown())
            state |= ODS_SELECTED;
        if (hasFocus())
            state |= ODS_FOCUS;
        if (!isEnabled())
            state |= ODS_DISABLED;
        OwnerDraw(painter, rect(), mWindow, ODT_BUTTON, 0, ODA_DRAWENTIRE, state, 0);
    }

private:
    CWindow* mWindow;
};

// A check box or radio button whose state follows Windows' rules: only the automatic kinds change
// themselves when clicked.
template <class Base>
class CCheckWidget : public Base
{
public:
    CCheckWidget(CWindow* w, QWidget* parent) : Base(parent), mWindow(w) {}

protected:
    // A click anywhere in the button's window counts, not only on its box and label.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
    void nextCheckState() override
    {
        UINT type = mWindow->style & BS_TYPEMASK;
        if (type == BS_AUTOCHECKBOX)
            this->setChecked(!this->isChecked());
        else if (type == BS_AUTO3STATE)
        {
            if (auto* box = dynamic_cast<QCheckBox*>(this))
            {
                Qt::CheckState next = box->checkState() == Qt::Unchecked ? Qt::Checked
                                      : box->checkState() == Qt::Checked ? Qt::PartiallyChecked
                                                                         : Qt::Unchecked;
                box->setCheckState(next);
            }
        }
        else if (type == BS_AUTORADIOBUTTON)
        {
            this->setChecked(true);
            UncheckGroup();
        }
    }

private:
    // The other automatic radio buttons of the group (from the WS_GROUP before it to the next) go off.
    void UncheckGroup()
    {
        CWindow* parent = FindWindowObject(mWindow->parent);
        if (!parent)
            return;
        const std::vector<HWND>& siblings = parent->children;
        auto at = std::find(siblings.begin(), siblings.end(), mWindow->handle);
        if (at == siblings.end())
            return;
        size_t index = (size_t)(at - siblings.begin());
        size_t first = index;
        while (first > 0)
        {
            CWindow* s = FindWindowObject(siblings[first]);
            if (s && (s->style & WS_GROUP))
                break;
            --first;
        }
        for (size_t i = first; i < siblings.size(); ++i)
        {
            CWindow* s = FindWindowObject(siblings[i]);
            if (!s)
                continue;
            if (i > first && (s->style & WS_GROUP))
                break;
            if (s != mWindow && s->windowClass == mWindow->windowClass &&
                (s->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessage(s->handle, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }

    CWindow* mWindow;
};

class CButton : public CControl
{
public:
    CButton(CWindow* w, QWidget* parent) : CControl(w)
    {
        UINT type = w->style & BS_TYPEMASK;
        QString text = FromText(w->text.c_str());
        switch (type)
        {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
            {
                auto* box = new CCheckWidget<QCheckBox>(w, parent);
                box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
                mButton = box;
                break;
            }
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
            {
                auto* radio = new CCheckWidget<QRadioButton>(w, parent);
                radio->setAutoExclusive(false);
                mButton = radio;
                break;
            }
            case BS_GROUPBOX:
                mGroup = new QGroupBox(text, parent);
                mGroup->setFocusPolicy(Qt::NoFocus);
                return;
            default:
            {
                auto* push = new CButtonWidget(w, parent);
                push->setAutoDefault(false);
                push->setDefault(type == BS_DEFPUSHBUTTON);
                mButton = push;
                break;
            }
        }
        mButton->setText(text);
        if (w->style & BS_PUSHLIKE)
            mButton->setCheckable(true);
        QObject::connect(mButton, &QAbstractButton::clicked, mButton,
                         [this]() { NotifyCommand(BN_CLICKED); });
        QObject::connect(mButton, &QAbstractButton::pressed, mButton,
                         [this]()
                         {
                             if (Style() & BS_NOTIFY)
                                 NotifyCommand(BN_HILITE);
                         });
        QObject::connect(mButton, &QAbstractButton::released, mButton,
                         [this]()
                         {
                             if (Style() & BS_NOTIFY)
                                 NotifyCommand(BN_UNHILITE);
                         });
    }

    QWidget* Widget() const override { return mButton ? (QWidget*)mButton : (QWidget*)mGroup; }

    UINT Type() const { return Style() & BS_TYPEMASK; }
    bool IsCheck() const
    {
        return mButton && (qobject_cast<QCheckBox*>(mButton) || qobject_cast<QRadioButton*>(mButton));
    }

    UINT ColorMessage() const override
    {
        UINT type = Type();
        return (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW)
                   ? WM_CTLCOLORBTN
                   : WM_CTLCOLORSTATIC;
    }

    LRESULT DialogCode() const override
    {
        switch (Type())
        {
            case BS_DEFPUSHBUTTON:
                return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            case BS_PUSHBUTTON:
            case BS_OWNERDRAW:
                return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            case BS_GROUPBOX:
                return DLGC_STATIC;
            default:
                return DLGC_BUTTON;
        }
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        switch (message)
        {
            case BM_GETCHECK:
                if (auto* box = mButton ? qobject_cast<QCheckBox*>(mButton) : nullptr)
                    return box->checkState() == Qt::Checked            ? BST_CHECKED
                           : box->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                                       : BST_UNCHECKED;
                return (mButton && mButton->isCheckable() && mButton->isChecked()) ? BST_CHECKED
                                                                                   : BST_UNCHECKED;
            case BM_SETCHECK:
                if (auto* box = mButton ? qobject_cast<QCheckBox*>(mButton) : nullptr)
                    box->setCheckState(wParam == BST_CHECKED ? Qt::Checked
                                       : wParam == BST_INDETERMINATE
                                           ? (box->isTristate() ? Qt::PartiallyChecked : Qt::Checked)
                                           : Qt::Unchecked);
                else if (mButton && mButton->isCheckable())
                    mButton->setChecked(wParam == BST_CHECKED);
                return 0;
            case BM_GETSTATE:
            {
                LRESULT state = Handle(BM_GETCHECK, 0, 0, handled);
                if (mButton && mButton->isDown())
                    state |= BST_PUSHED;
                if (mButton && mButton->hasFocus())
                    state |= BST_FOCUS;
                return state;
            }
            case BM_SETSTATE:
                if (mButton)
                    mButton->setDown(wParam != 0);
                return 0;
            case BM_SETSTYLE:
            {
                DWORD type = (DWORD)wParam & BS_TYPEMASK;
                mWindow->style = (mWindow->style & ~(DWORD)0xFFFF) | (DWORD)(wParam & 0xFFFF);
                if (auto* push = mButton ? qobject_cast<QPushButton*>(mButton) : nullptr)
                    push->setDefault(type == BS_DEFPUSHBUTTON);
                if (LOWORD(lParam) && Widget())
                    Widget()->update();
                return 0;
            }
            case BM_CLICK:
                if (mButton && mButton->isEnabled())
                    mButton->click();
                return 0;
            case BM_SETIMAGE:
            {
                HANDLE old = mImage;
                mImage = (HANDLE)lParam;
                if (mButton)
                {
                    QImage picture;
                    if (wParam == IMAGE_ICON || wParam == IMAGE_CURSOR)
                    {
                        if (SIconObject* icon = IconObject((HICON)lParam))
                            picture = icon->image;
                    }
                    else
                        picture = gdi::ImageOf((HBITMAP)lParam);
                    mButton->setIcon(QIcon(QPixmap::fromImage(picture)));
                    mButton->setIconSize(picture.size());
                    if (Style() & (BS_ICON | BS_BITMAP))
                        mButton->setText(QString());
                }
                return (LRESULT)old;
            }
            case BM_GETIMAGE:
                return (LRESULT)mImage;
            case WM_SETTEXT:
                if (mButton)
                    mButton->setText(ArgText(lParam));
                else if (mGroup)
                    mGroup->setTitle(ArgText(lParam));
                handled = false;
                return 0;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                return FocusCommand(message, BN_SETFOCUS, BN_KILLFOCUS, (Style() & BS_NOTIFY) != 0, handled);
            default:
                handled = false;
                return 0;
        }
    }

private:
    QAbstractButton* mButton = nullptr;
    QGroupBox* mGroup = nullptr;
    HANDLE mImage = nullptr;
};

// ---- STATIC -------------------------------------------------------------------------------------------

class CStaticWidget : public QLabel
{
public:
    CStaticWidget(CWindow* w, QWidget* parent) : QLabel(parent), mWindow(w) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        DWORD type = mWindow->style & SS_TYPEMASK;
        QPainter painter(this);
        switch (type)
        {
            case SS_OWNERDRAW:
                OwnerDraw(painter, rect(), mWindow, ODT_STATIC, 0, ODA_DRAWENTIRE,
                          isEnabled() ? 0 : ODS_DISABLED, 0);
                return;
            case SS_BLACKRECT:
            case SS_GRAYRECT:
            case SS_WHITERECT:
                painter.fillRect(rect(),
                                 ColorFromRef(GetSysColor(type == SS_BLACKRECT  ? COLOR_3DDKSHADOW
                                                          : type == SS_GRAYRECT ? COLOR_3DSHADOW
                                                                                : COLOR_3DHIGHLIGHT)));
                return;
            case SS_BLACKFRAME:
            case SS_GRAYFRAME:
            case SS_WHITEFRAME:
                painter.setPen(ColorFromRef(GetSysColor(type == SS_BLACKFRAME  ? COLOR_3DDKSHADOW
                                                        : type == SS_GRAYFRAME ? COLOR_3DSHADOW
                                                                               : COLOR_3DHIGHLIGHT)));
                painter.drawRect(rect().adjusted(0, 0, -1, -1));
                return;
            case SS_ETCHEDHORZ:
            case SS_ETCHEDVERT:
            case SS_ETCHEDFRAME:
                painter.setPen(ColorFromRef(GetSysColor(COLOR_3DSHADOW)));
                if (type == SS_ETCHEDHORZ)
                    painter.drawLine(0, 0, width() - 1, 0);
                else if (type == SS_ETCHEDVERT)
                    painter.drawLine(0, 0, 0, height() - 1);
                else
                    painter.drawRect(rect().adjusted(0, 0, -2, -2));
                painter.setPen(ColorFromRef(GetSysColor(COLOR_3DHIGHLIGHT)));
                if (type == SS_ETCHEDHORZ)
                    painter.drawLine(0, 1, width() - 1, 1);
                else if (type == SS_ETCHEDVERT)
                    painter.drawLine(1, 0, 1, height() - 1);
                else
                    painter.drawRect(rect().adjusted(1, 1, -1, -1));
                return;
            default:
                // The background is the brush the parent gave for WM_CTLCOLORSTATIC, now in the palette.
                painter.fillRect(rect(), palette().color(QPalette::Window));
                painter.end();
                QLabel::paintEvent(event);
                return;
        }
    }

private:
    CWindow* mWindow;
};

class CStatic : public CControl
{
public:
    CStatic(CWindow* w, QWidget* parent) : CControl(w)
    {
        mLabel = new CStaticWidget(w, parent);
        DWORD style = w->style;
        DWORD type = style & SS_TYPEMASK;
        Qt::Alignment align = Qt::AlignLeft;
        if (type == SS_CENTER)
            align = Qt::AlignHCenter;
        else if (type == SS_RIGHT)
            align = Qt::AlignRight;
        align |= (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
        if (type == SS_ICON || type == SS_BITMAP)
            align = (style & SS_CENTERIMAGE) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop);
        mLabel->setAlignment(align);
        mLabel->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
        mLabel->setTextFormat(Qt::PlainText);
        if ((style & SS_SUNKEN) || (w->exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)))
            mLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        else if (style & WS_BORDER)
            mLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
        SetText(w->text);
    }

    ~CStatic() override
    {
        if (mOwnedBitmap)
            DeleteObject(mOwnedBitmap);
    }

    QWidget* Widget() const override { return mLabel; }
    UINT ColorMessage() const override { return WM_CTLCOLORSTATIC; }
    LRESULT DialogCode() const override { return DLGC_STATIC; }

    void Created() override
    {
        // An icon or bitmap static names its picture in its text.
        DWORD type = Style() & SS_TYPEMASK;
        if (type != SS_ICON && type != SS_BITMAP)
            return;
        const std::string& text = mWindow->text;
        LPCSTR name = nullptr;
        std::string numeric;
        if (!text.empty() && text[0] == '#')
        {
            numeric = text;
            name = MAKEINTRESOURCE(atoi(text.c_str() + 1));
        }
        else if (!text.empty())
            name = text.c_str();
        if (mPendingId)
            name = MAKEINTRESOURCE(mPendingId);
        if (!name)
            return;
        if (type == SS_ICON)
        {
            if (HICON icon = LoadIcon(mWindow->instance, name))
                SetPicture(IMAGE_ICON, (HANDLE)icon);
        }
        else if (const SPictureResource* picture = FindBitmapResource(mWindow->instance, name, nullptr))
        {
            QImage image(QString::fromUtf8(picture->path));
            if (!image.isNull())
            {
                mLabel->setPixmap(QPixmap::fromImage(image));
                mBitmap = mOwnedBitmap = gdi::BitmapFromImage(image);
            }
        }
        mLabel->setText(QString());
    }

    void SetPendingId(UINT id) { mPendingId = id; }

    void SetText(const std::string& text)
    {
        DWORD type = Style() & SS_TYPEMASK;
        if (type == SS_ICON || type == SS_BITMAP)
            return;
        QString s = FromText(text.c_str());
        if (!(Style() & SS_NOPREFIX))
        {
            // The mnemonic marker does not show.
            QString shown;
            for (int i = 0; i < s.size(); ++i)
            {
                if (s[i] == '&' && i + 1 < s.size())
                {
                    ++i;
                    shown += s[i];
                }
                else if (s[i] != '&')
                    shown += s[i];
            }
            s = shown;
        }
        mLabel->setText(s);
    }

    HANDLE SetPicture(WPARAM kind, HANDLE picture)
    {
        HANDLE old = kind == IMAGE_BITMAP ? (HANDLE)mBitmap : (HANDLE)mIcon;
        QImage image;
        if (kind == IMAGE_BITMAP)
        {
            mBitmap = (HBITMAP)picture;
            image = gdi::ImageOf(mBitmap);
        }
        else
        {
            mIcon = (HICON)picture;
            if (SIconObject* icon = IconObject(mIcon))
                image = icon->image;
        }
        if (image.isNull())
            mLabel->setPixmap(QPixmap());
        else
            mLabel->setPixmap(QPixmap::fromImage(image));
        return old;
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        switch (message)
        {
            case STM_SETICON:
                return (LRESULT)SetPicture(IMAGE_ICON, (HANDLE)wParam);
            case STM_GETICON:
                return (LRESULT)mIcon;
            case STM_SETIMAGE:
                return (LRESULT)SetPicture(wParam, (HANDLE)lParam);
            case STM_GETIMAGE:
                return wParam == IMAGE_BITMAP ? (LRESULT)mBitmap : (LRESULT)mIcon;
            case WM_SETTEXT:
                SetText(lParam ? std::string((LPCSTR)lParam) : std::string());
                handled = false;
                return 0;
            case WM_NCHITTEST:
                return (Style() & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
            case WM_LBUTTONUP:
                if (Style() & SS_NOTIFY)
                    NotifyCommand(STN_CLICKED);
                handled = false;
                return 0;
            case WM_LBUTTONDBLCLK:
                if (Style() & SS_NOTIFY)
                    NotifyCommand(STN_DBLCLK);
                handled = false;
                return 0;
            case WM_ENABLE:
                if (Style() & SS_NOTIFY)
                    NotifyCommand(wParam ? STN_ENABLE : STN_DISABLE);
                handled = false;
                return 0;
            default:
                handled = false;
                return 0;
        }
    }

private:
    CStaticWidget* mLabel;
    HICON mIcon = nullptr;
    HBITMAP mBitmap = nullptr;
    // The picture the control loaded from its template itself; it goes with the control.
    HBITMAP mOwnedBitmap = nullptr;
    UINT mPendingId = 0;
};

// ---- EDIT ---------------------------------------------------------------------------------------------

class CEdit : public CControl
{
public:
    CEdit(CWindow* w, QWidget* parent) : CControl(w)
    {
        DWORD style = w->style;
        bool frame = (style & WS_BORDER) || (w->exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        if (style & ES_MULTILINE)
        {
            mText = new QPlainTextEdit(parent);
            mText->setFrameStyle(frame ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
            mText->setReadOnly(style & ES_READONLY);
            mText->setLineWrapMode((style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap
                                                                           : QPlainTextEdit::WidgetWidth);
            mText->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAlwaysOff);
            mText->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                     : Qt::ScrollBarAlwaysOff);
            mText->setPlainText(
                FromText(w->text.c_str()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            QObject::connect(mText, &QPlainTextEdit::textChanged, mText, [this]() { Changed(); });
        }
        else
        {
            mLine = new QLineEdit(parent);
            mLine->setFrame(frame);
            mLine->setReadOnly(style & ES_READONLY);
            if (style & ES_PASSWORD)
                mLine->setEchoMode(QLineEdit::Password);
            if (style & ES_NUMBER)
                mLine->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), mLine));
            if (style & ES_CENTER)
                mLine->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            else if (style & ES_RIGHT)
                mLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            mLine->setMaxLength(32767);
            mLine->setText(FromText(w->text.c_str()));
            QObject::connect(mLine, &QLineEdit::textChanged, mLine, [this]() { Changed(); });
            QObject::connect(mLine, &QLineEdit::textEdited, mLine,
                             [this](const QString& text)
                             {
                                 // Case styles convert what the user types.
                                 if (Style() & ES_UPPERCASE && text != text.toUpper())
                                     mLine->setText(text.toUpper());
                                 else if (Style() & ES_LOWERCASE && text != text.toLower())
                                     mLine->setText(text.toLower());
                             });
        }
    }

    QWidget* Widget() const override { return mLine ? (QWidget*)mLine : (QWidget*)mText; }

    UINT ColorMessage() const override
    {
        return ((Style() & ES_READONLY) || !Widget()->isEnabled()) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    }

    LRESULT DialogCode() const override
    {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (mText)
            code |= DLGC_WANTALLKEYS;
        return code;
    }

    QString Text() const
    {
        if (mLine)
            return mLine->text();
        return mText->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    }

    void SetText(const QString& text)
    {
        bool multi = mText != nullptr;
        mSilent = multi; // a multi-line edit tells no change for WM_SETTEXT
        if (mLine)
            mLine->setText(text);
        else
            mText->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        mSilent = false;
        mModified = false;
    }

    void Changed()
    {
        if (mSilent || mInternal)
            return;
        mModified = true;
        NotifyCommand(EN_UPDATE);
        NotifyCommand(EN_CHANGE);
    }

    // Selection as character offsets of the Windows text (lines end with "\r\n").
    void GetSelection(int& start, int& end) const
    {
        if (mLine)
        {
            if (mLine->hasSelectedText())
            {
                start = mLine->selectionStart();
                end = start + (int)mLine->selectedText().size();
            }
            else
                start = end = mLine->cursorPosition();
            return;
        }
        QTextCursor c = mText->textCursor();
        start = ToWindows(c.selectionStart());
        end = ToWindows(c.selectionEnd());
    }

    int ToWindows(int qtPos) const
    {
        // Every line break before the position counts two characters.
        QString plain = mText->toPlainText().left(qtPos);
        return qtPos + (int)plain.count('\n');
    }

    int ToQt(int winPos) const
    {
        QString plain = mText->toPlainText();
        int w = 0;
        for (int i = 0; i < plain.size(); ++i)
        {
            if (w >= winPos)
                return i;
            w += plain[i] == '\n' ? 2 : 1;
        }
        return (int)plain.size();
    }

    void SetSelection(int start, int end)
    {
        int length = (int)Text().size();
        if (start < 0)
        {
            // Removes the selection.
            if (mLine)
                mLine->deselect();
            else
            {
                QTextCursor c = mText->textCursor();
                c.clearSelection();
                mText->setTextCursor(c);
            }
            return;
        }
        if (end < 0 || end > length)
            end = length;
        if (start > length)
            start = length;
        if (mLine)
        {
            mLine->setCursorPosition(start);
            mLine->setSelection(start, end - start);
            if (end < start)
                mLine->setSelection(start, end - start);
        }
        else
        {
            QTextCursor c = mText->textCursor();
            c.setPosition(ToQt(start));
            c.setPosition(ToQt(end), QTextCursor::KeepAnchor);
            mText->setTextCursor(c);
        }
    }

    QStringList Lines() const
    {
        if (mLine)
            return {mLine->text()};
        return mText->toPlainText().split('\n');
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        switch (message)
        {
            case WM_SETTEXT:
                SetText(ArgText(lParam));
                mWindow->text = lParam ? (LPCSTR)lParam : "";
                return TRUE;
            case WM_GETTEXT:
            {
                std::string text = ToText(Text());
                return CopyText(text, (LPSTR)lParam, (int)wParam);
            }
            case WM_GETTEXTLENGTH:
                return (LRESULT)ToText(Text()).size();
            case WM_GETDLGCODE:
            {
                LRESULT code = DialogCode();
                if (mText && lParam)
                {
                    const MSG* msg = (const MSG*)lParam;
                    if (msg->message == WM_KEYDOWN &&
                        (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE ||
                         (msg->wParam == VK_RETURN && !(Style() & ES_WANTRETURN))))
                        code &= ~(LRESULT)DLGC_WANTALLKEYS;
                }
                return code;
            }
            case EM_GETSEL:
            {
                int start, end;
                GetSelection(start, end);
                if (wParam)
                    *(DWORD*)wParam = (DWORD)start;
                if (lParam)
                    *(DWORD*)lParam = (DWORD)end;
                return MAKELRESULT(std::min(start, 0xFFFF), std::min(end, 0xFFFF));
            }
            case EM_SETSEL:
                SetSelection((int)wParam, (int)lParam);
                return 0;
            case EM_REPLACESEL:
            {
                QString text = ArgText(lParam);
                if (mLine)
                    mLine->insert(text);
                else
                    mText->insertPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                return 0;
            }
            case EM_LIMITTEXT:
                mLimit = wParam ? (int)wParam : 0x7FFFFFFE;
                if (mLine)
                    mLine->setMaxLength(std::min(mLimit, 32767));
                return 0;
            case EM_GETLIMITTEXT:
                return mLimit;
            case EM_SETREADONLY:
                if (mLine)
                    mLine->setReadOnly(wParam != 0);
                else
                    mText->setReadOnly(wParam != 0);
                if (wParam)
                    mWindow->style |= ES_READONLY;
                else
                    mWindow->style &= ~(DWORD)ES_READONLY;
                return TRUE;
            case EM_GETMODIFY:
                return mModified ? TRUE : FALSE;
            case EM_SETMODIFY:
                mModified = wParam != 0;
                return 0;
            case EM_GETLINECOUNT:
                return (LRESULT)Lines().size();
            case EM_LINEINDEX:
            {
                QStringList lines = Lines();
                int line = (int)wParam;
                if (line == -1)
                {
                    int start, end;
                    GetSelection(start, end);
                    return LineStart(LineFromChar(start));
                }
                if (line < 0 || line >= (int)lines.size())
                    return -1;
                return LineStart(line);
            }
            case EM_LINEFROMCHAR:
            {
                int pos = (int)wParam;
                if (pos < 0)
                {
                    int end;
                    GetSelection(pos, end);
                }
                return LineFromChar(pos);
            }
            case EM_LINELENGTH:
            {
                QStringList lines = Lines();
                int pos = (int)wParam;
                if (pos < 0)
                    return 0;
                int line = LineFromChar(pos);
                return line < (int)lines.size() ? (LRESULT)ToText(lines[line]).size() : 0;
            }
            case EM_GETLINE:
            {
                QStringList lines = Lines();
                if ((int)wParam >= (int)lines.size() || !lParam)
                    return 0;
                // The first word of the buffer holds its size; the line is not terminated.
                WORD size;
                memcpy(&size, (void*)lParam, sizeof(size));
                std::string text = ToText(lines[(int)wParam]);
                int n = std::min((int)text.size(), (int)size);
                memcpy((void*)lParam, text.data(), (size_t)n);
                return n;
            }
            case EM_CANUNDO:
                return mLine ? mLine->isUndoAvailable() : mText->document()->isUndoAvailable();
            case EM_UNDO:
            case WM_UNDO:
                if (mLine)
                    mLine->undo();
                else
                    mText->undo();
                return TRUE;
            case EM_EMPTYUNDOBUFFER:
                if (mText)
                    mText->document()->clearUndoRedoStacks();
                return 0;
            case EM_SETPASSWORDCHAR:
                if (mLine)
                    mLine->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
                return 0;
            case EM_SCROLLCARET:
                if (mText)
                    mText->ensureCursorVisible();
                return TRUE;
            case WM_CUT:
                if (mLine)
                    mLine->cut();
                else
                    mText->cut();
                return 0;
            case WM_COPY:
                if (mLine)
                    mLine->copy();
                else
                    mText->copy();
                return 0;
            case WM_PASTE:
                if (mLine)
                    mLine->paste();
                else
                    mText->paste();
                return 0;
            case WM_CLEAR:
                if (mLine)
                    mLine->del();
                else
                    mText->textCursor().removeSelectedText();
                return 0;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                return FocusCommand(message, EN_SETFOCUS, EN_KILLFOCUS, true, handled);
            default:
                handled = false;
                return 0;
        }
    }

    int LineStart(int line) const
    {
        QStringList lines = Lines();
        int pos = 0;
        for (int i = 0; i < line && i < (int)lines.size(); ++i)
            pos += (int)lines[i].size() + 2;
        return pos;
    }

    int LineFromChar(int pos) const
    {
        QStringList lines = Lines();
        int start = 0;
        for (int i = 0; i < (int)lines.size(); ++i)
        {
            int next = start + (int)lines[i].size() + 2;
            if (pos < next)
                return i;
            start = next;
        }
        return std::max(0, (int)lines.size() - 1);
    }

private:
    QLineEdit* mLine = nullptr;
    QPlainTextEdit* mText = nullptr;
    bool mSilent = false;
    bool mInternal = false;
    bool mModified = false;
    int mLimit = 30000;
};

// ---- Owner-drawn items of combo and list boxes ----------------------------------------------------------

class COwnerDrawDelegate : public QStyledItemDelegate
{
public:
    COwnerDrawDelegate(CWindow* w, UINT type, QObject* parent)
        : QStyledItemDelegate(parent), mWindow(w), mType(type)
    {
    }
    int itemHeight = 16;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        UINT state = 0;
        if (option.state & QStyle::State_Selected)
            state |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus)
            state |= ODS_FOCUS;
        if (!(option.state & QStyle::State_Enabled))
            state |= ODS_DISABLED;
        ULONG_PTR data = (ULONG_PTR)index.data(Qt::UserRole).toULongLong();
        OwnerDraw(*painter, option.rect, mWindow, mType, (UINT)index.row(), ODA_DRAWENTIRE, state, data);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        return QSize(size.width(), itemHeight);
    }

private:
    CWindow* mWindow;
    UINT mType;
};

UINT MeasureItem(CWindow* w, UINT type, UINT itemId, UINT fallback)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = type;
    mis.CtlID = (UINT)w->id;
    mis.itemID = itemId;
    mis.itemHeight = fallback;
    if (IsLiveWindow(w->parent))
        SendMessage(w->parent, WM_MEASUREITEM, (WPARAM)w->id, (LPARAM)&mis);
    return mis.itemHeight ? mis.itemHeight : fallback;
}

// ---- COMBOBOX -----------------------------------------------------------------------------------------

class CComboWidget : public QComboBox
{
public:
    CComboWidget(CWindow* w, QWidget* parent) : QComboBox(parent), mWindow(w) {}
    std::function<void()> onShow;
    std::function<void()> onHide;
    bool ownerDraw = false;

    void showPopup() override
    {
        if (onShow)
            onShow();
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (onHide)
            onHide();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!ownerDraw)
        {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        UINT state = ODS_COMBOBOXEDIT;
        if (hasFocus())
            state |= ODS_SELECTED | ODS_FOCUS;
        if (!isEnabled())
            state |= ODS_DISABLED;
        int index = currentIndex();
        ULONG_PTR data = index >= 0 ? (ULONG_PTR)itemData(index, Qt::UserRole).toULongLong() : 0;
        OwnerDraw(painter, field, mWindow, ODT_COMBOBOX, index >= 0 ? (UINT)index : (UINT)-1, ODA_DRAWENTIRE,
                  state, data);
    }

private:
    CWindow* mWindow;
};

class CComboBox : public CControl
{
public:
    CComboBox(CWindow* w, QWidget* parent) : CControl(w)
    {
        mCombo = new CComboWidget(w, parent);
        DWORD type = w->style & 3;
        mCombo->setEditable(type == CBS_SIMPLE || type == CBS_DROPDOWN);
        mCombo->setInsertPolicy(QComboBox::NoInsert);
        mCombo->setMaxVisibleItems(30);
        mOwnerDraw = (w->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
        if (mOwnerDraw)
        {
            mDelegate = new COwnerDrawDelegate(w, ODT_COMBOBOX, mCombo);
            mCombo->setItemDelegate(mDelegate);
            mCombo->ownerDraw = true;
        }
        mCombo->onShow = [this]()
        {
            mDropped = true;
            NotifyCommand(CBN_DROPDOWN);
        };
        mCombo->onHide = [this]()
        {
            if (!mDropped)
                return;
            // The chosen item is reported after the list has gone; the close-up follows both.
            Later(mCombo,
                  [this]()
                  {
                      if (!mDropped)
                          return;
                      if (!mChosen)
                          NotifyCommand(CBN_SELENDCANCEL);
                      mDropped = false;
                      mChosen = false;
                      NotifyCommand(CBN_CLOSEUP);
                  });
        };
        QObject::connect(mCombo, qOverload<int>(&QComboBox::activated), mCombo,
                         [this](int index)
                         {
                             // Chosen by the user, from the list or with the keys.
                             if (mDropped)
                             {
                                 mChosen = true;
                                 NotifyCommand(CBN_SELENDOK);
                             }
                             if (index != mLastNotified)
                             {
                                 mLastNotified = index;
                                 NotifyCommand(CBN_SELCHANGE);
                             }
                         });
        if (QLineEdit* edit = mCombo->lineEdit())
        {
            QObject::connect(edit, &QLineEdit::textEdited, edit,
                             [this]()
                             {
                                 NotifyCommand(CBN_EDITUPDATE);
                                 NotifyCommand(CBN_EDITCHANGE);
                             });
            edit->setText(FromText(w->text.c_str()));
        }
    }

    QWidget* Widget() const override { return mCombo; }
    UINT ColorMessage() const override { return mCombo->isEditable() ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX; }
    LRESULT DialogCode() const override
    {
        return DLGC_WANTCHARS | DLGC_WANTARROWS | (mCombo->isEditable() ? DLGC_HASSETSEL : 0);
    }
    int VisibleHeight(int height) const override
    {
        int field = mOwnerDraw && mFieldHeight > 0 ? mFieldHeight + 6 : mCombo->sizeHint().height();
        return std::min(height, std::max(field, 1));
    }

    void Created() override
    {
        if (mOwnerDraw)
        {
            mFieldHeight = (int)MeasureItem(mWindow, ODT_COMBOBOX, (UINT)-1, 16);
            mDelegate->itemHeight = (int)MeasureItem(mWindow, ODT_COMBOBOX, 0, 16);
        }
        if (QWidget* widget = mCombo)
        {
            QRect r = widget->geometry();
            widget->setGeometry(r.x(), r.y(), r.width(), VisibleHeight(r.height()));
        }
    }

    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < mCombo->count(); ++i)
            items << mCombo->itemText(i);
        return items;
    }

    int Insert(int index, const QString& text)
    {
        if (index < 0 || index > mCombo->count())
            index = mCombo->count();
        mCombo->blockSignals(true);
        int current = mCombo->currentIndex();
        mCombo->insertItem(index, text);
        mCombo->setItemData(index, QVariant::fromValue<qulonglong>(0), Qt::UserRole);
        // Windows keeps an empty selection when an item comes in.
        if (current < 0)
            mCombo->setCurrentIndex(-1);
        mCombo->blockSignals(false);
        mLastNotified = mCombo->currentIndex();
        if (mCombo->lineEdit() && current < 0)
            mCombo->lineEdit()->setText(mEditText);
        return index;
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        int count = mCombo->count();
        switch (message)
        {
            case CB_ADDSTRING:
            {
                bool dataOnly = mOwnerDraw && !(Style() & CBS_HASSTRINGS);
                QString text = dataOnly ? QString() : ArgText(lParam);
                int at = count;
                if ((Style() & CBS_SORT) && dataOnly)
                    at = OwnerSortedPosition((ULONG_PTR)lParam);
                else if (Style() & CBS_SORT)
                    at = SortedPosition(Items(), text);
                int index = Insert(at, text);
                if (mOwnerDraw && !(Style() & CBS_HASSTRINGS))
                    mCombo->setItemData(index, QVariant::fromValue<qulonglong>((qulonglong)lParam),
                                        Qt::UserRole);
                return index;
            }
            case CB_INSERTSTRING:
            {
                int index = Insert((int)(INT_PTR)wParam, ArgText(lParam));
                if (mOwnerDraw && !(Style() & CBS_HASSTRINGS))
                    mCombo->setItemData(index, QVariant::fromValue<qulonglong>((qulonglong)lParam),
                                        Qt::UserRole);
                return index;
            }
            case CB_DELETESTRING:
            {
                int index = (int)wParam;
                if (index < 0 || index >= count)
                    return CB_ERR;
                NotifyDeleted(index);
                mCombo->blockSignals(true);
                mCombo->removeItem(index);
                mCombo->blockSignals(false);
                mLastNotified = mCombo->currentIndex();
                return mCombo->count();
            }
            case CB_RESETCONTENT:
                for (int i = count - 1; i >= 0; --i)
                    NotifyDeleted(i);
                mCombo->blockSignals(true);
                mCombo->clear();
                mCombo->blockSignals(false);
                mLastNotified = -1;
                if (mCombo->lineEdit())
                    mCombo->lineEdit()->clear();
                return CB_OKAY;
            case CB_GETCOUNT:
                return count;
            case CB_GETCURSEL:
                return mCombo->currentIndex();
            case CB_SETCURSEL:
            {
                int index = (int)(INT_PTR)wParam;
                mCombo->blockSignals(true);
                if (index < 0 || index >= count)
                {
                    mCombo->setCurrentIndex(-1);
                    if (mCombo->lineEdit())
                        mCombo->lineEdit()->clear();
                    mCombo->blockSignals(false);
                    mLastNotified = -1;
                    return CB_ERR;
                }
                mCombo->setCurrentIndex(index);
                mCombo->blockSignals(false);
                mLastNotified = index;
                return index;
            }
            case CB_GETLBTEXT:
            {
                int index = (int)wParam;
                if (index < 0 || index >= count || !lParam)
                    return CB_ERR;
                std::string text = ToText(mCombo->itemText(index));
                memcpy((void*)lParam, text.c_str(), text.size() + 1);
                return (LRESULT)text.size();
            }
            case CB_GETLBTEXTLEN:
            {
                int index = (int)wParam;
                if (index < 0 || index >= count)
                    return CB_ERR;
                return (LRESULT)ToText(mCombo->itemText(index)).size();
            }
            case CB_FINDSTRING:
            case CB_FINDSTRINGEXACT:
                return FindInList(Items(), (int)(INT_PTR)wParam, ArgText(lParam),
                                  message == CB_FINDSTRINGEXACT);
            case CB_SELECTSTRING:
            {
                int index = FindInList(Items(), (int)(INT_PTR)wParam, ArgText(lParam), false);
                if (index < 0)
                    return CB_ERR;
                return Handle(CB_SETCURSEL, (WPARAM)index, 0, handled);
            }
            case CB_GETITEMDATA:
                if ((int)wParam < 0 || (int)wParam >= count)
                    return CB_ERR;
                return (LRESULT)mCombo->itemData((int)wParam, Qt::UserRole).toULongLong();
            case CB_SETITEMDATA:
                if ((int)wParam < 0 || (int)wParam >= count)
                    return CB_ERR;
                mCombo->setItemData((int)wParam, QVariant::fromValue<qulonglong>((qulonglong)lParam),
                                    Qt::UserRole);
                return TRUE;
            case CB_SHOWDROPDOWN:
                if (wParam)
                    mCombo->showPopup();
                else
                    mCombo->hidePopup();
                return TRUE;
            case CB_GETDROPPEDSTATE:
                return mDropped ? TRUE : FALSE;
            case CB_LIMITTEXT:
                if (mCombo->lineEdit())
                    mCombo->lineEdit()->setMaxLength(wParam ? std::min((int)wParam, 32767) : 32767);
                return TRUE;
            case CB_GETEDITSEL:
            {
                QLineEdit* edit = mCombo->lineEdit();
                if (!edit)
                    return CB_ERR;
                int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
                int end = start + (int)edit->selectedText().size();
                if (wParam)
                    *(DWORD*)wParam = (DWORD)start;
                if (lParam)
                    *(DWORD*)lParam = (DWORD)end;
                return MAKELRESULT(start, end);
            }
            case CB_SETEDITSEL:
            {
                QLineEdit* edit = mCombo->lineEdit();
                if (!edit)
                    return CB_ERR;
                int start = (short)LOWORD(lParam);
                int end = (short)HIWORD(lParam);
                if (start < 0)
                    edit->deselect();
                else
                    edit->setSelection(start, (end < 0 ? (int)edit->text().size() : end) - start);
                return TRUE;
            }
            case CB_SETITEMHEIGHT:
                if (mDelegate && (int)wParam >= 0)
                    mDelegate->itemHeight = (int)lParam;
                else if ((int)wParam == -1)
                    mFieldHeight = (int)lParam;
                return 0;
            case CB_GETITEMHEIGHT:
                if ((int)(INT_PTR)wParam == -1)
                    return mFieldHeight > 0 ? mFieldHeight : mCombo->sizeHint().height() - 6;
                return mDelegate ? mDelegate->itemHeight : mCombo->fontMetrics().height() + 2;
            case CB_GETDROPPEDCONTROLRECT:
                if (lParam)
                {
                    RECT r;
                    GetWindowRect(Hwnd(), &r);
                    r.bottom = r.top + mDroppedHeight;
                    *(RECT*)lParam = r;
                }
                return TRUE;
            case CB_SETDROPPEDWIDTH:
                mCombo->view()->setMinimumWidth((int)wParam);
                return (LRESULT)wParam;
            case CB_GETDROPPEDWIDTH:
                return std::max(mCombo->view()->minimumWidth(), mCombo->width());
            case CB_SETEXTENDEDUI:
            case CB_GETEXTENDEDUI:
                return 0;
            case WM_SETTEXT:
            {
                QString text = ArgText(lParam);
                if (QLineEdit* edit = mCombo->lineEdit())
                {
                    mEditText = text;
                    edit->setText(text);
                    handled = false;
                    return TRUE;
                }
                int index = FindInList(Items(), -1, text, true);
                if (index < 0)
                    return CB_ERR;
                Handle(CB_SETCURSEL, (WPARAM)index, 0, handled);
                return TRUE;
            }
            case WM_GETTEXT:
            {
                QString text = mCombo->lineEdit() ? mCombo->lineEdit()->text() : mCombo->currentText();
                return CopyText(ToText(text), (LPSTR)lParam, (int)wParam);
            }
            case WM_GETTEXTLENGTH:
                return (LRESULT)ToText(mCombo->lineEdit() ? mCombo->lineEdit()->text()
                                                          : mCombo->currentText())
                    .size();
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                return FocusCommand(message, CBN_SETFOCUS, CBN_KILLFOCUS, true, handled);
            case WM_CUT:
            case WM_COPY:
            case WM_PASTE:
            case WM_CLEAR:
                // The edit field's clipboard commands; a drop-down list has none.
                if (QLineEdit* edit = mCombo->lineEdit())
                {
                    if (message == WM_CUT)
                        edit->cut();
                    else if (message == WM_COPY)
                        edit->copy();
                    else if (message == WM_PASTE)
                        edit->paste();
                    else
                        edit->del();
                }
                return 0;
            case WM_DESTROY:
                // The owner frees what it attached to the items.
                for (int i = count - 1; i >= 0; --i)
                    NotifyDeleted(i);
                handled = false;
                return 0;
            case WM_WINDOWPOSCHANGING:
                if (lParam)
                {
                    WINDOWPOS* pos = (WINDOWPOS*)lParam;
                    if (!(pos->flags & SWP_NOSIZE))
                        mDroppedHeight = pos->cy;
                }
                handled = false;
                return 0;
            default:
                handled = false;
                return 0;
        }
    }

    void RememberDroppedHeight(int height) { mDroppedHeight = height; }

private:
    ULONG_PTR Data(int index) const { return (ULONG_PTR)mCombo->itemData(index, Qt::UserRole).toULongLong(); }

    // A sorted owner-draw combo box without strings asks its owner where a new item goes: before the
    // first item that compares greater (the new item is itemID1, -1 as it is not in the list yet).
    int OwnerSortedPosition(ULONG_PTR data) const
    {
        int count = mCombo->count();
        for (int i = 0; i < count; ++i)
        {
            COMPAREITEMSTRUCT compare{};
            compare.CtlType = ODT_COMBOBOX;
            compare.CtlID = (UINT)Id();
            compare.hwndItem = Hwnd();
            compare.itemID1 = (UINT)-1;
            compare.itemData1 = data;
            compare.itemID2 = (UINT)i;
            compare.itemData2 = Data(i);
            if (!IsLiveWindow(Parent()))
                return count;
            if ((int)SendMessage(Parent(), WM_COMPAREITEM, (WPARAM)Id(), (LPARAM)&compare) < 0)
                return i;
        }
        return count;
    }

    // The owner of an owner-draw combo box hears of every item that goes, with its data.
    void NotifyDeleted(int index) const
    {
        // Also while the parent is being destroyed: it hears of its children's items before it goes.
        if (!mOwnerDraw || !FindWindowObject(Parent()))
            return;
        DELETEITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = (UINT)Id();
        item.itemID = (UINT)index;
        item.hwndItem = Hwnd();
        item.itemData = Data(index);
        SendMessage(Parent(), WM_DELETEITEM, (WPARAM)Id(), (LPARAM)&item);
    }

    CComboWidget* mCombo;
    COwnerDrawDelegate* mDelegate = nullptr;
    bool mOwnerDraw = false;
    bool mDropped = false;
    bool mChosen = false;
    int mLastNotified = -1;
    int mFieldHeight = 0;
    int mDroppedHeight = 100;
    QString mEditText;
};

// ---- LISTBOX ------------------------------------------------------------------------------------------

class CListBox : public CControl
{
public:
    CListBox(CWindow* w, QWidget* parent) : CControl(w)
    {
        mList = new QListWidget(parent);
        DWORD style = w->style;
        if (style & LBS_EXTENDEDSEL)
            mList->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else if (style & LBS_MULTIPLESEL)
            mList->setSelectionMode(QAbstractItemView::MultiSelection);
        else if (style & LBS_NOSEL)
            mList->setSelectionMode(QAbstractItemView::NoSelection);
        else
            mList->setSelectionMode(QAbstractItemView::SingleSelection);
        mList->setFrameStyle(((style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE))
                                 ? (QFrame::StyledPanel | QFrame::Sunken)
                                 : QFrame::NoFrame);
        mList->setUniformItemSizes(true);
        if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))
        {
            mDelegate = new COwnerDrawDelegate(w, ODT_LISTBOX, mList);
            mList->setItemDelegate(mDelegate);
        }
        QObject::connect(mList, &QListWidget::itemSelectionChanged, mList,
                         [this]()
                         {
                             if (!mSilent && (Style() & LBS_NOTIFY))
                                 NotifyCommand(LBN_SELCHANGE);
                         });
        QObject::connect(mList, &QListWidget::itemDoubleClicked, mList,
                         [this]()
                         {
                             if (Style() & LBS_NOTIFY)
                                 NotifyCommand(LBN_DBLCLK);
                         });
    }

    QWidget* Widget() const override { return mList; }
    UINT ColorMessage() const override { return WM_CTLCOLORLISTBOX; }
    LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

    void Created() override
    {
        if (mDelegate)
            mDelegate->itemHeight = (int)MeasureItem(mWindow, ODT_LISTBOX, 0, 16);
    }

    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < mList->count(); ++i)
            items << mList->item(i)->text();
        return items;
    }

    bool Single() const { return mList->selectionMode() == QAbstractItemView::SingleSelection; }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        int count = mList->count();
        bool strings = !mDelegate || (Style() & LBS_HASSTRINGS);
        struct SSilent
        {
            bool& flag;
            bool old;
            explicit SSilent(bool& f) : flag(f), old(f) { flag = true; }
            ~SSilent() { flag = old; }
        };
        switch (message)
        {
            case LB_ADDSTRING:
            case LB_INSERTSTRING:
            {
                SSilent silent(mSilent);
                QString text = strings ? ArgText(lParam) : QString();
                int at = count;
                if (message == LB_INSERTSTRING)
                    at = ((int)(INT_PTR)wParam < 0 || (int)wParam > count) ? count : (int)wParam;
                else if (Style() & LBS_SORT)
                    at = SortedPosition(Items(), text);
                auto* item = new QListWidgetItem(text);
                item->setData(Qt::UserRole,
                              QVariant::fromValue<qulonglong>(strings ? 0 : (qulonglong)lParam));
                mList->insertItem(at, item);
                return at;
            }
            case LB_DELETESTRING:
            {
                SSilent silent(mSilent);
                if ((int)wParam < 0 || (int)wParam >= count)
                    return LB_ERR;
                delete mList->takeItem((int)wParam);
                return mList->count();
            }
            case LB_RESETCONTENT:
            {
                SSilent silent(mSilent);
                mList->clear();
                return 0;
            }
            case LB_GETCOUNT:
                return count;
            case LB_GETCURSEL:
                if (Single())
                {
                    auto selected = mList->selectedItems();
                    return selected.isEmpty() ? LB_ERR : mList->row(selected.front());
                }
                return mList->currentRow() >= 0 ? mList->currentRow() : LB_ERR;
            case LB_SETCURSEL:
            {
                SSilent silent(mSilent);
                if (!Single())
                    return LB_ERR;
                int index = (int)(INT_PTR)wParam;
                mList->clearSelection();
                if (index < 0 || index >= count)
                    return index == -1 ? LB_ERR : LB_ERR;
                mList->setCurrentRow(index);
                mList->item(index)->setSelected(true);
                mList->scrollToItem(mList->item(index));
                return index;
            }
            case LB_GETSEL:
                if ((int)wParam < 0 || (int)wParam >= count)
                    return LB_ERR;
                return mList->item((int)wParam)->isSelected() ? 1 : 0;
            case LB_SETSEL:
            {
                SSilent silent(mSilent);
                if (Single())
                    return LB_ERR;
                int index = (int)(INT_PTR)lParam;
                if (index == -1)
                {
                    for (int i = 0; i < count; ++i)
                        mList->item(i)->setSelected(wParam != 0);
                    return 0;
                }
                if (index < 0 || index >= count)
                    return LB_ERR;
                mList->item(index)->setSelected(wParam != 0);
                return 0;
            }
            case LB_GETSELCOUNT:
                if (Single())
                    return LB_ERR;
                return (LRESULT)mList->selectedItems().size();
            case LB_GETSELITEMS:
            {
                if (Single())
                    return LB_ERR;
                int n = 0;
                int* out = (int*)lParam;
                for (int i = 0; i < count && n < (int)wParam; ++i)
                    if (mList->item(i)->isSelected())
                        out[n++] = i;
                return n;
            }
            case LB_GETTEXT:
            {
                if ((int)wParam < 0 || (int)wParam >= count || !lParam)
                    return LB_ERR;
                if (!strings)
                {
                    *(ULONG_PTR*)lParam =
                        (ULONG_PTR)mList->item((int)wParam)->data(Qt::UserRole).toULongLong();
                    return sizeof(ULONG_PTR);
                }
                std::string text = ToText(mList->item((int)wParam)->text());
                memcpy((void*)lParam, text.c_str(), text.size() + 1);
                return (LRESULT)text.size();
            }
            case LB_GETTEXTLEN:
                if ((int)wParam < 0 || (int)wParam >= count)
                    return LB_ERR;
                return (LRESULT)ToText(mList->item((int)wParam)->text()).size();
            case LB_FINDSTRING:
            case LB_FINDSTRINGEXACT:
                return FindInList(Items(), (int)(INT_PTR)wParam, ArgText(lParam),
                                  message == LB_FINDSTRINGEXACT);
            case LB_SELECTSTRING:
            {
                int index = FindInList(Items(), (int)(INT_PTR)wParam, ArgText(lParam), false);
                if (index < 0)
                    return LB_ERR;
                return Handle(LB_SETCURSEL, (WPARAM)index, 0, handled);
            }
            case LB_GETITEMDATA:
                if ((int)wParam < 0 || (int)wParam >= count)
                    return LB_ERR;
                return (LRESULT)mList->item((int)wParam)->data(Qt::UserRole).toULongLong();
            case LB_SETITEMDATA:
                if ((int)wParam < 0 || (int)wParam >= count)
                    return LB_ERR;
                mList->item((int)wParam)
                    ->setData(Qt::UserRole, QVariant::fromValue<qulonglong>((qulonglong)lParam));
                return TRUE;
            case LB_GETTOPINDEX:
            {
                QListWidgetItem* top = mList->itemAt(1, 1);
                return top ? mList->row(top) : 0;
            }
            case LB_SETTOPINDEX:
                if ((int)wParam < 0 || (int)wParam >= count)
                    return LB_ERR;
                mList->scrollToItem(mList->item((int)wParam), QAbstractItemView::PositionAtTop);
                return 0;
            case LB_GETITEMRECT:
            {
                if ((int)wParam < 0 || (int)wParam >= count || !lParam)
                    return LB_ERR;
                QRect r = mList->visualItemRect(mList->item((int)wParam));
                QPoint origin = mList->viewport()->mapTo(mList, r.topLeft());
                *(RECT*)lParam = {origin.x(), origin.y(), origin.x() + r.width(), origin.y() + r.height()};
                return 0;
            }
            case LB_ITEMFROMPOINT:
            {
                QPoint p =
                    mList->viewport()->mapFrom(mList, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
                QListWidgetItem* item = mList->itemAt(p);
                if (!item)
                    return MAKELRESULT(std::max(0, count - 1), 1);
                return MAKELRESULT(mList->row(item), 0);
            }
            case LB_SETITEMHEIGHT:
                if (mDelegate)
                    mDelegate->itemHeight = (int)lParam;
                return 0;
            case LB_GETITEMHEIGHT:
                return mDelegate ? mDelegate->itemHeight : mList->fontMetrics().height() + 2;
            case LB_GETCARETINDEX:
                return mList->currentRow();
            case LB_SETCARETINDEX:
            {
                SSilent silent(mSilent);
                if ((int)wParam < 0 || (int)wParam >= count)
                    return LB_ERR;
                mList->setCurrentRow((int)wParam, QItemSelectionModel::NoUpdate);
                return 0;
            }
            case LB_SETHORIZONTALEXTENT:
            case LB_SETTABSTOPS:
            case LB_SETCOLUMNWIDTH:
                return TRUE;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                return FocusCommand(message, LBN_SETFOCUS, LBN_KILLFOCUS, (Style() & LBS_NOTIFY) != 0,
                                    handled);
            default:
                handled = false;
                return 0;
        }
    }

private:
    QListWidget* mList;
    COwnerDrawDelegate* mDelegate = nullptr;
    bool mSilent = false;
};

} // namespace

void RegisterControlClasses()
{
    RegisterBuiltInClass("BUTTON", ControlProc, CS_DBLCLKS | CS_PARENTDC, MakeControl<CButton>);
    RegisterBuiltInClass("STATIC", ControlProc, CS_DBLCLKS | CS_PARENTDC, MakeControl<CStatic>);
    RegisterBuiltInClass("EDIT", ControlProc, CS_DBLCLKS | CS_PARENTDC, MakeControl<CEdit>);
    RegisterBuiltInClass("COMBOBOX", ControlProc, CS_DBLCLKS | CS_PARENTDC, MakeControl<CComboBox>);
    RegisterBuiltInClass("LISTBOX", ControlProc, CS_DBLCLKS | CS_PARENTDC, MakeControl<CListBox>);
    RegisterCommonControlClasses();
}

} // namespace ui
