// Message boxes on QMessageBox, answered by the test hook when one is installed.

#include "ui/TestHook.h"
#include "ui/user/Window.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

using namespace ui;

// Blocks until the box is answered and returns the id of the button. The request is filled first
// and offered to the prompt responder; a Qt box is built only if that declines.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    InitUiApplication();
    SPromptRequest request;
    request.kind = EPromptKind::MessageBox;
    request.owner = owner;
    request.caption = caption ? caption : "Error";
    request.text = text ? text : "";
    request.style = type;

    struct SButton
    {
        int id;
        const char* text;
        QMessageBox::ButtonRole role;
    };
    // The order matters: the default button is an index into this list, and the Qt buttons made
    // later are matched to it by index.
    std::vector<SButton> buttons;
    switch (type & MB_TYPEMASK)
    {
        case MB_OKCANCEL:
            buttons = {{IDOK, "OK", QMessageBox::AcceptRole}, {IDCANCEL, "Cancel", QMessageBox::RejectRole}};
            break;
        case MB_ABORTRETRYIGNORE:
            buttons = {{IDABORT, "&Abort", QMessageBox::RejectRole},
                       {IDRETRY, "&Retry", QMessageBox::AcceptRole},
                       {IDIGNORE, "&Ignore", QMessageBox::AcceptRole}};
            break;
        case MB_YESNOCANCEL:
            buttons = {{IDYES, "&Yes", QMessageBox::YesRole},
                       {IDNO, "&No", QMessageBox::NoRole},
                       {IDCANCEL, "Cancel", QMessageBox::RejectRole}};
            break;
        case MB_YESNO:
            buttons = {{IDYES, "&Yes", QMessageBox::YesRole}, {IDNO, "&No", QMessageBox::NoRole}};
            break;
        case MB_RETRYCANCEL:
            buttons = {{IDRETRY, "&Retry", QMessageBox::AcceptRole},
                       {IDCANCEL, "Cancel", QMessageBox::RejectRole}};
            break;
        default:
            buttons = {{IDOK, "OK", QMessageBox::AcceptRole}};
            break;
    }
    // MB_DEFBUTTON2 is 0x100, so the shift gives index 1: with MB_YESNO that is No. An index
    // beyond the buttons, such as the third of two, falls back to the first.
    size_t defaultIndex = ((type & MB_DEFMASK) >> 8);
    if (defaultIndex >= buttons.size())
        defaultIndex = 0;

    SPromptAnswer answer;
    // A result of 0 from the responder stands for pressing the default button.
    if (AskPromptResponder(request, answer))
        return answer.result ? answer.result : buttons[defaultIndex].id;

    // The box is parented to the frame of the owner's top-level window, even if the owner is a
    // control inside it. Without an owner or frame it has no parent.
    CWindow* ownerWindow = FindWindowObject(owner ? GetAncestor(owner, GA_ROOT) : nullptr);
    QWidget* parent = ownerWindow && ownerWindow->frame ? ownerWindow->frame->window() : nullptr;
    QMessageBox box(parent);
    box.setWindowTitle(FromText(request.caption.c_str()));
    box.setText(FromText(request.text.c_str()));
    switch (type & MB_ICONMASK)
    {
        case MB_ICONHAND:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONASTERISK:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    std::vector<QAbstractButton*> made;
    for (const SButton& b : buttons)
        made.push_back(box.addButton(QString::fromUtf8(b.text), b.role));
    // The cast holds because addButton with a text and a role creates a QPushButton.
    box.setDefaultButton(static_cast<QPushButton*>(made[defaultIndex]));
    // Escape answers Cancel where there is one, else the only button.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].id == IDCANCEL || buttons.size() == 1)
            box.setEscapeButton(made[i]);
    // An owner that was already disabled, perhaps by another modal window, is left so; enabling it
    // afterwards would open it too early.
    bool ownerEnabled = owner && IsWindowEnabled(GetAncestor(owner, GA_ROOT));
    if (ownerEnabled)
        EnableWindow(GetAncestor(owner, GA_ROOT), FALSE);
    box.exec();
    // The owner may have been destroyed while the box ran its loop.
    if (ownerEnabled && IsWindow(owner))
        EnableWindow(GetAncestor(owner, GA_ROOT), TRUE);
    // The result of exec is not used, because Qt gives no meaningful value for custom buttons; the
    // clicked button is looked up instead.
    QAbstractButton* clicked = box.clickedButton();
    for (size_t i = 0; i < made.size(); ++i)
        if (made[i] == clicked)
            return buttons[i].id;
    // Reached when no listed button was clicked. Cancel is the answer then, except that a box with
    // a single button returns that button's id.
    for (const SButton& b : buttons)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    return buttons.size() == 1 ? buttons[0].id : IDCANCEL;
}
