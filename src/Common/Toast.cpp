#include "Common/Toast.h"

#include "Common/AppWindows.h"
#include "Common/GenerateResources.h"
#include "Common/ToastBurst.h"
#include "Component/WindowKind.h"
#include "Dialog/LinkOpener.h"
#include "HubToasts.h"
#include "QGlobalDataSignals.h"

#include <QApplication>
#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QTextDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char kTipIcon[] = ":/Image/video/tishi_2x.png";

bool isShownWindow(const QWidget* pWidget)
{
    return pWidget && pWidget->isVisible();
}

QWidget* meetingRoomWindow()
{
    return AppWindows::meetingRoom();
}

QWidget* mainWindow()
{
    return AppWindows::mainWindow();
}

QWidget* loginWindow()
{
    return AppWindows::loginWindow();
}

QRect primaryScreenRect()
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    return pScreen ? pScreen->geometry() : QRect();
}

// Position and size the entry points place a toast against: the visible
// meeting room, else the visible main window, else the log-in window host.
// Before any of them exists (early start-up, tests) the primary screen.
QRect referenceRect()
{
    QWidget* pRef = meetingRoomWindow();
    if (!isShownWindow(pRef))
        pRef = mainWindow();
    if (!isShownWindow(pRef))
        pRef = loginWindow();
    if (pRef)
        return QRect(pRef->pos(), pRef->size());
    return primaryScreenRect();
}

// Where a widget lies on the screen; a window with its frame.
QRect screenRect(const QWidget* pWidget)
{
    return pWidget->isWindow() ? pWidget->frameGeometry() : QRect(pWidget->mapToGlobal(QPoint(0, 0)), pWidget->size());
}

// Centres the widget on pOver when it is shown, else on the visible, not
// minimised meeting room, else on the visible main window, else on the
// visible log-in window host, else on the screen that holds the meeting room
// (the primary screen without a room).
void centreOnReferenceWindow(QWidget* pWidget, const QWidget* pOver = nullptr)
{
    if (!pWidget)
        return;
    QRect rcRef;
    QWidget* pRoom = meetingRoomWindow();
    if (isShownWindow(pOver)) {
        rcRef = screenRect(pOver);
    } else if (isShownWindow(pRoom) && !pRoom->isMinimized()) {
        rcRef = QRect(pRoom->pos(), pRoom->size());
    } else if (QWidget* pMain = mainWindow(); isShownWindow(pMain)) {
        rcRef = QRect(pMain->pos(), pMain->size());
    } else if (QWidget* pLogin = loginWindow(); isShownWindow(pLogin)) {
        rcRef = QRect(pLogin->pos(), pLogin->size());
    } else {
        const QScreen* pScreen = pRoom ? pRoom->screen() : QGuiApplication::primaryScreen();
        rcRef = pScreen ? pScreen->geometry() : QRect();
    }
    pWidget->move(rcRef.x() + (rcRef.width() - pWidget->width()) / 2,
                  rcRef.y() + (rcRef.height() - pWidget->height()) / 2);
}

// Common part of showTip and showTipScreenCenter: a centred, stay-on-top,
// meeting-room styled toast of height 44.
Toast* makeCentredToast(const QString& qstrText, const QString& qstrIcon, int iExtraWidth)
{
    auto* pToast = new Toast(nullptr, true, false);
    pToast->setWorkingStyleSheet(ToastStyle_MeetingRoom);
    pToast->setText(qstrText);
    if (!qstrIcon.isEmpty())
        pToast->setImage(qstrIcon);
    pToast->adjustSize();
    pToast->setFixedSize(pToast->width() + iExtraWidth, 44);
    return pToast;
}

// The middle of the primary screen, or of the first other screen when
// primary is false and one exists.
QPoint screenCentre(bool bPrimary)
{
    QPoint ptCentre;
    const QScreen* pPrimary = QGuiApplication::primaryScreen();
    if (pPrimary) {
        const QRect rc = pPrimary->geometry();
        ptCentre = QPoint((rc.left() + rc.right()) / 2, (rc.top() + rc.bottom()) / 2);
    }
    if (!bPrimary) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (const QScreen* pScreen : screens) {
            if (pScreen != pPrimary) {
                const QRect rc = pScreen->geometry();
                ptCentre = QPoint((rc.left() + rc.right()) / 2, (rc.top() + rc.bottom()) / 2);
                break;
            }
        }
    }
    return ptCentre;
}

} // namespace

