/*
 * Draws one table cell at a time from the record that the index's role-0 data points to, and
 * supplies a line edit sized to the cell's text. Painting and editing both reach the record
 * through rowOf, so an index without one gets a plain black or white cell and an empty editor. The
 * record is looked up afresh on each call and no pointer to it is kept, since the model may drop
 * the row in between.
 */
#include "Component/QMyTableItemDelegate.h"

#include "Component/KitResources.h"
#include "Component/QMyTableItemModel.h"

#include <QDebug>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace {

// The row's record behind a cell; null for a foreign model or an empty row.
const tagMyItemData* rowOf(const QModelIndex& index)
{
    const QVariant v = index.data(0);
    if (!v.canConvert<ST_MyItemData*>())
        return nullptr;
    return v.value<ST_MyItemData*>();
}

// The pixel size must equal the font-size in createEditor's style sheet: editorWidthFor measures
// with this font what the line edit later shows.
QFont editorFont()
{
    QFont font;
    font.setPixelSize(15);
    return font;
}

} // namespace

QMyTableItemDelegate::QMyTableItemDelegate(QObject* parent) : QAbstractItemDelegate(parent)
{
    initKitResources();
}

void QMyTableItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    if (!painter || !index.isValid())
        return;
    // Pen, brush and font are changed below; without save and restore they would carry over into
    // the next cell.
    painter->save();
    const QRect rc = option.rect;
    const tagMyItemData* pRow = rowOf(index);

    painter->fillRect(rc, Qt::black);
    QColor ink(Qt::white);
    const bool bHover = option.state & QStyle::State_MouseOver;
    const bool bSelected = (pRow && pRow->bSelected) || (option.state & QStyle::State_Selected);
    // Hover wins over selection: a selected cell under the pointer is painted white on black like
    // an unselected one.
    if (!bHover && bSelected) {
        painter->fillRect(rc, Qt::white);
        ink = Qt::black;
    }

    if (pRow && !pRow->vecText.isEmpty()) {
        int iTextLeft = rc.left() + 5;
        if (index.flags() & Qt::ItemIsUserCheckable) {
            const QImage img(pRow->bChecked ? QStringLiteral(":/img/checkItem.png")
                                            : QStringLiteral(":/img/uncheckItem.png"));
            const int x = rc.left() + 3;
            painter->drawImage(QPoint(x, rc.top() + (rc.height() - img.height()) / 2), img);
            iTextLeft = x + img.width() + 6;
        }
        painter->setPen(ink);
        painter->setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's size each way,
        // so it is shrunk by one to stay inside the cell.
        painter->drawRect(rc.adjusted(0, 0, -1, -1));

        QFont font = painter->font();
        font.setFamily(QStringLiteral("微软雅黑"));
        font.setPixelSize(m_iFontPixelSize);
        painter->setFont(font);
        if (index.column() < pRow->vecText.size()) {
            // right() is left plus width minus 1, hence the + 1; max keeps the width from going
            // negative in a cell narrower than the check image.
            const QRect rcText(iTextLeft, rc.top(), std::max(0, rc.right() + 1 - iTextLeft), rc.height());
            painter->drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter, pRow->vecText.at(index.column()));
        }
    }
    painter->restore();
}

QSize QMyTableItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index)
    return option.decorationSize;
}

int QMyTableItemDelegate::editorWidthFor(int iCellWidth, const QString& qstrText)
{
    // For a 140-pixel text, a 100-pixel cell gives 170, while a cell of 140 pixels or more keeps
    // its own width.
    const int iTextWidth = QFontMetrics(editorFont()).horizontalAdvance(qstrText);
    return iCellWidth < iTextWidth ? iTextWidth + 30 : iCellWidth;
}

QWidget* QMyTableItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    auto* pEdit = new QLineEdit(parent);
    pEdit->setGeometry(option.rect);
    pEdit->setStyleSheet(
        QStringLiteral("QLineEdit{color:rgb(255,255,255);font-size:15px;border: 1px solid rgb(255,255,255);}"));
    const tagMyItemData* pRow = rowOf(index);
    if (pRow && index.column() >= 0 && index.column() < pRow->vecText.size()) {
        const QString& text = pRow->vecText.at(index.column());
        pEdit->resize(editorWidthFor(option.rect.width(), text), option.rect.height());
        pEdit->setText(text);
    }
    return pEdit;
}

void QMyTableItemDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (auto* pEdit = qobject_cast<QLineEdit*>(editor)) {
        qInfo() << "xxx destroyEditor:" << pEdit->text();
        if (auto* pModel = const_cast<QAbstractItemModel*>(index.model()))
            pModel->setData(index, pEdit->text(), 0);
    }
    QAbstractItemDelegate::destroyEditor(editor, index);
}

bool QMyTableItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option, const QModelIndex& index)
{
    return QAbstractItemDelegate::editorEvent(event, model, option, index);
}
