/*
 * Shows one contact as a list row, a chip or one of two attendee rows, using the same child
 * widgets for all of them. Most setters store a value and call refreshUI when asked to; passing
 * false lets a caller change several values and lay out once at the end. refreshUI rebuilds texts
 * and positions from the stored fields, and resizing the widget runs it as well. Clicks leave as
 * signals; only the check box changes its own state first, the others ask the owner for a new
 * state.
 */
#include "Component/NameCircleWidget.h"

#include "Common/GenerateResources.h"
#include "Common/StyleSheetHelper.h"
#include "Component/ComponentResources.h"
#include "QGlobalFunc.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace {
// Loaded once for every instance.
QString& sharedSheet()
{
    // Returned by reference so that the first constructor to find it empty can fill it for the
    // later ones.
    static QString sheet;
    return sheet;
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& icon, const QSize& iconSize)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    if (!icon.isEmpty())
        b->setIcon(QIcon(icon));
    b->setIconSize(iconSize);
    // An icon size of 24, used for the check box, gets a 16 by 16 button; the other buttons are as
    // large as their icons.
    b->setFixedSize(iconSize.width() == 24 ? QSize(16, 16) : iconSize);
    return b;
}

QLabel* plainLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Names come from other people: never markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

// Index 1 and every value outside the list give blue, so an unexpected index still has a picture.
QString NameCircleWidget::headImage(int iIndex)
{
    switch (iIndex) {
    case 0: return QStringLiteral(":/Image/login/headcolorpurple.png");
    case 2: return QStringLiteral(":/Image/login/headcolorgreen.png");
    case 3: return QStringLiteral(":/Image/login/headcolorpink.png");
    default: return QStringLiteral(":/Image/login/headcolorblue.png");
    }
}

NameCircleWidget::NameCircleWidget(QWidget* parent) : QWidget(parent)
{
    initComponentResources();
    setObjectName(QStringLiteral("NameCircleWidget"));
    resize(322, 80);
    setMinimumSize(75, 42);
    setMaximumSize(800, 80);
    m_pFrameBackground = new QFrame(this);
    m_pFrameBackground->setObjectName(QStringLiteral("frameBackground"));
    m_pFrameBackground->setGeometry(0, 0, 321, 80);
    m_pLabelName = plainLabel(this, "labelName");
    m_pLabelName->setAlignment(Qt::AlignCenter);
    m_pLabelName->resize(75, 20);
    m_pCircle = toolButton(this, "toolButton", QStringLiteral(":/Image/login/headcolorblue.png"), QSize(32, 32));
    m_pLabelSurname = plainLabel(this, "labelSurname");
    m_pLabelSurname->setAlignment(Qt::AlignCenter);
    m_pCheckbox = toolButton(this, "toolButtonCheckbox", QString(), QSize(24, 24));
    m_pMic = toolButton(this, "toolButtonMic", QStringLiteral(":/Image/video/gengduoyinpin_2x.png"), QSize(20, 20));
    m_pCamera = toolButton(this, "toolButtonCamera", QStringLiteral(":/Image/video/gengduoshipin_2x.png"), QSize(20, 20));
    m_pMore = toolButton(this, "toolButtonMore", QStringLiteral(":/Image/video/canhuizhegengduo_2x.png"), QSize(20, 20));
    m_pRaiseHand = toolButton(this, "toolButtonRaiseHand", QStringLiteral(":/Image/video/jushoubai_2x.png"), QSize(20, 20));
    m_pLabelRole = plainLabel(this, "labelRole");
    m_pLabelRole->setText(QStringLiteral("（主持人）"));

    if (sharedSheet().isEmpty())
        sharedSheet() = GenerateResources::LoadQss(QStringLiteral(":/qss/namecirclewgt.qss"));
    setStyleSheet(sharedSheet());
    setAttribute(Qt::WA_TranslucentBackground);
    m_pLabelName->clear();
    m_pLabelSurname->clear();

    connect(m_pCheckbox, &QToolButton::clicked, this, &NameCircleWidget::on_toolButtonCheckbox_clicked);
    connect(m_pRaiseHand, &QToolButton::clicked, this, &NameCircleWidget::on_toolButtonRaiseHand_clicked);
    connect(m_pMic, &QToolButton::clicked, this, &NameCircleWidget::on_toolButtonMic_clicked);
    connect(m_pCamera, &QToolButton::clicked, this, &NameCircleWidget::on_toolButtonCamera_clicked);
    connect(m_pMore, &QToolButton::clicked, this, &NameCircleWidget::on_toolButtonMore_clicked);

    refreshUI();
    setAttribute(Qt::WA_Hover);
    // The widget filters its own events: Enter and Leave reach eventFilter before the widget
    // handles them.
    installEventFilter(this);
}

