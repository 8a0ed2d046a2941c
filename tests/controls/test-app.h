// The control tests' main runs them in a widget application (Qt's offscreen platform); a parent window
// records the colour notifications its children send.
#pragma once

#include "controls/color-picker.h"

#include <QApplication>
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

/// A dialog stand-in: records every colour notification sent to it.
class NoteRecorder : public QWidget
{
public:
    std::vector<ColorNote> notes;

protected:
    bool event(QEvent* e) override;
};
