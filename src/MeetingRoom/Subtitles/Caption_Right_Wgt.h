#pragma once
// The caption list: the local user's recognised sentences, one block per
// sentence with the avatar chip, the name and role and the text. A later
// report of the same sentence number replaces that block's text; the newest
// 16 numbers are remembered. Each sentence also goes to the screen module,
// which shows it over the video.

#include <QString>
#include <QWidget>

#include <map>

class ContactWgt;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QResizeEvent;
class QShowEvent;

// One sentence as the room reports it.
struct captionInfor {
    int iReserved = 0;
    QString qstrNickName;
    int iRole = 0;   // 1 host, 2 administrator, else an attendee
    bool bIsSelf = false;
    QString qstrText;
    int iFaceColor = 0;
};

class caption_block_wgt : public QWidget {
    Q_OBJECT
public:
    explicit caption_block_wgt(QWidget* parent = nullptr);

    void SetStarter(const captionInfor& info);
    QLabel* nameLabel() const { return m_pLabelName; }
    QLabel* captionLabel() const { return m_pLabelCaption; }
    ContactWgt* chip() const { return m_pChip; }
    // "  (管理员)", "  (主持人,  我)", "  (我)", "  (主持人)" or nothing.
    static QString roleSuffix(int iRole, bool bIsSelf);

private:
    QLabel* m_pLabelName = nullptr;
    QLabel* m_pLabelCaption = nullptr;
    ContactWgt* m_pChip = nullptr;   // a child, replaced by every SetStarter
};

class Caption_Right_Wgt : public QWidget {
    Q_OBJECT
public:
    explicit Caption_Right_Wgt(QWidget* parent = nullptr);

    // Shows one sentence report: a known number updates its block, any other
    // (and every negative one) appends a block. The view follows new blocks
    // only while the last one is current.
    void addCaption(const captionInfor& info, int iSentenceId);
    QListWidget* captionList() const { return m_pList; }
    caption_block_wgt* blockAt(int iRow) const;
    static constexpr int kMaxTrackedSentences = 16;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_pContainer = nullptr;
    QLabel* m_pLabelWord = nullptr;
    QListWidget* m_pList = nullptr;
    std::map<int, QListWidgetItem*> m_mapSentences;
};
