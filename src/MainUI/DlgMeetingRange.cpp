/*
 * Shows the meeting range choice and three check boxes whose states are kept per customer id in
 * CGlobal. Each showing reloads the boxes and lays the rows out again, with or without the range
 * row depending on m_iCompanyId. Changes are stored at once by the state handlers, which also run
 * when showEvent alters a box. Forbidding screenshots forces the watermark on and locks it, so
 * those two boxes have to be loaded in order. The range itself is not stored here: the panel
 * announces a change with a signal and offers the index through GetSelectRangeIdx.
 */
#include "MainUI/DlgMeetingRange.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Component/MessageTip.h"
#include "Component/WindowKind.h"
#include "MainUI/MainUiResources.h"
#include "QGlobalDataSignals.h"
#include "ZelAccountHelper.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace {
const char* const kTipText = "开启此功能，将同步开启会议水印";

QString checkStyle(bool bWithDisabled)
{
    QString qss = QStringLiteral(
        "QCheckBox{font-size:14px;font-family:\"PingFangSC-Regular\";color:#2C3037;}"
        "QCheckBox::indicator{width:16px;height:16px;padding-right:1px;padding-top:2px;}"
        "QCheckBox::indicator:unchecked{image:url(:/Image/login/weixuan_2x.svg);}"
        "QCheckBox::indicator:checked{image:url(:/Image/login/duoxuan_2x.svg);}");
    // Only the watermark box asks for this image, as it is the one that gets locked while checked.
    if (bWithDisabled)
        qss += QStringLiteral("QCheckBox::indicator:checked:disabled{image:url(:/Image/login/btn_select_dis.svg);}");
    return qss;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& text, const QRect& rect, bool bWithDisabled)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(rect);
    box->setStyleSheet(checkStyle(bWithDisabled));
    return box;
}
} // namespace

DlgMeetingRange::DlgMeetingRange(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("DlgMeetingRange"));
    setWindowTitle(QStringLiteral("Form"));
    // A plain QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    resize(275, 261);
    m_pLabel = new QLabel(QStringLiteral("入会范围"), this);
    m_pLabel->setObjectName(QStringLiteral("labelJoinMeetingRange"));
    m_pLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pLabel->setGeometry(0, 10, 141, 20);
    auto* range = new ComboBoxListForMainUi(this);
    m_pRange = range;
    m_pRange->setObjectName(QStringLiteral("cbJoinMeetingRange"));
    m_pRange->setGeometry(0, 34, 272, 40);
    m_pRange->setMinimumSize(100, 40);
    m_pRange->setMaximumHeight(40);
    m_pRange->addItem(QStringLiteral("所有人"));
    m_pRange->addItem(QStringLiteral("组织内成员"));
    // The new view must be in place before the lines below: the combo box moves it into its pop-up
    // container, so window() then yields that pop-up, and the styling would be lost with a view
    // replaced later.
    m_pRange->setView(new QListView(m_pRange));
    if (QWidget* popup = m_pRange->view()->window()) {
        WindowKind::setUp(popup, WindowKind::Kind::Popup, QString());
        popup->setStyleSheet(QStringLiteral("background:#00FFFFFF;;border-radius:4px;"));
    }
    m_pRange->view()->setStyleSheet(
        QStringLiteral("background:#FFFFFF;border-radius:4px;border:1px solid #E0E0E0;"));
    // The panel must not take the combo's clicks for its own.
    m_pRange->setAttribute(Qt::WA_NoMousePropagation);

    m_pCamera = makeCheck(this, "checkBoxJoinCloseCamera", QStringLiteral("参会者入会时关闭摄像头 "), {6, 90, 251, 20}, false);
    m_pWatermark =
        makeCheck(this, "checkBoxStartMeetingShareWatermark", QStringLiteral("会议水印"), {6, 128, 251, 20}, true);
    m_pForbid = makeCheck(this, "checkBoxForbidScreenShot", QStringLiteral("会议禁止截屏"), {6, 164, 110, 20}, false);
    m_pForbidTip = new QLabel(this);
    m_pForbidTip->setObjectName(QStringLiteral("labelForbidScreenShotTip"));
    m_pForbidTip->setGeometry(130, 168, 16, 16);
    m_pForbidTip->setPixmap(QIcon(QStringLiteral(":/Image/mainUiSvg/AppointTips.svg")).pixmap(16, 16));

    m_pHide = new QPushButton(this);
    m_pHide->setObjectName(QStringLiteral("pushButtonHide"));
    m_pHide->setGeometry(90, 210, 112, 32);
    m_pHide->setIcon(QIcon(QStringLiteral(":/Image/btnMeetingRangeHide.png")));
    m_pHide->setIconSize(QSize(20, 20));
    GenerateResources(this, QStringLiteral(":/qss/dlgmeetingrange.qss"));

    m_pTip = new MessageTip(QString::fromUtf8(kTipText), this, MessageTips_Normal);
    m_pTip->hide();
    // Remembered because showEvent moves the box: after a showing without the range row, y() would
    // no longer give the full layout's 90.
    m_iCameraRowY = m_pCamera->y();
    // The label has no hover signal, so eventFilter watches its enter and leave events.
    m_pForbidTip->installEventFilter(this);

    // Connected after the items were added, since the first addItem selects index 0 and would
    // already announce a change.
    connect(m_pRange, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { emit sigSaveMeetingRange(); });
    connect(m_pHide, &QPushButton::clicked, this, &DlgMeetingRange::on_pushButtonHide_clicked);
    connect(m_pCamera, &QCheckBox::stateChanged, this,
            [](int iState) { CGlobal::Instance().SetJoinCloseCamera(iState == Qt::Checked, customerId().toStdString()); });
    connect(m_pWatermark, &QCheckBox::stateChanged, this,
            [](int iState) { CGlobal::Instance().SetShareWatermark(iState == Qt::Checked, customerId().toStdString()); });
    connect(m_pForbid, &QCheckBox::stateChanged, this, &DlgMeetingRange::onForbidScreenShot);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSaveMeetingRange, this,
            &DlgMeetingRange::onHubMeetingRange);
}

