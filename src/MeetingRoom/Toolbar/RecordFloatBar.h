#pragma once
// The small bar that stays on top while the local recording of a meeting
// runs: the elapsed time, pause/resume and stop, draggable on its screen.
// The room decides when a recording starts and must end; the bar counts and
// asks: the room pauses, resumes and stops the library's recorder, reports
// the status and keeps the saved folder.

#include <QPoint>
#include <QString>
#include <QTimer>
#include <QMetaType>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

// How a recording ended: the bar alone closed (the recorder had stopped by
// itself), stopped with its folder handed over, or stopped for a breakout
// group (no folder).
enum class RecordEnd : int { BarOnly, Stopped, StoppedForGroup };
Q_DECLARE_METATYPE(RecordEnd)

class RecordFloatBar : public QWidget {
    Q_OBJECT
public:
    explicit RecordFloatBar(QWidget* parent = nullptr);
    ~RecordFloatBar() override;

    // Starts counting a new recording after the free-space check. false: too
    // little space (the box is shown, the bar closed, nothing counts).
    bool StartRecord();
    // true: stops the clock and closes the bar (the recorder stopped by
    // itself); false: a forced end, which always stops the recorder and hands
    // the folder over. Both report the status false.
    void FinishRecord(bool bCloseOnly);
    // The user moves into a breakout group: stop without a minimum duration.
    void StopRecordWhenJoinGroup();
    // Time back to zero and counting.
    void resetStatus();

    // The user dragged the bar: the room leaves it where it is.
    bool isMovedByUser() const { return m_bMovedByUser; }
    void setMovedByUser(bool bMoved) { m_bMovedByUser = bMoved; }
    // Between a start and its end.
    bool isRecording() const { return m_bRecording; }
    // The time runs (not paused).
    bool isRunning() const { return m_bRunning; }
    int finishedCount() const { return m_iFinished; }
    QString displayText() const { return m_qstrDisplay; }
    QString recordFolder() const { return m_qstrRecordFolder; }
    // Milliseconds since the epoch; replaceable for tests.
    void setClock(std::function<qint64()> fnNow) { m_fnNow = std::move(fnNow); }

    // Where a release puts a bar of that geometry inside the area: it may
    // hang over the left and top edges by 16 px, the right and bottom by 15.
    static QPoint releasePosition(const QRect& rcBar, const QRect& rcArea);

signals:
    // The user paused (true) or resumed (false) the recording.
    void pauseRequested(bool bPause);
    // A recording ended; folder is set for a Stopped end only. Comes before
    // FinishRecordSignal.
    void recordEnded(RecordEnd how, const QString& qstrFolder);
    void FinishRecordSignal();

public slots:
    void on_endButton_clicked();
    void on_pausestartButton_clicked();
    void updateDisplay();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildForm();
    void applyImages();
    // Stops the clock and asks for the recorder's stop with the folder.
    void stopAndHandOver();
    QRect dragArea() const;
    qint64 now() const;

    QFrame* m_pFrame = nullptr;
    QLabel* m_pRecordImage = nullptr;
    QLabel* m_pTimeLabel = nullptr;
    QPushButton* m_pPauseStart = nullptr;
    QPushButton* m_pEnd = nullptr;

    QTimer m_timerDisplay;
    qint64 m_i64Start = 0;      // moved forward by every paused span
    qint64 m_i64Pause = 0;
    QString m_qstrDisplay;
    bool m_bRunning = false;
    bool m_bRecording = false;
    QString m_qstrRecordFolder;
    QPoint m_ptLastDrag;
    bool m_bMovedByUser = false;
    int m_iDragScreen = -1;
    int m_iFinished = 0;
    std::function<qint64()> m_fnNow;
};
