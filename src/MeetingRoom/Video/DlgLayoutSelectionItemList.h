#pragma once
// The layout picker's grid of eight tiles: the selection, its match with the
// screen module's mode and the rule for applying a layout.

#include <QWidget>

#include <array>

class DlgLayoutSelectionItem;

class DlgLayoutSelectionItemList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLayouts = 8;
    explicit DlgLayoutSelectionItemList(QWidget* parent = nullptr);
    // Applies the selected layout (mode 1 when none is); false when refused.
    bool onClickApply();
    DlgLayoutSelectionItem* item(int iMode) const;   // modes 1 to 8, else null
    DlgLayoutSelectionItem* currentItem() const { return m_pCurrent; }
    // The mode of a tile of this grid, 0 for anything else.
    int modeOf(const QWidget* pItem) const;
    // Re-reads the module's mode and the enabling rule (also on every show).
    void syncWithScreen();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitItem();
    void onItemClicked(QWidget* pItem);
    std::array<DlgLayoutSelectionItem*, kLayouts> m_items{};
    DlgLayoutSelectionItem* m_pCurrent = nullptr;
};
