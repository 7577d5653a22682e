#pragma once
// The layout that the screens built around a grid of document lines share
// (invoice entry, invoice browser, transfer), in twips as they were drawn:
// three header bands, the column captions, the entry row (a browser's first
// line), the display rows below it and the footer band; with the captions and
// boxes placed on them. Each screen keeps its own width and columns.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace zandrel::gridscreen {

inline constexpr int kHeight = 9840;
inline constexpr int kMargin = 120;
inline constexpr int kGap = 60;
inline constexpr int kRowHeight = 375;
inline constexpr int kHeaderTops[3] = {120, 540, 960};
inline constexpr int kCaptionTop = 1425;
inline constexpr int kEntryTop = 1800;
// Display row r at kDisplayTop + kDisplayStep × r.
inline constexpr int kDisplayTop = 2280;
inline constexpr int kDisplayStep = 360;
inline constexpr int kFooterTop = 9300;
inline constexpr int kBarWidth = 255;

// A caption centred in its place.
QLabel* caption(QWidget* parent, const QString& text);

// A box whose text keeps to the right edge whatever the text's direction.
QLineEdit* box(QWidget* parent, const QString& accessibleName = {}, int maxLength = 0);

}  // namespace zandrel::gridscreen
