#include "host/gui.h"

#include "host/host-error.h"

#include "platform/file.h"

#include <QBuffer>

#include <cstdlib>

std::unique_ptr<QGuiApplication> StartGuiApplication()
{
    const auto unset = [](const char* name)
    {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    if (unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt keeps references to these for the application's lifetime.
    static int argc = 1;
    static char name[] = "kalo-host";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

void SavePng(const QImage& image, const std::string& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw HostError("cannot encode the image as PNG");
    if (!WriteFileAtomically(path, bytes.constData(), static_cast<size_t>(bytes.size())))
        throw HostError("cannot write " + path);
}
