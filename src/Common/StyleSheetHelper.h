#pragma once
// Edits single declarations ("name: value;") inside a style-sheet text, so a
// widget's look can change one property without rebuilding its whole sheet.
//
// A declaration is found by the property name followed by optional blanks, a
// colon and everything up to the first ";" on the same line. The name is
// matched as a substring: "radius" also finds "border-top-left-radius". A
// declaration without its closing ";" is not found.

#include <QString>

class QWidget;

class StyleSheetHelper {
public:
    StyleSheetHelper() = default;
    // Starts from a copy of the widget's current sheet (empty for null).
    explicit StyleSheetHelper(const QWidget* pWidget);

    void setStyleSheet(const QString& qstrStyleSheet) { m_qstrStyleSheet = qstrStyleSheet; }
    QString styleSheet() const { return m_qstrStyleSheet; }

    // Rewrites every copy of the first declaration of qstrName found to
    // "name: value;", or appends "name:value;" on a new line when none is.
    void addProp(const QString& qstrName, const QString& qstrValue);
    // Removes every copy of the first declaration of qstrName found.
    void deleteProp(const QString& qstrName);

    // Sets the four corner radii (px) in the widget's own sheet; nothing for
    // a null widget.
    void setBorderRadius(QWidget* pWidget, int iTopLeft, int iTopRight, int iBottomLeft, int iBottomRight);

    // Self-check: rewrites "border" in a sheet that also declares a corner
    // radius, and logs the result.
    void test();

private:
    // The first declaration of qstrName, or an empty text.
    QString findDeclaration(const QString& qstrName) const;

    QString m_qstrStyleSheet;
};
