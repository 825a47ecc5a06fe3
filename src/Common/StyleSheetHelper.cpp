/*
 * Edits a style sheet as plain text: one regular-expression search finds a declaration, and adding
 * or deleting a property then works on the exact text that search returned. The edits stay in the
 * helper's own copy; only setBorderRadius writes a sheet back to a widget.
 */
#include "Common/StyleSheetHelper.h"

#include <QDebug>
#include <QRegularExpression>
#include <QWidget>

StyleSheetHelper::StyleSheetHelper(const QWidget* pWidget)
    : m_qstrStyleSheet(pWidget ? pWidget->styleSheet() : QString())
{
}

QString StyleSheetHelper::findDeclaration(const QString& qstrName) const
{
    // With an empty name the pattern would begin at the colon and match part of whatever
    // declaration comes first.
    if (qstrName.isEmpty())
        return QString();
    // Escaped: a name is a plain text, never a pattern.
    const QRegularExpression re(QRegularExpression::escape(qstrName) + QStringLiteral("(\\s)*?:.*?;"));
    const QRegularExpressionMatch match = re.match(m_qstrStyleSheet);
    if (!match.hasMatch())
        return QString();
    qDebug() << "[APP]StyleSheetHelper found:" << match.capturedTexts();
    return match.captured(0);
}

void StyleSheetHelper::addProp(const QString& qstrName, const QString& qstrValue)
{
    if (qstrName.isEmpty()) {
        qWarning("[APP]StyleSheetHelper::addProp without a property name");
        return;
    }
    const QString qstrFound = findDeclaration(qstrName);
    // An empty result must not reach replace(), where an empty search text matches between all
    // characters.
    if (qstrFound.isEmpty())
        m_qstrStyleSheet += QLatin1Char('\n') + qstrName + QLatin1Char(':') + qstrValue + QLatin1Char(';');
    else
        m_qstrStyleSheet.replace(qstrFound, qstrName + QStringLiteral(": ") + qstrValue + QLatin1Char(';'));
}

void StyleSheetHelper::deleteProp(const QString& qstrName)
{
    const QString qstrFound = findDeclaration(qstrName);
    if (!qstrFound.isEmpty())
        m_qstrStyleSheet.remove(qstrFound);
}

void StyleSheetHelper::setBorderRadius(QWidget* pWidget, int iTopLeft, int iTopRight, int iBottomLeft,
                                       int iBottomRight)
{
    qDebug() << "setBorderRadius ";
    if (!pWidget) {
        qWarning("[APP]StyleSheetHelper::setBorderRadius without a widget");
        return;
    }
    // Drops any text held before, so the edits start from the widget's current sheet; all four
    // radii are then applied with one setStyleSheet call.
    m_qstrStyleSheet = pWidget->styleSheet();
    qDebug() << "before " << m_qstrStyleSheet;
    const auto px = [](int iValue) { return QStringLiteral("%1px").arg(iValue); };
    addProp(QStringLiteral("border-top-left-radius"), px(iTopLeft));
    addProp(QStringLiteral("border-top-right-radius"), px(iTopRight));
    addProp(QStringLiteral("border-bottom-left-radius"), px(iBottomLeft));
    addProp(QStringLiteral("border-bottom-right-radius"), px(iBottomRight));
    pWidget->setStyleSheet(m_qstrStyleSheet);
    qDebug() << "after " << pWidget->styleSheet();
}

void StyleSheetHelper::test()
{
    m_qstrStyleSheet = QStringLiteral("border-bottom-right-radius : asdfsa2 2px ;border: 1px solid #ffffff ;");
    // The first "border" is followed by "-", not blanks or a colon, so only "border: 1px solid
    // #ffffff ;" is rewritten.
    addProp(QStringLiteral("border"), QStringLiteral("2px solid #000000"));
    qDebug() << m_qstrStyleSheet;
}
