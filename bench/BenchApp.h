#pragma once
// The application a bench of the whole program runs in: the offscreen
// platform unless another is asked, no desktop integration, a private
// user-data folder that goes with the bench, no upload ticks and the
// start-up hooks, all before the QApplication that comes last.

#include "BenchRoom.h"

#include <QApplication>
#include <QTemporaryDir>

namespace BenchRoom {

class BenchApp {
public:
    BenchApp(int& argc, char* argv[]) : m_app(prepared(m_dir, argc), argv) {}

    QApplication& app() { return m_app; }

private:
    static int& prepared(const QTemporaryDir& dir, int& argc)
    {
        qputenv("ZELMEETING_NO_DESKTOP", "1");
        prepareProcess(dir);
        return argc;
    }

    // Declared first: the folder is there before the application starts and
    // outlives it.
    QTemporaryDir m_dir;
    QApplication m_app;
};

} // namespace BenchRoom
