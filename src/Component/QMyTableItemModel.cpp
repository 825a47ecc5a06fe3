/*
 * Keeps the table's records in one list and tells attached views when it changes. Apart from an
 * unsorted AddItem, which announces one inserted row, changes are announced as a model reset, so
 * views drop their selection and the indexes they hold. Indexes carry only row and column, no
 * record pointer, and data looks the record up by row. Records may come in as references into the
 * list itself, which is why some methods copy them before touching it.
 */
#include "Component/QMyTableItemModel.h"

#include <QDebug>

#include <algorithm>

namespace {

QString lowerText(const tagMyItemData& item, int iColumn)
{
    // value() yields an empty string for a column the row lacks, where at() would assert.
    return item.vecText.value(iColumn).toLower();
}

} // namespace

bool caseInsensitiveLessThan(const tagMyItemData& a, const tagMyItemData& b)
{
    return lowerText(a, 0) < lowerText(b, 0);
}

bool caseInsensitiveGreateThan(const tagMyItemData& a, const tagMyItemData& b)
{
    // Strictly greater: a "not less" here would break the sort's ordering rule.
    return caseInsensitiveLessThan(b, a);
}

bool LessThanColumn1(const tagMyItemData& a, const tagMyItemData& b)
{
    return lowerText(a, 1) < lowerText(b, 1);
}

bool LessThanColumn2(const tagMyItemData& a, const tagMyItemData& b)
{
    return lowerText(a, 2) < lowerText(b, 2);
}

// The converter is registered once per process, through the function's static, however many models
// are built; a second registration for the same pair of types would be refused.
QMyTableItemModel::QMyTableItemModel(QObject* parent) : QAbstractItemModel(parent)
{
    qRegisterMetaType<ST_MyItemData*>("ST_MyItemData*");
    // Generic views and tools read role 0 as display text.
    static const bool bConverter = QMetaType::registerConverter<ST_MyItemData*, QString>(
        [](ST_MyItemData* pRow) { return pRow ? pRow->vecText.value(0) : QString(); });
    Q_UNUSED(bConverter)
}

QMyTableItemModel::~QMyTableItemModel()
{
    qInfo() << "xxxx ~QMyTableItemModel";
}

QModelIndex QMyTableItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex QMyTableItemModel::parent(const QModelIndex& child) const
{
    Q_UNUSED(child)
    return QModelIndex();
}

int QMyTableItemModel::rowCount(const QModelIndex& parent) const
{
    // Flat: cells have no children.
    return parent.isValid() ? 0 : m_vecItemData.size();
}

int QMyTableItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_iColumnNum;
}

QVariant QMyTableItemModel::data(const QModelIndex& index, int role) const
{
    if (role != 0 || !index.isValid() || index.model() != this || !hasRow(index.row()))
        return QVariant();
    // at() does not detach the list, so the address is that of the stored record; the cast lets
    // the receiver change it, and such a change sends no signal.
    auto* pRow = const_cast<tagMyItemData*>(&m_vecItemData.at(index.row()));
    return QVariant::fromValue<ST_MyItemData*>(pRow);
}

bool QMyTableItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Q_UNUSED(index)
    Q_UNUSED(value)
    Q_UNUSED(role)
    return false;
}

bool QMyTableItemModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // Written as a subtraction so that row + count cannot overflow. With 5 rows, row 3 and count 2
    // pass (3 > 3 is false), while count 3 is refused (3 > 2).
    if (parent.isValid() || row < 0 || count < 0 || row > m_vecItemData.size() - count)
        return false;
    beginResetModel();
    m_vecItemData.erase(m_vecItemData.begin() + row, m_vecItemData.begin() + row + count);
    endResetModel();
    return true;
}

Qt::ItemFlags QMyTableItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = QAbstractItemModel::flags(index) | Qt::ItemIsSelectable;
    if (m_bCheckable && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    if (m_bEditable)
        f |= Qt::ItemIsEditable;
    return f;
}

void QMyTableItemModel::SetColumnNum(int iColumnNum)
{
    const int iNew = std::max(0, iColumnNum);
    if (iNew == m_iColumnNum)
        return;
    // Attached views must learn the new shape.
    beginResetModel();
    m_iColumnNum = iNew;
    endResetModel();
}

