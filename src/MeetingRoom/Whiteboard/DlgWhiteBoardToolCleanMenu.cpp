/*
 * Builds a frameless-looking pop-up from a white rounded frame holding two stacked buttons, and
 * paints a small white tail under it. A click on either button goes to ask(), which hides the menu
 * and opens a non-blocking box. The box's callback emits sigWBBtnCleanScreen through a short
 * timer, carrying the menu's parent widget, whether the user confirmed and which clear was chosen.
 * A refusal is reported too, with the confirm flag false.
 */
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolCleanMenu.h"

#include "Component/WindowKind.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "QGlobalData.h"

#include <QDebug>
#include <QFrame>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kCleanMenuWidth = 130;
constexpr int kCleanMenuHeight = 91;
constexpr int kCleanMenuEmitMs = 10;

const char kCleanButtonStyle[] =
    "QPushButton{font-family:\"PingFangSC-Regular\";font-size:14px;color:#2B2F37;background:#FFFFFF;"
    "border:none;text-align:left;padding-left:16px;}"
    "QPushButton:hover{background:#F5F5F5;}";

} // namespace

DlgWhiteBoardToolCleanMenu::DlgWhiteBoardToolCleanMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DlgWhiteBoardToolCleanMenu"));
    resize(kCleanMenuWidth, kCleanMenuHeight);
    // The kind first: menu flags changed after the style sheet restyle the whole menu.
    WindowKind::setUp(this, WindowKind::Kind::Menu, QStringLiteral("清除"), Qt::WindowStaysOnTopHint, 4);
    setStyleSheet(QStringLiteral("#DlgWhiteBoardToolCleanMenu{\n\tbackground-color: #00FFFFFF;\n}"));

    m_pFrameClean = new QFrame(this);
    m_pFrameClean->setObjectName(QStringLiteral("frameClean"));
    m_pFrameClean->setGeometry(0, 0, kCleanMenuWidth, 84);
    m_pFrameClean->setStyleSheet(
        QStringLiteral("#frameClean{\n\tbackground: #FFFFFF;\n\tborder-radius: 8px;\n\tborder:none;\n}"));
    m_pBtnCleanLocal = new QPushButton(tr("清除本端批注"), m_pFrameClean);
    m_pBtnCleanLocal->setObjectName(QStringLiteral("pushButtonCleanLocal"));
    // Two entries of 34 pixels starting at y = 8 end at 76, which leaves 8 pixels below them in
    // the 84-high frame, the same as above.
    m_pBtnCleanLocal->setGeometry(0, 8, kCleanMenuWidth, 34);
    m_pBtnCleanAll = new QPushButton(tr("清除所有人批注"), m_pFrameClean);
    m_pBtnCleanAll->setObjectName(QStringLiteral("pushButtonCleanAll"));
    m_pBtnCleanAll->setGeometry(0, 42, kCleanMenuWidth, 34);
    for (QPushButton* b : {m_pBtnCleanLocal, m_pBtnCleanAll}) {
        b->setStyleSheet(QLatin1String(kCleanButtonStyle));
        b->setCursor(Qt::PointingHandCursor);
    }

    // With a height of 91 the tail starts at y = 83, one row inside the 84-high frame, so no gap
    // shows between them; its tip is at (65, 91).
    const int w = kCleanMenuWidth;
    const int h = kCleanMenuHeight;
    m_pathTail.moveTo(w / 2 - 4, h - 8);
    m_pathTail.lineTo(w / 2, h);
    m_pathTail.lineTo(w / 2 + 4, h - 8);
    m_pathTail.closeSubpath();

    connect(m_pBtnCleanLocal, &QPushButton::clicked, this, [this] { ask(true); });
    connect(m_pBtnCleanAll, &QPushButton::clicked, this, [this] { ask(false); });
}

void DlgWhiteBoardToolCleanMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.fillPath(m_pathTail, QColor("#FFFFFF"));
}

void DlgWhiteBoardToolCleanMenu::ask(bool bDelSelf)
{
    hide();
    const QString qstrText = bDelSelf ? tr("确定清空本端批注?") : tr("确定清空所有人的批注?");
    // The box does not block, so its answer can come after the menu has been deleted; the guarded
    // pointer turns null then.
    QPointer<DlgWhiteBoardToolCleanMenu> self(this);
    DlgLumoMsgBox* box = DlgLumoMsgBox::ShowLumoNonblockMsgBox(
        tr("提示"), qstrText,
        [self, bDelSelf](int iResult, void*) {
            // Gone with its board: the answer has nowhere to go.
            if (!self)
                return;
            qInfo() << (bDelSelf ? "click clean local annonate, this:" : "click clean all annonate, this:")
                    << static_cast<const void*>(self.data());
            const bool bClean = iResult == 1;
            // The menu is the timer's context object: if it is destroyed within these 10 ms the
            // call is dropped, so the inner lambda needs no null test.
            QTimer::singleShot(kCleanMenuEmitMs, self, [self, bClean, bDelSelf] {
                emit QGlobalData::Instance().sigWBBtnCleanScreen(self->parentWidget(), bClean, bDelSelf);
            });
        },
        this, true, tr("确定"), tr("取消"));
    // Without a box there is nothing to place; otherwise its centre goes to the centre of the
    // available rectangle, not over the menu.
    if (box) {
        const QRect avail = QGlobalData::GetCurAvailableRect(this);
        box->move(avail.center() - QPoint(box->width() / 2, box->height() / 2));
    }
}
