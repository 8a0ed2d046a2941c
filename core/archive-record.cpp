#include "core/extension.h"

#include "platform/base/archive.h"

#include <cstdint>
#include <utility>

namespace
{
constexpr int kRecordVersion = 100;

// One field order for both directions: the record's layout is written down once.
template <typename Archive, typename Ext> void ExchangeRecord(Archive& ar, Ext& e)
{
    int version = kRecordVersion;
    ar.Field(version);
    ar.Field(e.m_nID);
    ar.Field(e.m_nDataSource);
    ar.Field(e.m_strFileName);
    ar.Field(e.m_strSeparator);
    ar.Field(e.m_strMySQLDatabase);
    ar.Field(e.m_strMySQLPassword);
    ar.Field(e.m_strMySQLServer);
    ar.Field(e.m_strMySQLTable);
    ar.Field(e.m_strMySQLUsername);
    ar.Field(e.m_strURL);
    ar.Field(e.m_nFontSize);
    ar.Field(e.m_strFontFamily);
    ar.Field(e.m_strLanguage);
    ar.Field(e.m_clrBorder);
    ar.Field(e.m_nHeaderFontStyle);
    ar.Field(e.m_nHeaderFontSize);
    ar.Field(e.m_nReserved);
    ar.Field(e.m_nBorderWidth);
    ar.Field(e.m_nBorderRadius);
    ar.Field(e.m_bShadows);
    ar.Field(e.m_strTable);
    ar.Field(e.m_strReserved);
    ar.Field(e.m_strMySQLFilter);
    ar.Field(e.m_nDisplayMode);
    ar.Field(e.m_bEventListToggler);
    ar.Field(e.m_bSidebarToggler);
    ar.Field(e.m_bEventDisplayDefault);
    ar.Field(e.m_bSidebarDisplayDefault);
    ar.Field(e.m_bTodayHighlight);
    ar.Field(e.m_nWeekStart);
    ar.Field(e.m_clrBackground);
    ar.Field(e.m_clrAccent);
    ar.Field(e.m_clrAccentText);
    ar.Field(e.m_clrAccentHover);
    ar.Field(e.m_clrEvents);
    ar.Field(e.m_clrDayHover);
    ar.Field(e.m_clrDayBorder);
    ar.Field(e.m_clrDayEventText);
    ar.Field(e.m_clrTodayText);
    ar.Field(e.m_clrTodayBackground);
    ar.Field(e.m_clrText);
    ar.Field(e.m_arrEvents);
    // Loading merges into the map: entries the object already holds stay unless replaced.
    ar.Field(e.m_mapBreakpoints);
}

// Adds up the record's bytes, so that a file in memory is grown once for all of them rather
// than copied at each doubling of a long event list's record.
struct Sizer
{
    std::uint64_t bytes = 0;
    template <typename T> void Field(const T& value) { bytes += CArchive::StoredSize(value); }
    void Field(const CStringArray& value) { bytes += value.StoredSize(); }
    void Field(const CMapStringToString& value) { bytes += value.StoredSize(); }
};

// Numbers and strings through the archive's operators; the list and the map serialize themselves.
template <bool kStoring> struct Exchange
{
    CArchive& archive;
    template <typename T> void Field(T& value)
    {
        if constexpr (kStoring)
            archive << value;
        else
            archive >> value;
    }
    void Field(CStringArray& value) { value.Serialize(archive); }
    void Field(CMapStringToString& value) { value.Serialize(archive); }
};
} // namespace

void CMarvaneExtension::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        Sizer sizer;
        ExchangeRecord(sizer, std::as_const(*this));
        ar.Reserve(sizer.bytes);
        Exchange<true> writer{ar};
        ExchangeRecord(writer, *this);
    }
    else
    {
        // The version field is read and not compared: every record has this layout.
        Exchange<false> reader{ar};
        ExchangeRecord(reader, *this);
    }
}
