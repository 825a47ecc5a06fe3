#pragma once
// The program's application object: reads a command-line invitation, filters
// every event of the process and keeps exceptions from ending the program.

#include <QApplication>
#include <QString>

class QMyGlobalApplication : public QApplication {
    Q_OBJECT
public:
    QMyGlobalApplication(int& argc, char** argv);

    // Records a "ruzodozad:" invitation in the library's settings object.
    void parseCmdParam(int argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Keeps the two newest crash-text files of the log folder.
    static void DelCrashFile();

    // A click on the dock icon reaches the program only as an activation
    // (macOS). Elsewhere every return of the focus activates the program, and
    // that is no request for a window.
#ifdef Q_OS_MACOS
    static constexpr bool kActivationIsDockClick = true;
#else
    static constexpr bool kActivationIsDockClick = false;
#endif
};

// Values of a "ruzodozad:" invitation ("…id=<number>;password=<pwd>;"). Keys
// match case-insensitively and whole; values keep their letter case.
QString GetRoomId(const QString& text);
QString GetRoomPassword(const QString& text);
bool sortByFileName(const QString& a, const QString& b);
