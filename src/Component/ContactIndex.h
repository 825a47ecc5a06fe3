#pragma once
// The picker's own copy of the address book: one entry per customer id, in
// the hub's order, each with its index letter and search keys worked out
// once, so that a reload or a keystroke walks plain arrays.

#include "Common/mycontact.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class ContactIndex {
public:
    // One line of the list: a letter header or a contact.
    struct Row {
        int entry = -1;   // index into the entries; -1 for a header
        QString letter;   // the header's letter as shown ("A".."Z", "#")
    };

    // Copies the records (the caller keeps its own); later records with a
    // customer id already seen are left out.
    void load(const QList<EnterpriseContact*>& records);
    void clear();

    int size() const { return int(m_entries.size()); }
    const EnterpriseContact& contact(int entry) const { return m_entries[size_t(entry)].contact; }
    const QString& letterOf(int entry) const { return m_entries[size_t(entry)].letter; }

    // Every entry, in order.
    std::vector<int> all() const;
    // The entries a search text lists: all for an empty text, none for a
    // single blank; otherwise those whose name contains the text or whose
    // key (blanks removed) contains it upper-cased.
    std::vector<int> search(const QString& text) const;
    // The rows of the given entries: grouped under "A" to "Z", then "#" for
    // every other key, the order inside a group kept.
    std::vector<Row> rows(const std::vector<int>& entries) const;
    // The letters that rows() would head, in order.
    QStringList letters(const std::vector<int>& entries) const;

    // "A".."Z" for a key letter in that range, "#" for anything else.
    static QString indexLetter(const QString& alphabet);

private:
    struct Entry {
        EnterpriseContact contact;
        QString letter;
        QString key;   // pinyin without white space
        int group = 26;
    };
    std::vector<Entry> m_entries;
};
