#pragma once
// Paints QMyTableItemModel cells white on black (black on white when the row
// is selected) and edits them in a line edit.

#include <QAbstractItemDelegate>

class QMyTableItemDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit QMyTableItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The editor's width for a cell of iCellWidth showing qstrText: the text's
    // width plus 30 when the cell is narrower than the text.
    static int editorWidthFor(int iCellWidth, const QString& qstrText);

private:
    int m_iFontPixelSize = 18;
};
