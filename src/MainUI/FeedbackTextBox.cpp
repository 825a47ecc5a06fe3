/*
 * Styles a problem text box and keeps its length and colour in step with its content; the caller
 * connects textChanged to restyle(), since setUp() does not.
 */
#include "MainUI/FeedbackTextBox.h"

#include "QGlobalFunc.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextEdit>

namespace FeedbackTextBox {

void setUp(QTextEdit* edit)
{
    // Pasted text loses its formatting, so it cannot override the colours set here.
    edit->setAcceptRichText(false);
    edit->setPlaceholderText(QCoreApplication::translate("FeedbackTextBox", "详细描述遇到的问题"));
    edit->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{width:8px;background:transparent;padding-top:0px;padding-bottom:0px;padding-left:0px;"
        "padding-right:0px;border-left:0px solid "
        "#d7d7d7;}QScrollBar::handle:vertical{background:#BCBDBF;border-radius:4px;}QScrollBar::handle:vertical:"
        "hover{background:#BCBDBF;}QScrollBar::add-line:vertical{background:transparent;}QScrollBar::sub-line:"
        "vertical{background:transparent;}"));
    // No textChanged has come yet, so the empty box gets its grey start here.
    restyle(edit);
}

void restyle(QTextEdit* edit)
{
    QGlobalFunc::SetTextEditMaxLength(edit, kMaxChars);
    const QString style = QStringLiteral("background-color: #F2F4F6;border: none;font-family: "
                                         "PingFangSC-Regular;border-radius:4px;font-size: 14px;") +
                          (edit->toPlainText().isEmpty() ? QStringLiteral("color:gray;")
                                                         : QStringLiteral("color:#2B2F37;"));
    // This runs on each text change; comparing first avoids a costly restyle while the colour
    // stays the same.
    if (edit->styleSheet() != style)
        edit->setStyleSheet(style);
}

} // namespace FeedbackTextBox
