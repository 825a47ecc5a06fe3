#pragma once
// A log line whose text is already whole, handed to the message handler as
// it is. qInfo() << text builds a QDebug and its QTextStream only to pass
// the same text on, which on a hot line costs more than making the text.
// The line goes Qt's own way from there, as a QDebug's would: with the call
// site's file, line and function, in the default category, which drops it
// while that category's switch for the type is off.

#include <QString>
#include <QtGlobal>

#define ZEL_LOG_TEXT(type, text)                                                                                 \
    qt_message_output((type),                                                                                    \
                      QMessageLogContext(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "default"), \
                      (text))

// qInfo().noquote() << text
#define ZEL_INFO_TEXT(text) ZEL_LOG_TEXT(QtInfoMsg, text)
