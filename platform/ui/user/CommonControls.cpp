// The common controls over Qt widgets: trackbar, progress bar, tab control, header, tool tips and the IP
// address field. List and tree views are in Views.cpp, the rich edit in RichEditControl.cpp.

#include "ui/user/Controls.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSlider>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ui
{

// Declared outside the unnamed namespace so that they name the ui functions defined in other
// files. RegisterCommonControlClasses calls them at the end.
void RegisterViewClasses();
void RegisterRichEditClasses();

namespace
{

// ---- Trackbar -----------------------------------------------------------------------------------------

class CTrackbar : public CControl
{
public:
    // Builds the slider from the window's style bits and turns Qt's slider signals into the scroll
    // messages a trackbar parent expects. The style is read once here for orientation and ticks,
    // while Scroll asks for it again at each message.
    CTrackbar(CWindow* w, QWidget* parent) : CControl(w)
    {
        bool vertical = (w->style & TBS_VERT) != 0;
        mSlider = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, parent);
        mSlider->setRange(0, 100);
        mSlider->setSingleStep(1);
        mSlider->setPageStep(20);
        mSlider->setTracking(true);
        // Windows' vertical trackbars grow downwards.
        mSlider->setInvertedAppearance(vertical);
        // Turns the keys along with the picture. Without it the Down key would lower the value and
        // so move the thumb up, because the minimum is now at the top.
        mSlider->setInvertedControls(vertical);
        // The order of the tests matters: TBS_NOTICKS wins over TBS_BOTH, and TBS_BOTH over
        // TBS_TOP. Bottom and right are zero in the Windows headers and cannot be tested as bits,
        // so they are what remains in the last branch.
        if (w->style & TBS_NOTICKS)
            mSlider->setTickPosition(QSlider::NoTicks);
        else if (w->style & TBS_BOTH)
            mSlider->setTickPosition(QSlider::TicksBothSides);
        else if (w->style & TBS_TOP)
            mSlider->setTickPosition(vertical ? QSlider::TicksLeft : QSlider::TicksAbove);
        else
            mSlider->setTickPosition(vertical ? QSlider::TicksRight : QSlider::TicksBelow);
        mSlider->setTickInterval(1);
        // Qt raises actionTriggered after it has moved sliderPosition but before value follows.
        // The parent is therefore told while value() is still the old one, which is why this class
        // reads sliderPosition() throughout.
        QObject::connect(mSlider, &QSlider::actionTriggered, mSlider,
                         [this](int action)
                         {
                             WORD code = 0;
                             switch (action)
                             {
                                 case QAbstractSlider::SliderSingleStepAdd:
                                     code = TB_LINEDOWN;
                                     break;
                                 case QAbstractSlider::SliderSingleStepSub:
                                     code = TB_LINEUP;
                                     break;
                                 case QAbstractSlider::SliderPageStepAdd:
                                     code = TB_PAGEDOWN;
                                     break;
                                 case QAbstractSlider::SliderPageStepSub:
                                     code = TB_PAGEUP;
                                     break;
                                 case QAbstractSlider::SliderToMinimum:
                                     code = TB_TOP;
                                     break;
                                 case QAbstractSlider::SliderToMaximum:
                                     code = TB_BOTTOM;
                                     break;
                                 case QAbstractSlider::SliderMove:
                                     code = TB_THUMBTRACK;
                                     break;
                                 default:
                                     return;
                             }
                             // Marks a track that still needs its TB_ENDTRACK. The slider's
                             // release, a key coming up or the mouse button coming up clears it,
                             // whichever ends the move.
                             mPending = true;
                             // Line, page and end codes carry no position, so they send 0 and the
                             // parent asks with TBM_GETPOS. Only a drag reports where the thumb
                             // is.
                             Scroll(code, code == TB_THUMBTRACK ? mSlider->sliderPosition() : 0);
                         });
        // The end of a drag: first the final position, then the end of the track. Clearing
        // mPending in between keeps the key and button handlers from sending a second TB_ENDTRACK
        // for the same move.
        QObject::connect(mSlider, &QSlider::sliderReleased, mSlider,
                         [this]()
                         {
                             Scroll(TB_THUMBPOSITION, mSlider->sliderPosition());
                             mPending = false;
                             Scroll(TB_ENDTRACK, 0);
                         });
    }

    // Sends one scroll message to the parent, vertical or horizontal by style, with the control's
    // handle in lParam. The position has just 16 bits in wParam: 70000 would arrive as 4464, so a
    // parent with a larger range has to use TBM_GETPOS.
    void Scroll(WORD code, int pos)
    {
        HWND parent = Parent();
        if (!IsLiveWindow(parent))
            return;
        UINT message = (Style() & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        SendMessage(parent, message, MAKEWPARAM(code, (WORD)pos), (LPARAM)Hwnd());
    }

    QWidget* Widget() const override { return mSlider; }
    UINT ColorMessage() const override { return WM_CTLCOLORSTATIC; }
    // Asks a dialog to leave the arrow keys to the control, since they move the thumb and would
    // otherwise go to dialog navigation.
    LRESULT DialogCode() const override { return DLGC_WANTARROWS; }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        switch (message)
        {
            case TBM_GETPOS:
                // Not value(): inside the parent's scroll handler that would still be the position
                // before the move.
                return mSlider->sliderPosition();
            case TBM_SETPOS:
            {
                // A position set by the program must not look like a move by the user, so the
                // slider's signals are blocked. Qt bounds the value to the range: with 0 to 100, a
                // request for 130 leaves the thumb at 100.
                QSignalBlocker block(mSlider);
                mSlider->setValue((int)lParam);
                mSlider->setSliderPosition(mSlider->value());
                return 0;
            }
            case TBM_GETRANGEMIN:
                return mSlider->minimum();
            case TBM_GETRANGEMAX:
                return mSlider->maximum();
            case TBM_SETRANGE:
            {
                QSignalBlocker block(mSlider);
                // Both limits share lParam as signed 16-bit halves. The casts to short keep
                // negative limits: a low word of 0xFFF6 becomes -10, not 65526. Wider limits need
                // TBM_SETRANGEMIN and TBM_SETRANGEMAX, which use the whole of lParam.
                mSlider->setRange((short)LOWORD(lParam), (short)HIWORD(lParam));
                return 0;
            }
            case TBM_SETRANGEMIN:
            {
                QSignalBlocker block(mSlider);
                mSlider->setMinimum((int)lParam);
                return 0;
            }
            case TBM_SETRANGEMAX:
            {
                QSignalBlocker block(mSlider);
                mSlider->setMaximum((int)lParam);
                return 0;
            }
            case TBM_SETTICFREQ:
                // Kept at 1 or more because Qt reads an interval of 0 as a request to choose one
                // by itself.
                mSlider->setTickInterval(std::max(1, (int)wParam));
                return 0;
            case TBM_SETPAGESIZE:
            {
                int old = mSlider->pageStep();
                mSlider->setPageStep((int)lParam);
                return old;
            }
            case TBM_GETPAGESIZE:
                return mSlider->pageStep();
            case TBM_SETLINESIZE:
            {
                int old = mSlider->singleStep();
                mSlider->setSingleStep((int)lParam);
                return old;
            }
            case TBM_GETLINESIZE:
                return mSlider->singleStep();
            case TBM_SETTIC:
                mTics.push_back((int)lParam);
                return TRUE;
            case TBM_CLEARTICS:
                mTics.clear();
                return 0;
            case TBM_GETNUMTICS:
                // The two ends of the range count as tics besides those set one by one, so three
                // TBM_SETTIC calls give 5.
                return (LRESULT)mTics.size() + 2;
            case TBM_SETSEL:
                mSelStart = (short)LOWORD(lParam);
                mSelEnd = (short)HIWORD(lParam);
                return 0;
            case TBM_SETSELSTART:
                mSelStart = (int)lParam;
                return 0;
            case TBM_SETSELEND:
                mSelEnd = (int)lParam;
                return 0;
            case TBM_GETSELSTART:
                return mSelStart;
            case TBM_GETSELEND:
                return mSelEnd;
            case TBM_CLEARSEL:
                mSelStart = mSelEnd = 0;
                return 0;
            case TBM_GETTHUMBLENGTH:
                return 20;
            case WM_KEYUP:
                // A key move ends its track when the key comes up.
                if (mPending)
                {
                    // Cleared at once, so a further key up without a new move sends nothing. The
                    // slider still gets the key itself, since handled goes back to false below.
                    mPending = false;
                    Later(mSlider, [this]() { Scroll(TB_ENDTRACK, 0); });
                }
                handled = false;
                return 0;
            case WM_LBUTTONUP:
                // While the thumb is held, sliderReleased reports the end of the track, so this
                // branch is for clicks that moved the slider without a drag, such as a page step
                // in the groove.
                if (mPending && !mSlider->isSliderDown())
                {
                    mPending = false;
                    Later(mSlider, [this]() { Scroll(TB_ENDTRACK, 0); });
                }
                // The mouse is let go: the parent hears of it after the track's end.
                Later(mSlider,
                      [this]()
                      {
                          NMHDR header = {};
                          NotifyParent(&header, NM_RELEASEDCAPTURE);
                      });
                handled = false;
                return 0;
            default:
                handled = false;
                return 0;
        }
    }

private:
    QSlider* mSlider;
    std::vector<int> mTics;
    int mSelStart = 0;
    int mSelEnd = 0;
    // True from a slider action until its TB_ENDTRACK is sent or handed to Later.
    bool mPending = false;
};

// ---- Progress bar -------------------------------------------------------------------------------------

class CProgress : public CControl
{
public:
    CProgress(CWindow* w, QWidget* parent) : CControl(w)
    {
        mBar = new QProgressBar(parent);
        mBar->setTextVisible(false);
        mBar->setOrientation((w->style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        mBar->setRange(0, 100);
        mBar->setValue(0);
    }

    QWidget* Widget() const override { return mBar; }

    // The one place that changes the position, so mPos and the bar stay equal and inside the
    // range. The upper limit is raised to mLow when the limits are reversed, because std::clamp
    // needs low <= high: a range of 50 to 20 holds the position at 50. Returns the position before
    // the change, which the messages give as their answer.
    int SetPos(int pos)
    {
        int old = mPos;
        mPos = std::clamp(pos, mLow, std::max(mLow, mHigh));
        mBar->setValue(mPos);
        return old;
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        switch (message)
        {
            case PBM_SETRANGE:
            case PBM_SETRANGE32:
            {
                // Taken before the limits change. Only the low 16 bits of each old limit fit into
                // the answer.
                LRESULT old = MAKELRESULT((WORD)mLow, (WORD)mHigh);
                if (message == PBM_SETRANGE)
                {
                    // PBM_SETRANGE packs two unsigned 16-bit limits into lParam, whereas
                    // PBM_SETRANGE32 has a full signed int in each parameter.
                    mLow = (int)LOWORD(lParam);
                    mHigh = (int)HIWORD(lParam);
                }
                else
                {
                    mLow = (int)wParam;
                    mHigh = (int)lParam;
                }
                // The bar's range must change before its value, because QProgressBar ignores a
                // value outside its range. SetPos then pulls the old position in: at 80, a new
                // range of 0 to 50 leaves 50.
                mBar->setRange(mLow, std::max(mLow, mHigh));
                SetPos(mPos);
                return old;
            }
            case PBM_GETRANGE:
                if (lParam)
                {
                    auto* range = (PBRANGE*)lParam;
                    range->iLow = mLow;
                    range->iHigh = mHigh;
                }
                // A nonzero wParam asks for the lower limit, zero for the upper; the structure, if
                // given, receives both.
                return wParam ? mLow : mHigh;
            case PBM_SETPOS:
                return SetPos((int)wParam);
            case PBM_DELTAPOS:
                // A delta stops at the ends of the range, unlike PBM_STEPIT, which goes round.
                return SetPos(mPos + (int)wParam);
            case PBM_GETPOS:
                return mPos;
            case PBM_SETSTEP:
            {
                int old = mStep;
                mStep = (int)wParam;
                return old;
            }
            case PBM_STEPIT:
            {
                // Past the end the bar starts over from the beginning.
                int old = mPos;
                // With 0 to 100 and step 10, position 95 gives 105, which wraps to 0 + 5 = 5. A
                // step of -10 from 4 gives -6, which wraps to 100 - 6 = 94. If the step is larger
                // than the range, the wrapped value can still lie outside, and the clamp in SetPos
                // holds it: 50 + 250 wraps to 200 and ends at 100.
                int next = mPos + mStep;
                if (next > mHigh)
                    next = mLow + (next - mHigh);
                if (next < mLow)
                    next = mHigh - (mLow - next);
                SetPos(next);
                return old;
            }
            case PBM_SETBARCOLOR:
            case PBM_SETBKCOLOR:
            {
                // Refers to the stored colour that the message names, so both messages share the
                // code that swaps it and returns the previous one.
                COLORREF& slot = message == PBM_SETBARCOLOR ? mBarColor : mBackColor;
                COLORREF old = slot;
                slot = (COLORREF)lParam;
                QPalette palette = mBar->palette();
                if ((COLORREF)lParam != CLR_DEFAULT)
                    palette.setColor(message == PBM_SETBARCOLOR ? QPalette::Highlight : QPalette::Base,
                                     ColorFromRef((COLORREF)lParam));
                mBar->setPalette(palette);
                return (LRESULT)old;
            }
            default:
                handled = false;
                return 0;
        }
    }

private:
    QProgressBar* mBar;
    int mLow = 0;
    int mHigh = 100;
    int mPos = 0;
    int mStep = 10;
    COLORREF mBarColor = CLR_DEFAULT;
    COLORREF mBackColor = CLR_DEFAULT;
};

// ---- Tab control --------------------------------------------------------------------------------------

class CTabWidget;

// A tab bar that asks before a mouse press changes the tab. Qt's currentChanged comes too late for
// a veto, so the question is put before the base class sees the press.
class CTabBar : public QTabBar
{
public:
    CTabBar(QWidget* parent) : QTabBar(parent) {}
    std::function<bool(int)> allowChange; // false vetoes a change the user asks for

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        int index = tabAt(event->position().toPoint());
        // A press on the current tab or beside the tabs changes nothing and is not asked about. On
        // a veto the event stops here, so the current tab stays and no TCN_SELCHANGE follows.
        if (index >= 0 && index != currentIndex() && allowChange && !allowChange(index))
            return;
        QTabBar::mousePressEvent(event);
    }
};

// Three widgets make up the control: mBox is the window's widget, mBar shows the tabs and mPane
// draws the frame under them. mItems runs parallel to the tabs of mBar, so each insertion and
// removal has to touch both at the same index.
class CTab : public CControl
{
public:
    CTab(CWindow* w, QWidget* parent) : CControl(w)
    {
        mBox = new QFrame(parent);
        mPane = new QFrame(mBox);
        mPane->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        // Created after the pane so that it lies above it where Layout lets the two overlap.
        mBar = new CTabBar(mBox);
        mBar->setDrawBase(false);
        mBar->setExpanding(false);
        mBar->setFocusPolicy((w->style & TCS_FOCUSNEVER) ? Qt::NoFocus : Qt::StrongFocus);
        // The parent vetoes a change by answering TCN_SELCHANGING with a nonzero value.
        mBar->allowChange = [this](int)
        {
            NMHDR header{};
            return NotifyParent(&header, TCN_SELCHANGING) == 0;
        };
        QObject::connect(mBar, &QTabBar::currentChanged, mBar,
                         [this](int)
                         {
                             // QTabBar also raises currentChanged when code inserts, removes or
                             // selects a tab. The parent should hear just of changes by the user,
                             // so Handle sets mSilent around its own.
                             if (mSilent)
                                 return;
                             NMHDR header{};
                             NotifyParent(&header, TCN_SELCHANGE);
                         });
        mBox->installEventFilter(new CResizer(this));
    }

    // Calls Layout when the outer frame changes size, since no Qt layout manages the bar and the
    // pane. It is a child of that frame and is deleted with it. Returning false lets the frame
    // handle the event as well.
    class CResizer : public QObject
    {
    public:
        explicit CResizer(CTab* tab) : QObject(tab->mBox), mTab(tab) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize)
                mTab->Layout();
            return false;
        }

    private:
        CTab* mTab;
    };

    // Puts the bar on top and the pane below, one pixel up into the bar so that the selected tab
    // joins the frame. For a box of 200 by 100 and a bar height of 24, the bar gets x 2 and width
    // 196, the pane y 23 and height 77. Without tabs there is no useful size hint, so the font
    // height plus 8 stands in.
    void Layout()
    {
        int h = mBar->count() ? mBar->sizeHint().height() : mBox->fontMetrics().height() + 8;
        mBar->setGeometry(2, 0, std::max(0, mBox->width() - 4), h);
        mPane->setGeometry(0, h - 1, mBox->width(), std::max(0, mBox->height() - h + 1));
    }

    QWidget* Widget() const override { return mBox; }
    LRESULT DialogCode() const override { return DLGC_WANTARROWS; }

    struct STabItem
    {
        LPARAM param = 0;
        int image = -1;
    };

    // Copies the fields that the mask names from the caller's item to the tab and leaves the
    // others alone. The index must exist in both mBar and mItems. LPSTR_TEXTCALLBACK is a marker
    // and not a string, so it must not reach FromText.
    void Apply(int index, const TCITEM* item)
    {
        if (item->mask & TCIF_TEXT && item->pszText && item->pszText != LPSTR_TEXTCALLBACK)
            mBar->setTabText(index, FromText(item->pszText));
        if (item->mask & TCIF_PARAM)
            mItems[(size_t)index].param = item->lParam;
        if (item->mask & TCIF_IMAGE)
        {
            mItems[(size_t)index].image = item->iImage;
            // The picture is looked up at this moment, so the image list has to be set before the
            // items that use it. An index without a picture clears the icon.
            const QImage* picture = ImageListPicture(mImages, item->iImage);
            mBar->setTabIcon(index, picture ? QIcon(QPixmap::fromImage(*picture)) : QIcon());
        }
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        int count = mBar->count();
        switch (message)
        {
            case TCM_INSERTITEM:
            {
                if (!lParam)
                    return -1;
                // A position past the end appends, so callers may pass a large number; the index
                // really used is the answer.
                int index = std::clamp((int)wParam, 0, count);
                // The first tab put into an empty bar becomes current, which would otherwise go to
                // the parent as a selection change.
                mSilent = true;
                mBar->insertTab(index, QString());
                // The entry has to exist before Apply, which writes param and image through the
                // index.
                mItems.insert(mItems.begin() + index, STabItem());
                Apply(index, (const TCITEM*)lParam);
                mSilent = false;
                Layout();
                return index;
            }
            case TCM_DELETEITEM:
                if ((int)wParam < 0 || (int)wParam >= count)
                    return FALSE;
                // Removing the current tab makes Qt choose another one. That choice is kept from
                // the parent, as it was not made by the user.
                mSilent = true;
                mBar->removeTab((int)wParam);
                mItems.erase(mItems.begin() + (int)wParam);
                mSilent = false;
                return TRUE;
            case TCM_DELETEALLITEMS:
                mSilent = true;
                while (mBar->count())
                    mBar->removeTab(0);
                mItems.clear();
                mSilent = false;
                return TRUE;
            case TCM_GETITEMCOUNT:
                return count;
            case TCM_GETCURSEL:
                return mBar->currentIndex();
            case TCM_SETCURSEL:
            {
                // The answer is the selection before the change, or -1 when no tab was selected.
                int old = mBar->currentIndex();
                if ((int)wParam < 0 || (int)wParam >= count)
                    return -1;
                mSilent = true;
                mBar->setCurrentIndex((int)wParam);
                mSilent = false;
                return old;
            }
            case TCM_GETCURFOCUS:
                return mBar->currentIndex();
            case TCM_SETCURFOCUS:
                return Handle(TCM_SETCURSEL, wParam, 0, handled);
            case TCM_GETITEM:
            {
                if ((int)wParam < 0 || (int)wParam >= count || !lParam)
                    return FALSE;
                auto* item = (TCITEM*)lParam;
                if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0)
                    CopyText(ToText(mBar->tabText((int)wParam)), item->pszText, item->cchTextMax);
                if (item->mask & TCIF_PARAM)
                    item->lParam = mItems[wParam].param;
                if (item->mask & TCIF_IMAGE)
                    item->iImage = mItems[wParam].image;
                return TRUE;
            }
            case TCM_SETITEM:
                if ((int)wParam < 0 || (int)wParam >= count || !lParam)
                    return FALSE;
                Apply((int)wParam, (const TCITEM*)lParam);
                return TRUE;
            case TCM_GETITEMRECT:
            {
                if ((int)wParam < 0 || (int)wParam >= count || !lParam)
                    return FALSE;
                // Tab rectangles are relative to the bar, which sits inside the box, so they are
                // moved into the control's coordinates. Right and bottom are built from width and
                // height because a RECT excludes its last edge, whereas QRect::right() is one
                // less.
                QRect r = mBar->tabRect((int)wParam).translated(mBar->pos());
                *(RECT*)lParam = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
                return TRUE;
            }
            case TCM_ADJUSTRECT:
            {
                if (!lParam)
                    return 0;
                RECT* r = (RECT*)lParam;
                // The height must follow the same rule as in Layout, plus 2 for the pane's edge,
                // or pages would not line up with the pane.
                int top = (mBar->count() ? mBar->sizeHint().height() : mBox->fontMetrics().height() + 8) + 2;
                // A nonzero wParam turns a page area into the control size around it; zero goes
                // the other way. With a bar of 24, top is 26, and a control of {0, 0, 200, 100}
                // has the page area {2, 26, 198, 98}. The two directions undo each other exactly.
                if (wParam)
                {
                    r->left -= 2;
                    r->right += 2;
                    r->top -= top;
                    r->bottom += 2;
                }
                else
                {
                    r->left += 2;
                    r->right -= 2;
                    r->top += top;
                    r->bottom -= 2;
                }
                return 0;
            }
            case TCM_HITTEST:
            {
                if (!lParam)
                    return -1;
                auto* info = (TCHITTESTINFO*)lParam;
                // The caller's point is relative to the control, while tabAt wants it relative to
                // the bar.
                int index = mBar->tabAt(QPoint(info->pt.x, info->pt.y) - mBar->pos());
                info->flags = index >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
                return index;
            }
            case TCM_SETIMAGELIST:
            {
                HIMAGELIST old = mImages;
                mImages = (HIMAGELIST)lParam;
                return (LRESULT)old;
            }
            case TCM_GETIMAGELIST:
                return (LRESULT)mImages;
            case TCM_GETROWCOUNT:
                return 1;
            case TCM_SETITEMSIZE:
            case TCM_SETPADDING:
            case TCM_SETITEMEXTRA:
                return 0;
            default:
                handled = false;
                return 0;
        }
    }

