#pragma once
// The chat recipient picker's rows: the everybody row first, then one row a
// listed attendee in user-id order (byte order), each showing the
// attendee's name shortened to the picker's width. In a meeting of
// thousands a join or a leave costs about the same as in a small one: the
// rows sit in blocks, and a name is shortened only when its row is first
// asked for (painted), then kept until the name, the width or the font
// changes. Main thread only.

#include "Common/BlockList.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QFont>
#include <QString>

#include <string>
#include <string_view>

class ChatRecipientModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The first row: its text and, in Qt::UserRole, its user id.
    ChatRecipientModel(const QString& everybodyText, const QString& everybodyId, QObject* parent = nullptr);

    // Names are shortened to this width in pixels in this font; a change
    // reshapes every row that is asked for again.
    void setShortening(int width, const QFont& font);

    // Attendee entries; entry i is row i + 1.
    int entryCount() const { return m_entries.size(); }
    // The first entry whose user id is not below the id.
    int lowerBound(std::string_view userId) const;
    std::string_view entryId(int entry) const;
    const QString& entryName(int entry) const { return m_entries.at(entry).name; }
    void insertEntry(int entry, const std::string& userId, const QString& name);
    void renameEntry(int entry, const QString& name);
    void removeEntry(int entry);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display and edit role: the text shown; user role: the user id.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Entry {
        QByteArray userId;
        QString name;
        // The name as shown, valid while shapedFor is the current shaping.
        mutable QString shown;
        mutable quint64 shapedFor = 0;
    };
    const QString& shownName(const Entry& entry) const;

    QString m_everybodyText;
    QString m_everybodyId;
    BlockList<Entry> m_entries;
    int m_width = -1;
    QFont m_font;
    quint64 m_shaping = 1;   // counts the width and font changes; 0 is never current
};
