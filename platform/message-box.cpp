/*
 * Forwards to the dialog services with no parent and a fixed title.
 */
#include "platform/message-box.h"

#include "platform/dialog-services.h"

int AfxMessageBox(const CString& text, UINT type)
{
    return DialogServices().MessageBox(nullptr, text, u"Kalo Calendar", type);
}
