/*
 * Steps a number by arrow clicks, a held mouse button or the buddy edit's Up and Down keys. All
 * three paths end in Step, which reads the value through GetPos32, moves it by one and stores it
 * through SetPos32. The buddy's text wins over m_nPos when it reads as an integer, so typing needs
 * no notification. Set the range before the position, since SetPos32 clamps to the range of that
 * moment.
 */
#include "platform/gui/spin-button.h"

#include "platform/gui/dialog-template.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>
#include <charconv>

CSpinButtonCtrl::CSpinButtonCtrl(DWORD style, QWidget* parent)
    : QWidget(parent), m_style(style), m_pRepeat(new QTimer(this))
{
    // Clicking an arrow must not take the focus away from the edit being typed in.
    setFocusPolicy(Qt::NoFocus);
    m_pRepeat->setInterval(60);
    // The first tick comes 400 ms after the press (see mousePressEvent); resetting the interval
    // here makes the later ones follow every 60 ms.
    connect(m_pRepeat, &QTimer::timeout, this,
            [this]
            {
                m_pRepeat->setInterval(60);
                Step(m_nPressed);
            });
}

CSpinButtonCtrl::~CSpinButtonCtrl() = default;

void CSpinButtonCtrl::SetRange32(int lower, int upper)
{
    // The bounds keep the order given, because Step takes its direction from it; the current
    // position is not clamped again here.
    m_nLower = lower;
    m_nUpper = upper;
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    lower = m_nLower;
    upper = m_nUpper;
}

void CSpinButtonCtrl::SetBuddy(QLineEdit* buddy)
{
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = buddy;
    if (!buddy)
        return;
    if (m_style & UDS_ARROWKEYS)
        buddy->installEventFilter(this);
    if (m_style & UDS_ALIGNRIGHT)
    {
        // Geometry is relative to the parent, so both widgets need the same one. An edit at x 10,
        // 100 wide, with a 20-wide hint becomes 80 wide, and the control starts at 109 + 1 - 20 =
        // 90.
        const QRect r = buddy->geometry();
        const int width = std::min(sizeHint().width(), r.width() / 2);
        buddy->setGeometry(r.x(), r.y(), r.width() - width, r.height());
        setGeometry(r.right() + 1 - width, r.y(), width, r.height());
    }
}

int CSpinButtonCtrl::GetPos32() const
{
    if (!m_pBuddy)
        return m_nPos;
    const std::string text = m_pBuddy->text().trimmed().toStdString();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must parse: "12a", "+5", an empty text or a number too big for int
    // gives the last position. A number outside the range is returned as it is.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return m_nPos;
    return value;
}

void CSpinButtonCtrl::SetPos32(int position)
{
    // std::clamp needs its bounds in ascending order, which the range need not have.
    m_nPos = std::clamp(position, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    if (m_pBuddy && (m_style & UDS_SETBUDDYINT))
        m_pBuddy->setText(QString::number(m_nPos));
}

void CSpinButtonCtrl::Step(int direction)
{
    // A range given upside down steps the other way, as the system's control does.
    const int step = m_nLower <= m_nUpper ? direction : -direction;
    // Widened so that a step from the largest int cannot overflow. With a range of 0 to 100, a
    // typed 500 lands on 100 for either arrow.
    const long long next = static_cast<long long>(GetPos32()) + step;
    SetPos32(static_cast<int>(
        std::clamp<long long>(next, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper))));
}

QSize CSpinButtonCtrl::sizeHint() const
{
    return {std::max(12, fontMetrics().height()), fontMetrics().height() + 6};
}

void CSpinButtonCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i)
    {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        const int direction = i == 0 ? 1 : -1;
        if (m_nPressed == direction)
            button.state |= QStyle::State_Sunken;
        else
            button.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(2, 1, -2, -1);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow,
                               &painter, this);
    }
}

void CSpinButtonCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    m_nPressed = event->position().y() < height() / 2.0 ? 1 : -1;
    Step(m_nPressed);
    m_pRepeat->start(400);
    update();
}

void CSpinButtonCtrl::mouseReleaseEvent(QMouseEvent*)
{
    m_nPressed = 0;
    m_pRepeat->stop();
    update();
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
        {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Swallowed, so that the edit does not act on the key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