void NameCircleWidget::setContact(const EnterpriseContact& contact, bool bRefresh)
{
    // Stored before any refresh, because refreshUI takes both name and surname from m_contact.
    m_contact = contact;
    m_qstrFullname = contact.fullname;
    m_pLabelName->setText(m_qstrFullname);
    if (bRefresh)
        refreshUI();
    setSurname(contact.surname, bRefresh);
}

void NameCircleWidget::setFullname(const QString& qstrName, bool bRefresh)
{
    m_qstrFullname = qstrName;
    m_pLabelName->setText(qstrName);
    if (bRefresh)
        refreshUI();
}

QFont NameCircleWidget::getFullnameFont() const
{
    return m_pLabelSurname->font();
}

void NameCircleWidget::setSurname(const QString& qstrSurname, bool bRefresh)
{
    m_qstrSurname = ConvertSurName(qstrSurname);
    m_pLabelSurname->setText(qstrSurname);
    if (bRefresh)
        refreshUI();
}

void NameCircleWidget::setNameCircleWindowStyle(NameCircleWindowStyle eStyle, bool bRefresh)
{
    m_eWindowStyle = eStyle;
    // Forgets the custom chip width, so a later return to SelectedChip starts at the standard 75
    // pixels until setIconnameWidth is called again.
    if (eStyle != SelectedChip)
        m_iIconnameWidth = 0;
    if (bRefresh)
        refreshUI();
}

void NameCircleWidget::setCheckState(Qt::CheckState state, bool bRefresh)
{
    // Partially checked becomes unchecked. The field therefore holds two values only, which the
    // toggle in on_toolButtonCheckbox_clicked relies on.
    m_checkState = state == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    if (bRefresh)
        refreshUI();
}

void NameCircleWidget::setRaiseHandState(bool bRaised, bool bRefresh)
{
    m_bRaiseHand = bRaised;
    if (bRefresh)
        refreshUI();
}

void NameCircleWidget::setMicState(bool bOpen, bool bRefresh)
{
    m_bMicOpen = bOpen;
    if (bRefresh)
        refreshUI();
}

void NameCircleWidget::setCameraState(bool bOpen, bool bRefresh)
{
    m_bCameraOpen = bOpen;
    if (bRefresh)
        refreshUI();
}

void NameCircleWidget::setMicAndCameraObjectName(bool bShow)
{
    // Kept as well as applied, because layoutAttendeeRow sets the visibility of both buttons again
    // from this flag at every refresh.
    m_bShowMicCamera = bShow;
    m_pMic->setVisible(bShow);
    m_pCamera->setVisible(bShow);
}

void NameCircleWidget::setRoleText(const QString& qstrRole, bool bRefresh)
{
    m_qstrRoleText = qstrRole;
    if (bRefresh)
        refreshUI();
}

void NameCircleWidget::setColor(int iIndex)
{
    // refreshUI moves the circle but does not set its icon, so the colour chosen here lasts across
    // refreshes and style changes.
    const QPixmap head = QPixmap(headImage(iIndex)).scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_pCircle->setIcon(QIcon(head));
    m_iColor = iIndex;
}

void NameCircleWidget::setBackground(const QString& qstrState)
{
    GenerateResources::SetNamedQss(m_pFrameBackground, qstrState);
}

void NameCircleWidget::setIconnameWidth(int iWidth)
{
    // At least 1, because refreshUI reads 0 as no custom width.
    m_iIconnameWidth = qMax(1, iWidth);
    // resize() cannot go below the minimum width, which starts at 75: a width of 60 needs it
    // lowered first. qMin only ever lowers it, so a width of 120 leaves it at 75.
    setMinimumWidth(qMin(minimumWidth(), m_iIconnameWidth));
    resize(m_iIconnameWidth, 80);
    // Called directly since the resize above may bring no immediate resize event, as when the
    // widget is hidden or already has that size.
    placeIconname();
}