private:
    QFrame* mBox;
    QFrame* mPane;
    CTabBar* mBar;
    std::vector<STabItem> mItems;
    HIMAGELIST mImages = nullptr;
    // True while Handle itself changes the tabs; holds back TCN_SELCHANGE.
    bool mSilent = false;
};

// ---- Header -------------------------------------------------------------------------------------------

class CHeader : public CControl
{
public:
    CHeader(CWindow* w, QWidget* parent) : CControl(w)
    {
        mModel = new QStandardItemModel(0, 0, parent);
        mView = new QHeaderView(Qt::Horizontal, parent);
        mView->setModel(mModel);
        mView->setSectionsClickable((w->style & HDS_BUTTONS) != 0);
        mView->setSectionsMovable((w->style & HDS_DRAGDROP) != 0);
        mView->setStretchLastSection(false);
        QObject::connect(mView, &QHeaderView::sectionClicked, mView,
                         [this](int index) { Notify(HDN_ITEMCLICK, index); });
        QObject::connect(mView, &QHeaderView::sectionHandleDoubleClicked, mView,
                         [this](int index) { Notify(HDN_DIVIDERDBLCLICK, index); });
        QObject::connect(mView, &QHeaderView::sectionResized, mView,
                         [this](int index, int, int size)
                         {
                             // Insertion sets a width too, and the parent must not be told of an
                             // item whose insert message has not yet returned.
                             if (mSilent)
                                 return;
                             HDITEM item{};
                             item.mask = HDI_WIDTH;
                             item.cxy = size;
                             Notify(HDN_ITEMCHANGING, index, &item);
                             Notify(HDN_ITEMCHANGED, index, &item);
                         });
    }

