#pragma once
// The painted combo box of the windows outside a meeting. A click opens the
// painted list (MeetingRoomComboxList) right-aligned under the combo box; the
// owner can narrow the list to the items that start with typed text, and a
// meeting number can be pasted through a number-only filter. Main thread only.

#include <QComboBox>
#include <QImage>
#include <QString>
#include <QWidget>

class MeetingRoomComboxList;
class QLineEdit;

class ComboBoxListForMainUi : public QComboBox {
    Q_OBJECT
public:
    enum PASTE_FILTER_ {
        PASTE_FILTER_NONE = 0,     // Command-V is handled by the base combo box
        PASTE_FILTER_NUMBER = 1,   // a pasted number of at most 12 digits (blanks dropped)
    };
    static constexpr int kMaxPastedDigits = 12;

    explicit ComboBoxListForMainUi(QWidget* parent = nullptr);
    ~ComboBoxListForMainUi() override;

    void setmainuiDefaultText(const QString& qstrText) { m_qstrDefaultText = qstrText; }
    void SetPasterFilter(PASTE_FILTER_ eFilter) { m_ePasteFilter = eFilter; }
    PASTE_FILTER_ GetPasterFilter() const { return m_ePasteFilter; }
    // Off when the owner filters the list: a filtered row number is no item index.
    void SetIsIndexStable(bool bStable) { m_bIndexStable = bStable; }
    void SetDrawFrame(bool bDraw) { m_bDrawFrame = bDraw; }
    // Shows the list under the combo box, shifted right by iOffset pixels.
    void showMyPopup(int iOffset);

    MeetingRoomComboxList* popupList() const { return m_pComboxList; }
    // What the number filter makes of a pasted text; empty when it is refused.
    static QString filterPastedNumber(const QString& qstrText);

signals:
    // Emitted by the owning form with the typed text; the list narrows to it.
    void sigDisplayTextMatch(QString qstrText);

public slots:
    void validateAndPaste(QString strAppendText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onItemClick(QWidget* pDlgPopup, QWidget* pComboBox, const QString& qstrItemText, int index);
    void onDisplayTextMatch(const QString& qstrText);
    void hideList();

    MeetingRoomComboxList* m_pComboxList = nullptr;
    QLineEdit* m_pPasteEdit = nullptr;
    PASTE_FILTER_ m_ePasteFilter = PASTE_FILTER_NONE;
    QString m_qstrDefaultText;
    QImage m_imgArrow;
    bool m_bDrawFrame = true;
    bool m_bIndexStable = true;
};

// A combo box with the default look whose click shows the painted list;
// a chosen row changes nothing in it.
class ComboBoxLineEdit : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBoxLineEdit(QWidget* parent = nullptr);
    ~ComboBoxLineEdit() override;

    MeetingRoomComboxList* popupList() const { return m_pComboxList; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    MeetingRoomComboxList* m_pComboxList = nullptr;
};

class ComboBoxList : public QWidget {
    Q_OBJECT
public:
    explicit ComboBoxList(QWidget* parent = nullptr) : QWidget(parent) {}
};
