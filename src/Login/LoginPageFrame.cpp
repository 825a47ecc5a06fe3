/*
 * Gives a page its fixed size, white frame and style sheet, and makes the optional parts that lie
 * on it. Each helper creates a child owned by the page and places it at fixed coordinates, so
 * callers keep plain pointers and delete nothing. setUpPage registers the resources before it asks
 * for the style sheet.
 */
#include "Login/LoginPageFrame.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Login/LoginHostResources.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace LoginPageFrame {

void setUpPage(QWidget* page)
{
    initLoginHostResources();
    page->setFixedSize(kPageWidth, kPageHeight);
    // Frameless only: a dialog keeps no window of its own, it lies in the host.
    page->setWindowFlags(Qt::FramelessWindowHint);
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto* frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("placeholderFrame"));
    frame->setGeometry(0, 0, kPageWidth, kPageHeight);
    // The frame goes to the bottom of the stack, so children made before the call stay visible
    // above it.
    frame->lower();
    GenerateResources(page, QStringLiteral(":/qss/login/appdlgplaceholder.qss"));
}

WidgetMacTitle* addTitleStrip(QWidget* page)
{
    auto* strip = new WidgetMacTitle(page);
    strip->move(0, 0);
    strip->enableMax(false);
    strip->show();
    strip->raise();
    return strip;
}

QLabel* addTitle(QWidget* page, const QString& text)
{
    auto* title = new QLabel(text, page);
    title->setObjectName(QStringLiteral("labelTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(10, 72, kPageWidth - 20, 33);
    return title;
}

QPushButton* addBackLink(QWidget* page)
{
    auto* back = new QPushButton(QStringLiteral("< 返回"), page);
    back->setObjectName(QStringLiteral("pushButtonBack"));
    back->setFocusPolicy(Qt::NoFocus);
    back->setCursor(Qt::PointingHandCursor);
    back->setGeometry(40, 40, 80, 24);
    return back;
}

QLabel* addNote(QWidget* page, const QString& text, int y)
{
    auto* note = new QLabel(text, page);
    note->setObjectName(QStringLiteral("labelNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    // Two 20 px margins leave 300 px; longer text wraps within the 44 px height.
    note->setGeometry(20, y, kPageWidth - 40, 44);
    return note;
}

} // namespace LoginPageFrame
