#pragma once

#include "mediapanels/Export.h"

#include "objectviews/ObjectListControl.h"
#include "objectviews/ObjectListDisplay.h"
#include "winkit/BitmapLoader.h"

class CDirectoryPath;
class CFilePath;
class CPath;
class CPointerList;

// The slides of a slide show, one row per picture (its name and folder), with pictures added from a
// prompt or dropped on the list (folders searched), removed, cleared and moved up and down.
class MEDIAPANELS_API CBitmapFileListControl : public CObjectListControl
{
public:
    CBitmapFileListControl() = default;
    ~CBitmapFileListControl() override;

    void CreateListHeaders() override;
    unsigned GetImageListResource(int& width, int& height) override;
    CString GetObjectText(CPersistObject* object, int column, bool forTip) override;
    LONG GetObjectImage(CPersistObject* object) override;

    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;

    // Loads the picture to learn its size and appends a slide of it; false when it cannot be loaded or
    // no show is shown.
    virtual bool AddFile(const char* path);
    // Pictures chosen in an open prompt.
    virtual void Add();
    // The selected slides, deleted.
    virtual void Remove();
    // Every slide, deleted.
    virtual void Clear();
    virtual void InformRejectedFiles(CPointerList* rejected);
    // The selected slides together, in their order, one place before the first of them / after the
    // slide that follows the last of them.
    void MoveUp();
    void MoveDown();

    void ImportPath(CPointerList* paths, CPointerList* rejected);
    void ImportPath(CPath* path, CPointerList* rejected);
    void ImportPath(CDirectoryPath* folder, CPointerList* rejected);
    void ImportPath(CFilePath* file, CPointerList* rejected);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDropFiles(HDROP drop);

    DECLARE_MESSAGE_MAP()

    CBitmapLoader mLoader;

private:
    // The slides of the selected rows, in list order.
    void GetSelectedSlides(CPointerList& slides);
    // The rows of the slides selected.
    void SelectSlides(const CPointerList& slides);
};

class MEDIAPANELS_API CBitmapFileListDisplay : public CObjectListDisplay
{
public:
    explicit CBitmapFileListDisplay(CObjectDisplay* parent) : CObjectListDisplay(parent) {}
    ~CBitmapFileListDisplay() override;
};
