#pragma once
// The subtitle page of the settings window: the spoken language, both
// languages at once, where and on which screen subtitles show, and their
// font size with a painted sample. Choices go to the subtitle store at once;
// the store saves them when the page is left (hidden, SaveConfig or gone),
// once per change.

#include <QWidget>

class ComboBoxListForMainUi;
class MainUiSubtitleFontExample;
class QCheckBox;
class QFrame;
class QLabel;

class MainUiSubtitle : public QWidget {
    Q_OBJECT
public:
    // iOffset: the height of the settings window's header strip; every
    // control below the title moves up by it.
    MainUiSubtitle(int iOffset, QWidget* parent);
    ~MainUiSubtitle() override;

    void InitUi();
    // Without a second screen the subtitles go to the first one; the
    // settings window settles it when it is made, the page on each show.
    static void settleShowScreen();
    void SaveConfig();

    struct Form {
        QFrame* frameSubtitle = nullptr;
        QLabel* labelMainUiSubtitle = nullptr;
        QLabel* labelSrcLanguage = nullptr;
        QLabel* labelShowDulLanguage = nullptr;
        QLabel* labelShowPosition = nullptr;
        QLabel* labelShowScreen = nullptr;
        QLabel* labelFontSize = nullptr;
        ComboBoxListForMainUi* comboBox_srcLanguage = nullptr;
        QCheckBox* checkBox_showDulLanguage = nullptr;
        ComboBoxListForMainUi* comboBox_showPosition = nullptr;
        ComboBoxListForMainUi* comboBox_showScreen = nullptr;
        ComboBoxListForMainUi* comboBox_fontSize = nullptr;
        MainUiSubtitleFontExample* widgetFontExample = nullptr;
    };
    const Form& form() const { return m_form; }
    bool isChanged() const { return m_bChanged; }
    // The combo item of a stored font size: 16 small (2), 20 medium (1), else large (0).
    static int fontSizeItem(int iPixels);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm(int iOffset);
    void InitSlotMap();
    void onFontSizeChanged(int index);
    void onPositionChanged(int index);
    void onSrcLanguageChanged(int index);
    void onShowScreenChanged(int index);
    void onShowDulLanguageChanged(int state);

    Form m_form;
    bool m_bChanged = false;
};
