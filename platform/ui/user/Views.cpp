// The list view ("SysListView32") and tree view ("SysTreeView32") controls over QTreeWidget.

#include "ui/user/Controls.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

namespace ui
{
namespace
{

const int kParamRole = Qt::UserRole;
const int kImageRole = Qt::UserRole + 1;
const int kStateRole = Qt::UserRole + 2; // the state last told to the parent
const int kSelectedImageRole = Qt::UserRole + 3;
const int kChildrenRole = Qt::UserRole + 4;

QString Arg(LPCSTR text)
{
    return (text && text != LPSTR_TEXTCALLBACK) ? FromText(text) : QString();
}

// Label editing through Qt's editor, with the parent asked before and after as Windows does.
class CLabelDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    std::function<bool(const QModelIndex&)> begin;               // false refuses the edit
    std::function<bool(const QModelIndex&, const QString*)> end; // false keeps the old text
    mutable bool committed = false;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        if (index.column() != 0 || (begin && !begin(index)))
            return nullptr;
        committed = false;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        committed = true;
        auto* line = qobject_cast<QLineEdit*>(editor);
        QString text = line ? line->text() : QString();
        if (!end || end(index, &text))
            model->setData(index, text, Qt::EditRole);
    }
};

// Shared behaviour of the two views: mouse notifications and drags.
class CViewBase : public CControl
{
public:
    CViewBase(CWindow* w, QWidget* parent) : CControl(w)
    {
        mView = new QTreeWidget(parent);
        mView->setUniformRowHeights(true);
        mView->setFrameStyle(((w->style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE))
                                 ? (QFrame::StyledPanel | QFrame::Sunken)
                                 : QFrame::NoFrame);
        mView->setDragEnabled(false);
        mView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        mDelegate = new CLabelDelegate(mView);
        mView->setItemDelegate(mDelegate);
        QObject::connect(mDelegate, &QAbstractItemDelegate::closeEditor, mView,
                         [this](QWidget*, QAbstractItemDelegate::EndEditHint hint)
                         {
                             if (!mDelegate->committed && hint == QAbstractItemDelegate::RevertModelCache &&
                                 mDelegate->end)
                                 mDelegate->end(mView->currentIndex(), nullptr);
                             mDelegate->committed = false;
                         });
    }

    QWidget* Widget() const override { return mView; }
    LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    UINT ColorMessage() const override { return 0; }

    void Created() override
    {
        // Input reaches the view's viewport; it is the window's too.
        InstallBridge(mWindow, mView->viewport());
    }

    // Starts editing an item's label (none: nothing happens).
    void EditLabel(QTreeWidgetItem* item)
    {
        if (!item)
            return;
        mView->setFocus();
        mView->editItem(item, 0);
    }

    QPoint ToViewport(POINT p) const { return mView->viewport()->mapFrom(mView, QPoint(p.x, p.y)); }
    POINT FromViewport(QPoint p) const
    {
        QPoint c = mView->viewport()->mapTo(mView, p);
        return {c.x(), c.y()};
    }
    RECT ToClient(const QRect& r) const
    {
        QPoint c = mView->viewport()->mapTo(mView, r.topLeft());
        return {c.x(), c.y(), c.x() + r.width(), c.y() + r.height()};
    }

    virtual void Clicked(UINT code, POINT p) = 0;
    virtual void BeginDrag(POINT p, bool right) = 0;
    virtual void KeyDown(WORD vk) = 0;

    bool HandleInput(UINT message, WPARAM wParam, LPARAM lParam)
    {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        switch (message)
        {
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
                mPress = p;
                mPressed = true;
                mDragged = false;
                mRight = message == WM_RBUTTONDOWN;
                return false;
            case WM_MOUSEMOVE:
                if (mPressed && !mDragged && (wParam & (MK_LBUTTON | MK_RBUTTON)) &&
                    (std::abs(p.x - mPress.x) > GetSystemMetrics(SM_CXDRAG) ||
                     std::abs(p.y - mPress.y) > GetSystemMetrics(SM_CYDRAG)))
                {
                    mDragged = true;
                    POINT at = mPress;
                    bool right = mRight;
                    Later(mView, [this, at, right]() { BeginDrag(at, right); });
                }
                return false;
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
            {
                bool wasDrag = mDragged;
                mPressed = false;
                mDragged = false;
                if (!wasDrag)
                {
                    UINT code = message == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK;
                    Later(mView, [this, code, p]() { Clicked(code, p); });
                }
                return false;
            }
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDBLCLK:
            {
                UINT code = message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK;
                Later(mView, [this, code, p]() { Clicked(code, p); });
                return false;
            }
            case WM_KEYDOWN:
                KeyDown((WORD)wParam);
                return false;
            default:
                return false;
        }
    }

    void ApplyColor(UINT message, LPARAM color)
    {
        QPalette palette = mView->palette();
        QPalette::ColorRole role = message == 0 ? QPalette::Base : QPalette::Text;
        if ((COLORREF)color != CLR_NONE && (COLORREF)color != CLR_DEFAULT)
            palette.setColor(role, ColorFromRef((COLORREF)color));
        mView->setPalette(palette);
    }

protected:
    QTreeWidget* mView;
    CLabelDelegate* mDelegate;
    POINT mPress{0, 0};
    bool mPressed = false;
    bool mDragged = false;
    bool mRight = false;
    int mSilent = 0;
};

// ---- List view ----------------------------------------------------------------------------------------

