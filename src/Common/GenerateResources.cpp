/*
 * Turns style sheet templates into sheets for the current skin and hands out the same colours one
 * by one. LoadQss reads a file, replaces the kTokens placeholders and the font names, and rejects
 * the result if a "#name" that is no colour is left in a declaration. The skin is read from
 * QGlobalFunc::m_bIsNewSkin at the moment of the call, so after a change of skin sheets must be
 * loaded and colours fetched again. The font family written into the sheets is one that
 * installFontSubstitutions gives fallbacks for.
 */
#include "Common/GenerateResources.h"

#include "QGlobalFunc.h"

#include <QDebug>
#include <QFile>
#include <QFont>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <mutex>

// Q_INIT_RESOURCE declares a function, so it must be used outside any namespace. call_once lets
// repeated calls, from whatever thread, register the resources once.
void initCommonResources()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(resources_common); });
}

// Qt turns to a substitute when the named family is not installed, and tries them in list order.
// insertSubstitutions adds to what a family already has.
void installFontSubstitutions()
{
    const QStringList cjk{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK")};
    for (const QString& family :
         {QStringLiteral("PingFangSC-Regular"), QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei")})
        QFont::insertSubstitutions(family, cjk);
}

namespace {

bool lightSkin()
{
    return QGlobalFunc::m_bIsNewSkin;
}

QString pick(const char* light, const char* dark)
{
    return QString::fromLatin1(lightSkin() ? light : dark);
}

// One placeholder and its text for each skin. Replacement is by plain substring, so a token that
// begins with another must stand before it: "#xiala" would eat the front of a later "#xialabig".
struct PaletteToken {
    const char* token;
    const char* light;
    const char* dark;   // null: left in the text
};

// In the order the loader replaces them. The dark palette gives "#SPAFB1B3"
// the grey its name spells: left in the text it would be no colour at all.
const PaletteToken kTokens[] = {
    {"#dlgbkcolor", "#FFFFFF", "#2A2E36"},
    {"#dlgbk2color", "#FFFFFF", "#ED2A2E36"},
    {"#widgetbkcolor", "#F7F7F7", "#2A2E36"},
    {"#popdlgbkcolor", "#FFFFFF", "#383C44"},
    {"#tabbkcolor", "#EBEBEC", "#2A2E36"},
    {"#fontcolor", "#262626", "#E6E9ED"},
    {"#ExitFontcolor", "#EE4D4B", "#EE4D4B"},
    {"#lightfontcolor", "#595959", "#E0E0E0"},
    {"#btnokcolor", "#00AAA6", "#5998FF"},
    {"#disablebtnokcolor", "#6600AAA6", "#665998FF"},
    {"#hoverbtnokcolor", "#14B0AC", "#69A2FF"},
    {"#pressedbtnokcolor", "#009895", "#4F88E5"},
    {"#btncancelcolor", "#E0E0E0", "#565E6C"},
    {"#btncancelbordercolor", "#E0E0E0", "#565E6C"},
    {"#btncancelnormalcolor", "transparent", "#565E6C"},
    {"#btncancelhovercolor", "#F7F7F7", "#565E6C"},
    {"#btncancelpressedcolor", "#F0F0F0", "#565E6C"},
    {"#disalbebtncancelcolor", "#66E0E0E0", "#66565E6C"},
    {"#msgbkcolor", "#FFFFFF", "#4B4F58"},
    {"#cbobkcolor", "#E0E0E0", "#4B4F58"},
    {"#tipfontcolor", "#BFBFBF", "#4B4F58"},
    {"#SPAFB1B3", "#595959", "#AFB1B3"},
    {"#xiala", "xialasanjiao_2x", "xialajiantou_try"},
    {"#cboselected", "combox_select_blue3X", "selected"},
    {"#ImgPath/", ":/Image/skin2/", ":/Image/"},
};

// The digits come without their '#'. The lengths are those QColor reads: RGB, RRGGBB, AARRGGBB,
// and three or four digits per channel, so "ED2A2E36" passes and a four-digit "FFFF" does not.
bool isHexColour(const QStringRef& digits)
{
    static const int kLengths[] = {3, 6, 8, 9, 12};
    if (std::find(std::begin(kLengths), std::end(kLengths), digits.size()) == std::end(kLengths))
        return false;
    return std::all_of(digits.begin(), digits.end(), [](QChar c) {
        const ushort u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    });
}

// The first "#name" inside a declaration block that is no hex colour, or an
// empty string. Selectors ("QFrame#frame") and comments are not looked at;
// a sheet without braces is one declaration block.
QString firstUnknownToken(const QString& qstrQss)
{
    // In "QFrame#frame { color: #fontcolour; }" the first '#' is at depth 0 and passed over; the
    // second is at depth 1, so "#fontcolour" is returned. Without this flag a bare "color:
    // #fontcolour" would never reach depth 1 and would go unchecked.
    const bool bBlocks = qstrQss.contains(QLatin1Char('{'));
    int iDepth = 0;
    for (int i = 0; i < qstrQss.size(); ++i) {
        const QChar c = qstrQss.at(i);
        if (c == QLatin1Char('/') && i + 1 < qstrQss.size() && qstrQss.at(i + 1) == QLatin1Char('*')) {
            const int iEnd = qstrQss.indexOf(QLatin1String("*/"), i + 2);
            if (iEnd < 0)
                break;
            // This is the closing '/', so the loop's own step lands behind the comment.
            i = iEnd + 1;
        } else if (c == QLatin1Char('{')) {
            ++iDepth;
        } else if (c == QLatin1Char('}')) {
            // A stray '}' must not take the depth below 0, or the next block would count as
            // outside and go unchecked.
            iDepth = qMax(0, iDepth - 1);
        } else if (c == QLatin1Char('#') && (!bBlocks || iDepth > 0)) {
            int j = i + 1;
            while (j < qstrQss.size() && (qstrQss.at(j).isLetterOrNumber() || qstrQss.at(j) == QLatin1Char('_')))
                ++j;
            const QStringRef digits = qstrQss.midRef(i + 1, j - i - 1);
            if (!isHexColour(digits))
                return qstrQss.mid(i, j - i);
            i = j - 1;
        }
    }
    return QString();
}

} // namespace

GenerateResources::GenerateResources() = default;

GenerateResources::GenerateResources(QWidget* pWidget, const QString& qstrPath)
{
    if (pWidget)
        pWidget->setStyleSheet(LoadQss(qstrPath));
}

QString GenerateResources::LoadQss(const QString& qstrPath)
{
    // A path into these resources does not exist until they are registered, so this comes before
    // the exists() test.
    initCommonResources();
    if (qstrPath.isEmpty() || !QFile::exists(qstrPath)) {
        qWarning() << "[APP]LoadQss no such style sheet:" << qstrPath;
        return QString();
    }
    QFile file(qstrPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "[APP]LoadQss cannot read style sheet:" << qstrPath;
        return QString();
    }
    QString qstrQss = QString::fromUtf8(file.readAll());
    file.close();

    const bool bLight = lightSkin();
    // Case is ignored, so "#FontColor" is found too. On the light skin "#btnokcolor" becomes
    // "#00AAA6" and "url(#ImgPath/a.png)" becomes "url(:/Image/skin2/a.png)".
    for (const PaletteToken& token : kTokens) {
        const char* value = bLight ? token.light : token.dark;
        if (value)
            qstrQss.replace(QLatin1String(token.token), QLatin1String(value), Qt::CaseInsensitive);
    }
    for (const QString& family : {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei")})
        qstrQss.replace(family, GetFontFamily(), Qt::CaseInsensitive);

    // A token left over would reach Qt as a broken colour; better no sheet at all.
    const QString qstrUnknown = firstUnknownToken(qstrQss);
    if (!qstrUnknown.isEmpty()) {
        qWarning() << "[APP]LoadQss unknown placeholder" << qstrUnknown << "in" << qstrPath;
        return QString();
    }
    return qstrQss;
}

// Gives -1 for no widget, else 0, even when the sheet could not be loaded: the widget then gets an
// empty sheet and loses the one it had.
int GenerateResources::LoadQss(QWidget* pWidget, const QString& qstrPath)
{
    if (!pWidget)
        return -1;
    pWidget->setStyleSheet(LoadQss(qstrPath));
    return 0;
}

// Qt matches property selectors such as [css="..."] when a widget is polished, so setting the
// property alone would not restyle it; unpolish and polish have the rules matched again.
void GenerateResources::SetNamedQss(QWidget* pWidget, const QString& qstrName)
{
    if (!pWidget)
        return;
    pWidget->setProperty("css", qstrName);
    pWidget->style()->unpolish(pWidget);
    pWidget->style()->polish(pWidget);
}

void GenerateResources::ClearNamedQss(QWidget* pWidget)
{
    SetNamedQss(pWidget, QString(""));
}

// The colour pairs here repeat those of kTokens, as this one does "#dlgbkcolor"; a colour changed
// in one place must be changed in the other, or the two drift apart. GetBoxOutlineColor's pair has
// no token.
QString GenerateResources::GetDlgBkColor() { return pick("#FFFFFF", "#2A2E36"); }
QString GenerateResources::GetDlgBkColorWithApha() { return pick("#FFFFFF", "#ED2A2E36"); }
QString GenerateResources::GetWidgetBkColor() { return pick("#F7F7F7", "#2A2E36"); }
// The edge of a prompt: it stands out from the window under it, of the
// same colour or not.
// bLight: a white box whatever the skin.
QString GenerateResources::GetBoxOutlineColor(bool bLight)
{
    return bLight ? QStringLiteral("#D5D9DF") : pick("#D5D9DF", "#5A5F6A");
}
QString GenerateResources::GetPopDlgBkColor() { return pick("#FFFFFF", "#383C44"); }
QString GenerateResources::GetTabBkColor() { return pick("#EBEBEC", "#2A2E36"); }
QString GenerateResources::GetFontColor(bool bLight)
{
    return bLight ? QStringLiteral("#262626") : pick("#262626", "#E6E9ED");
}
QString GenerateResources::GetFontColorExit() { return QStringLiteral("#EE4D4B"); }
QString GenerateResources::GetFontColorLight() { return pick("#595959", "#E0E0E0"); }
QString GenerateResources::GetBtnOkColor() { return pick("#00AAA6", "#5998FF"); }
QString GenerateResources::GetBtnOkColorNormal() { return GetBtnOkColor(); }
QString GenerateResources::GetBtnOkDisableColor() { return pick("#6600AAA6", "#665998FF"); }
QString GenerateResources::GetBtnOkColorHover() { return pick("#14B0AC", "#69A2FF"); }
QString GenerateResources::GetBtnOkColorPressed() { return pick("#009895", "#4F88E5"); }
QString GenerateResources::GetBtnCancelColor() { return pick("#E0E0E0", "#565E6C"); }
QString GenerateResources::GetBtnCancelColorBorder(bool bLight)
{
    return bLight ? QStringLiteral("#E0E0E0") : pick("#E0E0E0", "#565E6C");
}
QString GenerateResources::GetBtnCancelColorNormal(bool bLight)
{
    return bLight ? QStringLiteral("transparent") : pick("transparent", "#565E6C");
}
QString GenerateResources::GetBtnCancelColorHover() { return pick("#F7F7F7", "#565E6C"); }
QString GenerateResources::GetBtnCancelColorPressed() { return pick("#F0F0F0", "#565E6C"); }
QString GenerateResources::GetBtnCancelDisableColor() { return pick("#66E0E0E0", "#66565E6C"); }
QString GenerateResources::GetFontColorTip() { return pick("#BFBFBF", "#4B4F58"); }
QString GenerateResources::GetMsgBkColor() { return pick("#FFFFFF", "#4B4F58"); }

QFont GenerateResources::GeFont(int iSize)
{
    // Pixels, as the style sheets size every other text: a point is a
    // pixel only at 72 dpi, and a painted 14 would outgrow the labels.
    Q_UNUSED(iSize)
    QFont font(GetFontFamily());
    font.setPixelSize(14);
    return font;
}

// LoadQss writes this name over both YaHei names, so a different family here needs its own entry
// in installFontSubstitutions.
QString GenerateResources::GetFontFamily()
{
    return QStringLiteral("PingFangSC-Regular");
}

int GenerateResources::GetTitleMargin()
{
    return 16;
}
