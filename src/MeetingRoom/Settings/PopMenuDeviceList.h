#pragma once
// The painted device pickers of the toolbar's arrows: one radio row per
// device of a kind, the marked row being the stored choice, and a settings
// entry at the bottom. A click on a row stores that device; the pop-up stays
// open until it loses the focus or closes as a menu does (MenuCloser), and
// tells of every closing (sigCloseDialog). The three kinds (PopMenuMicList,
// PopMenuSpeakList, PopMenuCameraList) differ in their list, how the stored
// choice is found and what a choice stores.

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

struct RtcDeviceRecord;

// One row.
struct PopMenuDeviceItem {
    int index = -1;                        // position in the list it was built from; the row's key
    QRect rect;                            // hit and paint area
    QString text = QStringLiteral("系统默认");
    bool checked = false;
    std::string deviceId;
};

class PopMenuDeviceList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kRowHeight = 35;
    static constexpr int kTextWidth = 266;

    int GetWndWidth() const { return kWidth; }
    // Rebuilds the rows from the current device list and the stored choice.
    virtual void UpdateList() = 0;

    // Read access for the room and the tests.
    const std::map<int, PopMenuDeviceItem>& rows() const { return m_mapRows; }
    int currentIndex() const { return m_nCurSel; }
    QRect settingsRect() const { return m_rcSettings; }
    // The text a row shows within its width (elided at the right).
    QString shownText(const PopMenuDeviceItem& item) const;

signals:
    void sigBtnSettingsClicked();
    void sigCloseDialog();

protected:
    struct Look {
        QString title;
        QString settingsText;
        QString iconPath;
        int settingsTextTop;   // from the bottom edge
    };
    PopMenuDeviceList(const Look& look, const QString& objectName, QWidget* parent);

    // Rows from a list, 35 px apart from y 45, none marked; resizes to fit.
    void buildRows(const std::vector<RtcDeviceRecord>& list);
    // Whether a click on the row leaves the choice as it is.
    virtual bool isCurrent(const PopMenuDeviceItem& item) const;
    // Stores the choice at the current index (the rows may be rebuilt).
    virtual void saveCurrent() = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    std::map<int, PopMenuDeviceItem> m_mapRows;
    std::string m_strCurDeviceId;
    int m_nCurSel = -1;

private:
    Look m_look;
    QImage m_imgSettings;
    QRect m_rcSettings;
    bool m_bSettingsHovered = false;
};

// The microphone and speaker pickers: the list starts with the system
// default; without a stored match the first row is marked (nothing stored).
class PopMenuAudioDeviceList : public PopMenuDeviceList {
    Q_OBJECT
public:
    void UpdateList() override;

protected:
    using PopMenuDeviceList::PopMenuDeviceList;
    virtual const std::vector<RtcDeviceRecord>& deviceList() const = 0;
    virtual bool matchesStored(const PopMenuDeviceItem& item) const = 0;
    bool isCurrent(const PopMenuDeviceItem& item) const override;
};