    // Sends a header notification for one item. The item pointer is valid only during the call,
    // since the resize handler passes a local variable; clicks pass none.
    LRESULT Notify(UINT code, int index, HDITEM* item = nullptr)
    {
        NMHEADER header{};
        header.iItem = index;
        header.iButton = 0;
        header.pitem = item;
        return NotifyParent(&header.hdr, code);
    }

    QWidget* Widget() const override { return mView; }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        int count = mModel->columnCount();
        switch (message)
        {
            case HDM_GETITEMCOUNT:
                return count;
            case HDM_INSERTITEM:
            {
                if (!lParam)
                    return -1;
                int index = std::clamp((int)wParam, 0, count);
                mSilent = true;
                // The column comes first, then its slots in mParams and mFormats, because Set
                // writes to all three by index. A new column starts with param 0 and left-aligned
                // text, in case the caller's mask leaves these out.
                mModel->insertColumn(index);
                mParams.insert(mParams.begin() + index, 0);
                mFormats.insert(mFormats.begin() + index, HDF_LEFT | HDF_STRING);
                Set(index, (const HDITEM*)lParam);
                mSilent = false;
                return index;
            }
            case HDM_DELETEITEM:
                if ((int)wParam < 0 || (int)wParam >= count)
                    return FALSE;
                mModel->removeColumn((int)wParam);
                mParams.erase(mParams.begin() + (int)wParam);
                mFormats.erase(mFormats.begin() + (int)wParam);
                return TRUE;
            case HDM_GETITEM:
            {
                if ((int)wParam < 0 || (int)wParam >= count || !lParam)
                    return FALSE;
                auto* item = (HDITEM*)lParam;
                if (item->mask & HDI_WIDTH)
                    item->cxy = mView->sectionSize((int)wParam);
                if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0)
                    CopyText(ToText(mModel->headerData((int)wParam, Qt::Horizontal).toString()),
                             item->pszText, item->cchTextMax);
                if (item->mask & HDI_LPARAM)
                    item->lParam = mParams[wParam];
                if (item->mask & HDI_FORMAT)
                    item->fmt = mFormats[wParam];
                // The order is where the section stands on screen. If the first of three sections
                // is dragged to the end, index 0 reports order 2, and HDM_ORDERTOINDEX turns 2
                // back into 0.
                if (item->mask & HDI_ORDER)
                    item->iOrder = mView->visualIndex((int)wParam);
                return TRUE;
            }
            case HDM_SETITEM:
                if ((int)wParam < 0 || (int)wParam >= count || !lParam)
                    return FALSE;
                // Unlike insertion this is not silent: a width that really changes here sends
                // HDN_ITEMCHANGING and HDN_ITEMCHANGED to the parent.
                Set((int)wParam, (const HDITEM*)lParam);
                return TRUE;
            case HDM_GETITEMRECT:
            {
                if ((int)wParam < 0 || (int)wParam >= count || !lParam)
                    return FALSE;
                // The viewport position takes scrolling and dragged sections into account, so the
                // rectangle is where the section is seen.
                int left = mView->sectionViewportPosition((int)wParam);
                *(RECT*)lParam = {left, 0, left + mView->sectionSize((int)wParam), mView->height()};
                return TRUE;
            }
            case HDM_HITTEST:
            {
                if (!lParam)
                    return -1;
                auto* info = (HDHITTESTINFO*)lParam;
                int index = mView->logicalIndexAt(QPoint(info->pt.x, info->pt.y));
                info->iItem = index;
                info->flags = index >= 0 ? HHT_ONHEADER : HHT_NOWHERE;
                return index;
            }
            case HDM_LAYOUT:
            {
                if (!lParam)
                    return FALSE;
                auto* layout = (HDLAYOUT*)lParam;
                int height = mView->sizeHint().height();
                // Tells the caller where to put the header within the given area and what is left
                // below it. For {0, 0, 300, 200} and a height of 22, the position is 0, 0 with
                // size 300 by 22, and the area becomes {0, 22, 300, 200}. The position must be
                // filled in first, because it reads the top that is then moved down.
                if (layout->pwpos && layout->prc)
                {
                    layout->pwpos->hwnd = Hwnd();
                    layout->pwpos->hwndInsertAfter = nullptr;
                    layout->pwpos->x = layout->prc->left;
                    layout->pwpos->y = layout->prc->top;
                    layout->pwpos->cx = layout->prc->right - layout->prc->left;
                    layout->pwpos->cy = height;
                    layout->pwpos->flags = SWP_NOZORDER;
                }
                if (layout->prc)
                    layout->prc->top += height;
                return TRUE;
            }
            case HDM_ORDERTOINDEX:
                return mView->logicalIndex((int)wParam);
            case HDM_SETIMAGELIST:
            {
                HIMAGELIST old = mImages;
                mImages = (HIMAGELIST)lParam;
                return (LRESULT)old;
            }
            case HDM_GETIMAGELIST:
                return (LRESULT)mImages;
            default:
                handled = false;
                return 0;
        }
    }

    // Writes the fields named by the mask into the model, the view and the parallel lists;
    // insertion and HDM_SETITEM share it. The column must already exist. Negative widths are taken
    // as 0.
    void Set(int index, const HDITEM* item)
    {
        if ((item->mask & HDI_TEXT) && item->pszText && item->pszText != LPSTR_TEXTCALLBACK)
            mModel->setHeaderData(index, Qt::Horizontal, FromText(item->pszText));
        if (item->mask & HDI_WIDTH)
            mView->resizeSection(index, std::max(0, item->cxy));
        if (item->mask & HDI_LPARAM)
            mParams[(size_t)index] = item->lParam;
        if (item->mask & HDI_FORMAT)
        {
            // The whole format is kept for HDM_GETITEM, though only its justification bits affect
            // the display. The mask is needed because other flags, such as HDF_STRING, share the
            // value.
            mFormats[(size_t)index] = item->fmt;
            Qt::Alignment align = (item->fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? Qt::AlignRight
                                  : (item->fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? Qt::AlignHCenter
                                                                                : Qt::AlignLeft;
            mModel->setHeaderData(index, Qt::Horizontal, QVariant::fromValue((int)(align | Qt::AlignVCenter)),
                                  Qt::TextAlignmentRole);
        }
        if (item->mask & HDI_IMAGE)
            if (const QImage* picture = ImageListPicture(mImages, item->iImage))
                mModel->setHeaderData(index, Qt::Horizontal, QIcon(QPixmap::fromImage(*picture)),
                                      Qt::DecorationRole);
    }

private:
    QStandardItemModel* mModel;
    QHeaderView* mView;
    std::vector<LPARAM> mParams;
    std::vector<int> mFormats;
    HIMAGELIST mImages = nullptr;
    bool mSilent = false;
};

// ---- Tool tips ----------------------------------------------------------------------------------------

class CToolTip : public CControl
{
public:
    CToolTip(CWindow* w, QWidget* parent) : CControl(w)
    {
        // Shows nothing itself. It owns the timer and the watchers, so these go away with the
        // control, and Qt drops a deleted object from the event filters.
        mHolder = new QWidget(parent);
        mTimer = new QTimer(mHolder);
        mTimer->setSingleShot(true);
        QObject::connect(mTimer, &QTimer::timeout, mHolder, [this]() { ShowAt(mLastPoint); });
    }

    // A tool is identified by hwnd and id together. With TTF_IDISHWND in flags the id is itself a
    // window handle and the tool covers that whole window; otherwise rect gives its area within
    // hwnd.
    struct STool
    {
        UINT flags = 0;
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
        RECT rect{};
        HINSTANCE instance = nullptr;
        std::string text;
        // True when the text is to be asked from the program each time a tip is shown; text is
        // then empty.
        bool callback = false;
        LPARAM param = 0;
    };

    // Sits as an event filter on the widgets of tool windows and turns Qt's tool tip event into a
    // call of ShowFor.
    class CWatcher : public QObject
    {
    public:
        CWatcher(CToolTip* tip, QObject* parent) : QObject(parent), mTip(tip) {}
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::ToolTip)
            {
                auto* help = static_cast<QHelpEvent*>(event);
                QWidget* widget = qobject_cast<QWidget*>(object);
                HWND hwnd = widget ? HandleOf(widget, true) : nullptr;
                // True ends the event when a tip was shown, so the widget does not go on to show
                // one of its own. Otherwise it passes on as if the filter were not there.
                if (hwnd && mTip->ShowFor(hwnd, help->pos(), help->globalPos()))
                    return true;
            }
            return false;
        }

    private:
        CToolTip* mTip;
    };

    QWidget* Widget() const override { return mHolder; }

    STool* Find(HWND hwnd, UINT_PTR id)
    {
        for (STool& t : mTools)
            if (t.hwnd == hwnd && t.id == id)
                return &t;
        return nullptr;
    }

    // Finds the tool under a point given in client coordinates of hwnd. The first match in order
    // of addition wins, so overlapping rectangles depend on that order. PtInRect leaves out the
    // right and bottom edges.
    STool* HitTool(HWND hwnd, POINT p)
    {
        for (STool& t : mTools)
        {
            if ((t.flags & TTF_IDISHWND) && (HWND)t.id == hwnd)
                return &t;
            if (t.hwnd == hwnd && !(t.flags & TTF_IDISHWND) && PtInRect(&t.rect, p))
                return &t;
        }
        return nullptr;
    }

    // Returns the stored text, or asks the program with TTN_GETDISPINFOA when the tool uses a
    // callback. The answer may come in three forms, tried in turn: a string resource id, a pointer
    // to text, or text written into szText. If no live window can be asked, the result is empty
    // and no tip appears.
    QString TextOf(STool& tool)
    {
        if (!tool.callback)
            return FromText(tool.text.c_str());
        NMTTDISPINFOA info{};
        info.lParam = tool.param;
        info.uFlags = tool.flags;
        info.hdr.hwndFrom = Hwnd();
        info.hdr.idFrom = tool.id;
        info.hdr.code = TTN_GETDISPINFOA;
        // If the tool is itself a window, its parent is asked, as that is where a control's
        // notifications are handled. The tool's hwnd serves when there is no live parent.
        HWND target = (tool.flags & TTF_IDISHWND) ? GetParent((HWND)tool.id) : tool.hwnd;
        if (!target || !IsLiveWindow(target))
            target = tool.hwnd;
        if (IsLiveWindow(target))
            SendMessage(target, WM_NOTIFY, (WPARAM)tool.id, (LPARAM)&info);
        // Must come before the pointer is used as text, because a resource id is a small number
        // and not an address. The null test is needed as well, since null also passes
        // IS_INTRESOURCE.
        if (info.lpszText && IS_INTRESOURCE(info.lpszText))
        {
            char buffer[512];
            LoadString(info.hinst, (UINT)(ULONG_PTR)info.lpszText, buffer, sizeof(buffer));
            return FromText(buffer);
        }
        if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK)
            return FromText(info.lpszText);
        return FromText(info.szText);
    }

    // Shows the tip of the tool at this point and returns whether it did. An inactive control, no
    // tool or an empty text gives false, which lets the watcher pass the event on.
    bool ShowFor(HWND hwnd, QPoint local, QPoint global)
    {
        if (!mActive)
            return false;
        CWindow* w = FindWindowObject(hwnd);
        QPoint p = local;
        // The local point belongs to the widget that got the event, but tool rectangles are in
        // client coordinates. When the cursor is over another widget than the client, the point is
        // worked out afresh from the screen position.
        if (w && w->client && QApplication::widgetAt(global) && QApplication::widgetAt(global) != w->client)
            p = w->client->mapFromGlobal(global);
        STool* tool = HitTool(hwnd, {p.x(), p.y()});
        if (!tool)
            return false;
        QString text = TextOf(*tool);
        if (text.isEmpty())
            return false;
        mShown = text;
        QToolTip::showText(global, text, w ? w->client.data() : nullptr);
        return true;
    }

    // Runs when the timer ends, with the last relayed mouse move. Its lParam holds signed client
    // coordinates, which may be negative while the mouse is captured, so they are read with
    // GET_X_LPARAM and not LOWORD.
    void ShowAt(const MSG& msg)
    {
        POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        POINT screen = p;
        ClientToScreen(msg.hwnd, &screen);
        ShowFor(msg.hwnd, QPoint(p.x, p.y), QPoint(screen.x, screen.y));
    }

    // Puts a watcher on the window's widget and on those direct children that stand for the same
    // window, because Qt sends the tool tip event to the innermost widget under the cursor.
    // Children with a handle of their own are left out.
    void Watch(HWND hwnd)
    {
        if (QWidget* widget = WidgetOf(hwnd))
        {
            widget->installEventFilter(new CWatcher(this, mHolder));
            for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (HandleOf(child) == hwnd)
                    child->installEventFilter(new CWatcher(this, mHolder));
        }
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        switch (message)
        {
            case TTM_ACTIVATE:
                mActive = wParam != 0;
                if (!mActive)
                    QToolTip::hideText();
                return 0;
            case TTM_ADDTOOL:
            case TTM_SETTOOLINFO:
            {
                if (!lParam)
                    return FALSE;
                auto* info = (const TOOLINFO*)lParam;
                // Adding a tool that is already known overwrites it, so a pair of hwnd and uId is
                // held once. TTM_SETTOOLINFO never adds one.
                STool* tool = Find(info->hwnd, info->uId);
                if (!tool)
                {
                    if (message == TTM_SETTOOLINFO)
                        return 0;
                    mTools.push_back(STool());
                    tool = &mTools.back();
                }
                tool->flags = info->uFlags;
                tool->hwnd = info->hwnd;
                tool->id = info->uId;
                tool->rect = info->rect;
                tool->instance = info->hinst;
                tool->param = info->lParam;
                SetToolText(*tool, info->lpszText, info->hinst);
                // The window to watch is the one the mouse will be over: the tool's own window
                // with TTF_IDISHWND, otherwise the one that contains the rectangle.
                Watch((info->uFlags & TTF_IDISHWND) ? (HWND)info->uId : info->hwnd);
                return TRUE;
            }
            case TTM_DELTOOL:
                if (lParam)
                {
                    auto* info = (const TOOLINFO*)lParam;
                    mTools.erase(std::remove_if(mTools.begin(), mTools.end(),
                                                [&](const STool& t)
                                                { return t.hwnd == info->hwnd && t.id == info->uId; }),
                                 mTools.end());
                }
                return 0;
            case TTM_NEWTOOLRECT:
                if (lParam)
                {
                    auto* info = (const TOOLINFO*)lParam;
                    if (STool* tool = Find(info->hwnd, info->uId))
                        tool->rect = info->rect;
                }
                return 0;
            case TTM_UPDATETIPTEXT:
                if (lParam)
                {
                    auto* info = (const TOOLINFO*)lParam;
                    if (STool* tool = Find(info->hwnd, info->uId))
                        SetToolText(*tool, info->lpszText, info->hinst);
                }
                return 0;
            case TTM_GETTOOLINFO:
            case TTM_GETTEXT:
            {
                if (!lParam)
                    return FALSE;
                auto* info = (TOOLINFO*)lParam;
                STool* tool = Find(info->hwnd, info->uId);
                if (!tool)
                    return FALSE;
                if (message == TTM_GETTOOLINFO)
                {
                    info->uFlags = tool->flags;
                    info->rect = tool->rect;
                    info->hinst = tool->instance;
                    info->lParam = tool->param;
                }
                if (info->lpszText && !IS_INTRESOURCE(info->lpszText) && info->lpszText != LPSTR_TEXTCALLBACK)
                    strcpy(info->lpszText, tool->callback ? "" : tool->text.c_str());
                return TRUE;
            }
            case TTM_GETTOOLCOUNT:
                return (LRESULT)mTools.size();
            case TTM_ENUMTOOLS:
            {
                if ((size_t)wParam >= mTools.size() || !lParam)
                    return FALSE;
                auto* info = (TOOLINFO*)lParam;
                const STool& t = mTools[wParam];
                info->uFlags = t.flags;
                info->hwnd = t.hwnd;
                info->uId = t.id;
                info->rect = t.rect;
                info->hinst = t.instance;
                info->lParam = t.param;
                return TRUE;
            }
            case TTM_HITTEST:
            {
                if (!lParam)
                    return FALSE;
                auto* info = (TTHITTESTINFO*)lParam;
                STool* tool = HitTool(info->hwnd, info->pt);
                if (!tool)
                    return FALSE;
                info->ti.hwnd = tool->hwnd;
                info->ti.uId = tool->id;
                info->ti.uFlags = tool->flags;
                info->ti.rect = tool->rect;
                return TRUE;
            }
            case TTM_RELAYEVENT:
            {
                if (!lParam)
                    return 0;
                const MSG* msg = (const MSG*)lParam;
                if (msg->message == WM_MOUSEMOVE)
                {
                    // A copy is needed because the timer fires after the caller's message is gone.
                    // Each move restarts the timer, so the tip comes once the mouse has rested for
                    // mInitial milliseconds.
                    mLastPoint = *msg;
                    mTimer->start(mInitial);
                }
                else if (msg->message >= WM_LBUTTONDOWN && msg->message <= WM_MBUTTONDBLCLK)
                {
                    // The range covers down, up and double click of the left, right and middle
                    // buttons. A click cancels a waiting tip as well as one on screen.
                    mTimer->stop();
                    QToolTip::hideText();
                }
                return 0;
            }
            case TTM_POP:
                mTimer->stop();
                QToolTip::hideText();
                return 0;
            case TTM_SETDELAYTIME:
                // Only the delay before the first appearance is kept; the other kinds are accepted
                // without effect. A negative value brings back the default of 500.
                if (wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC)
                    mInitial = lParam < 0 ? 500 : (int)LOWORD(lParam);
                return 0;
            case TTM_GETDELAYTIME:
                return mInitial;
            case TTM_SETMAXTIPWIDTH:
            {
                int old = mMaxWidth;
                mMaxWidth = (int)lParam;
                return old;
            }
            case TTM_GETMAXTIPWIDTH:
                return mMaxWidth;
            case TTM_SETTIPBKCOLOR:
            case TTM_SETTIPTEXTCOLOR:
            case TTM_SETMARGIN:
            case TTM_UPDATE:
            case TTM_TRACKACTIVATE:
            case TTM_TRACKPOSITION:
                return 0;
            default:
                handled = false;
                return 0;
        }
    }

    // Stores the text in one of three ways: as a callback marker, as a string loaded now from a
    // resource, or as a copy, so the caller may free its buffer. Null passes IS_INTRESOURCE too,
    // so it is tested first and ends as an empty text.
    void SetToolText(STool& tool, LPSTR text, HINSTANCE instance)
    {
        tool.callback = text == LPSTR_TEXTCALLBACK;
        if (tool.callback)
            tool.text.clear();
        else if (text && IS_INTRESOURCE(text))
        {
            char buffer[512];
            LoadString(instance, (UINT)(ULONG_PTR)text, buffer, sizeof(buffer));
            tool.text = buffer;
        }
        else
            tool.text = text ? text : "";
    }

    const QString& Shown() const { return mShown; }

