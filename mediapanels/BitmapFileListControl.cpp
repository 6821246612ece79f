/*
 * Shows a slide show as rows of picture name and folder, and edits the show itself rather than the
 * rows. Files from the prompt or a drop pass through UBatchListImport to AddFile, which loads the
 * picture for its size and appends a slide. The moving commands take the selected slides out of
 * the show, put them back at a new place and select their rows again. RemoveSlide only takes a
 * slide out of the show, so the code that removes one must then delete it or add it back.
 */
#include "mediapanels/BitmapFileListControl.h"

#include "mediapanels/BatchListImport.h"
#include "mediapanels/BatchListResource.h"

#include "mediamodel/SlideShow.h"

#include "corekit/PointerList.h"
#include "ui/CommCtrl.h"
#include "ui/WinUser.h"
#include "uikit/FilePrompter.h"
#include "uikit/Path.h"
#include "uikit/Registry.h"
#include "uikit/WindowUpdate.h"
#include "winkit/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

BEGIN_MESSAGE_MAP(CBitmapFileListControl, CObjectListControl)
ON_WM_CREATE()
ON_WM_DROPFILES()
END_MESSAGE_MAP()

namespace
{
// Gives null for no object as well as for one of another type, so callers test the result before
// touching the show.
CSlideShow* ShowOf(CPersistObject* object)
{
    return dynamic_cast<CSlideShow*>(object);
}
} // namespace

CBitmapFileListControl::~CBitmapFileListControl() = default;

CBitmapFileListDisplay::~CBitmapFileListDisplay() = default;

void CBitmapFileListControl::CreateListHeaders()
{
    InsertColumn(0, "File", LVCFMT_LEFT, 160);
    InsertColumn(1, "Path", LVCFMT_LEFT, 360);
}

unsigned CBitmapFileListControl::GetImageListResource(int& width, int& height)
{
    width = 16;
    height = 16;
    return IDB_PICTURE_FILE_STRIP;
}

CString CBitmapFileListControl::GetObjectText(CPersistObject* object, int column, bool /*forTip*/)
{
    auto* slide = dynamic_cast<CSlideInfo*>(object);
    if (!slide)
        return "Error";
    if (column == 0)
        return slide->GetImageFile().GetFileNameOnly();
    if (column == 1)
        return slide->GetImageFile().GetPathOnly();
    return "Error";
}

LONG CBitmapFileListControl::GetObjectImage(CPersistObject* object)
{
    auto* slide = dynamic_cast<CSlideInfo*>(object);
    if (!slide)
        return 0;
    // The extension comes without its dot and is lowered for A to Z only, whatever the locale:
    // "PHOTO.JPG" gives "jpg" and so picture 2. The numbers returned are places in the strip, and
    // a BMP or unknown extension gets 0.
    std::string extension = UFileUtils::GetFileExtension(slide->GetImageFile().GetFilePath());
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c)
                   { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    if (extension == "gif")
        return 1;
    if (extension == "jpg" || extension == "jpeg" || extension == "jfif")
        return 2;
    return 0;
}

CPersistList* CBitmapFileListControl::GetList(CPersistObject* object)
{
    CSlideShow* show = ShowOf(object);
    return show ? &show->GetSlides() : nullptr;
}

CObjectDisplay* CBitmapFileListControl::CreateChildDisplay(CPersistObject* /*object*/)
{
    return new CBitmapFileListDisplay(this);
}

bool CBitmapFileListControl::AddFile(const char* path)
{
    CSlideShow* show = ShowOf(GetObjectA());
    if (!show || !path || !mLoader.Load(path))
        return false;
    // The slide belongs to this function until AddSlide accepts it, hence the delete when the show
    // refuses it.
    auto* slide = new CSlideInfo;
    slide->GetImageFile().SetFilePath(path);
    slide->SetWidth(static_cast<USHORT>(mLoader.GetWidth()));
    // A bottom-up picture tells its height as a negative number.
    slide->SetHeight(static_cast<USHORT>(std::abs(mLoader.GetHeight())));
    if (!show->AddSlide(slide))
        delete slide;
    mLoader.Detach();
    return true;
}

void CBitmapFileListControl::ImportPath(CPointerList* paths, CPointerList* rejected)
{
    // The call goes through this, so an AddFile overridden in a derived list is the one used for
    // these imports too.
    UBatchListImport::ImportPath(paths, rejected, [this](const char* path) { return AddFile(path); });
}

void CBitmapFileListControl::ImportPath(CPath* path, CPointerList* rejected)
{
    UBatchListImport::ImportPath(path, rejected, [this](const char* file) { return AddFile(file); });
}

void CBitmapFileListControl::ImportPath(CDirectoryPath* folder, CPointerList* rejected)
{
    UBatchListImport::ImportPath(folder, rejected, [this](const char* path) { return AddFile(path); });
}

void CBitmapFileListControl::ImportPath(CFilePath* file, CPointerList* rejected)
{
    UBatchListImport::ImportPath(file, rejected, [this](const char* path) { return AddFile(path); });
}

void CBitmapFileListControl::InformRejectedFiles(CPointerList* rejected)
{
    UBatchListImport::InformRejectedFiles(rejected, "The following files are not recognizable images:\n");
}

void CBitmapFileListControl::Add()
{
    // The guard is put on the first child window, not on this control, and lasts to the end of the
    // function, so it spans both the prompt and the import.
    StWindowUpdate frozen(CWnd::FromHandle(::GetWindow(m_hWnd, GW_CHILD)));
    CRegistry filterIndex("Open", "Graph Type");
    CFilePrompter prompter(&filterIndex);
    prompter.AddFilter("*.bmp", "Windows Bitmap (*.bmp)");
    prompter.AddFilter("*.jpg;*.jpeg;*.jfif", "JPEG Interchange Format(*.jpg;*.jpeg;*.jfif)");
    prompter.AddFilter("*.gif", "Graphic Interchange Format(*.gif)");
    if (prompter.PromptOpen(true))
        UBatchListImport::ImportChosenFiles(
            prompter, [this](const char* path) { return AddFile(path); },
            [this](CPointerList* rejected) { InformRejectedFiles(rejected); });
}

