/*
 * The tile keeps its own selected flag and look but does not decide the selection: it announces
 * presses through the global signals object and waits for its owner to call setSelect.
 */
#pragma once
// One tile of the layout picker: its picture, title and selection mark.

#include <QWidget>

class DlgLayoutSelectionItemBackgroundImg;
class QFrame;
class QLabel;
class QPushButton;

class DlgLayoutSelectionItem : public QWidget {
    Q_OBJECT
public:
    DlgLayoutSelectionItem(const QString& qstrPicture, QWidget* parent = nullptr);
    void setLayoutTitle(const QString& qstrTitle);
    QString layoutTitle() const;
    void setSelect(bool bSelect);
    bool isSelected() const { return m_bSelected; }
    DlgLayoutSelectionItemBackgroundImg* picture() const { return m_pPicture; }
    QFrame* frame() const { return m_pFrame; }
    QLabel* titleLabel() const { return m_pTitle; }
    QPushButton* selectMark() const { return m_pMark; }

public slots:
    // Hides QWidget::setEnabled, which is not virtual: a call through a QWidget pointer would skip
    // the picture and title updates.
    void setEnabled(bool bEnabled);
    void on_pushButton_layout_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyUnselectedStyle();
    QFrame* m_pFrame = nullptr;
    QLabel* m_pTitle = nullptr;
    DlgLayoutSelectionItemBackgroundImg* m_pPicture = nullptr;
    QPushButton* m_pMark = nullptr;
    // The last value given to setSelect; enabling or disabling the tile does not change it.
    bool m_bSelected = false;
};
