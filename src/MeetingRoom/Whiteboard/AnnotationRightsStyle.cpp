/*
 * Builds the light-palette style sheets of a Cancel and an OK button from the shared colour table
 * and applies them at once. Both go through one helper that sets the sheet and makes the style
 * evaluate the button again.
 */
#include "MeetingRoom/Whiteboard/AnnotationRightsStyle.h"

#include "Common/GenerateResources.h"

#include <QAbstractButton>
#include <QStyle>

namespace {

// Both pointers must be valid, as nothing here tests for null. Unpolish followed by polish drops
// what the style had set up for the button and sets it up anew under the new sheet.
void repolishAnnotationButton(QAbstractButton* pButton, const QString& qstrSheet)
{
    pButton->setStyleSheet(qstrSheet);
    pButton->style()->unpolish(pButton);
    pButton->style()->polish(pButton);
}

} // namespace

namespace AnnotationRightsStyle {

void applyLightButtons(QAbstractButton* pCancel, QAbstractButton* pOk)
{
    // The selectors name QToolButton, so a button of another class would keep its look. %1 to %5
    // are border, text, normal, hover and pressed colour, in the order of the arguments.
    repolishAnnotationButton(
        pCancel, QStringLiteral("QToolButton{border:1px solid %1;color:%2;background-color:%3;font-size:14px;"
                                "border-radius:4px;}QToolButton:hover{background-color:%4;}"
                                "QToolButton:pressed{background-color:%5;}")
                     .arg(GenerateResources::GetBtnCancelColorBorder(false), GenerateResources::GetFontColorLight(),
                          GenerateResources::GetBtnCancelColorNormal(false), GenerateResources::GetBtnCancelColorHover(),
                          GenerateResources::GetBtnCancelColorPressed()));
    repolishAnnotationButton(pOk, QStringLiteral("QToolButton{border:none;color:#FFFFFF;background-color:%1;"
                                                 "font-size:14px;border-radius:4px;}QToolButton:hover{background-"
                                                 "color:%2;}QToolButton:pressed{background-color:%3;}")
                                      .arg(GenerateResources::GetBtnOkColor(), GenerateResources::GetBtnOkColorHover(),
                                           GenerateResources::GetBtnOkColorPressed()));
}

} // namespace AnnotationRightsStyle
