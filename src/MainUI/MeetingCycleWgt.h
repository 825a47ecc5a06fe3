/*
 * Ties a list widget to the paging state of the one series it shows. Requests go out through
 * queryRelateInfo() and come back through onRecRelateInfoList(), with the series id deciding
 * whether a reply still belongs here. resetPage() returns the paging state to its start, and the
 * small getters expose that state without changing it.
 */
#pragma once
// The page of the occurrences of a recurring meeting: a header with the
// repeat rule and the end date, then one block per month, loaded page by page
// from the library as the user scrolls to the bottom.

#include "MainUI/MeetingCycleBlocks.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

class ListLoadingItemWgt;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollBar;

class MeetingCycleWgt : public QWidget {
    Q_OBJECT
public:
    explicit MeetingCycleWgt(QWidget* parent = nullptr);
    ~MeetingCycleWgt() override;

    void resetPage();
    void queryRelateInfo(const QString& qstrTheme, const QString& qstrCycle, int64_t llEndTime, const QString& qstrId,
                         int64_t llPageNo, bool bLoadMore);
    QString seriesId() const { return m_strRelateId; }

    QListWidget* list() const { return m_pList; }
    QPushButton* themeButton() const { return m_pTheme; }
    bool isBusy() const { return m_bBusy; }
    bool hasMore() const { return m_bMore; }
    int monthCount() const { return int(m_months.size()); }
    bool isLoadingShown() const { return m_pLoadingItem != nullptr; }

    static MeetingCycleRow formatCycleDetailFromMs(long long llStart, long long llEnd);

public slots:
    void on_pbBack_clicked();
    void on_lTheme_clicked();
    void on_pbShare_clicked();
    void onScrollChange(int index);
    // pReply must be null or point to a RelateAttendListInfo; it is not kept after the call.
    void onRecRelateInfoList(QString qstrRelateId, void* pReply);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addCycleHeader();
    void addOrRemoveLoading(bool bAdd);
    void clearBlocks();

    QPushButton* m_pTheme = nullptr;
    QListWidget* m_pList = nullptr;
    bool m_bBusy = false;
    bool m_bMore = true;
    QScrollBar* m_pScrollBar = nullptr;
    QString m_strTheme;
    // Taken from the last reply and sent back unchanged; zero or less ends the paging.
    qint64 m_llNextPage = 0;
    qint64 m_llEndTime = 0;
    QString m_strRelateId;
    QString m_strCycle;
    // Month title to its position in m_months.
    QMap<QString, int> m_monthIndex;
    std::vector<MeetingCycleMonth> m_months;
    // One item per month, owned by the list and parallel to m_months.
    std::vector<QListWidgetItem*> m_blockItems;
    QPointer<ListLoadingItemWgt> m_pLoading;
    // Null whenever no loading row is shown.
    QListWidgetItem* m_pLoadingItem = nullptr;
    int m_iSavedScroll = 0;
};
