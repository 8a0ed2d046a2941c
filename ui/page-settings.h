// How a page of the properties takes its settings from the extension and gives them back: the
// page names every setting it edits once, in a list that calls copy(the extension's member,
// the page's member); its Load runs the list with CLoadSetting, its Store with CStoreSetting.
#pragma once

/// Copies a setting of the extension into the page's member of the same type.
struct CLoadSetting
{
    template <class T> void operator()(const T& setting, T& member) const { member = setting; }
};

/// Copies the page's member back into the extension's setting.
struct CStoreSetting
{
    template <class T> void operator()(T& setting, const T& member) const { setting = member; }
};
