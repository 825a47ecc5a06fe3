#pragma once
// The two colour palettes of the client and the style-sheet loader.
//
// Exactly one palette is used for a whole run: the light one while
// QGlobalFunc::m_bIsNewSkin is true (started by the chat application), the
// dark one otherwise. Every getter and every load reads the flag at the time
// of the call; nothing is cached.
//
// Style sheets under ":/qss/" carry placeholder tokens ("#dlgbkcolor",
// "#ImgPath/", ...) where a palette colour or the skin's image prefix
// belongs; LoadQss fills them. Run-time looks go through named states: the
// dynamic property "css", matched by selectors such as
// "QFrame#frame[css=meetingroom]".

#include <QFont>
#include <QString>

class QWidget;

// Registers the resources of the common kit (style sheets, images) that live
// in the static core library. Idempotent; the loader calls it itself.
void initCommonResources();

// Maps the font families the style sheets name ("PingFangSC-Regular",
// "微软雅黑", "Microsoft YaHei") to a CJK family present on the system.
// Called once at program start, after the application object exists.
void installFontSubstitutions();

class GenerateResources {
public:
    GenerateResources();
    // Loads the style sheet at qstrPath and sets it on pWidget (nothing for a
    // null widget). Used as a one-line temporary in window constructors.
    GenerateResources(QWidget* pWidget, const QString& qstrPath);

    // The processed style sheet; empty (and a log line) when the path does
    // not exist, cannot be read or leaves an unknown placeholder.
    static QString LoadQss(const QString& qstrPath);
    // Applies the processed sheet to pWidget; -1 for a null widget, else 0.
    int LoadQss(QWidget* pWidget, const QString& qstrPath);

    // Named states: sets the dynamic property "css" and re-polishes the widget.
    static void SetNamedQss(QWidget* pWidget, const QString& qstrName);
    static void ClearNamedQss(QWidget* pWidget);

    // ---- Palette colours ("#RRGGBB", "#AARRGGBB" or "transparent") ----
    static QString GetDlgBkColor();
    static QString GetDlgBkColorWithApha();
    static QString GetWidgetBkColor();
    static QString GetPopDlgBkColor();
    static QString GetBoxOutlineColor(bool bLight = false);
    static QString GetTabBkColor();
    // bLight: the light value whatever the palette.
    static QString GetFontColor(bool bLight = false);
    static QString GetFontColorExit();
    static QString GetFontColorLight();
    static QString GetBtnOkColor();
    static QString GetBtnOkColorNormal();
    static QString GetBtnOkDisableColor();
    static QString GetBtnOkColorHover();
    static QString GetBtnOkColorPressed();
    static QString GetBtnCancelColor();
    static QString GetBtnCancelColorBorder(bool bLight = false);
    static QString GetBtnCancelColorNormal(bool bLight = false);
    static QString GetBtnCancelColorHover();
    static QString GetBtnCancelColorPressed();
    static QString GetBtnCancelDisableColor();
    static QString GetFontColorTip();
    // A received chat bubble.
    static QString GetMsgBkColor();

    // ---- Fonts and metrics ----
    // "PingFangSC-Regular" at 14 points, whatever the argument.
    static QFont GeFont(int iSize);
    static QString GetFontFamily();
    // Top offset (px) of the attendee panel's title label.
    static int GetTitleMargin();
};
