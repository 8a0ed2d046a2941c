/*
 * Draws a CMarvaneExtension into an in-memory image and checks the pixels it leaves. The tests
 * share a fixture that sets the border and text colours; Paint turns the object and a rectangle
 * into an image, and LabelExtent measures the label inside the frame. Fonts and metrics come from
 * the same stock font description the label is compared with, so the expected widths follow the
 * machine's fonts instead of fixed numbers.
 */
#include "core/extension.h"
#include "platform/draw/drawing-surface.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>

namespace
{
const QColor kBackground(0, 160, 0);
constexpr COLORREF kBorder = RGB(200, 30, 40);
constexpr COLORREF kText = RGB(20, 40, 220);
constexpr int kWidth = 240;
constexpr int kHeight = 60;

// The application object is built on the first call and shared afterwards. argc and argv are
// static too, because QGuiApplication keeps a reference to them and they must live as long as it
// does.
QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "preview-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

QColor ToColor(COLORREF c)
{
    return QColor(static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)),
                  static_cast<int>(GetBValue(c)));
}

// The painter is ended before the image is returned, so that no painter is still active on an
// image the caller reads.
QImage Paint(CMarvaneExtension& e, const RECT& rect)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    CDrawingSurface dc(&painter);
    e.Draw(&dc, &rect);
    painter.end();
    return image;
}

// The tolerance applies to each channel alone, not to their sum: with 48, a colour may be off by
// 48 in red, green and blue at once.
bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The bounds start inverted, so the first pixel found sets all four. Width means something only
// after a pixel was found, which is why the tests assert on textPixels before they use it.
struct Extent
{
    int left = INT_MAX;
    int right = INT_MIN;
    int top = INT_MAX;
    int bottom = INT_MIN;
    int textPixels = 0; // pixels within a small distance of the text colour
    // Both ends are inclusive: left 30 and right 39 make a width of 10.
    [[nodiscard]] int Width() const { return right - left + 1; }
};

// Where the label's pixels are inside the frame; fails on any pixel that is neither the
// untouched background nor a shade between background and text colour.
Extent LabelExtent(const QImage& image, const RECT& r)
{
    Extent ex;
    const QColor text = ToColor(kText);
    // The loops leave out the one-pixel frame on each side; its red of 200 would otherwise fail
    // the check for red below 60.
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
        for (int x = r.left + 1; x < r.right - 1; ++x)
        {
            const QColor c = image.pixelColor(x, y);
            if (c == kBackground)
                continue;
            // A blend of green background and blue text: red stays low, never the frame's red.
            EXPECT_LT(c.red(), 60) << x << "," << y;
            ex.left = std::min(ex.left, x);
            ex.right = std::max(ex.right, x);
            ex.top = std::min(ex.top, y);
            ex.bottom = std::max(ex.bottom, y);
            if (Near(c, text, 48))
                ++ex.textPixels;
        }
    return ex;
}

// The QFont is copied out before its handle is deleted, so the result does not depend on the
// handle.
QFont StockFont()
{
    HFONT font = CreateFontIndirect(GetStockFontDescription(DEFAULT_GUI_FONT));
    const QFont copy = font->font;
    DeleteObject(font);
    return copy;
}

class Preview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs the application object before fonts and text can be used; later tests get the
        // same one back.
        App();
        e.m_clrBorder = kBorder;
        e.m_clrText = kText;
    }
    CMarvaneExtension e;
};
} // namespace

TEST_F(Preview, FrameInTheBorderColourAndTheInsideUnfilled)
{
    // Right and bottom are exclusive: the frame lies on columns 20 and 219 and on rows 10 and 49.
    const RECT r{20, 10, 220, 50};
    const QImage image = Paint(e, r);
    const QColor border = ToColor(kBorder);
    for (int x = r.left; x < r.right; ++x)
    {
        EXPECT_EQ(image.pixelColor(x, r.top), border) << x;
        EXPECT_EQ(image.pixelColor(x, r.bottom - 1), border) << x;
    }
    for (int y = r.top; y < r.bottom; ++y)
    {
        EXPECT_EQ(image.pixelColor(r.left, y), border) << y;
        EXPECT_EQ(image.pixelColor(r.right - 1, y), border) << y;
    }
    // Nothing outside the rectangle, and the rows just inside the frame show the background.
    int touchedOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((x < r.left || x >= r.right || y < r.top || y >= r.bottom) &&
                image.pixelColor(x, y) != kBackground)
                ++touchedOutside;
    EXPECT_EQ(touchedOutside, 0);
    for (int x = r.left + 1; x < r.right - 1; ++x)
    {
        EXPECT_EQ(image.pixelColor(x, r.top + 1), kBackground) << x;
        EXPECT_EQ(image.pixelColor(x, r.bottom - 2), kBackground) << x;
    }
}

