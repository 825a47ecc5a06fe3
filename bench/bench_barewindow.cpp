// The yardstick of bench_startup: a bare Qt Widgets program that shows one
// window, with the same first-window report as the client.

#include "Common/FirstWindowReport.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FirstWindowReport::installIfAsked();
    QWidget window;
    window.resize(400, 300);
    window.show();
    return app.exec();
}
