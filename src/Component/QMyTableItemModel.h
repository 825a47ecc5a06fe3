#pragma once
// A flat table model whose rows are tagMyItemData records (one text per
// column, a checked and a selected flag). data() with role 0 hands out a
// pointer to the row's record; QMyTableItemDelegate paints it.

#include <QAbstractItemModel>
#include <QList>
#include <QMetaType>
#include <QModelIndex>
#include <QString>
#include <QVector>

struct tagMyItemData {
    QVector<QString> vecText;   // column 0 first
    bool bChecked = false;
    bool bSelected = false;

    bool operator==(const tagMyItemData& other) const
    {
        return vecText == other.vecText && bChecked == other.bChecked && bSelected == other.bSelected;
    }
    bool operator!=(const tagMyItemData& other) const { return !(*this == other); }
};
typedef tagMyItemData ST_MyItemData;
Q_DECLARE_METATYPE(ST_MyItemData*)

// Lower-cased text of column 0, 1 or 2 compared with the string less-than;
// a missing column counts as empty text.
bool caseInsensitiveLessThan(const tagMyItemData& a, const tagMyItemData& b);
bool caseInsensitiveGreateThan(const tagMyItemData& a, const tagMyItemData& b);
bool LessThanColumn1(const tagMyItemData& a, const tagMyItemData& b);
bool LessThanColumn2(const tagMyItemData& a, const tagMyItemData& b);

class QMyTableItemModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit QMyTableItemModel(QObject* parent = nullptr);
    ~QMyTableItemModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Role 0 only: a ST_MyItemData* to the row's record (valid until that
    // row is removed or the rows are reordered). It converts to the row's
    // column-0 text where a QString is wanted.
    QVariant data(const QModelIndex& index, int role = 0) const override;
    // Cells are not written back: always false.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // False for a range outside the rows; nothing is removed then.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Negative numbers count as 0.
    void SetColumnNum(int iColumnNum);
    void AddItem(const tagMyItemData& item);
    // Removes the first row equal to item.
    void DelItem(const tagMyItemData& item);
    // Removes the row stored at that address (nothing for a foreign pointer).
    void DelItem(tagMyItemData* pItem);
    void ModifyItem(const tagMyItemData& oldItem, const tagMyItemData& newItem);
    // Nothing for a row outside the table.
    void UdpateTableRow(int iRow, const tagMyItemData& item);
    // Exchanges two rows except their column-0 texts (the ordinals).
    void SwitchRow(int iRowA, int iRowB);
    // Sorts descending by column 0, then numbers the rows 1, 2, 3, ... in column 0.
    void SwapTable();
    bool HasCheckStation() const;
    void CleanTable();
    void UpdateTable();
    void SetCurIndex(const QModelIndex& index);
    QModelIndex curIndex() const { return m_curIndex; }

private:
    bool hasRow(int iRow) const { return iRow >= 0 && iRow < m_vecItemData.size(); }

    int m_iColumnNum = 0;
    // A list keeps each row at one address while rows are added, so the
    // pointers data() handed out stay valid until that row goes.
    QList<tagMyItemData> m_vecItemData;
    QModelIndex m_curIndex;
    bool m_bSort = false;
    int m_iSortColumn = 0;
    bool m_bEditable = false;
    bool m_bCheckable = false;
};
