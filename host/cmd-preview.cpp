// kalo-host preview: the design-time preview (Draw) of a calendar, painted into a PNG.
#include "host/calendar.h"
#include "host/commands.h"
#include "host/gui.h"
#include "host/host-error.h"
#include "host/text.h"

#include "platform/draw/drawing-surface.h"

#include <QPainter>

namespace
{
// The designer's page background behind the object; Draw leaves the inside unfilled.
constexpr QRgb kBackground = qRgb(0xFF, 0xFF, 0xFF);
constexpr int kLargestSide = 16384;

bool ParseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const auto w = ParseInt(std::string_view(text).substr(0, x));
    const auto h = ParseInt(std::string_view(text).substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kLargestSide || *h > kLargestSide)
        return false;
    width = *w;
    height = *h;
    return true;
}

int RunPreview(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("preview", words, {{"size"}, {"calendar"}, {"force", false}});
    ExpectPositional("preview", args, 2, 2, "PROJECT OUT.png [--size WxH] [--calendar N] [--force]");
    const std::string& out = args.positional[1];
    const Project project = LoadProject(args.positional[0]);
    CheckOutputFile(out, args.Has("force"), {args.positional[0]});
    const ProjectCalendar& calendar = project.calendars[SelectedCalendar(args, project)];
    int width = 0;
    int height = 0;
    if (const std::string* size = args.Value("size"))
    {
        if (!ParseSize(*size, width, height))
            throw HostError("bad --size '" + *size +
                            "': expected WIDTHxHEIGHT such as 300x200, each 1 to 16384");
    }
    else if (!ParseSize(std::to_string(std::int64_t{calendar.rect.right} - calendar.rect.left) + "x" +
                            std::to_string(std::int64_t{calendar.rect.bottom} - calendar.rect.top),
                        width, height))
        throw HostError("the calendar's rectangle cannot be painted; give --size WxH");

    const std::unique_ptr<QGuiApplication> app = StartGuiApplication();
    const CExtensionModule module(CExtensionModule::DefaultPath());
    ExtensionObjectPtr object = LoadCalendar(module, calendar);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackground);
    {
        QPainter painter(&image);
        CDrawingSurface surface(&painter);
        const RECT rect{0, 0, width, height};
        object->Draw(&surface, &rect);
    }
    SavePng(image, out);
    Print("Wrote " + out + " (" + std::to_string(width) + "x" + std::to_string(height) + ")\n");
    return 0;
}
} // namespace

const Command kPreviewCommand{
    "preview", "paint a calendar's design-time preview into a PNG",
    "usage: kalo-host preview PROJECT OUT.png [--size WxH] [--calendar N] [--force]\n"
    "Paints what the designer shows for the calendar (Draw) over a white page background and\n"
    "writes it as OUT.png.\n"
    "  --size WxH     the picture's size in pixels, e.g. 300x200 (default: the calendar's m_rect)\n"
    "  --calendar N   the calendar, counted from 1 (default 1)\n"
    "  --force        replace OUT.png if it exists (never the project)\n",
    RunPreview};
