#pragma once
// The settings window of the main window (second page of its stack). Its
// pages come with the settings work; for now it holds the heading.

#include <QWidget>

class MainUISettingWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUISettingWgt(QWidget* parent = nullptr);
    // Back to the first page.
    void resetStatus();

signals:
    void mySig_Min();
    void mySig_Close();
    void showGrayWindow();
    void hideGrayWindow();

public slots:
    void myReverseNormalSlot();
};
