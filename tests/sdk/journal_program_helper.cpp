// A program that uses the library without the test support: prints the
// journal's mode and how many of its calls the journal kept.
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    CZelSignalHelper::GetInstance()->SetPublicParam(2);
    CZelSignalHelper::GetInstance()->SetPublicParam(3);
    std::printf("%s %d\n", ZelSim::journalMode() == ZelSim::JournalMode::On ? "on" : "off",
                ZelSim::callCount(QStringLiteral("CZelSignalHelper::SetPublicParam")));
    ZelSim::reset();
    return 0;
}