void NameCircleWidget::placeIconname()
{
    const int w = m_iIconnameWidth;
    m_pLabelName->resize(w, 20);
    m_pLabelName->setAlignment(Qt::AlignCenter);
    m_pLabelName->setText(GetDisplayShortStr(m_contact.fullname, w, m_pLabelName->font()));
    m_pCheckbox->hide();
    m_pLabelName->move((w - m_pLabelName->width()) / 2, 50);
    // Centres the 32 pixel circle: a width of 60 puts it at x 14. The surname label then takes the
    // circle's geometry to lie exactly over it.
    m_pCircle->move((w - m_pCircle->width()) / 2, 10);
    m_pLabelSurname->setGeometry(m_pCircle->geometry());
}

// Lays out both attendee styles. offsets holds the distances from the widget's right edge to the
// right edges of the raise-hand, mic, camera and more buttons, in that order; the array reference
// makes the compiler insist on four values.
void NameCircleWidget::layoutAttendeeRow(const int (&offsets)[4])
{
    const int w = width();
    const int h = height();
    setBackground(QStringLiteral("miccameramore"));
    resize(w, 42);
    m_pCheckbox->hide();
    m_pCircle->setGeometry(20, 5, 32, 32);
    m_pCircle->show();
    m_pLabelName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    GenerateResources::SetNamedQss(m_pLabelName, QStringLiteral("miccameramore"));
    if (!m_qstrRoleText.isEmpty()) {
        // 37 is the name's 20 plus the role's 17, so the two lines are centred as one block: at
        // height 42 the name starts at y 2 and the role at 22. Without a role the name alone is
        // centred, at y 11.
        m_pLabelName->setGeometry(64, (h - 37) / 2, 168, 20);
        m_pLabelRole->setText(m_qstrRoleText);
        m_pLabelRole->setGeometry(64, (h - 37) / 2 + 20, 168, 17);
        m_pLabelRole->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_pLabelRole->show();
    } else {
        m_pLabelName->setGeometry(64, (h - 20) / 2, 168, 20);
        m_pLabelRole->clear();
        m_pLabelRole->hide();
    }
    QToolButton* const buttons[] = {m_pRaiseHand, m_pMic, m_pCamera, m_pMore};
    for (int i = 0; i < 4; ++i) {
        QToolButton* b = buttons[i];
        // With offsets 128, 92, 56, 20 and a width of 400, the 20 pixel buttons land at x 252,
        // 288, 324 and 360. A hidden button keeps its place, so the others do not move up.
        b->move(w - b->width() - offsets[i], (h - 20) / 2);
    }
    // Shortened from the contact's full name each time, not from the label's text, so a name cut
    // earlier can grow again.
    m_pLabelName->setText(GetDisplayShortStr(m_contact.fullname, m_pLabelName->width(), m_pLabelName->font()));
    m_pRaiseHand->setVisible(m_bRaiseHand);
    m_pMic->setIcon(QIcon(m_bMicOpen ? QStringLiteral(":/Image/mnuBottom/quxiaojingyin_2x.png")
                                     : QStringLiteral(":/Image/mnuBottom/quxiaojingyinbeifen_2x.png")));
    m_pCamera->setIcon(QIcon(m_bCameraOpen ? QStringLiteral(":/Image/mnuBottom/kaiqishexiangtou_2x.png")
                                           : QStringLiteral(":/Image/mnuBottom/kaiqishexiangtoubeifen_2x.png")));
    m_pMic->setVisible(m_bShowMicCamera);
    m_pCamera->setVisible(m_bShowMicCamera);
    m_pMore->show();
    // A refresh in an attendee style makes the widget visible, even if its owner had hidden it.
    show();
}

