/*
 * Lays out a 260 by 364 popup and wires its search line to its list. Typed text goes to the list's
 * filter through onSearchTextChanged; a choice comes back as SelectMember and leaves as
 * sigAttendeeItemSelected. The list holds the chosen row, so the owner reads it through
 * GetSelectedPerson once the signal arrives. The popup watches its own activation through an event
 * filter and hides itself from a queued call.
 */
#include "MeetingRoom/Settings/DlgQosUserSearch.h"

#include "Common/GenerateResources.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Settings/QualityResources.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLineEdit>
#include <QTimer>

DlgQosUserSearch::DlgQosUserSearch(QWidget* parent) : QWidget(parent)
{
    QualityResources::init();
    MeetingRoomResources::init();
    setObjectName(QStringLiteral("DlgQosUserSearchClass"));
    setWindowTitle(QStringLiteral("选择参会者"));
    // The corners its frame is painted with (DlgQosUserSearch.qss).
    WindowKind::setUp(this, WindowKind::Kind::Menu, QString(), Qt::WindowStaysOnTopHint, 8);
    resize(260, 364);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    m_pFrame->setGeometry(0, 0, 260, 364);
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/DlgQosUserSearch.qss"));

    m_pLineEditSearch = new QLineEdit(m_pFrame);
    m_pLineEditSearch->setObjectName(QStringLiteral("lineEditSearch"));
    m_pLineEditSearch->setGeometry(16, 16, 228, 32);
    m_pLineEditSearch->setPlaceholderText(QStringLiteral("搜索"));
    m_pLineEditSearch->setContextMenuPolicy(Qt::NoContextMenu);
    m_pLineEditSearch->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_pLineEditSearch->setStyleSheet(QStringLiteral("background:%1;color:%2;border: 0px solid %3;")
                                         .arg(GenerateResources::GetWidgetBkColor(),
                                              GenerateResources::GetFontColor(false),
                                              GenerateResources::GetWidgetBkColor())
                                     + QStringLiteral("border: 0px solid white;") + QStringLiteral("border-radius: 4px;"));
    m_pSearchAction = new QAction(QIcon(QStringLiteral(":/Image/sousuo_2x.png")), QString(), m_pLineEditSearch);
    m_pLineEditSearch->addAction(m_pSearchAction, QLineEdit::LeadingPosition);
    m_pClearAction = new QAction(QIcon(QStringLiteral(":/Image/VideoSvg/btn_dele_search.svg")), QString(),
                                 m_pLineEditSearch);
    m_pClearAction->setObjectName(QStringLiteral("actionClearSearch"));
    connect(m_pClearAction, &QAction::triggered, m_pLineEditSearch, &QLineEdit::clear);

    m_pList = new listAttendeeWgt(m_pFrame);
    // The search line ends at y 48 and the list begins at 52. With 52 + 310 and 16 + 240 the list
    // stays 2 pixels inside the frame's lower edge and 4 inside its right edge.
    m_pList->setGeometry(16, 52, 240, 310);

    connect(m_pLineEditSearch, &QLineEdit::textChanged, this, &DlgQosUserSearch::onSearchTextChanged);
    // The signal goes out before the hide, so a directly connected listener reads the choice while
    // the popup is still up.
    connect(m_pList, &listAttendeeWgt::SelectMember, this, [this] {
        emit sigAttendeeItemSelected();
        hide();
    });
    // The widget filters its own events, so eventFilter sees an activation change before the
    // widget handles it.
    installEventFilter(this);
}

DlgQosUserSearch::~DlgQosUserSearch() = default;

void DlgQosUserSearch::UpdateAttendeeList() { m_pList->UpdateAttendeeList(); }

QosPersonData DlgQosUserSearch::GetSelectedPerson() const { return m_pList ? m_pList->chosen() : QosPersonData(); }

void DlgQosUserSearch::SelectDefaultItem() { m_pList->SelectDefault(); }

void DlgQosUserSearch::onSearchTextChanged(const QString& qstrText)
{
    m_pList->SearchDefaultListByText(qstrText);
    // Runs on each text change, typed or cleared. Qt keeps an action only once per widget, so
    // adding it again at every keystroke makes no duplicates, and removeAction leaves it alive
    // under its parent for the next search.
    if (!qstrText.isEmpty())
        m_pLineEditSearch->addAction(m_pClearAction, QLineEdit::TrailingPosition);
    else
        m_pLineEditSearch->removeAction(m_pClearAction);
}

bool DlgQosUserSearch::eventFilter(QObject* watched, QEvent* event)
{
    // It goes when the user turns to another window, decided once the focus
    // changes at hand are handled: a busy window manager catching up with
    // earlier requests passes the focus to the monitor and straight back.
    if (watched == this && event->type() == QEvent::ActivationChange && QApplication::activeWindow() != this)
        QTimer::singleShot(0, this, [this] {
            // An activation that has come back by now keeps the popup open. Since the popup is the
            // timer's context object, destroying it first drops this call.
            if (QApplication::activeWindow() != this)
                hide();
        });
    return QWidget::eventFilter(watched, event);
}
