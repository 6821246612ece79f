#pragma once

// A panel that edits one persistent object kept in a file, with the commands New, Open, Save and Save As.
// The object and the path it came from stay together: an open that fails keeps both, and a save that
// fails is told to the user (a failed Save As keeps the old path).

#include "uikit/Export.h"
#include "uikit/Panel.h"

#include "corekit/Broadcaster.h"
#include "ui/afx/Menu.h"
#include "ui/afx/String.h"

class CPersistObject;

enum ETopPanelMessage : LONG
{
    MessageTopPanelPathChanged = 1222321 // a, b: null
};

class UIKIT_API CTopPanel : public CPanel, public CBroadcaster
{
public:
    CTopPanel(unsigned int templateId, CWnd* parent);

    CString& GetFilePath() { return mFilePath; }

    // The edited object; none in the base.
    virtual CPersistObject* GetObjectA();
    // The object to or from the file path; false when the file could not be written or read (the object
    // is then as it was).
    virtual bool SaveData();
    virtual bool LoadData();
    // The path becomes the file's once it has loaded, then the panel refreshes and the path change is
    // broadcast; a file that cannot be loaded leaves path and object as they were and is told to the user.
    virtual bool LoadData(const char* path);

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    afx_msg void OnUpdateFileNew(CCmdUI* command);
    afx_msg void OnUpdateFileOpen(CCmdUI* command);
    afx_msg void OnUpdateFileSave(CCmdUI* command);
    afx_msg void OnUpdateFileSaveAs(CCmdUI* command);

protected:
    void Tell(const char* format, const CString& path);

    CString mFilePath;
    CString mFilterDescription;
    CString mFilterPattern;

    DECLARE_MESSAGE_MAP()
};
