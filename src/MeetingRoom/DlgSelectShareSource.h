#pragma once
// The share-source picker; its sources come with screen sharing.

#include <QDialog>

// A window the user chose to share.
struct ShareWinInfo {
    quintptr winId = 0;   // native window
    QString qstrTitle;
};

class DlgSelectShareSource : public QDialog {
    Q_OBJECT
public:
    explicit DlgSelectShareSource(QWidget* parent = nullptr);
    // The chosen window entry, or null when no window is chosen.
    const ShareWinInfo* GetShareWinInfoPtr() const { return m_bHasWindow ? &m_stWinInfo : nullptr; }
    void SetShareWinInfo(const ShareWinInfo& info) { m_stWinInfo = info; m_bHasWindow = true; }

private:
    ShareWinInfo m_stWinInfo;
    bool m_bHasWindow = false;
};
