// The local iCalendar file's check over any bytes: the lines as publishing cuts them, each event
// handed to libical, and what is told of them.
#include "output/ics-source.h"
#include "platform/base/message-box.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{
int Quiet(const CString&, const CString&, UINT)
{
    return IDOK;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetMessageBoxHandler(Quiet);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CIcsChecker checker(u"fuzz.ics");
    for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n'))
    {
        checker.Line(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (!text.empty())
        checker.Line(text);
    checker.Finish();
    return 0;
}
