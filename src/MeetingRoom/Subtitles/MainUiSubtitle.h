#pragma once
// The subtitles page of the settings window; for now its title only.

#include <QWidget>

class MainUiSubtitle : public QWidget {
    Q_OBJECT
public:
    // offset: pixels the page's controls move up (the window's header height).
    MainUiSubtitle(int offset, QWidget* parent);
    // Stores the subtitle settings that changed since the last store.
    void SaveConfig();
};
