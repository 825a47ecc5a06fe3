#pragma once
// The post-meeting form after "有待改进": problem categories in two groups
// (audio and video, shared content), a text box and "提交", which reports
// them and has the logs uploaded.

#include <QWidget>

class QPushButton;
class QTextEdit;
class MainUiSettingFeedbackList;
class WidgetMacTitle;

class MainUIExperienceInfo : public QWidget {
    Q_OBJECT
public:
    explicit MainUIExperienceInfo(QWidget* parent = nullptr);

    // The group titles from the library's feedback issues.
    void refreshFeedbackInfo();

    QPushButton* audioVideoButton() const { return m_pAudioVideo; }
    QPushButton* shareButton() const { return m_pShare; }
    MainUiSettingFeedbackList* videoList() const { return m_pVideoList; }
    MainUiSettingFeedbackList* shareList() const { return m_pShareList; }
    QTextEdit* textEdit() const { return m_pTextEdit; }
    QPushButton* commitButton() const { return m_pCommit; }
    WidgetMacTitle* titleStrip() const { return m_pTitle; }

public slots:
    void on_pushButtonCommit_clicked();
    void on_textEdit_textChanged();
    void on_pushButtonClose_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showGroup(bool bAudioVideo);

    QPushButton* m_pAudioVideo = nullptr;
    QPushButton* m_pShare = nullptr;
    MainUiSettingFeedbackList* m_pVideoList = nullptr;
    MainUiSettingFeedbackList* m_pShareList = nullptr;
    QTextEdit* m_pTextEdit = nullptr;
    QPushButton* m_pCommit = nullptr;
    WidgetMacTitle* m_pTitle = nullptr;
};
