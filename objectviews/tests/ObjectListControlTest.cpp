// The object list control driven through its real list view on Qt's offscreen platform.

#include "objectviews/ObjectListControl.h"
#include "objectviews/ObjectListDisplay.h"
#include "objectviews/tests/ViewTest.h"

#include "ui/CommCtrl.h"
#include "ui/Resources.h"
#include "ui/TestHook.h"
#include "win32/Text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace viewtest;

namespace
{
constexpr UINT kRowPictures = 4100;

// Two columns: the name and the name's length; tool tips carry "tip " and the cell's text.
class CTestList : public CObjectListControl
{
public:
    void CreateListHeaders() override
    {
        ++headerBuilds;
        InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        InsertColumn(1, "Length", LVCFMT_LEFT, 80);
    }
    unsigned GetImageListResource(int& width, int& height) override
    {
        width = pictureSize;
        height = pictureSize;
        return pictures;
    }
    CString GetObjectText(CPersistObject* object, int column, bool forTip) override
    {
        std::string text = column == 0 ? NameOf(object) : std::to_string(NameOf(object).size());
        if (forTip)
            text = tipText.empty() ? "tip " + text : tipText;
        return CString(text.c_str());
    }
    LONG GetObjectImage(CPersistObject* object) override { return NameOf(object) == "beta" ? 1 : 0; }

    // The tool tip control EnableToolTips made, whose requests reach the control.
    HWND ToolTip() const { return mToolTip ? mToolTip->m_hWnd : nullptr; }

    int headerBuilds = 0;
    unsigned pictures = 0;
    int pictureSize = 16;
    std::string tipText;
};

// A row display that keeps the texts it is given.
class CEditedRow : public CObjectListDisplay
{
public:
    CEditedRow(CObjectDisplay* parent, std::vector<std::string>* edits)
        : CObjectListDisplay(parent), mEdits(edits)
    {
    }
    void SetObjectText(char* text, LONG length) override
    {
        EXPECT_EQ(length, 0);
        mEdits->push_back(text ? text : "(cancelled)");
    }

private:
    std::vector<std::string>* mEdits;
};

class CEditedList : public CTestList
{
public:
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override
    {
        return object ? new CEditedRow(this, &edits) : nullptr;
    }
    std::vector<std::string> edits;
};

class ObjectListControl : public testing::Test
{
protected:
    void SetUp() override
    {
        host = MakeHost();
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override
    {
        control.reset();
        if (host)
            host->DestroyWindow();
    }

    template <class T = CTestList>
    T* Make(DWORD style = LVS_REPORT | WS_BORDER)
    {
        auto* made = new T;
        control.reset(made);
        EXPECT_TRUE(made->Create(WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 360, 260), host, 100));
        TestProcessEvents();
        return made;
    }

    std::vector<std::string> Rows(int column = 0)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < control->GetItemCount(); ++i)
            rows.push_back(std::string(control->GetItemText(i, column)));
        return rows;
    }

    // Each row's item data is the display of the list's item at that place.
    void ExpectRowsShow(CPersistList& list)
    {
        ASSERT_EQ(control->GetItemCount(), list.GetItemCount());
        for (int i = 0; i < list.GetItemCount(); ++i)
        {
            CObjectDisplay* display = control->GetListDisplay(i);
            ASSERT_NE(display, nullptr) << i;
            EXPECT_EQ(display->GetObjectA(), list.GetAt(i)) << i;
            EXPECT_EQ(control->GetListIndex(display), i);
        }
    }

    POINT RowCenter(int row)
    {
        CRect rect;
        control->GetItemRect(row, &rect, LVIR_LABEL);
        return {rect.left + 10, (rect.top + rect.bottom) / 2};
    }

    CFrameWnd* host = nullptr;
    std::unique_ptr<CObjectListControl> control;
};

