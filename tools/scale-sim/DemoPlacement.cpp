#include "DemoPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace DemoPlacement {

namespace {

// A maximised station, measured from the top of its screen's available area: a title bar of up to
// 40 pixels, the tool bar, the label and weighing panels (361 pixels with the grid's header) and the
// grid's first row, the newest piece.
constexpr int kStationTop = 424;
// The message bar at the bottom, with its margins.
constexpr int kStationBottom = 56;
// Space kept between a helper window and the screen's edges.
constexpr int kMargin = 4;
// Room for a window manager's decorations around the client area.
constexpr int kTitleBar = 38;
constexpr int kBorders = 8;

QSize preferredFrame(Window window)
{
    return window == Window::Scale ? QSize(470, 250) : QSize(460, 276);
}

// Below this height the window's contents no longer fit.
int smallestFrameHeight(Window window)
{
    return window == Window::Scale ? 250 : 160;
}

} // namespace

QRect frameFor(Window window, const QRect &available)
{
    const int bottom = available.bottom() - kStationBottom - kMargin;
    const int freeBand = bottom - (available.top() + kStationTop) + 1;
    QSize size = preferredFrame(window);
    size.setHeight(qBound(smallestFrameHeight(window), freeBand, size.height()));
    size = size.boundedTo(available.size() - QSize(2 * kMargin, 2 * kMargin));
    const int top = qMax(available.top() + kMargin, bottom - size.height() + 1);
    const int left = window == Window::Scale ? available.right() - kMargin - size.width() + 1 : available.left() + kMargin;
    return QRect(QPoint(left, top), size);
}

QSize clientSizeFor(const QRect &frame)
{
    return frame.size() - QSize(kBorders, kTitleBar);
}

void placeOn(QWidget *window, Window which, const QRect &available)
{
    const QRect frame = frameFor(which, available);
    window->resize(clientSizeFor(frame));
    window->move(frame.topLeft()); // a top-level's position is its frame's
}

void keepBesideStation(QWidget *window, Window which)
{
    // No minimise button: a tool window has no task bar entry to bring it back from.
    window->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_QuitOnClose); // a tool window would not end its program when closed
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        placeOn(window, which, screen->availableGeometry());
}

} // namespace DemoPlacement