Toast::Toast(QWidget* parent, bool bCenterOnShow, bool bKeepWindowLevel)
    : PlacedAsShown(parent)
    , m_bCenterOnShow(bCenterOnShow)
{
    setupForm();

    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A notice of a few seconds: no focus, no entry in the task bar. Above
    // every window: it belongs to the window active when it shows, and a
    // dialog activated or raised after that (or one kept on top) would
    // cover it for its whole life. It has nothing to press: a press on it
    // goes to what lies beneath, which the user sees through it. Out of the
    // window manager's hands, as a tool tip is: the frame a reparenting
    // window manager puts round a managed window would take the press.
    WindowKind::setUp(this, WindowKind::Kind::Notice, QStringLiteral("提示"),
                      Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint,
                      6);

    GenerateResources(this, QStringLiteral(":/qss/Common/toast.qss"));
    m_pImageLabel->hide();

    // On the desktop this is where the native window would be lifted just
    // above the Dock; window managers here honour the stay-on-top hint of
    // the entry points instead.
    Q_UNUSED(bKeepWindowLevel)

    // Once the hub closes the toast its fade or timer must not ask again.
    connect(this, &Toast::on_close_event, this, [this] { m_bRemoveRequested = true; });
}

Toast::~Toast()
{
    // A toast can also die with its parent; the stack must not keep it.
    g_vecToast.removeAll(this);
}

