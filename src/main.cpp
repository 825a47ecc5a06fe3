#include "ZelMeetingDLL.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    CZelSignalListener::GetInstance();
    CGlobal::Instance();
    return app.exec();
}
