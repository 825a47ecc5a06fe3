/*
 * Implements two combo boxes whose drop-down is a MeetingRoomComboxList window instead of Qt's own
 * popup. A mouse press, or typed text passed on by the owner, places that window under the box and
 * shows it. In the first class the chosen row comes back through the QGlobalDataSignals singleton,
 * and a paste takes a detour through a hidden line edit so that the text can be filtered before it
 * is set. Each box deletes its list itself and hides it when the box is hidden.
 */
#include "Component/ComboBoxListForMainUi.h"

#include "Common/AppWindows.h"
#include "Common/GenerateResources.h"
#include "Component/ComponentResources.h"
#include "Component/MeetingRoomCombox.h"
#include "Component/WindowKind.h"
#include "HubFont.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"

#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

// Shared by the lists of both classes below.
const QColor kListBackground(QStringLiteral("#FFFFFF"));
const QColor kListHover(QStringLiteral("#F7F7FA"));
const QColor kListText(QStringLiteral("#54565A"));

} // namespace

ComboBoxListForMainUi::ComboBoxListForMainUi(QWidget* parent) : QComboBox(parent)
{
    initComponentResources();
    // The arrow is rendered once, here, while paintEvent reads the flag again to choose the
    // rectangle, so the skin has to be settled before the box is made.
    if (QGlobalFunc::m_bIsNewSkin)
        QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/video/xialasanjiao_3x.svg"), 40, 40, m_imgArrow, false, 1.0);
    else
        QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/video/xialasanjiao_2x.svg"), 24, 16, m_imgArrow, false, 1.0);

    // The same look in both palettes. The list never becomes active (its
    // kind): it opens while a number is typed and must leave the keys to the
    // field.
    m_pComboxList = new MeetingRoomComboxList(this, parent);
    m_pComboxList->setParentWidget(parent);
    m_pComboxList->setColor(kListBackground, kListHover, kListText, true);
    m_pComboxList->setSelectImg(true, QStringLiteral(":/Image/mainUiSvg/comboBox_select_tag.svg"));

    // The sender is one object for the whole program, so a click in another box's list arrives
    // here too; onItemClick sorts that out.
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigMeetingRoomComboxItemClick, this,
            &ComboBoxListForMainUi::onItemClick);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigMeetingRoomComboxPopupHide, this,
            &ComboBoxListForMainUi::hideList);
    connect(this, &ComboBoxListForMainUi::sigDisplayTextMatch, this, &ComboBoxListForMainUi::onDisplayTextMatch);

    // The box filters its own events, so eventFilter sees a wheel event before QComboBox handles
    // it.
    installEventFilter(this);

    // Stays hidden: it receives the paste keys that keyPressEvent posts to it and hands its text
    // on through textChanged.
    m_pPasteEdit = new QLineEdit(this);
    m_pPasteEdit->setObjectName(QStringLiteral("pasteEdit"));
    m_pPasteEdit->hide();
    connect(m_pPasteEdit, &QLineEdit::textChanged, this, &ComboBoxListForMainUi::validateAndPaste);
}

ComboBoxListForMainUi::~ComboBoxListForMainUi()
{
    // Cut off first, so that no late text change calls into a box that is being destroyed.
    disconnect(m_pPasteEdit, nullptr, nullptr, nullptr);
    m_pPasteEdit->deleteLater();
    // The list is a window without parent: nobody else would free it.
    delete m_pComboxList;
}

void ComboBoxListForMainUi::hideList()
{
    m_pComboxList->hide();
}

bool ComboBoxListForMainUi::eventFilter(QObject* watched, QEvent* event)
{
    // Scrolling over the combo box never changes its item.
    if (event->type() == QEvent::Wheel)
        return true;
    return QComboBox::eventFilter(watched, event);
}

void ComboBoxListForMainUi::mousePressEvent(QMouseEvent*)
{
    qDebug() << "[APP]MeetingRoomCombox::mousePressEvent:" << width();
    m_pComboxList->resize(width(), m_pComboxList->height());
    showMyPopup(0);
}