private:
    QWidget* mHolder;
    // Used just for relayed mouse moves; the tool tip events that CWatcher catches come with Qt's
    // own delay.
    QTimer* mTimer;
    std::vector<STool> mTools;
    bool mActive = true;
    int mInitial = 500;
    int mMaxWidth = -1;
    MSG mLastPoint{};
    QString mShown;
};

// ---- IP address ---------------------------------------------------------------------------------------

class CIpAddress : public CControl
{
public:
    CIpAddress(CWindow* w, QWidget* parent) : CControl(w)
    {
        mBox = new QFrame(parent);
        mBox->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        mBox->setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(mBox);
        layout->setContentsMargins(2, 0, 2, 0);
        layout->setSpacing(0);
        for (int i = 0; i < 4; ++i)
        {
            if (i > 0)
                layout->addWidget(new QLabel(QStringLiteral("."), mBox));
            auto* field = new QLineEdit(mBox);
            field->setFrame(false);
            field->setAlignment(Qt::AlignCenter);
            field->setMaxLength(3);
            // Allows up to 999 so that a number such as 300 can be typed to its end. FieldDone
            // then brings it into the field's range.
            field->setValidator(new QIntValidator(0, 999, field));
            layout->addWidget(field, 1);
            mFields[i] = field;
            // textEdited fires for typing but not for setText, so addresses set by the program
            // notify nobody.
            QObject::connect(field, &QLineEdit::textEdited, field,
                             [this, i](const QString& text)
                             {
                                 // Has to be set before the focus moves on, because losing the
                                 // focus can end the editing of this field and call FieldDone at
                                 // once. The parent so gets EN_CHANGE before IPN_FIELDCHANGED.
                                 mChanged[i] = true;
                                 NotifyCommand(EN_CHANGE);
                                 if (text.size() == 3 && i < 3)
                                     mFields[i + 1]->setFocus();
                             });
            QObject::connect(field, &QLineEdit::editingFinished, field, [this, i]() { FieldDone(i); });
        }
        // Focus given to the control as a whole goes to its first field.
        mBox->setFocusProxy(mFields[0]);
    }

