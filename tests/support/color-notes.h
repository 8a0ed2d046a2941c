// Helpers of the control tests, which run in the dialog tests' widget application on Qt's offscreen
// platform: a parent window that records the colour notifications its children send, and pixels
// compared as colour values.
#pragma once

#include "controls/color-picker.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <ostream>
#include <vector>

struct ColorNote
{
    UINT message;
    COLORREF color;
    int param;
    bool operator==(const ColorNote&) const = default;
};
void PrintTo(const ColorNote& note, std::ostream* out);

/// A pixel of a grabbed widget and a colour value, both as 0xRRGGBB, to compare.
[[nodiscard]] inline QRgb Pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}
[[nodiscard]] inline QRgb AsRgb(COLORREF c)
{
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

/// A dialog stand-in: records every colour notification sent to it.
class NoteRecorder : public QWidget
{
public:
    std::vector<ColorNote> notes;

protected:
    bool event(QEvent* e) override;
};
