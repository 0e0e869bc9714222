#pragma once
#include "ui/RecordScreen.h"

#include <optional>

class QTreeWidget;
class QTreeWidgetItem;
class Tdm;

// "Stok Grup Tanım": the product group tree (TANIMLAR). Top groups and sub-groups of the node
// chosen in the tree, each with its hierarchical code; a group that still has sub-groups or cards
// is not deleted.
class Tfrmzimmet : public ui::RecordScreen {
    Q_OBJECT
public:
    explicit Tfrmzimmet(Tdm& dm, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    void addTopGroup();
    void addSubGroup();
    void deleteGroup();

protected:
    void onNew() override;

private:
    void fillTree();
    void showCurrentInTree();
    void fixCode(const QVariant& key);

    Tdm& m_dm;
    QTreeWidget* m_tree;
    std::optional<QString> m_subOf; // the parent of the group being added: a sub-group
    bool m_filling = false;
};
