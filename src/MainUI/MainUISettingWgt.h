#pragma once
// The settings window of the main window (second page of its stack). For now
// it holds the heading and the About page in use: the new-version page once
// the library reported an upgrade the user did not choose to skip, else the
// plain one.

#include <QWidget>

#include <cstdint>

class QStackedWidget;
class MainUISettingAboutFrm;
class MainUISettingAbout2Wgt;

class MainUISettingWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUISettingWgt(QWidget* parent = nullptr);
    // Back to the first page.
    void resetStatus();
    // The About page shown: the new-version page or the plain one.
    QWidget* aboutPageInUse() const { return m_pAboutInUse; }

signals:
    void mySig_Min();
    void mySig_Close();
    void showGrayWindow();
    void hideGrayWindow();

public slots:
    void myReverseNormalSlot();
    void onSysUpdateEvent(int msg, uintptr_t wParam, uintptr_t lParam);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStackedWidget* m_pAboutStack = nullptr;
    MainUISettingAboutFrm* m_pAboutPlain = nullptr;
    MainUISettingAbout2Wgt* m_pAboutNew = nullptr;
    // Switched on the library's upgrade information, shown on the next show.
    QWidget* m_pAboutInUse = nullptr;
};
