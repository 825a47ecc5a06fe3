/*
 * Keeps copies of the contacts and answers searches with entry numbers instead of contacts. load()
 * fills the entries, search() or all() picks numbers from them, and rows() or letters() turns
 * those numbers into a grouped list or its headings. The numbers are plain positions, so they hold
 * only until the next load() or clear().
 */
#include "Component/ContactIndex.h"

#include <QSet>

#include <array>

namespace {
// Gives 0 to 25 for a single capital letter and 26 for the rest: "C" gives 2, while "c", "AB" and
// an empty text give 26.
int groupOf(const QString& letter)
{
    const ushort c = letter.isEmpty() ? 0 : letter.at(0).unicode();
    return letter.size() == 1 && c >= 'A' && c <= 'Z' ? int(c - 'A') : 26;
}

QString removeWhiteSpace(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}
} // namespace

QString ContactIndex::indexLetter(const QString& alphabet)
{
    const int group = groupOf(alphabet);
    return group < 26 ? QString(QChar('A' + group)) : QStringLiteral("#");
}

void ContactIndex::clear() { m_entries.clear(); }

void ContactIndex::load(const QList<EnterpriseContact*>& records)
{
    m_entries.clear();
    m_entries.reserve(size_t(records.size()));
    QSet<int> seen;
    seen.reserve(records.size());
    for (const EnterpriseContact* record : records) {
        // Null records are skipped, and of several records with one id the first wins.
        if (!record || seen.contains(record->customerId))
            continue;
        seen.insert(record->customerId);
        Entry entry{EnterpriseContact(*record), QString(), removeWhiteSpace(record->pinyin), groupOf(record->alphabet)};
        entry.letter = entry.group < 26 ? QString(QChar('A' + entry.group)) : QStringLiteral("#");
        m_entries.push_back(std::move(entry));
    }
}

std::vector<int> ContactIndex::all() const
{
    std::vector<int> out(m_entries.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = int(i);
    return out;
}

std::vector<int> ContactIndex::search(const QString& text) const
{
    if (text.isEmpty())
        return all();
    std::vector<int> out;
    if (text == QLatin1String(" "))
        return out;
    const QString upper = text.toUpper();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        // The name is compared exactly as typed, the key with the capitals of the text: typing
        // "li" looks for "li" in the name and "LI" in the key. The key keeps the case it was
        // loaded with, so this relies on pinyin in capitals.
        if (e.contact.fullname.contains(text) || e.key.contains(upper))
            out.push_back(int(i));
    }
    return out;
}

std::vector<ContactIndex::Row> ContactIndex::rows(const std::vector<int>& entries) const
{
    std::array<std::vector<int>, 27> groups;
    // Appending in input order keeps the order inside each group. Entries 0, 1 and 2 with the
    // letters B, A and B give the rows A, 1, B, 0, 2. The numbers are not checked and must come
    // from the current entries.
    for (int i : entries)
        groups[size_t(m_entries[size_t(i)].group)].push_back(i);
    std::vector<Row> out;
    // Room for all contacts plus the 27 possible headers.
    out.reserve(entries.size() + 27);
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].empty())
            continue;
        out.push_back(Row{-1, g < 26 ? QString(QChar(char('A' + g))) : QStringLiteral("#")});
        for (int i : groups[g])
            out.push_back(Row{i, QString()});
    }
    return out;
}

QStringList ContactIndex::letters(const std::vector<int>& entries) const
{
    std::array<bool, 27> present{};
    for (int i : entries)
        present[size_t(m_entries[size_t(i)].group)] = true;
    QStringList out;
    for (size_t g = 0; g < present.size(); ++g) {
        if (present[g])
            out << (g < 26 ? QString(QChar(char('A' + g))) : QStringLiteral("#"));
    }
    return out;
}
