/*
 * Builds one entry of the settings column from its id and keeps its selected and red dot states in
 * step with the bar and the named styles. A press selects the entry and emits its id; an entry
 * that receives another id through mySlotSelected drops its own selection. The entries don't know
 * each other, so whoever owns them has to pass the emitted id round.
 */
#include "Component/NavBar_SettingWgt.h"

#include "Common/GenerateResources.h"
#include "Component/LabelForImage.h"

#include <QFrame>
#include <QLabel>

namespace {
struct NavItem {
    const char* image;
    const char* text;
};

// By id; an unknown id shows the General image and no text.
NavItem navItemOf(unsigned int id)
{
    // The position in the table is the id, so inserting or reordering rows changes what existing
    // ids show. The texts are only marked here and translated by tr() in the constructor, so the
    // context given must stay the class name.
    static const NavItem kItems[] = {
        {":/Image/MainSettings/SettingNavGeneral.svg", QT_TRANSLATE_NOOP("NavBar_SettingWgt", "通用")},
        {":/Image/MainSettings/SettingNavMeetingRoom.svg", QT_TRANSLATE_NOOP("NavBar_SettingWgt", "会议室")},
        {":/Image/MainSettings/SettingNavAudio.svg", QT_TRANSLATE_NOOP("NavBar_SettingWgt", "音频")},
        {":/Image/MainSettings/SettingNavVideo.svg", QT_TRANSLATE_NOOP("NavBar_SettingWgt", "视频")},
        {":/Image/MainSettings/SettingNavSubtitles.svg", QT_TRANSLATE_NOOP("NavBar_SettingWgt", "字幕")},
        {":/Image/MainSettings/SettingNavStorage.svg", QT_TRANSLATE_NOOP("NavBar_SettingWgt", "存储")},
        {":/Image/MainSettings/SettingNavAbout.svg", QT_TRANSLATE_NOOP("NavBar_SettingWgt", "关于")},
        {":/Image/MainSettings/SettingNavFeedback.svg", QT_TRANSLATE_NOOP("NavBar_SettingWgt", "问题反馈")},
    };
    // With eight rows, id 7 gives the last one and id 8 the fallback. A negative number passed as
    // id turns into a huge unsigned one and falls back too.
    if (id < sizeof(kItems) / sizeof(kItems[0]))
        return kItems[id];
    return {kItems[0].image, ""};
}
} // namespace

NavBar_SettingWgt::NavBar_SettingWgt(QWidget* parent, unsigned int id) : QWidget(parent), m_id(id)
{
    setObjectName(QStringLiteral("NavBar_SettingWgt"));
    resize(185, 42);
    // The children have fixed places and no layout: an item made larger leaves them where they
    // are.
    setMinimumSize(185, 42);
    m_pBackFrame = new QFrame(this);
    m_pBackFrame->setObjectName(QStringLiteral("backFrame"));
    m_pBackFrame->setGeometry(0, 0, 185, 42);
    m_pBackFrame->setFrameShape(QFrame::StyledPanel);
    m_pBackFrame->setFrameShadow(QFrame::Raised);
    m_pBackFrame->setLineWidth(0);
    m_pIcon = new LabelForImage(m_pBackFrame);
    m_pIcon->setObjectName(QStringLiteral("icon"));
    m_pIcon->setGeometry(21, 10, 22, 22);
    m_pLine = new QFrame(m_pBackFrame);
    m_pLine->setObjectName(QStringLiteral("line"));
    // 180 + 5 = 185: the bar ends flush with the item's right edge.
    m_pLine->setGeometry(180, 0, 5, 42);
    m_pLine->setFrameShape(QFrame::VLine);
    m_pLine->setFrameShadow(QFrame::Sunken);
    m_pLine->setStyleSheet(QStringLiteral("background-color: rgb(89, 152, 255);border: none;"));
    m_pText = new QLabel(m_pBackFrame);
    m_pText->setObjectName(QStringLiteral("text"));
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setGeometry(55, 11, 70, 20);
    // The text ends at 55 + 70 = 125, well before the bar at 180; a longer translation is cut off
    // there.
    m_pText->setFixedWidth(70);
    m_pText->setStyleSheet(QStringLiteral("font-size:14px;font-family: PingFangSC-Regular;color:#2B2F37"));
    GenerateResources(this, QStringLiteral(":/qss/NavBar_SettingWgt.qss"));

    const NavItem item = navItemOf(id);
    m_pIcon->setLabelBakImage(QString::fromUtf8(item.image));
    m_pText->setText(tr(item.text));
    m_pLine->hide();
}

QString NavBar_SettingWgt::text() const { return m_pText->text(); }

void NavBar_SettingWgt::OnPushButtonClicked()
{
    if (m_bSelected)
        return;
    // Set before the signal, so a slot that calls back into this method returns at once instead of
    // emitting again.
    m_bSelected = true;
    m_pLine->show();
    GenerateResources::SetNamedQss(m_pBackFrame, QStringLiteral("selected"));
    // Directly connected slots run before the next line, which still uses this item: they must not
    // delete it.
    emit mySigSelected(m_id);
    showRedDot(m_bRedDot);
}

// Emits nothing and leaves the red dot as it is.
void NavBar_SettingWgt::selectOther()
{
    m_bSelected = false;
    GenerateResources::ClearNamedQss(m_pBackFrame);
    m_pLine->hide();
}

void NavBar_SettingWgt::mySlotSelected(unsigned int index)
{
    // With item 2 selected, index 5 deselects it and index 2 leaves it alone.
    if (index != m_id && m_bSelected)
        selectOther();
}

void NavBar_SettingWgt::showRedDot(bool show)
{
    m_bRedDot = show;
    if (show)
        GenerateResources::SetNamedQss(m_pText, QStringLiteral("dot"));
    else
        GenerateResources::ClearNamedQss(m_pText);
}

void NavBar_SettingWgt::mousePressEvent(QMouseEvent* event)
{
    OnPushButtonClicked();
    // Runs after the selection; the base class ignores the press, so it goes on to the parent
    // widget.
    QWidget::mousePressEvent(event);
}
