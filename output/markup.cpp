#include "core/extension.h"

// Filled in by the page-output work.
CString CMarvaneExtension::GetHtml(const char16_t*) { return CString(); }
CString CMarvaneExtension::GetHeaderHtml() { return CString(); }
CString CMarvaneExtension::GetPublishSubFolder(const CString&) { return CString(); }
void CMarvaneExtension::IncludeResource(CStringArray&) {}
void CMarvaneExtension::IncludeFonts(CStringArray&) {}
CString CMarvaneExtension::GetDocumentReadyScript() { return CString(); }
CString CMarvaneExtension::GetCSS() { return CString(); }
int CMarvaneExtension::CopyFiles(const char16_t*, const char16_t*) { return 1; }
CString CMarvaneExtension::PrepareImagesFolder(const CString&, const CString&) { return CString(); }
