/*
 * Serves the recipient picker's rows from a sorted list of attendees, with a fixed row in front
 * that has no entry. Entry positions are therefore one less than row numbers, and the model's
 * signals use the row number. The caller keeps the order by inserting at the position lowerBound()
 * returns. Names are shortened lazily, with a counter telling which shortened texts are out of
 * date.
 */
#include "MeetingRoom/Attendees/ChatRecipientModel.h"

#include "QGlobalFunc.h"

ChatRecipientModel::ChatRecipientModel(const QString& everybodyText, const QString& everybodyId, QObject* parent)
    : QAbstractListModel(parent), m_everybodyText(everybodyText), m_everybodyId(everybodyId)
{
}

void ChatRecipientModel::setShortening(int width, const QFont& font)
{
    if (width == m_width && font == m_font)
        return;
    m_width = width;
    m_font = font;
    // Raising the counter outdates the shortened names at once, without walking the entries.
    ++m_shaping;
    if (!m_entries.isEmpty())
        emit dataChanged(index(1), index(m_entries.size()), {Qt::DisplayRole, Qt::EditRole});
}

int ChatRecipientModel::lowerBound(std::string_view userId) const
{
    // Plain halving: for ids a, c and e, looking for d gives 2, and an id beyond the last gives
    // entryCount().
    int low = 0;
    int high = m_entries.size();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (entryId(mid) < userId)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

std::string_view ChatRecipientModel::entryId(int entry) const
{
    const QByteArray& id = m_entries.at(entry).userId;
    return std::string_view(id.constData(), size_t(id.size()));
}

void ChatRecipientModel::insertEntry(int entry, const std::string& userId, const QString& name)
{
    // Entry 0 is row 1, after the everybody row.
    beginInsertRows(QModelIndex(), entry + 1, entry + 1);
    m_entries.insert(entry, Entry{QByteArray::fromStdString(userId), name, QString(), 0});
    endInsertRows();
}

void ChatRecipientModel::renameEntry(int entry, const QString& name)
{
    Entry& listed = m_entries[entry];
    listed.name = name;
    // No shaping is numbered 0, so the next request shortens the new name.
    listed.shapedFor = 0;
    const QModelIndex row = index(entry + 1);
    emit dataChanged(row, row, {Qt::DisplayRole, Qt::EditRole});
}

void ChatRecipientModel::removeEntry(int entry)
{
    beginRemoveRows(QModelIndex(), entry + 1, entry + 1);
    m_entries.remove(entry);
    endRemoveRows();
}

int ChatRecipientModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_entries.size() + 1;
}

QVariant ChatRecipientModel::data(const QModelIndex& index, int role) const
{
    // Row m_entries.size() is valid, being the last attendee.
    if (!index.isValid() || index.parent().isValid() || index.column() != 0 || index.row() < 0
        || index.row() > m_entries.size())
        return QVariant();
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row == 0 ? m_everybodyText : shownName(m_entries.at(row - 1));
    case Qt::UserRole:
        return row == 0 ? m_everybodyId : QString::fromUtf8(m_entries.at(row - 1).userId);
    default:
        return QVariant();
    }
}

const QString& ChatRecipientModel::shownName(const Entry& entry) const
{
    // Entry's cached fields are mutable so that this const read can fill them.
    if (entry.shapedFor != m_shaping) {
        entry.shown = GetDisplayShortStr(entry.name, m_width, m_font);
        entry.shapedFor = m_shaping;
    }
    return entry.shown;
}