void QMyTableItemModel::AddItem(const tagMyItemData& item)
{
    // Sorting can put the new record anywhere and move others, so a single inserted row cannot be
    // announced; a reset covers it.
    if (m_bSort) {
        beginResetModel();
        m_vecItemData.append(item);
        std::sort(m_vecItemData.begin(), m_vecItemData.end(), caseInsensitiveLessThan);
        if (m_iSortColumn == 2)
            std::sort(m_vecItemData.begin(), m_vecItemData.end(), LessThanColumn2);
        else if (m_iSortColumn == 1)
            std::sort(m_vecItemData.begin(), m_vecItemData.end(), LessThanColumn1);
        endResetModel();
        return;
    }
    const int iRow = m_vecItemData.size();
    beginInsertRows(QModelIndex(), iRow, iRow);
    m_vecItemData.append(item);
    endInsertRows();
}

void QMyTableItemModel::DelItem(const tagMyItemData& item)
{
    beginResetModel();
    const int iRow = m_vecItemData.indexOf(item);
    if (iRow >= 0)
        m_vecItemData.removeAt(iRow);
    endResetModel();
}

void QMyTableItemModel::DelItem(tagMyItemData* pItem)
{
    beginResetModel();
    for (int i = 0; i < m_vecItemData.size(); ++i) {
        // Only addresses are compared: pItem is not dereferenced, and two rows with equal contents
        // are told apart.
        if (&m_vecItemData.at(i) == pItem) {
            m_vecItemData.removeAt(i);
            break;
        }
    }
    endResetModel();
}

void QMyTableItemModel::ModifyItem(const tagMyItemData& oldItem, const tagMyItemData& newItem)
{
    // Copies first: the arguments may be rows of this very table.
    const tagMyItemData oldCopy = oldItem;
    const tagMyItemData newCopy = newItem;
    // When no row equals oldItem nothing is removed, yet newItem is still added. Without sorting
    // it goes to the end of the table, not to the old row's place.
    DelItem(oldCopy);
    AddItem(newCopy);
    beginResetModel();
    endResetModel();
}

void QMyTableItemModel::UdpateTableRow(int iRow, const tagMyItemData& item)
{
    if (!hasRow(iRow))
        return;
    const tagMyItemData copy = item;
    beginResetModel();
    m_vecItemData[iRow] = copy;
    endResetModel();
}

void QMyTableItemModel::SwitchRow(int iRowA, int iRowB)
{
    if (!hasRow(iRowA) || !hasRow(iRowB))
        return;
    // Rows (1, x) and (2, y) become (1, y) and (2, x): the records trade places and column 0 is
    // then put back.
    beginResetModel();
    const tagMyItemData a = m_vecItemData.at(iRowA);
    const tagMyItemData b = m_vecItemData.at(iRowB);
    m_vecItemData[iRowA] = b;
    m_vecItemData[iRowB] = a;
    // Column 0 holds the ordinal of the place, not of the record.
    if (!m_vecItemData[iRowA].vecText.isEmpty())
        m_vecItemData[iRowA].vecText[0] = a.vecText.value(0);
    if (!m_vecItemData[iRowB].vecText.isEmpty())
        m_vecItemData[iRowB].vecText[0] = b.vecText.value(0);
    endResetModel();
}

void QMyTableItemModel::SwapTable()
{
    beginResetModel();
    std::sort(m_vecItemData.begin(), m_vecItemData.end(), caseInsensitiveGreateThan);
    // Rows numbered 1, 2, 3 now stand as 3, 2, 1; numbering them anew leaves the table reversed
    // with its ordinals still counting up.
    for (int i = 0; i < m_vecItemData.size(); ++i) {
        if (!m_vecItemData[i].vecText.isEmpty())
            m_vecItemData[i].vecText[0] = QString::number(i + 1);
    }
    endResetModel();
}

bool QMyTableItemModel::HasCheckStation() const
{
    return std::any_of(m_vecItemData.cbegin(), m_vecItemData.cend(),
                       [](const tagMyItemData& item) { return item.bChecked; });
}

void QMyTableItemModel::CleanTable()
{
    beginResetModel();
    m_vecItemData.clear();
    endResetModel();
}

void QMyTableItemModel::UpdateTable()
{
    // An empty reset makes views read everything again, for instance after records were changed
    // through the pointers data() gave out.
    beginResetModel();
    endResetModel();
}

void QMyTableItemModel::SetCurIndex(const QModelIndex& index)
{
    // A plain index, not a persistent one: it is not adjusted when rows move or go.
    m_curIndex = index;
    beginResetModel();
    endResetModel();
}
