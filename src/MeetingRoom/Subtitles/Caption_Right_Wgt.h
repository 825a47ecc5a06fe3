#pragma once
// The subtitle side panel of the room: subtitle history and the AI summary,
// shown in the room's right-hand strip. Its content comes with the live
// subtitles.

#include <QHash>
#include <QString>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

// One spoken sentence as the panel shows it.
struct captionInfor {
    QString qstrNickName;
    int iRole = 0;
    bool bIsSelf = false;
    QString qstrText;
    int iFaceColor = 0;
};

class Caption_Right_Wgt : public QWidget {
    Q_OBJECT
public:
    explicit Caption_Right_Wgt(QWidget* parent = nullptr);

    // A new sentence id adds a line; a known one is updated in place (a
    // sentence grows while it is spoken).
    void addCaption(const captionInfor& info, int iSentenceId);
    QListWidget* captionList() const { return m_pList; }

private:
    QListWidget* m_pList = nullptr;
    QHash<int, QListWidgetItem*> m_mapLines;
};
