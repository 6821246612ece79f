#pragma once

// The program's one application object: it makes the running product Feldana (application id 55381, splash
// picture 129) for the whole system, lets the DirectShow application base bring up COM, the Windows Media
// system and the DirectX check, then runs the main dialog modally. When the dialog ends the program ends:
// the framework's message loop is never entered.

#include "graphkit/OstrelDirectShowApp.h"

class CFeldanaApp : public COstrelDirectShowApp
{
public:
    CFeldanaApp();

    // False always: at once when the base fails, otherwise once the main dialog has run.
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};
