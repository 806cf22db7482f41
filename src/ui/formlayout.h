#pragma once

// Window measures: the layouts are given in twips (1/1440 inch) and turned
// into pixels by the screen's logical DPI (15 twips per pixel at 96 DPI).
#include <QPoint>
#include <QRect>
#include <QSize>

class QGroupBox;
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

// Keeps the controls of a frame inside it at the fonts here (the places
// were made for frames whose caption sits on their top line): in each row a
// control that a caption runs into moves on to the right, a row past the
// frame's right edge moves back in as far as its left edge allows (the
// frame widens for the rest), and the controls move down off the caption, the
// frame growing with them. Inner frames first, so that an outer frame takes in
// what they grew.
void FitInsideFrames(QWidget &window);

// The logical DPI of the screen `widget` stands on (the primary screen when
// it has none yet).
double LogicalDpi(const QWidget *widget);

// The top left corner that centres a window of `window` size on `screen`:
// each offset is (screen - window) divided by 2, the remainder dropped.
QPoint CentredTopLeft(const QRect &screen, const QSize &window);

// Moves `window` to the middle of its screen, top first, then left.
void CentreOnScreen(QWidget &window);

} // namespace cantalo
