#pragma once
// The plain About page of the settings window: product icon, name, version
// and the links to the service agreement and the privacy policy. In use
// while no new version is known.

#include <QFrame>

class QLabel;
class QPushButton;

class MainUISettingAboutFrm : public QFrame {
    Q_OBJECT
public:
    explicit MainUISettingAboutFrm(QWidget* parent = nullptr);

    // The check the user asked for found nothing: clears the manager's flag.
    static void slotNoUpdate();

public slots:
    // The manual check; its button is hidden.
    void on_updatePushButton_clicked();
    void on_FuWuXieYi_pushButton_clicked();
    void on_YinSiZhegnCe_pushButton_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_pIcon = nullptr;
    QLabel* m_pName = nullptr;
    QLabel* m_pVersion = nullptr;
    QPushButton* m_pUpdate = nullptr;
};
