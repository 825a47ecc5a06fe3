#pragma once
// The page of the occurrences of a recurring meeting, as the list manager
// drives it: emptied, loaded for a series, and left through the hub's
// back signal. The occurrence list itself comes with the recurrence work.

#include <QWidget>

#include <cstdint>

class QLabel;

class MeetingCycleWgt : public QWidget {
    Q_OBJECT
public:
    explicit MeetingCycleWgt(QWidget* parent = nullptr);

    void resetPage();
    void queryRelateInfo(const QString& qstrTheme, const QString& qstrCycle, int64_t llEndTime, const QString& qstrId,
                         int64_t llStartTime, bool bUnused);
    QString seriesId() const { return m_qstrId; }

public slots:
    void on_pbBack_clicked();
    void on_pbShare_clicked();

private:
    QLabel* m_pTheme = nullptr;
    QLabel* m_pCycle = nullptr;
    QString m_qstrId;
};
