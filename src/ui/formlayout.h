#pragma once

// Window measures: the layouts are given in twips (1/1440 inch) and turned
// into pixels by the screen's logical DPI (15 twips per pixel at 96 DPI).
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace cantalo {

// Pixels for a length in twips, rounded to the nearest (halves to even).
int TwipsToPixels(int twips, double logicalDpi);

// A rectangle given in twips (left, top, width, height), in pixels.
QRect TwipsRect(int left, int top, int width, int height, double logicalDpi);

// Places `control` at a rectangle given in twips: the one pixel helper of
// every window.
void PlaceInTwips(QWidget &control, int left, int top, int width, int height,
                  double logicalDpi);

// Widens a caption to the room its text needs when its width is short of
// it: the places were made for a narrower font than the ones here.
void FitCaption(QWidget &caption);

// The logical DPI of the screen `widget` stands on (the primary screen when
// it has none yet).
double LogicalDpi(const QWidget *widget);

// The top left corner that centres a window of `window` size on `screen`:
// each offset is (screen - window) divided by 2, the remainder dropped.
QPoint CentredTopLeft(const QRect &screen, const QSize &window);

// Moves `window` to the middle of its screen, top first, then left.
void CentreOnScreen(QWidget &window);

} // namespace cantalo
