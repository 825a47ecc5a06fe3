#pragma once
// What both whiteboard window generations do with their toolbar's buttons,
// their pickers' choices and a member's drawing right, in one place: the
// kit tools each button selects, the remembered choice restored and kept,
// the return to the previous tool, the pickers' places. The windows keep
// what differs: which signals reach them, and how a tool reaches their
// generation's kit (WhiteboardKitPort).

#include <QString>

#include <functional>
#include <memory>

class CVideoCtrl;
class DlgWhiteBoardPenSelect;
class DlgWhiteBoardToolbar;
class QObject;
class QRect;
class QWidget;

// The kit of one generation as the tool reactions use it. Every call is
// dropped while the window's kit run is not going.
class WhiteboardKitPort {
public:
    explicit WhiteboardKitPort(std::function<bool()> running) : m_running(std::move(running)) {}
    virtual ~WhiteboardKitPort() = default;
    bool running() const { return m_running(); }

    // The second generation has redo, a choice of own or all strokes to
    // clear and a second tool argument; the first has none of them.
    virtual bool hasRedo() const = 0;
    virtual void changeTool(int iKitTool, const QString& qstrCommon) = 0;
    virtual void setDiagramKind(int iKind) = 0;
    virtual void setColorAndWidth(int iColor, int iWidth, int iKitTool) = 0;
    virtual void setEditAbility(bool bCan) = 0;

    // The ports of the two generations.
    static std::unique_ptr<WhiteboardKitPort> second(std::function<bool()> running);
    static std::unique_ptr<WhiteboardKitPort> first(std::function<bool()> running);

private:
    std::function<bool()> m_running;
};

class WhiteboardTools {
public:
    struct Parts {
        DlgWhiteBoardToolbar* bar = nullptr;
        DlgWhiteBoardPenSelect* pen = nullptr;
        DlgWhiteBoardPenSelect* light = nullptr;
        DlgWhiteBoardPenSelect* shape = nullptr;
        QWidget* cleanMenu = nullptr;            // none in the first generation
        std::function<bool()> noteRecord;        // the annotation record, else the whiteboard one
        std::function<void()> hidePopups;
    };
    WhiteboardTools(std::unique_ptr<WhiteboardKitPort> kit, Parts parts);
    ~WhiteboardTools();

    WhiteboardKitPort& kit() const { return *m_kit; }
    // Button to kit tool and back, in this generation's table (0 for none).
    int kitToolOf(int iButton) const;
    int buttonOf(int iKitTool) const;

    void sendTool(int iKitTool, const QString& qstrCommon = QStringLiteral("0"));
    // The picker's kind (a shape's own, else a free line), colour and width.
    void sendPen(const DlgWhiteBoardPenSelect* pPicker, int iKitTool);
    // The remembered choice: the button marked, the pickers loaded, the tool sent.
    void restore();
    // Back to the tool of the toolbar's previously pressed button.
    void backToPrevious();
    // Centred above the toolbar's button.
    void placeAboveButton(QWidget* pPopup, const QRect& rcButton) const;

    // Connects the hub's signals of the toolbar's tool buttons that name
    // pWindow to the reactions below (redo only where the kit has it).
    void connectButtons(QWidget* pWindow);

    // The toolbar's buttons and the pickers' choices.
    void pressSelect();
    void pressPen();
    void pressHighlighter();
    void pressLaser();
    void pressShape();
    void pressErase();
    void pressUndo();
    void pressRedo();
    void pressText();
    void pressPhoto();
    // A choice in one of these pickers (another board's are ignored).
    void selectPen(const QObject* pSender, int iWidth, int iColor, int iShape);
    // The clear confirmation: own strokes only where the kit can tell them.
    void clean(bool bClean, bool bDelSelf);

    // A member's drawing right: non-zero lets the user draw with the tools
    // shown (showTools), zero takes tools, hide button and drawing away.
    // The toast naming the member goes over pOver.
    void applyDrawingRight(const CVideoCtrl& member, int iRight, QWidget* pHideButton,
                           const std::function<void()>& showTools, QWidget* pOver);

private:
    void openPicker(DlgWhiteBoardPenSelect* pPicker, const QRect& rcButton);
    bool note() const { return m_parts.noteRecord(); }

    std::unique_ptr<WhiteboardKitPort> m_kit;
    Parts m_parts;
};