TEST_F(Preview, LabelCentredInTheTextColour)
{
    const RECT r{20, 10, 220, 50};
    const Extent label = LabelExtent(Paint(e, r), r);
    ASSERT_GT(label.textPixels, 20);
    const int fullWidth = QFontMetrics(StockFont()).horizontalAdvance(QStringLiteral("Kalo Calendar"));
    EXPECT_NEAR(label.Width(), fullWidth, 4);
    // The covered columns run from 20 to 219, so the middle is 119.5; the rows 10 to 49 give 29.5.
    // The tolerances leave room for glyphs that do not fill their advance or line height.
    EXPECT_NEAR((label.left + label.right) / 2.0, (r.left + r.right - 1) / 2.0, 3.0);
    EXPECT_NEAR((label.top + label.bottom) / 2.0, (r.top + r.bottom - 1) / 2.0, 4.0);
}

TEST_F(Preview, NarrowRectangleCutsTheLabelWithAnEllipsis)
{
    const QFont font = StockFont();
    const QFontMetrics metrics(font);
    const int fullWidth = metrics.horizontalAdvance(QStringLiteral("Kalo Calendar"));
    // Half of the full width forces a cut in whatever font the machine supplies. The two
    // assertions below make sure that this cut still leaves some letters and ends in the ellipsis
    // character.
    const int width = fullWidth / 2;
    const RECT r{20, 10, 20 + width, 50};
    const QString elided = metrics.elidedText(QStringLiteral("Kalo Calendar"), Qt::ElideRight, width);
    ASSERT_TRUE(elided.startsWith(QStringLiteral("Ka"))) << elided.toStdString();
    ASSERT_TRUE(elided.endsWith(QChar(0x2026))) << elided.toStdString();

    const QImage image = Paint(e, r);
    const Extent label = LabelExtent(image, r);
    ASSERT_GT(label.textPixels, 5);
    EXPECT_LE(label.Width(), width);
    EXPECT_NEAR(label.Width(), metrics.horizontalAdvance(elided), 4);

    // The same pixels as the cut text drawn directly in that font and colour.
    QImage reference(kWidth, kHeight, QImage::Format_RGB32);
    reference.fill(kBackground);
    {
        // The inner block destroys this painter, and so ends the painting, before the reference
        // pixels are read.
        QPainter p(&reference);
        p.setFont(font);
        p.setPen(ToColor(kText));
        p.drawText(QRect(r.left, r.top, width, r.bottom - r.top), Qt::AlignCenter | Qt::TextSingleLine,
                   elided);
    }
    // Only the inside is compared, since the reference image has no frame.
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
        for (int x = r.left + 1; x < r.right - 1; ++x)
            ASSERT_EQ(image.pixelColor(x, y), reference.pixelColor(x, y)) << x << "," << y;
}

TEST_F(Preview, OnlyBorderAndTextColourMatter)
{
    const RECT r{20, 10, 220, 50};
    const QImage before = Paint(e, r);
    // Changing all of these must leave the picture identical, even the border width of 9 and the
    // emptied event list. The border colour is changed afterwards to show that the comparison does
    // notice a difference.
    e.m_clrBackground = RGB(1, 2, 3);
    e.m_clrAccent = RGB(4, 5, 6);
    e.m_nFontSize = 40;
    e.m_strFontFamily = u"Courier";
    e.m_nBorderWidth = 9;
    e.m_arrEvents.RemoveAll();
    e.m_nDataSource = 0;
    EXPECT_EQ(Paint(e, r), before);
    e.m_clrBorder = RGB(0, 0, 0);
    const QImage framed = Paint(e, r);
    EXPECT_NE(framed, before);
    EXPECT_EQ(framed.pixelColor(r.left, r.top), QColor(0, 0, 0));
}

TEST_F(Preview, SurfaceStateIsRestored)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    // Taken before the surface is made, so the last check covers the selecting of a font as well
    // as the drawing.
    const QFont painterFont = painter.font();
    CDrawingSurface dc(&painter);
    LOGFONT description = GetStockFontDescription(DEFAULT_GUI_FONT);
    // The font, colour and mode set here are the caller's own; Draw has to put back the same font
    // handle, not just an equal font.
    description.lfHeight = -30;
    HFONT mine = CreateFontIndirect(description);
    SelectFont(&dc, mine);
    SetTextColor(&dc, RGB(9, 8, 7));
    SetBkMode(&dc, OPAQUE);
    const RECT r{20, 10, 220, 50};
    e.Draw(&dc, &r);
    EXPECT_EQ(dc.font, mine);
    EXPECT_EQ(dc.textColor, RGB(9, 8, 7));
    EXPECT_EQ(dc.bkMode, OPAQUE);
    EXPECT_EQ(painter.font(), painterFont);
    painter.end();
    DeleteObject(mine);
}
