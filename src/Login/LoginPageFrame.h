#pragma once
// The look the simpler log-in pages share: a 340 x 520 frameless,
// translucent page on a white rounded frame, the title-button strip at the
// top left, a title and, where the user could otherwise get stuck, a back
// link under the title.

#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;
class WidgetMacTitle;

namespace LoginPageFrame {

constexpr int kPageWidth = 340;
constexpr int kPageHeight = 520;

// Sets size, flags and style of page and gives it the white frame.
void setUpPage(QWidget* page);
// The strip with the maximise dot off, shown at 0, 0.
WidgetMacTitle* addTitleStrip(QWidget* page);
// Centred title, y 72.
QLabel* addTitle(QWidget* page, const QString& text);
// "< 返回" at the top left under the strip.
QPushButton* addBackLink(QWidget* page);
// A grey line of text across the page at y.
QLabel* addNote(QWidget* page, const QString& text, int y);

} // namespace LoginPageFrame
