/*
 * Fills the widget white and lists the contacts held by QGlobalData, from m_iStartIdx down to the
 * bottom edge. Each paint reads the shared list afresh. The letters already given a header stay in
 * m_setDrawnLetters from one paint to the next, so resetContactList has to run before a paint that
 * should show those headers again.
 */
#include "Component/WidgetContactList.h"

#include "Common/mycontact.h"
#include "QGlobalData.h"

#include <QFont>
#include <QPainter>

WidgetContactList::WidgetContactList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WidgetContactList"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 300);
}

void WidgetContactList::resetContactList()
{
    m_setDrawnLetters.clear();
}

void WidgetContactList::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);

    const QList<EnterpriseContact*>& contacts = QGlobalData::Instance().m_lstEnterpriseContact;
    QFont headerFont(QStringLiteral("PingFangSC-Regular"));
    headerFont.setPixelSize(12);
    const QFont rowFont = painter.font();

    int y = 5;
    // A start index past the end leaves just the white background.
    for (int i = m_iStartIdx; i < contacts.size() && y < height(); ++i) {
        const EnterpriseContact* pContact = contacts.at(i);
        if (!pContact)
            continue;
        const QString letter = pContact->alphabet;
        if (!m_setDrawnLetters.contains(letter)) {
            m_setDrawnLetters.insert(letter);
            const QRect rcHeader(20, y, 300, 16);
            painter.fillRect(rcHeader, QColor(QStringLiteral("#F5F5F5")));
            painter.setFont(headerFont);
            painter.setPen(QColor(QStringLiteral("#8A8B8D")));
            painter.drawText(rcHeader, Qt::AlignLeft | Qt::AlignVCenter,
                             letter == QLatin1String("^") ? QStringLiteral("#") : letter);
            // Less than the header's 16 pixels, so the row's white fill covers its lowest 4: with
            // y at 5, the header spans 5 to 20 and the row starts at 17.
            y += 12;
        }
        const QRect rcRow(20, y, 330, 42);
        painter.fillRect(rcRow, Qt::white);
        painter.setFont(rowFont);
        painter.setPen(QColor(QStringLiteral("#2B2F37")));
        painter.drawText(rcRow, Qt::AlignLeft | Qt::AlignVCenter,
                         pContact->name.isEmpty() ? pContact->fallbackName : pContact->name);
        y += 42;
    }
}