void NameCircleWidget::refreshUI()
{
    // The resize() calls below can send a resize event at once, and resizeEvent calls this method
    // again. The flag ends that loop; each way through the switch must reach the reset at the end,
    // or later refreshes would do nothing.
    if (m_bRefreshing)
        return;
    m_bRefreshing = true;
    m_pFrameBackground->setGeometry(0, 0, width(), height());
    // Keeps the frame behind the other children, which it would otherwise cover.
    m_pFrameBackground->lower();
    m_pLabelName->setText(m_contact.fullname);
    m_pLabelSurname->setText(m_contact.surname.toUpper());
    switch (m_eWindowStyle) {
    case ListRow:
        for (QWidget* w : {static_cast<QWidget*>(m_pRaiseHand), static_cast<QWidget*>(m_pMic),
                           static_cast<QWidget*>(m_pCamera), static_cast<QWidget*>(m_pMore),
                           static_cast<QWidget*>(m_pLabelRole)})
            w->hide();
        resize(300, 42);
        if (m_checkState == Qt::Checked) {
            m_pCheckbox->setIcon(QIcon(QStringLiteral(":/Image/video/duoxuanbeifen_3x.png")));
            setBackground(QStringLiteral("checked"));
        } else {
            m_pCheckbox->setIcon(QIcon(QStringLiteral(":/Image/login/weixuan_2x.svg")));
            GenerateResources::ClearNamedQss(m_pFrameBackground);
        }
        // In the 42 pixel row the 16 pixel check box at y 13, the 32 pixel circle at 5 and the 20
        // pixel name at 11 share one centre line.
        m_pCheckbox->move(7, 13);
        m_pCheckbox->show();
        m_pCircle->move(35, 5);
        m_pLabelName->setGeometry(79, 11, 168, 20);
        m_pLabelName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The surname lies over the circle, so its background has to be clear for the picture to
        // show through.
        m_pLabelSurname->setStyleSheet(QStringLiteral("background:rgba(0,0,0,0);"));
        break;
    case SelectedChip:
        if (m_iIconnameWidth > 0) {
            // The picker's narrower chip keeps its width across refreshes.
            resize(m_iIconnameWidth, 80);
            placeIconname();
            break;
        }
        for (QWidget* w : {static_cast<QWidget*>(m_pRaiseHand), static_cast<QWidget*>(m_pMic),
                           static_cast<QWidget*>(m_pCamera), static_cast<QWidget*>(m_pMore),
                           static_cast<QWidget*>(m_pLabelRole)})
            w->hide();
        resize(75, 80);
        m_pLabelName->resize(75, 20);
        m_pLabelName->setAlignment(Qt::AlignCenter);
        m_pLabelName->setText(GetDisplayShortStr(m_contact.fullname, 75, m_pLabelName->font()));
        m_pCheckbox->hide();
        m_pLabelName->move((width() - m_pLabelName->width()) / 2, 50);
        m_pCircle->move(22, 10);
        break;
    case AttendeeRow:
        layoutAttendeeRow({128, 92, 56, 20});
        break;
    case AttendeeRowNarrow:
        // Closer spacing than the wide row: 33 or 32 pixels from one button to the next instead of
        // 36, and 14 from the edge instead of 20.
        layoutAttendeeRow({112, 79, 46, 14});
        break;
    }
    // Set again because the chosen style may have resized the widget since the first call.
    m_pFrameBackground->setGeometry(0, 0, width(), height());
    // Placed after the switch, once the circle has its final position, and raised so that the
    // letters are drawn above the picture.
    m_pLabelSurname->setGeometry(m_pCircle->geometry());
    m_pLabelSurname->raise();
    m_bRefreshing = false;
}

void NameCircleWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshUI();
}

// Gives list rows their hover colour; the other styles ignore it. The base's result is returned,
// so the event still goes on to the widget.
bool NameCircleWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && m_eWindowStyle == ListRow &&
        (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        StyleSheetHelper sheet(this);
        sheet.addProp(QStringLiteral("background"),
                      event->type() == QEvent::Enter ? QStringLiteral("#f5f5f5") : QStringLiteral("#ffffff"));
        setStyleSheet(sheet.styleSheet());
    }
    return QWidget::eventFilter(watched, event);
}

void NameCircleWidget::on_toolButtonCheckbox_clicked()
{
    // Flipped before the signal, so a listener already sees the new state. refreshUI runs after
    // the signal, so a listener must not delete this widget directly; deleteLater leaves it alive
    // until then.
    m_checkState = m_checkState == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    emit stateChanged();
    refreshUI();
}

// Sends the state wanted and changes nothing here: m_bRaiseHand stays as it is until
// setRaiseHandState is called. The pointer is to this widget's own m_contact, so it lasts only as
// long as the widget, and setContact changes what it points to.
void NameCircleWidget::on_toolButtonRaiseHand_clicked()
{
    emit raiseHandClicked(&m_contact, !m_bRaiseHand);
}

// As with the raised hand, an open microphone sends false and keeps its icon until setMicState
// stores the result; the camera works the same way.
void NameCircleWidget::on_toolButtonMic_clicked()
{
    emit micClicked(&m_contact, !m_bMicOpen);
}

void NameCircleWidget::on_toolButtonCamera_clicked()
{
    emit cameraClicked(&m_contact, !m_bCameraOpen);
}

// Carries no state, only the contact, under the same lifetime rule as the other signals.
void NameCircleWidget::on_toolButtonMore_clicked()
{
    emit moreClicked(&m_contact);
}
