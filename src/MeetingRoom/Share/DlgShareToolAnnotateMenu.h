#pragma once
// A small pop-up with two check boxes that hangs from the share toolbar: the
// annotation rights of the local share ("let attendees annotate", "show the
// annotator's name") and the share options (smooth motion first; the sound
// box is hidden). It shows the states and reports a click with both; the
// toolbar decides what they mean and where the pop-up stands.

#include <QWidget>


class QCheckBox;
class QFrame;

class DlgShareToolAnnotateMenu : public QWidget {
    Q_OBJECT
public:
    // parent: the share toolbar, which the pointer may rest on without
    // closing the pop-up.
    explicit DlgShareToolAnnotateMenu(QWidget* parent);

    // Texts of box 1 and box 2; an empty first text hides box 1 and makes
    // the pop-up one box high.
    void SetMenuItemText(const QString& text1, const QString& text2);
    // Set a box without reporting a click.
    void SetAllowAnnonateOrShareAudioChecked(bool bChecked);
    void SetShowAnnonateNameOrVideoSmoothPriorityChecked(bool bChecked);
    // Annotation rights from the library: "current_edit_control" 0 or 2 is
    // kept as the hub's edit control; anything else changes nothing.
    void OnUpdateSwitchStates(const QString& strJson, const QString& strShareUid);

    QCheckBox* firstBox() const { return m_pBox1; }
    QCheckBox* secondBox() const { return m_pBox2; }

signals:
    // A box was clicked: both boxes' states.
    void sigCheckedAnnonateOrShareMenu(bool bCheckedAllowAnnonateOrShareAudio,
                                       bool bCheckedShowAnnonateNameOrVideoSmoothPriority);
    // The pop-up closed itself after the focus went elsewhere.
    void sigClosedByFocusOut();
    // The pop-up was hidden, however.
    void sigHidden();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onBoxClicked(QCheckBox* box, const char* name);
    void onFocusOut();

    QFrame* m_pFrame = nullptr;
    QCheckBox* m_pBox1 = nullptr;
    QCheckBox* m_pBox2 = nullptr;
};