    // Ends the editing of one field: tells the parent the typed value, takes back what the parent
    // made of it and writes that into the field, held to its range. If 300 is typed with a range
    // of 0 to 255, the parent sees 300 and the field ends at 255.
    void FieldDone(int i)
    {
        // Qt can report the end of editing for a field that was not touched, or twice for one
        // edit, at Return and again when the focus leaves. The flag limits this to one
        // notification per edit.
        if (!mChanged[i])
            return;
        mChanged[i] = false;
        NMIPADDRESS info{};
        info.iField = i;
        QString text = mFields[i]->text();
        // -1 stands for an empty field. It skips the clamp below, and the field is written back
        // empty instead of as 0.
        info.iValue = text.isEmpty() ? -1 : text.toInt();
        NotifyParent(&info.hdr, IPN_FIELDCHANGED);
        // The parent may change the value; the field's range holds it.
        int value = info.iValue;
        if (value >= 0)
            value = std::clamp(value, (int)mLow[i], (int)mHigh[i]);
        mFields[i]->setText(value < 0 ? QString() : QString::number(value));
    }

    QWidget* Widget() const override { return mBox; }
    LRESULT DialogCode() const override { return DLGC_WANTCHARS | DLGC_WANTARROWS; }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        switch (message)
        {
            case IPM_SETADDRESS:
                // The first field takes the highest byte, with shifts of 24, 16, 8 and 0:
                // 0x01020304 fills in 1, 2, 3 and 4.
                for (int i = 0; i < 4; ++i)
                    mFields[i]->setText(QString::number(((DWORD)lParam >> (24 - 8 * i)) & 0xFF));
                return TRUE;
            case IPM_GETADDRESS:
            {
                DWORD address = 0;
                int filled = 0;
                for (int i = 0; i < 4; ++i)
                {
                    QString text = mFields[i]->text();
                    if (!text.isEmpty())
                        ++filled;
                    // An empty field counts as 0 here, and a number still being typed is cut to
                    // 255 so that it cannot spill into its neighbour's byte. The returned count of
                    // filled fields lets the caller tell an empty field from a typed 0.
                    DWORD byte = (DWORD)std::clamp(text.toInt(), 0, 255);
                    address |= byte << (24 - 8 * i);
                }
                if (lParam)
                    *(DWORD*)lParam = address;
                return filled;
            }
            case IPM_CLEARADDRESS:
                for (QLineEdit* field : mFields)
                    field->clear();
                return 0;
            case IPM_ISBLANK:
                for (QLineEdit* field : mFields)
                    if (!field->text().isEmpty())
                        return FALSE;
                return TRUE;
            case IPM_SETRANGE:
                if (wParam > 3)
                    return FALSE;
                // The low byte is the lower limit, the high byte the upper: 0xC80A means 10 to
                // 200. Text already in the field is not touched; the limits apply when FieldDone
                // next runs for it.
                mLow[wParam] = LOBYTE(lParam);
                mHigh[wParam] = HIBYTE(lParam);
                return TRUE;
            case IPM_SETFOCUS:
                // An index above 3 goes to the last field, which also keeps the array access
                // within bounds.
                mFields[std::min<WPARAM>(wParam, 3)]->setFocus();
                mFields[std::min<WPARAM>(wParam, 3)]->selectAll();
                return 0;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                return FocusCommand(message, EN_SETFOCUS, EN_KILLFOCUS, true, handled);
            default:
                handled = false;
                return 0;
        }
    }