TEST_F(ObjectListControl, RowsFollowTheListAndItsReloads)
{
    CTestList* list = Make();
    std::unique_ptr<CPersistList> items(MakeList({"alpha", "beta", "gamma"}));
    ASSERT_TRUE(list->SetObject(items.get()));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(Rows(1), (std::vector<std::string>{"5", "4", "5"}));
    ExpectRowsShow(*items);

    items->Add(MakeFile("delta"));
    items->AddAt(MakeFile("zero"), 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"zero", "alpha", "beta", "gamma", "delta"}));
    ExpectRowsShow(*items);

    CPersistObject* beta = items->GetAt(2);
    items->Remove(beta);
    delete beta;
    EXPECT_EQ(Rows(), (std::vector<std::string>{"zero", "alpha", "gamma", "delta"}));
    ExpectRowsShow(*items);

    std::unique_ptr<CPersistList> saved(MakeList({"one", "two"}));
    Reload(*items, *saved);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"one", "two"}));
    ExpectRowsShow(*items);

    // Another list rebuilds the columns too, once each.
    std::unique_ptr<CPersistList> other(MakeList({"x"}));
    ASSERT_TRUE(list->SetObject(other.get()));
    EXPECT_EQ(list->GetHeaderCtrl()->GetItemCount(), 2);
    EXPECT_EQ(list->headerBuilds, 2);
    EXPECT_EQ(Rows(1), (std::vector<std::string>{"1"}));

    // A display that reports a change rewrites its row.
    static_cast<CPersistFile*>(other->GetAt(0))->SetFilePath("/media/renamed");
    list->DisplayChanged(list->GetListDisplay(0));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"renamed"}));
    EXPECT_EQ(Rows(1), (std::vector<std::string>{"7"}));
}