class CListView : public CViewBase
{
public:
    CListView(CWindow* w, QWidget* parent) : CViewBase(w, parent)
    {
        mView->setRootIsDecorated(false);
        mView->setItemsExpandable(false);
        mView->setAllColumnsShowFocus(true);
        mView->setSelectionMode((w->style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                           : QAbstractItemView::ExtendedSelection);
        mView->setColumnCount(1);
        mView->setHeaderLabels({QString()});
        DWORD view = w->style & LVS_TYPEMASK;
        mView->setHeaderHidden(view != LVS_REPORT || (w->style & LVS_NOCOLUMNHEADER));
        mView->header()->setSectionsClickable(!(w->style & LVS_NOSORTHEADER));
        mView->header()->setStretchLastSection(false);
        if (w->style & LVS_EDITLABELS)
            mView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
        // What the user does is told once Qt has made all its changes for the input, so a click tells
        // each row's change once.
        QObject::connect(mView, &QTreeWidget::itemSelectionChanged, mView, [this]() { ScheduleSync(); });
        QObject::connect(mView, &QTreeWidget::currentItemChanged, mView, [this]() { ScheduleSync(); });
        QObject::connect(mView->header(), &QHeaderView::sectionClicked, mView,
                         [this](int column)
                         {
                             NMLISTVIEW info{};
                             info.iItem = -1;
                             info.iSubItem = column;
                             NotifyParent(&info.hdr, LVN_COLUMNCLICK);
                         });
        mDelegate->begin = [this](const QModelIndex& index)
        {
            NMLVDISPINFO info{};
            std::string text = ToText(index.data().toString());
            FillDisplay(info.item, index.row(), text);
            return NotifyParent(&info.hdr, LVN_BEGINLABELEDIT) == 0;
        };
        mDelegate->end = [this](const QModelIndex& index, const QString* text)
        {
            NMLVDISPINFO info{};
            std::string edited = text ? ToText(*text) : std::string();
            FillDisplay(info.item, index.row(), edited);
            if (!text)
                info.item.pszText = nullptr;
            return NotifyParent(&info.hdr, LVN_ENDLABELEDIT) != 0 && text != nullptr;
        };
    }

    void FillDisplay(LVITEM& item, int row, std::string& text)
    {
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row;
        item.iSubItem = 0;
        item.pszText = text.data();
        item.cchTextMax = (int)text.size() + 1;
        item.lParam = Param(row);
    }

    int Count() const { return mView->topLevelItemCount(); }
    QTreeWidgetItem* Item(int index) const
    {
        return (index >= 0 && index < Count()) ? mView->topLevelItem(index) : nullptr;
    }
    LPARAM Param(int index) const
    {
        QTreeWidgetItem* item = Item(index);
        return item ? (LPARAM)item->data(0, kParamRole).toLongLong() : 0;
    }
    UINT QtState(int index) const
    {
        QTreeWidgetItem* item = Item(index);
        if (!item)
            return 0;
        UINT state = 0;
        if (item->isSelected())
            state |= LVIS_SELECTED;
        if (mView->currentItem() == item)
            state |= LVIS_FOCUSED;
        return state;
    }
    UINT Told(int index) const { return Item(index) ? Item(index)->data(0, kStateRole).toUInt() : 0; }

    void ScheduleSync()
    {
        if (mSilent || mSyncPending)
            return;
        mSyncPending = true;
        Later(mView,
              [this]()
              {
                  mSyncPending = false;
                  SyncStates();
              });
    }

    // Tells the parent every state change since the last time: first what lost its state, then what
    // gained it, as a click on another row does.
    void SyncStates()
    {
        if (mSilent)
            return;
        ++mSilent;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < Count(); ++i)
            {
                UINT now = QtState(i);
                UINT told = Told(i);
                if (now == told)
                    continue;
                bool losing = (told & ~now) != 0;
                if ((pass == 0) != losing)
                    continue;
                NMLISTVIEW info{};
                info.iItem = i;
                info.uNewState = now;
                info.uOldState = told;
                info.uChanged = LVIF_STATE;
                info.lParam = Param(i);
                info.ptAction = {-1, -1};
                NotifyParent(&info.hdr, LVN_ITEMCHANGING);
                if (!IsLiveWindow(Hwnd()) || !Item(i))
                {
                    --mSilent;
                    return;
                }
                Item(i)->setData(0, kStateRole, now);
                NotifyParent(&info.hdr, LVN_ITEMCHANGED);
                if (!IsLiveWindow(Hwnd()))
                    return;
            }
        --mSilent;
    }

    void SetIcon(QTreeWidgetItem* item)
    {
        int image = item->data(0, kImageRole).toInt();
        HIMAGELIST list = mSmall ? mSmall : mNormal;
        const QImage* picture = ImageListPicture(list, image);
        item->setIcon(0, picture ? QIcon(QPixmap::fromImage(*picture)) : QIcon());
    }

    void Clicked(UINT code, POINT p) override
    {
        NMITEMACTIVATE info{};
        QPoint v = ToViewport(p);
        QTreeWidgetItem* item = mView->itemAt(v);
        info.iItem = item ? mView->indexOfTopLevelItem(item) : -1;
        info.iSubItem = item ? mView->columnAt(v.x()) : 0;
        info.ptAction = p;
        info.lParam = item ? Param(info.iItem) : 0;
        NotifyParent(&info.hdr, code);
    }

    void BeginDrag(POINT p, bool right) override
    {
        QTreeWidgetItem* item = mView->itemAt(ToViewport(p));
        if (!item)
            return;
        NMLISTVIEW info{};
        info.iItem = mView->indexOfTopLevelItem(item);
        info.ptAction = p;
        info.lParam = Param(info.iItem);
        NotifyParent(&info.hdr, right ? LVN_BEGINRDRAG : LVN_BEGINDRAG);
    }

    void KeyDown(WORD vk) override
    {
        NMLVKEYDOWN info{};
        info.wVKey = vk;
        NotifyParent(&info.hdr, LVN_KEYDOWN);
    }

    void SetSubText(QTreeWidgetItem* item, int sub, LPCSTR text)
    {
        if (sub < 0)
            return;
        if (sub >= mView->columnCount())
            mView->setColumnCount(sub + 1);
        if (text == LPSTR_TEXTCALLBACK)
        {
            // Asked for now; the parent is asked again when told to update.
            NMLVDISPINFO info{};
            char buffer[260] = {0};
            info.item.mask = LVIF_TEXT;
            info.item.iItem = mView->indexOfTopLevelItem(item);
            info.item.iSubItem = sub;
            info.item.pszText = buffer;
            info.item.cchTextMax = sizeof(buffer);
            info.item.lParam = (LPARAM)item->data(0, kParamRole).toLongLong();
            NotifyParent(&info.hdr, LVN_GETDISPINFO);
            item->setText(sub, FromText(info.item.pszText ? info.item.pszText : buffer));
            item->setData(sub, Qt::UserRole + 10, true);
            return;
        }
        item->setText(sub, Arg(text));
    }

    void ApplyState(int index, UINT state, UINT mask)
    {
        QTreeWidgetItem* item = Item(index);
        if (!item)
            return;
        if (mask & LVIS_SELECTED)
            item->setSelected((state & LVIS_SELECTED) != 0);
        if (mask & LVIS_FOCUSED)
        {
            if (state & LVIS_FOCUSED)
                mView->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            else if (mView->currentItem() == item)
                mView->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
        }
    }

