#include "host/gui.h"

#include "host/host-error.h"

#include "platform/base/file-system.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>

std::unique_ptr<QGuiApplication> StartGuiApplication()
{
    // Painting into an image needs no display, and a display that cannot be reached would end
    // the program; a platform named by the user is still taken.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's notes about the environment (a missing runtime folder, ...) are not the user's concern.
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message)
        {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "kalo-host: %s\n", message.toLocal8Bit().constData());
        });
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
    if (const FileResult written =
            WriteFileAtomically(path, bytes.constData(), static_cast<size_t>(bytes.size()));
        !written)
        throw HostError("cannot write " + path + ": " + written.Reason());
}