TEST_F(ObjectListControl, SelectionGoesBothWays)
{
    CTestList* list = Make();
    std::unique_ptr<CPersistList> items(MakeList({"alpha", "beta", "gamma"}));
    list->SetObject(items.get());
    SSelectionLog log;
    list->AddListener(&log);

    POINT p = RowCenter(1);
    ASSERT_TRUE(TestClickAt(list->m_hWnd, p.x, p.y));
    TestProcessEvents(20);
    EXPECT_EQ(log.seen, (std::vector<std::pair<std::string, bool>>{{"beta", true}}));
    EXPECT_TRUE(list->GetListDisplay(1)->IsSelected());

    log.seen.clear();
    p = RowCenter(2);
    ASSERT_TRUE(TestClickAt(list->m_hWnd, p.x, p.y));
    TestProcessEvents(20);
    EXPECT_EQ(log.seen, (std::vector<std::pair<std::string, bool>>{{"beta", false}, {"gamma", true}}));

    // In code: the row is selected and focused, and the broadcast comes from both sides.
    log.seen.clear();
    list->GetListDisplay(0)->Select(true);
    EXPECT_EQ(list->GetItemState(0, LVIS_SELECTED | LVIS_FOCUSED), (UINT)(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(log.seen, (std::vector<std::pair<std::string, bool>>{{"alpha", true}, {"alpha", true}}));

    // A display without a row changes no row.
    log.seen.clear();
    list->SelectAll(false);
    CObjectListDisplay stranger(list);
    list->SelectChild(&stranger, true);
    EXPECT_EQ(list->GetSelectedCount(), 0u);
    list->RemoveListener(&log);
}

TEST_F(ObjectListControl, EditedLabelsGoToTheRowsDisplay)
{
    CEditedList* list = Make<CEditedList>(LVS_REPORT | LVS_EDITLABELS);
    std::unique_ptr<CPersistList> items(MakeList({"alpha", "beta"}));
    list->SetObject(items.get());

    list->SetFocus();
    list->EditLabel(1);
    TestProcessEvents();
    ASSERT_TRUE(TestPressKey(list->m_hWnd, VK_ESCAPE));
    list->EditLabel(0);
    TestProcessEvents();
    ASSERT_TRUE(TestTypeText(list->m_hWnd, "typed"));
    ASSERT_TRUE(TestPressKey(list->m_hWnd, VK_RETURN));
    TestProcessEvents(20);
    EXPECT_EQ(list->edits, (std::vector<std::string>{"(cancelled)", "typed"}));
    // The list keeps no typed text: rows change when their displays say so.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"alpha", "beta"}));
}

TEST_F(ObjectListControl, CellsAreToolsWithTextsCutToTheTipBuffer)
{
    CTestList* list = Make();
    std::unique_ptr<CPersistList> items(MakeList({"a", "b", "c", "d", "e"}));
    list->SetObject(items.get());
    ASSERT_TRUE(list->EnableToolTips(TRUE));

    // Row 4, column 2 (the second column, index 1 here, has id column 2).
    CRect cell;
    ASSERT_TRUE(list->GetSubItemRect(4, 1, LVIR_BOUNDS, cell));
    TOOLINFO info{};
    CPoint inCell(cell.left + 3, (cell.top + cell.bottom) / 2);
    const INT_PTR id = list->OnToolHitTest(inCell, &info);
    EXPECT_EQ(id, (INT_PTR)((5 << 16) | 2));
    EXPECT_EQ(info.uId, (UINT_PTR)id);
    EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACK);
    EXPECT_EQ(info.rect.left, cell.left);
    // Right of the last column still names the row, in its first column.
    CRect row;
    list->GetItemRect(2, &row, LVIR_BOUNDS);
    EXPECT_EQ(list->OnToolHitTest(CPoint(row.right + 40, (row.top + row.bottom) / 2), nullptr),
              (INT_PTR)((3 << 16) | 1));
    // Below the rows, nothing.
    EXPECT_EQ(list->OnToolHitTest(CPoint(20, 245), nullptr), -1);

    auto askA = [&](UINT_PTR tool)
    {
        NMTTDISPINFOA request{};
        request.hdr.hwndFrom = list->ToolTip();
        request.hdr.idFrom = tool;
        request.hdr.code = TTN_NEEDTEXTA;
        request.hinst = reinterpret_cast<HINSTANCE>(1);
        list->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
        EXPECT_EQ(request.hinst, request.lpszText ? nullptr : reinterpret_cast<HINSTANCE>(1));
        return request.lpszText ? std::string(request.lpszText) : std::string("(none)");
    };
    ASSERT_NE(list->ToolTip(), nullptr);
    EXPECT_EQ(askA(static_cast<UINT_PTR>(id)), "tip 1");
    EXPECT_EQ(askA(0), "(none)");
    EXPECT_EQ(askA((9 << 16) | 1), "(none)"); // no such row

    // A text longer than the buffer is cut, between characters ("é" is two bytes).
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += "\xC3\xA9";
    list->tipText = longText;
    std::string cut = askA(static_cast<UINT_PTR>(id));
    EXPECT_EQ(cut.size(), 518u);
    EXPECT_EQ(cut, longText.substr(0, 518));

    NMTTDISPINFOW wide{};
    wide.hdr.hwndFrom = list->ToolTip();
    wide.hdr.idFrom = static_cast<UINT_PTR>(id);
    wide.hdr.code = TTN_NEEDTEXTW;
    list->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
    ASSERT_NE(wide.lpszText, nullptr);
    EXPECT_EQ(std::char_traits<WCHAR>::length(wide.lpszText), 259u);
    EXPECT_EQ(wide.lpszText[0], u'\u00E9');
    EXPECT_EQ(wide.hinst, nullptr);
    list->tipText = "short";
    list->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
    EXPECT_EQ(std::u16string(wide.lpszText), u"short");
}

// A 32 x 16 bitmap of two 16 x 16 pictures, red then green, in a file of the test's own.
std::string WritePictures()
{
    const int width = 32, height = 16;
    const int stride = width * 3;
    std::vector<unsigned char> file(54 + stride * height, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            unsigned char* p = &file[54 + y * stride + x * 3];
            p[x < 16 ? 2 : 1] = 255; // blue, green, red order
        }
    std::string path = (std::filesystem::temp_directory_path() / "objectviews-rows.bmp").string();
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    return path;
}

TEST_F(ObjectListControl, RowPicturesComeFromTheResourceChain)
{
    static const std::string path = WritePictures();
    static const SPictureResource bitmaps[] = {{kRowPictures, nullptr, path.c_str()}};
    static const SResourceTable table = {"objectviewstest", nullptr, 0,       nullptr, 0,       nullptr, 0,
                                         bitmaps,           1,       nullptr, 0,       nullptr, 0};
    HINSTANCE module = RegisterResourceModule(&table, FALSE);

    // Without a picture resource no image list is set.
    CTestList* plain = Make();
    EXPECT_EQ(plain->GetImageList(LVSIL_NORMAL), nullptr);
    EXPECT_EQ(plain->GetImageList(LVSIL_SMALL), nullptr);

    auto* pictured = new CTestList;
    pictured->pictures = kRowPictures;
    control.reset(pictured);
    ASSERT_TRUE(pictured->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 360, 260), host, 101));
    CImageList* normal = pictured->GetImageList(LVSIL_NORMAL);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(pictured->GetImageList(LVSIL_SMALL)->GetSafeHandle(), normal->GetSafeHandle());
    EXPECT_EQ(normal->GetImageCount(), 2);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(normal->GetSafeHandle(), &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);

    std::unique_ptr<CPersistList> items(MakeList({"alpha", "beta"}));
    pictured->SetObject(items.get());
    LVITEM row{};
    row.mask = LVIF_IMAGE;
    row.iItem = 1;
    ASSERT_TRUE(pictured->GetItem(&row));
    EXPECT_EQ(row.iImage, 1);
    control.reset();
    UnregisterResourceModule(module);
}

