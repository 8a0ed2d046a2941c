// Helpers of the control tests, which run in the dialog tests' widget application on Qt's offscreen
// platform: a parent window that records the colour notifications its children send, and answers to the
// colour dialog.
#pragma once

#include "controls/color-picker.h"
#include "platform/dialog-services.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <deque>
#include <optional>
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

/// Dialog services that answer the colour dialog from a list and fail the test on any other dialog.
/// Installed for their lifetime.
class ColorDialogAnswers final : public IDialogServices
{
public:
    ColorDialogAnswers() { SetDialogServices(this); }
    ~ColorDialogAnswers() override { SetDialogServices(nullptr); }
    ColorDialogAnswers(const ColorDialogAnswers&) = delete;
    ColorDialogAnswers& operator=(const ColorDialogAnswers&) = delete;

    struct Request
    {
        HWND owner;
        COLORREF initial;
        unsigned flags;
    };
    std::vector<Request> requests;
    /// The next answers; nothing is the user cancelling.
    std::deque<std::optional<COLORREF>> answers;

    std::optional<COLORREF> ChooseColor(HWND owner, COLORREF initial, unsigned flags) override;
    int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) override;
    std::optional<CString> GetOpenFileName(HWND owner, const COpenFileRequest& request) override;
    int RunModal(QDialog& dialog) override;
    bool ShellOpen(const CString& path) override;
};