    void ShiftColumns(int from, int by)
    {
        int columns = mView->columnCount();
        auto shift = [&](QTreeWidgetItem* item)
        {
            if (by > 0)
            {
                for (int c = columns - 1; c > from; --c)
                    item->setText(c, item->text(c - 1));
                item->setText(from, QString());
            }
            else
            {
                for (int c = from; c + 1 < columns; ++c)
                    item->setText(c, item->text(c + 1));
            }
        };
        shift(mView->headerItem());
        for (int i = 0; i < Count(); ++i)
            shift(Item(i));
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_KEYDOWN)
        {
            HandleInput(message, wParam, lParam);
            handled = false;
            return 0;
        }
        int count = Count();
        switch (message)
        {
            case LVM_GETITEMCOUNT:
                return count;
            case LVM_INSERTCOLUMN:
            {
                auto* column = (const LVCOLUMN*)lParam;
                if (!column)
                    return -1;
                int index = std::clamp((int)wParam, 0, mColumns);
                ++mColumns;
                if (mColumns > mView->columnCount())
                    mView->setColumnCount(mColumns);
                if (index < mColumns - 1)
                    ShiftColumns(index, 1);
                SetColumn(index, column);
                return index;
            }
            case LVM_DELETECOLUMN:
            {
                int index = (int)wParam;
                if (index < 0 || index >= mColumns)
                    return FALSE;
                ShiftColumns(index, -1);
                --mColumns;
                mView->setColumnCount(std::max(1, mColumns));
                return TRUE;
            }
            case LVM_SETCOLUMN:
                if (!lParam || (int)wParam < 0 || (int)wParam >= std::max(1, mColumns))
                    return FALSE;
                SetColumn((int)wParam, (const LVCOLUMN*)lParam);
                return TRUE;
            case LVM_GETCOLUMN:
            {
                auto* column = (LVCOLUMN*)lParam;
                int index = (int)wParam;
                if (!column || index < 0 || index >= std::max(1, mColumns))
                    return FALSE;
                if (column->mask & LVCF_WIDTH)
                    column->cx = mView->columnWidth(index);
                if ((column->mask & LVCF_TEXT) && column->pszText && column->cchTextMax > 0)
                    CopyText(ToText(mView->headerItem()->text(index)), column->pszText, column->cchTextMax);
                if (column->mask & LVCF_SUBITEM)
                    column->iSubItem = index;
                if (column->mask & LVCF_FMT)
                    column->fmt = mView->headerItem()->data(index, Qt::UserRole).toInt();
                if (column->mask & LVCF_ORDER)
                    column->iOrder = mView->header()->visualIndex(index);
                return TRUE;
            }
            case LVM_SETCOLUMNWIDTH:
            {
                int index = (int)wParam;
                int width = (short)LOWORD(lParam);
                if (index < 0 || index >= mView->columnCount())
                    return FALSE;
                if (width == LVSCW_AUTOSIZE)
                    mView->resizeColumnToContents(index);
                else if (width == LVSCW_AUTOSIZE_USEHEADER)
                {
                    mView->resizeColumnToContents(index);
                    int header = mView->header()->sectionSizeHint(index);
                    mView->setColumnWidth(index, std::max(header, mView->columnWidth(index)));
                }
                else
                    mView->setColumnWidth(index, width);
                return TRUE;
            }
            case LVM_GETCOLUMNWIDTH:
                return ((int)wParam >= 0 && (int)wParam < mView->columnCount())
                           ? mView->columnWidth((int)wParam)
                           : 0;
            case LVM_INSERTITEM:
            {
                auto* info = (const LVITEM*)lParam;
                if (!info || info->iSubItem != 0)
                    return -1;
                int index = std::clamp(info->iItem, 0, count);
                QString text = (info->mask & LVIF_TEXT) ? Arg(info->pszText) : QString();
                if (Style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
                {
                    bool ascending = (Style() & LVS_SORTASCENDING) != 0;
                    index = 0;
                    while (index < count)
                    {
                        int order = Item(index)->text(0).compare(text, Qt::CaseInsensitive);
                        if (ascending ? order > 0 : order < 0)
                            break;
                        ++index;
                    }
                }
                auto* item = new QTreeWidgetItem;
                item->setFlags(item->flags() |
                               ((Style() & LVS_EDITLABELS) ? Qt::ItemIsEditable : Qt::NoItemFlags));
                item->setData(0, kParamRole, (qlonglong)((info->mask & LVIF_PARAM) ? info->lParam : 0));
                item->setData(0, kImageRole, (info->mask & LVIF_IMAGE) ? info->iImage : -1);
                item->setData(0, kStateRole, 0u);
                ++mSilent;
                mView->insertTopLevelItem(index, item);
                --mSilent;
                if (info->mask & LVIF_TEXT)
                    SetSubText(item, 0, info->pszText);
                SetIcon(item);
                NMLISTVIEW inserted{};
                inserted.iItem = index;
                inserted.lParam = Param(index);
                NotifyParent(&inserted.hdr, LVN_INSERTITEM);
                if ((info->mask & LVIF_STATE) && (info->stateMask & (LVIS_SELECTED | LVIS_FOCUSED)))
                {
                    ++mSilent;
                    ApplyState(index, info->state, info->stateMask);
                    --mSilent;
                    SyncStates();
                }
                return index;
            }
            case LVM_SETITEM:
            {
                auto* info = (const LVITEM*)lParam;
                QTreeWidgetItem* item = info ? Item(info->iItem) : nullptr;
                if (!item)
                    return FALSE;
                if (info->mask & LVIF_TEXT)
                    SetSubText(item, info->iSubItem, info->pszText);
                if (info->iSubItem == 0)
                {
                    if (info->mask & LVIF_PARAM)
                        item->setData(0, kParamRole, (qlonglong)info->lParam);
                    if (info->mask & LVIF_IMAGE)
                    {
                        item->setData(0, kImageRole, info->iImage);
                        SetIcon(item);
                    }
                    if (info->mask & LVIF_STATE)
                    {
                        ++mSilent;
                        ApplyState(info->iItem, info->state, info->stateMask);
                        --mSilent;
                        SyncStates();
                    }
                }
                return TRUE;
            }
            case LVM_GETITEM:
            {
                auto* info = (LVITEM*)lParam;
                QTreeWidgetItem* item = info ? Item(info->iItem) : nullptr;
                if (!item)
                    return FALSE;
                if ((info->mask & LVIF_TEXT) && info->pszText && info->cchTextMax > 0)
                    CopyText(ToText(item->text(info->iSubItem)), info->pszText, info->cchTextMax);
                if (info->mask & LVIF_PARAM)
                    info->lParam = Param(info->iItem);
                if (info->mask & LVIF_IMAGE)
                    info->iImage = item->data(0, kImageRole).toInt();
                if (info->mask & LVIF_STATE)
                    info->state = QtState(info->iItem) & info->stateMask;
                return TRUE;
            }
            case LVM_SETITEMTEXT:
            {
                auto* info = (const LVITEM*)lParam;
                QTreeWidgetItem* item = Item((int)wParam);
                if (!item || !info)
                    return FALSE;
                SetSubText(item, info->iSubItem, info->pszText);
                return TRUE;
            }
            case LVM_GETITEMTEXT:
            {
                auto* info = (LVITEM*)lParam;
                QTreeWidgetItem* item = Item((int)wParam);
                if (!info || !info->pszText || info->cchTextMax <= 0)
                    return 0;
                if (!item)
                {
                    info->pszText[0] = 0;
                    return 0;
                }
                return CopyText(ToText(item->text(info->iSubItem)), info->pszText, info->cchTextMax);
            }
            case LVM_DELETEITEM:
            {
                int index = (int)wParam;
                if (!Item(index))
                    return FALSE;
                NMLISTVIEW info{};
                info.iItem = index;
                info.lParam = Param(index);
                NotifyParent(&info.hdr, LVN_DELETEITEM);
                if (!Item(index))
                    return TRUE;
                ++mSilent;
                delete mView->takeTopLevelItem(index);
                --mSilent;
                SyncStates();
                return TRUE;
            }
            case LVM_DELETEALLITEMS:
            {
                NMLISTVIEW all{};
                all.iItem = -1;
                bool each = NotifyParent(&all.hdr, LVN_DELETEALLITEMS) == 0;
                for (int i = 0; each && i < Count(); ++i)
                {
                    NMLISTVIEW info{};
                    info.iItem = i;
                    info.lParam = Param(i);
                    NotifyParent(&info.hdr, LVN_DELETEITEM);
                }
                ++mSilent;
                mView->clear();
                --mSilent;
                return TRUE;
            }
            case LVM_GETNEXTITEM:
            {
                int start = (int)(INT_PTR)wParam;
                UINT flags = LOWORD(lParam);
                if (flags & LVNI_FOCUSED)
                {
                    QTreeWidgetItem* current = mView->currentItem();
                    int index = current ? mView->indexOfTopLevelItem(current) : -1;
                    return index > start ? index : -1;
                }
                bool up = (flags & (LVNI_ABOVE | LVNI_TOLEFT)) != 0;
                for (int i = up ? start - 1 : start + 1; i >= 0 && i < count; i += up ? -1 : 1)
                {
                    if ((flags & LVNI_SELECTED) && !Item(i)->isSelected())
                        continue;
                    return i;
                }
                return -1;
            }
            case LVM_SETITEMSTATE:
            {
                auto* info = (const LVITEM*)lParam;
                if (!info)
                    return FALSE;
                int index = (int)(INT_PTR)wParam;
                ++mSilent;
                if (index == -1)
                    for (int i = 0; i < count; ++i)
                        ApplyState(i, info->state, info->stateMask);
                else
                    ApplyState(index, info->state, info->stateMask);
                --mSilent;
                SyncStates();
                return TRUE;
            }
            case LVM_GETITEMSTATE:
                return QtState((int)wParam) & (UINT)lParam;
            case LVM_GETSELECTEDCOUNT:
                return (LRESULT)mView->selectedItems().size();
            case LVM_SETSELECTIONMARK:
            {
                int old = mMark;
                mMark = (int)lParam;
                return old;
            }
            case LVM_GETSELECTIONMARK:
                return mMark;
            case LVM_FINDITEM:
            {
                auto* find = (const LVFINDINFO*)lParam;
                if (!find)
                    return -1;
                int start = (int)(INT_PTR)wParam;
                for (int k = 0; k < count; ++k)
                {
                    int i = start + 1 + k;
                    if (i >= count)
                    {
                        if (!(find->flags & LVFI_WRAP))
                            break;
                        i -= count;
                    }
                    if (find->flags & LVFI_PARAM)
                    {
                        if (Param(i) == find->lParam)
                            return i;
                        continue;
                    }
                    QString text = Arg(find->psz);
                    QString item = Item(i)->text(0);
                    bool match = (find->flags & LVFI_PARTIAL) ? item.startsWith(text, Qt::CaseInsensitive)
                                                              : item.compare(text, Qt::CaseInsensitive) == 0;
                    if (match)
                        return i;
                }
                return -1;
            }
            case LVM_GETITEMRECT:
            case LVM_GETSUBITEMRECT:
            {
                auto* rect = (RECT*)lParam;
                QTreeWidgetItem* item = Item((int)wParam);
                if (!rect || !item)
                    return FALSE;
                int code = message == LVM_GETITEMRECT ? rect->left : rect->left;
                int sub = message == LVM_GETSUBITEMRECT ? rect->top : 0;
                QRect row = mView->visualItemRect(item);
                QRect cell = mView->visualRect(mView->indexFromItem(item, sub));
                QRect r = row;
                int iconWidth = item->icon(0).isNull() ? 0 : mView->iconSize().width() + 4;
                if (message == LVM_GETSUBITEMRECT && sub > 0)
                    r = cell;
                else if (code == LVIR_ICON)
                    r = QRect(cell.left(), cell.top(), iconWidth, cell.height());
                else if (code == LVIR_LABEL)
                    r = message == LVM_GETITEMRECT ? QRect(cell.left() + iconWidth, cell.top(),
                                                           cell.width() - iconWidth, cell.height())
                                                   : cell;
                else if (code == LVIR_SELECTBOUNDS)
                    r = row;
                *rect = ToClient(r);
                return TRUE;
            }
            case LVM_HITTEST:
            case LVM_SUBITEMHITTEST:
            {
                auto* info = (LVHITTESTINFO*)lParam;
                if (!info)
                    return -1;
                QPoint v = ToViewport(info->pt);
                QTreeWidgetItem* item = mView->viewport()->rect().contains(v) ? mView->itemAt(v) : nullptr;
                if (!item)
                {
                    info->flags = LVHT_NOWHERE;
                    info->iItem = -1;
                    info->iSubItem = 0;
                    return -1;
                }
                info->iSubItem = mView->columnAt(v.x());
                // In report view a row is hit on its first column only, unless the whole row selects; the
                // other cells are for the sub-item hit test.
                if (message == LVM_HITTEST && (Style() & LVS_TYPEMASK) == LVS_REPORT &&
                    !(mExStyle & LVS_EX_FULLROWSELECT) && info->iSubItem != 0)
                {
                    info->flags = LVHT_NOWHERE;
                    info->iItem = -1;
                    return -1;
                }
                info->iItem = mView->indexOfTopLevelItem(item);
                int iconWidth = item->icon(0).isNull() ? 0 : mView->iconSize().width() + 4;
                QRect cell = mView->visualRect(mView->indexFromItem(item, 0));
                info->flags = (v.x() < cell.left() + iconWidth) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
                return info->iItem;
            }
            case LVM_ENSUREVISIBLE:
                if (QTreeWidgetItem* item = Item((int)wParam))
                    mView->scrollToItem(item);
                return TRUE;
            case LVM_GETTOPINDEX:
            {
                QTreeWidgetItem* top = mView->itemAt(QPoint(1, 1));
                return top ? mView->indexOfTopLevelItem(top) : 0;
            }
            case LVM_GETCOUNTPERPAGE:
            {
                int row = count ? mView->visualItemRect(Item(0)).height() : mView->fontMetrics().height() + 4;
                return std::max(1, mView->viewport()->height() / std::max(1, row));
            }
            case LVM_SETIMAGELIST:
            {
                HIMAGELIST old = wParam == LVSIL_NORMAL ? mNormal : wParam == LVSIL_SMALL ? mSmall : mState;
                if (wParam == LVSIL_NORMAL)
                    mNormal = (HIMAGELIST)lParam;
                else if (wParam == LVSIL_SMALL)
                    mSmall = (HIMAGELIST)lParam;
                else
                    mState = (HIMAGELIST)lParam;
                int cx = 16, cy = 16;
                if (ImageList_GetIconSize(mSmall ? mSmall : mNormal, &cx, &cy))
                    mView->setIconSize(QSize(cx, cy));
                for (int i = 0; i < count; ++i)
                    SetIcon(Item(i));
                return (LRESULT)old;
            }
            case LVM_GETIMAGELIST:
                return (LRESULT)(wParam == LVSIL_NORMAL ? mNormal : wParam == LVSIL_SMALL ? mSmall : mState);
            case LVM_SETEXTENDEDLISTVIEWSTYLE:
            {
                DWORD old = mExStyle;
                DWORD mask = wParam ? (DWORD)wParam : 0xFFFFFFFF;
                mExStyle = (mExStyle & ~mask) | ((DWORD)lParam & mask);
                return (LRESULT)old;
            }
            case LVM_GETEXTENDEDLISTVIEWSTYLE:
                return (LRESULT)mExStyle;
            case LVM_SORTITEMS:
            {
                auto compare = (PFNLVCOMPARE)lParam;
                if (!compare)
                    return FALSE;
                std::vector<QTreeWidgetItem*> items;
                ++mSilent;
                while (mView->topLevelItemCount())
                    items.push_back(mView->takeTopLevelItem(0));
                std::stable_sort(items.begin(), items.end(),
                                 [&](QTreeWidgetItem* a, QTreeWidgetItem* b)
                                 {
                                     return compare((LPARAM)a->data(0, kParamRole).toLongLong(),
                                                    (LPARAM)b->data(0, kParamRole).toLongLong(),
                                                    (LPARAM)wParam) < 0;
                                 });
                for (QTreeWidgetItem* item : items)
                    mView->addTopLevelItem(item);
                --mSilent;
                return TRUE;
            }
            case LVM_EDITLABEL:
                EditLabel(Item((int)wParam));
                return 0;
            case LVM_GETEDITCONTROL:
                return 0;
            case LVM_GETHEADER:
                return (LRESULT)Header();
            case LVM_UPDATE:
            case LVM_REDRAWITEMS:
            {
                // Callback texts are asked for again.
                for (int i = 0; i < count; ++i)
                    for (int c = 0; c < mView->columnCount(); ++c)
                        if (Item(i)->data(c, Qt::UserRole + 10).toBool())
                            SetSubText(Item(i), c, LPSTR_TEXTCALLBACK);
                mView->viewport()->update();
                return TRUE;
            }
            case LVM_SETITEMCOUNT:
                return TRUE;
            case LVM_SCROLL:
                mView->horizontalScrollBar()->setValue(mView->horizontalScrollBar()->value() + (int)wParam);
                mView->verticalScrollBar()->setValue(mView->verticalScrollBar()->value() + (int)lParam / 16);
                return TRUE;
            case LVM_SETBKCOLOR:
            case LVM_SETTEXTBKCOLOR:
                mBack = (COLORREF)lParam;
                ApplyColor(0, lParam);
                return TRUE;
            case LVM_SETTEXTCOLOR:
                mText = (COLORREF)lParam;
                ApplyColor(1, lParam);
                return TRUE;
            case LVM_GETBKCOLOR:
            case LVM_GETTEXTBKCOLOR:
                return (LRESULT)mBack;
            case LVM_GETTEXTCOLOR:
                return (LRESULT)mText;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                return FocusNotify(message, handled);
            default:
                handled = false;
                return 0;
        }
    }

