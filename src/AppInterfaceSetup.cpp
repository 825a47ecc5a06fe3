#include "AppInterfaceSetup.h"

#include "Common/GenerateResources.h"
#include "Common/QtTranslations.h"
#include "HubFont.h"
#include "Login/LoginHostResources.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

namespace {
constexpr int kInterfaceFontPixels = 13;
} // namespace

QIcon programIcon()
{
    // Read once: the file holds every size, all decoded when it is read. Never
    // freed, so that no picture outlives the application that made it.
    static const QIcon* const s_pIcon = [] {
        initLoginHostResources();
        return new QIcon(QStringLiteral(":/QZelMeeting.ico"));
    }();
    return *s_pIcon;
}

void setUpInterface()
{
    // The interface's font families are not on Linux: map them to the CJK fonts.
    installFontSubstitutions();
    QFont font;
    SetDefaultFontFamily(font);
    // The size the forms were drawn for, whatever the desktop's own default
    // (9 pt here, 11 pt elsewhere): widgets without a size in their style
    // sheet then look the same everywhere.
    font.setPixelSize(kInterfaceFontPixels);
    QApplication::setFont(font);
    // Windows without an icon of their own take this one.
    QApplication::setWindowIcon(programIcon());
    QtTranslations::install();
}
