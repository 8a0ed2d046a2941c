// Build tool: draws the page chooser's three icons (project root, page, folder) at 16, 24 and
// 32 pixels and writes each as an icon file of 32-bit images with alpha (PNG entries).
// Usage: draw-icons OUTPUT_FOLDER
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace
{
constexpr int kSizes[] = {16, 24, 32};

// Shapes are laid out on a 32-unit grid and scaled; half-pixel offsets keep one-pixel lines
// on whole pixels at every size.
using Drawing = std::function<void(QPainter&, double unit)>;

QPen Outline(const QColor& colour, double unit)
{
    return QPen(colour, std::max(1.0, unit * 2.0 / 2.0));
}

void DrawHouse(QPainter& p, double u)
{
    const QColor wall(0xF6, 0xEE, 0xDF);
    const QColor roof(0xC4, 0x4A, 0x3B);
    const QColor line(0x5A, 0x3A, 0x2A);
    // Chimney, behind the roof.
    p.setPen(Outline(line, u));
    p.setBrush(QColor(0x9A, 0x5B, 0x44));
    p.drawRect(QRectF(21.5 * u, 4.5 * u, 4 * u, 8 * u));
    // Walls.
    p.setBrush(wall);
    p.drawRect(QRectF(6.5 * u, 14.5 * u, 19 * u, 14 * u));
    // Roof.
    QPainterPath roofPath;
    roofPath.moveTo(1.5 * u, 16.5 * u);
    roofPath.lineTo(16 * u, 3 * u);
    roofPath.lineTo(30.5 * u, 16.5 * u);
    roofPath.closeSubpath();
    p.setBrush(roof);
    p.drawPath(roofPath);
    // Door and window.
    p.setBrush(QColor(0x7B, 0x4A, 0x2E));
    p.drawRect(QRectF(9.5 * u, 19.5 * u, 6 * u, 9 * u));
    p.setBrush(QColor(0x8E, 0xC5, 0xF0));
    p.drawRect(QRectF(18.5 * u, 19.5 * u, 5 * u, 5 * u));
}

void DrawPage(QPainter& p, double u)
{
    const QColor line(0x6E, 0x76, 0x80);
    QPainterPath sheet;
    sheet.moveTo(5.5 * u, 1.5 * u);
    sheet.lineTo(19.5 * u, 1.5 * u);
    sheet.lineTo(26.5 * u, 8.5 * u);
    sheet.lineTo(26.5 * u, 30.5 * u);
    sheet.lineTo(5.5 * u, 30.5 * u);
    sheet.closeSubpath();
    p.setPen(Outline(line, u));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    // The folded corner.
    QPainterPath fold;
    fold.moveTo(19.5 * u, 1.5 * u);
    fold.lineTo(19.5 * u, 8.5 * u);
    fold.lineTo(26.5 * u, 8.5 * u);
    fold.closeSubpath();
    p.setBrush(QColor(0xD8, 0xDE, 0xE6));
    p.drawPath(fold);
    // Lines of text, where there is room for them.
    if (u >= 0.7)
    {
        p.setPen(QPen(QColor(0x9F, 0xB8, 0xD8), std::max(1.0, u)));
        for (double y = 13.5; y < 28; y += 4)
            p.drawLine(QPointF(9.5 * u, y * u), QPointF((y < 25 ? 22.5 : 17.5) * u, y * u));
    }
}

void DrawFolder(QPainter& p, double u)
{
    const QColor line(0xA8, 0x7A, 0x12);
    // The back with its tab.
    QPainterPath back;
    back.moveTo(1.5 * u, 5.5 * u);
    back.lineTo(11.5 * u, 5.5 * u);
    back.lineTo(14.5 * u, 8.5 * u);
    back.lineTo(30.5 * u, 8.5 * u);
    back.lineTo(30.5 * u, 27.5 * u);
    back.lineTo(1.5 * u, 27.5 * u);
    back.closeSubpath();
    p.setPen(Outline(line, u));
    p.setBrush(QColor(0xE8, 0xB0, 0x30));
    p.drawPath(back);
    // The front.
    p.setBrush(QColor(0xF8, 0xD0, 0x5A));
    p.drawRect(QRectF(1.5 * u, 11.5 * u, 29 * u, 16 * u));
}

QByteArray Png(const Drawing& draw, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        draw(painter, size / 32.0);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return bytes;
}

void Append16(QByteArray& out, unsigned value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void Append32(QByteArray& out, unsigned value)
{
    Append16(out, value & 0xFFFF);
    Append16(out, value >> 16);
}

bool WriteIcon(const QString& path, const Drawing& draw)
{
    QByteArray images[std::size(kSizes)];
    for (size_t i = 0; i < std::size(kSizes); ++i)
        images[i] = Png(draw, kSizes[i]);
    QByteArray out;
    Append16(out, 0);
    Append16(out, 1);
    Append16(out, static_cast<unsigned>(std::size(kSizes)));
    unsigned offset = 6 + 16 * static_cast<unsigned>(std::size(kSizes));
    for (size_t i = 0; i < std::size(kSizes); ++i)
    {
        out.append(static_cast<char>(kSizes[i]));
        out.append(static_cast<char>(kSizes[i]));
        out.append('\0');
        out.append('\0');
        Append16(out, 1);
        Append16(out, 32);
        Append32(out, static_cast<unsigned>(images[i].size()));
        Append32(out, offset);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const QByteArray& image : images)
        out.append(image);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: draw-icons OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool ok = WriteIcon(folder + QStringLiteral("/house.ico"), DrawHouse) &&
                    WriteIcon(folder + QStringLiteral("/page.ico"), DrawPage) &&
                    WriteIcon(folder + QStringLiteral("/folder.ico"), DrawFolder);
    if (!ok)
        std::fputs("draw-icons: cannot write the icons\n", stderr);
    return ok ? 0 : 1;
}