void Toast::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Toast"));
    resize(400, 36);
    setMinimumSize(200, 20);
    setMaximumHeight(42);

    auto* pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(0, 0, 0, 0);
    pOuter->setSpacing(0);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    pOuter->addWidget(m_pFrame);

    auto* pRow = new QHBoxLayout(m_pFrame);
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->setSpacing(0);
    pRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pImageLabel = new QLabel(m_pFrame);
    m_pImageLabel->setObjectName(QStringLiteral("toastImageLabel"));
    m_pImageLabel->setMaximumSize(0, 0);
    pRow->addWidget(m_pImageLabel);

    m_pTextLabel = new QLabel(m_pFrame);
    m_pTextLabel->setObjectName(QStringLiteral("toastTextLabel"));
    m_pTextLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pTextLabel->setMinimumSize(16, 36);
    m_pTextLabel->setMaximumSize(16777215, 42);
    m_pTextLabel->setAlignment(Qt::AlignCenter);
    pRow->addWidget(m_pTextLabel);

    pRow->addItem(new QSpacerItem(18, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    setWindowTitle(QCoreApplication::translate("Toast", "Form"));
    m_pTextLabel->setText(QCoreApplication::translate("Toast", "TextLabel"));
}

// ---- Entry points ----

void Toast::showTip(const QString& qstrText, QWidget* pWidget, const QString& qstrIcon, int iMs)
{
    Q_UNUSED(pWidget)
    qDebug() << "[APP]showTip toastText:" << qstrText;
    ToastBurst::request([qstrText, qstrIcon, iMs] {
        const QRect rcRef = referenceRect();
        Toast* pToast = makeCentredToast(qstrText, qstrIcon, 0);
        pToast->move(rcRef.x() + (rcRef.width() - pToast->width()) / 2,
                     rcRef.y() + (rcRef.height() - pToast->height()) / 2);
        emit QGlobalDataSignals::Instance().sigToastAdd(pToast);
        pToast->showAnimation(iMs, true);
        return pToast;
    });
}

void Toast::showTipNew(QWidget* pWidget, const QString& qstrText, int iOffsetX, int iOffsetY,
                       const QString& qstrIcon, int iMs)
{
    Q_UNUSED(pWidget); Q_UNUSED(iOffsetX); Q_UNUSED(iOffsetY); Q_UNUSED(qstrIcon); Q_UNUSED(iMs);
    qDebug() << "[APP]showTipNew toastText:" << qstrText;
    showTip(qstrText, nullptr, QString::fromLatin1(kTipIcon), 3000);
}

void Toast::showTipNew(QWidget* pWidget, const QString& qstrText, float fOffsetX, float fOffsetY,
                       const QString& qstrIcon, int iMs)
{
    Q_UNUSED(pWidget); Q_UNUSED(fOffsetX); Q_UNUSED(fOffsetY); Q_UNUSED(qstrIcon); Q_UNUSED(iMs);
    qDebug() << "[APP]showTipNew toastText:" << qstrText;
    showTip(qstrText, nullptr, QString::fromLatin1(kTipIcon), 3000);
}

void Toast::showTipNew(QWidget* pWidget, const QString& qstrText, E_POS ePos, int iOffsetX, int iOffsetY,
                       const QString& qstrIcon, int iMs)
{
    Q_UNUSED(pWidget); Q_UNUSED(ePos); Q_UNUSED(iOffsetX); Q_UNUSED(iOffsetY); Q_UNUSED(qstrIcon); Q_UNUSED(iMs);
    qDebug() << "[APP]showTipNew toastText:" << qstrText;
    showTip(qstrText, nullptr, QString::fromLatin1(kTipIcon), 3000);
}

Toast* Toast::showTipMeetingRoom(const QString& qstrText, QWidget* pWidget, IToastMsg* pMsg, const QString& qstrIcon,
                                 int iMs, bool bFade)
{
    Q_UNUSED(pMsg)
    qDebug() << "[APP]showTipMeetingRoom toastText:" << qstrText;
    // A toast that waits for the next turn goes over the room when its widget is gone by then.
    const QPointer<QWidget> pOver(pWidget);
    return ToastBurst::request([qstrText, pOver, qstrIcon, iMs, bFade] {
        QWidget* pWidget = pOver.data();
        const QRect rcRef = pWidget ? screenRect(pWidget) : referenceRect();
        Toast* pToast = makeCentredToast(qstrText, qstrIcon, 2);
        if (pWidget) {
            WindowKind::setOpener(pToast, pWidget);
            // Shown over the widget it is about, not over the room.
            pToast->m_pCentreOn = pWidget;
        }
        pToast->move(rcRef.x() + (rcRef.width() - pToast->width()) / 2,
                     rcRef.y() + (rcRef.height() - pToast->height()) / 2);
        emit QGlobalDataSignals::Instance().sigToastAdd(pToast);
        pToast->showAnimation(iMs, bFade);
        return pToast;
    });
}

Toast* Toast::showTipChart(const QString& qstrDir, int iUnused, QWidget* pParent, int iMs)
{
    Q_UNUSED(iUnused)
    qDebug() << "[APP]showTipChart toastText:" << qstrDir;
    auto* pToast = new Toast(pParent, false, true);
    if (pParent)
        pToast->setFixedSize(pParent->width(), 32);
    else
        pToast->setFixedSize(1, 1);
    // Inside its parent; without one a notice window, as the other toasts,
    // that takes the presses meant for its button.
    if (pParent) {
        pToast->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
        pToast->setAttribute(Qt::WA_TranslucentBackground);
    } else {
        pToast->setWindowFlag(Qt::WindowTransparentForInput, false);
    }
    pToast->m_eStyle = ToastStyle_Chart;
    pToast->setChartToast();

    auto* pLabel = new QLabel(tr("聊天已保存！"), pToast);
    pLabel->setObjectName(QStringLiteral("chartTextLabel"));
    pLabel->setFixedSize(100, 20);
    pLabel->move(16, 6);

    auto* pButton = new QPushButton(tr("打开文件夹"), pToast);
    pButton->setObjectName(QStringLiteral("chartLinkButton"));
    pButton->setFixedSize(90, 20);
    pButton->move(pParent ? QPoint(pParent->width() - 110, 6) : QPoint(0, 0));

    pToast->move(pParent ? QPoint(0, pParent->height() - 37) : QPoint(0, 0));

    connect(pButton, &QPushButton::clicked, pToast, [pToast, qstrDir] { pToast->on_clicked_dir(qstrDir); });
    pToast->showAnimation(iMs, true);
    return pToast;
}

void Toast::showTipScreenCenter(const QString& qstrText, bool bPrimary, const QString& qstrIcon, int iMs)
{
    qDebug() << "[APP]toastText:" << qstrText;
    ToastBurst::request([qstrText, bPrimary, qstrIcon, iMs] {
        Toast* pToast = makeCentredToast(qstrText, qstrIcon, 0);
        pToast->move(screenCentre(bPrimary) - QPoint(pToast->width() / 2, pToast->height() / 2));
        emit QGlobalDataSignals::Instance().sigToastAdd(pToast);
        pToast->showAnimation(iMs, true);
        return pToast;
    });
}

void Toast::posToast(Toast* pToast)
{
    emit QGlobalDataSignals::Instance().sigToastAdd(pToast);
}

// ---- One toast ----

void Toast::setWorkingStyleSheet(QZelMeetingToastStyle eStyle)
{
    m_eStyle = eStyle;
    if (eStyle == ToastStyle_MeetingRoom) {
        GenerateResources::SetNamedQss(m_pFrame, QStringLiteral("meetingroom"));
        GenerateResources::SetNamedQss(m_pTextLabel, QStringLiteral("meetingroom"));
    }
    update();
}

void Toast::setText(const QString& qstrText)
{
    m_pTextLabel->setText(qstrText);
}

void Toast::setImage(const QString& qstrPath)
{
    Q_UNUSED(qstrPath)
    m_pImageLabel->hide();
}

void Toast::setChartToast()
{
    m_pFrame->hide();
}

void Toast::adjustPos(QWidget* pWidget, E_POS ePos)
{
    if (!pWidget)
        return;
    const QRect rc = pWidget->geometry();
    const int w = width();
    const int h = height();

    int x = rc.left() + (rc.width() - w) / 2;
    if (ePos == POS_TOP_LEFT || ePos == POS_LEFT || ePos == POS_BOTTOM_LEFT)
        x = rc.left();
    else if (ePos == POS_TOP_RIGHT || ePos == POS_RIGHT || ePos == POS_BOTTOM_RIGHT)
        x = rc.left() + rc.width() - w;

    int y = rc.top() + (rc.height() - h) / 2;
    if (ePos == POS_TOP_LEFT || ePos == POS_TOP || ePos == POS_TOP_RIGHT)
        y = rc.top();
    else if (ePos == POS_BOTTOM_LEFT || ePos == POS_BOTTOM || ePos == POS_BOTTOM_RIGHT)
        y = rc.top() + rc.height() - h;

    setGeometry(x, y, w, h);
}

void Toast::showAnimation(int iMs, bool bFade)
{
    if (bFade) {
        auto* pAnimation = new QPropertyAnimation(this, "windowOpacity", this);
        pAnimation->setDuration(qMax(0, iMs));
        // Hold 0.8 for the first two seconds, then fade to 0.5. A duration
        // under two seconds has no hold and fades over its whole length.
        const float fHoldEnd = iMs > 0 ? 2000.0f / float(iMs) : 0.5f;
        pAnimation->setKeyValueAt(0, 0.8);
        if (fHoldEnd < 1.0f)
            pAnimation->setKeyValueAt(double(fHoldEnd), 0.8);
        pAnimation->setKeyValueAt(1, 0.5);
        connect(pAnimation, &QPropertyAnimation::finished, this, &Toast::onAnimationFinish);
        pAnimation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        QTimer::singleShot(qMax(0, iMs), this, &Toast::onAnimationFinish);
    }
    // A zero duration may already have ended the toast.
    if (!m_bRemoveRequested)
        show();
}

void Toast::on_clicked_dir(const QString& qstrDir)
{
    if (qstrDir.isEmpty())
        return;
    const bool bOk = LinkOpener::open(QUrl::fromLocalFile(qstrDir), parentWidget());
    qDebug() << "open " << qstrDir << (bOk ? " ok" : " fail");
}

void Toast::onAnimationFinish()
{
    if (m_bRemoveRequested)
        return;
    m_bRemoveRequested = true;
    hide();
    emit QGlobalDataSignals::Instance().sigToastRemove(this);
}

QColor Toast::backgroundColor() const
{
    switch (m_eStyle) {
    case ToastStyle_Default:
        return QColor(251, 235, 213, m_iBkAlpha);
    case ToastStyle_MeetingRoom:
        return QColor(0x1E, 0x21, 0x26);
    case ToastStyle_Chart: {
        QColor colour(GenerateResources::GetBtnOkColor());
        colour.setAlpha(m_iBkAlpha);
        return colour;
    }
    }
    return QColor();
}

void Toast::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    // All of it: a pixel left out would show the window's background.
    const QRect rc = rect();
    if (m_eStyle == ToastStyle_Default || m_eStyle == ToastStyle_MeetingRoom)
        painter.drawRoundedRect(rc, 4, 4, Qt::AbsoluteSize);
    else
        painter.drawRect(rc);
}

void Toast::placeAsShown()
{
    if (m_bCenterOnShow)
        centreOnReferenceWindow(this, m_pCentreOn);
}

Toast* roomToast(const QString& qstrText, QWidget* pRef)
{
    const QString qstrShown =
        Qt::mightBeRichText(qstrText) ? Qt::convertFromPlainText(qstrText, Qt::WhiteSpaceNormal) : qstrText;
    return Toast::showTipMeetingRoom(qstrShown, pRef, nullptr, QString(), 3000, true);
}
