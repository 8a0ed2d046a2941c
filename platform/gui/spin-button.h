// CSpinButtonCtrl: the up-down control, a pair of arrow buttons that steps the integer in
// its buddy edit within a range. Typed text is never limited: only the arrows are.
#pragma once

#include "platform/base/wintypes.h"

#include <QWidget>

class QLineEdit;
class QTimer;

class CSpinButtonCtrl : public QWidget
{
public:
    explicit CSpinButtonCtrl(DWORD style, QWidget* parent = nullptr);
    ~CSpinButtonCtrl() override;

    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    /// Attaches the edit whose text the arrows step; with the align-right style the control
    /// takes its place at the edit's right edge, inside the edit's former width.
    void SetBuddy(QLineEdit* buddy);
    [[nodiscard]] QLineEdit* GetBuddy() const { return m_pBuddy; }
    /// The position: the buddy's integer when it reads as one, else the last position.
    [[nodiscard]] int GetPos32() const;
    void SetPos32(int position);

    /// One step as a click on an arrow does: +1 up, -1 down.
    void Step(int direction);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    DWORD m_style;
    QLineEdit* m_pBuddy = nullptr;
    int m_nPressed = 0; // +1 up arrow held, -1 down arrow held
    QTimer* m_pRepeat;
};