void CBitmapFileListControl::GetSelectedSlides(CPointerList& slides)
{
    CSlideShow* show = ShowOf(GetObjectA());
    if (!show)
        return;
    CPointerList rows;
    GetSelection(rows);
    std::vector<CSlideInfo*> selected;
    for (int i = 0; i < rows.GetItemCount(); ++i)
        if (auto* slide =
                dynamic_cast<CSlideInfo*>(static_cast<CObjectDisplay*>(rows.GetAt(i))->GetObjectA()))
            selected.push_back(slide);
    // The selection is put into show order, whatever order the rows came in. MoveUp and MoveDown
    // depend on it: they take the first and last entries as the ends of the selection.
    std::sort(selected.begin(), selected.end(),
              [show](CSlideInfo* a, CSlideInfo* b)
              { return show->GetSlideIndex(a) < show->GetSlideIndex(b); });
    for (CSlideInfo* slide : selected)
        slides.Add(slide);
}

void CBitmapFileListControl::SelectSlides(const CPointerList& slides)
{
    // Rows are matched by the slide they show, not by position, so this also works after the
    // slides have moved. It adds to the selection and clears nothing; callers deselect first.
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        if (CObjectDisplay* row = GetChildDisplay(i); row && slides.GetIndex(row->GetObjectA()) >= 0)
            row->Select(true);
}

void CBitmapFileListControl::Remove()
{
    CSlideShow* show = ShowOf(GetObjectA());
    if (!show)
        return;
    CPointerList slides;
    // The slides are gathered before the loop, because the loop changes the show they are looked
    // up in.
    GetSelectedSlides(slides);
    for (int i = 0; i < slides.GetItemCount(); ++i)
    {
        auto* slide = static_cast<CSlideInfo*>(slides.GetAt(i));
        show->RemoveSlide(slide);
        delete slide;
    }
}

void CBitmapFileListControl::Clear()
{
    CSlideShow* show = ShowOf(GetObjectA());
    if (!show)
        return;
    SelectAll(false);
    // Runs from the end, so taking a slide out does not shift the ones still to be visited.
    for (int i = show->GetSlideCount() - 1; i >= 0; --i)
    {
        CSlideInfo* slide = show->GetSlide(i);
        show->RemoveSlide(slide);
        delete slide;
    }
}

void CBitmapFileListControl::MoveUp()
{
    CSlideShow* show = ShowOf(GetObjectA());
    if (!show)
        return;
    CPointerList slides;
    GetSelectedSlides(slides);
    if (slides.GetItemCount() == 0)
        return;
    // Read before the removal. The slides ahead of the first selected one are not selected, so
    // first - 1 is still the right place once the selection is out. A selection that already
    // starts at the top stays as it is, gaps included.
    int first = show->GetSlideIndex(static_cast<CSlideInfo*>(slides.GetAt(0)));
    if (first <= 0)
        return;
    for (int i = 0; i < slides.GetItemCount(); ++i)
        show->RemoveSlide(static_cast<CSlideInfo*>(slides.GetAt(i)));
    SelectAll(false);
    // From the last to the first, each in front of the ones put back before it: their order is kept.
    for (int i = slides.GetItemCount() - 1; i >= 0; --i)
        show->AddSlideAt(static_cast<CSlideInfo*>(slides.GetAt(i)), first - 1);
    SelectSlides(slides);
}

void CBitmapFileListControl::MoveDown()
{
    CSlideShow* show = ShowOf(GetObjectA());
    if (!show)
        return;
    CPointerList slides;
    GetSelectedSlides(slides);
    int count = slides.GetItemCount();
    if (count == 0)
        return;
    int last = show->GetSlideIndex(static_cast<CSlideInfo*>(slides.GetAt(count - 1)));
    if (last >= show->GetSlideCount() - 1)
        return;
    // Kept as a pointer because its index drops when selected slides before it are removed. It
    // follows the last selected slide, so it is not itself selected and stays in the show.
    CSlideInfo* next = show->GetSlide(last + 1);
    for (int i = 0; i < count; ++i)
        show->RemoveSlide(static_cast<CSlideInfo*>(slides.GetAt(i)));
    SelectAll(false);
    // With A B C D E and A and C selected, next is D. After the removal B D E is left, D is at 1
    // and after is 2; C and then A go in at 2, giving B D A C E.
    int after = show->GetSlideIndex(next) + 1;
    // As for MoveUp: from the last to the first at one place, so they keep their order after next.
    for (int i = count - 1; i >= 0; --i)
        show->AddSlideAt(static_cast<CSlideInfo*>(slides.GetAt(i)), after);
    SelectSlides(slides);
}

int CBitmapFileListControl::OnCreate(LPCREATESTRUCT cs)
{
    // A result of -1 stops the window's creation, so it is passed on before anything is done with
    // the window.
    if (CObjectListControl::OnCreate(cs) == -1)
        return -1;
    // The list takes the files dropped on it, as the media lists do, whoever made it.
    DragAcceptFiles(TRUE);
    return 0;
}

void CBitmapFileListControl::OnDropFiles(HDROP drop)
{
    // The drop handle is finished inside this call and must not be read again afterwards.
    UBatchListImport::ImportDroppedFiles(
        drop, [this](const char* path) { return AddFile(path); },
        [this](CPointerList* rejected) { InformRejectedFiles(rejected); });
    Default();
}
