#pragma once
// The room's small subtitle dialog: a live-subtitle switch and the languages
// spoken and shown. It announces the user's choices as hub signals; the
// worker's subtitle handlers act on them.

#include "Component/PlacedAsShown.h"

#include <QDialog>
#include <QPoint>

class QCheckBox;
class QFrame;
class QLabel;
class QLocale;
class QPushButton;
class MeetingRoomCombox;
class WidgetMacTitle;

class MeetingMoreSettingsSubtitleSettingDlg : public PlacedAsShown<QDialog> {
    Q_OBJECT
public:
    // Language codes of the combos and the signals.
    enum LanguageType { Language_Chinese = 0, Language_English = 1 };

    struct Form {
        QFrame* frmFrame = nullptr;
        QLabel* lblSubtitle = nullptr;
        QLabel* lblSwitcher = nullptr;
        QCheckBox* ckxSwitcher = nullptr;
        QLabel* lblCurrentLanguage = nullptr;
        MeetingRoomCombox* cbxCurrentLanguage = nullptr;
        QLabel* lblDisplayLanguage = nullptr;
        MeetingRoomCombox* cbxDisplayLanguage = nullptr;
        QPushButton* pbClose = nullptr;
    };

    explicit MeetingMoreSettingsSubtitleSettingDlg(QWidget* parent = nullptr);

    const Form& form() const { return m_form; }
    WidgetMacTitle* titleStrip() const { return m_pMacTitle; }
    LanguageType systemLanguage() const { return m_eSystemLanguage; }
    // Chinese for a Chinese locale, English for any other.
    static LanguageType languageOfLocale(const QLocale& locale);

    // Starts recognition in the chosen languages: iType is the spoken
    // language, -1 the one of the spoken-language combo.
    void InitSpeechRecognize(int iType);
    void CloseSpeechRecognize();
    // Turns the switch off quietly (the meeting's media room was left).
    void CloseSubtileSwitch();

signals:
    void mouseButtonMove(QPoint pos);
    void signalMainWindowMove();
    void ShowSubtitle(bool bShow);
    void signalOpenRecognition(int curLang, int subtitleLang);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    void Init();
    void on_ckxSwitcher_clicked(bool checked);
    void on_cbxCurrentLanguage_currentIndexChanged(int index);
    void on_cbxDisplayLanguage_currentIndexChanged(int index);
    void emitLanguages();
    int comboLanguage(const MeetingRoomCombox* combo) const;

    Form m_form;
    bool m_bDragging = false;
    QPoint m_ptOffset;
    WidgetMacTitle* m_pMacTitle = nullptr;
    LanguageType m_eSystemLanguage = Language_Chinese;
};
