#include "QMyGlobalApplication.h"

#include "AppStartup.h"
#include "CGlobal.h"
#include "Common/LogMask.h"
#include "Component/WindowKind.h"
#include "Controller/MeetingController.h"
#include "IPCThread.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "SchemeUrl.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QErrorMessage>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QWizard>
#include <QFile>
#include <QFileOpenEvent>
#include <QKeyEvent>

#include <algorithm>
#include <exception>

namespace {

const QString kInvitePrefix = QStringLiteral("ruzodozad:");

// The value of the last "key=value;" field of the invitation whose key equals
// key (case-insensitive); empty when there is none. A value must end with ";".
QString inviteField(const QString& text, const QString& key)
{
    QString body = text;
    if (body.startsWith(kInvitePrefix, Qt::CaseInsensitive))
        body = body.mid(kInvitePrefix.size());
    const QStringList fields = body.split(QLatin1Char(';'));
    QString value;
    // The part after the last ";" is not terminated and does not count.
    for (int i = 0; i + 1 < fields.size(); ++i) {
        const QString& field = fields[i];
        const int eq = field.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        // The key may follow a "?" or "&" left by a URL-style argument.
        QString k = field.left(eq).trimmed();
        const int sep = std::max(k.lastIndexOf(QLatin1Char('?')), k.lastIndexOf(QLatin1Char('&')));
        if (sep >= 0)
            k = k.mid(sep + 1);
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            value = field.mid(eq + 1);
    }
    return value;
}

// A link the desktop opens with the program: it is handed over to the
// running instance later, and is no invalid argument.
bool isSchemeLink(const QString& text)
{
    switch (SchemeUrl::route(text)) {
    case SchemeUrl::Kind::Lumo:
        return SchemeUrl::parseLumo(text).has_value();
    case SchemeUrl::Kind::Kestrove:
        return SchemeUrl::parseKestrove(text).has_value();
    default:
        return false;
    }
}

// A key for a widget's native window goes on to a widget of that window,
// where it is judged.
bool judgedAtItsWidget(const QObject* receiver)
{
    return receiver && receiver->isWindowType() && receiver->inherits("QWidgetWindow");
}

// Qt's own dialogs and pop-ups answer Return, Enter and Escape themselves
// (save, pick, cancel, close): the program's rule for those keys is for
// its meeting windows.
bool keepsStandardKeys(const QObject* receiver)
{
    if (!receiver || !receiver->isWidgetType())
        return false;
    const QWidget* window = static_cast<const QWidget*>(receiver)->window();
    return window->windowType() == Qt::Popup || qobject_cast<const QFileDialog*>(window)
        || qobject_cast<const QMessageBox*>(window) || qobject_cast<const QColorDialog*>(window)
        || qobject_cast<const QFontDialog*>(window) || qobject_cast<const QInputDialog*>(window)
        || qobject_cast<const QProgressDialog*>(window) || qobject_cast<const QErrorMessage*>(window)
        || qobject_cast<const QWizard*>(window);
}

// The keys an open list or menu answers: Escape closes it, Return chooses,
// the arrows move in it.
bool isListKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up
        || key == Qt::Key_Down;
}

// A dialog of ours (a prompt or form set up as a dialog) judges Escape
// itself, as Qt's own do: by default it closes without an answer. One built
// on a plain widget has no such default and is closed as a QDialog would
// be, hidden. What a QDialog leaves unanswered is announced as any other
// Escape. Null when the receiver is in no such dialog.
QWidget* dialogJudgingEscape(QObject* receiver)
{
    if (!receiver || !receiver->isWidgetType())
        return nullptr;
    QWidget* window = static_cast<QWidget*>(receiver)->window();
    if (WindowKind::kindOf(window) != WindowKind::Kind::Dialog || WindowKind::keepsEscape(window))
        return nullptr;
    return window;
}

} // namespace

QString GetRoomId(const QString& text) { return inviteField(text, QStringLiteral("id")); }

QString GetRoomPassword(const QString& text) { return inviteField(text, QStringLiteral("password")); }

bool sortByFileName(const QString& a, const QString& b) { return a < b; }