QString DlgMeetingRange::customerId()
{
    // Asked for anew on each call, so a setting is filed under the account logged in at that
    // moment, not the one present at construction.
    return QString::fromStdString(CZelAccountHelper::GetInstance()->GetLoginUserCustomerID());
}

int DlgMeetingRange::GetSelectRangeIdx() const
{
    return m_pRange->currentIndex();
}

void DlgMeetingRange::SetSelectRange(int iIndex)
{
    // An index outside the list is ignored. A valid one that differs from the current choice also
    // emits sigSaveMeetingRange through the constructor's connection.
    if (iIndex >= 0 && iIndex < m_pRange->count())
        m_pRange->setCurrentIndex(iIndex);
}

void DlgMeetingRange::onHubMeetingRange(int iScope)
{
    // Only the two known ranges are taken over; anything else keeps the choice.
    if (iScope < 0 || iScope >= m_pRange->count())
        return;
    m_pRange->setCurrentIndex(iScope);
    // The combo box emits nothing when the index stays the same, so this makes sure that an
    // incoming range is announced in that case too.
    emit sigSaveMeetingRange();
}

void DlgMeetingRange::onForbidScreenShot(int iState)
{
    if (iState == Qt::Checked) {
        // Checking the box also stores the watermark setting through its own handler if it was
        // off. Disabling it then keeps the user from removing the watermark while screenshots are
        // forbidden.
        m_pWatermark->setChecked(true);
        m_pWatermark->setEnabled(false);
        CGlobal::Instance().SetForbidScreenShot(true, customerId().toStdString());
    } else if (iState == Qt::Unchecked) {
        // Only the lock is lifted; the watermark stays checked and stored until the user clears
        // it.
        m_pWatermark->setEnabled(true);
        CGlobal::Instance().SetForbidScreenShot(false, customerId().toStdString());
    }
}

void DlgMeetingRange::on_pushButtonHide_clicked()
{
    // The panel does not hide itself; it asks for that through the hub.
    emit QGlobalDataSignals::Instance().sigMainUiShowMeetingRange(false);
}

void DlgMeetingRange::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const std::string id = customerId().toStdString();
    CGlobal& settings = CGlobal::Instance();
    // A box that changes here runs its handler, which writes the loaded value back under the
    // current id. The forbid box comes last: if it is set, it turns the watermark on even where
    // false was stored, whereas loading the watermark after it could clear the locked box.
    m_pCamera->setChecked(settings.LoadJoinCloseCamera(id));
    m_pWatermark->setChecked(settings.LoadShareWatermark(id));
    m_pForbid->setChecked(settings.LoadForbidScreenShot(id));

    const bool bOrganisation = m_iCompanyId != 0;
    m_pLabel->setVisible(bOrganisation);
    m_pRange->setVisible(bOrganisation);
    // Each row hangs from the one above with a 15-pixel gap, and the hide button follows the last
    // row directly. With the constructor's sizes an organisation gets rows at 90, 125 and 160, the
    // button at 180 and a height of 216; without the range row they are 10, 45, 80, 100 and 136.
    const int y = bOrganisation ? m_iCameraRowY : 10;
    m_pCamera->move(m_pCamera->x(), y);
    const int y2 = y + m_pCamera->height() + 15;
    m_pWatermark->move(m_pWatermark->x(), y2);
    const int y3 = y2 + m_pWatermark->height() + 15;
    m_pForbid->move(m_pForbid->x(), y3);
    const int y4 = y3 + m_pForbid->height();
    m_pHide->move(m_pHide->x(), y4);
    setFixedHeight(y4 + m_pHide->height() + 4);

    // The boxes take the label's left edge, 0, in place of their initial 6. The tip icon then
    // follows the forbid box's right edge, so it has to be moved after that box.
    const int x = m_pLabel->x();
    m_pCamera->move(x, m_pCamera->y());
    m_pWatermark->move(x, m_pWatermark->y());
    m_pForbid->move(x, m_pForbid->y());
    m_pForbidTip->move(m_pForbid->x() + m_pForbid->width(), m_pForbid->y() + 2);
    m_pHide->move((width() - m_pHide->width()) / 2, m_pHide->y());
}

bool DlgMeetingRange::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pForbidTip) {
        if (event->type() == QEvent::Enter) {
            // Centres the tip over the icon with its lower edge at the icon's top. This is worked
            // out on each enter, as showEvent may have moved the icon.
            m_pTip->move(m_pForbidTip->x() + m_pForbidTip->width() / 2 - m_pTip->width() / 2,
                         m_pForbidTip->y() - m_pTip->height());
            m_pTip->show();
            m_pTip->raise();
        } else if (event->type() == QEvent::Leave) {
            m_pTip->hide();
        }
    }
    // The event is only observed: it goes on to the base class, so the icon still receives it.
    return QWidget::eventFilter(watched, event);
}
