#include "output/script.h"

#include "core/extension.h"

// The readers of local CSV files and MS Access tables come with the data-source work.
void AppendImportedEvents(const CMarvaneExtension&, CString& out) { out += u"   var events = [\r\n   ];\r\n"; }
