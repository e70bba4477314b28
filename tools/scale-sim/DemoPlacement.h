#pragma once

#include <QRect>

class QWidget;

// Where the demo's two helper windows (the scale simulator and the virtual printer) go beside a
// maximised quartering station: along the bottom of its grid, above the message bar, so that a person
// reaches them without them hiding the station's weights, buttons, messages or its newest rows.
namespace DemoPlacement {

enum class Window { Scale, Printer };

// The outer (frame) rectangle of the window on this available area: the scale at the bottom-right corner
// of the station's grid, the printer at its bottom-left, both below the grid's first row and above the
// message bar. On a screen too low for that band a window keeps the height its contents need and covers
// the station's upper part rather than leave the screen.
QRect frameFor(Window window, const QRect &available);

// The client size of a frame rectangle, leaving room for a window manager's title bar and borders.
QSize clientSizeFor(const QRect &frame);

// Keeps the widget above other windows as a tool window that shows without taking the keyboard from the
// station, sized and placed for its screen's available area.
void keepBesideStation(QWidget *window, Window which);

// Sizes and moves the widget to its place on this available area.
void placeOn(QWidget *window, Window which, const QRect &available);

} // namespace DemoPlacement