QMyGlobalApplication::QMyGlobalApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void QMyGlobalApplication::parseCmdParam(int argc, char** argv)
{
    CGlobal& g = CGlobal::Instance();
    if (argc > 1 && argv && argv[1]) {
        const QString arg = QString::fromLocal8Bit(argv[1]);
        if (arg.startsWith(kInvitePrefix, Qt::CaseInsensitive)) {
            g.m_bIsInvite = true;
            g.m_strRoomID = GetRoomId(arg).toStdString();
            g.m_qstrRoomPwd = GetRoomPassword(arg);
        } else if (!isSchemeLink(arg)) {
            qInfo("[APP]Invalid start app parameters");
        }
    }
    QString line = QStringLiteral("[APP] Application start, argc=%1, ").arg(argc);
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        line += QStringLiteral("arg%1=%2, ")
                    .arg(i)
                    .arg(AppStartup::argumentForLog(argc, argv, i, QString::fromLocal8Bit(argv[i]), {g.m_qstrRoomPwd}));
    line += QStringLiteral("isInvate=%1, roomid=%2, roomPwd=%3")
                .arg(g.m_bIsInvite ? 1 : 0)
                .arg(QString::fromStdString(g.m_strRoomID), LogMask::secret(g.m_qstrRoomPwd));
    qInfo().noquote() << line;
}

bool QMyGlobalApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        switch (event->type()) {
        case QEvent::MouseMove:
            if (qobject_cast<QAbstractButton*>(receiver))
                return true;
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (judgedAtItsWidget(receiver) || keepsStandardKeys(receiver))
                break;
            // Typed in an open list or menu, the key is its own; typed in the
            // box a list is open under, it goes to the list.
            if (QWidget* list = isListKey(key) ? WindowKind::listAnswering(receiver) : nullptr) {
                if (static_cast<QWidget*>(receiver)->window() == list)
                    break;
                return QApplication::notify(list, event);
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                const QString name = receiver ? receiver->objectName() : QString();
                if (name == QLatin1String("comboBox") || name == QLatin1String("lineEditMeetingName") ||
                    name == QLatin1String("cbxMeetingNumber"))
                    return true;
                if (MeetingController::Instance()->GetActiveMeetingDialog())
                    return true;
            } else if (key == Qt::Key_Escape) {
                if (QWidget* dialog = dialogJudgingEscape(receiver)) {
                    const bool handled = QApplication::notify(receiver, event);
                    if (event->isAccepted())
                        return handled;
                    if (!qobject_cast<QDialog*>(dialog)) {
                        dialog->hide();
                        return true;
                    }
                }
                emit QGlobalDataSignals::Instance().sigPressKeyEsc();
                return true;
            }
            break;
        }
        case QEvent::FileOpen: {
            qInfo("[APP]QEvent::FileOpen");
            const QUrl url = static_cast<QFileOpenEvent*>(event)->url();
            if (!url.isEmpty()) {
                const QString text = url.toString();
                qInfo().noquote() << "[APP]qstrUrl:" << SchemeUrl::maskForLog(text);
                QGlobalDataProcess* hub = &QGlobalDataProcess::Instance();
                if (!hub->m_pIPCThread) {
                    qInfo("new IPCThread");
                    hub->m_pIPCThread = new IPCThread;
                }
                hub->m_pIPCThread->SendSchemeStartApp(text);
            }
            return true;
        }
        case QEvent::ApplicationActivate:
            qInfo("Application activated via notify!");
            if (kActivationIsDockClick)
                emit QGlobalDataSignals::Instance().sigClickDockIcon();
            break;
        case QEvent::ApplicationDeactivate:
            qInfo("Application deactivated via notify!");
            emit QGlobalDataSignals::Instance().sigMeetingRoomComboxPopupHide();
            break;
        default:
            break;
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        qWarning() << "Exception catch:" << e.what();
    } catch (...) {
        qWarning("Caught unknown exception.");
    }
    return false;
}

void QMyGlobalApplication::DelCrashFile()
{
    const QDir dir(CGlobal::Instance().GetUserDataPath() + QStringLiteral("/log"));
    QStringList crashes;
    for (const QString& name : dir.entryList()) {
        const QString path = dir.absoluteFilePath(name);
        if (path.lastIndexOf(QLatin1String(".crash")) > 0)
            crashes << path;
    }
    std::sort(crashes.begin(), crashes.end(), sortByFileName);
    for (int i = 0; i + 2 < crashes.size(); ++i) {
        QFile::remove(crashes[i]);
        qInfo().noquote() << "[APP]delete crash file:" << crashes[i];
    }
}