    void SetColumn(int index, const LVCOLUMN* column)
    {
        if ((column->mask & LVCF_TEXT) && column->pszText)
            mView->headerItem()->setText(index, Arg(column->pszText));
        if (column->mask & LVCF_WIDTH)
            mView->setColumnWidth(index, std::max(0, column->cx));
        if (column->mask & LVCF_FMT)
        {
            mView->headerItem()->setData(index, Qt::UserRole, column->fmt);
            Qt::Alignment align = (column->fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? Qt::AlignRight
                                  : (column->fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? Qt::AlignHCenter
                                                                                        : Qt::AlignLeft;
            mView->headerItem()->setTextAlignment(index, align | Qt::AlignVCenter);
        }
    }

    // The columns as the header window reports them (made on first demand).
    int ColumnCount() const { return mColumns; }
    QHeaderView* HeaderView() const { return mView->header(); }
    HWND Header();

private:
    int mColumns = 0;
    HWND mHeader = nullptr;
    bool mSyncPending = false;
    HIMAGELIST mNormal = nullptr;
    HIMAGELIST mSmall = nullptr;
    HIMAGELIST mState = nullptr;
    DWORD mExStyle = 0;
    int mMark = -1;
    COLORREF mBack = 0xFFFFFF;
    COLORREF mText = 0;
};

// ---- The list view's header ----------------------------------------------------------------------------

const char kListHeaderClass[] = "ui.ListViewHeader";

// The header window of a list view (LVM_GETHEADER): a child window that answers the header messages about
// the list's own column header. Its widget is an empty stand-in kept over the header, so the window has
// the header's place; what shows and takes input is the list's header.
class CListHeader : public CControl
{
public:
    CListHeader(CWindow* w, QWidget* parent) : CControl(w)
    {
        mStandIn = new QWidget(parent);
        mStandIn->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QWidget* Widget() const override { return mStandIn; }

    CListView* List() const
    {
        CWindow* parent = FindWindowObject(Parent());
        return parent ? dynamic_cast<CListView*>(parent->control.get()) : nullptr;
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        CListView* list = List();
        if (!list)
        {
            handled = false;
            return 0;
        }
        QHeaderView* view = list->HeaderView();
        const int count = list->ColumnCount();
        const int index = (int)wParam;
        // Header positions are the list's client coordinates across, as a header at the list's left edge.
        const int left = view->isHidden() ? 0 : view->geometry().left();
        switch (message)
        {
            case HDM_GETITEMCOUNT:
                return count;
            case HDM_GETITEMRECT:
            {
                if (index < 0 || index >= count || !lParam)
                    return FALSE;
                int x = left + view->sectionViewportPosition(index);
                *(RECT*)lParam = {x, 0, x + view->sectionSize(index), view->isHidden() ? 0 : view->height()};
                return TRUE;
            }
            case HDM_GETITEM:
            {
                auto* item = (HDITEM*)lParam;
                if (index < 0 || index >= count || !item)
                    return FALSE;
                if (item->mask & HDI_WIDTH)
                    item->cxy = view->sectionSize(index);
                if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0)
                {
                    LVCOLUMN column{};
                    column.mask = LVCF_TEXT;
                    column.pszText = item->pszText;
                    column.cchTextMax = item->cchTextMax;
                    SendMessage(Parent(), LVM_GETCOLUMN, wParam, (LPARAM)&column);
                }
                if (item->mask & HDI_FORMAT)
                {
                    LVCOLUMN column{};
                    column.mask = LVCF_FMT;
                    SendMessage(Parent(), LVM_GETCOLUMN, wParam, (LPARAM)&column);
                    item->fmt = (column.fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
                }
                if (item->mask & HDI_ORDER)
                    item->iOrder = view->visualIndex(index);
                if (item->mask & HDI_LPARAM)
                    item->lParam = 0;
                return TRUE;
            }
            case HDM_HITTEST:
            {
                auto* info = (HDHITTESTINFO*)lParam;
                if (!info)
                    return -1;
                int hit = view->isHidden() ? -1 : view->logicalIndexAt(info->pt.x - left);
                info->iItem = hit < count ? hit : -1;
                info->flags = info->iItem >= 0 ? HHT_ONHEADER : HHT_NOWHERE;
                return info->iItem;
            }
            case HDM_ORDERTOINDEX:
                return view->logicalIndex(index);
            default:
                handled = false;
                return 0;
        }
    }

private:
    QWidget* mStandIn;
};

HWND CListView::Header()
{
    if (!IsLiveWindow(mHeader))
    {
        QRect place = HeaderView()->geometry();
        mHeader =
            CreateWindowEx(0, kListHeaderClass, "", WS_CHILD, 0, place.top(), place.left() + place.width(),
                           place.height(), Hwnd(), nullptr, nullptr, nullptr);
    }
    return mHeader;
}

// ---- Tree view ----------------------------------------------------------------------------------------

class CTreeView : public CViewBase
{
public:
    CTreeView(CWindow* w, QWidget* parent) : CViewBase(w, parent)
    {
        mView->setHeaderHidden(true);
        mView->setColumnCount(1);
        mView->setRootIsDecorated((w->style & TVS_LINESATROOT) != 0);
        mView->setSelectionMode(QAbstractItemView::SingleSelection);
        if (w->style & TVS_EDITLABELS)
            mView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
        QObject::connect(mView, &QTreeWidget::currentItemChanged, mView,
                         [this](QTreeWidgetItem* current, QTreeWidgetItem* previous)
                         { UserSelected(current, previous); });
        QObject::connect(mView, &QTreeWidget::itemExpanded, mView,
                         [this](QTreeWidgetItem* item) { UserExpanded(item, true); });
        QObject::connect(mView, &QTreeWidget::itemCollapsed, mView,
                         [this](QTreeWidgetItem* item) { UserExpanded(item, false); });
        mDelegate->begin = [this](const QModelIndex& index)
        {
            NMTVDISPINFO info{};
            std::string text = ToText(index.data().toString());
            Fill(info.item, mView->itemFromIndex(index), text);
            return NotifyParent(&info.hdr, TVN_BEGINLABELEDIT) == 0;
        };
        mDelegate->end = [this](const QModelIndex& index, const QString* text)
        {
            NMTVDISPINFO info{};
            std::string edited = text ? ToText(*text) : std::string();
            Fill(info.item, mView->itemFromIndex(index), edited);
            if (!text)
                info.item.pszText = nullptr;
            return NotifyParent(&info.hdr, TVN_ENDLABELEDIT) != 0 && text != nullptr;
        };
    }

    HTREEITEM HandleOfItem(QTreeWidgetItem* item) const { return reinterpret_cast<HTREEITEM>(item); }
    QTreeWidgetItem* ItemOf(HTREEITEM h) const
    {
        auto* item = reinterpret_cast<QTreeWidgetItem*>(h);
        return mItems.count(item) ? item : nullptr;
    }

    void Fill(TVITEM& out, QTreeWidgetItem* item, std::string& text)
    {
        out.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
        out.hItem = HandleOfItem(item);
        out.pszText = text.data();
        out.cchTextMax = (int)text.size() + 1;
        out.lParam = item ? (LPARAM)item->data(0, kParamRole).toLongLong() : 0;
        out.state = State(item);
        out.stateMask = 0xFFFF;
    }

    UINT State(QTreeWidgetItem* item) const
    {
        if (!item)
            return 0;
        UINT state = item->data(0, kStateRole).toUInt() & (TVIS_BOLD | TVIS_CUT);
        if (item->isSelected() || mView->currentItem() == item)
            state |= TVIS_SELECTED;
        if (item->isExpanded())
            state |= TVIS_EXPANDED;
        if (item == mDropHilite)
            state |= TVIS_DROPHILITED;
        return state;
    }

    void Describe(TVITEM& out, QTreeWidgetItem* item)
    {
        out.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
        out.hItem = HandleOfItem(item);
        out.lParam = item ? (LPARAM)item->data(0, kParamRole).toLongLong() : 0;
        out.state = State(item);
        out.stateMask = 0xFFFF;
    }

    void UserSelected(QTreeWidgetItem* current, QTreeWidgetItem* previous)
    {
        if (mSilent)
            return;
        NMTREEVIEW info{};
        info.action = mLastInputKeys ? TVC_BYKEYBOARD : TVC_BYMOUSE;
        Describe(info.itemOld, previous);
        Describe(info.itemNew, current);
        if (NotifyParent(&info.hdr, TVN_SELCHANGING))
        {
            // Refused: back to where it was.
            ++mSilent;
            mView->setCurrentItem(previous);
            --mSilent;
            return;
        }
        if (!IsLiveWindow(Hwnd()))
            return;
        NotifyParent(&info.hdr, TVN_SELCHANGED);
    }

    void UserExpanded(QTreeWidgetItem* item, bool expanded)
    {
        if (mSilent)
            return;
        NMTREEVIEW info{};
        info.action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
        Describe(info.itemNew, item);
        if (NotifyParent(&info.hdr, TVN_ITEMEXPANDING))
        {
            ++mSilent;
            item->setExpanded(!expanded);
            --mSilent;
            return;
        }
        NotifyParent(&info.hdr, TVN_ITEMEXPANDED);
    }

    bool Select(QTreeWidgetItem* item, UINT action)
    {
        QTreeWidgetItem* previous = mView->currentItem();
        if (item == previous)
            return true;
        NMTREEVIEW info{};
        info.action = action;
        Describe(info.itemOld, previous);
        Describe(info.itemNew, item);
        if (NotifyParent(&info.hdr, TVN_SELCHANGING))
            return false;
        ++mSilent;
        mView->setCurrentItem(item);
        if (!item)
            mView->clearSelection();
        --mSilent;
        NotifyParent(&info.hdr, TVN_SELCHANGED);
        return true;
    }

    void Clicked(UINT code, POINT) override
    {
        mLastInputKeys = false;
        NMHDR header{};
        NotifyParent(&header, code);
    }

    void BeginDrag(POINT p, bool right) override
    {
        QTreeWidgetItem* item = mView->itemAt(ToViewport(p));
        if (!item || (Style() & TVS_DISABLEDRAGDROP))
            return;
        NMTREEVIEW info{};
        info.action = 0;
        Describe(info.itemNew, item);
        info.ptDrag = p;
        NotifyParent(&info.hdr, right ? TVN_BEGINRDRAG : TVN_BEGINDRAG);
    }

    void KeyDown(WORD vk) override
    {
        mLastInputKeys = true;
        NMTVKEYDOWN info{};
        info.wVKey = vk;
        NotifyParent(&info.hdr, TVN_KEYDOWN);
    }

    void Apply(QTreeWidgetItem* item, const TVITEM* in)
    {
        if (in->mask & TVIF_TEXT)
            item->setText(0, Arg(in->pszText));
        if (in->mask & TVIF_PARAM)
            item->setData(0, kParamRole, (qlonglong)in->lParam);
        if (in->mask & TVIF_IMAGE)
            item->setData(0, kImageRole, in->iImage);
        if (in->mask & TVIF_SELECTEDIMAGE)
            item->setData(0, kSelectedImageRole, in->iSelectedImage);
        if (in->mask & TVIF_CHILDREN)
        {
            item->setData(0, kChildrenRole, in->cChildren);
            item->setChildIndicatorPolicy(in->cChildren ? QTreeWidgetItem::ShowIndicator
                                                        : QTreeWidgetItem::DontShowIndicatorWhenChildless);
        }
        if (in->mask & TVIF_STATE)
        {
            UINT kept = item->data(0, kStateRole).toUInt();
            kept = (kept & ~in->stateMask) | (in->state & in->stateMask);
            item->setData(0, kStateRole, kept);
            QFont font = item->font(0);
            font.setBold((kept & TVIS_BOLD) != 0);
            item->setFont(0, font);
            if (in->stateMask & TVIS_EXPANDED)
            {
                ++mSilent;
                item->setExpanded((in->state & TVIS_EXPANDED) != 0);
                --mSilent;
            }
        }
        if (in->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))
        {
            const QImage* picture = ImageListPicture(mImages, item->data(0, kImageRole).toInt());
            item->setIcon(0, picture ? QIcon(QPixmap::fromImage(*picture)) : QIcon());
        }
    }

    void DeleteTree(QTreeWidgetItem* item)
    {
        while (item->childCount())
            DeleteTree(item->child(0));
        NMTREEVIEW info{};
        Describe(info.itemOld, item);
        NotifyParent(&info.hdr, TVN_DELETEITEM);
        mItems.erase(item);
        if (mDropHilite == item)
            mDropHilite = nullptr;
        ++mSilent;
        delete item;
        --mSilent;
    }

    int CountAll(QTreeWidgetItem* item) const
    {
        int n = 0;
        for (int i = 0; i < item->childCount(); ++i)
            n += 1 + CountAll(item->child(i));
        return n;
    }

    QTreeWidgetItem* Sibling(QTreeWidgetItem* item, int delta) const
    {
        if (!item)
            return nullptr;
        QTreeWidgetItem* parent = item->parent() ? item->parent() : mView->invisibleRootItem();
        int index = parent->indexOfChild(item) + delta;
        return (index >= 0 && index < parent->childCount()) ? parent->child(index) : nullptr;
    }

    void SortChildren(QTreeWidgetItem* parent, bool recurse,
                      const std::function<bool(QTreeWidgetItem*, QTreeWidgetItem*)>& less)
    {
        QList<QTreeWidgetItem*> children = parent->takeChildren();
        std::stable_sort(children.begin(), children.end(), less);
        parent->addChildren(children);
        if (recurse)
            for (QTreeWidgetItem* child : children)
                SortChildren(child, true, less);
    }

    // The item at a client point and where on it the point lies (TVHT_*).
    QTreeWidgetItem* HitTest(POINT p, UINT* flags) const
    {
        QPoint v = ToViewport(p);
        QTreeWidgetItem* item = mView->viewport()->rect().contains(v) ? mView->itemAt(v) : nullptr;
        UINT where = TVHT_NOWHERE;
        if (item)
        {
            QRect r = mView->visualItemRect(item);
            where = v.x() < r.left() ? TVHT_ONITEMINDENT
                    : v.x() > r.left() + mView->fontMetrics().horizontalAdvance(item->text(0)) + 24
                        ? TVHT_ONITEMRIGHT
                        : TVHT_ONITEMLABEL;
        }
        if (flags)
            *flags = where;
        return item;
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_KEYDOWN)
        {
            if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
                mLastInputKeys = false;
            HandleInput(message, wParam, lParam);
            handled = false;
            return 0;
        }
        switch (message)
        {
            case TVM_INSERTITEM:
            {
                auto* insert = (const TVINSERTSTRUCT*)lParam;
                if (!insert)
                    return 0;
                QTreeWidgetItem* parent = (insert->hParent == nullptr || insert->hParent == TVI_ROOT)
                                              ? mView->invisibleRootItem()
                                              : ItemOf(insert->hParent);
                if (!parent)
                    return 0;
                int index = parent->childCount();
                if (insert->hInsertAfter == TVI_FIRST)
                    index = 0;
                else if (insert->hInsertAfter == TVI_SORT)
                {
                    QString text = (insert->item.mask & TVIF_TEXT) ? Arg(insert->item.pszText) : QString();
                    index = 0;
                    while (index < parent->childCount() &&
                           parent->child(index)->text(0).compare(text, Qt::CaseInsensitive) <= 0)
                        ++index;
                }
                else if (insert->hInsertAfter != TVI_LAST && insert->hInsertAfter != nullptr)
                {
                    QTreeWidgetItem* after = ItemOf(insert->hInsertAfter);
                    if (after && (after->parent() ? after->parent() : mView->invisibleRootItem()) == parent)
                        index = parent->indexOfChild(after) + 1;
                }
                auto* item = new QTreeWidgetItem;
                item->setFlags(item->flags() |
                               ((Style() & TVS_EDITLABELS) ? Qt::ItemIsEditable : Qt::NoItemFlags));
                item->setData(0, kParamRole, (qlonglong)0);
                item->setData(0, kImageRole, 0);
                mItems.insert(item);
                ++mSilent;
                parent->insertChild(index, item);
                Apply(item, &insert->item);
                --mSilent;
                return (LRESULT)HandleOfItem(item);
            }
            case TVM_DELETEITEM:
            {
                HTREEITEM h = (HTREEITEM)lParam;
                if (h == nullptr || h == TVI_ROOT)
                {
                    while (mView->topLevelItemCount())
                        DeleteTree(mView->topLevelItem(0));
                    return TRUE;
                }
                QTreeWidgetItem* item = ItemOf(h);
                if (!item)
                    return FALSE;
                DeleteTree(item);
                return TRUE;
            }
            case TVM_EXPAND:
            {
                QTreeWidgetItem* item = ItemOf((HTREEITEM)lParam);
                if (!item)
                    return FALSE;
                UINT code = (UINT)wParam & 3;
                ++mSilent;
                if (code == TVE_EXPAND)
                    item->setExpanded(true);
                else if (code == TVE_COLLAPSE)
                    item->setExpanded(false);
                else if (code == TVE_TOGGLE)
                    item->setExpanded(!item->isExpanded());
                if ((wParam & TVE_COLLAPSERESET) && code == TVE_COLLAPSE)
                    while (item->childCount())
                        DeleteTree(item->child(0));
                --mSilent;
                return TRUE;
            }
            case TVM_GETNEXTITEM:
            {
                QTreeWidgetItem* item = ItemOf((HTREEITEM)lParam);
                QTreeWidgetItem* found = nullptr;
                switch (wParam)
                {
                    case TVGN_ROOT:
                        found = mView->topLevelItem(0);
                        break;
                    case TVGN_NEXT:
                        found = Sibling(item, 1);
                        break;
                    case TVGN_PREVIOUS:
                        found = Sibling(item, -1);
                        break;
                    case TVGN_PARENT:
                        found = item ? item->parent() : nullptr;
                        break;
                    case TVGN_CHILD:
                        found = (lParam == 0 || (HTREEITEM)lParam == TVI_ROOT) ? mView->topLevelItem(0)
                                : (item && item->childCount())                 ? item->child(0)
                                                                               : nullptr;
                        break;
                    case TVGN_FIRSTVISIBLE:
                        found = mView->itemAt(QPoint(1, 1));
                        if (!found)
                            found = mView->topLevelItem(0);
                        break;
                    case TVGN_NEXTVISIBLE:
                        found = item ? mView->itemBelow(item) : nullptr;
                        break;
                    case TVGN_PREVIOUSVISIBLE:
                        found = item ? mView->itemAbove(item) : nullptr;
                        break;
                    case TVGN_DROPHILITE:
                        found = mDropHilite;
                        break;
                    case TVGN_CARET:
                        found = mView->currentItem();
                        break;
                    case TVGN_LASTVISIBLE:
                    {
                        QTreeWidgetItem* last = mView->topLevelItem(mView->topLevelItemCount() - 1);
                        while (last && last->isExpanded() && last->childCount())
                            last = last->child(last->childCount() - 1);
                        found = last;
                        break;
                    }
                    default:
                        break;
                }
                return (LRESULT)(found ? HandleOfItem(found) : nullptr);
            }
            case TVM_SELECTITEM:
            {
                QTreeWidgetItem* item = ItemOf((HTREEITEM)lParam);
                if (lParam && !item)
                    return FALSE;
                switch (wParam & 0xFF)
                {
                    case TVGN_CARET:
                        return Select(item, TVC_UNKNOWN) ? TRUE : FALSE;
                    case TVGN_DROPHILITE:
                        if (mDropHilite)
                            mDropHilite->setBackground(0, QBrush());
                        mDropHilite = item;
                        if (item)
                            item->setBackground(0, mView->palette().highlight());
                        return TRUE;
                    case TVGN_FIRSTVISIBLE:
                        if (item)
                            mView->scrollToItem(item, QAbstractItemView::PositionAtTop);
                        return TRUE;
                    default:
                        return FALSE;
                }
            }
            case TVM_GETITEM:
            {
                auto* info = (TVITEM*)lParam;
                QTreeWidgetItem* item = info ? ItemOf(info->hItem) : nullptr;
                if (!item)
                    return FALSE;
                if ((info->mask & TVIF_TEXT) && info->pszText && info->cchTextMax > 0)
                    CopyText(ToText(item->text(0)), info->pszText, info->cchTextMax);
                if (info->mask & TVIF_PARAM)
                    info->lParam = (LPARAM)item->data(0, kParamRole).toLongLong();
                if (info->mask & TVIF_IMAGE)
                    info->iImage = item->data(0, kImageRole).toInt();
                if (info->mask & TVIF_SELECTEDIMAGE)
                    info->iSelectedImage = item->data(0, kSelectedImageRole).toInt();
                if (info->mask & TVIF_CHILDREN)
                    info->cChildren = item->childCount() ? 1 : item->data(0, kChildrenRole).toInt();
                if (info->mask & TVIF_STATE)
                    info->state = State(item) & info->stateMask;
                return TRUE;
            }
            case TVM_SETITEM:
            {
                auto* info = (const TVITEM*)lParam;
                QTreeWidgetItem* item = info ? ItemOf(info->hItem) : nullptr;
                if (!item)
                    return FALSE;
                Apply(item, info);
                return TRUE;
            }
            case TVM_GETITEMSTATE:
                return State(ItemOf((HTREEITEM)wParam)) & (UINT)lParam;
            case TVM_GETCOUNT:
                return CountAll(mView->invisibleRootItem());
            case TVM_GETITEMRECT:
            {
                auto* rect = (RECT*)lParam;
                if (!rect)
                    return FALSE;
                HTREEITEM h;
                memcpy(&h, rect, sizeof(h));
                QTreeWidgetItem* item = ItemOf(h);
                if (!item)
                    return FALSE;
                QRect r = mView->visualItemRect(item);
                if (r.isEmpty())
                    return FALSE; // not visible
                if (!wParam)
                    r = QRect(0, r.top(), mView->viewport()->width(), r.height());
                *rect = ToClient(r);
                return TRUE;
            }
            case TVM_HITTEST:
            {
                auto* info = (TVHITTESTINFO*)lParam;
                if (!info)
                    return 0;
                QTreeWidgetItem* item = HitTest(info->pt, &info->flags);
                info->hItem = item ? HandleOfItem(item) : nullptr;
                return (LRESULT)info->hItem;
            }
            case TVM_SETIMAGELIST:
            {
                HIMAGELIST old = mImages;
                if (wParam == TVSIL_NORMAL)
                {
                    mImages = (HIMAGELIST)lParam;
                    int cx = 16, cy = 16;
                    if (ImageList_GetIconSize(mImages, &cx, &cy))
                        mView->setIconSize(QSize(cx, cy));
                }
                return (LRESULT)old;
            }
            case TVM_GETIMAGELIST:
                return (LRESULT)(wParam == TVSIL_NORMAL ? mImages : nullptr);
            case TVM_SORTCHILDREN:
            case TVM_SORTCHILDRENCB:
            {
                QTreeWidgetItem* parent = nullptr;
                std::function<bool(QTreeWidgetItem*, QTreeWidgetItem*)> less;
                if (message == TVM_SORTCHILDREN)
                {
                    parent = (lParam == 0 || (HTREEITEM)lParam == TVI_ROOT) ? mView->invisibleRootItem()
                                                                            : ItemOf((HTREEITEM)lParam);
                    less = [](QTreeWidgetItem* a, QTreeWidgetItem* b)
                    { return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0; };
                }
                else
                {
                    auto* sort = (const TVSORTCB*)lParam;
                    if (!sort || !sort->lpfnCompare)
                        return FALSE;
                    parent = (sort->hParent == nullptr || sort->hParent == TVI_ROOT)
                                 ? mView->invisibleRootItem()
                                 : ItemOf(sort->hParent);
                    auto compare = sort->lpfnCompare;
                    LPARAM data = sort->lParam;
                    less = [compare, data](QTreeWidgetItem* a, QTreeWidgetItem* b)
                    {
                        return compare((LPARAM)a->data(0, kParamRole).toLongLong(),
                                       (LPARAM)b->data(0, kParamRole).toLongLong(), data) < 0;
                    };
                }
                if (!parent)
                    return FALSE;
                ++mSilent;
                SortChildren(parent, message == TVM_SORTCHILDREN && wParam, less);
                --mSilent;
                return TRUE;
            }
            case TVM_ENSUREVISIBLE:
                if (QTreeWidgetItem* item = ItemOf((HTREEITEM)lParam))
                {
                    ++mSilent;
                    mView->scrollToItem(item);
                    --mSilent;
                }
                return TRUE;
            case TVM_EDITLABEL:
                EditLabel(ItemOf((HTREEITEM)lParam));
                return 0;
            case TVM_ENDEDITLABELNOW:
                if (QWidget* editor = mView->indexWidget(mView->currentIndex()))
                    (void)editor;
                mView->setFocus();
                return TRUE;
            case TVM_GETEDITCONTROL:
                return 0;
            case TVM_GETINDENT:
                return mView->indentation();
            case TVM_SETINDENT:
                mView->setIndentation((int)wParam);
                return 0;
            case TVM_GETITEMHEIGHT:
                return mView->topLevelItemCount() ? mView->visualItemRect(mView->topLevelItem(0)).height()
                                                  : mView->fontMetrics().height() + 2;
            case TVM_SETITEMHEIGHT:
                return 0;
            case TVM_GETVISIBLECOUNT:
                return std::max(1,
                                mView->viewport()->height() / std::max(1, mView->fontMetrics().height() + 2));
            case TVM_SETBKCOLOR:
                ApplyColor(0, lParam);
                return -1;
            case TVM_SETTEXTCOLOR:
                ApplyColor(1, lParam);
                return -1;
            case TVM_GETBKCOLOR:
            case TVM_GETTEXTCOLOR:
                return -1;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                return FocusNotify(message, handled);
            default:
                handled = false;
                return 0;
        }
    }

private:
    std::set<QTreeWidgetItem*> mItems;
    QTreeWidgetItem* mDropHilite = nullptr;
    HIMAGELIST mImages = nullptr;
    bool mLastInputKeys = false;
};

} // namespace

void RegisterViewClasses()
{
    RegisterBuiltInClass(WC_LISTVIEW, ControlProc, CS_DBLCLKS, MakeControl<CListView>);
    RegisterBuiltInClass(kListHeaderClass, ControlProc, 0, MakeControl<CListHeader>);
    RegisterBuiltInClass(WC_TREEVIEW, ControlProc, CS_DBLCLKS, MakeControl<CTreeView>);
}

} // namespace ui
