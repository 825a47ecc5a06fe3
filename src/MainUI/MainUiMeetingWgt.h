#pragma once
// The meeting home page of the main window; for now it holds the start page.

#include <QWidget>

class MainUIMeetingStartWgt;

class MainUiMeetingWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUiMeetingWgt(QWidget* parent = nullptr);

    MainUIMeetingStartWgt* getMainUIMeetingStartWgtPtr() const { return m_pStartWgt; }

private:
    MainUIMeetingStartWgt* m_pStartWgt = nullptr;
};