void ComboBoxListForMainUi::showMyPopup(int iOffset)
{
    // pos() is relative to the parent, so the parent has to map it; a box without a parent maps
    // its own origin.
    const QPoint ptGlobal = parentWidget() ? parentWidget()->mapToGlobal(pos()) : mapToGlobal(QPoint(0, 0));
    const int lw = m_pComboxList->width();
    if (count() == 0) {
        hideList();
    } else {
        qDebug() << "[APP]ComboBoxListForMainUi width:" << width() << ",popup width:" << lw;
        m_pComboxList->showNormal();
        WindowKind::raise(m_pComboxList);
        // Lines up the right edges: a box at x 100 that is 200 wide, with a list 240 wide and no
        // offset, gives 100 + 0 + 200 - 240 = 60, and both end at 300.
        m_pComboxList->move(ptGlobal.x() + iOffset + width() - lw, ptGlobal.y() + height() + 1);
    }
    // The box can have items while the list has no rows left, so the list's own count decides
    // whether it stays open.
    if (m_pComboxList->Count() < 1) {
        // A filter that kept nothing must not stay behind for the next opening,
        // which would then show nothing either.
        if (!m_pComboxList->isVisible() && !m_pComboxList->matchText().isEmpty())
            m_pComboxList->DisplayMatchText(QString());
        hideList();
    }
}

void ComboBoxListForMainUi::onDisplayTextMatch(const QString& qstrText)
{
    // Nothing typed is nothing to narrow: a deleted number closes the list
    // instead of opening every entry (or the "no history" entry) under it.
    if (qstrText.isEmpty()) {
        hideList();
        return;
    }
    // Filtered before it is shown, since showMyPopup reads the row count to decide whether to
    // close the list again.
    m_pComboxList->DisplayMatchText(qstrText);
    showMyPopup(0);
}

void ComboBoxListForMainUi::onItemClick(QWidget*, QWidget* pComboBox, const QString& qstrItemText, int index)
{
    if (pComboBox != this)
        return;
    setCurrentText(qstrItemText);
    // Items with equal text can only be told apart by their index: with the same text at items 0
    // and 2, a click on row 2 has to end at item 2.
    if (m_bIndexStable && index >= 0 && index < count())
        setCurrentIndex(index);
}

QString ComboBoxListForMainUi::filterPastedNumber(const QString& qstrText)
{
    QString qstrNumber = qstrText;
    // Blanks go before the length check: "123 456 789" counts as 9 digits and is accepted, while
    // 13 digits give an empty result.
    qstrNumber.remove(QLatin1Char(' '));
    if (qstrNumber.isEmpty() || qstrNumber.size() > kMaxPastedDigits)
        return QString();
    // Plain ASCII digits only: a sign, a line break or other blanks (which a
    // numeric conversion would let through) are no meeting number.
    for (const QChar c : qAsConst(qstrNumber)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    }
    bool bOk = false;
    // The text itself is returned and not the converted value, so leading zeros stay: "0012" comes
    // back as "0012".
    qstrNumber.toLongLong(&bOk, 10);
    return bOk ? qstrNumber : QString();
}

