#pragma once
// The texts of an upgrade offer as the service sends them: the version step
// and the release notes, shown as plain text (the service's notes are not
// markup of ours) and cut to a length a label can lay out.

#include <QString>

#include <string>

class QLabel;
class QScrollArea;

namespace UpgradeOfferText {

// GetMacUpgradeType's answer for an installation that came from the store;
// only this exact text means it.
inline constexpr char kStoreInstallation[] = "2";
// Longest release notes shown; the rest is cut (and logged).
constexpr int kMaxNotesChars = 20000;

// UTF-8 of the service, NULs dropped, cut to kMaxNotesChars.
QString notesFromService(const std::string& utf8);
// "1.2.0 -> 1.3.0": the running version, then the new one.
QString versionStep(const QString& running, const QString& latest);
// "版本号：<step>\n更新内容：\n<notes>", both filled in one pass, so a "%1" in
// the notes stays as it is.
QString notesBlock(const QString& step, const QString& notes);

} // namespace UpgradeOfferText

// The scroll area of release notes in both offer dialogs: a word-wrapped
// plain-text label that grows with the notes, a vertical bar when they are
// long, never a horizontal one.
class UpgradeNotesView {
public:
    // Takes the form's area and label; the label becomes plain text.
    UpgradeNotesView(QScrollArea* area, QLabel* label);
    void setText(const QString& text);

private:
    QScrollArea* m_pArea;
    QLabel* m_pLabel;
};
