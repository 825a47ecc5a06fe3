/*
 * Names and places a page picture, runs the kit's capture so that its result is known, and tells
 * the user about it. A save takes its path from prepare(), hands it to capture() with a callback
 * that writes there, and passes the result to announce(). keepOutOfPictures() works apart from
 * these, driven by the hub's signals.
 */
#include "MeetingRoom/Whiteboard/WhiteboardPageSave.h"

#include "Common/Toast.h"
#include "QGlobalData.h"
#include "PlatformOperateMac.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace WhiteboardPageSave {

QString prepare(int iPage)
{
    // The name is exact to the second only, so two saves of one page within a second share it;
    // capture() allows for that.
    const QString qstrFile = QStringLiteral("%1_page%2.png")
                                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")))
                                 .arg(iPage);
    const QString qstrFolder = QStringLiteral("%1/wbcapture/")
                                   .arg(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    qInfo() << "[APP]sigWBBtnPressSave, qstrWBCapture:" << qstrFolder;
    QGlobalData& hub = QGlobalData::Instance();
    hub.m_bWBPageSaved = true;
    hub.m_qstrWBPagePath = qstrFolder;
    QDir().mkpath(qstrFolder);
    return qstrFolder + qstrFile;
}

bool capture(const QString& qstrPath, const std::function<void()>& take)
{
    const QString qstrAside = qstrPath + QStringLiteral(".earlier");
    // QFile::rename does not overwrite, so a leftover aside file must go before the earlier
    // picture can take its name.
    QFile::remove(qstrAside);
    const bool bHadEarlier = QFileInfo(qstrPath).isFile() && QFile::rename(qstrPath, qstrAside);
    take();
    const bool bWritten = QFileInfo(qstrPath).isFile();
    if (bHadEarlier) {
        if (bWritten)
            QFile::remove(qstrAside);
        else
            QFile::rename(qstrAside, qstrPath);
    }
    return bWritten;
}

void keepOutOfPictures(QWidget* pWindow)
{
    QGlobalData& hub = QGlobalData::Instance();
    // With pWindow as the context, Qt drops both connections when the window is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(&hub, &QGlobalDataSignals::sigWBBtnPressSave, pWindow, [pWindow](QWidget*) {
        if (pWindow->isVisible())
            GetCGWndIDByQWidgetPtr(pWindow, true, false);
    });
    QObject::connect(&hub, &QGlobalDataSignals::sigWBBtnPressSaveEnd, pWindow, [pWindow] {
        if (pWindow->isVisible())
            GetCGWndIDByQWidgetPtr(pWindow, false, false);
    });
}

Outcome announce(bool bSaved, QWidget* pOver)
{
    Outcome out;
    out.bSaved = bSaved;
    if (!out.bSaved)
        qWarning() << "[APP]sigWBBtnPressSave: no picture was written";
    out.pToast = roomToast(out.bSaved ? QCoreApplication::translate("DlgWhiteBoard", "当前页面内容已保存到图片文件夹中")
                                      : QCoreApplication::translate("DlgWhiteBoard", "当前页面保存失败，请重试"),
                           pOver);
    return out;
}

} // namespace WhiteboardPageSave