void ComboBoxListForMainUi::keyPressEvent(QKeyEvent* event)
{
    // Qt reports the Command key as ControlModifier on macOS, so the same test serves there. The
    // event is copied because postEvent takes ownership of what it is given and deletes it after
    // delivery.
    if (event->key() == Qt::Key_V && (event->modifiers() & Qt::ControlModifier)
        && m_ePasteFilter != PASTE_FILTER_NONE) {
        // The hidden edit pastes the clipboard into itself; its text comes back
        // through validateAndPaste.
        QCoreApplication::postEvent(m_pPasteEdit,
                                    new QKeyEvent(event->type(), event->key(), event->modifiers(), event->text(),
                                                  event->isAutoRepeat(), ushort(event->count())));
        // An ignored key event goes on to the parent widget. The base class is skipped, as it
        // could put the unfiltered text into the box.
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBoxListForMainUi::validateAndPaste(QString strAppendText)
{
    // The clear() at the end emits textChanged again with an empty text; this check ends that
    // second call.
    if (strAppendText.isEmpty())
        return;
    if (m_ePasteFilter == PASTE_FILTER_NUMBER) {
        const QString qstrNumber = filterPastedNumber(strAppendText);
        if (!qstrNumber.isEmpty())
            setCurrentText(qstrNumber);
    }
    // Emptied whether the text was accepted or refused. Otherwise the next paste would be added to
    // the old text, and "123" followed by "456" would be checked as "123456".
    m_pPasteEdit->clear();
}

void ComboBoxListForMainUi::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int iPenWidth = AppWindows::primaryScreenScale() > 1.0 ? 2 : 1;
    // An eight-digit colour starts with its alpha value: 00 makes the outline fully transparent
    // while it is still drawn.
    painter.setPen(QPen(m_bDrawFrame ? QColor(QStringLiteral("#E0E0E0")) : QColor(QStringLiteral("#00E0E0E0")),
                        iPenWidth));
    painter.setBrush(QColor(QStringLiteral("#FFFFFF")));
    painter.drawRoundedRect(QRect(0, 0, w, h), RealSize(4), RealSize(4));

    // An editable combo box shows its text (and its hint) in its line edit;
    // painting it here as well would show it twice.
    if (!lineEdit()) {
        painter.setFont(GenerateResources::GeFont(14));
        painter.setPen(QColor(QStringLiteral("#54565A")));
        const QString qstrText = currentText().isEmpty() ? m_qstrDefaultText : currentText();
        // The text runs from 8 to w - 22, where the arrow begins: from 8 to 178 in a box 200 wide.
        painter.drawText(QRect(8, 0, w - 30, h - 2), Qt::AlignLeft | Qt::AlignVCenter, qstrText);
    }

    if (m_imgArrow.isNull())
        return;
    // Centred in height: in a box 35 high the 15 pixel arrow starts at y (35 - 15) / 2 = 10.
    if (QGlobalFunc::m_bIsNewSkin)
        painter.drawImage(QRect(w - 22, (h - 15) / 2, 15, 15), m_imgArrow);
    else
        painter.drawImage(QRect(w - 22, (h - 8) / 2, 12, 8), m_imgArrow);
}

void ComboBoxListForMainUi::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    if (!currentText().isEmpty()) {
        // Gives the list the height of one row per item; mousePressEvent later adjusts only the
        // width.
        m_pComboxList->setGeometry(0, 0, width(), MeetingRoomComboxList::heightForRows(count()));
        m_pComboxList->SetCurSelect(currentText());
    }
}

void ComboBoxListForMainUi::hideEvent(QHideEvent* event)
{
    QComboBox::hideEvent(event);
    // The list is a window of its own and would stay on the screen without the box.
    hideList();
}

// ---------------------------------------------------------------------------
// ComboBoxLineEdit

ComboBoxLineEdit::ComboBoxLineEdit(QWidget* parent) : QComboBox(parent)
{
    initComponentResources();
    m_pComboxList = new MeetingRoomComboxList(this, parent);
    m_pComboxList->setParentWidget(parent);
    m_pComboxList->setColor(kListBackground, kListHover, kListText, false);
}

ComboBoxLineEdit::~ComboBoxLineEdit()
{
    delete m_pComboxList;
}

void ComboBoxLineEdit::mousePressEvent(QMouseEvent*)
{
    qDebug() << "[APP]MeetingRoomCombox::mousePressEvent";
    const QPoint ptGlobal = parentWidget() ? parentWidget()->mapToGlobal(pos()) : mapToGlobal(QPoint(0, 0));
    m_pComboxList->move(ptGlobal.x() + width() - m_pComboxList->width(), ptGlobal.y() + height() + 1);
    m_pComboxList->showNormal();
    WindowKind::raise(m_pComboxList);
}

void ComboBoxLineEdit::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    // Done even when no text is current, unlike in the class above; mousePressEvent relies on this
    // width when it lines up the right edges.
    m_pComboxList->setGeometry(0, 0, width(), MeetingRoomComboxList::heightForRows(count()));
    m_pComboxList->SetCurSelect(currentText());
}

void ComboBoxLineEdit::hideEvent(QHideEvent* event)
{
    QComboBox::hideEvent(event);
    m_pComboxList->hide();
}
