#pragma once
// One item of the settings window's left column: icon, text, the blue bar
// of the selected item and an optional red dot. A press selects it; the
// window deselects the one selected before.

#include <QWidget>

class QFrame;
class QLabel;
class LabelForImage;

class NavBar_SettingWgt : public QWidget {
    Q_OBJECT
public:
    NavBar_SettingWgt(QWidget* parent, unsigned int id);

    unsigned int id() const { return m_id; }
    bool isSelected() const { return m_bSelected; }
    bool hasRedDot() const { return m_bRedDot; }
    QString text() const;

public slots:
    // Nothing when already selected; else selects and emits mySigSelected.
    void OnPushButtonClicked();
    void selectOther();
    void mySlotSelected(unsigned int index);
    void showRedDot(bool show = true);

signals:
    void mySigSelected(unsigned int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_bRedDot = false;
    bool m_bSelected = false;
    unsigned int m_id;
    QFrame* m_pBackFrame = nullptr;
    LabelForImage* m_pIcon = nullptr;
    QFrame* m_pLine = nullptr;
    QLabel* m_pText = nullptr;
};