TEST_F(ObjectListControl, RowDisplaysGoWhileTheWindowExists)
{
    CTestList* list = Make();
    std::unique_ptr<CPersistList> items(MakeList({"alpha", "beta"}));
    list->SetObject(items.get());
    list->GetListDisplay(1)->Select(true);
    ASSERT_EQ(list->GetChildDisplayCount(), 2);

    list->DestroyWindow();
    EXPECT_EQ(list->GetChildDisplayCount(), 0);
    EXPECT_EQ(list->GetObjectA(), nullptr);
    EXPECT_EQ(items->GetListenerCount(), 0);
    EXPECT_EQ(items->GetItemCount(), 2);

    // And an object deleted with its window still there empties it the same way.
    CTestList* again = Make();
    again->SetObject(items.get());
    control.reset();
    EXPECT_EQ(items->GetListenerCount(), 0);
    for (int i = 0; i < items->GetItemCount(); ++i)
        EXPECT_EQ(items->GetAt(i)->GetListenerCount(), 0);
}

TEST_F(ObjectListControl, WindowStylesAndTheBaseHooks)
{
    auto* list = Make<CObjectListControl>(LVS_REPORT | WS_BORDER);
    EXPECT_TRUE(list->GetStyle() & LVS_SHOWSELALWAYS);
    EXPECT_FALSE(list->GetStyle() & WS_BORDER);
    EXPECT_TRUE(list->GetExStyle() & WS_EX_CLIENTEDGE);

    std::unique_ptr<CPersistList> items(MakeList({"alpha"}));
    list->SetObject(items.get());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Error"}));
    int width = 0, height = 0;
    EXPECT_EQ(list->GetImageListResource(width, height), 0u);
    EXPECT_EQ(list->GetObjectImage(items->GetAt(0)), 0);
    EXPECT_EQ(list->CreateChildDisplay(nullptr), nullptr);
    EXPECT_EQ(list->CreateChildDisplayHandle(nullptr, items->GetAt(0), 0), -1);
    EXPECT_EQ(list->GetChildDisplayHandle(nullptr), -1);
    EXPECT_EQ(list->GetListIndex(nullptr), -1);
}

} // namespace
