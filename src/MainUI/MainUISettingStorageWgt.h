#pragma once
// The Storage page of the settings window: the store directory (where chat
// records and other saved files go) with the free space of its volume, a
// button that opens it, and the switch that lets the start-up housekeeping
// delete the oldest files when less than 10 GiB are free. The button that
// picks another directory is built hidden.

#include <QWidget>

#include <cstdint>

class ComboBoxListForMainUi;
class QCheckBox;
class QLabel;
class QPushButton;

class MainUISettingStorageWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUISettingStorageWgt(QWidget* parent = nullptr);
    ~MainUISettingStorageWgt() override;

    // Refreshes the entry of the store directory and the free space.
    void UpdateRemaining();
    // The free-space text for that many free bytes.
    static QString remainingText(qint64 bytesAvailable);

    ComboBoxListForMainUi* pathBox() const { return m_pPaths; }
    QPushButton* viewButton() const { return m_pView; }
    QCheckBox* deleteSwitch() const { return m_pDeleteFile; }
    QLabel* remainingLabel() const { return m_pRemaining; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_cbxSavedPath_currentIndexChanged(int index);
    void on_pbView_clicked();
    void on_ckxDeleteFile_clicked(bool checked);
    void on_pbChangePath_clicked();

private:
    ComboBoxListForMainUi* m_pPaths = nullptr;
    QPushButton* m_pView = nullptr;
    QPushButton* m_pChangePath = nullptr;
    QLabel* m_pRemaining = nullptr;
    QCheckBox* m_pDeleteFile = nullptr;
};
