#pragma once
// The meeting home page of the main window; for now it holds the start page.

#include <QWidget>

class MainUIMeetingStartWgt;

class MainUiMeetingWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUiMeetingWgt(QWidget* parent = nullptr);

    MainUIMeetingStartWgt* getMainUIMeetingStartWgtPtr() const { return m_pStartWgt; }
    // The sub-page shown (0 my meetings ... 5 control assistant); only the
    // start page (2) exists so far.
    uint currentItem() const { return m_uCurrentItem; }

public slots:
    void mySlotWhichItemSelect(uint item);

private:
    MainUIMeetingStartWgt* m_pStartWgt = nullptr;
    uint m_uCurrentItem = 0;
};
