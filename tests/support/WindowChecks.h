#pragma once
// Checks of what every window shows, for the tests that open the windows of
// one area: texts cut off by the room their widget has, and top-level
// windows that a task bar would list without a name or the program's icon.

#include <QDebug>
#include <QRect>
#include <QString>
#include <QStringList>

class QImage;
class QWidget;

namespace WindowChecks {

// The visible labels, buttons and check boxes of root (root included) whose
// text is wider than their widget lets it be (a word-wrapped label: taller
// or wider once wrapped), and the texts our widgets paint themselves that
// their painter cuts (see clippedPaintedTexts), unless the widget says it
// elides on purpose (ElidedText::mark). One line per widget and text: its
// path, text, need and room.
QStringList clippedTexts(QWidget* root);

// The texts that the widgets of our own classes in root (root included,
// windows of their own left out) paint and their painter cuts: the glyphs
// reach beyond the clip in force where they are drawn, which is the
// rectangle given to drawText when the text does not fit it, or a clip the
// widget set. root is painted once into a device that only looks.
QStringList clippedPaintedTexts(QWidget* root);

// clippedTexts of root shown, and again with each page of every stacked
// widget and tab widget below it current in turn (the stacks that hold it
// turned to it first). Afterwards every stack is back on its page.
QStringList clippedTextsOfAllPages(QWidget* root);

// Top-level windows that have had a window on screen and are neither tool
// windows nor pop-ups, yet carry no title of their own (empty, or a form's
// placeholder such as "Form" or "Dialog") or no icon.
QStringList unnamedWindows();

// What is painted in area of image over its ground, the area's top-left
// pixel: the pixels that differ from it by more than threshold (the sum of
// the channels' differences), counted, and their bounds.
struct Ink {
    int pixels = 0;
    QRect bounds;
};
Ink inkIn(const QImage& image, const QRect& area, int threshold);

// The pixels of two pictures of one size (a screen's and a widget's own)
// whose colours differ by more than threshold (the sum of the channels'
// differences), counted; -1 when the sizes differ or either is null.
int differingPixels(const QImage& a, const QImage& b, int threshold);

// The sides of w's own picture (the middle of each; top and bottom only
// when sidesToo is false) whose outermost pixel differs from the pixel
// inset pixels in by no more than threshold (the sum of the channels'
// differences): an edge that does not show. One line per side.
QStringList blendingEdges(QWidget* w, int inset, int threshold, bool sidesToo = true);

// The pixels inside w's mask (all of it without one) where w does not paint
// over its own background, which the screen then shows: w grabbed once on
// a black and once on a white background, the pixels that differ by more
// than an eye sees (3%). One line per quarter of w with such pixels, with
// their count, the most that shows and their bounds.
QStringList backgroundShown(QWidget* w);

// Lays out what was shown or changed: the posted layout and polish work done.
void settle();

} // namespace WindowChecks

// Passes when the list of problems is empty; else every problem goes to the
// log (a failure message is cut short) and the check fails.
#define ZEL_VERIFY_NO_PROBLEMS(problemList)                                                                   \
    do {                                                                                                    \
        const QStringList zelProblems = (problemList);                                                      \
        for (const QString& zelProblem : zelProblems)                                                       \
            qWarning().noquote() << zelProblem;                                                             \
        QVERIFY2(zelProblems.isEmpty(),                                                                     \
                 qPrintable(QStringLiteral("%1 problem(s), the first: %2").arg(zelProblems.size()).arg(    \
                     zelProblems.value(0))));                                                               \
    } while (false)
