// Build tool: draws the page chooser's three icons (project root, page, folder) at 16, 24 and
// 32 pixels and writes each as an icon file of 32-bit images with alpha (PNG entries).
// Usage: draw-icons OUTPUT_FOLDER
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace
{
// One image per size goes into every file. A size is written as a single byte in WriteIcon, so it
// must stay below 256.
constexpr int kSizes[] = {16, 24, 32};

// Shapes are laid out on a 32-unit grid. Every corner lands on the middle of a pixel at each
// size and lines are one pixel wide, so small icons stay sharp instead of blurring.
class CGrid
{
public:
    // Pixels per grid unit: 0.5, 0.75 and 1 for the three sizes.
    explicit CGrid(int size) : m_unit(size / 32.0) {}
    // Unit 21 becomes 10.5, 15.5 and 21.5 at 16, 24 and 32 pixels. Coordinates must stay below 32,
    // or the point falls outside the image.
    [[nodiscard]] double At(double units) const { return std::floor(units * m_unit) + 0.5; }
    [[nodiscard]] QPointF Point(double x, double y) const { return {At(x), At(y)}; }
    [[nodiscard]] QRectF Rect(double left, double top, double right, double bottom) const
    {
        return QRectF(Point(left, top), Point(right, bottom));
    }
    [[nodiscard]] QPainterPath Polygon(std::initializer_list<std::pair<double, double>> corners) const
    {
        QPainterPath path;
        bool first = true;
        for (const auto& [x, y] : corners)
        {
            if (first)
                path.moveTo(Point(x, y));
            else
                path.lineTo(Point(x, y));
            first = false;
        }
        path.closeSubpath();
        return path;
    }
    // True from 24 pixels (0.75) up, false at 16 (0.5).
    [[nodiscard]] bool Large() const { return m_unit >= 0.7; }

private:
    double m_unit;
};

using Drawing = std::function<void(QPainter&, const CGrid&)>;

// Later shapes cover earlier ones, so the order matters: the roof hides the foot of the chimney
// and the top of the walls.
void DrawHouse(QPainter& p, const CGrid& g)
{
    p.setPen(QPen(QColor(0x5A, 0x3A, 0x2A), 1));
    p.setBrush(QColor(0x9A, 0x5B, 0x44)); // the chimney, behind the roof
    p.drawRect(g.Rect(21, 4, 25, 12));
    p.setBrush(QColor(0xF6, 0xEE, 0xDF)); // walls
    p.drawRect(g.Rect(6, 14, 26, 29));
    p.setBrush(QColor(0xC4, 0x4A, 0x3B)); // roof
    p.drawPath(g.Polygon({{1, 16}, {16, 2}, {31, 16}}));
    p.setBrush(QColor(0x7B, 0x4A, 0x2E)); // door
    p.drawRect(g.Rect(9, 19, 15, 29));
    p.setBrush(QColor(0x8E, 0xC5, 0xF0)); // window
    p.drawRect(g.Rect(18, 19, 23, 24));
}

void DrawPage(QPainter& p, const CGrid& g)
{
    p.setPen(QPen(QColor(0x6E, 0x76, 0x80), 1));
    p.setBrush(Qt::white);
    p.drawPath(g.Polygon({{5, 1}, {19, 1}, {27, 9}, {27, 31}, {5, 31}}));
    p.setBrush(QColor(0xD8, 0xDE, 0xE6)); // the folded corner
    p.drawPath(g.Polygon({{19, 1}, {19, 9}, {27, 9}}));
    if (!g.Large())
        return;
    // Lines of text, where there is room for them.
    p.setPen(QPen(QColor(0x9F, 0xB8, 0xD8), 1));
    // Lines at 14, 18, 22 and 26; the last ends at 18 instead of 23, like the end of a paragraph.
    for (double y = 14; y < 28; y += 4)
        p.drawLine(g.Point(9, y), g.Point(y < 25 ? 23 : 18, y));
}

void DrawFolder(QPainter& p, const CGrid& g)
{
    p.setPen(QPen(QColor(0xA8, 0x7A, 0x12), 1));
    p.setBrush(QColor(0xE8, 0xB0, 0x30)); // the back with its tab
    p.drawPath(g.Polygon({{1, 5}, {11, 5}, {14, 8}, {31, 8}, {31, 28}, {1, 28}}));
    // Covers the back from 12 down, leaving the tab and a strip above it in view.
    p.setBrush(QColor(0xF8, 0xD0, 0x5A)); // the front
    p.drawRect(g.Rect(1, 12, 31, 28));
}

QByteArray Png(const Drawing& draw, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter must be gone before the image is read, hence the inner block.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        draw(painter, CGrid(size));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG stores straight alpha, so the premultiplied pixels are converted back first.
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return bytes;
}

// Low byte first, as icon files need: 0x0128 is written as 28 01.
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
    // Drawn first, because the directory needs the byte count of each image.
    for (size_t i = 0; i < std::size(kSizes); ++i)
        images[i] = Png(draw, kSizes[i]);
    QByteArray out;
    // Header: reserved 0, type 1 for an icon, then the image count.
    Append16(out, 0);
    Append16(out, 1);
    Append16(out, static_cast<unsigned>(std::size(kSizes)));
    // The images start after the 6-byte header and three 16-byte entries, at 6 + 48 = 54.
    unsigned offset = 6 + 16 * static_cast<unsigned>(std::size(kSizes));
    for (size_t i = 0; i < std::size(kSizes); ++i)
    {
        out.append(static_cast<char>(kSizes[i]));
        out.append(static_cast<char>(kSizes[i]));
        // No palette, then the reserved byte.
        out.append('\0');
        out.append('\0');
        Append16(out, 1);
        Append16(out, 32);
        Append32(out, static_cast<unsigned>(images[i].size()));
        Append32(out, offset);
        // Each entry points past the images before it, which holds only while the loop below
        // appends them in the same order.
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
    // The folder must exist already. The first failure stops the rest, and files written before it
    // remain.
    const bool ok = WriteIcon(folder + QStringLiteral("/house.ico"), DrawHouse) &&
                    WriteIcon(folder + QStringLiteral("/page.ico"), DrawPage) &&
                    WriteIcon(folder + QStringLiteral("/folder.ico"), DrawFolder);
    if (!ok)
        std::fputs("draw-icons: cannot write the icons\n", stderr);
    return ok ? 0 : 1;
}
