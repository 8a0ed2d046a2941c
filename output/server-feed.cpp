#include "output/script.h"

#include "core/extension.h"

// The PHP feeds for the online sources come with the data-source work.
void AppendServerFeed(const CMarvaneExtension&, CString& out) { out += u"   var events = [\r\n   ];\r\n"; }