private:
    QFrame* mBox;
    QLineEdit* mFields[4] = {};
    // Set by typing and cleared by FieldDone, for each field on its own.
    bool mChanged[4] = {};
    BYTE mLow[4] = {0, 0, 0, 0};
    BYTE mHigh[4] = {255, 255, 255, 255};
};

} // namespace

// Ties each Windows class name to the control built for its windows. They share ControlProc, so
// the classes differ in the type given to MakeControl and in their style bits. The six controls
// here all have a constructor taking a CWindow and a parent widget. One call also registers the
// view and rich edit classes.
void RegisterCommonControlClasses()
{
    RegisterBuiltInClass(TRACKBAR_CLASS, ControlProc, CS_DBLCLKS, MakeControl<CTrackbar>);
    RegisterBuiltInClass(PROGRESS_CLASS, ControlProc, 0, MakeControl<CProgress>);
    RegisterBuiltInClass(WC_TABCONTROL, ControlProc, CS_DBLCLKS, MakeControl<CTab>);
    RegisterBuiltInClass(WC_HEADER, ControlProc, CS_DBLCLKS, MakeControl<CHeader>);
    RegisterBuiltInClass(TOOLTIPS_CLASS, ControlProc, CS_DBLCLKS | CS_SAVEBITS, MakeControl<CToolTip>);
    RegisterBuiltInClass(WC_IPADDRESS, ControlProc, 0, MakeControl<CIpAddress>);
    RegisterViewClasses();
    RegisterRichEditClasses();
}

} // namespace ui
